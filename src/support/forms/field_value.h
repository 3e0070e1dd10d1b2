#pragma once

#include <string>
#include <variant>

#include "support/date.h"
#include "support/numeric.h"

namespace zup::support {

// The value bound to a control: nothing (buttons, frames, unbound labels), a text (text
// fields, lists, labels), a number (number fields), a date, or a logical (radio buttons).
using FieldValue = std::variant<std::monostate, std::string, Numeric, Date, bool>;

}  // namespace zup::support
