#pragma once

#include <QIcon>
#include <QStringList>

namespace zup::ui {

// The program's bitmaps by name ("NUOVO", "APRI", ..., "ICONA", "VELT"), drawn as SVG so that
// they stay sharp at any size and on any screen scale. They live in the resources under
// ":/icons/NAME.svg". An unknown name gives a null icon.
QIcon programIcon(const QString& name);
QStringList programIconNames();

// Makes "ICONA" the icon of every window of the program: dialogs, message boxes, file dialogs
// and previews included, not only the windows that set one.
void useProgramIconForEveryWindow();

}  // namespace zup::ui
