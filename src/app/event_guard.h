#pragma once

#include <exception>

namespace zup::app {

// Tells what an event handler let through, since Qt cannot carry an exception through its
// event loop: a table error goes through the error rule, as in any guarded block; any other is
// an unknown error, which the rule reports before the program ends.
void reportEscaped(std::exception_ptr error);

// Delivers one event so that no exception leaves it; false when one was stopped.
template <typename Deliver>
bool deliverGuarded(Deliver&& deliver) {
    try {
        return deliver();
    } catch (...) {
        reportEscaped(std::current_exception());
        return false;
    }
}

}  // namespace zup::app
