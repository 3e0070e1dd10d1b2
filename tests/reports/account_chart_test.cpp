/*
 * Checks the account chart in two stages. computeAccountChart turns a carried-over balance, dated
 * movements and a period into balance steps and per-month inflow and outflow totals, and axisScale
 * picks round axis bounds. drawAccountChart renders the chart into a RecordedPage, whose texts,
 * rectangles and lines the tests pick apart by colour and position. The shared sample chart feeds
 * both the figure checks and the drawing checks, so its numbers carry through every test.
 */
#include "reports/account_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace zup::reports;
using zup::support::Amount;
using zup::support::Date;

// Dereferences the parsed date without a check, so the helpers are only given texts that are valid
// days.
Date day(const char* text) {
    return *Date::fromText(text);
}
Amount cents(std::int64_t value) {
    return Amount::fromCents(value);
}

// 1.000,00 carried over; 500,00 in on 10 January, value 12 January; 2.000,00 out on 5 February.
AccountChart sampleChart() {
    // Each movement is given as entry day, value day and signed amount in cents; the balance steps
    // follow the value day, so the inflow shows from the 12th, not the 10th.
    return computeAccountChart(cents(100000),
                               {{day("10/01/2026"), day("12/01/2026"), cents(50000)},
                                {day("05/02/2026"), day("05/02/2026"), cents(-200000)}},
                               {day("01/01/2026"), day("31/03/2026")});
}

TEST(AccountChart, BalanceStepsAndMonthlyFlowsOfTheFigures) {
    const AccountChart chart = sampleChart();
    // Three steps: 1.000,00 from the period's start, then 1.000,00 + 500,00 = 1.500,00 from the
    // inflow's value day, then 1.500,00 - 2.000,00 = -500,00 from the outflow's.
    ASSERT_EQ(chart.balance.size(), 3u);
    EXPECT_EQ(chart.balance[0].from, day("01/01/2026"));
    EXPECT_EQ(chart.balance[0].balance, cents(100000));
    EXPECT_EQ(chart.balance[1].from, day("12/01/2026"));
    EXPECT_EQ(chart.balance[1].balance, cents(150000));
    EXPECT_EQ(chart.balance[2].from, day("05/02/2026"));
    EXPECT_EQ(chart.balance[2].balance, cents(-50000));
    ASSERT_EQ(chart.months.size(), 3u);  // March is there without movements
    EXPECT_EQ(chart.months[0].inflow, cents(50000));
    // Outflows are kept as a positive size: the -200000 movement gives an outflow of 200000 cents.
    EXPECT_EQ(chart.months[1].outflow, cents(200000));
    EXPECT_EQ(chart.months[2].month, 3);
    EXPECT_TRUE(chart.months[2].inflow.isZero() && chart.months[2].outflow.isZero());
}

TEST(AccountChart, AxesRunInRoundStepsOverEveryValueAndZero) {
    struct Case {
        std::int64_t lowest, highest;
        std::int64_t low, high, step;
    };
    // Each case gives the lowest and highest value, then the expected low, high and step. Zero is
    // inside every expected range: {30000, 90000} starts at 0 and {-7, -3} ends at 0. The value
    // 123456 is rounded up to the next step, 150000.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 100, 100},
                                           {-50000, 150000, -50000, 150000, 50000},
                                           {0, 123456, 0, 150000, 50000},
                                           {30000, 90000, 0, 100000, 20000},
                                           {-7, -3, -100, 0, 100}}) {
        SCOPED_TRACE(std::to_string(c.lowest) + " " + std::to_string(c.highest));
        const AxisScale scale = axisScale(c.lowest, c.highest);
        EXPECT_EQ(scale.low, c.low);
        EXPECT_EQ(scale.high, c.high);
        EXPECT_EQ(scale.step, c.step);
    }
}

// Collects the text of every text item in drawing order, duplicates kept, so a label drawn under
// each plot appears twice.
std::vector<std::string> textsOf(const RecordedPage& page) {
    std::vector<std::string> texts;
    for (const TextItem& t : page.texts())
        texts.push_back(t.text);
    return texts;
}

TEST(AccountChart, TheDrawingHasTitleLegendItalianLabelsAndMonthNames) {
    const RecordedPage page = drawAccountChart(sampleChart(), {0, 0, 2000, 1200, 20});
    const std::vector<std::string> texts = textsOf(page);
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // Axis labels are whole units with a dot for thousands, so -50000 cents reads "-500" and
    // 200000 reads "2.000".
    EXPECT_TRUE(has("Saldo per valuta e movimenti mensili dal 01/01/2026 al 31/03/2026"));
    for (const char* text : {"Saldo per valuta", "Entrate del mese", "Uscite del mese", "-500",
                             "1.500", "2.000", "Gen", "Feb", "Mar"})
        EXPECT_TRUE(has(text)) << text;
    // Month names run left to right under each plot.
    std::vector<int> januaries, februaries;
    for (const TextItem& t : page.texts()) {
        if (t.text == "Gen") januaries.push_back(t.x);
        if (t.text == "Feb") februaries.push_back(t.x);
    }
    // Each of the two plots carries its own row of month names, hence two of each; only the first
    // of each is compared.
    ASSERT_EQ(januaries.size(), 2u);
    ASSERT_EQ(februaries.size(), 2u);
    EXPECT_LT(januaries[0], februaries[0]);
}

TEST(AccountChart, BarsStandOnZeroInProportionAndTheBalanceIsAStepLine) {
    const RecordedPage page = drawAccountChart(sampleChart(), {0, 0, 2000, 1200, 20});
    std::vector<RectItem> green, red;
    std::vector<LineItem> blue;
    // Rectangles are sorted by fill colour alone, so any rectangle not in the inflow green lands
    // with the red ones.
    for (const PageItem& item : page.items) {
        if (const auto* r = std::get_if<RectItem>(&item))
            (r->color == kInflowGreen ? green : red).push_back(*r);
        if (const auto* l = std::get_if<LineItem>(&item); l && l->pen.color == kBalanceBlue)
            blue.push_back(*l);
    }
    // The legend's swatch first, then January's inflow and February's outflow.
    ASSERT_EQ(green.size(), 2u);
    ASSERT_EQ(red.size(), 2u);
    // Equal bottoms mean January's inflow and February's outflow rise from the same zero line.
    // Their heights compare as 200000 to 50000, four to one, within two units of rounding.
    EXPECT_EQ(green[1].bottom, red[1].bottom);
    const int inflow = green[1].bottom - green[1].top, outflow = red[1].bottom - red[1].top;
    EXPECT_NEAR(outflow, 4 * inflow, 2);
    EXPECT_LT(green[1].right, red[1].left);
    // The legend's line, three levels and the two rises or falls between them.
    ASSERT_EQ(blue.size(), 6u);
    int levels = 0;
    // Horizontal segments are the legend's line plus one per balance level, 1 + 3 = 4; the other
    // two are the vertical joins between levels.
    for (const LineItem& l : blue)
        if (l.top == l.bottom) ++levels;
    EXPECT_EQ(levels, 4);
    // The period ends with March, so the final level runs to the plot's right edge at 2000 - 20 =
    // 1980.
    EXPECT_EQ(blue.back().right, 2000 - 20);  // the last level reaches the period's end
}

// A period that ends six days into April: April's bar is as wide as January's, its name sits
// inside the plot, and the balance line stops at the period's end, short of the plot's edge.
TEST(AccountChart, APartialLastMonthIsDrawnWholeNotCutAtThePlotsEdge) {
    // One inflow in January and one within April's first six days, so April gets a bar while the
    // period stops short of April's end.
    const AccountChart chart =
        computeAccountChart(cents(0),
                            {{day("05/01/2026"), day("05/01/2026"), cents(100000)},
                             {day("05/04/2026"), day("05/04/2026"), cents(100000)}},
                            {day("01/01/2026"), day("06/04/2026")});
    const int plotRight = 2000 - 20;
    const RecordedPage page = drawAccountChart(chart, {0, 0, 2000, 1200, 20});
    std::vector<RectItem> bars;
    int lineEnd = 0;
    for (const PageItem& item : page.items) {
        if (const auto* r = std::get_if<RectItem>(&item); r && r->color == kInflowGreen)
            bars.push_back(*r);
        if (const auto* l = std::get_if<LineItem>(&item); l && l->pen.color == kBalanceBlue)
            lineEnd = std::max(lineEnd, l->right);
    }
    ASSERT_EQ(bars.size(), 3u);  // the legend's swatch, January, April
    const int january = bars[1].right - bars[1].left, april = bars[2].right - bars[2].left;
    // April has 30 days against January's 31, so a bar as wide as its whole month is about 30/31
    // of January's width.
    EXPECT_NEAR(april, january * 30 / 31, 2);
    EXPECT_LE(bars[2].right, plotRight);
    for (const TextItem& t : page.texts()) {
        if (t.text == "Apr") {
            // April's name, plus 40 units, must still lie left of the plot's edge, so the label is
            // not pushed outside.
            EXPECT_LT(t.x + 2 * 20, plotRight);
        }
    }
    // The plot runs over the 120 days of January to April; 7 April starts the 97th.
    const int plotLeft = 7 * 20;
    // 31 + 28 + 31 + 6 = 96 days pass before 7 April, so the line stops 96/120 of the way across:
    // 140 + 96 × 1840 / 120 = 1612.
    EXPECT_NEAR(lineEnd, plotLeft + 96 * (plotRight - plotLeft) / 120, 1);
}

}  // namespace
