#pragma once

#include <QDialog>
#include <exception>
#include <unordered_map>
#include <utility>
#include <vector>

#include "support/forms/form.h"
#include "support/forms/form_view.h"
#include "ui/dialog_units.h"

namespace zup::ui {

// The one dialog that shows any form: built from the form's template in the template's font,
// dialog units turned into pixels from that font, fixed in size, centred over its parent. A
// form that shows a result text opens as large as its text within the screen, and the user
// may resize and maximise it. It
// opens the form with the presenter at construction; what the user does goes to the form's
// rules, and the rules' requests come back through the view interface. The close box and
// Escape ask the form, which runs its close check.
class FormDialog : public QDialog, public support::FormView {
    Q_OBJECT

  public:
    FormDialog(support::Form& form, support::FormPresenter& presenter, QWidget* parent = nullptr);
    ~FormDialog() override;

    // Closes the dialog that holds `widget` because a reaction of its form failed; the error
    // comes out of runFormDialog once the dialog is down.
    static void abandon(QWidget* widget, std::exception_ptr error);
    std::exception_ptr failure() const { return failure_; }

    // The widget that shows the control with this id (folder pages included).
    QWidget* widgetFor(int id) const;
    const DialogUnits& units() const { return units_; }

    void showControl(const support::FormControl& control) override;
    void focusControl(const support::FormControl& control) override;
    void placeCaret(const support::FormControl& control, int position) override;
    void reloadRows(const support::FormControl& browse) override;
    void showPage(const support::FormControl& folder, int page) override;
    void paintNow() override;
    void closeForm(int result) override;

  protected:
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls(support::Form& form, QWidget* parent);
    // Lays the controls out in units that show every caption, the title and the longest value
    // of each field whole, whatever the fonts of this desktop.
    void fitToTexts();
    void stretchLayout(double factor);
    // Widens a field into the free room on its right, the dialog's edge moving with it; false
    // when a neighbour is in the way.
    bool widenField(QWidget* field, int width);
    void watchFocus(QWidget* widget, support::FormControl& control);
    // A result text grows to show its lines, within the screen; the dialog becomes resizable.
    void fitResultText();

    support::Form& form_;
    DialogUnits units_;
    std::unordered_map<const support::FormControl*, QWidget*> widgets_;
    std::unordered_map<const QObject*, support::FormControl*> focusOwners_;
    // The result text and the controls below it, where they are in a dialog of `laidOutFor_`:
    // the text takes what the dialog grows, the controls below move down with its bottom.
    QWidget* resultText_ = nullptr;
    QSize laidOutFor_;
    QRect textPlaced_;
    std::vector<std::pair<QWidget*, QPoint>> belowText_;
    bool destroying_ = false;
    std::exception_ptr failure_;
};

// Shows a form in a modal dialog until it closes; the form's result.
int runFormDialog(support::Form& form, support::FormPresenter& presenter, QWidget* parent);

}  // namespace zup::ui
