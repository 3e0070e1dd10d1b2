#include "statements/ofx_reader.h"

#include <map>

#include "statements/cell_values.h"
#include "statements/csv_reader.h"
#include "statements/entry_text.h"
#include "statements/statement_error.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// The OFX elements of a transaction, by name, those inside an aggregate as "PAYEE.NAME"; the
// rest of the file does not concern an import.
using Fields = std::map<std::string, std::string>;

// The aggregates of a transaction whose elements matter: the payee's name, and the currency the
// amount is in (CURRENCY) or was converted from (ORIGCURRENCY).
constexpr std::string_view kAggregates[] = {"PAYEE", "CURRENCY", "ORIGCURRENCY"};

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

// OFX figures have no grouping marks: a comma, when there is one, is the decimal mark
// ("1500,00"), else the point is ("-00000000001500.0000", "100.000").
DecimalMark ofxMark(std::string_view figure) {
    return figure.find(',') == std::string_view::npos ? DecimalMark::Point : DecimalMark::Comma;
}

std::optional<Amount> ofxAmount(std::string_view figure) {
    return readAmount(figure, ofxMark(figure));
}

// The transaction type in words, for a row that says nothing else of itself.
std::string typeInWords(std::string_view type) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {"CREDIT", "Accredito"},
        {"DEBIT", "Addebito"},
        {"INT", "Interessi"},
        {"DIV", "Dividendo"},
        {"FEE", "Commissione"},
        {"SRVCHG", "Spese di servizio"},
        {"DEP", "Versamento"},
        {"ATM", "Prelievo bancomat"},
        {"POS", "Pagamento POS"},
        {"XFER", "Bonifico"},
        {"CHECK", "Assegno"},
        {"PAYMENT", "Pagamento"},
        {"CASH", "Prelievo contanti"},
        {"DIRECTDEP", "Accredito diretto"},
        {"DIRECTDEBIT", "Addebito diretto"},
        {"REPEATPMT", "Pagamento periodico"},
        {"HOLD", "Somma trattenuta"},
        {"OTHER", "Altra operazione"},
    };
    const std::string code = upper(type);
    for (const auto& [known, words] : kTypes)
        if (code == known) return std::string(words);
    return code;
}

class Transaction {
  public:
    explicit Transaction(Fields fields) : fields_(std::move(fields)) {}

    std::string field(const char* name) const {
        const auto found = fields_.find(name);
        return found == fields_.end() ? std::string() : found->second;
    }

    // PAYEE, NAME and MEMO as far as they say something different, else the type.
    std::string description(const std::string& cheque) const {
        std::string name = field("PAYEE.NAME");
        if (name.empty()) name = field("PAYEE");
        if (name.empty()) name = field("NAME");
        const std::string memo = field("MEMO");
        if (!name.empty() && !memo.empty()) {
            // NAME is often MEMO cut to its first 32 characters.
            if (support::startsWithIgnoringCase(name, memo)) return name;
            if (support::startsWithIgnoringCase(memo, name)) return memo;
            return name + " - " + memo;
        }
        if (!name.empty() || !memo.empty()) return name + memo;
        const std::string type = typeInWords(field("TRNTYPE"));
        if (type.empty() || cheque.empty()) return type;
        return type + " n. " + cheque;
    }

    // The currency the amount is in when the transaction names one: CURRENCY, not ORIGCURRENCY
    // (whose amount has already been converted into the statement's currency).
    std::string currency() const {
        std::string code = field("CURRENCY.CURSYM");
        if (code.empty()) code = field("CURRENCY");
        return upper(code);
    }

    std::string text() const {
        const std::string posted = field("DTPOSTED");
        return entryText({ofxDate(posted) ? std::string_view(posted).substr(0, 8) : posted,
                          field("TRNAMT"), field("TRNTYPE"), field("CHECKNUM"), field("PAYEE.NAME"),
                          field("PAYEE"), field("NAME"), field("MEMO")});
    }

  private:
    Fields fields_;
};

// Why the date or amount of a transaction cannot be read; empty when both can.
std::string problemOf(const std::string& posted, const std::string& figure) {
    if (!ofxDate(posted))
        return posted.empty() ? "data contabile mancante"
                              : "data contabile non leggibile: \"" + posted + "\"";
    if (!ofxAmount(figure)) return amountProblem(figure, ofxMark(figure));
    return {};
}

StatementRow rowOf(const Transaction& transaction, int number,
                   const std::string& statementCurrency) {
    StatementRow row;
    row.line = number;
    row.reference = transaction.field("FITID");
    row.cheque = chequeNumberOf(transaction.field("CHECKNUM"));
    row.description = transaction.description(row.cheque);
    row.currency = transaction.currency();
    row.text = transaction.text();
    const std::string posted = transaction.field("DTPOSTED");
    const std::string figure = transaction.field("TRNAMT");
    row.problem = problemOf(posted, figure);
    if (!row.problem.empty()) {
        row.kind = RowKind::Unreadable;
        return row;
    }
    row.booking = *ofxDate(posted);
    row.amount = *ofxAmount(figure);
    if (const auto available = ofxDate(transaction.field("DTAVAIL"))) row.valueDate = *available;
    const std::string ours = statementCurrency.empty() ? "EUR" : statementCurrency;
    if (row.amount.isZero())
        row.kind = RowKind::ZeroAmount;
    else if (!row.currency.empty() && row.currency != ours)
        row.kind = RowKind::OtherCurrency;
    return row;
}

// One element of the file: a start tag with the text after it, or an end tag.
struct Tag {
    std::string name{};
    bool end = false;
    std::string content{};
};

// Reads the tags in file order, knowing where each one stands.
class OfxReader {
  public:
    OfxReader() { statement_.layout = "OFX"; }

    void take(const Tag& tag) {
        if (tag.name == "OFX") sawOfx_ = true;
        if (tag.name == "STMTTRN") {
            transactionEnds(tag.end);
        } else if (transaction_) {
            transactionField(tag);
        } else {
            statementField(tag);
        }
    }

    Statement finish() {
        if (!sawOfx_) throw StatementError("Il file non è un estratto conto OFX.");
        if (transaction_)
            throw StatementError("Il file è danneggiato: l'ultimo movimento OFX è incompleto.");
        return std::move(statement_);
    }

  private:
    // A transaction whose end tag is missing still is one: the next one's start ends it.
    void transactionEnds(bool end) {
        if (transaction_)
            statement_.rows.push_back(
                rowOf(Transaction(std::move(*transaction_)), ++number_, statement_.currency));
        transaction_ = end ? std::nullopt : std::optional<Fields>(Fields());
        aggregate_.clear();
    }

    void transactionField(const Tag& tag) {
        const bool opensAggregate = tag.content.empty() && !tag.end;
        for (const std::string_view aggregate : kAggregates) {
            if (tag.name != aggregate) continue;
            if (tag.end) aggregate_.clear();
            if (opensAggregate) aggregate_ = tag.name;
            if (tag.end || opensAggregate) return;
        }
        if (tag.end) return;
        (*transaction_)[aggregate_.empty() ? tag.name : aggregate_ + "." + tag.name] = tag.content;
    }

    void statementField(const Tag& tag) {
        if (tag.name == "LEDGERBAL") ledgerBalance_ = !tag.end;
        if (tag.name == "BANKACCTFROM") accountFrom_ = !tag.end;
        if (tag.end) return;
        // A balance that cannot be read is not stated; several statements: the last one's.
        if (ledgerBalance_ && tag.name == "BALAMT")
            statement_.closingBalance = ofxAmount(tag.content);
        if (tag.name == "CURDEF" && statement_.currency.empty())
            statement_.currency = upper(tag.content);
        if (accountFrom_ && tag.name == "ACCTID" && statement_.iban.empty())
            for (const char c : upper(tag.content))
                if (c != ' ') statement_.iban += c;
    }

    Statement statement_{};
    std::optional<Fields> transaction_{};
    std::string aggregate_{};
    bool sawOfx_ = false;
    bool ledgerBalance_ = false;
    bool accountFrom_ = false;
    int number_ = 0;
};

}  // namespace

Statement readOfx(std::string_view bytes) {
    const std::string text = decodedText(bytes);
    OfxReader reader;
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
        reader.take({upper(end ? tag.substr(1) : tag), end,
                     end ? std::string() : collapsedBlanks(withEntities(content))});
    }
    return reader.finish();
}

}  // namespace zup::statements
