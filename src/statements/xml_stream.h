#pragma once

#include <string_view>

namespace zup::statements {

// What a reader does with the elements of an XML text as they are met.
class XmlHandler {
  public:
    virtual ~XmlHandler() = default;
    // An element opens: its name without namespace prefix, its attributes as expat gives them
    // (name, value, ..., null), names with their prefix.
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end() = 0;
    // Text directly inside the element open; it may come in several pieces.
    virtual void text(std::string_view piece) = 0;
};

// Elements deeper than this are refused: statements and workbooks need fewer than twenty levels,
// and nothing that reads them then depends on how deep a hostile file nests.
inline constexpr int kDeepestXml = 64;

// Reads an XML text (UTF-8 or as its declaration says: UTF-16, ISO-8859-1, Windows-1252 and
// US-ASCII are known) into `handler`. Throws StatementError, in the user's words, when the text
// is not well-formed XML or nests deeper than kDeepestXml; what the handler throws stops the
// reading and comes out as it was thrown. Entity expansion attacks are stopped by the parser's
// own limits.
void streamXml(std::string_view bytes, XmlHandler& handler);

}  // namespace zup::statements
