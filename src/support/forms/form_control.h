#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/forms/combo_items.h"
#include "support/forms/field_value.h"
#include "support/forms/form_template.h"

namespace zup::support {

class BrowseSource;
class Form;

// One control of a shown form: its template, its bound value and what it shows. The value
// and the shown text part ways while the user types or while the program changes a value
// behind the control's back; the close check reads the text, REFRESHALL brings them together.
struct FormControl {
    FormControl(Form& owner, const ControlTemplate& layout);
    FormControl(FormControl&&) noexcept;
    FormControl& operator=(FormControl&&) = delete;
    ~FormControl();

    int id() const { return layout->id; }
    ControlKind kind() const { return layout->kind; }
    const std::string& variable() const { return layout->variable; }
    bool isEditField() const;  // text, number or date field
    bool isComboBox() const;   // drop-down list or editable drop-down
    bool isBound() const { return !std::holds_alternative<std::monostate>(value); }

    Form* owner;  // the form, or the folder page, that holds the control
    const ControlTemplate* layout;
    FieldValue value{};
    std::string shown{};  // edit text, selected item, label text
    ComboItems items{};
    // Counts the changes to `items`: a view converts a list of many thousand notes only when it
    // has changed, not each time the control is shown.
    std::uint64_t itemsChanges = 0;
    int current = -1;  // selected item; current browse row
    bool enabled = true;
    bool visible = true;
    bool alarm = false;                      // red background while a failed check is reported
    std::optional<std::string> keptAside{};  // a disabled combo box's value
    BrowseSource* source = nullptr;
    std::vector<std::unique_ptr<Form>> pages{};  // a folder's pages
    int currentPage = 0;
};

}  // namespace zup::support
