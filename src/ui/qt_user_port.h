#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "support/user_port.h"

namespace zup::ui {

class TMsgBox;

// The user port of the desktop program: Qt message boxes with Italian buttons, the wait
// window, forms in the generic dialog, the file dialogs and the desktop's URL handler. It
// installs itself as the program's port for as long as it lives, and starts watching the
// keyboard (Escape held). Needs the application object.
class QtUserPort : public support::UserPort {
  public:
    QtUserPort();
    ~QtUserPort() override;
    QtUserPort(const QtUserPort&) = delete;
    QtUserPort& operator=(const QtUserPort&) = delete;

    bool showMessage(support::MessageKind kind, const std::string& title,
                     const std::string& text) override;
    void beep(int hertz, int milliseconds) override;
    void openWaitWindow(const support::WaitWindowRequest& request) override;
    void setWaitText(const std::string& text) override;
    void setWaitProgress(int position) override;
    void setWaitPage(int page) override;
    void closeWaitWindow() override;
    int runForm(support::Form& form, support::FormPresenter& presenter) override;
    void processEvents() override;
    void waitForEvents() override;
    void disableActiveWindow() override;
    void enableDisabledWindow() override;
    std::optional<std::string> askOpenFileName(const support::FileDialogRequest& request) override;
    std::optional<std::string> askSaveFileName(const support::FileDialogRequest& request) override;
    bool openUrl(const std::string& url) override;

    // The wait window shown now, if any.
    TMsgBox* waitWindow() const { return wait_.get(); }

  private:
    std::unique_ptr<TMsgBox> wait_;
    QPointer<QWidget> disabled_;
};

// The window a new dialog or message belongs to: the active modal dialog or the active window,
// unless it takes no input (a disabled parent would disable the dialog too).
QWidget* dialogParent();

}  // namespace zup::ui
