#include "reports/memo_print.h"

#include <gtest/gtest.h>

#include "reports/fake_print_platform.h"
#include "reports/page_grid.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::reports;
using zup::testing::FakePrintPlatform;
using zup::testing::ScriptedPort;

std::string numberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line)
        text += "riga " + std::to_string(line) + "\r\n";
    text.resize(text.size() - 2);
    return text;
}

class MemoPrint : public testing::Test {
  protected:
    ~MemoPrint() override { SETPROW(0); }
    // The texts of each previewed page, by row (the fake printer has 100 units a row).
    std::vector<std::vector<std::pair<int, std::string>>> printedRows() const {
        std::vector<std::vector<std::pair<int, std::string>>> pages;
        for (const RecordedPage& page : platform.previews.at(0)) {
            pages.emplace_back();
            for (const TextItem& text : page.texts())
                pages.back().emplace_back(text.y / 100, text.text);
        }
        return pages;
    }
    ScriptedPort port;
    FakePrintPlatform platform;
    // A page-number line and an empty line: the text starts on row 5.
    std::vector<HeaderLine> header{
        [](const TPrinter& job) { return "PAG. " + std::to_string(job.page()); }, nullptr};
};

TEST_F(MemoPrint, HeaderOnEveryPageTextStopsAtRowSixty) {
    MEMOPRT(numberedLines(57), "Registro", header, false, true);
    const auto pages = printedRows();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].front(), (std::pair<int, std::string>{3, "PAG. 1"}));
    EXPECT_EQ(pages[0][1], (std::pair<int, std::string>{5, "riga 1"}));
    EXPECT_EQ(pages[0].back(), (std::pair<int, std::string>{60, "riga 56"}));
    ASSERT_EQ(pages[1].size(), 2u);
    EXPECT_EQ(pages[1][0], (std::pair<int, std::string>{3, "PAG. 2"}));
    EXPECT_EQ(pages[1][1], (std::pair<int, std::string>{5, "riga 57"}));
    EXPECT_EQ(SETPROW(), 0);
}

TEST_F(MemoPrint, ALineMoreThanFitsIsWhatStartsANewPage) {
    for (const auto& [lines, pageCount] :
         std::vector<std::pair<int, std::size_t>>{{1, 1}, {56, 1}, {57, 2}, {112, 2}, {113, 3}}) {
        platform.previews.clear();
        MEMOPRT(numberedLines(lines), "Registro", header, false, true);
        ASSERT_EQ(platform.previews.size(), 1u) << lines;
        EXPECT_EQ(platform.previews[0].size(), pageCount) << lines;
    }
}

TEST_F(MemoPrint, FooterCarriesThePageNumberOnRowSixtyFour) {
    MEMOPRT(numberedLines(60), "Registro", {}, true, true);
    const auto pages = printedRows();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].front(), (std::pair<int, std::string>{3, "riga 1"}));
    EXPECT_EQ(pages[0].back(), (std::pair<int, std::string>{64, "- 1 -"}));
    EXPECT_EQ(pages[1].back(), (std::pair<int, std::string>{64, "- 2 -"}));
    EXPECT_EQ(platform.previews[0][0].texts().back().align, Align::Centre);
}

TEST_F(MemoPrint, StraightPrintingUsesCourierAndShowsNoPreview) {
    MEMOPRT("uno\ndue", "Registro", {}, false, false);
    EXPECT_TRUE(platform.previews.empty());
    ASSERT_EQ(platform.log.printed.size(), 1u);
    EXPECT_EQ(platform.log.documents, std::vector<std::string>{"Registro"});
    const TextItem first = platform.log.printed[0].texts().front();
    EXPECT_EQ(first.font.family, "Courier New");
    EXPECT_EQ(first.font.height, 83);
    EXPECT_EQ(platform.log.documentsEnded, 1);
}

TEST(MemoLines, SplitAtLineBreaksAndWrapLongLines) {
    const std::string words = std::string(250, 'a') + " bbbbbbbbbb cc";
    const std::string solid(300, 'x');
    const std::string accented = std::string(253, 'a') + "è è";
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{"uno\r\ndue\nTre\r", {"uno", "due", "Tre", ""}}, Case{"", {""}},
                          Case{words, {std::string(250, 'a'), "bbbbbbbbbb cc"}},
                          Case{solid, {std::string(254, 'x'), std::string(46, 'x')}},
                          Case{accented, {std::string(253, 'a') + "è", "è"}}}) {
        EXPECT_EQ(memoLines(c.text), c.lines) << c.text.substr(0, 20);
    }
}

}  // namespace
