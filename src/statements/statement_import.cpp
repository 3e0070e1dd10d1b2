#include "statements/statement_import.h"

#include <unordered_set>

#include "accounts/base_path.h"
#include "movements/categories.h"
#include "movements/movement_entry.h"
#include "statements/settings_document.h"
#include "support/message_service.h"
#include "support/storage/drive_checks.h"
#include "support/storage/error_rule.h"
#include "support/storage/errors.h"
#include "support/storage/table_access.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

constexpr std::uint64_t kRecordBytes = 104;
constexpr std::uint64_t kFreeMargin = 8192;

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

void remember(const std::string& basePath, const ImportPlan& plan) {
    support::IniDocument settings = settingsDocument(basePath);
    ImportMemory memory = ImportMemory::from(settings);
    for (const PlannedRow& planned : plan.rows())
        if (planned.chosen) memory.remember(planned.key, planned.date, planned.amount);
    memory.addTo(settings);
    writeSettings(basePath, settings);
}

}  // namespace

bool addAccountRule(const std::string& basePath, const CategoryRule& rule) {
    return support::guarded([&] {
        support::IniDocument settings = settingsDocument(basePath);
        addRule(settings, rule);
        writeSettings(basePath, settings);
    });
}

MovementsByDay movementsByDay(const support::WorkArea& area, const Statement& statement) {
    MovementsByDay movements;
    const auto [first, last] = daysOf(statement);
    if (first.isEmpty()) return movements;
    std::unordered_set<std::int64_t> amounts;
    for (const StatementRow& row : statement.rows)
        if (row.kind == RowKind::Booked) amounts.insert(row.amount.cents());
    const int dateField = area.fieldIndex("DATA");
    const int amountField = area.fieldIndex("IMPORTO");
    const std::string from = first.toStorage(), to = last.toStorage();
    const std::uint32_t count = area.lastRec();
    // Stored dates compare as text: only the rows in the span are decoded.
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
        const support::RecordView record = area.recordAt(recno);
        if (record.deleted()) continue;
        const std::string_view stored = record.text(dateField);
        if (stored < from || stored > to) continue;
        const Amount amount = record.amount(amountField);
        if (amounts.contains(amount.cents())) ++movements[{record.date(dateField), amount}];
    }
    return movements;
}

std::optional<ImportPlan> planImport(support::WorkArea& area, const std::string& basePath,
                                     const Statement& statement) {
    movements::CategoryLists categories = movements::ACAUSALI();
    if (!categories.complete) return std::nullopt;
    if (categories.rows.empty()) {
        support::POPMSG(movements::kNoCategoriesMessage, support::MessageKind::Info);
        return std::nullopt;
    }
    const support::IniDocument settings = settingsDocument(basePath);
    return ImportPlan(statement, std::move(categories.rows), rulesFrom(settings),
                      ImportMemory::from(settings), movementsByDay(area, statement));
}

bool writeImport(support::WorkArea& area, const std::string& basePath, const ImportPlan& plan) {
    const std::size_t count = plan.chosenCount();
    if (count == 0) return true;
    if (!driveFit(basePath, count)) return false;
    support::DBLOCK(area, false);
    // The date order takes the new movements in one merge rather than one insertion each.
    area.holdOrders();
    const bool written = support::underErrorRule([&] {
        for (const PlannedRow& planned : plan.rows())
            if (planned.chosen) store(area, planned);
        area.releaseOrders();
        area.commit();
    });
    // All or nothing: what a failure left appended would be counted by the next commit.
    if (!written) support::underErrorRule([&] { area.dropAppended(); });
    area.unlock();
    if (!written) return false;
    remember(basePath, plan);
    return true;
}

}  // namespace zup::statements
