/*
 * Tests the print-preview window: its title, status text and toolbar commands, and paging by
 * commands, keys, wheel and scroll bar. It also covers zooming on a clicked point, and how
 * Preview() hides the windows it opens over and shows them again when the preview closes. The
 * fixture installs the print platform and sets the application name that the title starts with. It
 * offers helpers that send key and wheel events straight to a widget, and keeps a ScriptedPort
 * alive for each test.
 */
#include "ui/preview_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include "reports/page_grid.h"
#include "testing/scripted_port.h"
#include "ui/gui_helpers.h"
#include "ui/preview_page_view.h"
#include "ui/print_qt_platform.h"
#include "ui/print_test_support.h"

namespace {

using namespace zup::reports;
using zup::testing::jobWithPages;
using zup::testing::ScriptedPort;
using zup::ui::PreviewPageView;
using zup::ui::PreviewWindow;

class Preview : public testing::Test {
  protected:
    Preview() {
        zup::ui::installPrintPlatform();
        // The window title is this name, then " - ", then the job's name.
        QApplication::setApplicationName("ZUP - Brivatta");
    }
    void press(QWidget* target, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void wheel(PreviewPageView* view, int notches) {
        const QPointF at(10, 10);
        // Each notch is 120 angle-delta units, the standard wheel step. The event goes to the
        // viewport, which is where a scroll area receives wheel events.
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }
    ScriptedPort port;
};

TEST_F(Preview, WindowTitleStatusAndCommands) {
    auto job = jobWithPages(2, "Saldo");
    PreviewWindow window(*job);
    EXPECT_EQ(window.windowTitle(), "ZUP - Brivatta - Saldo");
    bool status = false;
    // The status text may sit in any label of the status bar, so all of them are searched.
    for (QLabel* label : window.statusBar()->findChildren<QLabel*>())
        status |= label->text() == "Anteprima di stampa";
    EXPECT_TRUE(status);
    for (const auto& [bitmap, tip] :
         std::vector<std::pair<QString, QString>>{{"TOP", "Prima pagina"},
                                                  {"PREVIOUS", "Pagina precedente"},
                                                  {"NEXT", "Pagina successiva"},
                                                  {"BOTTOM", "Ultima pagina"},
                                                  {"ZOOM", "Zoom"},
                                                  {"PRINT", "Stampa documento"},
                                                  {"SAVEPDF", "Salva come PDF"},
                                                  {"SENDMAIL", "Invia PDF per email"},
                                                  {"EXIT", "Esci dall'anteprima di stampa"}}) {
        // Commands are looked up by bitmap name; each must carry its Italian tooltip and a
        // non-null icon.
        QAction* action = window.command(bitmap);
        ASSERT_NE(action, nullptr) << bitmap.toStdString();
        EXPECT_EQ(action->toolTip(), tip);
        EXPECT_FALSE(action->icon().isNull()) << bitmap.toStdString();
    }
    EXPECT_EQ(window.pageIndicator(), "Pagina: 1 di 2");
}

TEST_F(Preview, CommandsTurnPages) {
    struct Case {
        int pages;
        std::vector<const char*> commands;
        std::vector<int> shown;
    };
    // With one page every command stays on page 1. With four, NEXT past the end stays on 4 and
    // PREVIOUS before the start stays on 1.
    for (const Case& c : {Case{1, {"NEXT", "BOTTOM", "PREVIOUS", "TOP"}, {1, 1, 1, 1}},
                          Case{4,
                               {"NEXT", "NEXT", "BOTTOM", "NEXT", "PREVIOUS", "TOP", "PREVIOUS"},
                               {2, 3, 4, 4, 3, 1, 1}}}) {
        auto job = jobWithPages(c.pages, "Riepilogo");
        PreviewWindow window(*job);
        for (std::size_t i = 0; i < c.commands.size(); ++i) {
            window.command(c.commands[i])->trigger();
            EXPECT_EQ(window.view()->page(), c.shown[i]) << c.pages << ' ' << c.commands[i];
        }
        EXPECT_EQ(window.pageIndicator(),
                  QString("Pagina: %1 di %2").arg(c.shown.back()).arg(c.pages));
    }
}

TEST_F(Preview, KeysWheelAndScrollBarTurnPagesWhenNotZoomed) {
    auto job = jobWithPages(5, "Riepilogo");
    PreviewWindow window(*job);
    window.resize(800, 600);
    PreviewPageView* view = window.view();
    // Starting from page 1: PageDown gives 2, Down 3, End 5, PageUp 4, Up 3 and Home 1. Unzoomed,
    // arrows and page keys each move by whole pages.
    const std::vector<std::pair<int, int>> keys{{Qt::Key_PageDown, 2}, {Qt::Key_Down, 3},
                                                {Qt::Key_End, 5},      {Qt::Key_PageUp, 4},
                                                {Qt::Key_Up, 3},       {Qt::Key_Home, 1}};
    for (const auto& [key, page] : keys) {
        press(view, key);
        EXPECT_EQ(view->page(), page) << key;
    }
    // Two notches down, a negative delta, go forward two pages from 1 to 3; one notch up goes back
    // to 2.
    wheel(view, -2);
    EXPECT_EQ(view->page(), 3);
    wheel(view, 1);
    EXPECT_EQ(view->page(), 2);
    // A scroll-bar value of 3 shows page 4, so the value counts pages from 0.
    view->verticalScrollBar()->setValue(3);
    EXPECT_EQ(view->page(), 4);
    EXPECT_EQ(window.pageIndicator(), "Pagina: 4 di 5");
}

TEST_F(Preview, ClickZoomsOnThePointAndArrowsThenScroll) {
    auto job = jobWithPages(3, "Riepilogo");
    PreviewWindow window(*job);
    // Narrow enough for the zoomed page to scroll both ways.
    window.resize(500, 900);
    window.show();
    PreviewPageView* view = window.view();
    const QRectF page = view->pageRect();
    // A point 40% across and 60% down the page.
    const QPointF clicked(page.left() + page.width() * 0.4, page.top() + page.height() * 0.6);
    // The same point in the job's device units, nHorzRes by nVertRes, so it can be found again on
    // the enlarged page.
    const QPointF onPage((clicked - page.topLeft()).x() / page.width() * job->nHorzRes(),
                         (clicked - page.topLeft()).y() / page.height() * job->nVertRes());
    QMouseEvent click(QEvent::MouseButtonPress, clicked, view->viewport()->mapToGlobal(clicked),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &click);
    ASSERT_TRUE(view->zoomed());
    // The clicked point of the page is now in the middle of the view.
    const QRectF zoomed = view->pageRect();
    const QPointF centre = QRectF(view->viewport()->rect()).center();
    // Maps the page point back through the zoomed page rectangle; it must land within 2 pixels of
    // the viewport's centre.
    const QPointF nowAt(zoomed.left() + onPage.x() / job->nHorzRes() * zoomed.width(),
                        zoomed.top() + onPage.y() / job->nVertRes() * zoomed.height());
    EXPECT_NEAR(nowAt.x(), centre.x(), 2);
    EXPECT_NEAR(nowAt.y(), centre.y(), 2);

    const double y = view->scrollOrigin().y();
    press(view, Qt::Key_Up);
    // Zoomed, Up scrolls by kScrollStep instead of turning the page.
    EXPECT_DOUBLE_EQ(view->scrollOrigin().y(), y - PreviewPageView::kScrollStep);
    EXPECT_EQ(view->page(), 1);
    press(view, Qt::Key_Home);
    EXPECT_EQ(view->scrollOrigin().y(), 0);
    // End scrolls below the starting position but stays on page 1; only PageDown changes the page
    // while zoomed.
    press(view, Qt::Key_End);
    EXPECT_GT(view->scrollOrigin().y(), y);
    EXPECT_EQ(view->page(), 1);
    press(view, Qt::Key_PageDown);  // paging still works when zoomed
    EXPECT_EQ(view->page(), 2);

    // ZOOM unzooms and resets the scroll origin to the top left.
    window.command("ZOOM")->trigger();
    EXPECT_FALSE(view->zoomed());
    EXPECT_EQ(view->scrollOrigin(), QPointF(0, 0));
}

TEST_F(Preview, OpensOverHiddenOwnersAndEndsTheJobWhenClosed) {
    QWidget owner;
    owner.show();
    // An active owner window for the preview to hide.
    QApplication::setActiveWindow(&owner);
    auto job = jobWithPages(2, "Saldo");
    bool ownerHidden = false;
    QString title;
    // Runs once the preview is up, while Preview() has not yet returned. It records the owner's
    // visibility and the title, then exits through the command.
    zup::testing::whenWindowShows<PreviewWindow>([&](PreviewWindow* preview) {
        ownerHidden = !owner.isVisible();
        title = preview->windowTitle();
        EXPECT_TRUE(preview->isMaximized());
        preview->command("EXIT")->trigger();
    });
    job->Preview();
    EXPECT_TRUE(ownerHidden);
    EXPECT_EQ(title, "ZUP - Brivatta - Saldo");
    EXPECT_TRUE(owner.isVisible());
    // Closing the preview ended the job and dropped its pages.
    EXPECT_TRUE(job->ended());
    EXPECT_TRUE(job->pages().empty());
}

// Esc leaves the preview as "EXIT" does, and the windows it hid come back where they were: under
// a window manager a dialog shown again came back a frame's width and a title bar lower.
TEST_F(Preview, EscClosesItAndTheOwnersComeBackWhereTheyWere) {
    QWidget main;
    main.setGeometry(100, 80, 700, 500);
    main.show();
    QDialog dialog(&main);
    dialog.resize(300, 200);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(200);  // the window manager's frames in place
    // Positions taken after the frames settle, to be compared once the preview has closed and the
    // windows are shown again.
    const QPoint mainBefore = main.pos(), dialogBefore = dialog.pos();
    auto job = jobWithPages(2, "Saldo");
    zup::testing::whenWindowShows<PreviewWindow>(
        [&](PreviewWindow* preview) { press(preview->view(), Qt::Key_Escape); });
    job->Preview();
    EXPECT_TRUE(job->ended());
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Waits again for the window manager before the positions are compared.
    QTest::qWait(200);
    EXPECT_EQ(main.pos(), mainBefore);
    EXPECT_EQ(dialog.pos(), dialogBefore);
}

}  // namespace
