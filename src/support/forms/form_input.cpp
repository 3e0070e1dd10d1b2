// What the user does to a shown form, as the dialog on screen or the scripted player reports
// it: the shared rules run first (modified flag, picture, result marker, close check), then
// the presenter's reaction.
#include "support/forms/close_check.h"
#include "support/forms/field_format.h"
#include "support/forms/form.h"
#include "support/forms/form_presenter.h"
#include "support/forms/form_view.h"

namespace zup::support {

bool Form::userEdit(FormControl& control, std::string_view text) {
    if (control.layout->readOnly) return false;
    const auto accepted = acceptInput(*control.layout, text);
    if (!accepted) return false;
    control.shown = *accepted;
    if (control.kind() == ControlKind::EditableDropDown) {
        control.value = control.shown;
    } else if (const auto value = readValue(*control.layout, control.shown)) {
        control.value = *value;
    }
    modified = true;
    if (FormPresenter* reactions = presenter()) reactions->onChange(*this, control);
    return true;
}

void Form::userSelect(FormControl& control, int item) {
    if (item < 0 || item >= static_cast<int>(control.items.size())) return;
    control.current = item;
    control.value = control.items[item];
    control.shown = control.items[item];
    modified = true;
    if (FormPresenter* reactions = presenter()) reactions->onChange(*this, control);
}

void Form::userCheck(FormControl& radio) {
    for (FormControl& other : controls()) {
        if (other.kind() != ControlKind::RadioButton || &other == &radio) continue;
        if (!radio.variable().empty() && other.variable() == radio.variable()) {
            other.value = false;
            if (view()) view()->showControl(other);
        }
    }
    radio.value = true;
    if (view()) view()->showControl(radio);
    modified = true;
    if (FormPresenter* reactions = presenter()) reactions->onChange(*this, radio);
}

void Form::userFocus(FormControl& control) {
    Form& dialog = root();
    FormControl* previous = dialog.focused_;
    if (previous == &control) return;
    dialog.focused_ = &control;
    if (previous) previous->owner->commit(*previous);
    if (FormPresenter* reactions = presenter()) reactions->onFocus(*this, control);
}

void Form::userRowChanged(FormControl& browse, int row) {
    if (browse.current == row) return;
    browse.current = row;
    if (FormPresenter* reactions = presenter()) reactions->onRowChanged(*this, browse);
}

void Form::userActivate(FormControl& browse) {
    if (FormPresenter* reactions = presenter()) reactions->onActivate(*this, browse);
}

bool Form::userTypeAhead(FormControl& browse, char32_t character) {
    FormPresenter* reactions = presenter();
    if (!reactions) return false;
    const auto row = reactions->onTypeAhead(*this, browse, character);
    if (!row) return false;
    browse.current = *row;
    if (view()) view()->showControl(browse);
    reactions->onRowChanged(*this, browse);
    return true;
}

void Form::userDropDownClosed(FormControl& control) {
    if (FormPresenter* reactions = presenter()) reactions->onDropDownClosed(*this, control);
}

void Form::userPageChanged(FormControl& folder, int page) {
    folder.currentPage = page;
}

void Form::userPress(int id) {
    Form& dialog = root();
    if (id == kConfirmButton) {
        dialog.marker = 1;
        dialog.tryClose(1);
    } else if (id == kCancelButton && dialog.layout_.entry) {
        dialog.marker = 2;
        dialog.tryClose(2);
    } else if (FormPresenter* reactions = presenter()) {
        reactions->onButton(*this, id);
    }
}

bool Form::userClose() {
    Form& dialog = root();
    if (!dialog.isOpen()) return true;
    dialog.tryClose(0);
    return !dialog.isOpen();
}

void Form::tryClose(int result) {
    if (VALID(*this, layout_.confirmAbandon)) close(result);
}

}  // namespace zup::support
