/*
 * Keeps one high-resolution printer set-up, created on first use and kept for the whole run, and
 * lets the platform's print dialog edit that same object in place.
 */
#include "app/printer_setup.h"

#include <QPrintDialog>
#include <QPrinter>

namespace zup::app {

QPrinter& sharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void showPrinterSetup(QWidget* parent) {
    QPrintDialog dialog(&sharedPrinter(), parent);
    dialog.setWindowTitle("Imposta stampante");
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    dialog.exec();
}

}  // namespace zup::app
