#include "statements/camt_reader.h"

#include "statements/cell_values.h"
#include "statements/statement_error.h"
#include "statements/xml_tree.h"

namespace zup::statements {

namespace {

// A date element holds Dt ("2026-01-13") or DtTm ("2026-01-13T10:22:01").
std::optional<Date> dateIn(const XmlElement& entry, std::string_view element) {
    const XmlElement* holder = entry.child(element);
    if (!holder) return std::nullopt;
    std::string text = holder->textAt({"Dt"});
    if (text.empty()) text = holder->textAt({"DtTm"});
    return readDate(text, DateOrder::DayFirst);
}

bool booked(const XmlElement& entry) {
    const XmlElement* status = entry.child("Sts");
    if (!status) return false;
    const std::string code = status->child("Cd") ? status->textAt({"Cd"}) : status->text;
    return collapsedBlanks(code) == "BOOK";
}

std::string descriptionOf(const XmlElement& entry) {
    const std::string additional = collapsedBlanks(entry.textAt({"AddtlNtryInf"}));
    if (!additional.empty()) return additional;
    std::vector<const XmlElement*> lines;
    entry.collect("Ustrd", lines);
    std::string joined;
    for (const XmlElement* line : lines) {
        if (!joined.empty()) joined += ' ';
        joined += line->text;
    }
    return collapsedBlanks(joined);
}

StatementRow rowOf(const XmlElement& entry, int number) {
    StatementRow row;
    row.line = number;
    row.description = descriptionOf(entry);
    row.reference = collapsedBlanks(entry.textAt({"AcctSvcrRef"}));
    if (!booked(entry)) row.kind = RowKind::Pending;
    const auto booking = dateIn(entry, "BookgDt");
    const auto amount = readAmount(entry.textAt({"Amt"}), DecimalMark::Point);
    const std::string side = collapsedBlanks(entry.textAt({"CdtDbtInd"}));
    if (!booking || !amount || (side != "CRDT" && side != "DBIT")) {
        if (row.kind == RowKind::Booked) {
            row.kind = RowKind::Unreadable;
            row.problem = !booking  ? "data contabile non leggibile"
                          : !amount ? "importo non leggibile"
                                    : "segno non leggibile";
        }
        return row;
    }
    row.booking = *booking;
    if (const auto value = dateIn(entry, "ValDt")) row.valueDate = *value;
    row.amount = side == "DBIT" ? -amount->abs() : amount->abs();
    return row;
}

// The statement's closing booked balance (CLBD), signed by its side.
std::optional<Amount> closingBalanceOf(const XmlElement& part) {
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

}  // namespace

Statement readCamt(std::string_view bytes) {
    const XmlElement document = parseXml(bytes);
    const XmlElement* report = document.child("BkToCstmrStmt");
    if (document.name != "Document" || !report)
        throw StatementError("Il file non è un estratto conto camt.053.");
    Statement statement;
    statement.layout = "camt.053";
    int number = 0;
    for (const XmlElement& part : report->children) {
        if (part.name != "Stmt") continue;
        // Several statements in one file: the last one closes it.
        if (const auto closing = closingBalanceOf(part)) statement.closingBalance = closing;
        for (const XmlElement& entry : part.children)
            if (entry.name == "Ntry") statement.rows.push_back(rowOf(entry, ++number));
    }
    return statement;
}

}  // namespace zup::statements
