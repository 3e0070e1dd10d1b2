#include "reports/page_grid.h"

#include <gtest/gtest.h>

#include "reports/fake_print_platform.h"
#include "support/text_codec.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::reports;
using zup::testing::FakePrintPlatform;
using zup::testing::ScriptedPort;

// The fake printer's grid: 60 units a column, 100 a row.
class PageGrid : public testing::Test {
  protected:
    PageGrid() {
        SETPROW(0);
        job.StartPage();
    }
    ~PageGrid() override {
        SETPROW(0);
        setLeftMargin(kDefaultLeftMargin);
    }
    const TextItem& lastText() {
        job.EndPage();
        texts = job.pages().back().texts();
        return texts.back();
    }
    ScriptedPort port;
    FakePrintPlatform platform;
    TPrinter job{"Prova", true};
    PrintFont font = job.CreateFont("Arial", 10);
    std::vector<TextItem> texts;
};

TEST_F(PageGrid, FontHeightFollowsTheDeviceResolution) {
    EXPECT_EQ(font.height, 83);  // 10 points at 600 dots per inch
    EXPECT_EQ(job.CreateFont("Courier New", 72, true).height, 600);
}

TEST_F(PageGrid, FirstLineOfAPageIsRowThree) {
    PRINTTXT({"Data:", "01/02/2026"}, job, font);
    const TextItem& text = lastText();
    EXPECT_EQ(text.y, 300);
    EXPECT_EQ(text.x, 300);  // the margin of 5 columns
    EXPECT_EQ(text.text, "Data: 01/02/2026");
    EXPECT_EQ(currentGridRow(job), 3);
}

TEST_F(PageGrid, ColumnsCountFromTheMargin) {
    struct Case {
        int margin;
        int column;
        int x;
    };
    for (const Case c : {Case{5, 1, 360}, Case{5, 20, 1500}, Case{3, 1, 240}, Case{0, 79, 4740}}) {
        setLeftMargin(c.margin);
        PRINTTXT({"riga"}, job, font);
        PRINTTXT({"x"}, job, font, {.column = c.column});
        EXPECT_EQ(columnX(job, c.column), c.x) << c.margin << '/' << c.column;
    }
    const auto page = (job.EndPage(), job.pages().back().texts());
    ASSERT_EQ(page.size(), 8u);
    EXPECT_EQ(page[1].x, 360);
    EXPECT_EQ(page[1].y, page[0].y);  // a column keeps the line
    EXPECT_EQ(page[5].x, 240);
    EXPECT_EQ(page[7].x, 4740);
    EXPECT_EQ(page[7].y, 600);
}

TEST(PageGridSizes, OddDeviceSizesAreNotRoundedPerCell) {
    ScriptedPort port;
    FakePrintPlatform platform;
    platform.size = {4961, 7016};  // A4 at 600 dots per inch
    TPrinter job("Prova", true);
    const PrintFont font = job.CreateFont("Arial", 10);
    SETPROW(0);
    job.StartPage();
    for (int line = 0; line < 57; ++line)
        PRINTTXT({"riga"}, job, font);
    PRINTTXT({"x"}, job, font, {.column = 7});
    job.EndPage();
    SETPROW(0);
    const auto texts = job.pages().back().texts();
    EXPECT_EQ(texts.front().y, 318);  // 3 x 7016 / 66 = 318.9
    EXPECT_EQ(texts.back().y, 6271);  // row 59: 59 x 7016 / 66 = 6271.9
    EXPECT_EQ(texts.back().x, 744);   // 12 x 4961 / 80 = 744.15
}

TEST_F(PageGrid, RightAlignedTextsEndAtColumnPlusWidth) {
    PRINTTXT({"1.234,56"}, job, font, {.column = 20, .right = true, .width = 15});
    EXPECT_EQ(lastText().x, (5 + 35) * 60);
    EXPECT_EQ(texts.back().align, Align::Right);
    SETPROW(0);
    job.StartPage();
    // Without a width the text is as many columns wide as it has characters.
    PRINTTXT({"àbc"}, job, font, {.column = 10, .right = true});
    EXPECT_EQ(lastText().x, (5 + 13) * 60);
}

TEST_F(PageGrid, CentredTexts) {
    PRINTTXT({"Titolo"}, job, font, {.centre = true});
    EXPECT_EQ(lastText().x, 2400);
    EXPECT_EQ(texts.back().align, Align::Centre);
    SETPROW(0);
    job.StartPage();
    PRINTTXT({"Titolo"}, job, font, {.column = 10, .width = 5, .centre = true});
    EXPECT_EQ(lastText().x, 1050);  // column 12.5
}

TEST_F(PageGrid, InlineTextFollowsThePreviousOne) {
    PRINTTXT({"Saldo:"}, job, font);
    PRINTTXT({"100"}, job, font, {.column = 0, .color = kRed});
    PRINTTXT({"!"}, job, font, {.column = 0});
    job.EndPage();
    const auto page = job.pages().back().texts();
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[1].x, 300 + 6 * 50);
    EXPECT_EQ(page[1].y, 300);
    EXPECT_EQ(page[1].color, kRed);
    EXPECT_EQ(page[2].x, 300 + 9 * 50);
}

TEST_F(PageGrid, EmptyListsMoveOnlyWithoutAColumn) {
    PRINTTXT({"a"}, job, font);
    PRINTTXT({}, job, font);
    PRINTTXT({}, job, font, {.column = 30});
    PRINTTXT({"b"}, job, font);
    job.EndPage();
    const auto page = job.pages().back().texts();
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[1].y, 500);
    EXPECT_EQ(SETPROW(), 500);
}

TEST_F(PageGrid, BackgroundMakesTheTextOpaque) {
    PRINTTXT({"x"}, job, font, {.background = kLightGrey});
    PRINTTXT({"y"}, job, font, {.column = 10, .color = kGreen});
    job.EndPage();
    const auto page = job.pages().back().texts();
    EXPECT_EQ(page[0].background, kLightGrey);
    EXPECT_EQ(page[1].background, std::nullopt);
    EXPECT_EQ(page[1].color, kGreen);
}

TEST_F(PageGrid, OldAccentedLettersArePrintedAsWindowsOnes) {
    // DOS byte 133 as it arrives from a Windows-1252 field.
    PRINTTXT({zup::support::cp1252ToUtf8("citt\x85")}, job, font);
    EXPECT_EQ(lastText().text, "città");
}

TEST_F(PageGrid, FooterLandsOnRowSixtyFourAndKeepsTheRowPosition) {
    PRINTTXT({"a"}, job, font);
    job.SayFooter(font);
    EXPECT_EQ(SETPROW(), 300);
    const TextItem& footer = lastText();
    EXPECT_EQ(footer.text, "- 1 -");
    EXPECT_EQ(footer.y, 6400);
    EXPECT_EQ(footer.x, 2400);
    EXPECT_EQ(footer.align, Align::Centre);
}

TEST_F(PageGrid, CurrentRowRoundsToTheNearestRow) {
    for (const auto& [position, row] :
         std::vector<std::pair<double, int>>{{0, 0}, {149, 1}, {150, 2}, {5999, 60}, {6040, 60}}) {
        SETPROW(position);
        EXPECT_EQ(currentGridRow(job), row) << position;
    }
}

}  // namespace
