#include "statements/ofx_reader.h"

#include <map>

#include "statements/cell_values.h"
#include "statements/csv_reader.h"
#include "statements/statement_error.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// The OFX elements of a transaction; the rest of the file does not concern an import.
using Fields = std::map<std::string, std::string>;

std::string upper(std::string_view name) {
    return support::upperAscii(support::trimmed(name));
}

std::string withEntities(std::string_view text) {
    static const std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        bool replaced = false;
        for (const auto& [entity, c] : kEntities) {
            if (text.substr(at).starts_with(entity)) {
                out += c;
                at += entity.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) out += text[at];
    }
    return out;
}

// "20260113", "20260113120000.000[-5:EST]": the day is the first eight digits.
std::optional<Date> ofxDate(std::string_view text) {
    text = support::trimmed(text);
    if (text.size() < 8) return std::nullopt;
    for (std::size_t i = 0; i < 8; ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    return Date::fromStorage(text.substr(0, 8));
}

StatementRow rowOf(const Fields& fields, int number) {
    const auto field = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    StatementRow row;
    row.line = number;
    row.reference = field("FITID");
    row.description = field("NAME");
    if (row.description.empty()) row.description = field("MEMO");
    const auto booking = ofxDate(field("DTPOSTED"));
    const std::string figure = field("TRNAMT");
    const auto amount = readAmount(figure, decimalMarkOf({figure}));
    if (!booking || !amount) {
        row.kind = RowKind::Unreadable;
        row.problem = !booking ? "data contabile non leggibile" : "importo non leggibile";
        return row;
    }
    row.booking = *booking;
    row.amount = *amount;
    if (const auto available = ofxDate(field("DTAVAIL"))) row.valueDate = *available;
    return row;
}

}  // namespace

Statement readOfx(std::string_view bytes) {
    const std::string text = decodedText(bytes);
    Statement statement;
    statement.layout = "OFX";
    std::optional<Fields> transaction;
    bool sawOfx = false;
    bool ledgerBalance = false;
    int number = 0;
    for (std::size_t at = text.find('<'); at != std::string::npos;) {
        const auto close = text.find('>', at);
        if (close == std::string::npos) break;
        const std::string_view tag = std::string_view(text).substr(at + 1, close - at - 1);
        const auto next = text.find('<', close);
        const std::string_view content = std::string_view(text).substr(
            close + 1, (next == std::string::npos ? text.size() : next) - close - 1);
        at = next;
        if (tag.starts_with("?") || tag.starts_with("!")) continue;
        const bool end = tag.starts_with("/");
        const std::string name = upper(end ? tag.substr(1) : tag);
        if (name == "OFX") sawOfx = true;
        if (name == "LEDGERBAL") ledgerBalance = !end;
        if (ledgerBalance && !end && name == "BALAMT") {
            const std::string figure = collapsedBlanks(content);
            statement.closingBalance = readAmount(figure, decimalMarkOf({figure}));
        }
        if (name == "STMTTRN") {
            if (end && transaction) statement.rows.push_back(rowOf(*transaction, ++number));
            transaction = end ? std::nullopt : std::optional<Fields>(Fields());
        } else if (!end && transaction) {
            (*transaction)[name] = collapsedBlanks(withEntities(content));
        }
    }
    if (!sawOfx) throw StatementError("Il file non è un estratto conto OFX.");
    if (transaction)
        throw StatementError("Il file è danneggiato: l'ultimo movimento OFX è incompleto.");
    return statement;
}

}  // namespace zup::statements
