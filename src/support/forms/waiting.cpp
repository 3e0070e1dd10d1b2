#include "support/forms/waiting.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/user_port.h"

namespace zup::support {

void STOPUNTIL(const std::function<bool()>& condition) {
    do {
        userPort().waitForEvents();
    } while (!condition());
}

bool SYSWAIT(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
    // Short naps between passes keep the wait from spinning a core.
    constexpr auto kNap = std::chrono::milliseconds(5);
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        userPort().processEvents();
        std::this_thread::sleep_for(std::min<Clock::duration>(kNap, end - now));
    }
    return true;
}

}  // namespace zup::support
