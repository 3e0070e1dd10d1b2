#include "support/forms/field_format.h"

#include "support/picture.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::support {

namespace {

constexpr std::string_view kDateLayout = "99/99/9999";

// A character the account files can hold: printable and part of Windows-1252.
bool storable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    std::string utf8;
    appendUtf8(utf8, c);
    return utf8ToCp1252(utf8) != "?" || c == U'?';
}

std::optional<std::string> acceptText(const ControlTemplate& layout, std::string_view candidate) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < candidate.size();) {
        char32_t c = nextCodePoint(candidate, pos);
        // A pasted line break becomes one blank: the field is a single line.
        if (c == U'\r' && pos < candidate.size() && candidate[pos] == '\n') continue;
        if (c == U'\t' || c == U'\n' || c == U'\r') c = U' ';
        if (!storable(c)) return std::nullopt;
        appendUtf8(out, c);
        ++count;
    }
    if (layout.length > 0 && count > static_cast<std::size_t>(layout.length)) return std::nullopt;
    return Picture::parse(layout.picture).upper ? upperText(out) : out;
}

bool fits(std::int64_t units, const Picture& picture) {
    if (picture.mask.empty()) return true;
    const std::string shown = TRANSFORM(Numeric::scaled(units, picture.decimalSlots()), picture);
    return shown.empty() || shown.front() != '*';
}

// The number a text stands for, at the picture's decimals; nullopt when it is no number or
// has more digits than the picture's positions.
std::optional<std::int64_t> readNumber(const ControlTemplate& layout, std::string_view text) {
    const Picture picture = Picture::parse(layout.picture);
    std::int64_t units = 0;
    if (!parsePictureNumber(text, picture, units) || !fits(units, picture)) return std::nullopt;
    return units;
}

std::optional<std::string> acceptNumber(const ControlTemplate& layout, std::string_view candidate) {
    // The asterisks of a value too large for the picture may be erased one by one.
    if (candidate.find_first_not_of("* ") == std::string_view::npos) return std::string(candidate);
    if (!layout.allowMinus && candidate.find('-') != std::string_view::npos) return std::nullopt;
    if (!readNumber(layout, candidate)) return std::nullopt;
    return std::string(candidate);
}

std::optional<std::string> acceptDate(std::string_view candidate) {
    if (candidate.size() > kDateLayout.size()) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < kDateLayout.size(); ++i) {
        const bool slot = kDateLayout[i] == '9';
        const char c = i < candidate.size() ? candidate[i] : (slot ? ' ' : '/');
        if (slot ? !(c == ' ' || (c >= '0' && c <= '9')) : c != '/') return std::nullopt;
        out += c;
    }
    return out;
}

std::string textOf(const FieldValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

std::string padded(std::string text, int length) {
    const auto count = static_cast<int>(utf8Length(text));
    if (count < length) text.append(length - count, ' ');
    return text;
}

}  // namespace

bool isEmptyDateText(std::string_view text) {
    return text.find_first_not_of(" /") == std::string_view::npos;
}

std::string displayText(const ControlTemplate& layout, const FieldValue& value) {
    switch (layout.kind) {
        case ControlKind::TextField:
            return std::string(trimRight(TRANSFORM(textOf(value), Picture::parse(layout.picture))));
        case ControlKind::NumberField: {
            const auto* number = std::get_if<Numeric>(&value);
            if (!number) return {};
            return std::string(trimRight(trimLeft(TRANSFORM(*number, layout.picture))));
        }
        case ControlKind::DateField: {
            const auto* date = std::get_if<Date>(&value);
            return date ? date->toText() : Date().toText();
        }
        default:
            return textOf(value);
    }
}

std::optional<std::string> acceptInput(const ControlTemplate& layout, std::string_view candidate) {
    switch (layout.kind) {
        case ControlKind::TextField:
        case ControlKind::EditableDropDown:
            return acceptText(layout, candidate);
        case ControlKind::NumberField:
            return acceptNumber(layout, candidate);
        case ControlKind::DateField:
            return acceptDate(candidate);
        default:
            return std::nullopt;
    }
}

std::optional<FieldValue> readValue(const ControlTemplate& layout, std::string_view text) {
    switch (layout.kind) {
        case ControlKind::TextField:
            return padded(std::string(text), layout.length);
        case ControlKind::NumberField: {
            const auto units = readNumber(layout, text);
            if (!units) return std::nullopt;
            return Numeric::scaled(*units, Picture::parse(layout.picture).decimalSlots());
        }
        case ControlKind::DateField: {
            const auto date = Date::fromText(text);
            if (!date) return std::nullopt;
            return *date;
        }
        default:
            return std::string(text);
    }
}

}  // namespace zup::support
