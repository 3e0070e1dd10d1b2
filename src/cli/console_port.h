#pragma once

#include "support/user_port.h"

namespace zup::cli {

// The user port of the command line: messages go to the standard error, questions are
// answered no, nothing is asked or shown in a window.
class ConsolePort : public support::UserPort {
  public:
    ConsolePort();  // installs itself
    ~ConsolePort() override;

    bool showMessage(support::MessageKind kind, const std::string& title,
                     const std::string& text) override;
    void beep(int, int) override {}
    void openWaitWindow(const support::WaitWindowRequest&) override {}
    void setWaitText(const std::string&) override {}
    void setWaitProgress(int) override {}
    void setWaitPage(int) override {}
    void closeWaitWindow() override {}
    int runForm(support::Form&, support::FormPresenter&) override { return 2; }
    void processEvents() override {}
    void waitForEvents() override {}
    void disableActiveWindow() override {}
    void enableDisabledWindow() override {}
    std::optional<std::string> askOpenFileName(const support::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> askSaveFileName(const support::FileDialogRequest&) override {
        return std::nullopt;
    }
    bool openUrl(const std::string&) override { return false; }
};

}  // namespace zup::cli
