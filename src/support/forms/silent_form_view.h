#pragma once

#include "support/forms/form_control.h"
#include "support/forms/form_view.h"

namespace zup::support {

// A view that shows nothing: a form played without a screen (the command line, the scripted
// player of the tests) is looked at through its own state.
class SilentFormView : public FormView {
  public:
    void showControl(const FormControl&) override {}
    void focusControl(const FormControl&) override {}
    void placeCaret(const FormControl&, int) override {}
    void reloadRows(const FormControl&) override {}
    void showPage(const FormControl&, int) override {}
    void paintNow() override {}
    void closeForm(int) override {}
};

}  // namespace zup::support
