#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <utility>

#include "support/user_port.h"

namespace zup::cli {

// The user port of the command line: messages go to the standard error, questions are
// answered as the command line said (no, unless told otherwise), nothing is shown in a window.
// The file a command names stands for the file dialog's answer, once; the next dialog is
// cancelled, so that a refusal ends the command instead of asking again.
// A wait for another process says so on the standard error, as the window would show it, and
// Ctrl+C gives it up: the command then ends as it does on any refusal, and the run ends by the
// signal. Ctrl+C at any other moment ends the run at once, as it always did.
class ConsolePort : public support::UserPort {
  public:
    ConsolePort();  // installs itself and its Ctrl+C handling
    ~ConsolePort() override;

    bool showMessage(support::MessageKind kind, const std::string& title,
                     const std::string& text) override;
    void beep(int, int) override {}
    void openWaitWindow(const support::WaitWindowRequest& request) override;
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
        return takeFile();
    }
    std::optional<std::string> askSaveFileName(const support::FileDialogRequest&) override {
        return takeFile();
    }
    bool openUrl(const std::string&) override { return false; }

    void answerQuestionsYes(bool yes) { answerYes_ = yes; }
    void answerFileDialogWith(std::string file) { file_ = std::move(file); }

  private:
    std::optional<std::string> takeFile() { return std::exchange(file_, std::nullopt); }
    struct sigaction previous_ {};
    bool answerYes_ = false;
    std::optional<std::string> file_;
};

}  // namespace zup::cli
