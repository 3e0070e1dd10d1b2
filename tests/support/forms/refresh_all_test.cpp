#include "support/forms/refresh_all.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/forms/combo_blanking.h"
#include "support/forms/form_presenter.h"
#include "support/forms/sample_form.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup::support;
using zup::testing::RecordingView;

class Refresh : public testing::Test {
  protected:
    Refresh() : form(zup::testing::sampleEntryForm()) {
        form.setItems(103, {"Bonifico", "Assegno emesso", "Prelievo"});
        form.setValue(103, std::string("Bonifico"));
        form.setItems(105, {"1234", "5678"});
        form.open(view, presenter);
        view.shown.clear();
    }
    bool repainted(int id) const {
        return std::find(view.shown.begin(), view.shown.end(), id) != view.shown.end();
    }
    void type(int id, const std::string& text) {
        FormControl& field = form.control(id);
        form.focus(field);
        ASSERT_TRUE(form.userEdit(field, text));
    }

    zup::testing::ScriptedPort port;
    RecordingView view;
    FormPresenter presenter;
    Form form;
};

TEST_F(Refresh, RepaintsOnlyWhatChangedBehindTheControlsBack) {
    form.setValue(104, *Date::fromYmd(2024, 4, 2));
    REFRESHALL(form);
    EXPECT_TRUE(repainted(104));
    EXPECT_EQ(form.control(104).shown, "02/04/2024");
    EXPECT_FALSE(repainted(101));
    EXPECT_FALSE(repainted(102));
    EXPECT_FALSE(repainted(106));
}

TEST_F(Refresh, LeavesTheFieldBeingTypedInAlone) {
    type(102, "12,5");  // the value is 12,50 already: same value, other layout
    REFRESHALL(form);
    EXPECT_FALSE(repainted(102));
    EXPECT_EQ(form.control(102).shown, "12,5");

    form.setValue(102, Numeric::scaled(700, 2));  // the value really changed
    REFRESHALL(form);
    EXPECT_EQ(form.control(102).shown, "7,00");
}

TEST_F(Refresh, KeepsAnImpossibleDateForTheCloseCheck) {
    type(104, "31/02/2024");
    form.setValue(104, *Date::fromYmd(2024, 1, 1));
    REFRESHALL(form);
    EXPECT_EQ(form.control(104).shown, "31/02/2024");
}

TEST_F(Refresh, SkipsTheFocusedComboBox) {
    form.focus(form.control(103));
    form.setValue(103, std::string("Prelievo"));
    form.setValue(105, std::string("5678"));
    REFRESHALL(form);
    EXPECT_EQ(form.control(103).shown, "Bonifico");
    EXPECT_EQ(form.control(105).shown, "5678");
    EXPECT_EQ(form.control(105).items.all(), (std::vector<std::string>{"1234", "5678"}));
    EXPECT_EQ(form.control(105).current, 1);  // the blank shown for the empty value is gone
}

TEST_F(Refresh, DisabledComboBoxGetsItsValueBack) {
    FormControl& cheque = form.control(105);
    form.focus(cheque);
    form.userSelect(cheque, 1);  // "1234"
    form.userEdit(cheque, "1234001");
    EXPECT_EQ(form.text(105), "1234001");

    CTLDISABLE(cheque);
    EXPECT_FALSE(cheque.enabled);
    EXPECT_EQ(cheque.shown, "");
    EXPECT_EQ(form.text(105), "");
    EXPECT_EQ(cheque.items[cheque.current], "");

    CTLENABLE(cheque);
    EXPECT_TRUE(cheque.enabled);
    EXPECT_EQ(cheque.shown, "1234001");
    EXPECT_EQ(form.text(105), "1234001");
    EXPECT_EQ(cheque.items[cheque.current], "1234001");
}

TEST_F(Refresh, SecondDisableKeepsTheBlankAside) {
    FormControl& cheque = form.control(105);
    form.userSelect(cheque, 2);
    CTLDISABLE(cheque);
    CTLDISABLE(cheque);
    CTLENABLE(cheque);
    EXPECT_EQ(form.text(105), "");
}

TEST(RefreshGuard, NestedCallReturnsAtOnce) {
    // A presenter that refreshes from inside a repaint must not recurse.
    class Reentrant : public RecordingView {
      public:
        Form* form = nullptr;
        int depth = 0, deepest = 0;
        void showControl(const FormControl& control) override {
            RecordingView::showControl(control);
            ++depth;
            deepest = std::max(deepest, depth);
            if (form) REFRESHALL(*form);
            --depth;
        }
    };
    Form form(zup::testing::sampleEntryForm());
    Reentrant view;
    FormPresenter presenter;
    form.open(view, presenter);
    view.form = &form;
    form.setValue(104, *Date::fromYmd(2024, 4, 2));
    form.setValue(106, std::string("ALTRO"));
    REFRESHALL(form);
    EXPECT_EQ(view.deepest, 1);
    EXPECT_EQ(form.control(106).shown, "ALTRO");
}

}  // namespace
