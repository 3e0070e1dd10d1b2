#include "reports/print_platform.h"

namespace zup::reports {

namespace {
PrintPlatform* installedPlatform = nullptr;
}

PrintPlatform* printPlatform() {
    return installedPlatform;
}
void setPrintPlatform(PrintPlatform* platform) {
    installedPlatform = platform;
}

bool PSETUP() {
    return installedPlatform && installedPlatform->setup();
}

void PRNLANDSCAPE() {
    if (installedPlatform) installedPlatform->setLandscape(true);
}

void PRNPORTRAIT() {
    if (installedPlatform) installedPlatform->setLandscape(false);
}

}  // namespace zup::reports
