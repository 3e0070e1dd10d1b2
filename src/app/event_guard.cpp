/*
 * Turns an exception caught at event delivery into a report through the error rule.
 */
#include "app/event_guard.h"

#include "support/storage/error_rule.h"
#include "support/storage/errors.h"

namespace zup::app {

namespace {

support::ErrorInfo unknownError(const std::exception& error) {
    support::ErrorInfo info;
    info.subsystem = "ZUP";
    info.description = error.what();
    info.function = "event loop";
    return info;
}

}  // namespace

void reportEscaped(std::exception_ptr error) {
    support::guarded([&] {
        try {
            std::rethrow_exception(error);
        } catch (const support::DbError&) {
            throw;
        } catch (const support::AbortSignal&) {
            throw;
        } catch (const std::exception& other) {
            // Anything else is reported as an error of subsystem ZUP in the event loop, with the
            // exception's own text.
            support::DEFERROR(unknownError(other));
        } catch (...) {
            support::DEFERROR(unknownError(std::bad_exception()));
        }
    });
}

}  // namespace zup::app
