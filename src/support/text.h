#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zup::support {

// The text rules of the program. Blanks are the only padding stored fields carry, and names
// (fields, aliases, orders, settings keys, file names) compare by their ASCII letters
// regardless of case; user texts in UTF-8 upper-case over the Windows Latin-1 letters.

// The text without leading, or leading and trailing blanks (trimRight below).
std::string_view trimLeft(std::string_view text);
std::string_view trimmed(std::string_view text);

// ASCII letters upper-cased, every other byte as it is.
char upperAscii(char byte);
std::string upperAscii(std::string_view bytes);
// Upper case of a UTF-8 text over the letters of the Windows Latin-1 code page; bytes that are not
// UTF-8 are kept as they are.
std::string upperText(std::string_view utf8);
char32_t upperChar(char32_t c);
// The same letters upper-cased in Windows-1252 bytes as the files hold them.
char upperCodePage(char byte);
std::string upperCodePage(std::string_view cp1252);

// Equal, or beginning with, ASCII letters compared regardless of case.
bool sameTextIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

// The text without trailing blanks. Stored fields are padded with blanks to their width, and
// a pass trims a million of them: whole words of blanks go first, here where it is inlined.
inline std::string_view trimRight(std::string_view text) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
    std::size_t length = text.size();
    for (std::uint64_t word = 0; length >= sizeof word; length -= sizeof word) {
        std::memcpy(&word, text.data() + length - sizeof word, sizeof word);
        if (word != kBlanks) break;
    }
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length == 0 ? std::string_view() : text.substr(0, length);
}

}  // namespace zup::support
