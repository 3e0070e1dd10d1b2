#pragma once

#include <QSize>

#include "support/forms/form_template.h"

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace zup::ui {

// The width `widget` needs to show its caption whole: a label's text, a button's caption with
// the button's own frame, a radio button with its mark, a frame's title. 0 for the widgets
// whose text scrolls or that show none.
int captionWidth(const QWidget& widget);

// The width an edit field needs to show its longest value whole: a password as long as the
// field, the widest number of its picture, a date. 0 for free text, which scrolls.
int fieldWidth(const QLineEdit& edit, const support::ControlTemplate& field);

// The size a read-only text needs to show every line whole, without scrolling.
QSize textContentSize(const QPlainTextEdit& text);

// The room a window has on the screen it opens on (the screen of `window`'s parent, if any),
// its title bar and borders taken away.
QSize screenRoom(const QWidget& window);

}  // namespace zup::ui
