#pragma once

#include <string>
#include <string_view>

#include "statements/cell_grid.h"

namespace zup::statements {

// The text of a file as UTF-8: a UTF-8 byte order mark is dropped, UTF-16 with its byte order
// mark ("Unicode text" of spreadsheets) converted; bytes that are not valid
// UTF-8 are taken for the single-byte code page Italian banks write (ISO-8859-1, read as its
// Windows-1252 superset so that 0x80 is the euro sign).
std::string decodedText(std::string_view bytes);

// The delimiter of a CSV text: of ";", ",", tab and "|", the one that splits the most lines into
// the same number of cells, lines weighed by their cells; ";" when none splits a line.
char csvDelimiter(std::string_view text);

// The cells of a CSV text: quoted cells may hold delimiters, doubled quotes and line breaks;
// lines end in LF, CRLF or CR; every line is a row, blank ones included (as empty rows).
CellGrid readCsv(std::string_view text, char delimiter);

}  // namespace zup::statements
