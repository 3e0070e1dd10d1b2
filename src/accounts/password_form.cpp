#include "accounts/password_form.h"

#include "accounts/account_password.h"
#include "support/forms/field_format.h"
#include "support/forms/field_rules.h"
#include "support/forms/form.h"
#include "support/message_service.h"
#include "support/text.h"
#include "support/user_port.h"

namespace zup::accounts {

namespace {

constexpr int kPasswordField = 101;

support::FormTemplate promptTemplate(std::string name, std::string label, int labelWidth,
                                     support::FieldRule rule) {
    using support::ControlKind;
    const int fieldX = 10 + labelWidth + 5;
    return {
        .name = std::move(name),
        .caption = "Password",
        .width = fieldX + 95,
        .height = 62,
        .controls =
            {
                {.kind = ControlKind::Label,
                 .caption = std::move(label),
                 .rect = {10, 14, labelWidth, 10}},
                {.id = kPasswordField,
                 .kind = ControlKind::TextField,
                 .rect = {fieldX, 10, 85, 16},
                 .variable = "cPasswd",
                 .picture = "@!",
                 .length = static_cast<int>(kPasswordLength),
                 .hiddenInput = true,
                 .font = {.family = "Arial", .points = 14, .bold = true},
                 .rule = rule},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Conferma",
                 .rect = {10, 38, 50, 15},
                 .defaultButton = true},
                {.id = support::kCancelButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Annulla",
                 .rect = {65, 38, 50, 15}},
            },
    };
}

}  // namespace

const support::FormTemplate& passwordForm() {
    static const support::FormTemplate form =
        promptTemplate("PASSWD", "Password:", 40, support::notEmpty);
    return form;
}

const support::FormTemplate& passwordRepeatForm() {
    static const support::FormTemplate form =
        promptTemplate("PASSWD2", "Ripeti password:", 60, nullptr);
    return form;
}

bool confirmNewPassword(std::string_view newPassword) {
    PasswordPrompt prompt(passwordRepeatForm());
    const auto repeated = prompt.ask();
    if (!repeated) return false;
    if (*repeated == support::trimRight(newPassword)) return true;
    support::POPMSG("Password non confermata.", support::MessageKind::Info);
    return false;
}

std::optional<std::string> PasswordPrompt::ask() {
    support::Form form(layout_);
    if (support::userPort().runForm(form, *this) != 1) return std::nullopt;
    return std::string(support::trimRight(form.text(kPasswordField)));
}

}  // namespace zup::accounts
