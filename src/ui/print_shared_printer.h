#pragma once

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>
#include <memory>

#include "reports/virtual_printer.h"

class QPrinter;
class QWidget;

namespace zup::ui {

using reports::kVirtualPrinterName;

// The built-in printer that stands in when the system has none: it writes PDF files, on the
// sheet the command line's virtual printer copies.
std::unique_ptr<QPrinter> virtualPrinter();

// The one printer set-up every job on the current printer uses: the system's default
// printer, else its first one, else the virtual printer.
QPrinter& sharedPrinter();
// The name a printer goes by in the program's lists.
QString printerName(const QPrinter& printer);
bool isVirtualPrinter(const QPrinter& printer);

// The system's printers, sorted; just the virtual printer when there is none.
QStringList printerNames();
// A printer of that name set up like the shared one would be; null when there is none.
std::unique_ptr<QPrinter> printerNamed(const QString& name);

// The papers a printer of the list takes.
QList<QPageSize> paperSizes(const QString& name);
// Makes the shared set-up print on that printer of the list, on that paper, that way round.
void setSharedPrinter(const QString& name, const QPageSize& paper,
                      QPageLayout::Orientation orientation);

// The printer set-up dialog on the shared set-up; true when confirmed.
bool showPrinterSetup(QWidget* parent);
void setSharedLandscape(bool landscape);

}  // namespace zup::ui
