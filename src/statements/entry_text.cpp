/*
 * Builds the short texts shown beside discarded rows, and pulls a cheque number out of free text.
 */
#include "statements/entry_text.h"

#include "statements/cell_values.h"

namespace zup::statements {

namespace {

constexpr std::size_t kLongestText = 120;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string entryText(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        const std::string shown = collapsedBlanks(part);
        if (shown.empty()) continue;
        if (!text.empty()) text += ' ';
        text += shown;
    }
    if (text.size() <= kLongestText) return text;
    std::size_t cut = kLongestText;
    // Steps back over UTF-8 continuation bytes so the kept text ends before a whole character. A
    // multibyte character straddling the 120-byte limit is dropped entirely, and "…" is appended.
    while (cut > 0 && continuesCharacter(text[cut]))
        --cut;
    text.resize(cut);
    return text + "…";
}

std::string chequeNumberOf(std::string_view text) {
    const auto first = text.find_first_of("0123456789");
    if (first == std::string_view::npos) return {};
    std::size_t end = first;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    // Any digit after the first run means several runs: "12-34" finds "12", then '3' beyond it,
    // and gives empty.
    if (text.find_first_of("0123456789", end) != std::string_view::npos) return {};
    return std::string(text.substr(first, end - first));
}

}  // namespace zup::statements
