#include "testing/scripted_port.h"

#include <gtest/gtest.h>

namespace zup::testing {

using Type = PortEvent::Type;

ScriptedPort::ScriptedPort() { support::setUserPort(this); }
ScriptedPort::~ScriptedPort() { support::setUserPort(nullptr); }

ScriptedPort& ScriptedPort::answer(bool okOrYes) {
    answers_.push_back(okOrYes);
    return *this;
}

ScriptedPort& ScriptedPort::answerFile(std::optional<std::string> fileName) {
    files_.push_back(std::move(fileName));
    return *this;
}

std::vector<std::string> ScriptedPort::messages() const {
    std::vector<std::string> texts;
    for (const auto& e : events_)
        if (e.type == Type::Message) texts.push_back(e.text);
    return texts;
}

std::vector<std::string> ScriptedPort::waitTexts() const {
    std::vector<std::string> texts;
    for (const auto& e : events_)
        if (e.type == Type::WaitOpen || e.type == Type::WaitText) texts.push_back(e.text);
    return texts;
}

bool ScriptedPort::showMessage(MessageKind kind, const std::string& title,
                               const std::string& text) {
    events_.push_back({Type::Message, kind, title, text});
    if (kind == MessageKind::Info) return true;
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted question: " << text;
        return false;
    }
    const bool answer = answers_.front();
    answers_.pop_front();
    return answer;
}

void ScriptedPort::beep(int hertz, int) { events_.push_back({Type::Beep, {}, {}, {}, hertz}); }

void ScriptedPort::openWaitWindow(const support::WaitWindowRequest& request) {
    waitShown_ = true;
    events_.push_back({Type::WaitOpen, {}, request.title, request.text});
}

void ScriptedPort::setWaitText(const std::string& text) {
    events_.push_back({Type::WaitText, {}, {}, text});
}

void ScriptedPort::setWaitProgress(int position) {
    events_.push_back({Type::WaitProgress, {}, {}, {}, position});
}

void ScriptedPort::setWaitPage(int page) { events_.push_back({Type::WaitPage, {}, {}, {}, page}); }

void ScriptedPort::closeWaitWindow() {
    waitShown_ = false;
    events_.push_back({Type::WaitClose});
}

void ScriptedPort::processEvents() {
    if (onProcessEvents) onProcessEvents();
}

void ScriptedPort::disableActiveWindow() {
    disabled_ = true;
    events_.push_back({Type::DisableWindow});
}

void ScriptedPort::enableDisabledWindow() {
    disabled_ = false;
    events_.push_back({Type::EnableWindow});
}

std::optional<std::string> ScriptedPort::nextFile(Type type, const std::string& title) {
    events_.push_back({type, {}, title});
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << title;
        return std::nullopt;
    }
    auto file = files_.front();
    files_.pop_front();
    return file;
}

std::optional<std::string> ScriptedPort::askOpenFileName(const support::FileDialogRequest& r) {
    return nextFile(Type::OpenFileDialog, r.title);
}

std::optional<std::string> ScriptedPort::askSaveFileName(const support::FileDialogRequest& r) {
    return nextFile(Type::SaveFileDialog, r.title);
}

bool ScriptedPort::openUrl(const std::string& url) {
    events_.push_back({Type::OpenUrl, {}, {}, url});
    return true;
}

}  // namespace zup::testing
