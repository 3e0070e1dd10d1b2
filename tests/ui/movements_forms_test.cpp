// The movement, category and cheque-book dialogs on screen (offscreen): what the user does
// with keys and clicks reaches the rules as it does on a desktop. The dialogs are also saved
// as pictures for a person to look at: in ZUP_SHOTS_DIR when set, else in the build's shots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "movements/account_fixture.h"
#include "movements/category_table.h"
#include "movements/cheque_books.h"
#include "movements/movement_entry.h"
#include "movements/movement_form.h"
#include "support/forms/field_format.h"
#include "support/text.h"
#include "support/text_codec.h"
#include "ui/browse_view.h"
#include "ui/form_dialog.h"
#include "ui/gui_helpers.h"
#include "ui/picture_edit.h"

namespace {

using namespace zup::movements;
using zup::ui::FormDialog;
using zup::ui::PictureEdit;
using zup::ui::PictureValidator;

// Messages and questions scripted, forms in the real dialog.
class DialogPort : public zup::testing::ScriptedPort {
  public:
    // Forms go to the real runFormDialog with no parent, so each test's onDialog script meets an
    // actual FormDialog while messages stay scripted.
    int runForm(zup::support::Form& form, zup::support::FormPresenter& presenter) override {
        return zup::ui::runFormDialog(form, presenter, nullptr);
    }
};

// ZUP_SHOTS_DIR wins over BUILD_SHOTS; with neither set nothing is written. The folder is created
// when missing, and a failed save fails the test.
void keep(QWidget& dialog, const QString& name) {
    QString folder = qEnvironmentVariable("ZUP_SHOTS_DIR");
#ifdef BUILD_SHOTS
    if (folder.isEmpty()) folder = BUILD_SHOTS;
#endif
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(dialog.grab().save(QDir(folder).filePath(name)));
}

// Runs `action` on the next form dialog as soon as it is up. The action ends the dialog as a
// user would; one it leaves open fails the test (unless it stopped at a fatal failure) and is
// closed, so that the test never hangs.
template <typename Action>
void onDialog(Action action, std::source_location where = std::source_location::current()) {
    // The caller's location comes from the default argument, evaluated at the call site, so it
    // names the test line rather than this helper.
    zup::testing::whenModalShows(
        [action](QWidget* modal) {
            auto* dialog = qobject_cast<FormDialog*>(modal);
            // A modal that is not a FormDialog, a message box for instance, is recorded as a
            // failure and closed instead of being scripted.
            if (!dialog) {
                ADD_FAILURE() << "no form dialog came up";
                modal->close();
                return;
            }
            action(*dialog);
            // The action closed the dialog itself, as a user would: nothing more to do.
            if (!dialog->isVisible()) return;
            // A fatal assertion inside the action returns early and leaves the dialog open; that
            // is already a failure, so only the close follows.
            if (!::testing::Test::HasFatalFailure()) ADD_FAILURE() << "form dialog left open";
            // done(0) ends the modal loop, so the call that opened the form returns and the test
            // goes on.
            dialog->done(0);
        },
        zup::testing::kWindowWait, where);
}

// static_cast assumes the id names a QComboBox; used only for the category and cheque fields.
QComboBox* combo(FormDialog& dialog, int id) {
    return static_cast<QComboBox*>(dialog.widgetFor(id));
}
// For a combo field, returns its editable line; otherwise the widget itself, which must then be a
// line edit.
QLineEdit* edit(FormDialog& dialog, int id) {
    QWidget* widget = dialog.widgetFor(id);
    if (auto* box = qobject_cast<QComboBox*>(widget)) return box->lineEdit();
    return static_cast<QLineEdit*>(widget);
}

// Picks a category with the arrow keys, as a user does in the closed list.
void pick(FormDialog& dialog, const QString& category) {
    QComboBox* list = combo(dialog, kCategoryField);
    list->setFocus();
    const int target = list->findText(category);
    ASSERT_GE(target, 0) << category.toStdString();
    // Steps one row at a time toward the target, so each category in between becomes current in
    // turn. For example, going from index 0 to index 4 takes four Down presses.
    while (list->currentIndex() != target)
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

// Key presses carrying each character, accented letters included, as a keyboard sends them.
void typeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Key code 0 with the character as text, so handlers that read the event's text receive
        // accented letters such as 'à' exactly as typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void typeInto(FormDialog& dialog, int id, const QString& keys) {
    QLineEdit* field = edit(dialog, id);
    field->setFocus();
    // Selecting everything first makes the typed keys replace the old contents instead of adding
    // to them.
    field->selectAll();
    typeKeys(field, keys);
}

class MovementDialogs : public zup::testing::AccountFixture {
  protected:
    MovementDialogs() {
        // Name, number and DARE or AVERE for each category; the value-date and amount-sign
        // expectations below follow from these rows.
        makeCategories({{"Prelievo bancomat", 0, "DARE"},
                        {"Accredito stipendio", 0, "AVERE"},
                        {"Assegno emesso", 0, "DARE"},
                        {"Assegno bancario versato", 3, "AVERE"},
                        {"Acquisto titoli", 2, "DARE"},
                        {"Spese società", 0, "DARE"}});
        openAccount();
        auto settings = zup::accounts::RESTOREINI(zup::accounts::settingsFile(base_));
        // Two cheque books, AB12 and 7700, and a date for the first; the cheque field's list and
        // the cheque-book dialog show these values.
        settings.set("CFG_LI01", std::string("AB12"));
        settings.set("CFG_LI02", std::string("7700"));
        settings.set("CFG_DA01", day(2024, 3, 1));
        // Written back before any dialog opens, because the dialogs read these values from the
        // account's settings file.
        zup::accounts::SAVEINI("CFG_*", zup::accounts::settingsFile(base_), settings);
    }
    std::string stored(const char* field) {
        // Trailing padding is trimmed and cp1252 is converted to UTF-8, so accented values such as
        // "società" compare against UTF-8 literals.
        return zup::support::cp1252ToUtf8(zup::support::trimRight(account().record().text(field)));
    }

    // A member, so it lives through each test; its queued answers and recorded messages are what
    // the tests script and check.
    DialogPort dialogs_;
};

TEST_F(MovementDialogs, PickingCategoriesSetsValueDateAndChequeField) {
    onDialog([](FormDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Nuovo");
        EXPECT_EQ(combo(dialog, kCategoryField)->currentText(), "Prelievo bancomat");
        EXPECT_FALSE(combo(dialog, kChequeField)->isEnabled());
        // Digits only; the date picture supplies the slashes, so the field reads 29/03/2024.
        typeInto(dialog, kDateField, "29032024");
        pick(dialog, "Acquisto titoli");
        // Acquisto titoli carries 2 in the fixture and moves the value date from Friday 29/03 to
        // Tuesday 02/04. Assegno bancario versato, with 3, gives Wednesday 03/04. Categories with
        // 0 keep the movement date.
        EXPECT_EQ(edit(dialog, kValueDateField)->text(), "02/04/2024");
        pick(dialog, "Assegno emesso");
        EXPECT_EQ(edit(dialog, kValueDateField)->text(), "29/03/2024");
        EXPECT_TRUE(combo(dialog, kChequeField)->isEnabled());
        // The number typed here is kept while a category with no cheque blanks and disables the
        // field, and comes back when Assegno emesso is picked again.
        typeInto(dialog, kChequeField, "445566");
        pick(dialog, "Assegno bancario versato");
        EXPECT_FALSE(combo(dialog, kChequeField)->isEnabled());
        EXPECT_EQ(combo(dialog, kChequeField)->currentText(), "");
        EXPECT_EQ(edit(dialog, kValueDateField)->text(), "03/04/2024");
        pick(dialog, "Assegno emesso");
        EXPECT_EQ(combo(dialog, kChequeField)->currentText(), "445566");
        // Typed with a decimal comma; Assegno emesso is a DARE category, so the stored amount is
        // negative, -1234.50.
        typeInto(dialog, kAmountField, "1234,5");
        // Button 201 confirms the form, so MOVIMENTO below reports the movement as stored.
        QTest::mouseClick(dialog.widgetFor(201), Qt::LeftButton);
    });
    // MOVIMENTO runs the dialog; the onDialog script above acts inside it.
    ASSERT_TRUE(MOVIMENTO(account(), true, base_));
    EXPECT_EQ(account().record().date("DATA"), day(2024, 3, 29));
    EXPECT_EQ(account().record().amount("IMPORTO").toPlainText(), "-1234.50");
    EXPECT_EQ(stored("ASSEGNO"), "445566");
    EXPECT_EQ(stored("CAUSALE"), "Assegno emesso");
}

TEST_F(MovementDialogs, LettersTypedInTheChequeFieldStepTheCaretBack) {
    onDialog([](FormDialog& dialog) {
        pick(dialog, "Assegno emesso");
        QLineEdit* cheque = edit(dialog, kChequeField);
        cheque->setFocus();
        QTest::keyClicks(cheque, "12a");
        EXPECT_EQ(cheque->text(), "12");
        EXPECT_EQ(cheque->cursorPosition(), 2);
        QTest::keyClicks(cheque, "34");
        QTest::keyClick(cheque, Qt::Key_Home);
        QTest::keyClick(cheque, Qt::Key_Right);
        // With the caret after the first digit, the refused 'x' keeps both 1234 and caret 1, so
        // the following '9' lands there and gives 19234.
        QTest::keyClicks(cheque, "x");
        EXPECT_EQ(cheque->text(), "1234");
        EXPECT_EQ(cheque->cursorPosition(), 1);
        QTest::keyClicks(cheque, "9");
        EXPECT_EQ(cheque->text(), "19234");

        // A cheque book picked from the list keeps its letters; the caret goes to the end
        // for the cheque's own digits.
        QComboBox* list = combo(dialog, kChequeField);
        // Mimics a mouse pick. setCurrentIndex alone does not emit activated, Qt's user-choice
        // signal that the field reacts to, so the signal is emitted by hand between showPopup and
        // hidePopup.
        list->showPopup();
        const int book = list->findText("AB12");
        ASSERT_GE(book, 0);
        list->setCurrentIndex(book);
        emit list->activated(book);
        list->hidePopup();
        EXPECT_EQ(cheque->text(), "AB12");
        EXPECT_EQ(cheque->cursorPosition(), 4);
        // With four characters already there, the new digit pushes out the book's first letter:
        // AB12 then 5 gives B125.
        QTest::keyClicks(cheque, "5");
        EXPECT_EQ(cheque->text(), "B125");
        keep(dialog, "movimento_assegno.png");
        dialog.close();  // the close box
        EXPECT_FALSE(dialog.isVisible());
    });
    // Queued before MOVIMENTO runs, because the question comes up inside the modal dialog. Yes
    // lets the close box discard the form, so nothing is stored.
    dialogs_.answer(true, "Annullo le modifiche?");
    EXPECT_FALSE(MOVIMENTO(account(), true, base_));
}

// A cheque book picked from the list, then the cheque's own digits: the book's letters go and
// the digits follow its number in the order typed.
TEST_F(MovementDialogs, DigitsTypedAfterAPickedChequeBookFollowIt) {
    // A third cheque book, shorter than four characters, is added to the settings before the
    // dialog opens.
    auto settings = zup::accounts::RESTOREINI(zup::accounts::settingsFile(base_));
    settings.set("CFG_LI03", std::string("B22"));
    zup::accounts::SAVEINI("CFG_*", zup::accounts::settingsFile(base_), settings);
    onDialog([](FormDialog& dialog) {
        pick(dialog, "Assegno emesso");
        QLineEdit* cheque = edit(dialog, kChequeField);
        QComboBox* list = combo(dialog, kChequeField);
        // In both cases the field ends with four characters: the book's trailing digits, then 98.
        // B22 gives 2298 and AB12 gives 1298.
        for (const auto& [book, expected] : {std::pair{"B22", "2298"}, std::pair{"AB12", "1298"}}) {
            SCOPED_TRACE(book);
            cheque->setFocus();
            list->showPopup();
            const int item = list->findText(book);
            ASSERT_GE(item, 0);
            list->setCurrentIndex(item);
            emit list->activated(item);
            list->hidePopup();
            QTest::keyClicks(cheque, "98");
            EXPECT_EQ(cheque->text(), expected);
            EXPECT_EQ(cheque->cursorPosition(), 4);
        }
        dialog.close();
    });
    dialogs_.answer(true, "Annullo le modifiche?");
    EXPECT_FALSE(MOVIMENTO(account(), true, base_));
}

// Every keystroke a field refuses beeps: a digit past the amount's picture, a letter in a date,
// a character past the cheque number's length.
TEST_F(MovementDialogs, RefusedKeystrokesBeep) {
    onDialog([](FormDialog& dialog) {
        QLineEdit* amount = edit(dialog, kAmountField);
        // The amount's beeps are its validator's refused signals; the date field reports through
        // PictureEdit::maskRefused instead.
        QSignalSpy amountBeeps(qobject_cast<const PictureValidator*>(amount->validator()),
                               &PictureValidator::refused);
        amount->setFocus();
        amount->selectAll();
        // Eleven nines go into a picture that takes six digits before the comma: six are accepted
        // and five are refused.
        QTest::keyClicks(amount, "99999999999");
        EXPECT_EQ(amount->text(), "999999");
        EXPECT_EQ(amountBeeps.count(), 5);

        auto* date = static_cast<PictureEdit*>(dialog.widgetFor(kDateField));
        QSignalSpy dateBeeps(date, &PictureEdit::maskRefused);
        date->setFocus();
        date->setCursorPosition(0);
        // At position 0 the 'x' is refused with one beep and the '0' is taken, which moves the
        // caret to 1.
        QTest::keyClicks(date, "x0");
        EXPECT_EQ(dateBeeps.count(), 1);
        EXPECT_EQ(date->cursorPosition(), 1);
        // Position 10 is past the ten characters of dd/mm/yyyy, so the '7' is refused too.
        date->setCursorPosition(10);
        QTest::keyClicks(date, "7");
        EXPECT_EQ(dateBeeps.count(), 2);

        pick(dialog, "Assegno emesso");
        QLineEdit* cheque = edit(dialog, kChequeField);
        QSignalSpy chequeBeeps(qobject_cast<const PictureValidator*>(cheque->validator()),
                               &PictureValidator::refused);
        cheque->setFocus();
        // Thirteen digits go into a twelve-character cheque field: only the last one beeps,
        // leaving 123456789012.
        QTest::keyClicks(cheque, "1234567890123");
        EXPECT_EQ(cheque->text(), "123456789012");
        EXPECT_EQ(chequeBeeps.count(), 1);
        dialog.close();
    });
    dialogs_.answer(true, "Annullo le modifiche?");
    EXPECT_FALSE(MOVIMENTO(account(), true, base_));
}

TEST_F(MovementDialogs, CancellingAskedOnlyAfterAChange) {
    onDialog([](FormDialog& dialog) {
        // Button 202 cancels; with nothing changed it closes without asking, so no message is
        // recorded.
        QTest::mouseClick(dialog.widgetFor(202), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(MOVIMENTO(account(), true, base_));
    EXPECT_TRUE(dialogs_.messages().empty());

    // Two scripted answers: No to the question raised by 202, then Yes when the close box asks the
    // same question.
    dialogs_.answer(false).answer(true);
    onDialog([](FormDialog& dialog) {
        typeInto(dialog, kAmountField, "12");
        QTest::mouseClick(dialog.widgetFor(202), Qt::LeftButton);
        // "No": the form stays, with the focus where it was.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.widgetFor(202));
        // The 12 typed into the amount shows as 12,00 once the focus has left it.
        EXPECT_EQ(edit(dialog, kAmountField)->text(), "12,00");
        dialog.close();  // the close box
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_FALSE(MOVIMENTO(account(), true, base_));
    EXPECT_EQ(dialogs_.messages(),
              (std::vector<std::string>{"Annullo le modifiche?", "Annullo le modifiche?"}));
    EXPECT_TRUE(account().eof());
}

TEST_F(MovementDialogs, ScreenshotOfTheMovementForm) {
    onDialog([](FormDialog& dialog) {
        typeInto(dialog, kDateField, "09122024");
        pick(dialog, "Spese società");
        typeInto(dialog, kAmountField, "1234,5");
        typeInto(dialog, kNoteField, "Quota associativa è annuale");
        // Every field and both buttons must lie wholly inside the dialog, with the long note and
        // the accented category filled in.
        for (int id : {101, 102, 103, 104, 105, 106, 201, 202})
            EXPECT_TRUE(dialog.rect().contains(dialog.widgetFor(id)->geometry())) << id;
        keep(dialog, "movimento.png");
        QTest::mouseClick(dialog.widgetFor(201), Qt::LeftButton);
    });
    ASSERT_TRUE(MOVIMENTO(account(), true, base_));
    EXPECT_EQ(stored("CAUSALE"), "Spese società");
    EXPECT_EQ(stored("NOTE"), "Quota associativa è annuale");
}

TEST_F(MovementDialogs, CategoriesDialogWithTypeAhead) {
    onDialog([](FormDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Causali");
        auto* list = static_cast<zup::ui::BrowseView*>(dialog.widgetFor(kCategoryList));
        list->setFocus();
        QTest::keyClicks(list, "a");
        EXPECT_EQ(list->currentRow(), 1);
        QTest::keyClicks(list, "a");
        EXPECT_EQ(list->currentRow(), 2);
        keep(dialog, "causali.png");
        QTest::mouseClick(dialog.widgetFor(201), Qt::LeftButton);
    });
    // CAUSALI opens the categories dialog; only what the dialog showed is checked here.
    CAUSALI();
}

TEST_F(MovementDialogs, ChequeBooksDialog) {
    onDialog([](FormDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Libretti assegni");
        // Fields alternate book and date by row: 101/102 are the first row, 103/104 the second,
        // and 105 is the third book.
        EXPECT_EQ(edit(dialog, 101)->text(), "AB12");
        EXPECT_EQ(edit(dialog, 102)->text(), "01/03/2024");
        typeInto(dialog, 105, "cd99");
        // Lowercase cd99 is stored upper case as CD99.
        EXPECT_EQ(edit(dialog, 105)->text(), "CD99");
        keep(dialog, "libretti.png");
        // The first row goes; the later ones move up.
        edit(dialog, 102)->setFocus();
        // The focus sits in the first row when the remove button is clicked, and that row is the
        // one removed.
        QTest::mouseClick(dialog.widgetFor(kRemoveRowButton), Qt::LeftButton);
        EXPECT_EQ(edit(dialog, 101)->text(), "7700");
        EXPECT_EQ(edit(dialog, 103)->text(), "CD99");
        QTest::mouseClick(dialog.widgetFor(201), Qt::LeftButton);
    });
    // Removing a row asks for confirmation inside the dialog, so the Yes is queued before LIBRETTI
    // opens it.
    dialogs_.answer(true, "Confermi la cancellazione?");
    LIBRETTI(base_);
    // ALIBRETTI reads the saved books back: AB12 is gone, and CD99 is kept in upper case.
    EXPECT_EQ(ALIBRETTI(base_), (std::vector<std::string>{"7700", "CD99"}));
}

}  // namespace
