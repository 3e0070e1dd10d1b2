/*
 * Prints an interest statement long enough for two pages and checks each previewed page.
 * computeInterestStatement builds the rows, interestText turns them into text, and
 * printInterestStatement prints that text under the bank and IBAN lines into the fake platform's
 * first preview.
 */
#include "reports/interest_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/fake_print_platform.h"
#include "reports/interest_text.h"
#include "reports/page_grid.h"
#include "reports/sample_account.h"
#include "support/clock.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::reports;
using namespace zup::support;
using zup::testing::FakePrintPlatform;
using zup::testing::ScriptedPort;

class InterestReport : public testing::Test {
  protected:
    InterestReport() {
        setTodayForTesting(*Date::fromText("16/03/2026"));
        account.setSettings(Amount::fromCents(100000), "Banca d'Alba",
                            "IT60X0542811101000000123456");
    }
    ~InterestReport() override {
        setTodayForTesting(std::nullopt);
        SETPROW(0);
    }
    // The non-empty texts of each previewed page, in the order they were printed.
    std::vector<std::vector<std::string>> printedPages() const {
        // Reads only the first preview; at() throws if nothing was previewed.
        std::vector<std::vector<std::string>> pages;
        for (const RecordedPage& page : platform.previews.at(0)) {
            pages.emplace_back();
            for (const TextItem& text : page.texts())
                if (!text.text.empty()) pages.back().push_back(text.text);
        }
        return pages;
    }

    ScriptedPort port;
    FakePrintPlatform platform;
    zup::testing::SampleAccount account{"interest-report"};
};

// A statement of more rows than a page holds: every page has the account, the title, the rates,
// the column heading and its number; each row is printed once, the totals at the end.
TEST_F(InterestReport, EveryPageHasTheTitleTheHeadingAndItsNumber) {
    const Date first = *Date::fromText("01/01/2026");
    std::vector<InterestMovement> movements;
    // Eighty daily inflows of 10,00 from the period's first day give a row each, more than one
    // page holds.
    for (int day = 0; day < 80; ++day)
        movements.push_back({first + day, first + day, Amount::fromCents(1000)});
    const InterestStatement statement =
        computeInterestStatement(Amount::fromCents(100000), movements, {first, first + 89},
                                 {InterestRate::fromUnits(5000), InterestRate::fromUnits(100000)});
    printInterestStatement(interestText(statement), account.base());

    const auto pages = printedPages();
    ASSERT_EQ(pages.size(), 2u);
    const std::vector<std::string> top = {
        "Data: 16/03/2026",
        "Banca: Banca d'Alba",
        "IBAN:  IT60X0542811101000000123456",
        "SCALARE E INTERESSI dal 01/01/2026 al 31/03/2026 (90 giorni)",
        "Tasso creditore: 0,5%   Tasso debitore: 10%",
        std::string(kInterestHeading),
        std::string(kInterestHeading.size(), '-')};
    std::size_t rows = 0;
    for (std::size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE("pagina " + std::to_string(page + 1));
        ASSERT_GT(pages[page].size(), top.size() + 1);
        EXPECT_EQ(std::vector<std::string>(pages[page].begin(), pages[page].begin() + 7), top);
        EXPECT_EQ(pages[page].back(), "- " + std::to_string(page + 1) + " -");
        for (const std::string& line : pages[page])
            if (line.size() > 10 && Date::fromText(line.substr(0, 10))) ++rows;
    }
    // Every statement row is printed exactly once across the pages.
    EXPECT_EQ(rows, statement.rows.size());
    EXPECT_EQ(pages[0][7].substr(0, 10), "01/01/2026");
    // The totals close the last page, with the stamp duty just above the page number.
    EXPECT_EQ(pages[1][pages[1].size() - 2], "Imposta di bollo: 0,00");
}

}  // namespace
