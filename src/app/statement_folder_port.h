#pragma once

#include <string>

#include "support/user_port.h"

namespace zup::app {

// While a command that asks for a bank statement runs, its open dialog starts in the folder of
// the last statement chosen, and the folder of the one chosen now is kept in the user file for
// the next time. Everything else goes to the port it stands over. Installs itself for as long as
// it lives and puts that port back after.
class StatementFolderPort : public support::UserPort {
  public:
    explicit StatementFolderPort(std::string userFile);
    ~StatementFolderPort() override;
    StatementFolderPort(const StatementFolderPort&) = delete;
    StatementFolderPort& operator=(const StatementFolderPort&) = delete;

    std::optional<std::string> askOpenFileName(const support::FileDialogRequest& request) override;

    bool showMessage(support::MessageKind kind, const std::string& title,
                     const std::string& text) override {
        return over_.showMessage(kind, title, text);
    }
    void beep(int hertz, int milliseconds) override { over_.beep(hertz, milliseconds); }
    void openWaitWindow(const support::WaitWindowRequest& request) override {
        over_.openWaitWindow(request);
    }
    void setWaitText(const std::string& text) override { over_.setWaitText(text); }
    void setWaitProgress(int position) override { over_.setWaitProgress(position); }
    void setWaitPage(int page) override { over_.setWaitPage(page); }
    void closeWaitWindow() override { over_.closeWaitWindow(); }
    int runForm(support::Form& form, support::FormPresenter& presenter) override {
        return over_.runForm(form, presenter);
    }
    void processEvents() override { over_.processEvents(); }
    void waitForEvents() override { over_.waitForEvents(); }
    void disableActiveWindow() override { over_.disableActiveWindow(); }
    void enableDisabledWindow() override { over_.enableDisabledWindow(); }
    std::optional<std::string> askSaveFileName(const support::FileDialogRequest& request) override {
        return over_.askSaveFileName(request);
    }
    bool openUrl(const std::string& url) override { return over_.openUrl(url); }

  private:
    support::UserPort& over_;
    std::string userFile_;
};

}  // namespace zup::app
