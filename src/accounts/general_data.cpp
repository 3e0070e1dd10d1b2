#include "accounts/general_data.h"

#include "accounts/account_password.h"
#include "accounts/account_settings.h"
#include "accounts/account_settings_io.h"
#include "accounts/account_values.h"
#include "accounts/password_form.h"
#include "support/forms/field_format.h"
#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/iban.h"
#include "support/text.h"
#include "support/text_codec.h"
#include "support/user_port.h"

namespace zup::accounts {

namespace {

using support::ControlKind;
using support::Form;

constexpr int kTextWidth = 35;
constexpr int kIbanWidth = 27;

bool blankOrIban(const support::FormControl& control) {
    const auto* text = std::get_if<std::string>(&control.value);
    return !text || support::trimRight(*text).empty() || support::ISIBAN(*text);
}

support::ControlTemplate textField(int id, int y, std::string variable, int length) {
    return {.id = id,
            .kind = ControlKind::TextField,
            .rect = {60, y, 160, 13},
            .variable = std::move(variable),
            .length = length};
}

support::FormTemplate buildForm() {
    support::ControlTemplate iban = textField(kIbanField, 70, "cIban", kIbanWidth);
    iban.picture = "@!";
    iban.rule = blankOrIban;
    return {
        .name = "DATIGEN",
        .caption = "Dati generali",
        .width = 230,
        .height = 150,
        .confirmAbandon = true,
        .controls =
            {
                {.kind = ControlKind::Label, .caption = "Banca:", .rect = {10, 11, 45, 9}},
                textField(kBankField, 10, "cBanca", kTextWidth),
                {.kind = ControlKind::Label, .caption = "Intestatari:", .rect = {10, 31, 45, 9}},
                textField(kHolderField, 30, "cIntest1", kTextWidth),
                textField(kSecondHolderField, 50, "cIntest2", kTextWidth),
                {.kind = ControlKind::Label, .caption = "IBAN:", .rect = {10, 71, 45, 9}},
                iban,
                {.kind = ControlKind::Label, .caption = "Password:", .rect = {10, 101, 45, 9}},
                {.id = kNewPasswordField,
                 .kind = ControlKind::TextField,
                 .rect = {60, 100, 40, 13},
                 .variable = "cPasswd",
                 .picture = "@!",
                 .length = static_cast<int>(accounts::kPasswordLength),
                 .hiddenInput = true,
                 .font = {.family = "Arial", .points = 14, .bold = true}},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Conferma",
                 .rect = {10, 130, 40, 14},
                 .defaultButton = true},
                {.id = support::kCancelButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Annulla",
                 .rect = {55, 130, 40, 14}},
            },
    };
}

// A text as its field edits it: blank-padded to the width.
std::string padded(std::string text, int width) {
    const auto length = static_cast<int>(support::utf8Length(text));
    if (length < width) text.append(static_cast<std::size_t>(width - length), ' ');
    return text;
}

void fillForm(Form& form, const AccountValues& values) {
    form.setValue(kBankField, padded(values.bank(), kTextWidth));
    form.setValue(kHolderField, padded(values.holder(1), kTextWidth));
    form.setValue(kSecondHolderField, padded(values.holder(2), kTextWidth));
    form.setValue(kIbanField, padded(values.iban(), kIbanWidth));
}

void takeValues(const Form& form, AccountValues& values) {
    values.setBank(form.text(kBankField));
    values.setHolder(1, form.text(kHolderField));
    values.setHolder(2, form.text(kSecondHolderField));
    values.setIban(form.text(kIbanField));
    const std::string password(support::trimRight(form.text(kNewPasswordField)));
    if (!password.empty()) values.setPassword(password);
}

// A new or different password counts only once it has been typed a second time.
bool passwordSettled(const std::string& basePath, const Form& form) {
    const std::string password(support::trimRight(form.text(kNewPasswordField)));
    if (password.empty() || accounts::ISPASSWD(basePath, password)) return true;
    return accounts::confirmNewPassword(password);
}

}  // namespace

const support::FormTemplate& generalDataForm() {
    static const support::FormTemplate form = buildForm();
    return form;
}

void DATIGEN(const std::string& basePath) {
    AccountValues values(readAccountSettings(basePath));
    Form form(generalDataForm());
    fillForm(form, values);
    support::FormPresenter presenter;
    for (;;) {
        if (support::userPort().runForm(form, presenter) != 1) return;
        if (!passwordSettled(basePath, form)) continue;
        takeValues(form, values);
        if (writeAccountSettings(basePath, values.settings())) return;
    }
}

}  // namespace zup::accounts
