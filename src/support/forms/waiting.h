#pragma once

#include <functional>

namespace zup::support {

// Lets window events run, waiting for each next one, until the condition holds.
void STOPUNTIL(const std::function<bool()>& condition);
// Lets window events run for the given number of seconds; always true.
bool SYSWAIT(double seconds = 0.1);

}  // namespace zup::support
