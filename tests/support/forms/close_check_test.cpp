/*
 * Checks what closing or confirming an entry form does. Abandoning after a change asks a yes/no
 * question, and confirming reads each enabled field's current text. The first failing field in
 * creation order is reported and focused, and on a folder form its page is brought to the front.
 * ScriptedPort records each message and gives the queued answers, and RecordingView records what
 * the form asks of the view. In the sample entry form, 101 and 104 hold dates, 102 an amount and
 * 106 free text.
 */
#include "support/forms/close_check.h"

#include <gtest/gtest.h>

#include "support/forms/form_presenter.h"
#include "support/forms/sample_form.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::support;
using zup::testing::PortEvent;
using zup::testing::RecordingView;
using zup::testing::ScriptedPort;

// Each test opens its forms against this one port, view and presenter.
class CloseCheck : public testing::Test {
  protected:
    void open(Form& form) { form.open(view, presenter); }
    // Types as a user would: focus first, then edit through field.owner rather than the form.
    // ASSERT fails the test if the text is refused.
    void type(Form& form, int id, const std::string& text) {
        FormControl& field = form.control(id);
        form.focus(field);
        ASSERT_TRUE(field.owner->userEdit(field, text));
    }
    // Fills the fields the sample form needs to pass its rules.
    void fillValid(Form& form) {
        type(form, 101, "12/03/2024");
        type(form, 102, "100");
    }

    ScriptedPort port;
    RecordingView view;
    FormPresenter presenter;
};

TEST_F(CloseCheck, AbandoningAsksOnlyWhenSomethingChanged) {
    struct Case {
        const char* name;
        bool ask;
        bool change;
        std::optional<bool> answer;  // to "Annullo le modifiche?"; none: not asked
        bool closes;
    };
    // A form left unchanged closes without asking. After a change, Yes closes and No keeps the
    // form open. A form built with ask false closes without asking even after a change.
    for (const Case& c : {Case{"unchanged", true, false, std::nullopt, true},
                          Case{"changed, Yes", true, true, true, true},
                          Case{"changed, No", true, true, false, false},
                          Case{"not a data form", false, true, std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        // The port keeps its records across loop rounds unless cleared.
        port.clear();
        Form form(zup::testing::sampleEntryForm(c.ask));
        open(form);
        if (c.change) type(form, 106, "nota");
        // Focus is moved to 102 before closing, so the No case can check that it comes back there.
        form.focus(form.control(102));
        // Queues the reply to the next yes/no question, only in the cases that expect one.
        if (c.answer) port.answer(*c.answer);

        EXPECT_EQ(form.userClose(), c.closes);
        EXPECT_EQ(port.messages(), c.answer ? std::vector<std::string>{"Annullo le modifiche?"}
                                            : std::vector<std::string>{});
        if (c.answer) {
            EXPECT_EQ(port.events().back().kind, MessageKind::YesNo);
        }
        if (!c.closes) {
            EXPECT_TRUE(form.isOpen());
            EXPECT_EQ(form.focused(), &form.control(102));  // the focus goes back where it was
        }
    }
}

// Cancel, with the abandonment confirmed, closes the form with result 2, both on the form and as
// seen by the view.
TEST_F(CloseCheck, CancelButtonAbandonsWithResultTwo) {
    Form form(zup::testing::sampleEntryForm());
    open(form);
    type(form, 106, "nota");
    port.answer(true);
    form.userPress(kCancelButton);
    EXPECT_FALSE(form.isOpen());
    EXPECT_EQ(form.result(), 2);
    EXPECT_EQ(view.closedWith, 2);
}

TEST_F(CloseCheck, ImpossibleDateIsShownRedAndNothingIsStored) {
    Form form(zup::testing::sampleEntryForm());
    const Date before = *Date::fromYmd(2024, 2, 1);
    form.setValue(104, before);
    open(form);
    fillValid(form);
    type(form, 104, "31/02/2024");
    form.focus(form.control(106));  // leaving the field keeps the text for the check

    bool redWhileShown = false;
    // onMessage runs while the message is shown, so it catches the alarm flag at that moment; the
    // flag is cleared again afterwards, as checked below.
    port.onMessage = [&](const PortEvent&) { redWhileShown = form.control(104).alarm; };
    form.userPress(kConfirmButton);

    EXPECT_EQ(port.messages(), std::vector<std::string>{"Data non valida."});
    EXPECT_TRUE(redWhileShown);
    EXPECT_FALSE(form.control(104).alarm);
    EXPECT_TRUE(form.isOpen());
    EXPECT_EQ(form.focused(), &form.control(104));
    // The typed text stays on screen, but the stored date keeps the value set before opening.
    EXPECT_EQ(form.control(104).shown, "31/02/2024");
    EXPECT_EQ(form.date(104), before);
    EXPECT_FALSE(form.marker.has_value());  // a later close box means abandon
}

TEST_F(CloseCheck, FirstFailingFieldInCreationOrderIsReported) {
    struct Case {
        const char* name;
        std::function<void(Form&)> spoil;
        const char* message;
        int field;
    };
    // Each case spoils a fresh form. With nothing typed, the empty date 101 fails first. A stored
    // 1234567.89 is too large for the amount. A date with no amount fails on the zero amount in
    // 102. With two bad dates, 101 is reported because it was created first, though 104 was typed
    // first.
    const std::vector<Case> cases = {
        {"empty date", [](Form&) {}, "Campo non valido.", 101},
        {"amount too large",
         [](Form& form) {
             form.setValue(101, *Date::fromYmd(2024, 3, 12));
             form.setValue(102, Numeric::scaled(123456789, 2));
             // The values are set directly and then displayed, as the program would do, rather
             // than typed.
             form.display(form.control(101));
             form.display(form.control(102));
         },
         "Numero troppo grande.", 102},
        {"zero amount", [this](Form& form) { type(form, 101, "12/03/2024"); }, "Campo non valido.",
         102},
        {"two bad dates",
         [this](Form& form) {
             type(form, 104, "30/02/2024");
             type(form, 101, "31/04/2024");
         },
         "Data non valida.", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clear();
        Form form(zup::testing::sampleEntryForm());
        open(form);
        c.spoil(form);
        form.userPress(kConfirmButton);
        EXPECT_EQ(port.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(form.focused(), &form.control(c.field));
        EXPECT_TRUE(form.isOpen());
    }
}

// Confirming while the date still holds "05/04/24  " stores 5 April 2024 and rewrites the shown
// text in full. The amount "100" is stored as 10000 hundredths.
TEST_F(CloseCheck, ConfirmStoresWhatIsBeingTyped) {
    Form form(zup::testing::sampleEntryForm());
    open(form);
    fillValid(form);
    type(form, 104, "05/04/24  ");  // still in the field when confirming
    form.userPress(kConfirmButton);
    EXPECT_TRUE(port.messages().empty());
    EXPECT_EQ(form.result(), 1);
    EXPECT_EQ(form.date(104), *Date::fromYmd(2024, 4, 5));
    EXPECT_EQ(form.control(104).shown, "05/04/2024");
    EXPECT_EQ(form.number(102).roundedUnits(2), 10000);
}

// Disabling 104 takes it out of the check, so its impossible date does not stop the confirm.
TEST_F(CloseCheck, DisabledControlsAreNotChecked) {
    Form form(zup::testing::sampleEntryForm());
    open(form);
    fillValid(form);
    type(form, 104, "31/02/2024");
    form.setEnabled(form.control(104), false);
    form.userPress(kConfirmButton);
    EXPECT_EQ(form.result(), 1);
}

// While the first form's close question is showing, VALID on another form returns false. Once the
// close has ended, the same call returns true.
TEST_F(CloseCheck, OnlyOneCloseCheckRunsAtATime) {
    Form form(zup::testing::sampleEntryForm());
    Form other(zup::testing::sampleEntryForm(false));
    open(form);
    type(form, 106, "x");
    std::optional<bool> nested;
    port.onMessage = [&](const PortEvent&) { nested = VALID(other, false); };
    port.answer(false);
    form.userClose();
    ASSERT_TRUE(nested.has_value());
    EXPECT_FALSE(*nested);
    EXPECT_TRUE(VALID(other, false));  // the guard ends with the check
}

// The date 401 is on the folder's second page. The failing check makes the view show page 0 and
// then page 1, leaves control 102's current page at 1 and puts the focus on the date.
TEST_F(CloseCheck, FolderPageWithAFailingFieldComesToTheFront) {
    Form form(zup::testing::sampleFolderForm());
    open(form);
    FormControl& date = form.control(401);
    date.owner->userEdit(date, "31/02/2024");
    form.userPress(kConfirmButton);
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Data non valida."});
    EXPECT_EQ(view.pages, (std::vector<int>{0, 1}));
    EXPECT_EQ(form.control(102).currentPage, 1);
    EXPECT_EQ(form.focused(), &date);
}

// An edit on a folder page leaves the dialog's modified flag false, yet closing still asks, and No
// keeps the form open.
TEST_F(CloseCheck, ChangesOnAFolderPageCountAsChangesOfTheDialog) {
    Form form(zup::testing::sampleFolderForm());
    open(form);
    FormControl& bank = form.control(301);
    bank.owner->userEdit(bank, "Banca");
    EXPECT_FALSE(form.modified);
    port.answer(false);
    EXPECT_FALSE(form.userClose());
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Annullo le modifiche?"});
}

}  // namespace
