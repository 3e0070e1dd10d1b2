#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace zup::statements {

// What a file says of an entry, on one line to show the user beside a discarded row: the parts
// that are not empty, blanks collapsed, joined by a blank and cut to about 120 characters (a
// whole UTF-8 character at the cut, then "…").
std::string entryText(std::initializer_list<std::string_view> parts);

// A cheque's number as a file writes it ("0001000", " 1000 "): its one run of digits, leading
// zeros kept; empty when the text holds no digits or several runs of them ("12-34"), which
// cannot be told apart from a reference.
std::string chequeNumberOf(std::string_view text);

}  // namespace zup::statements
