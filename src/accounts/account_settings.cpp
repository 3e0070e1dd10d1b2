#include "accounts/account_settings.h"

#include <cctype>

#include "support/ini_file.h"
#include "support/text.h"

namespace zup::accounts {

namespace {

constexpr std::string_view kSection = "Vars";

// Plain decimal notation with only the decimals the value needs: 12.50 is "12.5", 0 is "0".
std::string plainNumber(const Numeric& n) {
    std::int64_t units = n.units();
    int scale = n.scale();
    while (scale > 0 && units % 10 == 0)
        units /= 10, --scale;
    const bool negative = units < 0;
    std::string digits = std::to_string(negative ? -units : units);
    if (scale > 0) {
        if (static_cast<int>(digits.size()) <= scale)
            digits.insert(0, static_cast<std::size_t>(scale + 1) - digits.size(), '0');
        digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
    }
    return (negative ? "-" : "") + digits;
}

// Plain decimal text as written by plainNumber; blank text is zero.
std::optional<Numeric> parsePlainNumber(std::string_view text) {
    constexpr int kMaxScale = 6;
    text = support::trimmed(text);
    if (text.empty()) return Numeric(0);
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::int64_t units = 0;
    int scale = -1;  // -1 until the decimal point
    for (char c : text) {
        if (c == '.' && scale < 0) {
            scale = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && scale < kMaxScale &&
                   units < INT64_MAX / 10) {
            units = units * 10 + (c - '0');
            if (scale >= 0) ++scale;
        } else {
            return std::nullopt;
        }
    }
    return Numeric::scaled(negative ? -units : units, scale < 0 ? 0 : scale);
}

// A text value is one line of the file, read back without the blanks and tabs around it; the
// scrambling turns some letters into exactly such bytes ("Š" into a line feed, "€" into a NUL).
// Those bytes are written as kEscape and a letter (the byte + 0x40), and so is kEscape itself,
// which no typed or scrambled character gives; every other value keeps its bytes.
constexpr char kEscape = '\x01';

bool needsEscape(std::string_view text, std::size_t at) {
    const char c = text[at];
    const bool last = at + 1 == text.size();
    return c == '\0' || c == '\n' || c == '\r' || c == kEscape || (last && c == '\t');
}

std::string escapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (needsEscape(text, at)) {
            out += kEscape;
            out += static_cast<char>(text[at] + 0x40);
        } else {
            out += text[at];
        }
    }
    return out;
}

// An escape that no writer made (a lone kEscape, or one before another letter) is kept as it
// is.
std::string unescapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (text[at] == kEscape &&
            (next == '@' || next == 'A' || next == 'I' || next == 'J' || next == 'M')) {
            out += static_cast<char>(next - 0x40);
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

bool matchesMask(std::string_view name, std::string_view mask) {
    const auto star = mask.find('*');
    const std::string prefix = support::upperAscii(mask.substr(0, star));
    return star == std::string_view::npos ? support::upperAscii(name) == prefix
                                          : support::upperAscii(name).starts_with(prefix);
}

}  // namespace

void AccountSettings::set(std::string_view name, Value value) {
    const std::string key = support::upperAscii(name);
    for (auto& [existing, stored] : values_)
        if (existing == key) {
            stored = std::move(value);
            return;
        }
    values_.emplace_back(key, std::move(value));
}

const AccountSettings::Value* AccountSettings::find(std::string_view name) const {
    const std::string key = support::upperAscii(name);
    for (const auto& [existing, stored] : values_)
        if (existing == key) return &stored;
    return nullptr;
}

std::string AccountSettings::text(std::string_view name) const {
    const Value* v = find(name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
}

Numeric AccountSettings::number(std::string_view name) const {
    const Value* v = find(name);
    return v && std::holds_alternative<Numeric>(*v) ? std::get<Numeric>(*v) : Numeric(0);
}

Date AccountSettings::date(std::string_view name) const {
    const Value* v = find(name);
    return v && std::holds_alternative<Date>(*v) ? std::get<Date>(*v) : Date();
}

bool AccountSettings::logical(std::string_view name) const {
    const Value* v = find(name);
    return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

std::string encodeSetting(const AccountSettings::Value& value) {
    struct Encoder {
        std::string operator()(const std::string& s) const {
            return 'C' + escapedText(support::trimRight(s));
        }
        std::string operator()(const Numeric& n) const { return 'N' + plainNumber(n); }
        std::string operator()(const Date& d) const {
            return 'D' + std::string(support::trimRight(d.toText()));
        }
        std::string operator()(bool b) const { return b ? "L.T." : "L.F."; }
    };
    return std::visit(Encoder{}, value);
}

std::optional<AccountSettings::Value> decodeSetting(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string_view rest = text.substr(1);
    switch (text.front()) {
        case 'C':
            return AccountSettings::Value(unescapedText(rest));
        case 'N':
            if (auto number = parsePlainNumber(rest)) return AccountSettings::Value(*number);
            return AccountSettings::Value(Numeric(0));
        case 'D':
            return AccountSettings::Value(support::Date::fromText(rest).value_or(Date()));
        case 'L':
            return AccountSettings::Value(rest.starts_with(".T."));
        default:
            return std::nullopt;
    }
}

int SAVEINI(std::string_view mask, const std::string& file, const AccountSettings& settings) {
    support::IniDocument document =
        support::readIniFile(file).value_or(support::IniDocument::parse(""));
    for (const auto& [name, value] : settings.all())
        if (matchesMask(name, mask)) document.set(kSection, name, encodeSetting(value));
    return support::writeIniFile(file, document);
}

AccountSettings RESTOREINI(const std::string& file) {
    AccountSettings settings;
    const auto document = support::readIniFile(file);
    if (!document) return settings;
    for (const std::string& key : document->keys(kSection)) {
        const auto text = document->get(kSection, key);
        if (!text) continue;
        if (auto value = decodeSetting(*text)) settings.set(key, std::move(*value));
    }
    return settings;
}

}  // namespace zup::accounts
