/*
 * Pairs the booked rows of a bank statement with the movements of the books and sums up whether
 * they agree. The constructor splits the statement into discarded rows and candidates, noting the
 * first and last booking day and the movement the import memory remembers for each candidate.
 * match then pairs candidates in three passes (the remembered movement, a cheque number with its
 * amount, then amount and booking date) through one Unmatched tracker, so no movement is taken
 * twice. What is left becomes statement-only rows and books-only movements of the statement's
 * days, which difference and agrees read later.
 */
#include "statements/reconciliation.h"

#include <algorithm>
#include <map>

#include "statements/import_plan.h"
#include "statements/movement_text.h"

namespace zup::statements {

namespace {

// The movements not matched yet, found by day and amount.
class Unmatched {
  public:
    // byDay_ lists, for each day and amount, the movement indexes in books order. It holds a
    // reference to `movements`, so the tracker must not outlive that vector.
    explicit Unmatched(const std::vector<BookMovement>& movements)
        : movements_(movements), taken_(movements.size(), false) {
        for (std::size_t i = 0; i < movements.size(); ++i)
            byDay_[{movements[i].date, movements[i].amount}].push_back(i);
    }

    // Returns the earliest untaken movement of that exact day and amount. With two identical
    // payments on one day, the first call takes one, the second call takes the other and a third
    // returns nothing.
    std::optional<std::size_t> takeOn(Date date, Amount amount) {
        const auto found = byDay_.find({date, amount});
        if (found == byDay_.end()) return std::nullopt;
        for (const std::size_t i : found->second)
            if (take(i)) return i;
        return std::nullopt;
    }

    // A linear scan over all untaken movements. The callers pass only a non-empty `number`, so a
    // movement whose cheque yields no digits never matches.
    std::optional<std::size_t> takeCheque(std::string_view number, Amount amount) {
        for (std::size_t i = 0; i < movements_.size(); ++i)
            if (!taken_[i] && movements_[i].amount == amount &&
                chequeDigits(movements_[i].cheque) == number && take(i))
                return i;
        return std::nullopt;
    }

    bool taken(std::size_t i) const { return taken_[i]; }

  private:
    // Returning false for a movement already taken lets takeOn move on to the next index in its
    // list.
    bool take(std::size_t i) {
        if (taken_[i]) return false;
        taken_[i] = true;
        return true;
    }

    const std::vector<BookMovement>& movements_;
    std::vector<bool> taken_;
    std::map<std::pair<Date, Amount>, std::vector<std::size_t>> byDay_;
};

}  // namespace

// `row` points into the statement's rows, so a Candidate lives only while the constructor runs.
struct Reconciliation::Candidate {
    const StatementRow* row;
    std::optional<std::pair<Date, Amount>> written;  // the movement the import wrote for it
    std::optional<std::size_t> movement{};
    MatchBasis basis = MatchBasis::AmountAndDate;
};

const char* basisText(MatchBasis basis) {
    switch (basis) {
        case MatchBasis::Imported:
            return "importazione";
        case MatchBasis::Cheque:
            return "assegno";
        case MatchBasis::AmountAndDate:
        default:
            return "importo e data";
    }
}

// A row without a bank value date never differs, whatever the movement holds.
bool MatchedRow::valueDateDiffers() const {
    return !row.valueDate.isEmpty() && row.valueDate != movement.valueDate;
}

Reconciliation::Reconciliation(const Statement& statement, const Books& books,
                               const ImportMemory& memory)
    : layout_(statement.layout),
      bankBalance_(statement.closingBalance),
      balanceFromFile_(statement.closingBalance.has_value()),
      bookBalance_(books.balanceAtLast) {
    // Keyed as the import keyed them, so that a remembered row finds the movement written for it.
    std::vector<Candidate> rows;
    // The keys are computed over every row, discarded ones included, so keys[i] lines up with
    // statement.rows[i].
    const std::vector<RowKeys> keys = statementKeys(statement);
    RememberedRows remembered(memory);
    for (std::size_t i = 0; i < statement.rows.size(); ++i) {
        const StatementRow& row = statement.rows[i];
        if (row.kind != RowKind::Booked) {
            discarded_.push_back({row, discardReason(row)});
            // Only unreadable and other-currency rows count against agreement; balances, totals
            // and pending rows are set aside without that.
            if (row.kind == RowKind::Unreadable || row.kind == RowKind::OtherCurrency) ++unread_;
            continue;
        }
        rows.push_back({&row, remembered.find(keys[i], row)});
        // Both days start empty, so the first booked row sets both of them.
        if (first_.isEmpty() || row.booking < first_) first_ = row.booking;
        if (last_.isEmpty() || row.booking > last_) last_ = row.booking;
    }
    match(rows, books.movements);
}

void Reconciliation::match(std::vector<Candidate>& rows,
                           const std::vector<BookMovement>& movements) {
    Unmatched unmatched(movements);
    // When the remembered movement is gone or already taken, `movement` stays empty and the basis
    // keeps its default, so the later passes can still match the row.
    for (Candidate& c : rows)
        if (c.written)
            if ((c.movement = unmatched.takeOn(c.written->first, c.written->second)))
                c.basis = MatchBasis::Imported;
    for (Candidate& c : rows) {
        const std::string cheque = rowCheque(*c.row);
        const std::string_view number = chequeDigits(cheque);
        // Rows already matched, or with no cheque digits, are left to the date pass.
        if (c.movement || number.empty()) continue;
        if ((c.movement = unmatched.takeCheque(number, c.row->amount)))
            c.basis = MatchBasis::Cheque;
    }
    // Day by day outwards over all the rows: a row whose movement is a day away does not take
    // the one another row has on its very day.
    for (int distance = 0; distance <= kMatchDays; ++distance)
        for (Candidate& c : rows)
            for (const int day : {-distance, distance})
                if (!c.movement) c.movement = unmatched.takeOn(c.row->booking + day, c.row->amount);
    // By this point each row has been tried from distance 0 up to kMatchDays, the earlier day
    // first at each distance: a row booked on the 10th tries the 10th, then the 9th and 11th, and
    // so on out to the 6th and 14th. matched_ and statementOnly_ keep the statement's order.
    for (const Candidate& c : rows) {
        if (c.movement)
            matched_.push_back({*c.row, movements[*c.movement], c.basis});
        else
            statementOnly_.push_back(*c.row);
    }
    // Unmatched movements outside the statement's first and last day are not reported. A movement
    // a few days outside that span can still have been matched by the date pass.
    for (std::size_t i = 0; i < movements.size(); ++i)
        if (!unmatched.taken(i) && movements[i].date >= first_ && movements[i].date <= last_)
            booksOnly_.push_back(movements[i]);
    // The sort is stable, so movements of the same day keep their books order.
    std::stable_sort(booksOnly_.begin(), booksOnly_.end(),
                     [](const BookMovement& a, const BookMovement& b) { return a.date < b.date; });
}

std::vector<MatchedRow> Reconciliation::valueDateDifferences() const {
    std::vector<MatchedRow> differing;
    for (const MatchedRow& m : matched_)
        if (m.valueDateDiffers()) differing.push_back(m);
    return differing;
}

std::optional<Amount> Reconciliation::difference() const {
    // Bank minus books: a bank balance of 1200.00 against books of 1150.00 gives 50.00.
    if (!bankBalance_) return std::nullopt;
    return *bankBalance_ - bookBalance_;
}

bool Reconciliation::agrees() const {
    const auto gap = difference();
    // There is no agreement while the bank's balance is unknown, and none with a zero difference
    // if any row could not be read.
    return gap && gap->isZero() && statementOnly_.empty() && booksOnly_.empty() && unread_ == 0;
}

}  // namespace zup::statements
