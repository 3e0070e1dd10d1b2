#pragma once

namespace zup::support {

class Form;

// Shows again every control whose value changed behind its back, and only those: a field
// whose text already stands for its value is left alone, so the field the user is typing in
// keeps its text and caret unless its value really changed. Browse lists and unbound controls
// are skipped, as is the combo box that has the focus. A nested call returns at once.
void REFRESHALL(Form& form);

}  // namespace zup::support
