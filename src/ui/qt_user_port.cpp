#include "ui/qt_user_port.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "ui/file_dialogs.h"
#include "ui/form_dialog.h"
#include "ui/key_state.h"
#include "ui/message_box.h"
#include "ui/wait_window.h"

namespace zup::ui {

namespace {
QString qt(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

QWidget* dialogParent() {
    QWidget* active = QApplication::activeModalWidget();
    if (!active) active = QApplication::activeWindow();
    return active && active->isEnabled() ? active : nullptr;
}

QtUserPort::QtUserPort() {
    KeyState::install();
    support::setUserPort(this);
}

QtUserPort::~QtUserPort() {
    wait_.reset();
    enableDisabledWindow();
    support::setUserPort(nullptr);
}

bool QtUserPort::showMessage(support::MessageKind kind, const std::string& title,
                             const std::string& text) {
    const auto box = makeMessageBox(kind, qt(title), qt(text), dialogParent());
    return runMessageBox(*box);
}

void QtUserPort::beep(int, int) {
    QApplication::beep();
}

void QtUserPort::openWaitWindow(const support::WaitWindowRequest& request) {
    wait_.reset();
    wait_ = std::make_unique<TMsgBox>(qt(request.text), qt(request.title), request.progressMin,
                                      request.progressMax, request.printing);
}

void QtUserPort::setWaitText(const std::string& text) {
    if (wait_) wait_->SetMsg(qt(text));
}

void QtUserPort::setWaitProgress(int position) {
    if (wait_) wait_->SetPos(position);
}

void QtUserPort::setWaitPage(int page) {
    if (wait_) wait_->SetMsg(QString::number(page), true);
}

void QtUserPort::closeWaitWindow() {
    wait_.reset();
}

int QtUserPort::runForm(support::Form& form, support::FormPresenter& presenter) {
    return runFormDialog(form, presenter, dialogParent());
}

void QtUserPort::processEvents() {
    QCoreApplication::processEvents();
}

void QtUserPort::waitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtUserPort::disableActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->isEnabled()) return;
    disabled_ = active;
    active->setEnabled(false);
}

void QtUserPort::enableDisabledWindow() {
    if (disabled_) disabled_->setEnabled(true);
    disabled_ = nullptr;
}

std::optional<std::string> QtUserPort::askOpenFileName(const support::FileDialogRequest& request) {
    return askFileName(request, false, dialogParent());
}

std::optional<std::string> QtUserPort::askSaveFileName(const support::FileDialogRequest& request) {
    return askFileName(request, true, dialogParent());
}

bool QtUserPort::openUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(qt(url)));
}

}  // namespace zup::ui
