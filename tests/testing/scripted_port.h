#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/user_port.h"

namespace zup::testing {

using support::MessageKind;

// What the program showed or asked, in order.
struct PortEvent {
    enum class Type {
        Message, Beep, WaitOpen, WaitText, WaitProgress, WaitPage, WaitClose,
        DisableWindow, EnableWindow, OpenFileDialog, SaveFileDialog, OpenUrl,
    };
    Type type{};
    MessageKind kind = MessageKind::Info;  // Message
    std::string title{};                   // Message, WaitOpen, file dialogs
    std::string text{};                    // Message, WaitOpen, WaitText, OpenUrl
    int number = 0;                        // Beep (hertz), WaitProgress, WaitPage
};

// A user port that plays back scripted answers and records every event. An unscripted
// question fails the running test and answers no / cancel.
class ScriptedPort : public support::UserPort {
public:
    ScriptedPort();   // installs itself as the program's port
    ~ScriptedPort() override;  // and uninstalls

    ScriptedPort& answer(bool okOrYes);
    ScriptedPort& answerFile(std::optional<std::string> fileName);
    // Runs on every processEvents(): lets a test act while the program waits.
    std::function<void()> onProcessEvents;

    const std::vector<PortEvent>& events() const { return events_; }
    std::vector<std::string> messages() const;     // texts of the modal messages
    std::vector<std::string> waitTexts() const;    // texts the wait window showed
    bool waitWindowShown() const { return waitShown_; }
    bool activeWindowDisabled() const { return disabled_; }
    void clear() { events_.clear(); }

    bool showMessage(MessageKind kind, const std::string& title, const std::string& text) override;
    void beep(int hertz, int milliseconds) override;
    void openWaitWindow(const support::WaitWindowRequest& request) override;
    void setWaitText(const std::string& text) override;
    void setWaitProgress(int position) override;
    void setWaitPage(int page) override;
    void closeWaitWindow() override;
    void processEvents() override;
    void disableActiveWindow() override;
    void enableDisabledWindow() override;
    std::optional<std::string> askOpenFileName(const support::FileDialogRequest& request) override;
    std::optional<std::string> askSaveFileName(const support::FileDialogRequest& request) override;
    bool openUrl(const std::string& url) override;

private:
    std::optional<std::string> nextFile(PortEvent::Type type, const std::string& title);
    std::vector<PortEvent> events_;
    std::deque<bool> answers_;
    std::deque<std::optional<std::string>> files_;
    bool waitShown_ = false;
    bool disabled_ = false;
};

}  // namespace zup::testing
