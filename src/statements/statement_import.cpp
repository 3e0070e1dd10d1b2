#include "statements/statement_import.h"

#include <cerrno>
#include <unordered_set>

#include "accounts/base_path.h"
#include "movements/categories.h"
#include "movements/movement_entry.h"
#include "statements/import_journal.h"
#include "statements/settings_document.h"
#include "statements/statement_checks.h"
#include "support/message_service.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/scoped_lock.h"
#include "support/storage/table_access.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

constexpr std::uint64_t kRecordBytes = 104;
constexpr std::uint64_t kFreeMargin = 8192;

// How often the progress is told and asked whether the user has stopped.
constexpr std::uint32_t kRecordsPerStep = 65536;
constexpr std::size_t kRowsPerStep = 256;

// The days the statement's booked rows span, with room for the duplicate test.
std::pair<Date, Date> daysOf(const Statement& statement) {
    Date first, last;
    for (const StatementRow& row : statement.rows) {
        if (row.kind != RowKind::Booked) continue;
        if (first.isEmpty() || row.booking < first) first = row.booking;
        if (last.isEmpty() || row.booking > last) last = row.booking;
    }
    if (first.isEmpty()) return {};
    return {first - kDuplicateDays, last + kDuplicateDays};
}

void store(support::WorkArea& area, const PlannedRow& planned) {
    area.appendBlank();
    area.setDate("DATA", planned.date);
    area.setAmount("IMPORTO", planned.amount);
    area.setDate("VALUTA", planned.valueDate);
    area.setText("CAUSALE", support::utf8ToCp1252(planned.category));
    area.setText("ASSEGNO", support::utf8ToCp1252(planned.cheque));
    area.setText("NOTE", support::utf8ToCp1252(planned.note));
}

bool driveFit(const std::string& basePath, std::size_t records) {
    const std::string drive = support::driveOf(basePath);
    return support::ISREADY(drive) && !support::ISPROTECTED(drive) &&
           !support::ISFULL(drive, kFreeMargin + kRecordBytes * records);
}

// Why the settings file could not be written, in the user's words.
std::string writeFailure(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "spazio sul disco insufficiente";
        case EIO:
            return "errore del disco";
        case EROFS:
            return "disco protetto da scrittura";
        case EACCES:
        case EPERM:
            return "accesso negato";
        default:
            return "errore " + std::to_string(error);
    }
}

// Closes the import's block in the journal once the movements are committed, then writes the
// settings (the currency, the columns, the rows moved from an earlier version) when they
// changed. When either cannot be written, the movements are in the table all the same and the
// user is told that, not that the import failed: a block left pending is settled by the next
// open or import, and rows still in the settings file are moved again by the next import.
bool keepWrittenRows(const std::string& basePath, const support::IniDocument& settings,
                     bool settingsChanged) {
    std::string file = importJournalFile(basePath);
    int error = closeJournalBlock(file);
    if (error == 0 && settingsChanged) {
        file = accounts::settingsFile(basePath);
        error = support::writeIniFile(file, settings);
    }
    if (error == 0) return true;
    support::POPMSG(
        "I movimenti sono stati scritti nel conto, ma la memoria delle importazioni "
        "non è stata aggiornata in " +
            file + " (" + writeFailure(error) +
            ").;Importando di nuovo lo stesso estratto conto, le righe scritte "
            "saranno riconosciute come già importate.",
        support::MessageKind::Info);
    return false;
}

// Under the table's lock: the import a crash left pending settled, and the rows the settings
// file of an earlier version holds moved to the journal. False, after the user has been told,
// when the journal could not be written.
bool settleUnderLock(const support::WorkArea& area, const std::string& basePath,
                     support::IniDocument& settings) {
    if (const int error = settleJournal(area, basePath); error != 0) {
        const std::string file = importJournalFile(basePath);
        support::DEFERROR(support::osError(error, file, "write", support::kGenWrite).info());
        return false;
    }
    return moveRowsToJournal(area, basePath, settings);
}

// Appends the chosen rows, the orders held. False when the user stopped or a write failed: what
// was appended is then dropped, as the next commit would count it.
bool appendChosen(support::WorkArea& area, const ImportPlan& plan, ImportProgress* progress) {
    // The date order takes the new movements in one merge rather than one insertion each.
    area.holdOrders();
    bool stopped = false;
    const bool appended = support::underErrorRule([&] {
        std::size_t done = 0;
        for (const PlannedRow& planned : plan.rows()) {
            if (!planned.chosen) continue;
            if (progress && done % kRowsPerStep == 0 && !progress->reached(done)) {
                stopped = true;
                return;
            }
            store(area, planned);
            ++done;
        }
    });
    if (appended && !stopped) return true;
    support::underErrorRule([&] { area.dropAppended(); });
    return false;
}

// Commits what was appended; all or nothing.
bool commitAppended(support::WorkArea& area) {
    const bool committed = support::underErrorRule([&] {
        area.releaseOrders();
        area.commit();
    });
    if (!committed) support::underErrorRule([&] { area.dropAppended(); });
    return committed;
}

// What the part of an import under the file lock came to.
struct LockedWrite {
    bool settled = false;     // what a crash or an earlier version left is in the journal
    bool remembered = false;  // the journal holds the rows about to be committed
    bool written = false;     // and they were committed
    off_t start = 0;          // where their block begins in the journal
};

LockedWrite writeUnderFileLock(support::WorkArea& area, const std::string& basePath,
                               const ImportPlan& plan, ImportProgress* progress,
                               support::IniDocument& settings, const std::string& journal) {
    const support::ScopedLock locked(area, support::ScopedLock::Taking::File);
    LockedWrite done;
    try {
        done.settled = settleUnderLock(area, basePath, settings);
        ImportMemory memory;
        for (const PlannedRow& planned : plan.rows())
            if (planned.chosen) memory.remember(planned.key, planned.date, planned.amount);
        // Counted before they are appended: after a crash, one more in the table says that the
        // commit happened, however the records have been numbered since.
        const std::uint32_t live = liveMatching(area, memory.rememberedMovements());
        if (done.settled && plan.chosenCount() != 0 && appendChosen(area, plan, progress)) {
            const int error = beginJournalBlock(journal, memory.remembered(), live, done.start);
            if (error != 0)
                support::DEFERROR(
                    support::osError(error, journal, "write", support::kGenWrite).info());
            done.remembered = error == 0;
            done.written = done.remembered && commitAppended(area);
            if (!done.remembered) support::underErrorRule([&] { area.dropAppended(); });
        }
    } catch (const support::AbortSignal&) {
        // Before the lock goes: its release would count the records appended so far.
        support::underErrorRule([&] { area.dropAppended(); });
        throw;
    }
    return done;
}

}  // namespace

std::vector<ColumnMapping> accountMappings(const std::string& basePath) {
    return mappingsFrom(settingsDocument(basePath));
}

bool keepAccountMapping(const std::string& basePath, const ColumnMapping& mapping) {
    return support::guarded([&] {
        support::IniDocument settings = settingsDocument(basePath);
        keepMapping(settings, mapping);
        writeSettings(basePath, settings);
    });
}

AccountMovements accountMovements(const support::WorkArea& area, const Statement& statement,
                                  ImportProgress* progress) {
    AccountMovements movements;
    const auto [first, last] = daysOf(statement);
    if (first.isEmpty()) return movements;
    std::unordered_set<std::int64_t> amounts;
    for (const StatementRow& row : statement.rows)
        if (row.kind == RowKind::Booked) amounts.insert(row.amount.cents());
    const int dateField = area.fieldIndex("DATA");
    const int amountField = area.fieldIndex("IMPORTO");
    const int valueField = area.fieldIndex("VALUTA");
    const int chequeField = area.fieldIndex("ASSEGNO");
    const int categoryField = area.fieldIndex("CAUSALE");
    const std::string from = first.toStorage(), to = last.toStorage();
    const std::uint32_t count = area.lastRec();
    if (progress) progress->stage(kCheckingMessage, count);
    // Stored dates compare as text: only the rows in the span, and the cheques before it, which
    // the bank may cash weeks after they were written, are decoded.
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
        if (recno % kRecordsPerStep == 0) advance(progress, recno);
        const support::RecordView record = area.recordAt(recno);
        if (record.deleted()) continue;
        const std::string_view stored = record.text(dateField);
        if (stored > to) continue;
        const std::string_view cheque = support::trimmed(record.text(chequeField));
        if (stored < from && cheque.empty()) continue;
        const Amount amount = record.amount(amountField);
        if (!amounts.contains(amount.cents())) continue;
        movements.push_back({record.date(dateField), amount, record.date(valueField),
                             support::cp1252ToUtf8(cheque),
                             support::cp1252ToUtf8(support::trimmed(record.text(categoryField)))});
    }
    return movements;
}

std::optional<ImportPlan> planImport(support::WorkArea& area, const std::string& basePath,
                                     const Statement& statement, ImportProgress* progress) {
    movements::CategoryLists categories = movements::ACAUSALI();
    if (!categories.complete) return std::nullopt;
    if (categories.rows.empty()) {
        support::POPMSG(movements::kNoCategoriesMessage, support::MessageKind::Info);
        return std::nullopt;
    }
    const support::IniDocument settings = settingsDocument(basePath);
    if (const auto refusal = currencyRefusal(statement, settings)) {
        if (progress) progress->finish();
        support::POPMSG(*refusal, support::MessageKind::Info);
        return std::nullopt;
    }
    ImportPlan plan(statement, std::move(categories.rows), rulesFrom(settings),
                    settledMemory(settings, area, basePath, statement),
                    accountMovements(area, statement, progress));
    if (const auto other = otherAccountText(statement, accountIban(basePath)))
        plan.warnOtherAccount(*other);
    return plan;
}

ImportOutcome importChosenRows(support::WorkArea& area, const std::string& basePath,
                               const ImportPlan& plan, ImportProgress* progress,
                               const ColumnMapping* mapping) {
    const std::size_t count = plan.chosenCount();
    if (count != 0 && !driveFit(basePath, count)) return ImportOutcome::Failed;
    support::IniDocument settings = settingsDocument(basePath);
    const std::string before = settings.serialize();
    const std::string journal = importJournalFile(basePath);
    if (progress && count != 0) progress->stage(kWritingMessage, count);
    const LockedWrite done = writeUnderFileLock(area, basePath, plan, progress, settings, journal);
    if (!done.settled) return ImportOutcome::Failed;
    if (count == 0) {
        // Nothing to write, but the columns were right for every row the account already had.
        if (mapping) keepMapping(settings, *mapping);
        const bool kept = settings.serialize() == before ||
                          support::guarded([&] { writeSettings(basePath, settings); });
        return kept ? ImportOutcome::Written : ImportOutcome::Failed;
    }
    if (!done.remembered) return ImportOutcome::Failed;
    if (!done.written) {
        cutJournal(journal, done.start);
        return ImportOutcome::Failed;
    }
    keepImportedCurrency(settings, plan.currency());
    if (mapping) keepMapping(settings, *mapping);
    return keepWrittenRows(basePath, settings, settings.serialize() != before)
               ? ImportOutcome::Written
               : ImportOutcome::WrittenNotRemembered;
}

bool writeImport(support::WorkArea& area, const std::string& basePath, const ImportPlan& plan,
                 ImportProgress* progress, const ColumnMapping* mapping) {
    return importChosenRows(area, basePath, plan, progress, mapping) != ImportOutcome::Failed;
}

}  // namespace zup::statements
