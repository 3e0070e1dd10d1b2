#pragma once

#include <string>
#include <string_view>

#include "support/numeric.h"

namespace zup::support {

// A formatting template: a function part ("@E", "@Z", "@!", combinable as "@ZE") and a
// template part where "9"/"#" are digit positions, "," a thousands separator position, "." the
// decimal point, "!" an upper-case position, "X"/"A"/"N" character positions; anything else
// stands for itself. Forms and reports share it.
struct Picture {
    bool italian = false;    // @E: "." between thousands, "," before the decimals
    bool blankZero = false;  // @Z: zero shows as blanks of the full width
    bool upper = false;      // @!: letters upper case
    std::string mask;        // the template part

    static Picture parse(std::string_view picture);

    int integerSlots() const;  // digit positions before the decimal point
    int decimalSlots() const;  // digit positions after it
    bool isPlaceholder(std::size_t position) const;
    // Whether a typed character may stand at a template position (a character of the text,
    // not a byte); upper-casing is the caller's business.
    bool accepts(std::size_t position, char32_t c) const;
};

// A number shown through a picture: right-aligned in the template's width, the minus sign
// just left of the first digit; a number wider than its digit positions (sign included)
// shows as asterisks over the whole width.
std::string TRANSFORM(const Numeric& value, const Picture& picture);
std::string TRANSFORM(const Numeric& value, std::string_view picture);

// A text (UTF-8) shown through a picture: "@!" and "!" upper-case letters; with a template
// each position takes the next character and literal positions are inserted.
std::string TRANSFORM(std::string_view text, const Picture& picture);

// Reads back what a numeric picture shows (or what a user typed into it): separators of the
// picture's layout, blanks and one minus sign. In the Italian layout a "." followed by anything
// but exactly three digits is the decimal separator ("12.5" is 12,50), and any "." is when the
// picture has no thousands positions. Returns the value scaled to the picture's decimals; false
// when the text is not a number.
bool parsePictureNumber(std::string_view text, const Picture& picture, std::int64_t& units);

}  // namespace zup::support
