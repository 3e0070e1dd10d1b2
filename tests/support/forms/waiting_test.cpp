#include "support/forms/waiting.h"

#include <gtest/gtest.h>

#include <chrono>

#include "testing/scripted_port.h"

namespace {

using namespace zup::support;

TEST(Waiting, StopUntilHandlesEventsUntilTheConditionHolds) {
    zup::testing::ScriptedPort port;
    int passes = 0;
    port.onProcessEvents = [&] { ++passes; };
    STOPUNTIL([&] { return passes == 3; });
    EXPECT_EQ(passes, 3);
}

TEST(Waiting, SysWaitHandlesEventsForTheTimeAsked) {
    zup::testing::ScriptedPort port;
    int passes = 0;
    port.onProcessEvents = [&] { ++passes; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(SYSWAIT(0.05));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_GT(passes, 1);
}

}  // namespace
