#include "reports/sample_account.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "accounts/account_files.h"
#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "support/crypt.h"
#include "support/program.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "support/text_codec.h"

namespace zup::testing {

namespace fs = std::filesystem;

KeptFolders::KeptFolders() : program(support::programFolder()), session(support::sessionFolder()) {}

KeptFolders::~KeptFolders() {
    support::setProgramFolder(program);
    support::setSessionFolder(session);
}

SampleAccount::SampleAccount(const std::string& name) {
    folder_ = fs::temp_directory_path() / ("zup-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    base_ = (folder_ / "CASA").string();
    table_ = accounts::createAccountFiles(base_);
    EXPECT_TRUE(table_);
}

SampleAccount::~SampleAccount() {
    support::CLOSEALL();
    std::error_code error;
    fs::remove_all(folder_, error);
}

void SampleAccount::setSettings(support::Amount carried, const std::string& bank,
                                const std::string& iban) {
    const std::string file = accounts::settingsFile(base_);
    accounts::AccountSettings settings = accounts::RESTOREINI(file);
    settings.set("CFG_0006", support::Numeric(carried));
    settings.set("CFG_0002", support::CRYPT(support::utf8ToCp1252(bank)));
    settings.set("CFG_0005", support::CRYPT(iban));
    EXPECT_EQ(accounts::SAVEINI("CFG_*", file, settings), 0);
}

void SampleAccount::addMovement(support::Date date, std::int64_t cents, support::Date valueDate) {
    addMovement(date, cents, valueDate, {}, {});
}

void SampleAccount::addMovement(support::Date date, std::int64_t cents, support::Date valueDate,
                                const std::string& category, const std::string& cheque,
                                const std::string& note) {
    support::DBAPP();
    support::WorkArea& area = *table_;
    area.setDate("DATA", date);
    area.setAmount("IMPORTO", support::Amount::fromCents(cents));
    area.setDate("VALUTA", valueDate);
    area.setText("CAUSALE", support::utf8ToCp1252(category));
    area.setText("ASSEGNO", support::utf8ToCp1252(cheque));
    area.setText("NOTE", support::utf8ToCp1252(note));
    area.commit();
    area.unlock();
}

void SampleAccount::close() {
    accounts::closeAccountTable(table_->alias(), base_);
}

void SampleAccount::reopen() {
    close();
    table_ = accounts::openAccountTable(base_);
    EXPECT_TRUE(table_);
}

}  // namespace zup::testing
