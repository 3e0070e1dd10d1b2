#include "support/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "support/text_codec.h"

namespace zup::support {

namespace {

bool sameLetter(char a, char b) {
    return upperAscii(a) == upperAscii(b);
}

// Whether `bytes` are the UTF-8 form of `c`. File names are bytes, and one written in another
// code page must keep them: a byte that is not UTF-8 stays as it is, not a replacement character.
bool isUtf8Of(char32_t c, std::string_view bytes) {
    std::string encoded;
    appendUtf8(encoded, c);
    return encoded == bytes;
}

}  // namespace

char upperAscii(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

std::string_view trimLeft(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view trimmed(std::string_view text) {
    return trimRight(trimLeft(text));
}

std::string upperAscii(std::string_view bytes) {
    std::string out(bytes);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return upperAscii(c); });
    return out;
}

char32_t upperChar(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x153 || c == 0x161 || c == 0x17E) return c - 1;
    return c;
}

std::string upperText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const char32_t c = nextCodePoint(utf8, pos);
        const std::string_view bytes = utf8.substr(start, pos - start);
        if (isUtf8Of(c, bytes))
            appendUtf8(out, upperChar(c));
        else
            out += bytes;
    }
    return out;
}

namespace {

std::array<char, 256> codePageUpperCase() {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        const std::string single(1, static_cast<char>(byte));
        const std::string upper = utf8ToCp1252(upperText(cp1252ToUtf8(single)));
        table[static_cast<std::size_t>(byte)] = upper.size() == 1 ? upper[0] : single[0];
    }
    return table;
}

}  // namespace

char upperCodePage(char byte) {
    static const std::array<char, 256> upper = codePageUpperCase();
    return upper[static_cast<unsigned char>(byte)];
}

std::string upperCodePage(std::string_view cp1252) {
    std::string out(cp1252);
    for (char& c : out)
        c = upperCodePage(c);
    return out;
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameLetter);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           sameTextIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace zup::support
