/*
 * Tests the interest form that SCALARE opens. Each test queues a FormScript on the ScriptedPort
 * and then calls SCALARE, which plays the script on the form; afterwards it checks the shown text,
 * the messages and the previews recorded by the fake print platform. The fixture fixes today and
 * gives the account a 6.000,00 carried-over balance with one 7.000,00 outflow, so February runs at
 * -1.000,00 throughout.
 */
#include "reports/interest_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/fake_print_platform.h"
#include "reports/page_grid.h"
#include "reports/sample_account.h"
#include "support/clock.h"
#include "support/forms/form.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::reports;
using namespace zup::support;
using zup::testing::FakePrintPlatform;
using zup::testing::FormScript;
using zup::testing::ScriptedPort;

// Dereferenced without a check; only valid days are passed.
Date day(const char* text) {
    return *Date::fromText(text);
}

class InterestForm : public testing::Test {
  protected:
    InterestForm() {
        setTodayForTesting(day("16/03/2026"));
        account.setSettings(Amount::fromCents(600000), "Banca Popolare di Sondrio",
                            "IT60X0542811101000000123456");
        account.addMovement(day("10/01/2026"), -700000, day("12/01/2026"));
    }
    ~InterestForm() override {
        setTodayForTesting(std::nullopt);
        SETPROW(0);
    }
    // Reads the text the interest control currently shows.
    std::string shown(Form& form) { return form.control(kInterestText).shown; }

    ScriptedPort port;
    zup::testing::SampleAccount account{"interest-form"};
};

TEST_F(InterestForm, OpensOnTheYearToTodayAndComputesAgainOnRequest) {
    std::string first, second, refused;
    port.playForm(FormScript()
                      .inspect([&](Form& form) { first = shown(form); })
                      .type(kInterestFromField, "01/02/2026")
                      .type(kInterestToField, "28/02/2026")
                      .type(kInterestDebitField, "10")
                      .press(kInterestCalculateButton)
                      .inspect([&](Form& form) { second = shown(form); })
                      .type(kInterestCreditField, "abc")
                      .press(kInterestCalculateButton)
                      .inspect([&](Form& form) { refused = shown(form); })
                      .press(kConfirmButton));
    SCALARE(account.table(), account.base());
    // The form opens on the start of the year to today: 31 + 28 + 16 = 75 days.
    EXPECT_TRUE(first.starts_with("SCALARE E INTERESSI dal 01/01/2026 al 16/03/2026 (75 giorni)"))
        << first;
    // -1.000,00 for the 28 days of February at 10%: 28.000 x 10 / 36500 = 7,67.
    EXPECT_TRUE(second.starts_with("SCALARE E INTERESSI dal 01/02/2026 al 28/02/2026")) << second;
    EXPECT_NE(second.find("\r\nNumeri debitori: 28.000\r\n"), std::string::npos) << second;
    EXPECT_NE(second.find("\r\nInteressi debitori: 7,67\r\n"), std::string::npos) << second;
    // The rate "abc" is refused with exactly one message, and the shown text stays that of the
    // last good computation.
    EXPECT_EQ(refused, second);
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_TRUE(port.messages()[0].starts_with("Tasso non valido: abc.\r\n")) << port.messages()[0];
}

// A day that does not exist is refused, with the focus left on its field, for "Calcola" as for
// "Stampa"; nothing is computed and nothing printed.
TEST_F(InterestForm, AnImpossibleDateIsRefusedAndKeepsItsField) {
    FakePrintPlatform platform;
    // A day past the month's end, a thirteenth month and day zero are each tried with both
    // buttons, six rounds in all.
    for (const char* impossible : {"31/02/2026", "31/13/2026", "00/00/2026"}) {
        for (const int button : {kInterestCalculateButton, kInterestPrintButton}) {
            SCOPED_TRACE(std::string(impossible) +
                         (button == kInterestPrintButton ? " Stampa" : ""));
            const std::size_t messages = port.messages().size();
            std::string before, after;
            port.playForm(FormScript()
                              .inspect([&](Form& form) { before = shown(form); })
                              .type(kInterestToField, impossible)
                              .press(button)
                              .inspect([&](Form& form) {
                                  after = shown(form);
                                  // After the refusal, the focus is back on the field holding the
                                  // bad date.
                                  EXPECT_EQ(form.focused(), &form.control(kInterestToField));
                              })
                              .type(kInterestToField, "28/02/2026")
                              .press(kConfirmButton));
            SCALARE(account.table(), account.base());
            // Each round must add exactly one message, so earlier rounds' messages are counted
            // out.
            ASSERT_EQ(port.messages().size(), messages + 1);
            EXPECT_EQ(port.messages().back(), "Data non valida.");
            EXPECT_EQ(after, before);
        }
    }
    // Across all six rounds, Stampa with a bad date never reaches the preview.
    EXPECT_TRUE(platform.previews.empty());
}

TEST_F(InterestForm, PrintsWhatItShowsUnderTheBankAndIbanAndStaysOpen) {
    FakePrintPlatform platform;
    port.playForm(FormScript()
                      .type(kInterestFromField, "01/01/2026")
                      .type(kInterestToField, "31/01/2026")
                      .press(kInterestPrintButton)
                      .inspect([](Form& form) { EXPECT_TRUE(form.isOpen()); })
                      .press(kConfirmButton));
    SCALARE(account.table(), account.base());
    ASSERT_EQ(platform.previews.size(), 1u);
    ASSERT_EQ(platform.previews[0].size(), 1u);
    std::vector<std::string> lines;
    for (const TextItem& text : platform.previews[0][0].texts()) {
        EXPECT_EQ(text.font.family, "Courier New");
        // Empty texts are skipped so the indices below count printed lines only, but every text,
        // empty or not, must use Courier New.
        if (!text.text.empty()) lines.push_back(text.text);
    }
    // The average works out as (600000 × 9 - 100000 × 22) / 31 = 3200000 / 31 ≈ 103225,8 cents,
    // shown as 1.032,26. It comes third from the end, before the stamp duty and the page number.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Data: 16/03/2026");
    EXPECT_EQ(lines[1], "Banca: Banca Popolare di Sondrio");
    EXPECT_EQ(lines[2], "IBAN:  IT60X0542811101000000123456");
    EXPECT_EQ(lines[3], "SCALARE E INTERESSI dal 01/01/2026 al 31/01/2026 (31 giorni)");
    // 6.000,00 x 9 days - 1.000,00 x 22 days over 31 days.
    EXPECT_EQ(lines[lines.size() - 3], "Giacenza media: 1.032,26");
    EXPECT_EQ(lines[lines.size() - 2], "Imposta di bollo: 0,00");
    EXPECT_EQ(lines.back(), "- 1 -");
}

}  // namespace
