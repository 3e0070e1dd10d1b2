#include "movements/movement_form.h"

#include <cstdlib>

#include "movements/value_date.h"
#include "support/forms/combo_blanking.h"
#include "support/forms/field_rules.h"
#include "support/forms/form.h"
#include "support/forms/refresh_all.h"
#include "support/text_codec.h"

namespace zup::movements {

namespace {

using support::ControlKind;

support::FormTemplate buildForm(bool newMovement) {
    using support::Alignment;
    return {
        .name = "MOVIMENTO",
        .caption = newMovement ? "Nuovo" : "Modifica",
        .width = 230,
        .height = 156,
        .confirmAbandon = true,
        .controls =
            {
                {.kind = ControlKind::Label, .caption = "Data:", .rect = {10, 12, 45, 9}},
                {.id = kDateField,
                 .kind = ControlKind::DateField,
                 .rect = {60, 10, 55, 13},
                 .variable = "dData",
                 .picture = "dd/mm/yyyy",
                 .rule = support::notEmpty},
                {.kind = ControlKind::Label, .caption = "Importo:", .rect = {10, 31, 45, 9}},
                {.id = kAmountField,
                 .kind = ControlKind::NumberField,
                 .rect = {60, 29, 60, 13},
                 .variable = "nImporto",
                 .picture = "@E 999,999.99",
                 .alignment = Alignment::Right,
                 .rule = support::notEmpty},
                {.kind = ControlKind::Label, .caption = "Causale:", .rect = {10, 50, 45, 9}},
                {.id = kCategoryField,
                 .kind = ControlKind::DropDownList,
                 .rect = {60, 48, 160, 110},
                 .variable = "cCausale"},
                {.kind = ControlKind::Label, .caption = "Valuta:", .rect = {10, 69, 45, 9}},
                {.id = kValueDateField,
                 .kind = ControlKind::DateField,
                 .rect = {60, 67, 55, 13},
                 .variable = "dValuta",
                 .picture = "dd/mm/yyyy",
                 .rule = support::notEmpty},
                {.kind = ControlKind::Label, .caption = "Assegno:", .rect = {10, 88, 45, 9}},
                {.id = kChequeField,
                 .kind = ControlKind::EditableDropDown,
                 .rect = {60, 86, 80, 80},
                 .variable = "cAssegno",
                 .length = 12},
                {.kind = ControlKind::Label, .caption = "Note:", .rect = {10, 107, 45, 9}},
                {.id = kNoteField,
                 .kind = ControlKind::EditableDropDown,
                 .rect = {60, 105, 160, 100},
                 .variable = "cNote",
                 .length = 40},
                {.id = support::kConfirmButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Conferma",
                 .rect = {10, 132, 50, 15},
                 .defaultButton = true},
                {.id = support::kCancelButton,
                 .kind = ControlKind::PushButton,
                 .caption = "&Annulla",
                 .rect = {65, 132, 50, 15}},
            },
    };
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t at = 0; at < utf8.size();)
        out += support::nextCodePoint(utf8, at);
    return out;
}

}  // namespace

const support::FormTemplate& movementForm(bool newMovement) {
    static const support::FormTemplate added = buildForm(true);
    static const support::FormTemplate changed = buildForm(false);
    return newMovement ? added : changed;
}

int caretAfterEdit(const std::string& before, const std::string& after) {
    const std::u32string was = codePoints(before), now = codePoints(after);
    std::size_t same = 0;
    while (same < was.size() && same < now.size() && was[same] == now[same])
        ++same;
    std::size_t tail = 0;
    while (tail < was.size() - same && tail < now.size() - same &&
           was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    return static_cast<int>(now.size() - tail);
}

std::optional<ChequeCorrection> withoutFirstNonDigit(const std::string& text) {
    int position = 0;
    for (std::size_t at = 0; at < text.size(); ++position) {
        const std::size_t start = at;
        support::nextCodePoint(text, at);
        if (at - start == 1 && isDigit(text[start])) continue;
        return ChequeCorrection{text.substr(0, start) + text.substr(at), position};
    }
    return std::nullopt;
}

void MovementPresenter::onInit(support::Form& form) {
    support::FormControl& cheque = form.control(kChequeField);
    lastCheque_ = cheque.shown;
    lastChequeItem_ = cheque.current;
    if (!isIssuedCheque(form.text(kCategoryField))) support::CTLDISABLE(cheque);
}

void MovementPresenter::onChange(support::Form& form, support::FormControl& control) {
    if (control.id() == kCategoryField) categoryPicked(form, control);
    if (control.id() == kChequeField) chequeEdited(form, control);
}

void MovementPresenter::onDropDownClosed(support::Form& form, support::FormControl& control) {
    // The user picks a cheque book's number and goes on typing the cheque's own digits.
    if (control.id() == kChequeField)
        form.placeCaret(control, static_cast<int>(support::utf8Length(control.shown)));
}

void MovementPresenter::categoryPicked(support::Form& form, support::FormControl& list) {
    // The movement's own category, which the table no longer holds, stands as an extra first
    // item: picking it again gives back the movement's own sign and leaves the value date.
    if (list.items.hasExtra() && list.current == 0) {
        working_.moneyOut = originalMoneyOut_;
        support::REFRESHALL(form);
        enableCheque(form, isIssuedCheque(list.items[0]));
        return;
    }
    const std::size_t row =
        static_cast<std::size_t>(list.current - (list.items.hasExtra() ? 1 : 0));
    if (row >= categories_.size()) return;
    const Category& category = categories_[row];
    working_.chosen = row;
    working_.moneyOut = !isMoneyIn(category.direction);
    form.setValue(kValueDateField, VALUTA(form.date(kDateField), category.offset));
    support::REFRESHALL(form);
    enableCheque(form, isIssuedCheque(category.name));
}

void MovementPresenter::enableCheque(support::Form& form, bool issuedCheque) {
    support::FormControl& cheque = form.control(kChequeField);
    if (issuedCheque)
        support::CTLENABLE(cheque);
    else
        support::CTLDISABLE(cheque);
    lastCheque_ = cheque.shown;
    lastChequeItem_ = cheque.current;
}

// A pick from the list puts a cheque book's number, letters and all, in the field: only
// what the user types afterwards goes through the digits rule. A pick replaces the text
// with an item's; typing changes it by one character at a time.
bool MovementPresenter::pickedFromList(const support::FormControl& cheque) const {
    if (cheque.current != lastChequeItem_) return true;
    if (cheque.current < 0 || cheque.current >= static_cast<int>(cheque.items.size())) return false;
    const long change = static_cast<long>(support::utf8Length(cheque.shown)) -
                        static_cast<long>(support::utf8Length(lastCheque_));
    return cheque.shown == cheque.items[cheque.current] && std::labs(change) != 1;
}

void MovementPresenter::chequeEdited(support::Form& form, support::FormControl& cheque) {
    if (!pickedFromList(cheque)) {
        if (const auto corrected = withoutFirstNonDigit(cheque.shown)) {
            // The caret stays after what was typed: one place back when the character taken
            // out stood before it, a cheque book's letter as much as the one just typed.
            const int caret = caretAfterEdit(lastCheque_, cheque.shown);
            cheque.shown = corrected->text;
            cheque.value = corrected->text;
            form.redraw(cheque);
            form.placeCaret(cheque, caret > corrected->removedAt ? caret - 1 : caret);
        }
    }
    lastCheque_ = cheque.shown;
    lastChequeItem_ = cheque.current;
}

}  // namespace zup::movements
