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
    // Adds the rows remembered since it was read to the settings.
    void addTo(support::IniDocument& settings) const;

  private:
    std::unordered_map<std::string, std::optional<std::pair<Date, Amount>>> keys_;
    std::map<std::pair<Date, Amount>, int> movements_;
    std::vector<std::pair<std::string, std::string>> added_;
};

inline constexpr const char* kImportSection = "Importazioni";

// The key a row is remembered by: the bank's reference when the file gives one, else its
// booking date, value date, amount and description with the number of times the same four
// were met before it in the same file (`occurrence`, from 1), so that two identical payments
// on one day are two rows.
std::string rowKey(const StatementRow& row, int occurrence);

}  // namespace zup::statements
