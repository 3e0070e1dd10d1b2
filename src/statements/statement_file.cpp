#include "statements/statement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "statements/camt_reader.h"
#include "statements/csv_reader.h"
#include "statements/grid_statement.h"
#include "statements/html_table_reader.h"
#include "statements/import_progress.h"
#include "statements/ofx_reader.h"
#include "statements/statement_error.h"
#include "statements/xls_reader.h"
#include "statements/xlsx_reader.h"
#include "support/regular_file.h"
#include "support/text.h"

namespace zup::statements {

namespace {

// A year of a busy account is a few megabytes in any of these formats, a bank's export of
// 100,000 rows a few tens; a file is held whole and then as text while it is read, so its size
// bounds what a hostile one can make the program hold.
constexpr off_t kLargestFile = 100 * 1024 * 1024;

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (support::startsWithIgnoringCase(text.substr(at), part)) return true;
    return false;
}

std::string_view withoutLeadingBlanks(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const auto first = bytes.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string_view() : bytes.substr(first);
}

std::string readWhole(const std::string& path, ImportProgress* progress) {
    const int fd = support::openRegularFile(path, O_RDONLY);
    if (fd < 0) throw StatementError("Impossibile leggere il file " + path + ".");
    struct stat status {};
    std::string bytes;
    if (::fstat(fd, &status) == 0 && status.st_size > kLargestFile) {
        ::close(fd);
        throw StatementError("Il file " + path + " è troppo grande per un estratto conto.");
    }
    if (progress) progress->stage(kReadingMessage, static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw StatementError("Impossibile leggere il file " + path + ".");
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        try {
            advance(progress, bytes.size());
        } catch (const ImportCancelled&) {
            ::close(fd);
            throw;
        }
        if (static_cast<off_t>(bytes.size()) > kLargestFile) {
            ::close(fd);
            throw StatementError("Il file " + path + " è troppo grande per un estratto conto.");
        }
    }
    ::close(fd);
    return bytes;
}

// The statement of the first sheet a bank layout fits, else of the first one a mapping fits.
Statement gridsStatement(const std::vector<CellGrid>& grids,
                         const std::vector<ColumnMapping>& mappings) {
    for (const CellGrid& grid : grids) {
        try {
            return statementFromGrid(grid);
        } catch (const StatementError&) {
            // Account details or a chart: the rows may be on a later sheet.
        }
    }
    for (const CellGrid& grid : grids)
        for (const ColumnMapping& mapping : mappings)
            if (firstRowOf(grid, mapping)) return statementFromGrid(grid, mapping);
    for (const CellGrid& grid : grids)
        for (const CellRow& row : grid)
            for (const std::string& cell : row)
                if (!support::trimmed(cell).empty()) throw UnknownLayoutError(grid);
    throw StatementError(kUnknownLayoutMessage);
}

std::vector<CellGrid> gridsOf(std::vector<std::pair<std::string, CellGrid>> sheets) {
    std::vector<CellGrid> grids;
    for (auto& [name, grid] : sheets)
        grids.push_back(std::move(grid));
    return grids;
}

std::vector<CellGrid> csvGrids(std::string_view bytes) {
    const std::string text = decodedText(bytes);
    return {readCsv(text, csvDelimiter(text))};
}

// Text a Windows program saved as "Unicode" (UTF-16 with its byte order mark), as the UTF-8 it
// stands for; an XML declaration of it then says UTF-8 too, or the XML parser would take the
// text for UTF-16 again.
std::string utf8Of(std::string_view utf16) {
    std::string text = decodedText(utf16);
    const std::string_view start = withoutLeadingBlanks(text);
    if (!start.starts_with("<?xml")) return text;
    const std::size_t declaration = text.size() - start.size();
    const std::size_t end = text.find("?>", declaration);
    const std::size_t name = text.find("encoding", declaration);
    if (end == std::string::npos || name == std::string::npos || name > end) return text;
    const std::size_t open = text.find_first_of("\"'", name);
    const std::size_t close = open < end ? text.find(text[open], open + 1) : std::string::npos;
    if (close == std::string::npos || close > end) return text;
    return text.replace(open + 1, close - open - 1, "UTF-8");
}

bool utf16(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace

FileFormat detectFormat(std::string_view bytes) {
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) return FileFormat::Xls;
    if (bytes.starts_with("PK\x03\x04")) return FileFormat::Xlsx;
    const std::string_view text = withoutLeadingBlanks(bytes);
    const std::string_view head = text.substr(0, 4096);
    if (text.starts_with("%PDF-")) return FileFormat::Pdf;
    if (text.starts_with("<")) {
        // The camt reader tells the statement (camt.053) from the report (camt.052) and the
        // notice (camt.054) the banks also send.
        if (containsIgnoringCase(head, "camt.05") || containsIgnoringCase(head, "BkToCstmr"))
            return FileFormat::Camt;
        if (containsIgnoringCase(head, "<OFX") || containsIgnoringCase(head, "<?OFX"))
            return FileFormat::Ofx;
        return FileFormat::Html;
    }
    if (support::startsWithIgnoringCase(text, "OFXHEADER")) return FileFormat::Ofx;
    return FileFormat::Csv;
}

UnknownLayoutError::UnknownLayoutError(CellGrid grid)
    : StatementError(kUnknownLayoutMessage), grid_(std::move(grid)) {}

Statement readStatement(std::string_view bytes, const std::vector<ColumnMapping>& mappings) {
    // UTF-8 has no bytes FF or FE: the text read again is read once.
    if (utf16(bytes)) return readStatement(utf8Of(bytes), mappings);
    switch (detectFormat(bytes)) {
        case FileFormat::Html:
            return gridsStatement({readHtmlTables(decodedText(bytes))}, mappings);
        case FileFormat::Ofx:
            return readOfx(bytes);
        case FileFormat::Camt:
            return readCamt(bytes);
        case FileFormat::Pdf:
            throw StatementError(
                "Il file è un PDF:;scaricare dalla banca l'elenco movimenti in Excel o CSV.");
        case FileFormat::Xlsx:
            return gridsStatement(gridsOf(readXlsxSheets(bytes)), mappings);
        case FileFormat::Xls:
            return gridsStatement(gridsOf(readXlsSheets(bytes)), mappings);
        case FileFormat::Csv:
        default:
            return gridsStatement(csvGrids(bytes), mappings);
    }
}

Statement readStatementFile(const std::string& path, const std::vector<ColumnMapping>& mappings,
                            ImportProgress* progress) {
    const std::string bytes = readWhole(path, progress);
    if (bytes.empty()) throw StatementError("Il file " + path + " è vuoto.");
    return readStatement(bytes, mappings);
}

}  // namespace zup::statements
