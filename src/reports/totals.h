#pragma once

#include <functional>
#include <string>

#include "support/storage/work_area.h"

namespace zup::reports {

// Holds off the painting of the account window whose table a report walks (true), and lets it
// paint again (false): the moving record pointer would show otherwise.
using WindowPainting = std::function<void(bool suspended)>;

// The general totals of the account whose table is open in `area`, in the dialog "Totali
// generali", from which they and the summary are printed. The call returns when the dialog
// closes; the current record is the same as before.
void TOTALI(support::WorkArea& area, const std::string& basePath,
            const WindowPainting& window = {});

// The totals text printed with the account's bank and IBAN at the top of every page, into
// the preview.
void STAMPA(const std::string& text, const std::string& basePath);

}  // namespace zup::reports
