#include "reports/tprinter.h"

#include <gtest/gtest.h>

#include "reports/fake_print_platform.h"
#include "reports/page_grid.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::reports;
using zup::testing::FakePrintPlatform;
using zup::testing::ScriptedPort;

void printPages(TPrinter& job, int count) {
    const PrintFont font = job.CreateFont("Arial", 10);
    for (int page = 1; page <= count; ++page) {
        job.StartPage();
        job.Say(100, 100, "pagina " + std::to_string(page), font);
        job.Line(200, 0, 200, 4800);
        job.FillRect(300, 0, 400, 4800, kLightGrey);
        job.EndPage();
    }
}

class PrintJob : public testing::Test {
  protected:
    ScriptedPort port;
    FakePrintPlatform platform;
};

TEST_F(PrintJob, MissingPrinterIsReportedAndTheJobIsHarmless) {
    for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
             {"Magazzino", "Impossibile trovare la stampante Magazzino."},
             {"", "Impossibile trovare la stampante ."}}) {
        if (name.empty()) platform.current = "spenta";
        port.clear();
        TPrinter job("Saldo", true, name);
        EXPECT_EQ(port.messages(), std::vector<std::string>{message});
        EXPECT_FALSE(job.hasDevice());
        printPages(job, 2);
        job.SayFooter(job.CreateFont("Arial", 10));
        EXPECT_TRUE(job.pages().empty());
        EXPECT_EQ(job.page(), 3);
        job.Preview();
        EXPECT_TRUE(platform.previews.empty());
        EXPECT_EQ(platform.openProgressWindows, 0);
    }
}

TEST_F(PrintJob, PreviewModeRecordsPagesUntilTheJobEnds) {
    TPrinter job("Saldo", true);
    EXPECT_EQ(job.printerName(), "Ufficio");
    EXPECT_EQ(job.nHorzRes(), 4800);
    EXPECT_EQ(job.nVertRes(), 6600);
    EXPECT_EQ(job.nLogPixelY(), 600);
    EXPECT_EQ(platform.openProgressWindows, 1);
    printPages(job, 3);
    EXPECT_EQ(platform.progressPages, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(job.pages().size(), 3u);
    const RecordedPage& second = job.pages()[1];
    ASSERT_EQ(second.items.size(), 3u);
    EXPECT_EQ(std::get<TextItem>(second.items[0]).text, "pagina 2");
    EXPECT_EQ(std::get<LineItem>(second.items[1]), (LineItem{200, 0, 200, 4800, Pen{}}));
    EXPECT_EQ(std::get<RectItem>(second.items[2]), (RectItem{300, 0, 400, 4800, kLightGrey}));
    EXPECT_TRUE(platform.log.printed.empty());

    job.Preview();
    ASSERT_EQ(platform.previews.size(), 1u);
    EXPECT_EQ(platform.previews[0].size(), 3u);
    EXPECT_TRUE(job.ended());
    EXPECT_TRUE(job.pages().empty());
    EXPECT_EQ(platform.openProgressWindows, 0);
}

TEST_F(PrintJob, StraightPrintingIsOneSpoolerDocument) {
    {
        TPrinter job("Riepilogo", false, "PDF");
        printPages(job, 2);
        EXPECT_EQ(platform.log.documentsEnded, 0);
    }
    EXPECT_EQ(platform.log.documents, std::vector<std::string>{"Riepilogo"});
    EXPECT_EQ(platform.log.printed.size(), 2u);
    EXPECT_EQ(platform.log.documentsEnded, 1);
}

TEST_F(PrintJob, CancelStopsLaterPagesButKeepsTheFirstOnes) {
    platform.cancelAtPage = 3;
    TPrinter job("Lungo", true);
    printPages(job, 5);
    EXPECT_TRUE(job.cancelled());
    EXPECT_EQ(platform.progressPages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(job.page(), 6);
    job.Preview();
    ASSERT_EQ(platform.previews.size(), 1u);
    EXPECT_EQ(platform.previews[0].size(), 2u);

    platform.log = {};
    platform.cancelAtPage = 2;
    TPrinter straight("Lungo", false);
    printPages(straight, 4);
    straight.End();
    EXPECT_EQ(platform.log.printed.size(), 1u);
    EXPECT_EQ(platform.log.documentsEnded, 1);
}

TEST_F(PrintJob, AJobWithoutPagesShowsNoPreview) {
    TPrinter job("Vuoto", true);
    job.Preview();
    EXPECT_TRUE(platform.previews.empty());
    EXPECT_TRUE(job.ended());
    EXPECT_EQ(platform.openProgressWindows, 0);
}

TEST_F(PrintJob, DrawingOutsideAPageIsIgnored) {
    TPrinter job("Prova", true);
    const PrintFont font = job.CreateFont("Arial", 10);
    job.Say(0, 0, "fuori", font);
    job.StartPage();
    job.Say(0, 0, "dentro", font);
    job.EndPage();
    job.Line(0, 0, 1, 1);
    ASSERT_EQ(job.pages().size(), 1u);
    EXPECT_EQ(job.pages()[0].items.size(), 1u);
}

TEST_F(PrintJob, OrientationOfTheSharedSetUp) {
    EXPECT_TRUE(PSETUP());
    PRNLANDSCAPE();
    {
        TPrinter job("Ricerca", true);
        EXPECT_GT(job.nHorzRes(), job.nVertRes());
    }
    PRNPORTRAIT();
    TPrinter job("Saldo", true);
    EXPECT_LT(job.nHorzRes(), job.nVertRes());
    platform.confirmSetup = false;
    EXPECT_FALSE(PSETUP());
}

}  // namespace
