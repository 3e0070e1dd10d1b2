/*
 * Prints plain text through a TPrinter job in a 10-point fixed-pitch font. memoLines breaks the
 * text at CR, LF or CRLF and wraps lines longer than kMemoLineLength characters, counted as UTF-8
 * code points. MEMOPRT then prints the header lines whenever the grid row is 0 and closes the page
 * once the row reaches kMemoLastRow. SETPROW(0) after each EndPage puts the row back to 0 so that
 * the next page starts with the header again.
 */
#include "reports/memo_print.h"

#include "reports/page_grid.h"
#include "support/text_codec.h"

namespace zup::reports {

namespace {

// Byte offset of the character after the first `count` characters.
std::size_t offsetOf(std::string_view utf8, std::size_t count) {
    // Advances one code point per step and stops at the end, so a count past the text's length
    // gives its size.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count && pos < utf8.size(); ++i)
        support::nextCodePoint(utf8, pos);
    return pos;
}

void appendWrapped(std::string_view line, std::vector<std::string>& lines) {
    while (support::utf8Length(line) > kMemoLineLength) {
        const std::size_t limit = offsetOf(line, kMemoLineLength);
        // The character at the limit is included, so a blank right after the 254th character is
        // still a break point. A blank at 0 would cut an empty line and make no progress, so that
        // case cuts at the limit. For example, a 300-character line with its last blank within
        // reach at 200 becomes a 200-character line and a 99-character line.
        const std::size_t blank = line.substr(0, limit + 1).rfind(' ');
        // A line without a blank to break at is cut where it reaches the limit.
        const std::size_t cut = blank == std::string_view::npos || blank == 0 ? limit : blank;
        lines.emplace_back(line.substr(0, cut));
        // The blank used for the break is dropped, so the next line does not start with it.
        line.remove_prefix(cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
    }
    lines.emplace_back(line);
}

void printHeader(TPrinter& job, const PrintFont& font, const std::vector<HeaderLine>& header) {
    for (const HeaderLine& line : header) {
        if (line)
            PRINTTXT({line(job)}, job, font);
        else
            PRINTTXT({}, job, font);
    }
}

}  // namespace

HeaderLine fixedLine(std::string line) {
    return [line = std::move(line)](const TPrinter&) { return line; };
}

std::vector<std::string> memoLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        // A trailing break yields a final empty line, and empty text yields one empty line.
        appendWrapped(text.substr(start, end == std::string_view::npos ? end : end - start), lines);
        if (end == std::string_view::npos) break;
        // CRLF counts as one break, and a lone CR or LF counts as one each, so "\n\r" makes an
        // empty line between its two sides.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

void MEMOPRT(std::string_view text, const std::string& document,
             const std::vector<HeaderLine>& header, bool footer, bool preview) {
    TPrinter job(document, preview);
    const PrintFont font = job.CreateFont("Courier New", 10);
    job.StartPage();
    for (const std::string& line : memoLines(text)) {
        // Checked before each line is printed, so a page is ended only when another line remains;
        // the last page is closed after the loop.
        if (currentGridRow(job) >= kMemoLastRow) {
            if (footer) job.SayFooter(font);
            job.EndPage();
            SETPROW(0);
            job.StartPage();
        }
        if (currentGridRow(job) == 0) printHeader(job, font, header);
        PRINTTXT({line}, job, font);
    }
    if (footer) job.SayFooter(font);
    job.EndPage();
    SETPROW(0);
    if (preview)
        job.Preview();
    else
        job.End();
}

}  // namespace zup::reports
