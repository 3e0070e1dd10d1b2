#pragma once

#include <string>
#include <string_view>

namespace zup::support {

// The text rules of the program. Blanks are the only padding stored fields carry, and names
// (fields, aliases, orders, settings keys, file names) compare by their ASCII letters
// regardless of case; user texts in UTF-8 upper-case over the Windows Latin-1 letters.

// The text without leading, trailing, or leading and trailing blanks.
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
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

}  // namespace zup::support
