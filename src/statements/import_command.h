#pragma once

#include <string>

#include "statements/import_plan.h"
#include "support/message_service.h"
#include "support/storage/work_area.h"
#include "support/user_port.h"

namespace zup::statements {

// Where the user looks at an import before it is written: every row with its status and
// reason, a category and a choice per row that may be changed through the plan, the totals and
// the balance the account would have. True to write the chosen rows; false writes nothing.
class ImportReview {
  public:
    virtual ~ImportReview() = default;
    virtual bool confirm(ImportPlan& plan, Amount balanceBefore) = 0;
};

// "Importa movimenti...": asks for a statement file, reads it, plans its rows against the
// account open in `area`, lets the user review them and writes the chosen ones under one lock
// and one commit. True when movements were written.
bool IMPORTA(support::WorkArea& area, const std::string& basePath, ImportReview& review);

// The file dialog that asks for a bank statement, with its title.
support::FileDialogRequest statementDialog(const char* title);

// The wait window while a statement is read or written; gone whichever way that ends.
class Waiting {
  public:
    explicit Waiting(const char* text) { support::POPMSG(std::string_view(text)); }
    ~Waiting() { support::POPMSG(std::nullopt); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
};

inline constexpr const char* kReadingMessage = "Lettura dell'estratto conto in corso.";
inline constexpr const char* kWritingMessage = "Importazione dei movimenti in corso.";

}  // namespace zup::statements
