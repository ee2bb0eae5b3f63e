/*
 * Tests that the pending program is started through the process-starter seam as a path plus a
 * separate argument list, with one pair of surrounding quotes removed from the path. FakeStarter
 * records each request instead of starting anything. The fixture installs it before each test,
 * then clears both the starter and the pending program afterwards so that no registration carries
 * into the next test.
 */
#include "foundation/UserAccount.h"

#include "platform/ProcessStarter.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class FakeStarter : public TProcessStarter
{
public:
    bool StartDetached(const std::string& program,
                       const std::vector<std::string>& arguments) override
    {
        Started.push_back({ program, arguments });
        // Succeeds lets a test make the start fail.
        return Succeeds;
    }
    std::vector<TPendingProgram> Started;
    bool Succeeds { true };
};

class PendingProgram : public testing::Test
{
protected:
    void SetUp() override { SetProcessStarter(&Starter); }
    void TearDown() override
    {
        SetProcessStarter(nullptr);
        SetPendingProgram({});
    }
    FakeStarter Starter;
};

TEST_F(PendingProgram, StartsTheProgramWithItsArgumentsAsAList)
{
    const struct
    {
        TPendingProgram Registered;
        TPendingProgram Started;
    } cases[] = {
        { { "/opt/Setup Tool/setup", { "-d", "/home/a b/Pelorind/" } },
          { "/opt/Setup Tool/setup", { "-d", "/home/a b/Pelorind/" } } },
        { { "\"/opt/pelorind/pelorind\"", { "-dls" } }, { "/opt/pelorind/pelorind", { "-dls" } } },
        { { "/usr/bin/pelorind", {} }, { "/usr/bin/pelorind", {} } },
        // Nothing in an argument is read by a shell.
        { { "/bin/tool", { "a; rm -rf ~", "$(id)", "\"quoted\"", "" } },
          { "/bin/tool", { "a; rm -rf ~", "$(id)", "\"quoted\"", "" } } },
    };
    for (const auto& c : cases) {
        // Started accumulates across calls, so it is cleared for each case to make the count of
        // one hold per case.
        Starter.Started.clear();
        SetPendingProgram(c.Registered);
        RunPendingProgram();
        ASSERT_EQ(Starter.Started.size(), 1u) << c.Registered.Path;
        EXPECT_EQ(Starter.Started[0].Path, c.Started.Path);
        EXPECT_EQ(Starter.Started[0].Arguments, c.Started.Arguments);
    }
}

TEST_F(PendingProgram, NothingStartsWithoutAProgramAndAFailureIsQuiet)
{
    RunPendingProgram();
    // A path that is just a pair of quotes counts as no program, so its argument is never used.
    SetPendingProgram({ "\"\"", { "-x" } });
    RunPendingProgram();
    EXPECT_TRUE(Starter.Started.empty());
    Starter.Succeeds = false;
    SetPendingProgram({ "/no/such/program", {} });
    RunPendingProgram();
    // A failing start is still attempted once, and RunPendingProgram returns normally afterwards.
    EXPECT_EQ(Starter.Started.size(), 1u);
}

} // namespace
