/*
 * Tests the message box built for each MessageKind, and the path from POPMSG through the Qt user
 * port to a modal box and back as a boolean answer. The first test inspects boxes made directly by
 * makeMessageBox. The other tests keep a QtUserPort alive while POPMSG runs. Because the box is
 * modal, they script the click or key with whenModalShows before the call that shows it.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>

#include "support/message_service.h"
#include "ui/gui_helpers.h"
#include "ui/qt_user_port.h"

namespace {

using zup::support::MessageKind;

// Strips '&' mnemonics and sorts the captions, so the comparison ignores both shortcut letters and
// the order the style lays the buttons out in.
QStringList buttonTexts(QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons())
        texts << button->text().remove('&');
    texts.sort();
    return texts;
}

TEST(MessageBox, KindsHaveTheirItalianButtonsIconsAndDefault) {
    struct Case {
        MessageKind kind;
        QStringList buttons;
        QMessageBox::Icon icon;
        QString defaultButton;
    };
    // YesNo defaults to No, so Enter on such a box answers No; the other two kinds default to OK.
    for (const Case& c :
         {Case{MessageKind::Info, {"OK"}, QMessageBox::Information, "OK"},
          Case{MessageKind::OkCancel, {"Annulla", "OK"}, QMessageBox::Question, "OK"},
          Case{MessageKind::YesNo, {"No", "Sì"}, QMessageBox::Question, "No"}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        auto box = zup::ui::makeMessageBox(c.kind, "Attenzione", "Riga uno\r\nRiga due", nullptr);
        EXPECT_EQ(buttonTexts(*box), c.buttons);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->windowTitle(), "Attenzione");
        // The CRLF in the message comes back as a single newline.
        EXPECT_EQ(box->text(), "Riga uno\nRiga due");
        // The default button is read after show(), in the state the user meets.
        box->show();
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_EQ(box->defaultButton()->text().remove('&'), c.defaultButton);
    }
}

TEST(MessageBox, AnswersComeBackThroughTheMessageService) {
    zup::ui::QtUserPort port;
    using Kind = zup::support::MessageKind;
    struct Case {
        Kind kind;
        QMessageBox::StandardButton pressed;
        bool answer;
    };
    for (const Case& c :
         {Case{Kind::YesNo, QMessageBox::Yes, true}, Case{Kind::YesNo, QMessageBox::No, false},
          Case{Kind::OkCancel, QMessageBox::Ok, true},
          Case{Kind::OkCancel, QMessageBox::Cancel, false}}) {
        zup::testing::whenModalShows([c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // Clicks by standard-button identity rather than by caption, so the Italian captions
            // play no part in which answer is given.
            box->button(c.pressed)->click();
        });
        EXPECT_EQ(zup::support::POPMSG("Confermi la cancellazione?", c.kind), c.answer);
    }
}

TEST(MessageBox, EscapeOnAYesNoQuestionMeansNo) {
    zup::ui::QtUserPort port;
    // Escape goes to the modal itself, and the expected result of a YesNo question is false, the
    // same as No.
    zup::testing::whenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_FALSE(zup::support::POPMSG("Annullo le modifiche?", zup::support::MessageKind::YesNo));
}

}  // namespace

namespace {

// Both a short title and one far longer than the message "Sì." must fit beside the close box, and
// the window must offer neither minimize nor maximize.
TEST(MessageBox, ATitleLongerThanTheMessageShowsWholeBesideTheCloseBoxAlone) {
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    for (const char* title : {"Attenzione", "Attenzione: conto in uso da un altro utente"}) {
        SCOPED_TRACE(title);
        auto box = zup::ui::makeMessageBox(zup::support::MessageKind::Info, title, "Sì.", nullptr);
        ASSERT_TRUE(zup::testing::showActive(*box));
        // The caption beside the window's icon and its close box.
        EXPECT_GE(box->width(), metrics.horizontalAdvance(title) + 2 * metrics.height());
        // CustomizeWindowHint lets the window's own title-bar buttons be chosen instead of the
        // platform's default set.
        EXPECT_TRUE(box->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_FALSE(box->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
}

}  // namespace
