#include "statements/account_reconciliation.h"

#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "statements/settings_document.h"
#include "statements/statement_checks.h"
#include "statements/statement_import.h"
#include "support/message_service.h"
#include "support/storage/error_rule.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

std::pair<Date, Date> bookedDays(const Statement& statement) {
    Date first, last;
    for (const StatementRow& row : statement.rows) {
        if (row.kind != RowKind::Booked) continue;
        if (first.isEmpty() || row.booking < first) first = row.booking;
        if (last.isEmpty() || row.booking > last) last = row.booking;
    }
    return {first, last};
}

std::string textOf(const support::RecordView& record, int field) {
    return support::cp1252ToUtf8(support::trimRight(record.text(field)));
}

}  // namespace

Books booksFor(const support::WorkArea& area, const std::string& basePath,
               const Statement& statement) {
    Books books;
    books.balanceAtLast =
        accounts::AccountValues(accounts::readAccountSettings(basePath)).carriedBalance();
    const auto [first, last] = bookedDays(statement);
    if (first.isEmpty()) return books;
    const int dateField = area.fieldIndex("DATA");
    const int amountField = area.fieldIndex("IMPORTO");
    const int valueField = area.fieldIndex("VALUTA");
    const int categoryField = area.fieldIndex("CAUSALE");
    const int chequeField = area.fieldIndex("ASSEGNO");
    const int noteField = area.fieldIndex("NOTE");
    // Stored dates compare as text: a movement outside the days a row can reach is decoded only
    // for its amount, or when it is a cheque, which the bank may cash weeks after it was written.
    const std::string from = (first - kMatchDays).toStorage(), to = (last + kMatchDays).toStorage();
    const std::string lastDay = last.toStorage();
    const std::uint32_t count = area.lastRec();
    for (std::uint32_t recno = 1; recno <= count; ++recno) {
        const support::RecordView record = area.recordAt(recno);
        if (record.deleted()) continue;
        const std::string_view stored = record.text(dateField);
        if (stored <= lastDay) books.balanceAtLast += record.amount(amountField);
        const bool reachable = stored >= from && stored <= to;
        const bool cheque = stored <= to && !support::trimmed(record.text(chequeField)).empty();
        if (!reachable && !cheque) continue;
        books.movements.push_back({recno, record.date(dateField), record.date(valueField),
                                   record.amount(amountField), textOf(record, categoryField),
                                   textOf(record, chequeField), textOf(record, noteField)});
    }
    return books;
}

std::optional<Reconciliation> reconcileAccount(const support::WorkArea& area,
                                               const std::string& basePath,
                                               const Statement& statement) {
    if (bookedDays(statement).first.isEmpty()) {
        support::POPMSG(kNoBookedRowsMessage, support::MessageKind::Info);
        return std::nullopt;
    }
    std::optional<Reconciliation> reconciliation;
    support::guarded([&] {
        const support::IniDocument settings = settingsDocument(basePath);
        if (const auto refusal = currencyRefusal(statement, settings)) {
            support::POPMSG(*refusal, support::MessageKind::Info);
            return;
        }
        // A row of an import a crash left pending matches by the memory only when its movement
        // reached the table.
        reconciliation.emplace(statement, booksFor(area, basePath, statement),
                               settledMemory(settings, area, basePath, statement));
    });
    return reconciliation;
}

}  // namespace zup::statements
