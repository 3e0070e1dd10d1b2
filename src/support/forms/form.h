#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/forms/form_control.h"
#include "support/forms/form_template.h"

namespace zup::support {

class FormPresenter;
class FormView;

// A form built from its template: the controls with their values, and the state the shared
// dialog rules work on. The program fills the values, shows the form through the user port
// (which attaches a view and a presenter for as long as it is up) and reads the values back.
// A folder's pages are forms of their own, held by the folder control.
class Form {
  public:
    explicit Form(FormTemplate layout);
    Form(const FormTemplate& layout, Form& holder);  // a folder page
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const FormTemplate& layout() const { return layout_; }
    std::vector<FormControl>& controls() { return controls_; }
    const std::vector<FormControl>& controls() const { return controls_; }
    Form& root() { return holder_ ? holder_->root() : *this; }
    const Form& root() const { return holder_ ? holder_->root() : *this; }

    // Bound values by control id, folder pages included. An id the form does not hold is a
    // programming error: std::out_of_range.
    FormControl& control(int id);
    const FormControl& control(int id) const;
    std::string text(int id) const;  // texts keep their blank padding
    Numeric number(int id) const;
    Date date(int id) const;
    bool checked(int id) const;
    // Changes a value behind the control's back; REFRESHALL (or display) shows it.
    void setValue(int id, FieldValue value);

    // Display-side changes, shown at once.
    void setItems(int id, ComboItems items);
    void setBrowseSource(int id, BrowseSource* source);
    void reloadRows(int id);
    void setCurrentRow(int id, int row);
    void setEnabled(FormControl& control, bool enabled);
    void setVisible(FormControl& control, bool visible);
    void display(FormControl& control);       // the control shows its value now
    void redraw(const FormControl& control);  // shows its state again, its text untouched
    void focus(FormControl& control);
    void placeCaret(FormControl& control, int position);
    void showPage(FormControl& folder, int page);
    void repaint();
    // Takes what the user typed into the value and shows it in the picture's layout.
    void commit(FormControl& control);

    // State of the dialog (kept by each folder page for its own controls).
    bool modified = false;      // set by every change of an input control
    std::optional<int> marker;  // 1 confirm, 2 abandon; empty: closed another way
    FormControl* focused() const { return root().focused_; }
    bool isOpen() const { return root().view_ != nullptr; }
    int result() const { return result_; }  // 1, 2, or 0 when closed otherwise

    // The view (Qt dialog or scripted player) opens and closes a form; between the two the
    // presenter's hooks run and the rules may talk to the view.
    void open(FormView& view, FormPresenter& presenter);
    void close(int result);
    FormView* view() const { return root().view_; }
    FormPresenter* presenter() const { return root().presenter_; }

    // What the user did, reported by the view.
    bool userEdit(FormControl& control, std::string_view text);  // false: the picture refuses it
    void userSelect(FormControl& control, int item);
    void userCheck(FormControl& radio);
    void userFocus(FormControl& control);
    void userRowChanged(FormControl& browse, int row);
    void userActivate(FormControl& browse);
    bool userTypeAhead(FormControl& browse, char32_t character);
    void userDropDownClosed(FormControl& control);
    void userPageChanged(FormControl& folder, int page);
    void userPress(int id);
    bool userClose();  // close box or Escape; true when the dialog closed

  private:
    void build();
    void displayAll();
    void focusFirstControl();
    void tryClose(int result);

    FormTemplate layout_;
    Form* holder_ = nullptr;
    std::vector<FormControl> controls_;
    FormView* view_ = nullptr;
    FormPresenter* presenter_ = nullptr;
    FormControl* focused_ = nullptr;
    int result_ = 0;
};

}  // namespace zup::support
