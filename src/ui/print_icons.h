#pragma once

#include <QIcon>
#include <QString>

namespace zup::ui {

// A bitmap of the program by its name ("PRINT", "SAVEPDF", ...).
QIcon printIcon(const QString& name);

}  // namespace zup::ui
