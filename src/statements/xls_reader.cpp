#include "statements/xls_reader.h"

#include <freexl.h>

#include "statements/statement_error.h"
#include "statements/xlsx_reader.h"
#include "support/date.h"

namespace zup::statements {

namespace {

const char* kNotAWorkbook = "Il file è danneggiato o non è una cartella di lavoro XLS.";

// Far beyond any statement; a sheet claiming more is damaged.
constexpr unsigned kMostRows = 1000000;
constexpr unsigned short kMostColumns = 1000;

class XlsHandle {
  public:
    explicit XlsHandle(const std::string& path) {
        if (freexl_open(path.c_str(), &handle_) != FREEXL_OK) {
            if (handle_) freexl_close(handle_);
            throw StatementError(kNotAWorkbook);
        }
    }
    ~XlsHandle() { freexl_close(handle_); }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* get() const { return handle_; }

  private:
    const void* handle_ = nullptr;
};

// "2026-01-13" or "2026-01-13 10:22:01" as freexl gives dates.
std::string isoDateText(const char* text) {
    const std::string iso(text ? text : "");
    if (iso.size() < 10) return iso;
    const auto date = support::Date::fromYmd(std::atoi(iso.substr(0, 4).c_str()),
                                             std::atoi(iso.substr(5, 2).c_str()),
                                             std::atoi(iso.substr(8, 2).c_str()));
    return date ? date->toText() : iso;
}

std::string cellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
            return std::to_string(cell.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return spreadsheetNumberText(cell.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return cell.value.text_value ? cell.value.text_value : "";
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
            return isoDateText(cell.value.text_value);
        default:
            return {};
    }
}

CellGrid sheetGrid(const void* handle) {
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK || rows > kMostRows ||
        columns > kMostColumns)
        throw StatementError(kNotAWorkbook);
    CellGrid grid(rows, CellRow(columns));
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                throw StatementError(kNotAWorkbook);
            grid[r][c] = cellText(cell);
        }
    }
    return grid;
}

}  // namespace

std::vector<std::pair<std::string, CellGrid>> readXlsSheets(const std::string& path) {
    const XlsHandle book(path);
    unsigned count = 0;
    if (freexl_get_info(book.get(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw StatementError(kNotAWorkbook);
    std::vector<std::pair<std::string, CellGrid>> sheets;
    for (unsigned short index = 0; index < count; ++index) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.get(), index, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(book.get(), index) != FREEXL_OK)
            throw StatementError(kNotAWorkbook);
        sheets.emplace_back(name ? name : "", sheetGrid(book.get()));
    }
    return sheets;
}

}  // namespace zup::statements
