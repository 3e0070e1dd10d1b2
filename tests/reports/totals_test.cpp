#include "reports/totals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/base_path.h"
#include "reports/fake_print_platform.h"
#include "reports/general_totals.h"
#include "reports/page_grid.h"
#include "reports/sample_account.h"
#include "reports/totals_form.h"
#include "support/clock.h"
#include "support/forms/form.h"
#include "testing/scripted_port.h"
#include "testing/small_parts.h"

namespace {

namespace fs = std::filesystem;
using namespace zup::reports;
using namespace zup::support;
using zup::testing::FakePrintPlatform;
using zup::testing::FormScript;
using zup::testing::ScriptedPort;

const Date kToday = *Date::fromYmd(2026, 3, 16);

class Totals : public testing::Test {
  protected:
    Totals() {
        setTodayForTesting(kToday);
        account.setSettings(Amount::fromCents(100000), "Banca Popolare di Sondrio",
                            "IT60X0542811101000000123456");
    }
    ~Totals() override {
        setTodayForTesting(std::nullopt);
        SETPROW(0);
    }
    void add(std::int64_t cents, const std::string& category, Date valueDate = kToday) {
        account.addMovement(kToday, cents, valueDate, category);
    }
    // The text the dialog shows, after the dialog was closed with "Chiudi".
    std::string shownText() {
        std::string shown;
        port.playForm(FormScript()
                          .inspect([&](Form& form) { shown = form.control(kTotalsText).shown; })
                          .press(kConfirmButton));
        TOTALI(account.table(), account.base());
        return shown;
    }

    ScriptedPort port;
    zup::testing::SampleAccount account{"totals"};
};

TEST_F(Totals, AnAccountWithoutMovementsShowsTheCarriedOverBalanceOnly) {
    EXPECT_EQ(shownText(),
              "TOTALI GENERALI\r\n"
              "\r\n"
              "Totale operazioni:                        0\r\n"
              "Totale movimenti avere:                0,00\r\n"
              "Totale movimenti dare:                 0,00\r\n"
              "Sbilancio movimenti:                   0,00 \r\n"
              "Sbilancio al netto titoli:             0,00 \r\n"
              "\r\n"
              "Saldo:                             1.000,00 ");
    EXPECT_EQ(port.waitTexts(), std::vector<std::string>{"Elaborazione in corso."});
    EXPECT_FALSE(port.waitWindowShown());
}

// Securities are told apart by the first words of the category, upper and lower case as
// written; a value date still to come counts in every figure.
TEST_F(Totals, EveryFigureOfTheTextInItsColumns) {
    add(250000, "Stipendio");
    add(-30000, "Bancomat");
    add(-123456, "Vendita titoli azionari");
    add(50000, "Acquisto titoli");
    add(-10000, "vendita titoli");
    add(0, "Bancomat");
    add(5000, "Bonifico ricevuto", kToday + 10);
    EXPECT_EQ(shownText(),
              "TOTALI GENERALI\r\n"
              "\r\n"
              "Totale operazioni:                        7\r\n"
              "Totale movimenti avere:            3.050,00\r\n"
              "Totale movimenti dare:             1.634,56\r\n"
              "Sbilancio movimenti:               1.415,44 \r\n"
              "Sbilancio al netto titoli:         2.150,00 \r\n"
              "\r\n"
              "Saldo:                             2.415,44 ");
}

TEST_F(Totals, NegativeFiguresCarryTheirSignInColumn44) {
    account.setSettings(Amount::fromCents(-5000), "Banca", "");
    add(-1000, "Acquisto titoli");
    const std::string text = totalsText(*computeGeneralTotals(account.table(), account.base()));
    EXPECT_NE(text.find("Sbilancio movimenti:                  10,00-\r\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Sbilancio al netto titoli:             0,00 \r\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("Saldo:                                60,00-")) << text;
}

TEST_F(Totals, AFigureTooWideForItsPictureShowsAsterisks) {
    account.setSettings(Amount::fromCents(-25000000000), "Banca", "");
    for (int i = 0; i < 11; ++i)
        add(999999999, "Stipendio");
    const std::string text = totalsText(*computeGeneralTotals(account.table(), account.base()));
    EXPECT_NE(text.find("Totale movimenti avere:       *************\r\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("Saldo:                        *************-")) << text;
}

// A big table is summed in parts side by side: the figures are those of one pass whatever part
// holds the securities, the credits or the debits.
TEST_F(Totals, ThePartsOfABigTableAddUpToTheFiguresOfOnePass) {
    const std::vector<std::string> categories{"Stipendio", "Acquisto titoli", "Bancomat",
                                              "Vendita titoli esteri"};
    GeneralTotals expected;
    expected.balance = Amount::fromCents(100000);
    for (int i = 0; i < 1500; ++i) {
        const std::int64_t cents = (i * 7919 % 20001) - 10000;
        const std::string& category = categories[static_cast<std::size_t>(i * 31 % 4)];
        add(cents, category);
        const Amount amount = Amount::fromCents(cents);
        ++expected.operations;
        (cents > 0 ? expected.credit : expected.debit) += Amount::fromCents(std::abs(cents));
        if (!category.ends_with("titoli") && !category.ends_with("esteri"))
            expected.netOfSecurities += amount;
        expected.balance += amount;
    }
    account.reopen();
    const zup::testing::SmallParts parts;
    ASSERT_GT(account.table().passParts(), 1U);
    const GeneralTotals totals = *computeGeneralTotals(account.table(), account.base());
    EXPECT_EQ(totals.operations, expected.operations);
    EXPECT_EQ(totals.credit, expected.credit);
    EXPECT_EQ(totals.debit, expected.debit);
    EXPECT_EQ(totals.netOfSecurities, expected.netOfSecurities);
    EXPECT_EQ(totals.balance, expected.balance);
}

TEST_F(Totals, TheCurrentRecordAndOrderAreKept) {
    for (int i = 1; i <= 3; ++i)
        add(i * 100, "Stipendio");
    WorkArea& table = account.table();
    const int order = table.controllingOrder();
    table.goTo(2);
    shownText();
    EXPECT_EQ(table.recno(), 2u);
    EXPECT_EQ(table.controllingOrder(), order);
}

TEST_F(Totals, UnreadableSettingsShowNoDialog) {
    add(100, "Stipendio");
    account.table().goTo(1);
    fs::remove(zup::accounts::settingsFile(account.base()));
    TOTALI(account.table(), account.base());
    EXPECT_EQ(port.messages().size(), 1u);  // the error handler's
    EXPECT_TRUE(port.formsShown().empty());
    EXPECT_FALSE(port.waitWindowShown());
    EXPECT_EQ(account.table().recno(), 1u);
}

TEST_F(Totals, TheDialogPrintsTheTextAndTheSummaryAndStaysOpen) {
    FakePrintPlatform platform;
    add(-30000, "Bancomat");
    std::vector<bool> painting;  // what the window was told, in order
    port.playForm(FormScript()
                      .inspect([](Form& form) {
                          EXPECT_EQ(form.layout().caption, "Totali generali");
                          EXPECT_EQ(form.layout().width, 240);
                          EXPECT_EQ(form.layout().height, 115);
                      })
                      .press(kPrintTotalsButton)
                      .inspect([](Form& form) { EXPECT_TRUE(form.isOpen()); })
                      .press(kPrintSummaryButton)
                      .inspect([](Form& form) { EXPECT_TRUE(form.isOpen()); })
                      .press(kConfirmButton));
    TOTALI(account.table(), account.base(), [&](bool suspended) { painting.push_back(suspended); });
    EXPECT_EQ(painting, (std::vector<bool>{true, false}));
    ASSERT_EQ(platform.previews.size(), 2u);

    // The totals: the five header lines, then the text, in the fixed-pitch font, no footer.
    ASSERT_EQ(platform.previews[0].size(), 1u);
    std::vector<std::pair<int, std::string>> lines;  // row, text
    for (const TextItem& text : platform.previews[0][0].texts()) {
        EXPECT_EQ(text.font.family, "Courier New");
        EXPECT_EQ(text.x, kDefaultLeftMargin * 60);
        if (!text.text.empty()) lines.emplace_back(text.y / 100, text.text);
    }
    const std::vector<std::pair<int, std::string>> expected{
        {3, "Data: 16/03/2026"},
        {5, "Banca: Banca Popolare di Sondrio"},
        {6, "IBAN:  IT60X0542811101000000123456"},
        {8, "TOTALI GENERALI"},
        {10, "Totale operazioni:                        1"},
        {11, "Totale movimenti avere:                0,00"},
        {12, "Totale movimenti dare:               300,00"},
        {13, "Sbilancio movimenti:                 300,00-"},
        {14, "Sbilancio al netto titoli:           300,00-"},
        {16, "Saldo:                               700,00 "}};
    EXPECT_EQ(lines, expected);

    // The summary: its three sections, a page each.
    EXPECT_EQ(platform.previews[1].size(), 3u);
    EXPECT_EQ(SETPROW(), 0);
}

}  // namespace
