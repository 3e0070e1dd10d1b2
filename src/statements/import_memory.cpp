#include "statements/import_memory.h"

#include <cstdio>

namespace zup::statements {

namespace {

// FNV-1a: stable from run to run and machine to machine, as a stored key must be.
std::uint64_t hashOf(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string hexOf(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

std::string movementText(Date date, Amount amount) {
    return date.toStorage() + ";" + amount.toPlainText();
}

}  // namespace

std::string rowKey(const StatementRow& row, int occurrence) {
    if (!row.reference.empty()) return hexOf(hashOf("R;" + row.reference));
    return hexOf(hashOf("K;" + row.booking.toStorage() + ";" + row.valueDate.toStorage() + ";" +
                        row.amount.toPlainText() + ";" + row.description + ";" +
                        std::to_string(occurrence)));
}

ImportMemory ImportMemory::from(const support::IniDocument& settings) {
    ImportMemory memory;
    for (const auto& [key, value] : settings.entries(kImportSection)) {
        auto& movement = memory.keys_[key];
        const auto separator = value.find(';');
        if (separator == std::string::npos) continue;
        const auto date = Date::fromStorage(value.substr(0, separator));
        const auto amount = Amount::fromText(value.substr(separator + 1));
        if (!date || !amount) continue;
        ++memory.movements_[{*date, *amount}];
        movement = std::pair(*date, *amount);
    }
    return memory;
}

int ImportMemory::imported(Date date, Amount amount) const {
    const auto found = movements_.find({date, amount});
    return found == movements_.end() ? 0 : found->second;
}

std::optional<std::pair<Date, Amount>> ImportMemory::movementOf(const std::string& key) const {
    const auto found = keys_.find(key);
    return found == keys_.end() ? std::nullopt : found->second;
}

void ImportMemory::remember(const std::string& key, Date date, Amount amount) {
    if (!keys_.emplace(key, std::pair(date, amount)).second) return;
    ++movements_[{date, amount}];
    added_.emplace_back(key, movementText(date, amount));
}

void ImportMemory::addTo(support::IniDocument& settings) const {
    settings.addNew(kImportSection, added_);
}

}  // namespace zup::statements
