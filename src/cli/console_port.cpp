#include "cli/console_port.h"

#include <iostream>

namespace zup::cli {

ConsolePort::ConsolePort() {
    support::setUserPort(this);
}
ConsolePort::~ConsolePort() {
    support::setUserPort(nullptr);
}

bool ConsolePort::showMessage(support::MessageKind kind, const std::string&,
                              const std::string& text) {
    if (kind != support::MessageKind::Info && answerYes_) return true;
    std::string line;
    for (char c : text) {
        if (c != '\r') line += c;
    }
    std::cerr << line << '\n';
    told_ = true;
    return false;
}

}  // namespace zup::cli
