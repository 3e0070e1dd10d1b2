/*
 * Turns the bytes of a CSV file into rows of cells. decodedText chooses UTF-16 from a byte order
 * mark, otherwise UTF-8 if the bytes validate, otherwise Windows-1252. csvDelimiter scores each
 * candidate using cellCounts over the first 200 lines. readCsv then splits the decoded text with
 * the chosen delimiter, charging a ReadingBudget for every cell, every byte of cell text and every
 * line break.
 */
#include "statements/csv_reader.h"

#include <map>

#include "statements/reading_budget.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

// Checks only each lead byte's sequence length and that its continuation bytes are of the form
// 10xxxxxx. A lead byte from 0x80 to 0xC1 fails, and so does a sequence cut short at the end.
bool validUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC2 && lead < 0xE0)
            length = 2;
        else if (lead >= 0x80)
            return false;
        if (at + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[at + k]) & 0xC0) != 0x80) return false;
        at += length;
    }
    return true;
}

// Cells per line for `delimiter`, outside quotes, over the first lines of the text.
std::map<std::size_t, int> cellCounts(std::string_view text, char delimiter) {
    // Maps a cell count to the number of lines that have it. A quote toggles quoting, so
    // delimiters and line breaks inside quotes are not counted. Lines with only CR or nothing are
    // skipped. For example, "a;b;c\n1;2;3\n" with ';' gives {3: 2}.
    std::map<std::size_t, int> counts;
    std::size_t cells = 1;
    bool quoted = false, lineHasText = false;
    int lines = 0;
    for (std::size_t at = 0; at < text.size() && lines < 200; ++at) {
        const char c = text[at];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == delimiter) ++cells;
        if (c == '\n') {
            if (lineHasText) ++counts[cells];
            cells = 1;
            lineHasText = false;
            ++lines;
        } else if (c != '\r') {
            lineHasText = true;
        }
    }
    if (lineHasText) ++counts[cells];
    return counts;
}

// UTF-16 with its byte order mark, as spreadsheets save "Unicode text"; a lone surrogate
// becomes the replacement character.
std::string fromUtf16(std::string_view bytes, bool littleEndian) {
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(littleEndian ? first | second << 8 : first << 8 | second);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    // Starts at 2 to skip the byte order mark. An odd final byte is dropped.
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c < 0xDC00 && at + 3 < bytes.size()) {
            const char32_t low = unit(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // For example, the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                at += 2;
            }
        }
        // A high surrogate without a low one, or a low one on its own, gets here still in the
        // surrogate range.
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        support::appendUtf8(out, c);
    }
    return out;
}

}  // namespace

std::string decodedText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes, true);
    if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes, false);
    // The UTF-8 byte order mark is dropped before validation, so it never reaches the text.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (validUtf8(bytes)) return std::string(bytes);
    // Any invalid sequence sends the whole text through the single-byte code page.
    return support::cp1252ToUtf8(bytes);
}

char csvDelimiter(std::string_view text) {
    // Figures with a decimal comma split every line in two at the comma: a delimiter that
    // gives many lines many cells is the real one.
    char best = ';';
    std::size_t bestScore = 0;
    for (const char delimiter : {';', ',', '\t', '|'}) {
        for (const auto& [cells, lines] : cellCounts(text, delimiter)) {
            // Each cell count is scored separately, not summed. For example, ';' giving {5: 10}
            // scores 40, while ',' from decimal commas giving {2: 7} scores only 7. Because the
            // comparison is strict, a tie keeps the delimiter tried first.
            const std::size_t score = static_cast<std::size_t>(lines) * (cells - 1);
            if (score > bestScore) {
                best = delimiter;
                bestScore = score;
            }
        }
    }
    // ';' remains when no delimiter scores above 0.
    return best;
}

CellGrid readCsv(std::string_view text, char delimiter) {
    CellGrid grid;
    CellRow row;
    std::string cell;
    bool quoted = false, rowOpen = false;
    // A file of nothing but delimiters would otherwise hold an empty cell for every byte.
    ReadingBudget budget;
    // Each cell is charged once, together with its bytes.
    const auto endCell = [&] {
        budget.cells(1);
        budget.text(cell.size());
        row.push_back(std::move(cell));
        cell.clear();
    };
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // rowOpen marks a last line that has no line break, so the loop after it still keeps that
        // row.
        rowOpen = true;
        if (quoted) {
            if (c != '"')
                cell += c;
            else if (at + 1 < text.size() && text[at + 1] == '"')
                cell += text[++at];
            else
                quoted = false;
        } else if (c == '"') {
            // A quote in the middle of a cell also starts quoting, and the text around it is kept.
            // For example, ab"c;d"e becomes the single cell abc;de.
            quoted = true;
        } else if (c == delimiter) {
            endCell();
        } else if (c == '\n' || c == '\r') {
            // CRLF counts as a single line break.
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            endCell();
            // A blank line is kept as a row with no cells, not as one empty cell.
            if (row.size() == 1 && row[0].empty()) row.clear();
            budget.cells(1);  // blank lines too: each is a row kept
            grid.push_back(std::move(row));
            row.clear();
            rowOpen = false;
        } else {
            cell += c;
        }
    }
    // Text ending in a line break adds no extra row.
    if (rowOpen) {
        endCell();
        grid.push_back(std::move(row));
    }
    return grid;
}

}  // namespace zup::statements
