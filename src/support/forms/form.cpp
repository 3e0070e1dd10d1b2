#include "support/forms/form.h"

#include <algorithm>
#include <stdexcept>

#include "support/forms/control_lookup.h"
#include "support/forms/field_format.h"
#include "support/forms/form_presenter.h"
#include "support/forms/form_view.h"
#include "support/picture.h"
#include "support/text.h"

namespace zup::support {

namespace {

FieldValue initialValue(const ControlTemplate& layout) {
    switch (layout.kind) {
        case ControlKind::TextField:
            return std::string(layout.length, ' ');
        case ControlKind::NumberField:
            return Numeric::scaled(0, Picture::parse(layout.picture).decimalSlots());
        case ControlKind::DateField:
            return Date();
        case ControlKind::DropDownList:
        case ControlKind::EditableDropDown:
        case ControlKind::MultiLineText:
            return std::string();
        case ControlKind::RadioButton:
            return false;
        case ControlKind::Label:
            if (!layout.variable.empty()) return layout.caption;
            return std::monostate();
        default:
            return std::monostate();
    }
}

bool takesFocus(const FormControl& control) {
    switch (control.kind()) {
        case ControlKind::Label:
        case ControlKind::GroupFrame:
        case ControlKind::Bitmap:
        case ControlKind::Folder:
            return false;
        default:
            return control.enabled && control.visible && !control.layout->readOnly;
    }
}

// A combo box shows its value as one of its items; a value the items lack is shown as an
// extra first item. The list changes only when the extra item comes, goes or changes: typing in
// an editable combo rewrites one item, it does not move the others.
void placeAmongItems(FormControl& combo) {
    const std::string value = displayText(*combo.layout, combo.value);
    const std::string_view wanted = trimRight(value);
    const ComboItems::List& list = combo.items.list();
    const auto found = std::find_if(list.begin(), list.end(), [&](const std::string& item) {
        return trimRight(item) == wanted;
    });
    if (found != list.end()) {
        combo.current = static_cast<int>(found - list.begin());
        if (combo.items.hasExtra()) {
            combo.items.dropExtra();
            ++combo.itemsChanges;
        }
    } else {
        if (!combo.items.hasExtra() || combo.items[0] != value) {
            combo.items.setExtra(value);
            ++combo.itemsChanges;
        }
        combo.current = 0;
    }
    combo.shown =
        combo.kind() == ControlKind::EditableDropDown ? value : combo.items[combo.current];
}

}  // namespace

FormControl::FormControl(Form& owner, const ControlTemplate& layout)
    : owner(&owner), layout(&layout), value(initialValue(layout)) {}
FormControl::FormControl(FormControl&&) noexcept = default;
FormControl::~FormControl() = default;

bool FormControl::isEditField() const {
    return kind() == ControlKind::TextField || kind() == ControlKind::NumberField ||
           kind() == ControlKind::DateField;
}

bool FormControl::isComboBox() const {
    return kind() == ControlKind::DropDownList || kind() == ControlKind::EditableDropDown;
}

Form::Form(FormTemplate layout) : layout_(std::move(layout)) {
    build();
}

Form::Form(const FormTemplate& layout, Form& holder) : layout_(layout), holder_(&holder) {
    build();
}

Form::~Form() = default;

void Form::build() {
    controls_.reserve(layout_.controls.size());
    for (const ControlTemplate& layout : layout_.controls) {
        FormControl& control = controls_.emplace_back(*this, layout);
        control.visible = !layout.hidden;
        for (const FormTemplate& page : layout.pages)
            control.pages.push_back(std::make_unique<Form>(page, *this));
    }
}

FormControl& Form::control(int id) {
    if (FormControl* found = ITEM(*this, id)) return *found;
    throw std::out_of_range("form " + layout_.name + " has no control " + std::to_string(id));
}

const FormControl& Form::control(int id) const {
    return const_cast<Form*>(this)->control(id);
}

std::string Form::text(int id) const {
    const auto* text = std::get_if<std::string>(&control(id).value);
    return text ? *text : std::string();
}

Numeric Form::number(int id) const {
    const auto* number = std::get_if<Numeric>(&control(id).value);
    return number ? *number : Numeric(0);
}

Date Form::date(int id) const {
    const auto* date = std::get_if<Date>(&control(id).value);
    return date ? *date : Date();
}

bool Form::checked(int id) const {
    const auto* on = std::get_if<bool>(&control(id).value);
    return on && *on;
}

void Form::setValue(int id, FieldValue value) {
    control(id).value = std::move(value);
}

void Form::setItems(int id, ComboItems items) {
    FormControl& combo = control(id);
    combo.items = std::move(items);
    ++combo.itemsChanges;
    display(combo);
}

void Form::setBrowseSource(int id, BrowseSource* source) {
    FormControl& browse = control(id);
    browse.source = source;
    browse.current = -1;
    if (view()) view()->reloadRows(browse);
}

void Form::reloadRows(int id) {
    if (view()) view()->reloadRows(control(id));
}

void Form::setCurrentRow(int id, int row) {
    FormControl& browse = control(id);
    browse.current = row;
    if (view()) view()->showControl(browse);
}

void Form::setEnabled(FormControl& control, bool enabled) {
    control.enabled = enabled;
    if (view()) view()->showControl(control);
}

void Form::setVisible(FormControl& control, bool visible) {
    control.visible = visible;
    if (view()) view()->showControl(control);
}

void Form::display(FormControl& control) {
    if (control.isComboBox()) {
        placeAmongItems(control);
    } else if (control.kind() == ControlKind::Label) {
        control.shown = control.isBound() ? displayText(*control.layout, control.value)
                                          : control.layout->caption;
    } else if (control.isEditField() || control.kind() == ControlKind::MultiLineText) {
        control.shown = displayText(*control.layout, control.value);
    }
    if (view()) view()->showControl(control);
}

void Form::redraw(const FormControl& control) {
    if (view()) view()->showControl(control);
}

void Form::focus(FormControl& control) {
    userFocus(control);
    if (view()) view()->focusControl(control);
}

void Form::placeCaret(FormControl& control, int position) {
    if (view()) view()->placeCaret(control, position);
}

void Form::showPage(FormControl& folder, int page) {
    folder.currentPage = page;
    if (view()) view()->showPage(folder, page);
}

void Form::repaint() {
    if (view()) view()->paintNow();
}

void Form::commit(FormControl& control) {
    if (control.kind() == ControlKind::EditableDropDown) {
        control.value = control.shown;
        return;
    }
    if (!control.isEditField()) return;
    const auto value = readValue(*control.layout, control.shown);
    if (!value) return;  // left as typed, for the close check to report
    control.value = *value;
    control.shown = displayText(*control.layout, control.value);
    if (view()) view()->showControl(control);
}

void Form::displayAll() {
    modified = false;
    for (FormControl& control : controls_) {
        display(control);
        for (auto& page : control.pages)
            page->displayAll();
    }
}

void Form::focusFirstControl() {
    for (FormControl& control : controls_) {
        if (takesFocus(control)) {
            focus(control);
            return;
        }
    }
}

void Form::open(FormView& view, FormPresenter& presenter) {
    view_ = &view;
    presenter_ = &presenter;
    focused_ = nullptr;
    result_ = 0;
    marker.reset();
    displayAll();
    presenter.onInit(*this);
    if (!focused_) focusFirstControl();
}

void Form::close(int result) {
    result_ = result;
    FormView* view = view_;
    view_ = nullptr;
    presenter_ = nullptr;
    focused_ = nullptr;
    if (view) view->closeForm(result);
}

}  // namespace zup::support
