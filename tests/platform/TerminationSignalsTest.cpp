#include "platform/TerminationSignals.h"

#include "platform/Application.h"

#include <csignal>
#include <vector>

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The suite's other tests need an application that draws: this one serves them too.
void EnsureApplication()
{
    ASSERT_TRUE(EnsureDrawingApplication());
}

// Runs the event loop until the count of received signals reaches the number; a generous
// bound only keeps a broken build from hanging.
void RunUntil(const std::vector<int>& received, size_t count)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (received.size() >= count)
            loop.quit();
    });
    check.start(10);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(TerminationSignals, ReachTheEventLoopInsteadOfEndingTheProcess)
{
    EnsureApplication();
    std::vector<int> received;
    {
        TTerminationSignals catching([&](int signal) { received.push_back(signal); });
        ASSERT_TRUE(catching.IsCatching());
        // Only one object catches them at a time.
        const TTerminationSignals second([](int) { ADD_FAILURE() << "the second one caught it"; });
        EXPECT_FALSE(second.IsCatching());

        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(::raise(SIGINT), 0);
        // The handler has run, but the receiver waits for the event loop.
        EXPECT_TRUE(received.empty());
        RunUntil(received, 3);
        EXPECT_EQ(received, (std::vector<int> { SIGTERM, SIGHUP, SIGINT }));
    }
    // Afterwards the signals are handled as before.
    struct sigaction now
    {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(TerminationSignals, ASignalIgnoredFromTheStartStaysIgnored)
{
    EnsureApplication();
    struct sigaction ignore
    {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before
    {};
    ::sigaction(SIGHUP, &ignore, &before);
    std::vector<int> received;
    {
        const TTerminationSignals catching([&](int signal) { received.push_back(signal); });
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        RunUntil(received, 1);
        EXPECT_EQ(received, std::vector<int> { SIGTERM });
    }
    struct sigaction now
    {};
    ::sigaction(SIGHUP, &before, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

} // namespace
