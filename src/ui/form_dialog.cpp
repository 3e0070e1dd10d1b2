#include "ui/form_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <limits>

#include "support/forms/control_lookup.h"
#include "ui/browse_view.h"
#include "ui/dialog_frame.h"
#include "ui/form_fitting.h"
#include "ui/form_widgets.h"
#include "ui/picture_edit.h"
#include "ui/preview_window.h"

namespace zup::ui {

namespace {

// Dialog units between a widened field and the dialog's edge, as forms keep at their sides.
constexpr int kDialogMargin = 10;

// Alt with a letter that no caption underlines: it reaches a control only when no mnemonic took
// it, and it must not type the letter (or pick an item) as if Alt were not held.
bool isUnusedAltLetter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    return (held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !key.text().isEmpty() &&
           key.text().at(0).isPrint();
}

QFont dialogFont(const support::FormTemplate& layout) {
    return qtFont(layout.font, QApplication::font());
}

}  // namespace

FormDialog::FormDialog(support::Form& form, support::FormPresenter& presenter, QWidget* parent)
    : QDialog(parent), form_(form), units_(dialogFont(form.layout())) {
    useDialogFrame(*this);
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
    fitToTexts();
    fitResultText();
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

void FormDialog::fitToTexts() {
    const QString title =
        windowTitle().isEmpty() ? QApplication::applicationDisplayName() : windowTitle();
    double stretch = static_cast<double>(titleBarWidth(title)) / width();
    for (const auto& [control, widget] : widgets_) {
        const int needed = captionWidth(*widget);
        if (widget->width() > 0 && needed > widget->width())
            stretch = std::max(stretch, (needed + 1.0) / widget->width());
    }
    if (stretch > 1.0) stretchLayout(stretch);
    // A stretch for a field puts the fields widened before it back on their rectangles.
    bool settled = false;
    while (!settled) {
        settled = true;
        for (const auto& [control, widget] : widgets_) {
            const auto* edit = dynamic_cast<const PictureEdit*>(widget);
            const int needed = edit ? fieldWidth(*edit, *control->layout) : 0;
            if (needed <= widget->width() || widenField(widget, needed)) continue;
            stretchLayout((needed + 1.0) / widget->width());
            settled = false;
            break;
        }
    }
}

void FormDialog::stretchLayout(double factor) {
    units_ = units_.widened(factor);
    for (const auto& [control, widget] : widgets_)
        placeControlWidget(widget, *control, units_);
    setFixedSize(units_.toPixels(form_.layout().width, form_.layout().height));
}

bool FormDialog::widenField(QWidget* field, int width) {
    QWidget* parent = field->parentWidget();
    const int gap = units_.x(2);
    const QRect placed = field->geometry();
    int limit = parent == this ? std::numeric_limits<int>::max() : parent->width() - gap;
    for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect area = other->geometry();
        if (other == field || area.bottom() < placed.top() || area.top() > placed.bottom())
            continue;
        if (area.left() > placed.right())
            limit = std::min(limit, area.left() - gap);
        else if (area.contains(placed.topLeft()))  // a frame around the field
            limit = std::min(limit, area.right() - gap);
    }
    if (placed.left() + width > limit) return false;
    field->resize(width, placed.height());
    if (parent == this) {
        const int edge = field->geometry().right() + 1 + units_.x(kDialogMargin);
        if (edge > this->width()) setFixedSize(edge, height());
    }
    return true;
}

void FormDialog::fitResultText() {
    QPlainTextEdit* text = nullptr;
    for (const auto& [control, widget] : widgets_)
        if (control->kind() == support::ControlKind::MultiLineText &&
            widget->parentWidget() == this)
            text = static_cast<QPlainTextEdit*>(widget);
    if (!text) return;
    useResizableDialogFrame(*this);
    const QSize room = screenRoom(*this);
    const QSize fitted = size();
    QSize wanted = fitted + textContentSize(*text).expandedTo(text->size()) - text->size();
    // Lines cut short scroll sideways, under a scroll bar that takes a line's room.
    if (wanted.width() > room.width())
        wanted.rheight() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, text);
    resultText_ = text;
    laidOutFor_ = fitted;
    textPlaced_ = text->geometry();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->geometry().top() > textPlaced_.bottom())
            belowText_.emplace_back(child, child->pos());
    // The controls keep their places: the window is never narrower than they reach, however
    // small the screen; the text scrolls instead.
    int reach = 0;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != text) reach = std::max(reach, child->geometry().right() + 1);
    const QSize controls(std::min(fitted.width(), reach + textPlaced_.left()), 0);
    // Smaller, the text keeps half its room and the controls theirs.
    setMinimumSize((fitted - text->size() / 2).boundedTo(room).expandedTo(controls));
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(wanted.boundedTo(room).expandedTo(controls));
}

void FormDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!resultText_) return;
    const QSize grown = size() - laidOutFor_;
    resultText_->setGeometry(textPlaced_.adjusted(0, 0, grown.width(), grown.height()));
    for (const auto& [widget, at] : belowText_)
        widget->move(at + QPoint(0, grown.height()));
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
    if (event->type() == QEvent::KeyPress && isUnusedAltLetter(*static_cast<QKeyEvent*>(event))) {
        QApplication::beep();
        return true;
    }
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
    // Focus given back to the control that had it (a question answered No) finds the caret and
    // the selection as the user left them.
    if (focusWidget() && (focusWidget() == widget || focusWidget() == lineEditOf(widget))) {
        focusWidget()->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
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
    execAcrossPreviews(dialog);
    if (dialog.failure()) std::rethrow_exception(dialog.failure());
    return form.result();
}

}  // namespace zup::ui
