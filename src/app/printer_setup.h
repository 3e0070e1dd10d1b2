#pragma once

class QPrinter;
class QWidget;

namespace zup::app {

// The one printer set-up every report prints with.
QPrinter& sharedPrinter();
// The platform's printer set-up dialog on that shared set-up.
void showPrinterSetup(QWidget* parent);

}  // namespace zup::app
