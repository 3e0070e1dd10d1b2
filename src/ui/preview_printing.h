#pragma once

#include <vector>

#include "reports/print_range.h"

class QPrinter;

namespace zup::reports {
class TPrinter;
}

namespace zup::ui {

// Draws the job's recorded pages (numbers from 1, in order) as one spooler document on the
// printer, each scaled from the job's printable size to the printer's. False when the printer
// refused the document.
bool printRecordedPages(const reports::TPrinter& job, const std::vector<int>& pages,
                        QPrinter& printer);

// What the preview does once its print dialog is confirmed: the job's own printer when the
// name is unchanged, else the chosen one for this print only; the virtual printer asks for
// a PDF file instead. The wait window shows the pages as they go.
void printFromPreview(const reports::TPrinter& job, const reports::PrintRequest& request,
                      int currentPage);

}  // namespace zup::ui
