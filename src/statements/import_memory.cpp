#include "statements/import_memory.h"

#include <cstdio>
#include <unordered_set>

#include "support/text.h"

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

// The mark of the rows whose movements may not be in the table yet.
constexpr const char* kPendingKey = "IN_CORSO";

std::string movementText(Date date, Amount amount) {
    return date.toStorage() + ";" + amount.toPlainText();
}

}  // namespace

std::string stableHash(std::string_view text) {
    return hexOf(hashOf(text));
}

std::string rowKey(const StatementRow& row, int occurrence) {
    if (!row.reference.empty()) return hexOf(hashOf("R;" + row.reference));
    return hexOf(hashOf("K;" + row.booking.toStorage() + ";" + row.valueDate.toStorage() + ";" +
                        row.amount.toPlainText() + ";" + row.description + ";" +
                        std::to_string(occurrence)));
}

ImportMemory ImportMemory::from(const support::IniDocument& settings) {
    ImportMemory memory;
    std::vector<std::pair<std::string, std::pair<Date, Amount>>> order;
    std::optional<std::string> mark;
    for (const auto& [key, value] : settings.entries(kImportSection)) {
        if (support::sameTextIgnoringCase(key, kPendingKey)) {
            mark = value;
            continue;
        }
        if (support::sameTextIgnoringCase(key, kCurrencyKey)) continue;
        auto& movement = memory.keys_[key];
        const auto separator = value.find(';');
        if (separator == std::string::npos) continue;
        const auto date = Date::fromStorage(value.substr(0, separator));
        const auto amount = Amount::fromText(value.substr(separator + 1));
        if (!date || !amount) continue;
        ++memory.movements_[{*date, *amount}];
        order.push_back({key, {*date, *amount}});
        movement = std::pair(*date, *amount);
    }
    if (mark) memory.readMark(*mark, order);
    return memory;
}

void ImportMemory::readMark(
    const std::string& mark,
    const std::vector<std::pair<std::string, std::pair<Date, Amount>>>& order) {
    unsigned long records = 0, count = 0;
    if (std::sscanf(mark.c_str(), "%lu;%lu", &records, &count) != 2 || count > order.size()) return;
    Pending pending;
    pending.recordsBefore = static_cast<std::uint32_t>(records);
    for (std::size_t i = order.size() - count; i < order.size(); ++i) {
        pendingKeys_.push_back(order[i].first);
        pending.movements.push_back(order[i].second);
    }
    pending_ = std::move(pending);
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

void ImportMemory::settle(bool written) {
    if (!pending_) return;
    if (!written) {
        for (std::size_t i = 0; i < pendingKeys_.size(); ++i) {
            keys_.erase(pendingKeys_[i]);
            --movements_[pending_->movements[i]];
            forgotten_.push_back(support::upperAscii(pendingKeys_[i]));
        }
    }
    pending_.reset();
}

void ImportMemory::addPendingTo(support::IniDocument& settings, std::uint32_t records) const {
    std::unordered_set<std::string> removed(forgotten_.begin(), forgotten_.end());
    removed.insert(kPendingKey);
    settings.removeKeys(kImportSection, removed);
    std::vector<std::pair<std::string, std::string>> entries = added_;
    entries.emplace_back(kPendingKey,
                         std::to_string(records) + ";" + std::to_string(added_.size()));
    settings.addNew(kImportSection, entries);
}

void ImportMemory::withdrawFrom(support::IniDocument& settings) const {
    std::unordered_set<std::string> removed{kPendingKey};
    for (const auto& [key, value] : added_)
        removed.insert(support::upperAscii(key));
    settings.removeKeys(kImportSection, removed);
}

void confirmImport(support::IniDocument& settings) {
    settings.removeKeys(kImportSection, {kPendingKey});
}

}  // namespace zup::statements
