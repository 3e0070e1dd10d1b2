#pragma once

class QApplication;

namespace zup::ui {

// Italian number and date conventions for Qt, and Qt's own Italian texts ("Annulla", "Sì",
// the file dialogs). Returns false when the translation file is not installed.
bool installItalianLocale(QApplication& app);

}  // namespace zup::ui
