#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/forms/form_presenter.h"
#include "support/forms/form_template.h"

namespace zup::accounts {

// Form "PASSWD": the password asked when an account that has one is opened.
const support::FormTemplate& passwordForm();
// Form "PASSWD2": the repetition that confirms a new password.
const support::FormTemplate& passwordRepeatForm();

// Shows one of the password forms with a blank field that hides what is typed and turns
// letters to upper case. The presenter holds the typed password once the form is confirmed.
class PasswordPrompt : public support::FormPresenter {
  public:
    explicit PasswordPrompt(const support::FormTemplate& layout) : layout_(layout) {}

    // The password typed, without trailing blanks; nullopt when the form was cancelled or
    // closed.
    std::optional<std::string> ask();

  private:
    const support::FormTemplate& layout_;
};

// The repetition of a new password in form "PASSWD2": true when the same password was typed
// again; a different one is refused with "Password non confermata.".
bool confirmNewPassword(std::string_view newPassword);

}  // namespace zup::accounts
