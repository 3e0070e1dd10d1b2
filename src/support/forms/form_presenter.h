#pragma once

#include <optional>

namespace zup::support {

class Form;
struct FormControl;

// The reactions of one form, free of any toolkit: each hook runs after the shared rules have
// done their part (the modified flag is already set when onChange runs). The defaults do
// nothing, so a form without reactions can use this class as it is.
class FormPresenter {
  public:
    virtual ~FormPresenter() = default;
    // The dialog is built and shows the initial values; the first field gets the focus next.
    virtual void onInit(Form& /*form*/) {}
    // The user changed an input control (every keystroke of an edit, a pick in a list).
    virtual void onChange(Form& /*form*/, FormControl& /*control*/) {}
    virtual void onFocus(Form& /*form*/, FormControl& /*control*/) {}
    // A push button other than the closing ones.
    virtual void onButton(Form& /*form*/, int /*id*/) {}
    // Double click or Enter in a browse list.
    virtual void onActivate(Form& /*form*/, FormControl& /*browse*/) {}
    virtual void onRowChanged(Form& /*form*/, FormControl& /*browse*/) {}
    // A printable character typed in a browse list: the row to move to, if any.
    virtual std::optional<int> onTypeAhead(Form& /*form*/, FormControl& /*browse*/,
                                           char32_t /*character*/) {
        return std::nullopt;
    }
    virtual void onDropDownClosed(Form& /*form*/, FormControl& /*control*/) {}
};

}  // namespace zup::support
