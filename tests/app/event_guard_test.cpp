/*
 * Runs app::deliverGuarded, which calls an event handler and gives back its result. When the
 * handler throws, deliverGuarded returns false and tells the user according to the kind of
 * exception. Each case gets a fresh scripted port and a replaced program exit, so the messages and
 * the exit code seen belong to that case alone.
 */
#include "app/event_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "support/storage/errors.h"
#include "testing/scripted_port.h"

namespace {

using namespace zup;

// What got out of an event handler, and what the user is told of it.
struct Escape {
    const char* name;
    std::function<void()> thrown;
    std::vector<std::string> told;  // the start of each message, in order
    std::optional<int> exitCode;
};

// A table error gives one message that starts with "Il file " and no exit. An abort signal gives
// neither. A runtime_error, and even a thrown int, gets the unknown-error message and exit code 1.
TEST(EventGuard, NothingThrownByAHandlerLeavesItAndEachIsToldByTheErrorRule) {
    const std::vector<Escape> cases = {
        {"table error",
         [] { throw support::corruptionError("/conti/CASA.DBF", "bad date value"); },
         {"Il file "},
         std::nullopt},
        {"abort signal, the user already told",
         [] { throw support::AbortSignal(); },
         {},
         std::nullopt},
        {"unknown error",
         [] { throw std::runtime_error("vettore esaurito"); },
         {"Error ZUP/???  vettore esaurito"},
         1},
        {"not even an exception", [] { throw 42; }, {"Error ZUP/???  std::bad_exception"}, 1},
    };
    for (const Escape& c : cases) {
        zup::testing::ScriptedPort port;
        std::optional<int> exitCode;
        // Records the exit code in place of ending the test process. It is set back to null after
        // each case, so later code is not affected.
        support::setProgramExit([&](int code) { exitCode = code; });
        // Only the cases that exit are asked a question first; it is scripted with No.
        if (c.exitCode) port.answer(false);  // no error report by e-mail
        const bool delivered = app::deliverGuarded([&] {
            c.thrown();
            return true;
        });
        support::setProgramExit(nullptr);
        EXPECT_FALSE(delivered) << c.name;
        const std::vector<std::string> messages = port.messages();
        ASSERT_EQ(messages.size(), c.told.size()) << c.name;
        // Each message only has to start with the expected text, so the file name and detail that
        // follow can vary.
        for (std::size_t i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages[i].starts_with(c.told[i])) << c.name << ": " << messages[i];
        EXPECT_EQ(exitCode, c.exitCode) << c.name;
    }
}

TEST(EventGuard, AHandlerThatThrowsNothingIsDeliveredAsItSays) {
    zup::testing::ScriptedPort port;
    // With nothing thrown, the handler's own result comes back, true or false, and no message is
    // shown.
    EXPECT_TRUE(app::deliverGuarded([] { return true; }));
    EXPECT_FALSE(app::deliverGuarded([] { return false; }));
    EXPECT_TRUE(port.messages().empty());
}

}  // namespace
