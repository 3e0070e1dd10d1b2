/*
 * Derives the note and the cheque number of an imported movement from the bank's text.
 * movementNote passes the description through Windows-1252 so that its cut counts one byte per
 * character, and it replaces control characters. rowCheque prefers the number the file gives and
 * falls back on chequeNumber. chequeNumber looks for a cheque word at a word start and takes the 4
 * to 12 digits digitsAfter finds after it.
 */
#include "statements/movement_text.h"

#include "support/text.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

constexpr std::size_t kNoteWidth = 40;
constexpr std::size_t kFewestChequeDigits = 4;
constexpr std::size_t kMostChequeDigits = 12;
constexpr std::size_t kChequeWidth = 12;  // the ASSEGNO field

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits that follow a cheque word, past "N.", "NR", "NUM.", ":" and blanks.
std::string digitsAfter(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '.' || text[at] == ':'))
        ++at;
    // NUM and NR are tried before N because N is a prefix of both: with N first, "NUM 1234" would
    // leave "UM 1234" and give no digits.
    for (const std::string_view number : {"NUM", "NR", "N"}) {
        if (support::startsWithIgnoringCase(text.substr(at), number)) {
            at += number.size();
            break;
        }
    }
    while (at < text.size() && (text[at] == ' ' || text[at] == '.' || text[at] == ':'))
        ++at;
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    const std::size_t digits = at - start;
    // Too few or too many digits means no cheque here: "ASS 123" gives empty, and the caller goes
    // on to the next word or position.
    if (digits < kFewestChequeDigits || digits > kMostChequeDigits) return {};
    return std::string(text.substr(start, digits));
}

// Only ASCII letters count as letters, so "CHQ" inside "XCHQ" is skipped, while "1CHQ" or "/ASS"
// starts a word.
bool wordStart(std::string_view text, std::size_t at) {
    return at == 0 || !((text[at - 1] >= 'A' && text[at - 1] <= 'Z') ||
                        (text[at - 1] >= 'a' && text[at - 1] <= 'z'));
}

}  // namespace

std::string movementNote(std::string_view description) {
    // Converting before cutting makes the 40 a count of code-page bytes, one per character, rather
    // than of UTF-8 bytes.
    std::string bytes = support::utf8ToCp1252(support::trimmed(description));
    // The control characters a file may carry would end the line the note is shown on.
    for (char& c : bytes)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    // Blanks left at the end by the cut are trimmed before converting back.
    if (bytes.size() > kNoteWidth) bytes.resize(kNoteWidth);
    return support::cp1252ToUtf8(support::trimRight(bytes));
}

std::string chequeNumber(std::string_view description) {
    for (std::size_t at = 0; at < description.size(); ++at) {
        if (!wordStart(description, at)) continue;
        const std::string_view rest = description.substr(at);
        // Leading zeros are kept here: "ASSEGNO N. 0012345" yields "0012345".
        for (const std::string_view word : {"ASSEGNO", "ASSEGNI", "ASS", "CHQ", "CHEQUE"}) {
            if (!support::startsWithIgnoringCase(rest, word)) continue;
            const std::string digits = digitsAfter(rest.substr(word.size()));
            if (!digits.empty()) return digits;
        }
    }
    return {};
}

std::string rowCheque(const StatementRow& row) {
    const std::string_view given = support::trimmed(row.cheque);
    if (given.empty()) return chequeNumber(row.description);
    // A number too long for the field would be cut into another cheque's number.
    if (given.size() <= kChequeWidth) return std::string(given);
    // Only an over-long number loses its leading zeros and blanks: "00000001234567" (14
    // characters) becomes "1234567" and fits; if it is still over 12, the result is empty.
    const std::string_view digits = chequeDigits(given);
    return digits.size() <= kChequeWidth ? std::string(digits) : std::string();
}

std::string_view chequeDigits(std::string_view number) {
    // Leading zeros and blanks are stripped in any mix; an all-zero number becomes empty.
    while (!number.empty() && (number.front() == ' ' || number.front() == '0'))
        number.remove_prefix(1);
    while (!number.empty() && number.back() == ' ')
        number.remove_suffix(1);
    return number;
}

}  // namespace zup::statements
