#pragma once

class QDialog;
class QHBoxLayout;

namespace zup::ui {

// The foot of a dialog the program lays out itself: "&Conferma", the default button, accepts
// and "&Annulla" rejects, both on the right.
QHBoxLayout* confirmCancelButtons(QDialog* dialog);

}  // namespace zup::ui
