#include "ui/form_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QTabWidget>

#include "support/forms/control_lookup.h"
#include "ui/browse_view.h"
#include "ui/form_widgets.h"
#include "ui/picture_edit.h"

namespace zup::ui {

namespace {

QFont dialogFont(const support::FormTemplate& layout) {
    return qtFont(layout.font, QApplication::font());
}

}  // namespace

FormDialog::FormDialog(support::Form& form, support::FormPresenter& presenter, QWidget* parent)
    : QDialog(parent), form_(form), units_(dialogFont(form.layout())) {
    setWindowTitle(QString::fromStdString(form.layout().caption));
    setFont(dialogFont(form.layout()));
    setFixedSize(units_.toPixels(form.layout().width, form.layout().height));
    buildControls(form, this);
    try {
        form.open(*this, presenter);
    } catch (...) {
        destroying_ = true;  // no destructor runs for a dialog that was never built
        if (form.isOpen()) form.close(0);
        throw;
    }
}

FormDialog::~FormDialog() {
    destroying_ = true;
    if (form_.isOpen()) form_.close(0);
}

void FormDialog::buildControls(support::Form& form, QWidget* parent) {
    const PageBuilder buildPage = [this](support::Form& page, QWidget* pageWidget) {
        buildControls(page, pageWidget);
    };
    for (support::FormControl& control : form.controls()) {
        QWidget* widget = createControlWidget(control, parent, units_, buildPage);
        widgets_[&control] = widget;
        watchFocus(widget, control);
    }
}

void FormDialog::watchFocus(QWidget* widget, support::FormControl& control) {
    focusOwners_[widget] = &control;
    widget->installEventFilter(this);
    if (QLineEdit* edit = lineEditOf(widget); edit && edit != widget) {
        focusOwners_[edit] = &control;
        edit->installEventFilter(this);
    }
}

bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && form_.isOpen()) {
        const auto found = focusOwners_.find(watched);
        if (found != focusOwners_.end()) {
            try {
                found->second->owner->userFocus(*found->second);
            } catch (...) {
                abandon(this, std::current_exception());
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FormDialog::abandon(QWidget* widget, std::exception_ptr error) {
    auto* dialog = qobject_cast<FormDialog*>(widget->window());
    if (!dialog) std::rethrow_exception(error);
    if (!dialog->failure_) dialog->failure_ = error;
    if (dialog->form_.isOpen())
        dialog->form_.close(0);
    else
        dialog->done(0);
}

QWidget* FormDialog::widgetFor(int id) const {
    const support::FormControl* control = support::ITEM(form_, id);
    if (!control) return nullptr;
    const auto found = widgets_.find(control);
    return found == widgets_.end() ? nullptr : found->second;
}

void FormDialog::showControl(const support::FormControl& control) {
    showControlState(widgets_.at(&control), control);
}

void FormDialog::focusControl(const support::FormControl& control) {
    QWidget* widget = widgets_.at(&control);
    widget->setFocus(Qt::OtherFocusReason);
    // Also before the dialog is shown, when no focus event reaches the field yet.
    if (auto* edit = dynamic_cast<PictureEdit*>(widget)) edit->prepareForTyping();
}

void FormDialog::placeCaret(const support::FormControl& control, int position) {
    if (QLineEdit* edit = lineEditOf(widgets_.at(&control))) edit->setCursorPosition(position);
}

void FormDialog::reloadRows(const support::FormControl& browse) {
    if (auto* view = qobject_cast<BrowseView*>(widgets_.at(&browse))) {
        view->setSource(browse.source);
        view->setCurrentRow(browse.current);
    }
}

void FormDialog::showPage(const support::FormControl& folder, int page) {
    if (auto* tabs = qobject_cast<QTabWidget*>(widgets_.at(&folder))) tabs->setCurrentIndex(page);
}

void FormDialog::paintNow() {
    QWidget::repaint();
}

void FormDialog::closeForm(int result) {
    if (!destroying_) done(result);
}

void FormDialog::reject() {
    if (!form_.isOpen()) {
        QDialog::reject();
        return;
    }
    try {
        form_.userClose();
    } catch (...) {
        abandon(this, std::current_exception());
    }
}

int runFormDialog(support::Form& form, support::FormPresenter& presenter, QWidget* parent) {
    FormDialog dialog(form, presenter, parent);
    // Not QDialog::exec: hiding the dialog ends exec, and a print preview hides the dialog it
    // was started from for as long as it is open. Only closing the form ends this loop.
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    loop.exec(QEventLoop::DialogExec);
    if (dialog.failure()) std::rethrow_exception(dialog.failure());
    return form.result();
}

}  // namespace zup::ui
