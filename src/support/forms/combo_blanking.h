#pragma once

namespace zup::support {

struct FormControl;

// Disables a control. A combo box first keeps its value aside, shows its selected item blank
// and binds the empty text, so that a disabled field never holds a value.
void CTLDISABLE(FormControl& control);
// Enables a control. A combo box with a value kept aside shows and binds it again.
void CTLENABLE(FormControl& control);

}  // namespace zup::support
