#include "support/forms/combo_blanking.h"

#include "support/forms/form.h"

namespace zup::support {

namespace {

void showInSelectedItem(FormControl& combo, const std::string& text) {
    if (combo.current >= 0 && combo.current < static_cast<int>(combo.items.size())) {
        combo.items.set(static_cast<std::size_t>(combo.current), text);
        ++combo.itemsChanges;
    }
    combo.shown = text;
    combo.value = text;
}

}  // namespace

void CTLDISABLE(FormControl& control) {
    if (control.isComboBox()) {
        const auto* value = std::get_if<std::string>(&control.value);
        control.keptAside = value ? *value : std::string();
        showInSelectedItem(control, std::string());
    }
    control.owner->setEnabled(control, false);
}

void CTLENABLE(FormControl& control) {
    if (control.isComboBox() && control.keptAside) {
        showInSelectedItem(control, *control.keptAside);
        control.keptAside.reset();
    }
    control.owner->setEnabled(control, true);
}

}  // namespace zup::support
