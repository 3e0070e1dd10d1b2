#pragma once

#include <string>
#include <string_view>

#include "statements/cell_grid.h"
#include "statements/column_mapping.h"
#include "statements/import_progress.h"
#include "statements/statement_error.h"
#include "statements/statement_row.h"

namespace zup::statements {

enum class FileFormat { Csv, Xlsx, Xls, Html, Ofx, Camt, Pdf };

// The format of a statement by its content, whatever its name says: an OLE2 compound file is
// XLS, a ZIP archive XLSX, "%PDF-" a PDF (which is refused); markup is camt when it names a
// camt namespace or a bank-to-customer message, OFX when it has an OFX element, else an HTML
// table (banks name those ".xls" too); text with an OFX header is OFX 1.x, any other text CSV.
FileFormat detectFormat(std::string_view bytes);

// A sheet of rows that neither a bank layout nor a mapping of the account fits: the first one
// with something in it, for the user to say what its columns hold.
class UnknownLayoutError : public StatementError {
  public:
    explicit UnknownLayoutError(CellGrid grid);
    const CellGrid& grid() const { return grid_; }

  private:
    CellGrid grid_;
};

// The statement in the file at `path`, read by the bank layout that fits it, else by the first
// of `mappings` whose header it has. Throws UnknownLayoutError when none fits a file of rows,
// StatementError, with the message for the user, when the file cannot be read or holds no
// statement.
// With `progress`, tells it how much of the file has been read; ImportCancelled (a
// StatementError) when the user stops it.
Statement readStatementFile(const std::string& path,
                            const std::vector<ColumnMapping>& mappings = {},
                            ImportProgress* progress = nullptr);

// The same, from the file's bytes.
Statement readStatement(std::string_view bytes, const std::vector<ColumnMapping>& mappings = {});

}  // namespace zup::statements
