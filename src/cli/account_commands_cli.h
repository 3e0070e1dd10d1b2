#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/storage/record_view.h"
#include "support/storage/work_area.h"

namespace zup::cli {

// An account open for one command: its table closes and its date index goes when the command
// ends, whichever way it ends.
class OpenedAccount {
  public:
    OpenedAccount(std::string basePath, support::WorkArea& table)
        : basePath_(std::move(basePath)), table_(table) {}
    ~OpenedAccount();
    OpenedAccount(const OpenedAccount&) = delete;
    OpenedAccount& operator=(const OpenedAccount&) = delete;

    const std::string& basePath() const { return basePath_; }
    support::WorkArea& table() const { return table_; }

  private:
    std::string basePath_;
    support::WorkArea& table_;
};

// "nuovo FILE [--sostituisci]": creates an account as the new-account command does.
int newAccountCommand(const std::vector<std::string>& arguments);
// "elenco FILE [--password P]": the live movements in date order, one line each, fields
// separated by a tab.
int listCommand(const std::vector<std::string>& arguments);
// "saldo FILE [--password P]": the balance the account window's bar shows, with every digit
// (the bar shows asterisks where its picture is too narrow; a script needs the figure).
int balanceCommand(const std::vector<std::string>& arguments);

// Runs the open command on an account file, refusing a missing or wrong password without a
// prompt; null when it was not opened. `listed`: the command lists every movement.
std::unique_ptr<OpenedAccount> openAccountFile(const std::string& file,
                                               const std::optional<std::string>& password,
                                               bool listed = false);

}  // namespace zup::cli
