#include "accounts/password_form.h"

#include <gtest/gtest.h>

#include "testing/scripted_port.h"

namespace {

using zup::accounts::passwordForm;
using zup::accounts::PasswordPrompt;
using zup::accounts::passwordRepeatForm;
using zup::testing::FormScript;
using zup::testing::ScriptedPort;

TEST(PasswordPrompt, TypedLettersComeBackUpperCase) {
    ScriptedPort port;
    port.playForm(FormScript().type(101, "segreto").press(201));
    EXPECT_EQ(PasswordPrompt(passwordForm()).ask(), "SEGRETO");
    EXPECT_EQ(port.formsShown(), std::vector<std::string>{"PASSWD"});
    EXPECT_EQ(port.events().front().title, "Password");
    EXPECT_TRUE(port.messages().empty());
}

TEST(PasswordPrompt, BlankPasswordIsRefusedUntilOneIsTyped) {
    ScriptedPort port;
    port.playForm(FormScript()
                      .press(201)
                      .inspect([](zup::support::Form& form) {
                          EXPECT_TRUE(form.isOpen());
                          EXPECT_EQ(form.focused(), &form.control(101));
                      })
                      .type(101, "ab12")
                      .press(201));
    EXPECT_EQ(PasswordPrompt(passwordForm()).ask(), "AB12");
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Campo non valido."});
}

TEST(PasswordPrompt, CancelOrCloseGivesNothingWithoutAQuestion) {
    ScriptedPort port;
    port.playForm(FormScript().type(101, "abc").press(202));
    port.playForm(FormScript().type(101, "abc").closeBox());
    EXPECT_EQ(PasswordPrompt(passwordForm()).ask(), std::nullopt);
    EXPECT_EQ(PasswordPrompt(passwordForm()).ask(), std::nullopt);
    EXPECT_TRUE(port.messages().empty());
}

TEST(PasswordPrompt, FieldHoldsTenCharactersAtMost) {
    ScriptedPort port;
    port.playForm(FormScript()
                      .inspect([](zup::support::Form& form) {
                          auto& field = form.control(101);
                          EXPECT_FALSE(form.userEdit(field, "abcdefghijk"));
                          EXPECT_TRUE(form.userEdit(field, "abcdefghij"));
                      })
                      .press(201));
    EXPECT_EQ(PasswordPrompt(passwordForm()).ask(), "ABCDEFGHIJ");
}

TEST(PasswordPrompt, RepetitionMayBeLeftBlank) {
    ScriptedPort port;
    port.playForm(FormScript().press(201));
    EXPECT_EQ(PasswordPrompt(passwordRepeatForm()).ask(), "");
    EXPECT_EQ(port.formsShown(), std::vector<std::string>{"PASSWD2"});
}

}  // namespace
