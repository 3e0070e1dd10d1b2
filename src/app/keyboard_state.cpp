#include "app/keyboard_state.h"

#include <QGuiApplication>

// X11's headers define macros (Status, Bool, None) that Qt's must not see: they come last.
// clang-format off
#include <X11/XKBlib.h>
// clang-format on

namespace zup::app {

KeyboardState readKeyboardState() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return {};
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &indicators) != Success) return {};
    // The core keyboard's first two indicators are Caps Lock and Num Lock.
    return {(indicators & 0x1) != 0, (indicators & 0x2) != 0};
}

}  // namespace zup::app
