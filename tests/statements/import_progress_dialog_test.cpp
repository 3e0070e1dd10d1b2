#include "statements/import_progress_dialog.h"

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QtTest/QTest>

namespace zup::statements {
namespace {

TEST(ImportProgressDialog, TheBarFollowsTheStepsAndEscapeStopsTheWork) {
    ImportProgressDialog progress(nullptr);
    progress.stage(kWritingMessage, 200);
    EXPECT_TRUE(progress.reached(100));
    QProgressDialog& window = *progress.window();
    EXPECT_EQ(window.labelText(), kWritingMessage);
    EXPECT_NEAR(window.value(), window.maximum() / 2, 1);
    // Byte counts of large files do not overflow the bar.
    progress.stage(kReadingMessage, std::size_t{6} << 32);
    EXPECT_TRUE(progress.reached(std::size_t{3} << 32));
    EXPECT_NEAR(window.value(), window.maximum() / 2, 1);

    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(progress.reached(std::size_t{4} << 32));
    progress.finish();
    EXPECT_FALSE(window.isVisible());
}

TEST(ImportProgressDialog, ALargeFileShowsTheWindowFromItsStartUntilItsCellsAreRead) {
    ImportProgressDialog progress(nullptr);
    QProgressDialog& window = *progress.window();
    progress.stage(kReadingMessage, 4096);
    EXPECT_FALSE(window.isVisible());  // a small file: only if it takes long
    progress.finish();

    progress.stage(kReadingMessage, std::size_t{3} << 20);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(progress.reached(std::size_t{1} << 20));
    EXPECT_GT(window.maximum(), 0);
    // Every byte read: the cells are still to be read from them.
    EXPECT_TRUE(progress.reached(std::size_t{3} << 20));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.maximum(), 0);
    // The next stage has its bar again.
    progress.stage(kCheckingMessage, 100);
    EXPECT_GT(window.maximum(), 0);
    EXPECT_TRUE(progress.reached(50));
    window.cancel();
    EXPECT_FALSE(progress.reached(60));
    progress.finish();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace zup::statements
