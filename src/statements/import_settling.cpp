#include "statements/import_settling.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_set>

#include "accounts/base_path.h"
#include "statements/import_journal.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// A mark of an earlier version: the records after those the table had, in the order written.
bool writtenAfterRecords(const support::WorkArea& area, const ImportMemory::Pending& pending) {
    const std::uint32_t count = static_cast<std::uint32_t>(pending.movements.size());
    if (area.lastRec() < pending.before + count) return false;
    const int dateField = area.fieldIndex("DATA");
    const int amountField = area.fieldIndex("IMPORTO");
    for (std::uint32_t i = 0; i < count; ++i) {
        const support::RecordView record = area.recordAt(pending.before + 1 + i);
        const auto& [date, amount] = pending.movements[i];
        if (record.date(dateField) != date || record.amount(amountField) != amount) return false;
    }
    return true;
}

// Whether the movements of an import left pending are in the table. The commit writes all of
// them or none: a single one more than before says it happened, also when the user has since
// deleted some of them.
bool pendingWritten(const support::WorkArea& area, const ImportMemory::Pending& pending) {
    if (pending.byRecords) return writtenAfterRecords(area, pending);
    return liveMatching(area, pending.movements) > pending.before;
}

// The block is synced whole before the commit: one that is not whole was never committed.
bool blockWritten(const support::WorkArea& area, const PendingBlock& block) {
    if (!block.whole) return false;
    std::vector<std::pair<Date, Amount>> movements;
    movements.reserve(block.rows.size());
    for (const ImportMemory::Remembered& row : block.rows)
        movements.emplace_back(row.date, row.amount);
    return liveMatching(area, movements) > block.before;
}

// The memory of an earlier version in `settings`, settled; true when it had a mark.
ImportMemory legacyMemory(const support::WorkArea& area, const support::IniDocument& settings,
                          bool& hadMark) {
    ImportMemory memory = ImportMemory::from(settings);
    hadMark = memory.pending().has_value();
    if (hadMark) memory.settle(pendingWritten(area, *memory.pending()));
    return memory;
}

[[noreturn]] void journalFailure(int error, const std::string& file, const char* operation,
                                 int genCode) {
    support::DEFERROR(support::osError(error, file, operation, genCode).info());
    throw support::AbortSignal();
}

}  // namespace

std::uint32_t liveMatching(const support::WorkArea& area,
                           const std::vector<std::pair<Date, Amount>>& movements) {
    const std::set<std::pair<Date, Amount>> wanted(movements.begin(), movements.end());
    std::unordered_set<std::int64_t> amounts;
    for (const auto& [date, amount] : wanted)
        amounts.insert(amount.cents());
    const int dateField = area.fieldIndex("DATA");
    const int amountField = area.fieldIndex("IMPORTO");
    std::uint32_t count = 0;
    for (std::uint32_t recno = 1; !wanted.empty() && recno <= area.lastRec(); ++recno) {
        const support::RecordView record = area.recordAt(recno);
        if (record.deleted()) continue;
        const Amount amount = record.amount(amountField);
        if (amounts.contains(amount.cents()) && wanted.contains({record.date(dateField), amount}))
            ++count;
    }
    return count;
}

ImportMemory settledMemory(const support::IniDocument& settings, const support::WorkArea& area,
                           const std::string& basePath, const Statement& statement) {
    bool hadMark = false;
    ImportMemory memory = legacyMemory(area, settings, hadMark);
    const JournalFilter filter = JournalFilter::of(statement);
    const std::string file = importJournalFile(basePath);
    std::optional<PendingBlock> pending;
    if (!readJournal(file, &filter, memory, pending))
        journalFailure(errno, file, "read", support::kGenRead);
    if (pending && blockWritten(area, *pending)) keepJournalRows(&filter, pending->rows, memory);
    return memory;
}

int settleJournal(const support::WorkArea& area, const std::string& basePath) {
    const std::string file = importJournalFile(basePath);
    if (journalSettled(file)) return 0;
    // Only the pending block is wanted: a filter that keeps nothing else.
    const JournalFilter nothing;
    ImportMemory ignored;
    std::optional<PendingBlock> pending;
    if (!readJournal(file, &nothing, ignored, pending)) return errno;
    if (!pending) return 0;
    return blockWritten(area, *pending) ? closeJournalBlock(file, pending->cleanEnd)
                                        : cutJournal(file, pending->start);
}

bool moveRowsToJournal(const support::WorkArea& area, const std::string& basePath,
                       support::IniDocument& settings) {
    bool hadMark = false;
    const ImportMemory legacy = legacyMemory(area, settings, hadMark);
    if (!legacy.holdsRows() && !hadMark) return true;
    const std::string file = importJournalFile(basePath);
    if (legacy.holdsRows()) {
        // Counted as none before them: should the block be cut short, it is settled as written
        // when any of their movements is in the table, and the settings file still has them.
        off_t start = 0;
        int error = beginJournalBlock(file, legacy.rows(), 0, start);
        if (error == 0) error = closeJournalBlock(file);
        if (error != 0) {
            support::DEFERROR(support::osError(error, file, "write", support::kGenWrite).info());
            return false;
        }
    }
    std::unordered_set<std::string> moved;
    for (const std::string& key : settings.keys(kImportSection))
        if (!support::sameTextIgnoringCase(key, kCurrencyKey))
            moved.insert(support::upperAscii(key));
    settings.removeKeys(kImportSection, moved);
    return true;
}

void settleInterruptedImport(const support::WorkArea& area, const std::string& basePath) {
    settleJournal(area, basePath);
    const std::string file = accounts::settingsFile(basePath);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Most opens find no mark: only then is the file taken apart.
    if (bytes.find(kPendingKey) == std::string::npos) return;
    support::IniDocument settings = support::IniDocument::parse(bytes);
    bool hadMark = false;
    const ImportMemory memory = legacyMemory(area, settings, hadMark);
    if (!hadMark) return;
    // When it cannot be written the mark stays, and it still names the movements by what they
    // are: the pack that follows cannot mislead the next open or import.
    memory.settledInto(settings);
    support::writeIniFile(file, settings);
}

}  // namespace zup::statements
