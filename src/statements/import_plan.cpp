/*
 * Builds the plan of a statement import. The constructor walks the statement's rows in file order
 * and discards those not booked. For each booked row it fills the date, amount, note, cheque and
 * category (from the rules or a default), then discards out-of-range amounts and repeated keys and
 * marks rows the import memory holds. markDuplicates then asks the duplicate check about each row
 * still new, and only rows left new start chosen. Later, setCategory, choose, chooseDuplicates and
 * applyRule change categories and choices, and the totals read the chosen rows.
 */
#include "statements/import_plan.h"

#include <unordered_set>

#include "movements/value_date.h"
#include "statements/movement_text.h"
#include "statements/statement_checks.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// What the IMPORTO field can hold.
constexpr Amount kLowestAmount = Amount::fromCents(-99999999);
// In cents the range runs from -999999.99 to 9999999.99; booked rows outside it are discarded as
// unread.
constexpr Amount kHighestAmount = Amount::fromCents(999999999);

// Stored names are compared and returned without their trailing blanks.
std::string_view nameOf(const movements::Category& category) {
    return support::trimRight(category.name);
}

// Zero counts as money out, both here and in defaultCategory and the chosen totals.
bool moneyIn(Amount amount) {
    return amount > Amount();
}

}  // namespace

std::string discardReason(const StatementRow& row) {
    switch (row.kind) {
        case RowKind::Pending:
            return "non contabilizzato";
        case RowKind::Balance:
            return "saldo";
        case RowKind::Total:
            return "totale";
        case RowKind::ZeroAmount:
            return "importo zero";
        case RowKind::OtherCurrency:
            return row.currency.empty() ? "in altra valuta"
                                        : "in altra valuta (" + row.currency + ")";
        case RowKind::Unreadable:
            // The reader's own text of the problem, when it gave one.
            return row.problem.empty() ? "non leggibile" : row.problem;
        case RowKind::Booked:
        default:
            // A booked row has no reason to be discarded: the empty string.
            return {};
    }
}

std::string shownText(const StatementRow& row) {
    std::string text(support::trimmed(row.text.empty() ? row.description : row.text));
    // A file's line breaks and tabs would break the line the row is shown on.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

const char* statusText(RowStatus status) {
    switch (status) {
        case RowStatus::New:
            return "nuovo";
        case RowStatus::AlreadyImported:
            return "già importato";
        case RowStatus::ProbableDuplicate:
            return "probabile doppione";
        case RowStatus::Discarded:
        default:
            return "scartato";
    }
}

ImportPlan::ImportPlan(const Statement& statement, std::vector<movements::Category> categories,
                       const std::vector<CategoryRule>& rules, const ImportMemory& memory,
                       AccountMovements accountMovements)
    : layout_(statement.layout),
      currency_(statementCurrency(statement)),
      categories_(std::move(categories)) {
    // Kept in step with statement.rows: keys[i] belongs to row i.
    const std::vector<RowKeys> keys = statementKeys(statement);
    const RuleMatcher matcher(rules);
    RememberedRows remembered(memory);
    // The keys of the booked, in-range rows seen so far: the first row with a key is planned and
    // later ones are discarded.
    std::unordered_set<std::string> keysInFile;
    rows_.reserve(statement.rows.size());
    for (std::size_t i = 0; i < statement.rows.size(); ++i) {
        const StatementRow& row = statement.rows[i];
        // Every row gets a PlannedRow, discarded or not, so rows_ is indexed as statement.rows is,
        // which setCategory and choose rely on.
        PlannedRow& planned = rows_.emplace_back();
        planned.row = row;
        if (row.kind != RowKind::Booked) {
            planned.status = RowStatus::Discarded;
            planned.reason = discardReason(row);
            // Only unreadable and other-currency rows count as unread; balances, totals, pending
            // and zero rows do not.
            planned.unread = row.kind == RowKind::Unreadable || row.kind == RowKind::OtherCurrency;
            continue;
        }
        planned.key = keys[i].key;
        // Must run before the checks below, which read planned.amount.
        plan(planned, matcher);
        // The order matters: an out-of-range row is never inserted into keysInFile, and the memory
        // is asked only about a key's first row. Rows passing all three checks keep the default
        // status New.
        if (planned.amount < kLowestAmount || planned.amount > kHighestAmount) {
            planned.status = RowStatus::Discarded;
            planned.reason = "importo oltre i limiti del conto";
            planned.unread = true;
        } else if (!keysInFile.insert(planned.key).second) {
            planned.status = RowStatus::Discarded;
            planned.reason = "ripetuto nel file con lo stesso riferimento";
        } else if (remembered.find(keys[i], row)) {
            planned.status = RowStatus::AlreadyImported;
            planned.reason = "importato in precedenza";
        }
    }
    // Runs once every row has its status, so it sees both the already-imported rows and the new
    // ones.
    markDuplicates(std::move(accountMovements), memory);
    // Set last, so probable duplicates and already-imported rows start unchosen.
    for (PlannedRow& planned : rows_)
        planned.chosen = planned.status == RowStatus::New;
}

void ImportPlan::plan(PlannedRow& planned, const RuleMatcher& rules) {
    const StatementRow& row = planned.row;
    planned.date = row.booking;
    planned.amount = row.amount;
    planned.note = movementNote(row.description);
    planned.cheque = rowCheque(row);
    const auto ruled = rules.categoryOf(row.description, row.amount);
    // A rule naming a category the table no longer holds gives no direction and no offset.
    const bool known = ruled && categoryNamed(*ruled);
    setCategoryOf(planned, known ? *ruled : defaultCategory(row.amount, !planned.cheque.empty()));
}

void ImportPlan::setCategoryOf(PlannedRow& planned, const std::string& category) {
    planned.category = category;
    // Null for a name the table lacks, e.g. one given through setCategory; the offset then counts
    // as 0.
    const movements::Category* found = categoryNamed(category);
    // The bank's value date is the one that counts; without one it is worked out as for a
    // movement typed with this category.
    planned.valueDate = planned.row.valueDate.isEmpty()
                            ? movements::VALUTA(planned.date, found ? found->offset : 0)
                            : planned.row.valueDate;
}

void ImportPlan::markDuplicates(AccountMovements accountMovements, const ImportMemory& memory) {
    DuplicateCheck check(std::move(accountMovements), memory);
    std::vector<DuplicateQuery> queries;
    std::vector<PlannedRow*> asked;
    for (PlannedRow& planned : rows_) {
        if (planned.status == RowStatus::AlreadyImported) {
            // A row is found in the memory only with the day and amount of its movement; it is
            // shown with the category it was written with, whatever the rules say now.
            const AccountMovement* written =
                check.takeImported(planned.date, planned.amount, planned.row.valueDate);
            if (written && !written->category.empty()) planned.category = written->category;
        } else if (planned.status == RowStatus::New) {
            // queries and asked grow together, so reasons[i] answers for asked[i].
            queries.push_back(
                {planned.date, planned.amount, planned.row.valueDate, planned.cheque});
            asked.push_back(&planned);
        }
    }
    const std::vector<std::string> reasons = check.reasons(queries);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        // An empty reason means no duplicate was found, and the row stays New.
        if (reasons[i].empty()) continue;
        asked[i]->status = RowStatus::ProbableDuplicate;
        asked[i]->reason = reasons[i];
    }
}

std::string ImportPlan::defaultCategory(Amount amount, bool cheque) const {
    const bool in = moneyIn(amount);
    // A cheque paid out is the account's issued cheque, which its register lists.
    if (cheque && !in)
        for (const movements::Category& category : categories_)
            if (!movements::isMoneyIn(category.direction) &&
                movements::isIssuedCheque(nameOf(category)))
                return std::string(nameOf(category));
    // Fallbacks for +50.00: the first money-in category whose name starts with "Altre entrate"
    // ignoring case, else the first money-in category, else the first category of any direction,
    // else the empty string.
    const char* other = in ? "Altre entrate" : "Altre uscite";
    const movements::Category* firstOfDirection = nullptr;
    for (const movements::Category& category : categories_) {
        if (movements::isMoneyIn(category.direction) != in) continue;
        if (support::startsWithIgnoringCase(nameOf(category), other))
            return std::string(nameOf(category));
        if (!firstOfDirection) firstOfDirection = &category;
    }
    if (firstOfDirection) return std::string(nameOf(*firstOfDirection));
    return categories_.empty() ? std::string() : std::string(nameOf(categories_.front()));
}

const movements::Category* ImportPlan::categoryNamed(const std::string& name) const {
    for (const movements::Category& category : categories_)
        if (nameOf(category) == support::trimRight(name)) return &category;
    return nullptr;
}

void ImportPlan::setCategory(std::size_t row, const std::string& category) {
    // rows_.at throws std::out_of_range for an index past the last row.
    setCategoryOf(rows_.at(row), category);
}

void ImportPlan::choose(std::size_t row, bool chosen) {
    PlannedRow& planned = rows_.at(row);
    // A discarded row always ends unchosen, whatever is asked.
    planned.chosen = chosen && planned.status != RowStatus::Discarded;
}

void ImportPlan::chooseDuplicates() {
    for (PlannedRow& planned : rows_)
        if (planned.status == RowStatus::ProbableDuplicate) planned.chosen = true;
}

void ImportPlan::applyRule(const CategoryRule& rule) {
    // A rule naming a category outside the table changes nothing, as in plan.
    if (!categoryNamed(rule.category)) return;
    const RuleMatcher matcher({rule});
    for (PlannedRow& planned : rows_)
        if (planned.status != RowStatus::Discarded &&
            matcher.categoryOf(planned.row.description, planned.amount))
            setCategoryOf(planned, rule.category);
}

Amount ImportPlan::balanceChange() const {
    Amount change;
    for (const PlannedRow& planned : rows_)
        if (planned.chosen && (reachedBy_.isEmpty() || planned.valueDate <= reachedBy_))
            change += planned.amount;
    return change;
}

Amount ImportPlan::chosenIn() const {
    Amount total;
    for (const PlannedRow& planned : rows_)
        if (planned.chosen && moneyIn(planned.amount)) total += planned.amount;
    return total;
}

Amount ImportPlan::chosenOut() const {
    Amount total;
    for (const PlannedRow& planned : rows_)
        if (planned.chosen && !moneyIn(planned.amount)) total -= planned.amount;
    return total;
}

std::size_t ImportPlan::unreadCount() const {
    std::size_t count = 0;
    for (const PlannedRow& planned : rows_)
        if (planned.unread) ++count;
    return count;
}

std::size_t ImportPlan::chosenCount() const {
    std::size_t count = 0;
    for (const PlannedRow& planned : rows_)
        if (planned.chosen) ++count;
    return count;
}

}  // namespace zup::statements
