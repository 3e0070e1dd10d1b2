#pragma once

#include <QMessageBox>
#include <memory>

#include "support/user_port.h"

namespace zup::ui {

// A message box of one of the program's kinds, with Qt's (Italian) standard buttons: OK with
// the information icon; OK and Annulla with the question icon; Sì and No with the question
// icon and No as the default. Line breaks may be "\r\n".
std::unique_ptr<QMessageBox> makeMessageBox(support::MessageKind kind, const QString& title,
                                            const QString& text, QWidget* parent);

// Shows the box modally; true when OK or Sì was pressed.
bool runMessageBox(QMessageBox& box);

}  // namespace zup::ui
