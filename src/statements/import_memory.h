#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "statements/statement_row.h"
#include "support/ini_file.h"

namespace zup::statements {

// The rows imported into an account before, kept in section "Importazioni" of its settings file:
// one line per row, the key it is remembered by (a hash, so that descriptions of any length and
// characters fit a line) and the date and amount of the movement written for it. The date and
// amount tell the imported movements from those typed by hand.
//
// The rows of an import are remembered before its movements are committed to the table, under a
// mark ("IN_CORSO", the number of records the table had and of rows remembered) taken off once
// they are: a crash in between leaves the mark, and the table then says whether those movements
// are in it (the rows stay remembered) or not (they are forgotten), so that re-importing the
// file neither writes them twice nor offers them as probable duplicates of themselves.
class ImportMemory {
  public:
    static ImportMemory from(const support::IniDocument& settings);

    bool contains(const std::string& key) const { return keys_.contains(key); }
    // How many movements of that day and amount came from an import.
    int imported(Date date, Amount amount) const;
    // The day and amount of the movement written for a remembered row; nothing when the row
    // is not remembered or its line cannot be read.
    std::optional<std::pair<Date, Amount>> movementOf(const std::string& key) const;

    void remember(const std::string& key, Date date, Amount amount);

    // The movements of an import whose commit may not have happened, in the order written, after
    // the table's first `recordsBefore` records.
    struct Pending {
        std::uint32_t recordsBefore = 0;
        std::vector<std::pair<Date, Amount>> movements{};
    };
    const std::optional<Pending>& pending() const { return pending_; }
    // Settles the pending rows: kept when their movements are in the table, else forgotten.
    void settle(bool written);

    // Puts the memory in the settings: the rows forgotten out, the rows remembered since it was
    // read in, marked pending over a table of `records` records.
    void addPendingTo(support::IniDocument& settings, std::uint32_t records) const;
    // Takes the rows remembered since it was read out again: their movements were not written.
    void withdrawFrom(support::IniDocument& settings) const;

  private:
    void readMark(const std::string& mark,
                  const std::vector<std::pair<std::string, std::pair<Date, Amount>>>& order);

    std::unordered_map<std::string, std::optional<std::pair<Date, Amount>>> keys_;
    std::map<std::pair<Date, Amount>, int> movements_;
    std::vector<std::pair<std::string, std::string>> added_;
    std::optional<Pending> pending_;
    std::vector<std::string> pendingKeys_, forgotten_;
};

// Takes the mark of pending rows off: the movements of the import are in the table.
void confirmImport(support::IniDocument& settings);

inline constexpr const char* kImportSection = "Importazioni";
// The key of that section that keeps the currency of the statements imported: not a row.
inline constexpr const char* kCurrencyKey = "Valuta";

// The key a row is remembered by: the bank's reference when the file gives one, else its
// booking date, value date, amount and description with the number of times the same four
// were met before it in the same file (`occurrence`, from 1), so that two identical payments
// on one day are two rows.
std::string rowKey(const StatementRow& row, int occurrence);

// A text as 16 hexadecimal digits, the same from run to run and machine to machine, as a stored
// key must be.
std::string stableHash(std::string_view text);

}  // namespace zup::statements
