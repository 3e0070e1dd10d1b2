/*
 * Checks Form as a whole: finding controls, opening, input reaching the presenter hooks, combo
 * items, radios, browse lists fed by a BrowseSource, and a presenter that throws during scripted
 * playback. The user* calls act for the user and, when they change input, set modified. setValue
 * and display act for the program and leave it alone. CountingPresenter records which hooks ran,
 * and tests read it afterwards.
 */
#include "support/forms/form.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/forms/browse_source.h"
#include "support/forms/combo_blanking.h"
#include "support/forms/control_lookup.h"
#include "support/forms/form_presenter.h"
#include "support/forms/sample_form.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::support;
using zup::testing::RecordingView;

// CTL with a number counts positions from 1, and 0 or a number past the end gives nullptr. By name
// it ignores case, accepts a leading part ("CAUS") and reaches controls on folder pages. ITEM
// finds by id and gives nullptr when the id is absent, whereas form.control throws out_of_range.
TEST(ControlLookup, FindsByPositionNameAndId) {
    Form form(zup::testing::sampleFolderForm());
    EXPECT_EQ(CTL(form, 1), &form.controls()[0]);
    EXPECT_EQ(CTL(form, 4), &form.controls()[3]);
    EXPECT_EQ(CTL(form, 0), nullptr);
    EXPECT_EQ(CTL(form, 5), nullptr);

    FormControl* causale = CTL(form, "causale");
    ASSERT_NE(causale, nullptr);
    EXPECT_EQ(causale->id(), 402);  // on the second folder page
    EXPECT_EQ(CTL(form, "CAUS"), causale);
    EXPECT_EQ(CTL(form, "data")->id(), 401);
    EXPECT_EQ(CTL(form, "cas")->id(), 101);
    EXPECT_EQ(CTL(form, "iban"), nullptr);

    EXPECT_EQ(ITEM(form, 401), CTL(form, "data"));
    EXPECT_EQ(ITEM(form, 999), nullptr);
    EXPECT_THROW(form.control(999), std::out_of_range);
}

// Counts the presenter's hooks and lets a test react in them.
class CountingPresenter : public FormPresenter {
  public:
    // Counts of onInit, onChange and onActivate calls.
    int inits = 0, changes = 0, activations = 0;
    std::vector<int> buttons;
    // form.modified as it stood inside onChange, which shows whether the flag is set before the
    // hook runs.
    bool modifiedAtChange = false;
    // When set, onInit moves the focus here, in place of the form's default first field.
    FormControl* focusAtInit = nullptr;
    void onInit(Form& form) override {
        ++inits;
        if (focusAtInit) form.focus(*focusAtInit);
    }
    void onChange(Form& form, FormControl&) override {
        ++changes;
        modifiedAtChange = form.modified;
    }
    void onButton(Form&, int id) override { buttons.push_back(id); }
    void onActivate(Form&, FormControl&) override { ++activations; }
    // 'p' sends the list to row 2, and any other character is declined with nullopt.
    std::optional<int> onTypeAhead(Form&, FormControl&, char32_t c) override {
        if (c == U'p') return 2;
        return std::nullopt;
    }
};

class FormInput : public testing::Test {
  protected:
    // Each test gets a fresh sample entry form and its own port, view and presenter.
    FormInput() : form(zup::testing::sampleEntryForm()) {}
    zup::testing::ScriptedPort port;
    RecordingView view;
    CountingPresenter presenter;
    Form form;
};

// The combo's value "Storno" is not among its items, so opening shows it through an extra first
// item. The amount of 5050 hundredths shows as "50,50". Opening leaves modified false.
TEST_F(FormInput, OpeningShowsTheValuesAndFocusesTheFirstField) {
    form.setValue(102, Numeric::scaled(5050, 2));
    form.setItems(103, {"Bonifico", "Prelievo"});
    form.setValue(103, std::string("Storno"));  // no longer among the items
    form.open(view, presenter);
    EXPECT_EQ(presenter.inits, 1);
    EXPECT_EQ(form.focused(), &form.control(101));
    EXPECT_EQ(form.control(102).shown, "50,50");
    EXPECT_EQ(form.control(103).items.all(),
              (std::vector<std::string>{"Storno", "Bonifico", "Prelievo"}));
    EXPECT_EQ(form.control(103).shown, "Storno");
    EXPECT_FALSE(form.modified);
}

// A value the items lack is shown by an extra first item, which the next such value rewrites in
// place: the other items stay where they are, and the list counts as changed only when it is.
TEST_F(FormInput, TheExtraItemComesChangesAndGoesWithTheValue) {
    form.setItems(103, {"Bonifico", "Prelievo"});
    form.open(view, presenter);
    const FormControl& combo = form.control(103);
    struct Step {
        const char* value;
        std::vector<std::string> items;
        int current;
        bool listChanged;
    };
    // "Storno" adds the extra item, and "Giroconto" rewrites it in place. "Giroconto" again leaves
    // the list untouched. "Prelievo" is among the items, so the extra item goes and current
    // becomes 1. "Bonifico" then only moves current to 0.
    for (const Step& step : {Step{"Storno", {"Storno", "Bonifico", "Prelievo"}, 0, true},
                             Step{"Giroconto", {"Giroconto", "Bonifico", "Prelievo"}, 0, true},
                             Step{"Giroconto", {"Giroconto", "Bonifico", "Prelievo"}, 0, false},
                             Step{"Prelievo", {"Bonifico", "Prelievo"}, 1, true},
                             Step{"Bonifico", {"Bonifico", "Prelievo"}, 0, false}}) {
        // itemsChanges counts rewrites of the list; comparing it before and after shows whether
        // display touched the list.
        const std::uint64_t before = combo.itemsChanges;
        form.setValue(103, std::string(step.value));
        form.display(form.control(103));
        EXPECT_EQ(combo.items.all(), step.items) << step.value;
        EXPECT_EQ(combo.current, step.current) << step.value;
        EXPECT_EQ(combo.shown, step.value);
        EXPECT_EQ(combo.itemsChanges != before, step.listChanged) << step.value;
    }
}

// A list its maker shares (the notes of an account) is read where it lies: the extra item does not
// copy it, and blanking the selected item rewrites the form's own copy, never the maker's list.
TEST_F(FormInput, ASharedListIsReadInPlaceAndNeverWritten) {
    const auto shared = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"Bonifico", "Prelievo"});
    form.setItems(103, ComboItems(shared));
    form.open(view, presenter);
    FormControl& combo = form.control(103);
    form.setValue(103, std::string("Storno"));
    form.display(combo);
    EXPECT_EQ(combo.items.all(), (std::vector<std::string>{"Storno", "Bonifico", "Prelievo"}));
    // list() still addresses the shared vector itself, so the extra item is held apart from it.
    EXPECT_EQ(&combo.items.list(), shared.get());
    form.setValue(103, std::string("Prelievo"));
    form.display(combo);
    EXPECT_EQ(combo.current, 1);
    // CTLDISABLE blanks the selected "Prelievo" in the form's copy, while the shared vector keeps
    // both names.
    CTLDISABLE(combo);
    EXPECT_EQ(combo.items.all(), (std::vector<std::string>{"Bonifico", ""}));
    EXPECT_EQ(*shared, (std::vector<std::string>{"Bonifico", "Prelievo"}));
}

TEST_F(FormInput, PresenterMayChooseTheFirstFocus) {
    presenter.focusAtInit = &form.control(106);
    form.open(view, presenter);
    EXPECT_EQ(form.focused(), &form.control(106));
}

TEST_F(FormInput, EveryInputChangeMarksTheFormModified) {
    form.setItems(103, {"Bonifico", "Prelievo"});
    form.setValue(103, std::string("Bonifico"));
    form.open(view, presenter);
    form.setValue(106, std::string("PROGRAMMA"));  // the program's own changes do not count
    EXPECT_FALSE(form.modified);

    // The flag is already set while onChange runs, as modifiedAtChange records.
    EXPECT_TRUE(form.userEdit(form.control(106), "x"));
    EXPECT_TRUE(form.modified);
    EXPECT_TRUE(presenter.modifiedAtChange);
    // Reset by hand so the selection below must set the flag by itself.
    form.modified = false;
    form.userSelect(form.control(103), 1);
    EXPECT_TRUE(form.modified);
    EXPECT_EQ(form.text(103), "Prelievo");
    EXPECT_EQ(presenter.changes, 2);
}

// The refused "12,5x" leaves the shown text, the stored 1250 hundredths and the modified flag as
// they were.
TEST_F(FormInput, RefusedInputChangesNothing) {
    form.open(view, presenter);
    ASSERT_TRUE(form.userEdit(form.control(102), "12,5"));
    form.modified = false;
    EXPECT_FALSE(form.userEdit(form.control(102), "12,5x"));
    EXPECT_EQ(form.control(102).shown, "12,5");
    EXPECT_EQ(form.number(102).roundedUnits(2), 1250);
    EXPECT_FALSE(form.modified);
}

// Leaving the field rewrites "1234,5" in the picture's layout as "1.234,50".
TEST_F(FormInput, LeavingAFieldShowsItsValueInThePicturesLayout) {
    form.open(view, presenter);
    form.focus(form.control(102));
    form.userEdit(form.control(102), "1234,5");
    form.focus(form.control(106));
    EXPECT_EQ(form.control(102).shown, "1.234,50");
}

TEST(FormButtons, TwoHundredTwoIsACommandOutsideEntryDialogs) {
    zup::testing::ScriptedPort port;
    // With entry false, the cancel button reaches onButton and the form stays open. The confirm
    // button still closes with result 1, since the date and amount are filled in.
    FormTemplate list = zup::testing::sampleEntryForm(false);
    list.entry = false;
    Form form(list);
    form.setValue(101, *Date::fromYmd(2024, 3, 12));
    form.setValue(102, Numeric(100));
    RecordingView view;
    CountingPresenter presenter;
    form.open(view, presenter);
    form.userPress(kCancelButton);
    EXPECT_TRUE(form.isOpen());
    EXPECT_EQ(presenter.buttons, std::vector<int>{kCancelButton});
    form.userPress(kConfirmButton);
    EXPECT_EQ(form.result(), 1);
}

// Checking 103 unchecks 102 because both use "range". 104, on its own variable, stays checked.
TEST(FormRadios, SameVariableExcludesTheOthers) {
    FormTemplate layout{.name = "RADIO"};
    layout.controls = {
        {.id = 102, .kind = ControlKind::RadioButton, .caption = "Tutte", .variable = "range"},
        {.id = 103, .kind = ControlKind::RadioButton, .caption = "Pagina", .variable = "range"},
        {.id = 104, .kind = ControlKind::RadioButton, .caption = "Altro", .variable = "altro"},
    };
    Form form(layout);
    RecordingView view;
    FormPresenter presenter;
    form.open(view, presenter);
    form.userCheck(form.control(104));
    form.userCheck(form.control(102));
    form.userCheck(form.control(103));
    EXPECT_FALSE(form.checked(102));
    EXPECT_TRUE(form.checked(103));
    EXPECT_TRUE(form.checked(104));
    EXPECT_TRUE(form.modified);
}

// Three rows whose cell text is "a", "b" and "p" whatever the column.
class Letters : public BrowseSource {
  public:
    int rowCount() const override { return 3; }
    std::string cellText(int row, int) const override { return std::string(1, "abp"[row]); }
};

TEST(FormBrowse, RowsActivationAndTypeAheadReachThePresenter) {
    FormTemplate layout{.name = "LISTA", .entry = false};
    layout.controls = {{.id = 101, .kind = ControlKind::BrowseList}};
    layout.controls[0].columns = {{.header = "CAUSALE", .width = kRestOfRow}};
    Form form(layout);
    Letters rows;
    form.setBrowseSource(101, &rows);
    RecordingView view;
    CountingPresenter presenter;
    form.open(view, presenter);
    FormControl& browse = form.control(101);

    // userRowChanged sets current directly. Type-ahead moves current to the row onTypeAhead
    // returns, and returns false without moving when the presenter declines.
    form.userRowChanged(browse, 1);
    EXPECT_EQ(browse.current, 1);
    EXPECT_TRUE(form.userTypeAhead(browse, U'p'));
    EXPECT_EQ(browse.current, 2);
    EXPECT_FALSE(form.userTypeAhead(browse, U'z'));
    EXPECT_EQ(browse.current, 2);
    form.userActivate(browse);
    EXPECT_EQ(presenter.activations, 1);
    EXPECT_FALSE(form.modified);  // moving through a list changes nothing
    // reloadRows asks the view to reload that browse, which the view records by id.
    form.reloadRows(101);
    EXPECT_EQ(view.reloaded, std::vector<int>{101});
}

// onButton throws during playback. runForm lets the exception through, and the form must be closed
// afterwards rather than left open.
TEST(FormPlayback, AFailingReactionLeavesTheFormClosed) {
    zup::testing::ScriptedPort port;
    class Failing : public FormPresenter {
      public:
        void onButton(Form&, int) override { throw std::runtime_error("abbandono"); }
    };
    FormTemplate list = zup::testing::sampleEntryForm(false);
    list.entry = false;
    Form form(list);
    Failing presenter;
    port.playForm(zup::testing::FormScript().press(kCancelButton));
    EXPECT_THROW(port.runForm(form, presenter), std::runtime_error);
    EXPECT_FALSE(form.isOpen());
}

}  // namespace
