#pragma once

namespace zup::support {

struct FormControl;

// What the rules ask of the dialog that shows a form: the Qt dialog on screen, or the scripted
// player of the tests. Every call is about a control of the form the view was opened with, its
// folder pages included.
class FormView {
  public:
    virtual ~FormView() = default;
    // Shows the control's state as the form holds it: shown text, items and selection,
    // checked state, enabled and visible, red background.
    virtual void showControl(const FormControl& control) = 0;
    virtual void focusControl(const FormControl& control) = 0;
    virtual void placeCaret(const FormControl& control, int position) = 0;
    // The browse source's rows changed: read them again.
    virtual void reloadRows(const FormControl& browse) = 0;
    virtual void showPage(const FormControl& folder, int page) = 0;
    // Paints the whole dialog now, not at the next pass of the event loop.
    virtual void paintNow() = 0;
    virtual void closeForm(int result) = 0;
};

}  // namespace zup::support
