#pragma once

#include <string_view>

namespace zup::support {

class Form;
struct FormControl;

// The n-th control of the dialog, counting from 1 in creation order; nullptr when the dialog
// has fewer.
FormControl* CTL(Form& form, int position);
// The first control, in creation order, whose variable name begins with `name` (letters
// compared without regard to case, as variable names are); a folder's pages are searched at
// the folder's place in the order, depth first, page by page. nullptr when none matches.
FormControl* CTL(Form& form, std::string_view name);
// The same search by control id (the exact number).
FormControl* ITEM(Form& form, int id);

}  // namespace zup::support
