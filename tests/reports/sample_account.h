#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/amount.h"
#include "support/date.h"
#include "support/storage/work_area.h"

namespace zup::testing {

// The program and session folders as they were, set again when this goes.
struct KeptFolders {
    KeptFolders();
    ~KeptFolders();
    std::string program, session;
};

// A new account in a folder of its own, its table open in the current work area, with a
// carried-over balance, a bank and an IBAN. The folder goes with the object.
class SampleAccount {
  public:
    explicit SampleAccount(const std::string& name);
    ~SampleAccount();

    const std::string& base() const { return base_; }
    support::WorkArea& table() const { return *table_; }
    const std::filesystem::path& folder() const { return folder_; }

    void setSettings(support::Amount carried, const std::string& bank, const std::string& iban);
    void addMovement(support::Date date, std::int64_t cents, support::Date valueDate);
    // A movement with every field; texts in UTF-8.
    void addMovement(support::Date date, std::int64_t cents, support::Date valueDate,
                     const std::string& category, const std::string& cheque = {},
                     const std::string& note = {});
    // Closes the table, as the program leaves an account that is not open.
    void close();
    // Closes the table and opens it again, as the program opens an account.
    void reopen();

  private:
    std::filesystem::path folder_;
    std::string base_;
    support::WorkArea* table_ = nullptr;
};

}  // namespace zup::testing
