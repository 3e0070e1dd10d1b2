#include "cli/console_port.h"

#include <iostream>

namespace zup::cli {

ConsolePort::ConsolePort() {
    support::setUserPort(this);
}
ConsolePort::~ConsolePort() {
    support::setUserPort(nullptr);
}

bool ConsolePort::showMessage(support::MessageKind, const std::string&, const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c != '\r') line += c;
    }
    std::cerr << line << '\n';
    return false;
}

}  // namespace zup::cli
