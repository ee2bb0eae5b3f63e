/*
 * Tests how a start hands its documents over to an instance that is already running, and how it
 * finds other instances. A scripted channel makes one Peer per Instance each time it is asked.
 * Each peer answers from its script and appends every request to the channel's shared Log, so the
 * tests can compare the exact order of requests sent. Each case sets and parses its command line
 * first, because that decides whether files are opened or printed and which documents are sent.
 */
#include "foundation/OtherInstance.h"

#include "foundation/CommandLine.h"

#include <map>

#include <gtest/gtest.h>

namespace {

using Answer = TInstanceAnswer;
using Request = TInstanceRequest;

// Other instances that answer from a script and write every request into one log, as
// "<instance>:<request>[ <payload>]".
class FakeChannel final : public TInstanceChannel
{
public:
    // The script for one instance: the answer to each yes/no question, and an answer for each
    // named file that is opened or printed.
    struct Instance
    {
        Answer CanTake { Answer::Yes };
        Answer Minimized { Answer::No };
        Answer TestCopy { Answer::No };
        std::map<std::string, Answer> Files; // Yes for a file not named
    };

    explicit FakeChannel(std::vector<Instance> instances) : m_instances(std::move(instances)) {}

    // Makes new peers on every call. Each peer holds a reference to this channel and its own
    // index, so no peer may outlive the channel.
    std::vector<std::unique_ptr<TInstancePeer>> RunningInstances() override
    {
        std::vector<std::unique_ptr<TInstancePeer>> peers;
        for (size_t i = 0; i < m_instances.size(); ++i)
            peers.push_back(std::make_unique<Peer>(*this, i));
        return peers;
    }

    // Holds entries from all instances in the order they were sent, so a test can see which
    // instance was asked and when.
    std::vector<std::string> Log;

private:
    class Peer final : public TInstancePeer
    {
    public:
        Peer(FakeChannel& channel, size_t index) : m_channel(channel), m_index(index) {}
        Answer Send(Request request, std::string_view payload) override
        {
            // The request is logged before it is answered, so a request answered Unreachable still
            // shows in the log.
            std::string entry =
                std::to_string(m_index) + ':' + std::to_string(static_cast<int>(request));
            if (!payload.empty())
                entry += ' ' + std::string(payload);
            m_channel.Log.push_back(entry);
            const Instance& instance = m_channel.m_instances[m_index];
            switch (request) {
            case Request::CanTakeDocuments:
                return instance.CanTake;
            case Request::IsMinimized:
                return instance.Minimized;
            case Request::IsTestCopy:
                return instance.TestCopy;
            case Request::OpenFile:
            case Request::PrintFile: {
                // The file is looked up by the exact payload, so a path must match the way it was
                // sent.
                const auto file = instance.Files.find(std::string(payload));
                return file == instance.Files.end() ? Answer::Yes : file->second;
            }
            // Any request the script does not cover is answered Yes.
            default:
                return Answer::Yes;
            }
        }

    private:
        FakeChannel& m_channel;
        size_t m_index;
    };

    std::vector<Instance> m_instances;
};

using Strings = std::vector<std::string>;

// Both steps are needed: the hand-over and CommandLineDocuments use this case's parsed command
// line.
void UseCommandLine(const Strings& arguments)
{
    SetCommandLineArguments(arguments);
    ParseCommandLine();
}

TEST(HandOverToRunningInstance, FollowsTheFileModeAndTheOptions)
{
    const FakeChannel::Instance normal;
    FakeChannel::Instance minimized;
    minimized.Minimized = Answer::Yes;
    // Each case gives the arguments, one scripted instance, whether the hand-over succeeds, and
    // the exact log; an empty log means nothing was sent.
    const struct
    {
        Strings Arguments;
        FakeChannel::Instance Running;
        bool HandedOver;
        Strings Log;
    } cases[] = {
        // Opening: ask, then come to the front, then one request per file in order.
        { { "/d/a.rtf", "/d/b.rtf" },
          normal,
          true,
          { "0:1", "0:4", "0:0", "0:2 /d/a.rtf", "0:2 /d/b.rtf" } },
        // A minimized instance that prints is minimized again afterwards.
        { { "-p", "/d/a.rtf" }, minimized, true, { "0:1", "0:4", "0:0", "0:3 /d/a.rtf", "0:5" } },
        { { "-p", "/d/a.rtf" }, normal, true, { "0:1", "0:4", "0:0", "0:3 /d/a.rtf" } },
        // A document project is always handled by the instance that was started with it.
        { { "/d/a.rtf", "/d/Book.VZDJ" }, normal, false, {} },
        // Printing without the dialog or on a chosen printer stays here.
        { { "-p", "-npd", "/d/a.rtf" }, normal, false, {} },
        { { "-pt", "/d/a.rtf", "Office Printer" }, normal, false, {} },
        { {}, normal, false, {} },
        { { "-n" }, normal, false, {} },
    };
    for (const auto& c : cases) {
        UseCommandLine(c.Arguments);
        FakeChannel channel({ c.Running });
        // keepHere starts non-empty to show that the call replaces it: it is emptied on success,
        // or else holds the command line's documents.
        Strings keepHere { "left over" };
        EXPECT_EQ(HandOverToRunningInstance(channel, keepHere), c.HandedOver) << c.Arguments.size();
        EXPECT_EQ(channel.Log, c.Log);
        EXPECT_EQ(keepHere, c.HandedOver ? Strings {} : CommandLineDocuments());
    }
}

TEST(HandOverToRunningInstance, TakesTheFirstInstanceThatCanTakeDocuments)
{
    UseCommandLine({ "/d/a.rtf" });
    FakeChannel::Instance busy;
    busy.CanTake = Answer::No;
    FakeChannel::Instance closing;
    closing.CanTake = Answer::Refused;
    // The first instance answers No and the second Refused. Each is passed over after one
    // question, and the third takes the document.
    FakeChannel channel({ busy, closing, FakeChannel::Instance {} });
    Strings keepHere;
    EXPECT_TRUE(HandOverToRunningInstance(channel, keepHere));
    EXPECT_EQ(channel.Log, (Strings { "0:1", "1:1", "2:1", "2:4", "2:0", "2:2 /d/a.rtf" }));

    // With no instance that takes documents, or none running at all, the call fails and keepHere
    // holds the document to open here.
    FakeChannel none({ busy });
    EXPECT_FALSE(HandOverToRunningInstance(none, keepHere));
    EXPECT_EQ(keepHere, Strings { "/d/a.rtf" });
    FakeChannel nobody({});
    EXPECT_FALSE(HandOverToRunningInstance(nobody, keepHere));
    EXPECT_EQ(keepHere, Strings { "/d/a.rtf" });
}

TEST(HandOverToRunningInstance, KeepsWhatWasRefusedOrUnreachableButNotWhatFailed)
{
    UseCommandLine({ "-p", "/d/failed.rtf", "/d/refused.rtf", "/d/lost.rtf", "/d/late.rtf" });
    FakeChannel::Instance running;
    running.Minimized = Answer::Yes;
    // failed.rtf is answered No and refused.rtf is answered Refused. Only the refused file is kept
    // here and the failed one is dropped, yet the call still reports failure.
    running.Files = { { "/d/failed.rtf", Answer::No }, { "/d/refused.rtf", Answer::Refused } };
    FakeChannel answering({ running });
    Strings keepHere;
    EXPECT_FALSE(HandOverToRunningInstance(answering, keepHere));
    EXPECT_EQ(keepHere, Strings { "/d/refused.rtf" });
    // The instance was minimized, so the log ends with the same request that follows printing in
    // the first test's minimized case.
    EXPECT_EQ(answering.Log.back(), "0:5");

    // Once the instance stops answering, nothing more is sent and the rest stays here.
    running.Files = { { "/d/lost.rtf", Answer::Unreachable } };
    // The same command line is sent again, so failed.rtf and refused.rtf go out once more. After
    // lost.rtf is answered Unreachable, late.rtf is never sent, and keepHere is replaced by the
    // two unsent files.
    FakeChannel silent({ running });
    EXPECT_FALSE(HandOverToRunningInstance(silent, keepHere));
    EXPECT_EQ(keepHere, (Strings { "/d/lost.rtf", "/d/late.rtf" }));
    EXPECT_EQ(silent.Log, (Strings { "0:1", "0:4", "0:0", "0:3 /d/failed.rtf", "0:3 /d/refused.rtf",
                                     "0:3 /d/lost.rtf" }));
}

TEST(FindOtherInstance, AsksWhatTheModeNeeds)
{
    FakeChannel::Instance testCopy;
    testCopy.TestCopy = Answer::Yes;
    testCopy.CanTake = Answer::No;
    // oiAny finds the instance without asking anything. oiCanOpen and oiCanPrint each ask one
    // question, which this instance answers No. oiTestCopy asks a different question, which is
    // answered Yes. Mode 4 finds nothing and sends nothing.
    const struct
    {
        uint8_t Mode;
        bool Found;
        Strings Log;
    } cases[] = {
        { oiAny, true, {} },
        { oiCanOpen, false, { "0:1" } },
        { oiCanPrint, false, { "0:1" } },
        { oiTestCopy, true, { "0:6" } },
        { 4, false, {} },
    };
    for (const auto& c : cases) {
        FakeChannel channel({ testCopy });
        EXPECT_EQ(FindOtherInstance(channel, c.Mode) != nullptr, c.Found) << int(c.Mode);
        EXPECT_EQ(channel.Log, c.Log) << int(c.Mode);
    }
    FakeChannel nobody({});
    EXPECT_EQ(FindOtherInstance(nobody, oiAny), nullptr);
}

TEST(FindOtherInstance, UsesTheChannelInForce)
{
    FakeChannel channel({ FakeChannel::Instance {} });
    // The channel is reset to null before the expectation runs, so a failure cannot leave this
    // channel in force for later tests.
    SetInstanceChannel(&channel);
    const bool found = FindOtherInstance(oiCanOpen);
    SetInstanceChannel(nullptr);
    EXPECT_TRUE(found);
    // The test process's own runtime folder holds no other instance.
    EXPECT_FALSE(FindOtherInstance(oiAny));
}

} // namespace
