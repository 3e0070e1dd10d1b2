#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/amount.h"
#include "support/date.h"

namespace zup::statements {

using support::Amount;
using support::Date;

// Why a row of a statement is never imported.
enum class RowKind {
    Booked,         // a movement the bank has booked
    Pending,        // authorised or not yet booked: the bank may still change or drop it
    Balance,        // an opening, closing, running or available balance
    Total,          // a total of the rows above it
    ZeroAmount,     // booked, but of no money (a card's hold of 0,00): nothing to write
    OtherCurrency,  // booked in a currency other than the statement's
    Unreadable      // it looks like a movement, but its date or amount cannot be read
};

// One row of a bank statement as the bank wrote it, whatever the file's format.
struct StatementRow {
    int line = 0;  // where the row is in the file (line, row or entry number, from 1)
    RowKind kind = RowKind::Booked;
    std::string problem{};      // what could not be read, for Unreadable rows
    Date booking{};             // the bank's booking (operation) date
    Date valueDate{};           // the bank's value date; empty when the file has none
    Amount amount{};            // signed: positive is money in
    std::string description{};  // UTF-8, white space already collapsed
    std::string reference{};    // the bank's own id of the entry (FITID, AcctSvcrRef), if any
    std::string cheque{};       // the cheque's number when the file gives one (OFX CHECKNUM)
    std::string currency{};     // ISO 4217 code when the file names one for the row
    std::string text{};         // the row as the file writes it, on one line, to show the user
};

// A statement read from a file: its rows in file order and the layout it was read with.
struct Statement {
    std::string layout{};  // the bank or format recognised, as shown to the user
    std::vector<StatementRow> rows{};
    // The balance the bank closed the statement with, when the file states it (camt.053 CLBD,
    // OFX LEDGERBAL, a "saldo finale" row): what the books are checked against.
    std::optional<Amount> closingBalance{};
    // ISO 4217 code of the statement's currency when the file names it; empty when it does not
    // (an Italian export in euro).
    std::string currency{};
    // The IBAN (or the bank's account id) the file is the statement of, when it names it: upper
    // case, without blanks.
    std::string iban{};
};

}  // namespace zup::statements
