/*
 * Turns an HTML page into a grid of cell texts. readHtmlTables splits the page into runs of text
 * and tags, skipping comments and the bodies of scripts and styles, and feeds both to a
 * TableReader that opens and closes rows and cells. The text of a cell is gathered raw and is only
 * decoded and blank-collapsed when its cell closes, so "&lt;td&gt;" stays text rather than
 * becoming a tag. Every cell and row that is kept is charged to a ReadingBudget.
 */
#include "statements/html_table_reader.h"

#include <cstdlib>

#include "statements/cell_values.h"
#include "statements/reading_budget.h"
#include "support/text.h"
#include "support/text_codec.h"

namespace zup::statements {

namespace {

// The tag name of "<td class=x>", "</TR>", lower case, without the "/".
std::string tagName(std::string_view tag) {
    if (tag.starts_with("/")) tag.remove_prefix(1);
    std::string name;
    for (const char c : tag) {
        // The name ends at the first blank, "/" or ">", so "TD class=x" gives "td" and "br/" gives
        // "br"; only ASCII capitals are lowered.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>') break;
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return name;
}

// Appends the character of a reference given without its "&" and ";". Numeric ones are decimal
// ("#38") or hex ("#x26"); one that reads as zero, or lies beyond the Unicode range, adds nothing.
// An unknown name is written back as it came, "&name;".
void appendReference(std::string& out, std::string_view name) {
    static const std::pair<std::string_view, char32_t> kNamed[] = {
        {"amp", U'&'},    {"lt", U'<'},     {"gt", U'>'},     {"quot", U'"'},   {"apos", U'\''},
        {"nbsp", U' '},   {"euro", U'€'},   {"agrave", U'à'}, {"egrave", U'è'}, {"eacute", U'é'},
        {"igrave", U'ì'}, {"ograve", U'ò'}, {"ugrave", U'ù'}, {"Egrave", U'È'}, {"deg", U'°'}};
    if (name.starts_with("#")) {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string digits(name.substr(hex ? 2 : 1));
        // strtol reads as many digits as it can, so "#12ab" gives 12 and "#xyz" gives 0, which
        // then adds nothing.
        const long code = std::strtol(digits.c_str(), nullptr, hex ? 16 : 10);
        if (code > 0 && code < 0x110000) support::appendUtf8(out, static_cast<char32_t>(code));
        return;
    }
    for (const auto& [entity, c] : kNamed) {
        if (entity == name) {
            support::appendUtf8(out, c);
            return;
        }
    }
    out += '&';
    out += name;
    out += ';';
}

std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto semicolon = text.find(';', at);
        // A reference is taken only when a ";" lies less than ten characters after the "&", so its
        // name is at most eight long: "&nbsp;" at 0 has its ";" at 5. A lone "&" with no ";" that
        // close is copied as it is.
        if (text[at] == '&' && semicolon != std::string_view::npos && semicolon - at < 10) {
            appendReference(out, text.substr(at + 1, semicolon - at - 1));
            // The loop's ++at then steps past the ";".
            at = semicolon;
        } else {
            out += text[at];
        }
    }
    return out;
}

class TableReader {
  public:
    void tag(std::string_view tag) {
        const bool end = tag.starts_with("/");
        const std::string name = tagName(tag);
        if (name == "tr") {
            // A new tr, or the end of one, closes the open row, so a row that lacks its "</tr>"
            // still ends at the next one.
            closeRow();
            if (!end) inRow_ = true;
        } else if (name == "td" || name == "th") {
            closeCell();
            // A cell outside any row is never opened, and its text is dropped.
            if (!end && inRow_) inCell_ = true;
        } else if (name == "br" || name == "p" || name == "div") {
            // Line breaks and blocks inside a cell become a blank, which is collapsed later with
            // the others.
            text_ += ' ';
        } else if (name == "table" && end) {
            // The end of a table closes its last row, so that row cannot run on into the cells of
            // a following table.
            closeRow();
        }
    }
    void text(std::string_view text) {
        // Text outside any cell is ignored.
        if (inCell_) text_ += text;
    }
    CellGrid finish() {
        closeRow();
        return std::move(grid_);
    }

  private:
    void closeCell() {
        if (inCell_) {
            budget_.cells(1);
            budget_.text(text_.size());
            row_.push_back(collapsedBlanks(decoded(text_)));
        }
        text_.clear();
        inCell_ = false;
    }
    void closeRow() {
        closeCell();
        if (inRow_) {
            budget_.cells(1);  // an empty row costs as much as a cell
            // A row with no cells is still kept, as an empty row.
            grid_.push_back(std::move(row_));
        }
        row_.clear();
        inRow_ = false;
    }

    CellGrid grid_;
    CellRow row_;
    std::string text_;
    bool inRow_ = false, inCell_ = false;
    ReadingBudget budget_;
};

}  // namespace

CellGrid readHtmlTables(std::string_view text) {
    TableReader reader;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto open = text.find('<', at);
        // Passes on the text up to the next "<", or all of the rest when there is none.
        reader.text(text.substr(at, (open == std::string_view::npos ? text.size() : open) - at));
        if (open == std::string_view::npos) break;
        if (text.substr(open).starts_with("<!--")) {
            const auto end = text.find("-->", open);
            // A comment that is never closed hides the rest of the page.
            at = end == std::string_view::npos ? text.size() : end + 3;
            continue;
        }
        const auto close = text.find('>', open);
        // A "<" with no ">" after it ends the reading; finish still closes the row that is open.
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        reader.tag(tag);
        at = close + 1;
        // Scripts and styles hold no cells, and their "<" are no tags.
        const std::string name = tagName(tag);
        if ((name == "script" || name == "style") && !tag.starts_with("/")) {
            // The skip runs to the next "</", whatever tag that turns out to be, and that tag is
            // then read as usual.
            const auto end = text.find("</", at);
            at = end == std::string_view::npos ? text.size() : end;
        }
    }
    return reader.finish();
}

}  // namespace zup::statements
