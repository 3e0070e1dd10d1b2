#pragma once

#include <QString>

class QWidget;

namespace zup::ui {

// Gives a dialog the frame dialogs have on every desktop: a title bar with the close box only.
// Window managers otherwise add minimise and maximise boxes that a fixed-size dialog cannot
// use and that take the room of its title.
void useDialogFrame(QWidget& dialog);
// The frame of a dialog the user may resize: a maximise box beside the close box.
void useResizableDialogFrame(QWidget& dialog);

// The width a window needs to show `title` whole in its title bar: the caption in the bold
// font of title bars, with room for the window's icon, its boxes and the bar's margins.
int titleBarWidth(const QString& title);

}  // namespace zup::ui
