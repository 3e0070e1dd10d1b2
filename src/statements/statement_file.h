#pragma once

#include <string>
#include <string_view>

#include "statements/statement_row.h"

namespace zup::statements {

enum class FileFormat { Csv, Xlsx, Xls, Html, Ofx, Camt };

// The format of a statement by its content, whatever its name says: an OLE2 compound file is
// XLS, a ZIP archive XLSX; markup is camt.053 when it names that namespace, OFX when it has an
// OFX element, else an HTML table (banks name those ".xls" too); text with an OFX header is
// OFX 1.x, any other text CSV.
FileFormat detectFormat(std::string_view bytes);

// The statement in the file at `path`. Throws StatementError, with the message for the user,
// when the file cannot be read or holds no statement the program knows.
Statement readStatementFile(const std::string& path);

// The same, from the file's bytes.
Statement readStatement(std::string_view bytes);

}  // namespace zup::statements
