#include "movements/cheque_books.h"

#include <cstdio>

#include "accounts/account_settings.h"
#include "accounts/base_path.h"
#include "movements/account_settings_io.h"
#include "support/forms/field_format.h"
#include "support/forms/form.h"
#include "support/forms/refresh_all.h"
#include "support/message_service.h"
#include "support/text_codec.h"
#include "support/user_port.h"

namespace zup::movements {

namespace {

using support::ControlKind;
using support::Form;

constexpr int kFirstField = 101;
constexpr int kFieldCount = 2 * kChequeBookSlots;

int numberId(int row) {
    return kFirstField + 2 * (row - 1);
}
int dateId(int row) {
    return numberId(row) + 1;
}

std::string slotKey(const char* prefix, int row) {
    char key[16];
    std::snprintf(key, sizeof key, "CFG_%s%02d", prefix, row);
    return key;
}

support::FormTemplate buildForm() {
    support::FormTemplate form{
        .name = "LIBRETTI",
        .caption = "Libretti assegni",
        .width = 170,
        .height = 214,
        .confirmAbandon = true,
        .controls =
            {{.kind = ControlKind::Label, .caption = "Numero libretto:", .rect = {10, 8, 80, 9}},
             {.kind = ControlKind::Label, .caption = "Data ritiro:", .rect = {100, 8, 60, 9}}},
    };
    for (int row = 1; row <= kChequeBookSlots; ++row) {
        const int y = 20 + (row - 1) * 16;
        form.controls.push_back({.id = numberId(row),
                                 .kind = ControlKind::TextField,
                                 .rect = {10, y, 80, 13},
                                 .variable = "cLib" + std::to_string(row),
                                 .picture = "@!",
                                 .length = kChequeBookNumberWidth});
        form.controls.push_back({.id = dateId(row),
                                 .kind = ControlKind::DateField,
                                 .rect = {100, y, 55, 13},
                                 .variable = "dLib" + std::to_string(row),
                                 .picture = "dd/mm/yyyy"});
    }
    form.controls.push_back({.id = support::kConfirmButton,
                             .kind = ControlKind::PushButton,
                             .caption = "&Conferma",
                             .rect = {10, 186, 45, 15},
                             .defaultButton = true});
    form.controls.push_back({.id = support::kCancelButton,
                             .kind = ControlKind::PushButton,
                             .caption = "&Annulla",
                             .rect = {60, 186, 45, 15}});
    form.controls.push_back({.id = kRemoveRowButton,
                             .kind = ControlKind::PushButton,
                             .caption = "&Elimina",
                             .rect = {110, 186, 45, 15}});
    return form;
}

std::string blankNumber() {
    return std::string(kChequeBookNumberWidth, ' ');
}

void fillForm(Form& form, const accounts::AccountSettings& settings) {
    for (int row = 1; row <= kChequeBookSlots; ++row) {
        const auto* number = settings.find(slotKey("LI", row));
        const auto* text = number ? std::get_if<std::string>(number) : nullptr;
        std::string shown = text ? support::cp1252ToUtf8(*text) : blankNumber();
        if (support::utf8Length(shown) < kChequeBookNumberWidth)
            shown.append(kChequeBookNumberWidth - support::utf8Length(shown), ' ');
        form.setValue(numberId(row), std::move(shown));
        form.setValue(dateId(row), settings.date(slotKey("DA", row)));
    }
}

void takeValues(const Form& form, accounts::AccountSettings& settings) {
    for (int row = 1; row <= kChequeBookSlots; ++row) {
        settings.set(slotKey("LI", row), support::utf8ToCp1252(form.text(numberId(row))));
        settings.set(slotKey("DA", row), form.date(dateId(row)));
    }
}

}  // namespace

const support::FormTemplate& chequeBooksForm() {
    static const support::FormTemplate form = buildForm();
    return form;
}

void LIBRETTI(const std::string& basePath) {
    accounts::AccountSettings settings = readAccountSettings(basePath);
    Form form(chequeBooksForm());
    fillForm(form, settings);
    ChequeBooksPresenter presenter;
    for (;;) {
        if (support::userPort().runForm(form, presenter) != 1) return;
        takeValues(form, settings);
        if (writeAccountSettings(basePath, settings)) return;
    }
}

std::vector<std::string> ALIBRETTI(const std::string& basePath) {
    const accounts::AccountSettings settings =
        accounts::RESTOREINI(accounts::settingsFile(basePath));
    std::vector<std::string> numbers;
    const auto* first = settings.find(slotKey("LI", 1));
    if (!first || !std::holds_alternative<std::string>(*first)) return numbers;
    for (int row = 1; row <= kChequeBookSlots; ++row) {
        const std::string number(support::trimRight(settings.text(slotKey("LI", row))));
        if (!number.empty()) numbers.push_back(support::cp1252ToUtf8(number));
    }
    return numbers;
}

void ChequeBooksPresenter::onFocus(Form&, support::FormControl& control) {
    const int field = control.id() - kFirstField + 1;
    if (field >= 1 && field <= kFieldCount) lastField_ = field;
}

void ChequeBooksPresenter::onButton(Form& form, int id) {
    if (id == kRemoveRowButton) removeRow(form);
}

void ChequeBooksPresenter::removeRow(Form& form) {
    support::FormControl& field = form.control(kFirstField + lastField_ - 1);
    form.focus(field);
    form.placeCaret(field, 0);
    const int removed = (lastField_ + 1) / 2;
    const bool empty = support::trimRight(form.text(numberId(removed))).empty() &&
                       form.date(dateId(removed)).isEmpty();
    if (!empty && !support::POPMSG("Confermi la cancellazione?", 5)) return;
    for (int row = removed; row < kChequeBookSlots; ++row) {
        form.setValue(numberId(row), form.text(numberId(row + 1)));
        form.setValue(dateId(row), form.date(dateId(row + 1)));
    }
    const std::size_t lastLength = support::utf8Length(form.text(numberId(kChequeBookSlots)));
    form.setValue(numberId(kChequeBookSlots), std::string(lastLength, ' '));
    form.setValue(dateId(kChequeBookSlots), support::Date());
    support::REFRESHALL(form);
}

}  // namespace zup::movements
