#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include "support/forms/form.h"

namespace zup::ui {

class DialogUnits;

// Builds the controls of a folder page inside the page's widget.
using PageBuilder = std::function<void(support::Form& page, QWidget* pageWidget)>;

// The Qt widget for one control of a form, placed by the template's dialog units and wired so
// that what the user does reaches the control's form (edits, picks, clicks, rows, pages).
QWidget* createControlWidget(support::FormControl& control, QWidget* parent,
                             const DialogUnits& units, const PageBuilder& buildPage);

// Puts a control's widget on its template rectangle in `units`; a drop-down keeps the height
// of its closed box.
void placeControlWidget(QWidget* widget, const support::FormControl& control,
                        const DialogUnits& units);

// Brings a control's widget in line with the form's state of it: text, items and selection,
// checked state, current row, enabled, visible, and the red background of a failed check.
// The user's caret and selection survive when the text does not change.
void showControlState(QWidget* widget, const support::FormControl& control);

// Paints a field red while a failed check of it is reported; false takes the red away.
void showAlarm(QWidget* widget, bool alarm);

// The line edit inside a control's widget, if it has one.
QLineEdit* lineEditOf(QWidget* widget);

}  // namespace zup::ui
