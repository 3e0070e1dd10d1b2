#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "statements/statement_row.h"
#include "support/ini_file.h"

namespace zup::statements {

// The rows imported into an account before, each known by a key (a hash, so that descriptions
// of any length and characters fit a line) with the date and amount of the movement written for
// it. The date and amount tell the imported movements from those typed by hand. The account's
// import journal keeps them (see import_journal.h); earlier versions kept them in section
// "Importazioni" of the settings file, which is read until an import moves them to the journal.
//
// Those earlier versions remembered the rows of an import before its movements were committed,
// under a mark ("IN_CORSO": how many rows, and how many live movements of their days and amounts
// the table held before them) taken off once they were: a crash in between left the mark, and
// the table then says whether those movements are in it (the rows stay remembered) or not (they
// are forgotten). The movements are counted by what they are, not by where: a pack that
// renumbers the records cannot mislead it.
class ImportMemory {
  public:
    // A row remembered: an empty date when its line could not be read.
    struct Remembered {
        std::string key;
        Date date;
        Amount amount;
    };

    // The rows kept in the settings file by earlier versions.
    static ImportMemory from(const support::IniDocument& settings);

    bool contains(const std::string& key) const { return keys_.contains(key); }
    // How many movements of that day and amount came from an import.
    int imported(Date date, Amount amount) const;
    // The day and amount of the movement written for a remembered row; nothing when the row
    // is not remembered or its line cannot be read.
    std::optional<std::pair<Date, Amount>> movementOf(const std::string& key) const;

    // A row an earlier import wrote (its movement counted apart, see countImported).
    void know(const Remembered& row);
    // One movement of that day and amount came from an import.
    void countImported(Date date, Amount amount);
    // Every row known, in no order.
    std::vector<Remembered> rows() const;
    bool holdsRows() const { return !keys_.empty(); }

    void remember(const std::string& key, Date date, Amount amount);
    // The rows remembered since it was read, in that order.
    const std::vector<Remembered>& remembered() const { return added_; }
    // The days and amounts of those rows, in that order.
    std::vector<std::pair<Date, Amount>> rememberedMovements() const;

    // The movements of an import whose commit may not have happened, in the order written.
    struct Pending {
        // The live movements of the days and amounts of `movements` the table held before them;
        // for a mark of an earlier version (`byRecords`), the number of records it held.
        std::uint32_t before = 0;
        bool byRecords = false;
        std::vector<std::pair<Date, Amount>> movements{};
    };
    const std::optional<Pending>& pending() const { return pending_; }
    // Settles the pending rows: kept when their movements are in the table, else forgotten.
    void settle(bool written);

    // Puts a settled memory in the settings: the rows forgotten and the mark out.
    void settledInto(support::IniDocument& settings) const;

  private:
    void readMark(const std::string& mark,
                  const std::vector<std::pair<std::string, std::pair<Date, Amount>>>& order);

    std::unordered_map<std::string, std::optional<std::pair<Date, Amount>>> keys_;
    std::map<std::pair<Date, Amount>, int> movements_;
    std::vector<Remembered> added_;
    std::optional<Pending> pending_;
    std::vector<std::string> pendingKeys_, forgotten_;
};

inline constexpr const char* kImportSection = "Importazioni";
// The key of that section that keeps the currency of the statements imported: not a row.
inline constexpr const char* kCurrencyKey = "Valuta";
// The key of that section that marked the rows of an import whose commit may not have happened.
inline constexpr const char* kPendingKey = "IN_CORSO";

// How a booked row of a statement is known in the import memory.
struct RowKeys {
    // What the row is remembered by: the bank's reference with the row's booking date and
    // amount; else (no reference, a placeholder such as "NONREF", or a reference the file gives
    // to rows that differ) its booking date, value date, amount and description with the number
    // of times the same four were met before it in the file, so that two identical payments on
    // one day are two rows.
    std::string key{};
    // For a row whose reference is not its key: the key the reference would give, which an
    // earlier statement giving it to that row alone remembered it by.
    std::string byReference{};
    // For a row with a reference: the reference alone, as earlier versions remembered it.
    std::string referenceOnly{};
};

// The keys of the rows of a statement, in file order; empty ones for the rows not booked.
std::vector<RowKeys> statementKeys(const Statement& statement);
// The key of a row the file holds alone, seen `occurrence` times (from 1) with its content.
std::string rowKey(const StatementRow& row, int occurrence);

// The rows of a statement the import memory holds. A row is found by its key; a row the memory
// holds by another key (see RowKeys) only when the movement remembered has the row's day and
// amount, and each such key stands for one row of the statement at most: a row is never
// imported twice, and a movement written once does not vouch for two rows.
class RememberedRows {
  public:
    explicit RememberedRows(const ImportMemory& memory) : memory_(memory) {}
    // The day and amount of the movement written for the row; nothing when it is new.
    std::optional<std::pair<Date, Amount>> find(const RowKeys& keys, const StatementRow& row);

  private:
    const ImportMemory& memory_;
    std::unordered_set<std::string> used_;
};

// A text as 16 hexadecimal digits, the same from run to run and machine to machine, as a stored
// key must be.
std::string stableHash(std::string_view text);

}  // namespace zup::statements
