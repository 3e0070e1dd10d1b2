#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/recorded_page.h"
#include "reports/tprinter.h"

namespace zup::reports {

// The line-printer model every report lays its lines out on: the printable area as 66 rows by
// 80 columns, one row position shared by all jobs, and a left margin in columns.
inline constexpr int kGridRows = 66;
inline constexpr int kGridColumns = 80;
inline constexpr int kDefaultLeftMargin = 5;

// The row position in device units from the top of the printable area (0: a fresh page),
// set first when a value is given.
double SETPROW(std::optional<double> position = std::nullopt);

// The left margin in columns. Setting it returns the one it replaces, for the report to put back.
int leftMargin();
int setLeftMargin(int columns);

// Device units of one grid row, and the x of grid column `column` (counted from the margin).
double rowHeight(const TPrinter& job);
int columnX(const TPrinter& job, double column);
// The grid row the row position is on, rounded to the nearest row.
int currentGridRow(const TPrinter& job);

struct PrintTextOptions {
    std::optional<int> column{};  // 0: right after the previous text of the line
    bool right = false;           // ends at grid column (column + width)
    std::optional<int> width{};   // in columns
    bool centre = false;          // on the page, or on column + width / 2 with a width
    Rgb color = kBlack;
    std::optional<Rgb> background{};
};

// Places one text, the texts joined by single blanks, on a new line (no column) or on the
// current one (a column). An empty list without a column prints an empty line.
void PRINTTXT(const std::vector<std::string>& texts, TPrinter& job, const PrintFont& font,
              const PrintTextOptions& options = {});

}  // namespace zup::reports
