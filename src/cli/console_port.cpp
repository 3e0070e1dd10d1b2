#include "cli/console_port.h"

#include <iostream>

#include "support/storage/wait_break.h"

namespace zup::cli {

namespace {

// Only async-signal-safe work: a wait gives up at its next try, anything else ends here.
void onInterrupt(int signal) {
    if (support::waitingForOthers()) {
        support::breakWait();
        return;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

ConsolePort::ConsolePort() {
    support::setUserPort(this);
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);
}

ConsolePort::~ConsolePort() {
    support::setUserPort(nullptr);
    ::sigaction(SIGINT, &previous_, nullptr);
    if (!support::waitBroken()) return;
    // The shell that started the run learns that Ctrl+C ended it.
    std::cout.flush();
    std::cerr.flush();
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
}

void ConsolePort::openWaitWindow(const support::WaitWindowRequest& request) {
    // Only the waits for another process: the window's other texts are its progress.
    if (support::waitingForOthers()) std::cerr << request.text << '\n';
}

bool ConsolePort::showMessage(support::MessageKind kind, const std::string&,
                              const std::string& text) {
    if (kind != support::MessageKind::Info && answerYes_) return true;
    std::string line;
    for (char c : text) {
        if (c != '\r') line += c;
    }
    std::cerr << line << '\n';
    return false;
}

}  // namespace zup::cli
