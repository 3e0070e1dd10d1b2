#include "support/user_port.h"

#include <stdexcept>

namespace zup::support {

namespace {
UserPort* installedPort = nullptr;
}

UserPort& userPort() {
    if (!installedPort) throw std::logic_error("no user port installed");
    return *installedPort;
}

void setUserPort(UserPort* port) {
    installedPort = port;
}

}  // namespace zup::support
