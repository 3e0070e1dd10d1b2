#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zup::support {

// Files (tables, settings) hold Windows-1252 bytes; the program's texts and the screen are
// UTF-8. These convert at that boundary. Every byte survives the round trip: the five bytes
// that Windows-1252 leaves undefined map to the C1 control characters of the same value.
std::string cp1252ToUtf8(std::string_view bytes);
// The same, added to the end of `out`.
void appendCp1252AsUtf8(std::string& out, std::string_view bytes);
// The same, written at `out`, which has room for three bytes a byte; the end of what was written.
char* writeCp1252AsUtf8(char* out, std::string_view bytes);
// Characters outside Windows-1252 (and invalid UTF-8) become "?".
std::string utf8ToCp1252(std::string_view utf8);

// The first character of a UTF-8 text that a one-line text of the files cannot hold: a control
// character, a character Windows-1252 lacks, or a byte that is no UTF-8 (`byte`, with
// `character` U+FFFD). Nothing when every character can be stored.
struct Unstorable {
    enum class Kind { Control, OutsideCodePage, NotUtf8 };
    Kind kind;
    char32_t character;
    unsigned char byte;
};
std::optional<Unstorable> firstUnstorable(std::string_view utf8);

// Decodes one character at `pos` and moves past it; invalid bytes decode as U+FFFD.
char32_t nextCodePoint(std::string_view utf8, std::size_t& pos);
void appendUtf8(std::string& out, char32_t c);
// The same, written at `out` (room for four bytes); the end of what was written.
char* writeUtf8(char* out, char32_t c);
// Number of characters (code points) of a UTF-8 text.
std::size_t utf8Length(std::string_view utf8);

// Old DOS accented letters (code page 850 bytes 133, 138, 130, 141, 149, 151) turned into the
// Windows letters à è é ì ò ù. Works on the program's UTF-8 text, where such a byte arrives as
// the character Windows-1252 gives it, so that O2A(cp1252ToUtf8(b)) == cp1252ToUtf8(O2A bytes).
std::string O2A(std::string_view utf8);

}  // namespace zup::support
