/*
 * Checks the account password kept under CFG_9999 in the settings file, next to the CFG_0001
 * signature. The fixture writes both keys through SAVEINI, and each test reads them back through
 * the password queries. An empty or missing password counts as none and matches blank input. A
 * stored password is scrambled to a fixed length and compared case by case, with trailing spaces
 * ignored.
 */
#include "accounts/account_password.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounts/account_settings.h"
#include "accounts/base_path.h"

namespace {

using namespace zup::accounts;

class AccountPassword : public testing::Test {
  protected:
    AccountPassword()
        : base_((std::filesystem::temp_directory_path() / ("zup-pw-" + std::to_string(::getpid())))
                    .string()) {}
    ~AccountPassword() override { std::filesystem::remove(settingsFile(base_)); }

    void store(const std::string& value) {
        AccountSettings s;
        s.set("CFG_0001", std::string("VELT_Software_ZUP"));
        s.set("CFG_9999", value);
        ASSERT_EQ(SAVEINI("CFG_*", settingsFile(base_), s), 0);
    }
    std::string base_;
};

TEST_F(AccountPassword, NoPasswordWhenEmptyOrMissing) {
    EXPECT_FALSE(HASPASSWD(base_));  // no settings file at all
    store("");
    EXPECT_FALSE(HASPASSWD(base_));
    EXPECT_TRUE(ISPASSWD(base_, ""));
    EXPECT_TRUE(ISPASSWD(base_, "   "));
}

TEST_F(AccountPassword, StoredScrambledAndComparedExactly) {
    store(storedPassword("ABCD"));
    EXPECT_EQ(storedPassword("ABCD"), "\xC1\xC2\xC3\xC4\xA0\xA0\xA0\xA0\xA0\xA0");
    EXPECT_TRUE(HASPASSWD(base_));
    EXPECT_EQ(GETPASSWD(base_), "ABCD");
    EXPECT_TRUE(ISPASSWD(base_, "ABCD"));
    EXPECT_TRUE(ISPASSWD(base_, "ABCD  "));
    EXPECT_FALSE(ISPASSWD(base_, "abcd"));  // case counts
    EXPECT_FALSE(ISPASSWD(base_, "ABC"));
}

TEST_F(AccountPassword, AccentedPasswordsSurviveTheCodePage) {
    store(storedPassword("PERCHÉ"));
    EXPECT_EQ(GETPASSWD(base_), "PERCHÉ");
    // A twelve-letter password comes out at the same fixed length as the padded four-letter one.
    EXPECT_EQ(storedPassword("ABCDEFGHIJKL").size(), kPasswordLength);
}

}  // namespace
