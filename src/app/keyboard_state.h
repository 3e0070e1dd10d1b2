#pragma once

namespace zup::app {

struct KeyboardState {
    bool capsLock = false;
    bool numLock = false;
};

// The lock keys' state as the X server reports it; both off where there is no X server to ask.
KeyboardState readKeyboardState();

}  // namespace zup::app
