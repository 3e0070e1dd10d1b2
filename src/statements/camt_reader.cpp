/*
 * Turns a camt.053 file into a Statement by walking its parsed XML tree. readCamt first refuses a
 * camt.052 or camt.054, then requires a Document root holding BkToCstmrStmt. It walks each Stmt in
 * turn: the first non-empty account and currency are kept, and each Ntry becomes a row through
 * rowOf. Row numbers run on across all statements, starting at 1. rowOf always fills the row's
 * text, then sorts the entry into Pending, Unreadable, ZeroAmount, OtherCurrency or Booked, and
 * fills the date and amount only when all three fields read.
 */
#include "statements/camt_reader.h"

#include "statements/cell_values.h"
#include "statements/entry_text.h"
#include "statements/statement_error.h"
#include "statements/xml_tree.h"

namespace zup::statements {

namespace {

// The text of a date element: Dt ("2026-01-13", "2017-04-01+02:00") or DtTm
// ("2026-01-13T10:22:01+01:00"); the day is the one written, whatever the time zone.
std::string dateTextIn(const XmlElement& entry, std::string_view element) {
    // A missing element yields an empty text. Dt is preferred over DtTm when both are present.
    const XmlElement* holder = entry.child(element);
    if (!holder) return {};
    std::string text = holder->textAt({"Dt"});
    if (text.empty()) text = holder->textAt({"DtTm"});
    return collapsedBlanks(text);
}

std::optional<Date> dateIn(const XmlElement& entry, std::string_view element) {
    return readIsoDate(dateTextIn(entry, element));
}

bool booked(const XmlElement& entry) {
    const XmlElement* status = entry.child("Sts");
    if (!status) return false;
    // The status is either a Sts/Cd child or Sts's own text. Only an exact "BOOK" counts, so a
    // missing Sts makes the entry pending.
    const std::string code = status->child("Cd") ? status->textAt({"Cd"}) : status->text;
    return collapsedBlanks(code) == "BOOK";
}

// The name of the other party: the creditor of a debit, the debtor of a credit (Nm, or Pty/Nm
// from version 8 on), else whichever party is named.
std::string counterpartyOf(const XmlElement& entry, bool debit) {
    const XmlElement* parties = entry.find({"NtryDtls", "TxDtls", "RltdPties"});
    if (!parties) return {};
    // The party the side implies is tried first, then the other one. For a debit that means Cdtr,
    // then Dbtr; the first non-blank name found wins.
    for (const std::string_view party : {debit ? "Cdtr" : "Dbtr", debit ? "Dbtr" : "Cdtr"}) {
        const XmlElement* holder = parties->child(party);
        if (!holder) continue;
        std::vector<const XmlElement*> names;
        holder->collect("Nm", names);
        for (const XmlElement* name : names)
            if (!collapsedBlanks(name->text).empty()) return collapsedBlanks(name->text);
    }
    return {};
}

// The bank's code of the transaction: its own (Prtry/Cd), else the ISO domain, family and
// sub-family ("PMNT/ICDT/ESCT").
std::string transactionCodeOf(const XmlElement& entry) {
    const XmlElement* code = entry.child("BkTxCd");
    if (!code) return {};
    const std::string own = collapsedBlanks(code->textAt({"Prtry", "Cd"}));
    if (!own.empty()) return own;
    std::string iso;
    // Blank parts are skipped and the rest are joined by '/'. A domain PMNT and a sub-family ESCT
    // with no family give "PMNT/ESCT".
    for (const std::string& part :
         {code->textAt({"Domn", "Cd"}), code->textAt({"Domn", "Fmly", "Cd"}),
          code->textAt({"Domn", "Fmly", "SubFmlyCd"})}) {
        if (collapsedBlanks(part).empty()) continue;
        if (!iso.empty()) iso += '/';
        iso += collapsedBlanks(part);
    }
    return iso;
}

std::string descriptionOf(const XmlElement& entry, bool debit) {
    const std::string additional = collapsedBlanks(entry.textAt({"AddtlNtryInf"}));
    if (!additional.empty()) return additional;
    std::vector<const XmlElement*> lines;
    entry.collect("Ustrd", lines);
    std::string joined;
    for (const XmlElement* line : lines) {
        if (!joined.empty()) joined += ' ';
        // The lines are joined raw and collapsed only afterwards, so a line that is all blanks
        // adds nothing to the result.
        joined += line->text;
    }
    if (!collapsedBlanks(joined).empty()) return collapsedBlanks(joined);
    const std::string counterparty = counterpartyOf(entry, debit);
    return counterparty.empty() ? transactionCodeOf(entry) : counterparty;
}

// Why the date, amount or side of a booked entry cannot be read; empty when all three can.
std::string problemOf(const std::string& booking, const std::string& figure,
                      const std::string& side) {
    // The checks run in a fixed order: date, then amount, then side. An entry with both a bad date
    // and a bad amount reports only the date.
    if (!readIsoDate(booking))
        return booking.empty() ? "data contabile mancante"
                               : "data contabile non leggibile: \"" + booking + "\"";
    if (!readAmount(figure, DecimalMark::Point)) return amountProblem(figure, DecimalMark::Point);
    if (side != "CRDT" && side != "DBIT")
        return side.empty() ? "segno mancante" : "segno non leggibile: \"" + side + "\"";
    return {};
}

// The kind of a booked entry that could be read.
RowKind kindOf(const StatementRow& row, const std::string& statementCurrency) {
    // A zero amount is reported before the currency is compared. A row with no Ccy is taken to be
    // in the statement's currency.
    if (row.amount.isZero()) return RowKind::ZeroAmount;
    if (!row.currency.empty() && row.currency != statementCurrency) return RowKind::OtherCurrency;
    return RowKind::Booked;
}

StatementRow rowOf(const XmlElement& entry, int number, const std::string& statementCurrency) {
    const std::string bookingText = dateTextIn(entry, "BookgDt");
    const std::string figure = collapsedBlanks(entry.textAt({"Amt"}));
    const std::string side = collapsedBlanks(entry.textAt({"CdtDbtInd"}));
    StatementRow row;
    row.line = number;
    row.description = descriptionOf(entry, side == "DBIT");
    row.reference = collapsedBlanks(entry.textAt({"AcctSvcrRef"}));
    row.cheque = chequeNumberOf(entry.textAt({"NtryDtls", "TxDtls", "Refs", "ChqNb"}));
    if (const XmlElement* amount = entry.child("Amt"))
        row.currency = collapsedBlanks(amount->attribute("Ccy"));
    // The text is built before any check, so unreadable and pending rows still show what was
    // written. A DBIT figure "12.50" shows as "-12.50", and an unknown side is kept as a word in
    // front of the figure.
    row.text = entryText({bookingText,
                          side == "DBIT"   ? "-" + figure
                          : side == "CRDT" ? figure
                                           : side + " " + figure,
                          row.currency, row.description});
    const std::string problem = problemOf(bookingText, figure, side);
    // Pending is set before the problem check. A pending entry with a problem therefore stays
    // Pending, without problem text and without a booking date or an amount.
    if (!booked(entry)) row.kind = RowKind::Pending;
    if (!problem.empty()) {
        if (row.kind == RowKind::Booked) {
            row.kind = RowKind::Unreadable;
            row.problem = problem;
        }
        return row;
    }
    // problemOf has already confirmed that both the booking date and the figure parse, so these
    // dereferences read values known to exist.
    row.booking = *readIsoDate(bookingText);
    if (const auto value = dateIn(entry, "ValDt")) row.valueDate = *value;
    const Amount amount = *readAmount(figure, DecimalMark::Point);
    // The sign comes only from CdtDbtInd. "-5.00" with CRDT becomes +5.00, and "5.00" with DBIT
    // becomes -5.00.
    row.amount = side == "DBIT" ? -amount.abs() : amount.abs();
    // Only a row still Booked is refined; Pending rows keep their kind.
    if (row.kind == RowKind::Booked) row.kind = kindOf(row, statementCurrency);
    return row;
}

// The statement's closing booked balance (CLBD), signed by its side; none when it cannot be
// read.
std::optional<Amount> closingBalanceOf(const XmlElement& part) {
    // Only the first CLBD balance is read. If its amount is unreadable the result is none, and
    // later balances are not searched.
    for (const XmlElement& balance : part.children) {
        if (balance.name != "Bal") continue;
        if (collapsedBlanks(balance.textAt({"Tp", "CdOrPrtry", "Cd"})) != "CLBD") continue;
        const auto amount = readAmount(balance.textAt({"Amt"}), DecimalMark::Point);
        if (!amount) return std::nullopt;
        const bool debit = collapsedBlanks(balance.textAt({"CdtDbtInd"})) == "DBIT";
        return debit ? -amount->abs() : amount->abs();
    }
    return std::nullopt;
}

// The account's currency (Acct/Ccy), else the one its balances, else its entries are in.
std::string currencyOf(const XmlElement& part) {
    const std::string account = collapsedBlanks(part.textAt({"Acct", "Ccy"}));
    if (!account.empty()) return account;
    // Every Bal child is searched before any Ntry, so a balance's currency beats an entry's.
    for (const std::string_view holder : {"Bal", "Ntry"})
        for (const XmlElement& child : part.children)
            if (const XmlElement* amount = child.name == holder ? child.child("Amt") : nullptr)
                if (!collapsedBlanks(amount->attribute("Ccy")).empty())
                    return collapsedBlanks(amount->attribute("Ccy"));
    return {};
}

// The account's IBAN, else the bank's own id of it, upper case and without blanks.
std::string accountOf(const XmlElement& part) {
    // Example: Othr/Id " ab 12\tc " becomes "AB12C". Only ASCII lower-case letters are raised.
    std::string id = part.textAt({"Acct", "Id", "IBAN"});
    if (collapsedBlanks(id).empty()) id = part.textAt({"Acct", "Id", "Othr", "Id"});
    std::string compact;
    for (const char c : id)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            compact += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return compact;
}

// The ISO 20022 messages a bank also sends, which are not the account's statement.
void refuseOtherMessages(const XmlElement& document) {
    const char* const kGetTheStatement =
        ", non un estratto conto:;scaricare dalla banca "
        "l'estratto conto camt.053.";
    if (document.child("BkToCstmrAcctRpt"))
        throw StatementError(std::string("Il file è un camt.052 (estratto infragiornaliero dei "
                                         "movimenti)") +
                             kGetTheStatement);
    if (document.child("BkToCstmrDbtCdtNtfctn"))
        throw StatementError(std::string("Il file è un camt.054 (avviso di addebito o "
                                         "accredito)") +
                             kGetTheStatement);
}

}  // namespace

Statement readCamt(std::string_view bytes) {
    const XmlElement document = parseXml(bytes);
    // The refusal runs before the BkToCstmrStmt check, so a camt.052 or camt.054 gets its own
    // message rather than the generic one.
    if (document.name == "Document") refuseOtherMessages(document);
    const XmlElement* report = document.child("BkToCstmrStmt");
    if (document.name != "Document" || !report)
        throw StatementError("Il file non è un estratto conto camt.053.");
    Statement statement;
    statement.layout = "camt.053";
    int number = 0;
    for (const XmlElement& part : report->children) {
        if (part.name != "Stmt") continue;
        // Only the first non-empty value is kept; later statements cannot replace it.
        if (statement.iban.empty()) statement.iban = accountOf(part);
        if (statement.currency.empty()) statement.currency = currencyOf(part);
        // Several statements in one file: the last one closes it.
        statement.closingBalance = closingBalanceOf(part);
        for (const XmlElement& entry : part.children)
            if (entry.name == "Ntry")
                statement.rows.push_back(rowOf(entry, ++number, statement.currency));
    }
    return statement;
}

}  // namespace zup::statements
