/*
 * Checks that a guard's callback runs once when its scope ends normally or through an exception,
 * and not at all after Dismiss; one counter carries across all three blocks.
 */
#include "foundation/ScopeGuard.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ScopeGuard, RunsOnEveryExitUnlessDismissed)
{
    int runs = 0;
    {
        TScopeGuard guard([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1);

    EXPECT_THROW(
        {
            TScopeGuard guard([&] { ++runs; });
            throw std::runtime_error("step failed");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 2);

    {
        TScopeGuard guard([&] { ++runs; });
        guard.Dismiss();
    }
    EXPECT_EQ(runs, 2);
}
