#pragma once

#include <string>
#include <utility>
#include <vector>

#include "movements/categories.h"
#include "statements/category_rules.h"
#include "statements/duplicate_check.h"
#include "statements/import_memory.h"
#include "statements/statement_row.h"

namespace zup::statements {

// What becomes of a row of the statement.
enum class RowStatus { New, AlreadyImported, ProbableDuplicate, Discarded };

// "nuovo", "già importato", "probabile doppione", "scartato".
const char* statusText(RowStatus status);

// Why a row the bank did not give as a booked movement is not imported: "saldo", "totale", "non
// contabilizzato", "importo zero", "in altra valuta (USD)", or what could not be read.
std::string discardReason(const StatementRow& row);

// The row as the file writes it (else its description), on one line, to show the user.
std::string shownText(const StatementRow& row);

// One row of a statement and the movement it would become.
struct PlannedRow {
    StatementRow row{};
    RowStatus status = RowStatus::New;
    std::string reason{};  // why it is not new, in the user's words
    std::string key{};     // what the import memory remembers it by
    bool chosen = false;   // to be written; at first the new rows only
    // A movement of the bank's that cannot be written: unreadable, in another currency, or
    // beyond what the account's fields hold. The import is then partial.
    bool unread = false;

    // The movement: texts in UTF-8, already as the fields can hold them.
    Date date{};
    Date valueDate{};
    Amount amount{};
    std::string category{};
    std::string cheque{};
    std::string note{};
};

// An import ready to be looked at and written: every row of the statement in file order.
class ImportPlan {
  public:
    ImportPlan(const Statement& statement, std::vector<movements::Category> categories,
               const std::vector<CategoryRule>& rules, const ImportMemory& memory,
               AccountMovements accountMovements);

    const std::string& layout() const { return layout_; }
    // The statement's currency, ISO code: "EUR" when the file names none.
    const std::string& currency() const { return currency_; }
    bool inEuro() const { return currency_ == "EUR"; }
    // What says that the file is the statement of another account than this one; empty when it
    // is this account's or cannot be told.
    const std::string& otherAccountWarning() const { return otherAccount_; }
    void warnOtherAccount(std::string warning) { otherAccount_ = std::move(warning); }
    const std::vector<PlannedRow>& rows() const { return rows_; }
    const std::vector<movements::Category>& categories() const { return categories_; }

    // Gives a row another category; a value date the bank did not give follows it.
    void setCategory(std::size_t row, const std::string& category);
    // Chooses a row for writing, or leaves it out; discarded rows cannot be chosen.
    void choose(std::size_t row, bool chosen);
    // Chooses the probable duplicates too.
    void chooseDuplicates();
    // Gives the category of a rule just made to every row it applies to.
    void applyRule(const CategoryRule& rule);

    // The balance counts only the movements whose value date has been reached by `today` (the
    // program's "Saldo valuta" setting): so does, from then on, what the chosen rows add to it.
    void countReachedOnly(Date today) { reachedBy_ = today; }
    // What the chosen rows add to the balance.
    Amount balanceChange() const;

    // Totals of the chosen rows.
    Amount chosenIn() const;
    Amount chosenOut() const;
    std::size_t chosenCount() const;
    // The movements of the bank's that cannot be written (see PlannedRow::unread).
    std::size_t unreadCount() const;

  private:
    void plan(PlannedRow& planned, const RuleMatcher& rules);
    void setCategoryOf(PlannedRow& planned, const std::string& category);
    void markDuplicates(AccountMovements accountMovements, const ImportMemory& memory);
    std::string defaultCategory(Amount amount, bool cheque) const;
    const movements::Category* categoryNamed(const std::string& name) const;

    std::string layout_;
    std::string currency_;
    std::string otherAccount_;
    std::vector<movements::Category> categories_;
    std::vector<PlannedRow> rows_;
    Date reachedBy_{};  // empty: every movement counts
};

}  // namespace zup::statements
