#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "reports/fake_print_platform.h"
#include "reports/page_grid.h"
#include "reports/sample_account.h"
#include "reports/summary_report.h"
#include "support/clock.h"
#include "support/text.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::reports;
using namespace zup::support;
using zup::testing::FakePrintPlatform;
using zup::testing::ScriptedPort;

constexpr int kColumn = 60, kRow = 100, kCharWidth = 50;  // the fake printer's sizes

// One item of a page as the tests read it: "*" for bold, then "12[text" for a text from
// column 12, "text]35" for one ending at column 35, "^text" centred, "+text" right after the
// previous text of the line; "grey" for a stripe, "----" for a rule; " red" or " green" after
// a coloured text.
std::string describe(const TextItem& text, const TextItem* previous) {
    std::string out = text.font.bold ? "*" : "";
    const int column = text.x / kColumn - kDefaultLeftMargin;
    const std::string shown(trimmed(text.text));
    const bool follows =
        previous && previous->align == Align::Left && previous->y == text.y &&
        text.x == previous->x + kCharWidth * static_cast<int>(previous->text.size());
    if (follows)
        out += "+" + text.text;
    else if (text.align == Align::Right)
        out += shown + "]" + std::to_string(column);
    else if (text.align == Align::Centre)
        out += "^" + shown;
    else
        out += std::to_string(column) + "[" + shown;
    if (text.color == kRed) out += " red";
    if (text.color == kGreen) out += " green";
    return out;
}

// The page's items by grid row, in drawing order, joined by " | ".
std::map<int, std::string> rows(const RecordedPage& page) {
    std::map<int, std::string> out;
    const TextItem* previous = nullptr;
    for (const PageItem& item : page.items) {
        int row = 0;
        std::string shown;
        if (const auto* text = std::get_if<TextItem>(&item)) {
            row = text->y / kRow;
            shown = describe(*text, previous);
            previous = text;
        } else if (const auto* line = std::get_if<LineItem>(&item)) {
            EXPECT_EQ(line->left, kDefaultLeftMargin * kColumn);
            EXPECT_EQ(line->right, (80 - kDefaultLeftMargin) * kColumn);
            row = line->top / kRow;
            shown = "----";
        } else {
            const auto& band = std::get<RectItem>(item);
            EXPECT_EQ(band.bottom - band.top, kRow);
            EXPECT_EQ(band.color, kLightGrey);
            row = band.top / kRow;
            shown = "grey";
        }
        std::string& line = out[row];
        line += (line.empty() ? "" : " | ") + shown;
    }
    return out;
}

const std::string kHeadLine =
    "*0[BANCA: Banca Popolare di Sondrio     IBAN: IT60X0542811101000000123456 | *PAG. ";

class Summary : public testing::Test {
  protected:
    Summary() {
        setToday(*Date::fromYmd(2026, 3, 16));
        account.setSettings(Amount::fromCents(100000), "  Banca Popolare di Sondrio ",
                            "IT60X0542811101000000123456");
    }
    ~Summary() override {
        setTodayForTesting(std::nullopt);
        SETPROW(0);
    }
    void setToday(Date day) {
        today = day;
        setTodayForTesting(day);
    }
    void add(int month, int day, std::int64_t cents, const std::string& category,
             const std::string& note = {}) {
        const Date date = *Date::fromYmd(2026, month, day);
        account.addMovement(date, cents, date, category, "", note);
    }
    // The pages of the summary.
    std::vector<RecordedPage> print() {
        RIEPILOGO(account.table(), account.base());
        EXPECT_EQ(platform.previews.size(), 1u);
        return platform.previews.empty() ? std::vector<RecordedPage>{} : platform.previews[0];
    }
    // The debits of the first quarter, a month before the end of March.
    void quarter() {
        add(1, 2, -10000, "Bancomat");
        add(2, 10, -10000, "Bancomat");
        add(3, 5, -40000, "Bancomat");
        add(3, 6, -90000, "Utenze", "Enel");
        add(2, 11, -25000, "Varie", "Zeta");
        add(2, 12, -25000, "Varie", "Alfa");
        add(2, 27, 500000, "Stipendio");
        const Date later = *Date::fromYmd(2026, 3, 20);
        account.addMovement(today, -77700, later, "Varie", "", "Futuro");
    }

    ScriptedPort port;
    FakePrintPlatform platform;
    zup::testing::SampleAccount account{"summary"};
    Date today;
};

TEST_F(Summary, OutgoingsRankedByGroup) {
    quarter();
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    // Three months elapsed: "Bancomat" recurs, and its March is above its average; the whole
    // of "Enel" falls in March, which is never a sign of anything.
    EXPECT_EQ(rows(pages[0]),
              (std::map<int, std::string>{
                  {2, kHeadLine + "1]70"},
                  {5, "*^RIEPILOGO GENERALE USCITE"},
                  {8, "*0[CAUSALE | *IMPORTO]35 | *MEDIA MENSILE]50 | *MESE CORRENTE]65"},
                  {9, "----"},
                  {10, "grey | *0[Enel | 900,00]35 | 300,00]48 | 900,00]63"},
                  {11, "*0[Bancomat | 600,00]35 | 200,00]48 | 400,00]63 red"},
                  {12, "grey | *0[Alfa | 250,00]35 | 83,33]48 | ]63"},
                  {13, "*0[Zeta | 250,00]35 | 83,33]48 | ]63"},
                  {15, "----"},
                  {16, "*0[TOTALE USCITE | 2.000,00]35 | 666,67]48 | 1.300,00]63 red"},
              }));
}

TEST_F(Summary, MonthlyFlowsUpToTheCurrentMonth) {
    quarter();
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(rows(pages[1]),
              (std::map<int, std::string>{
                  {2, kHeadLine + "2]70"},
                  {5, "*^RIEPILOGO MENSILE"},
                  {8, "*ENTRATE]35 | *USCITE]45 | *SALDO]55"},
                  {9, "----"},
                  {10, "*0[GENNAIO | ]35 | 100,00]45 | -100,00]55 red"},
                  {11, "*0[FEBBRAIO | 5.000,00]35 | 600,00]45 | 4.400,00]55 green"},
                  {12, "*0[MARZO | ]35 | 1.300,00]45 | -1.300,00]55 red"},
                  {14, "----"},
                  {15, "*0[TOTALE | 5.000,00]35 | 2.000,00]45 | 3.000,00]55 green"},
                  {17, "*0[MEDIE MENSILI | 1.666,67]35 | 666,67]45 | 1.000,00]55 green"},
              }));
}

TEST_F(Summary, OutgoingsByMonthWithTheirSubtotals) {
    quarter();
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(rows(pages[2]),
              (std::map<int, std::string>{
                  {2, kHeadLine + "3]70"},
                  {5, "*^DETTAGLIO USCITE"},
                  {8, "*0[CAUSALE | *IMPORTO]35"},
                  {9, "----"},
                  {10, "0[Bancomat | 100,00]35 | *42[Totale uscite Gennaio: | +       100,00"},
                  {12, "0[Alfa | 250,00]35"},
                  {13, "0[Zeta | 250,00]35"},
                  {14, "0[Bancomat | 100,00]35 | *42[Totale uscite Febbraio: | +       600,00"},
                  {16, "0[Enel | 900,00]35"},
                  {17, "0[Bancomat | 400,00]35 | *42[Totale uscite Marzo: | +     1.300,00"},
                  {19, "----"},
                  {20, "*0[TOTALE USCITE | 2.000,00]35"},
              }));
}

TEST_F(Summary, AnAccountWithoutMovements) {
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    const auto outgoings = rows(pages[0]);
    EXPECT_EQ(outgoings.at(16 - 4), "*0[TOTALE USCITE | 0,00]35 | ]48 | 0,00]63");
    EXPECT_EQ(outgoings.size(), 6u);  // head, title, headings, two rules and the total
    // Twelve months, all blank.
    const auto flows = rows(pages[1]);
    EXPECT_EQ(flows.at(10), "*0[GENNAIO | ]35 | ]45 | ]55 green");
    EXPECT_EQ(flows.at(21), "*0[DICEMBRE | ]35 | ]45 | ]55 green");
    EXPECT_EQ(flows.at(24), "*0[TOTALE | 0,00]35 | 0,00]45 | 0,00]55 green");
    EXPECT_EQ(flows.at(26), "*0[MEDIE MENSILI | ]35 | ]45 | ]55 red");
    EXPECT_EQ(rows(pages[2]).at(12), "*0[TOTALE USCITE | 0,00]35");
}

// In January the averages are the totals: no figure of the month can stand above them.
TEST_F(Summary, JanuaryCountsOneMonth) {
    setToday(*Date::fromYmd(2026, 1, 20));
    add(1, 2, -10000, "Bancomat");
    // Booked in January with a value date of the last year.
    account.addMovement(*Date::fromYmd(2026, 1, 3), -10000, *Date::fromYmd(2025, 12, 30),
                        "Bancomat");
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(rows(pages[0]).at(10), "grey | *0[Bancomat | 200,00]35 | 200,00]48 | 100,00]63");
    const auto flows = rows(pages[1]);
    EXPECT_EQ(flows.at(10), "*0[GENNAIO | ]35 | 100,00]45 | -100,00]55 red");
    EXPECT_EQ(flows.at(12), "----");  // no February, and December is not added
    EXPECT_EQ(flows.at(13), "*0[TOTALE | 0,00]35 | 100,00]45 | -100,00]55 red");
    EXPECT_EQ(flows.at(15), "*0[MEDIE MENSILI | ]35 | 100,00]45 | -100,00]55 red");
}

// A first movement of the last year: twelve months, their movements added by month number.
TEST_F(Summary, AnEarlierYearCountsTwelveMonths) {
    account.addMovement(*Date::fromYmd(2025, 3, 10), 20000, *Date::fromYmd(2025, 3, 10),
                        "Stipendio");
    add(3, 10, 30000, "Stipendio");
    add(3, 11, -10000, "Bancomat");
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    const auto flows = rows(pages[1]);
    EXPECT_EQ(flows.at(12), "*0[MARZO | 500,00]35 | 100,00]45 | 400,00]55 green");
    EXPECT_EQ(flows.at(21), "*0[DICEMBRE | ]35 | ]45 | ]55 green");
    EXPECT_EQ(flows.at(26), "*0[MEDIE MENSILI | 41,67]35 | 8,33]45 | 33,33]55 green");
    // One movement of "Bancomat" is not more than half of twelve months: not red.
    EXPECT_EQ(rows(pages[0]).at(10), "grey | *0[Bancomat | 100,00]35 | 8,33]48 | 100,00]63");
}

TEST_F(Summary, ALongSectionRepeatsItsHeadAndRestartsItsStripes) {
    // 60 groups of different totals: 52 rows fill the first page (rows 10 to 61).
    for (int i = 0; i < 60; ++i)
        add(2, 1, -(10000 + i), "Varie", "Gruppo " + std::to_string(100 + i));
    const auto pages = print();
    ASSERT_EQ(pages.size(), 5u);  // two pages of outgoings, one of flows, two of detail
    const auto first = rows(pages[0]);
    EXPECT_EQ(first.at(10), "grey | *0[Gruppo 159 | 100,59]35 | 33,53]48 | ]63");
    EXPECT_EQ(first.at(61), "*0[Gruppo 108 | 100,08]35 | 33,36]48 | ]63");
    EXPECT_EQ(first.at(63), "----");  // after the empty row 62
    EXPECT_EQ(first.rbegin()->first, 63);
    const auto second = rows(pages[1]);
    EXPECT_EQ(second.at(2), kHeadLine + "2]70");
    EXPECT_EQ(second.at(5), "*^RIEPILOGO GENERALE USCITE");
    EXPECT_EQ(second.at(10), "grey | *0[Gruppo 107 | 100,07]35 | 33,36]48 | ]63");
    EXPECT_EQ(second.at(17), "*0[Gruppo 100 | 100,00]35 | 33,33]48 | ]63");
    // The page numbers go on through the sections; the detail repeats its head too.
    EXPECT_EQ(rows(pages[2]).at(2), kHeadLine + "3]70");
    const auto detail = rows(pages[4]);
    EXPECT_EQ(detail.at(2), kHeadLine + "5]70");
    EXPECT_EQ(detail.at(5), "*^DETTAGLIO USCITE");
    EXPECT_EQ(detail.at(10), "0[Gruppo 107 | 100,07]35");
}

TEST_F(Summary, AFigureTooWideForItsPictureShowsAsterisks) {
    for (int i = 0; i < 101; ++i)
        add(3, 2, -99999999, "Assegno emesso");
    const auto pages = print();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(rows(pages[0]).at(10),
              "grey | *0[Assegno emesso | *************]35 | 33.666.666,33]48 | "
              "*************]63");
}

TEST_F(Summary, TheCurrentRecordIsKept) {
    quarter();
    account.table().goTo(3);
    print();
    EXPECT_EQ(account.table().recno(), 3u);
    EXPECT_EQ(SETPROW(), 0);
}

}  // namespace
