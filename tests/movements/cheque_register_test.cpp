#include "movements/cheque_register.h"

#include <gtest/gtest.h>

#include "movements/category_source.h"
#include "movements/cheque_register_form.h"
#include "reports/fake_print_platform.h"
#include "reports/page_grid.h"
#include "reports/sample_account.h"
#include "support/clock.h"
#include "support/forms/form.h"
#include "support/program.h"
#include "support/storage/table_access.h"
#include "support/storage/work_areas.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::movements;
using namespace zup::support;
using zup::testing::FakePrintPlatform;
using zup::testing::FormScript;
using zup::testing::ScriptedPort;

const Date kToday = *Date::fromYmd(2026, 3, 16);

Date march(int day) {
    return *Date::fromYmd(2026, 3, day);
}

const std::string kRule(93, '-');

class ChequeRegisterTest : public testing::Test {
  protected:
    ChequeRegisterTest() {
        setTodayForTesting(kToday);
        setSessionFolder(account.folder().string() + "/");
        account.setSettings(Amount(), "Cassa Rurale", "IT02L1234512345123456789012");
    }
    ~ChequeRegisterTest() override {
        setTodayForTesting(std::nullopt);
        zup::reports::SETPROW(0);
    }
    WorkArea& table() const { return account.table(); }
    std::string text() { return chequeRegister(table(), account.base())->text; }

    ScriptedPort port;
    zup::testing::KeptFolders folders;
    zup::testing::SampleAccount account{"cheques"};
};

TEST_F(ChequeRegisterTest, WithoutChequesOnlyTheHeadingAndTheRule) {
    account.addMovement(march(2), -5000, march(2), "Prelievo bancomat");
    EXPECT_EQ(text(), std::string(kRegisterHeading) + "\r\n" + kRule);
}

TEST_F(ChequeRegisterTest, ChequesInDateOrderEntryOrderOnOneDateSignReversed) {
    account.addMovement(march(9), -123450, march(9), "Assegno emesso", "0000777", "Affitto");
    account.addMovement(march(5), -2000, march(6), "Assegno emesso", "0000002", "secondo");
    account.addMovement(march(1), -5000, march(1), "Prelievo bancomat", "", "non un assegno");
    account.addMovement(march(5), -1, march(5), "Assegno emesso", "0000003", "terzo");
    account.addMovement(march(3), -100, march(3), "assegno emesso", "", "minuscolo: no");
    // An issued-cheque category of direction "AVERE" stores its cheques positive.
    account.addMovement(march(4), 99000, march(4), "Assegno emesso (storno)", "0000004", "");
    account.addMovement(march(7), 0, march(7), "Assegno emesso", "0000005", "annullato");
    account.addMovement(march(2), -700, march(2), "Assegno emesso", "0000006", "cancellato");
    table().goTo(8);
    table().setDeleted(true);
    table().commit();
    table().goTo(3);
    const std::string blanks(40, ' ');
    EXPECT_EQ(text(), std::string(kRegisterHeading) + "\r\n" + kRule + "\r\n" +
                          "04/03/2026        -990,00  04/03/2026  0000004       " + blanks +
                          "\r\n"
                          "05/03/2026          20,00  06/03/2026  0000002       secondo"
                          "                                 \r\n"
                          "05/03/2026           0,01  05/03/2026  0000003       terzo"
                          "                                   \r\n"
                          "07/03/2026           0,00  07/03/2026  0000005       annullato"
                          "                               \r\n"
                          "09/03/2026       1.234,50  09/03/2026  0000777       Affitto"
                          "                                 ");
    EXPECT_EQ(table().recno(), 3u);
    EXPECT_FALSE(hasView(table()));
}

// Another program may leave a date empty: its column is blank and the line keeps its width.
TEST_F(ChequeRegisterTest, AnEmptyValueDateLeavesItsColumnBlank) {
    account.addMovement(march(9), -500, Date(), "Assegno emesso", "0000008", "senza valuta");
    const std::string line = text().substr(2 * (kRegisterWidth + 2));
    EXPECT_EQ(line, "09/03/2026           5,00              0000008       senza valuta" +
                        std::string(28, ' '));
    EXPECT_EQ(line.size(), kRegisterWidth);
}

TEST_F(ChequeRegisterTest, TheDialogShowsTheRegisterAndPrintsItWithMarginThree) {
    FakePrintPlatform platform;
    account.addMovement(march(9), -123450, march(9), "Assegno emesso", "0000777", "Affitto");
    table().goTo(1);
    std::string shown;
    port.playForm(FormScript()
                      .inspect([&](Form& form) {
                          EXPECT_EQ(form.layout().caption, "Assegni emessi");
                          shown = form.text(kRegisterTextField);
                      })
                      .press(kRegisterPrintButton)
                      .inspect([](Form& form) { EXPECT_TRUE(form.isOpen()); })
                      .press(kConfirmButton));
    ASSEGNI(table(), account.base());
    EXPECT_EQ(shown, text());
    EXPECT_EQ(zup::reports::leftMargin(), zup::reports::kDefaultLeftMargin);
    ASSERT_EQ(platform.previews.size(), 1u);
    ASSERT_EQ(platform.previews[0].size(), 1u);
    std::vector<std::tuple<int, int, std::string>> lines;  // row, column, text
    for (const zup::reports::TextItem& item : platform.previews[0][0].texts())
        lines.emplace_back(item.y / 100, item.x / 60, item.text);
    EXPECT_EQ(
        lines,
        (std::vector<std::tuple<int, int, std::string>>{
            {3, 3, "ASSEGNI EMESSI"},
            {5, 3, "Data: 16/03/2026"},
            {7, 3, "Banca: Cassa Rurale"},
            {8, 3, "IBAN: IT02L1234512345123456789012"},
            {10, 3, std::string(kRegisterHeading)},
            {11, 3, kRule},
            {12, 3,
             "09/03/2026       1.234,50  09/03/2026  0000777       Affitto" + std::string(33, ' ')},
            {64, 40, "- 1 -"}}));
}

TEST_F(ChequeRegisterTest, AnEmptyRegisterPrintsItsHeaderOverOneBlankLine) {
    FakePrintPlatform platform;
    printChequeRegister(*chequeRegister(table(), account.base()));
    ASSERT_EQ(platform.previews.size(), 1u);
    ASSERT_EQ(platform.previews[0].size(), 1u);
    const auto& texts = platform.previews[0][0].texts();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[5].text, kRule);
    EXPECT_EQ(texts[6].text, " ");
    EXPECT_EQ(texts[6].y / 100, 12);
    EXPECT_EQ(texts[7].text, "- 1 -");
}

}  // namespace
