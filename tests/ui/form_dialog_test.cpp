#include "ui/form_dialog.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

#include "reports/search_form.h"
#include "reports/totals_form.h"
#include "support/forms/combo_blanking.h"
#include "support/forms/form_presenter.h"
#include "support/forms/refresh_all.h"
#include "support/forms/sample_form.h"
#include "testing/scripted_port.h"
#include "ui/gui_helpers.h"
#include "ui/picture_edit.h"
#include "ui/qt_user_port.h"

namespace {

using namespace zup::support;
using zup::testing::PortEvent;
using zup::testing::ScriptedPort;
using zup::ui::FormDialog;
using zup::ui::PictureEdit;

// A movement-like reaction: picking a category moves the value date and refreshes.
class ValueDatePresenter : public FormPresenter {
  public:
    void onChange(Form& form, FormControl& control) override {
        if (control.id() != 103) return;
        form.setValue(104, *Date::fromYmd(2024, 4, 2));
        REFRESHALL(form);
    }
};

class FormDialogTest : public testing::Test {
  protected:
    FormDialogTest() : form(zup::testing::sampleEntryForm()) {
        form.setItems(103, {"Bonifico", "Assegno emesso"});
        form.setValue(103, std::string("Bonifico"));
        form.setItems(105, {"1234", "5678"});
    }
    void show() {
        dialog = std::make_unique<FormDialog>(form, presenter);
        ASSERT_TRUE(zup::testing::showActive(*dialog));
    }
    PictureEdit* edit(int id) const { return static_cast<PictureEdit*>(dialog->widgetFor(id)); }
    void typeInto(int id, const QString& keys) {
        QWidget* widget = dialog->widgetFor(id);
        widget->setFocus();
        QTest::keyClicks(widget, keys);
    }

    ScriptedPort port;  // the messages of the rules
    ValueDatePresenter presenter;
    Form form;
    std::unique_ptr<FormDialog> dialog;
};

TEST_F(FormDialogTest, LaysOutTheTemplateInDialogUnitsOfItsFont) {
    show();
    const auto& units = dialog->units();
    EXPECT_GT(units.averageCharWidth(), 0);
    EXPECT_EQ(dialog->size(), units.toPixels(200, 150));
    EXPECT_EQ(edit(101)->geometry(), units.toPixels(DialogRect{60, 10, 50, 13}));
    EXPECT_EQ(edit(102)->alignment() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(dialog->windowTitle(), "Prova");
    auto* confirm = static_cast<QPushButton*>(dialog->widgetFor(201));
    EXPECT_TRUE(confirm->isDefault());
    EXPECT_EQ(confirm->text(), "&Conferma");
    EXPECT_EQ(dialog->focusWidget(), edit(101));
}

TEST_F(FormDialogTest, TypingIsLimitedByThePicture) {
    show();
    struct Case {
        int id;
        const char* keys;
        const char* shown;
    };
    for (const Case& c :
         {Case{102, "12a3,456", "123,45"}, Case{106, "abc def ghijkl", "ABC DEF GH"},
          Case{104, "31022024", "31/02/2024"}, Case{101, "1203xx24", "12/03/24  "}}) {
        SCOPED_TRACE(c.keys);
        typeInto(c.id, c.keys);
        EXPECT_EQ(edit(c.id)->fieldText(), c.shown);
        EXPECT_EQ(form.control(c.id).shown, c.shown);
    }
    EXPECT_EQ(form.number(102).roundedUnits(2), 12345);
    EXPECT_EQ(form.text(106), "ABC DEF GH");
    EXPECT_EQ(form.date(101), *Date::fromYmd(2024, 3, 12));
    EXPECT_TRUE(form.modified);
}

TEST_F(FormDialogTest, PasteKeepsWhatThePictureAllowsAndNothingElse) {
    show();
    struct Case {
        int id;
        const char* pasted;
        const char* shown;
    };
    for (const Case& c :
         {Case{102, "1.234,56", "1.234,56"}, Case{102, "dodici", ""},
          Case{106, "troppo lungo per il campo", ""}, Case{106, "riga\nnuova", "RIGA NUOVA"}}) {
        SCOPED_TRACE(c.pasted);
        edit(c.id)->clear();
        edit(c.id)->setFocus();
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(edit(c.id), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit(c.id)->text(), c.shown);
    }
}

TEST_F(FormDialogTest, KeypadDecimalKeyGivesTheFieldsDecimalPoint) {
    show();
    edit(102)->setFocus();
    QTest::keyClicks(edit(102), "12");
    QTest::keyClick(edit(102), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(edit(102), "5");
    EXPECT_EQ(edit(102)->text(), "12,5");
    EXPECT_EQ(form.number(102).roundedUnits(2), 1250);
}

TEST_F(FormDialogTest, CloseBoxWithoutChangesClosesAtOnce) {
    show();
    dialog->close();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(port.messages().empty());
    EXPECT_EQ(form.result(), 0);
}

TEST_F(FormDialogTest, CloseBoxWithChangesAsksAndNoKeepsTheDialog) {
    show();
    typeInto(106, "nota");
    port.answer(false);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Annullo le modifiche?"});
    EXPECT_EQ(QApplication::focusWidget(), edit(106));

    port.answer(true);
    QTest::keyClick(edit(106), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(form.result(), 0);
}

TEST_F(FormDialogTest, AnsweringNoGivesTheFocusBackWithTheCaretWhereItWas) {
    show();
    typeInto(106, "nota");
    edit(106)->setCursorPosition(2);
    port.answer(false);
    dialog->close();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit(106));
    EXPECT_EQ(edit(106)->selectedText().toStdString(), "");
    EXPECT_EQ(edit(106)->cursorPosition(), 2);
    QTest::keyClicks(edit(106), "X");
    EXPECT_EQ(edit(106)->text().toStdString().substr(0, 5), "NOXTA");
}

TEST_F(FormDialogTest, AnAltLetterNoCaptionUnderlinesChangesNothing) {
    show();
    struct Case {
        int id;
        Qt::Key key;
    };
    for (const Case c : {Case{106, Qt::Key_X}, Case{101, Qt::Key_1}, Case{103, Qt::Key_A}}) {
        SCOPED_TRACE(c.id);
        QWidget* widget = dialog->widgetFor(c.id);
        widget->setFocus();
        QTest::keyClick(widget, c.key, Qt::AltModifier);
    }
    EXPECT_EQ(edit(106)->text().trimmed().toStdString(), "");
    EXPECT_EQ(edit(101)->text().toStdString(), "//");
    EXPECT_EQ(static_cast<QComboBox*>(dialog->widgetFor(103))->currentText(), "Bonifico");
    EXPECT_FALSE(form.modified);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(FormDialogTest, FailedCheckShowsTheFieldRedWhileTheMessageIsUp) {
    show();
    typeInto(101, "12032024");
    typeInto(102, "10");
    typeInto(104, "31022024");
    const QColor normal = edit(104)->palette().color(QPalette::Base);
    QColor whileShown;
    port.onMessage = [&](const PortEvent&) {
        whileShown = edit(104)->palette().color(QPalette::Base);
    };
    QTest::mouseClick(dialog->widgetFor(201), Qt::LeftButton);

    EXPECT_EQ(port.messages(), std::vector<std::string>{"Data non valida."});
    EXPECT_EQ(whileShown, QColor(255, 0, 0));
    EXPECT_EQ(edit(104)->palette().color(QPalette::Base), normal);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit(104));
    EXPECT_TRUE(form.date(104).isEmpty());  // nothing stored
}

TEST_F(FormDialogTest, ConfirmClosesWithResultOne) {
    show();
    typeInto(101, "12032024");
    typeInto(102, "1234,5");
    QTest::keyClick(edit(102), Qt::Key_Return);  // the default button
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.number(102).roundedUnits(2), 123450);
}

TEST_F(FormDialogTest, RefreshAllShowsChangedValuesAndLeavesTypingAlone) {
    show();
    auto* category = static_cast<QComboBox*>(dialog->widgetFor(103));
    category->setFocus();
    category->activated(1);  // as a pick from the list
    EXPECT_EQ(edit(104)->fieldText(), "02/04/2024");

    typeInto(102, "12,5");
    const int caret = edit(102)->cursorPosition();
    REFRESHALL(form);
    EXPECT_EQ(edit(102)->text(), "12,5");
    EXPECT_EQ(edit(102)->cursorPosition(), caret);

    form.setValue(102, Numeric::scaled(700, 2));
    REFRESHALL(form);
    EXPECT_EQ(edit(102)->text(), "7,00");
}

TEST_F(FormDialogTest, DisabledComboBoxIsBlankAndGetsItsTextBack) {
    show();
    auto* cheque = static_cast<QComboBox*>(dialog->widgetFor(105));
    cheque->setFocus();
    QTest::keyClicks(cheque->lineEdit(), "1234001");
    EXPECT_EQ(form.text(105), "1234001");
    edit(106)->setFocus();

    CTLDISABLE(form.control(105));
    EXPECT_FALSE(cheque->isEnabled());
    EXPECT_EQ(cheque->currentText(), "");
    CTLENABLE(form.control(105));
    EXPECT_TRUE(cheque->isEnabled());
    EXPECT_EQ(cheque->currentText(), "1234001");
    EXPECT_EQ(form.text(105), "1234001");
}

TEST(FormDialogKinds, FramesRadiosBitmapsLabelsAndTextBlocks) {
    ScriptedPort port;
    FormTemplate layout{.name = "VARI", .caption = "Vari", .width = 220, .height = 150};
    layout.controls = {
        {.kind = ControlKind::GroupFrame,
         .caption = "Intervallo di stampa",
         .rect = {5, 5, 120, 50}},
        {.id = 102,
         .kind = ControlKind::RadioButton,
         .caption = "Tutte",
         .rect = {10, 17, 60, 10},
         .variable = "nRange"},
        {.id = 103,
         .kind = ControlKind::RadioButton,
         .caption = "Selezione",
         .rect = {10, 32, 60, 10},
         .variable = "nRange"},
        {.id = 104, .kind = ControlKind::Bitmap, .caption = "VELT", .rect = {140, 5, 32, 32}},
        {.id = 105, .kind = ControlKind::Label, .rect = {140, 45, 70, 10}, .variable = "cVer"},
        {.id = 106,
         .kind = ControlKind::MultiLineText,
         .rect = {5, 60, 210, 60},
         .font = {.family = "Courier New", .points = 10}},
        {.id = 201,
         .kind = ControlKind::PushButton,
         .caption = "&Chiudi",
         .rect = {5, 130, 50, 14}},
    };
    Form form(layout);
    form.setValue(102, true);
    form.setValue(105, std::string("Versione: 1.43"));
    form.setValue(106, std::string("SALDO      1.234,56\r\nTOTALE     9.999,00"));
    FormPresenter presenter;
    FormDialog dialog(form, presenter);
    ASSERT_TRUE(zup::testing::showActive(dialog));

    auto* all = static_cast<QRadioButton*>(dialog.widgetFor(102));
    auto* range = static_cast<QRadioButton*>(dialog.widgetFor(103));
    EXPECT_TRUE(all->isChecked());
    QTest::mouseClick(range, Qt::LeftButton);
    EXPECT_TRUE(range->isChecked());
    EXPECT_FALSE(all->isChecked());
    EXPECT_TRUE(form.checked(103));
    EXPECT_FALSE(form.checked(102));
    EXPECT_TRUE(form.modified);
    EXPECT_EQ(dialog.findChild<QGroupBox*>()->title(), "Intervallo di stampa");

    auto* bitmap = static_cast<QLabel*>(dialog.widgetFor(104));
    EXPECT_FALSE(bitmap->pixmap().isNull());
    auto* version = static_cast<QLabel*>(dialog.widgetFor(105));
    EXPECT_EQ(version->text(), "Versione: 1.43");
    form.setValue(105, std::string("Versione: 1.44"));
    REFRESHALL(form);
    EXPECT_EQ(version->text(), "Versione: 1.44");

    auto* text = static_cast<QPlainTextEdit*>(dialog.widgetFor(106));
    EXPECT_EQ(text->toPlainText(), "SALDO      1.234,56\nTOTALE     9.999,00");
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(QFontInfo(text->font()).fixedPitch());
}

TEST(FormDialogFolder, FailingFieldBringsItsPageToTheFront) {
    ScriptedPort port;
    Form form(zup::testing::sampleFolderForm());
    FormPresenter presenter;
    FormDialog dialog(form, presenter);
    ASSERT_TRUE(zup::testing::showActive(dialog));
    auto* tabs = static_cast<QTabWidget*>(dialog.widgetFor(102));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Secondo");
    form.control(401).owner->userEdit(form.control(401), "31/02/2024");
    dialog.widgetFor(201)->setFocus();
    QTest::mouseClick(dialog.widgetFor(201), Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), dialog.widgetFor(401));
}

TEST(FormDialogPort, RunsModallyThroughTheUserPort) {
    zup::ui::QtUserPort port;
    Form form(zup::testing::sampleEntryForm(false));
    FormPresenter presenter;
    zup::testing::whenModalShows([](QWidget* modal) {
        // The first field is ready for typing as the dialog opens; Tab moves on.
        QTest::keyClicks(modal->focusWidget(), "05042024");
        QTest::keyClick(modal->focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(modal->focusWidget(), "7");
        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(userPort().runForm(form, presenter), 1);
    EXPECT_EQ(form.date(101), *Date::fromYmd(2024, 4, 5));
    EXPECT_EQ(form.number(102).roundedUnits(2), 700);
}

TEST(FormDialogPort, AFailingReactionClosesTheDialogAndReachesTheCaller) {
    zup::ui::QtUserPort port;
    class Failing : public FormPresenter {
      public:
        void onChange(Form&, FormControl& control) override {
            if (control.id() == 106) throw std::runtime_error("abbandono");
        }
    };
    Form form(zup::testing::sampleEntryForm(false));
    Failing presenter;
    zup::testing::whenModalShows([](QWidget* modal) {
        QWidget* note = static_cast<FormDialog*>(modal)->widgetFor(106);
        note->setFocus();
        QTest::keyClicks(note, "x");
    });
    EXPECT_THROW(userPort().runForm(form, presenter), std::runtime_error);
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The lines of a result text: `count` lines of `width` characters.
std::string resultLines(int count, int width) {
    std::string text;
    for (int line = 0; line < count; ++line) {
        std::string row = std::to_string(line);
        row.append(static_cast<std::size_t>(width) - row.size(), '-');
        text += row + "\r\n";
    }
    return text;
}

// The totals of an account: nine lines, every one on screen as the dialog opens.
TEST(FormDialogResult, TheTotalsShowEveryLineWithoutScrolling) {
    ScriptedPort port;
    Form form(zup::reports::totalsForm());
    form.setValue(zup::reports::kTotalsText, resultLines(9, 42));
    FormPresenter presenter;
    FormDialog dialog(form, presenter);
    ASSERT_TRUE(zup::testing::showActive(dialog));
    auto* text = static_cast<QPlainTextEdit*>(dialog.widgetFor(zup::reports::kTotalsText));
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0);
    // The buttons stay below the text.
    EXPECT_GT(dialog.widgetFor(kConfirmButton)->y(), text->geometry().bottom());
}

// A search result of 120 columns and many lines: as large as the screen lets it be, and the
// user may resize and maximise it, the text following the window and the buttons its bottom.
TEST(FormDialogResult, ASearchResultIsBoundedByTheScreenAndFollowsTheWindowsSize) {
    ScriptedPort port;
    Form form(zup::reports::searchResultForm(200));
    form.setValue(zup::reports::kResultTextField, resultLines(200, 120));
    FormPresenter presenter;
    FormDialog dialog(form, presenter);
    ASSERT_TRUE(zup::testing::showActive(dialog));
    const QSize screen = dialog.screen()->availableGeometry().size();
    EXPECT_LE(dialog.frameGeometry().width(), screen.width());
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    EXPECT_GT(dialog.width(), screen.width() * 9 / 10);  // it takes the screen's width
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_LT(dialog.minimumSize().width(), dialog.maximumSize().width());
    EXPECT_LT(dialog.minimumSize().height(), dialog.maximumSize().height());

    QWidget* text = dialog.widgetFor(zup::reports::kResultTextField);
    QWidget* print = dialog.widgetFor(zup::reports::kResultPrintButton);
    const QRect textBefore = text->geometry();
    const QPoint printBefore = print->pos();
    const QSize before = dialog.size();
    dialog.resize(before - QSize(100, 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(text->geometry(), textBefore.adjusted(0, 0, -100, -60));
    EXPECT_EQ(print->pos(), printBefore - QPoint(0, 60));
    dialog.showMaximized();
    QCoreApplication::processEvents();
    EXPECT_EQ(text->width() - textBefore.width(), dialog.width() - before.width());
    EXPECT_EQ(print->y() - printBefore.y(), dialog.height() - before.height());
}

}  // namespace
