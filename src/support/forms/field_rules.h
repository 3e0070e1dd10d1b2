#pragma once

namespace zup::support {

struct FormControl;

// Rules that many fields carry: a text that is not all blanks, a date that is not empty, a
// number that is not zero.
bool notEmpty(const FormControl& control);

}  // namespace zup::support
