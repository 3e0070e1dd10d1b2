#include "ui/wait_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "support/message_service.h"
#include "ui/form_dialog.h"
#include "ui/gui_helpers.h"
#include "ui/key_state.h"
#include "ui/qt_user_port.h"

namespace {

using zup::ui::TMsgBox;

QFontMetrics waitMetrics() {
    QFont font("Arial");
    font.setPixelSize(15);
    return QFontMetrics(font);
}

class WaitWindow : public testing::Test {
  protected:
    WaitWindow() {
        zup::ui::KeyState::install();
        EXPECT_TRUE(zup::testing::showActive(main));
    }
    QWidget main;
};

TEST_F(WaitWindow, IsSizedFromItsMeasuredText) {
    const QString text = "Elaborazione in corso...";
    TMsgBox box(text, "Attendere", std::nullopt, std::nullopt, false);
    const QFontMetrics metrics = waitMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    QWidget* window = box.window();
    EXPECT_EQ(window->windowTitle(), "Attendere");
    EXPECT_EQ(window->size(), QSize(textWidth + 110, 7 * metrics.height()));
    EXPECT_EQ(box.textLabel()->geometry().topLeft(), QPoint(65, 25));
    EXPECT_EQ(box.textLabel()->width(), textWidth + 20);
    EXPECT_EQ(box.textLabel()->text(), text);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(box.progressBar(), nullptr);
}

TEST_F(WaitWindow, ProgressBarAddsALineAndSitsAtTheBottom) {
    TMsgBox box("Copia in corso.", "Attendere", 0, 50, false);
    const QFontMetrics metrics = waitMetrics();
    const int textWidth = metrics.horizontalAdvance("Copia in corso.");
    const QSize size = box.window()->size();
    EXPECT_EQ(size, QSize(textWidth + 5 + 110, 8 * metrics.height()));
    ASSERT_NE(box.progressBar(), nullptr);
    EXPECT_EQ(box.progressBar()->geometry(), QRect(15, size.height() - 60, size.width() - 35, 20));
    box.SetPos(20);
    EXPECT_EQ(box.progressBar()->value(), 20);
    EXPECT_EQ(box.progressBar()->maximum(), 50);
}

TEST_F(WaitWindow, NewTextResizesAroundTheCentre) {
    TMsgBox box("Breve", "Attendere", 0, 10, false);
    QWidget* window = box.window();
    const QRect before = window->geometry();
    const QString longer = "Il sistema è momentaneamente occupato...";
    box.SetMsg(longer);
    const int textWidth = waitMetrics().horizontalAdvance(longer);
    const QRect after = window->geometry();
    EXPECT_EQ(after.width(), textWidth + 108);
    EXPECT_EQ(after.height(), before.height());
    EXPECT_LE(std::abs(after.center().x() - before.center().x()), 1);
    EXPECT_EQ(after.y(), before.y());
    EXPECT_EQ(box.textLabel()->width(), textWidth);
    EXPECT_EQ(box.textLabel()->text(), longer);
    EXPECT_EQ(box.progressBar()->width(), after.width() - 35);

    box.SetMsg("Fine");  // and narrows again, still centred
    EXPECT_LE(std::abs(window->geometry().center().x() - before.center().x()), 1);
}

TEST_F(WaitWindow, ActiveWindowTakesNoInputUntilTheEnd) {
    auto box = std::make_unique<TMsgBox>("Attendere prego", "Attendere", std::nullopt, std::nullopt,
                                         false);
    EXPECT_EQ(box->disabledWindow(), &main);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(box->window()->isVisible());
    box->End();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(box->window()->isVisible());
}

TEST_F(WaitWindow, LeavesAWindowDisabledByOthersToThem) {
    main.setEnabled(false);
    TMsgBox box("Spegnere tutti i terminali...", "Attenzione", std::nullopt, std::nullopt, false);
    box.End();
    EXPECT_FALSE(main.isEnabled());
    main.setEnabled(true);
}

TEST_F(WaitWindow, CannotBeClosedWhileEscapeIsHeld) {
    TMsgBox box("Attendere prego", "Attendere", std::nullopt, std::nullopt, false);
    QWidget* window = box.window();
    QTest::keyPress(window, Qt::Key_Escape);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    QTest::keyRelease(window, Qt::Key_Escape);
    EXPECT_TRUE(window->close());
}

TEST_F(WaitWindow, PrintingVariantCountsPages) {
    TMsgBox box("", "Attendere", std::nullopt, std::nullopt, true);
    auto* dialog = box.printDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Attendere");
    EXPECT_EQ(dialog->height(), dialog->units().y(62) - 33);
    EXPECT_FALSE(dialog->widgetFor(201)->isVisible());
    auto* page = static_cast<QLabel*>(dialog->widgetFor(102));
    EXPECT_EQ(page->text(), "");
    bool labelled = false;
    for (auto* label : dialog->findChildren<QLabel*>())
        labelled |= label->text() == "Sto stampando la pagina n.:";
    EXPECT_TRUE(labelled);
    box.SetMsg("3", true);
    EXPECT_EQ(page->text(), "3");
    EXPECT_FALSE(main.isEnabled());
    box.End();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(WaitWindow, MessageServiceDrivesItThroughThePort) {
    zup::ui::QtUserPort port;
    zup::support::POPMSG("Copia in corso.");
    ASSERT_NE(port.waitWindow(), nullptr);
    EXPECT_EQ(port.waitWindow()->textLabel()->text(), "Copia in corso.");
    zup::support::POPMSG("Cancellazione in corso.", {.update = true});
    EXPECT_EQ(port.waitWindow()->textLabel()->text(), "Cancellazione in corso.");
    zup::support::POPMSG(std::nullopt);
    EXPECT_EQ(port.waitWindow(), nullptr);
    EXPECT_TRUE(main.isEnabled());
}

}  // namespace
