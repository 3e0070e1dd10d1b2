/*
 * Gives statement rows stable keys and holds what was imported before. keys_ maps each key to the
 * day and amount written for it, or to nothing when unreadable; movements_ counts imported
 * movements per day and amount; added_ lists rows remembered in this run. statementKeys chooses a
 * reference key per booked row, or a content key numbered by occurrence, plus fallback keys that
 * RememberedRows::find accepts once each and only for the same movement. ImportMemory::from reads
 * the older settings section, readMark treats its last rows as a pending import, settle forgets
 * them when not written, and settledInto takes them and the mark out of the settings.
 */
#include "statements/import_memory.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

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
    // Zero-padded to 16 uppercase hex digits, so every key has the same length; the 17th byte
    // holds the terminator.
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

// The pending mark as this version writes it: how many rows, and how many live movements of
// their days and amounts the table held before. Earlier versions wrote the table's record count
// and the rows ("records;rows").
constexpr const char* kMarkFormat = "RIGHE=%lu;PRESENTI=%lu";
constexpr const char* kRecordsMarkFormat = "%lu;%lu";

// What a bank puts where a reference is due and it has none: it tells no row from another.
bool placeholder(std::string_view reference) {
    // Spaces, tabs, '/', '.', '-' and '_' are dropped and the rest upper-cased: "n/a" becomes "NA"
    // and "000-000" all zeros, both placeholders. An empty reference leaves nothing but zeros too,
    // so it is a placeholder.
    std::string bare;
    for (const char c : reference)
        if (c != ' ' && c != '\t' && c != '/' && c != '.' && c != '-' && c != '_')
            bare += support::upperAscii(c);
    if (bare.find_first_not_of('0') == std::string::npos) return true;
    static constexpr std::string_view kWords[] = {"NONREF", "NOREF", "NOTPROVIDED", "NONE",
                                                  "NA",     "NULL",  "UNKNOWN",     "NOTAVAILABLE"};
    return std::find(std::begin(kWords), std::end(kWords), bare) != std::end(kWords);
}

std::string contentOf(const StatementRow& row) {
    return row.booking.toStorage() + ";" + row.valueDate.toStorage() + ";" +
           row.amount.toPlainText() + ";" + row.description;
}

std::string contentKey(const std::string& content, int occurrence) {
    // The prefixes "K;", "RD;" and "R;" keep the three kinds of key from hashing the same text.
    return hexOf(hashOf("K;" + content + ";" + std::to_string(occurrence)));
}

// Some banks give one reference to all the payments of a day (an OFX FITID that is the date):
// with the day and amount it still tells a row from the others of its statement.
std::string referenceKey(const StatementRow& row) {
    return hexOf(hashOf("RD;" + row.reference + ";" + row.booking.toStorage() + ";" +
                        row.amount.toPlainText()));
}

// The key of a row with a reference up to this version: the reference alone.
std::string referenceOnlyKey(const StatementRow& row) {
    return hexOf(hashOf("R;" + row.reference));
}

}  // namespace

std::string stableHash(std::string_view text) {
    return hexOf(hashOf(text));
}

std::string rowKey(const StatementRow& row, int occurrence) {
    // Decides for a single row; it does not check whether the statement gives the reference to
    // other rows.
    return placeholder(row.reference) ? contentKey(contentOf(row), occurrence) : referenceKey(row);
}

std::vector<RowKeys> statementKeys(const Statement& statement) {
    // A reference the file gives to rows that differ does not tell them apart.
    std::unordered_map<std::string, std::string> contents;
    std::unordered_set<std::string> shared;
    // First pass: the first content met for each real reference; a later booked row with the same
    // reference but other content marks it shared.
    for (const StatementRow& row : statement.rows) {
        if (row.kind != RowKind::Booked || placeholder(row.reference)) continue;
        const auto [first, added] = contents.emplace(row.reference, contentOf(row));
        if (!added && first->second != contentOf(row)) shared.insert(row.reference);
    }
    // One entry per row so indices match the statement; rows not booked keep empty keys.
    std::vector<RowKeys> keys(statement.rows.size());
    std::unordered_map<std::string, int> occurrences;
    for (std::size_t i = 0; i < statement.rows.size(); ++i) {
        const StatementRow& row = statement.rows[i];
        if (row.kind != RowKind::Booked) continue;
        RowKeys& rowKeys = keys[i];
        // Set for any non-empty reference, a placeholder included.
        if (!row.reference.empty()) rowKeys.referenceOnly = referenceOnlyKey(row);
        const bool referenced = !placeholder(row.reference);
        if (referenced && !shared.contains(row.reference)) {
            rowKeys.key = referenceKey(row);
            continue;
        }
        if (referenced) rowKeys.byReference = referenceKey(row);
        const std::string content = contentOf(row);
        // Occurrences count from 1 per content, so two identical payments get keys for 1 and 2.
        rowKeys.key = contentKey(content, ++occurrences[content]);
    }
    return keys;
}

std::optional<std::pair<Date, Amount>> RememberedRows::find(const RowKeys& keys,
                                                            const StatementRow& row) {
    const std::pair movement(row.booking, row.amount);
    // Every key of this version holds the day and amount: an unreadable line cannot be another.
    if (memory_.contains(keys.key)) return memory_.movementOf(keys.key).value_or(movement);
    for (const std::string* other : {&keys.byReference, &keys.referenceOnly}) {
        // A fallback key stands for one row at most: once matched it is marked used and skipped
        // for later rows.
        if (other->empty() || used_.contains(*other)) continue;
        if (memory_.movementOf(*other) != movement) continue;
        used_.insert(*other);
        return movement;
    }
    return std::nullopt;
}

ImportMemory ImportMemory::from(const support::IniDocument& settings) {
    ImportMemory memory;
    std::vector<std::pair<std::string, std::pair<Date, Amount>>> order;
    std::optional<std::string> mark;
    for (const auto& [key, value] : settings.entries(kImportSection)) {
        // The mark and the currency key share the section but are not rows.
        if (support::sameTextIgnoringCase(key, kPendingKey)) {
            mark = value;
            continue;
        }
        if (support::sameTextIgnoringCase(key, kCurrencyKey)) continue;
        // The key is inserted before its value is parsed, so a malformed value still leaves it
        // known, with no movement.
        auto& movement = memory.keys_[key];
        const auto separator = value.find(';');
        if (separator == std::string::npos) continue;
        const auto date = Date::fromStorage(value.substr(0, separator));
        const auto amount = Amount::fromText(value.substr(separator + 1));
        if (!date || !amount) continue;
        ++memory.movements_[{*date, *amount}];
        // Readable rows in settings order; readMark takes the pending ones from its end.
        order.push_back({key, {*date, *amount}});
        movement = std::pair(*date, *amount);
    }
    if (mark) memory.readMark(*mark, order);
    return memory;
}

void ImportMemory::readMark(
    const std::string& mark,
    const std::vector<std::pair<std::string, std::pair<Date, Amount>>>& order) {
    unsigned long rows = 0, before = 0;
    Pending pending;
    // The current format first; the older one names the record count first and the rows second,
    // and sets byRecords.
    if (std::sscanf(mark.c_str(), kMarkFormat, &rows, &before) != 2) {
        if (std::sscanf(mark.c_str(), kRecordsMarkFormat, &before, &rows) != 2) return;
        pending.byRecords = true;
    }
    // A mark naming more rows than were readable is ignored, leaving nothing pending.
    if (rows > order.size()) return;
    pending.before = static_cast<std::uint32_t>(before);
    // Example: 10 readable rows and "RIGHE=3;PRESENTI=1" make entries 7 to 9 pending, with before
    // 1.
    for (std::size_t i = order.size() - rows; i < order.size(); ++i) {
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

void ImportMemory::know(const Remembered& row) {
    std::optional<std::pair<Date, Amount>> movement;
    if (!row.date.isEmpty()) movement = std::pair(row.date, row.amount);
    // emplace leaves an existing key as it is; the movement is counted only through countImported.
    keys_.emplace(row.key, movement);
}

void ImportMemory::countImported(Date date, Amount amount) {
    ++movements_[{date, amount}];
}

std::vector<ImportMemory::Remembered> ImportMemory::rows() const {
    std::vector<Remembered> rows;
    rows.reserve(keys_.size());
    for (const auto& [key, movement] : keys_)
        rows.push_back(movement ? Remembered{key, movement->first, movement->second}
                                : Remembered{key, {}, {}});
    return rows;
}

void ImportMemory::remember(const std::string& key, Date date, Amount amount) {
    // A key already known adds nothing: no count and no entry in added_.
    if (!keys_.emplace(key, std::pair(date, amount)).second) return;
    ++movements_[{date, amount}];
    added_.push_back({key, date, amount});
}

std::vector<std::pair<Date, Amount>> ImportMemory::rememberedMovements() const {
    std::vector<std::pair<Date, Amount>> movements;
    movements.reserve(added_.size());
    for (const Remembered& added : added_)
        movements.emplace_back(added.date, added.amount);
    return movements;
}

void ImportMemory::settle(bool written) {
    if (!pending_) return;
    if (!written) {
        for (std::size_t i = 0; i < pendingKeys_.size(); ++i) {
            keys_.erase(pendingKeys_[i]);
            --movements_[pending_->movements[i]];
            // The keys are recorded in upper case for settledInto to remove from the settings.
            forgotten_.push_back(support::upperAscii(pendingKeys_[i]));
        }
    }
    // Cleared either way, so a second settle does nothing.
    pending_.reset();
}

void ImportMemory::settledInto(support::IniDocument& settings) const {
    std::unordered_set<std::string> removed(forgotten_.begin(), forgotten_.end());
    // The mark goes out even when nothing was forgotten.
    removed.insert(kPendingKey);
    settings.removeKeys(kImportSection, removed);
}

}  // namespace zup::statements
