/*
 * Checks how TInstanceReceiver answers requests from another running instance, and which answers
 * come from the parsed command line and which from handler callbacks assigned to its members. Each
 * case in the first test sets the arguments and parses them before it builds a fresh receiver with
 * no handlers. The second test assigns lambdas that record each call into a vector, so the order
 * of handler calls can be compared as a whole. A captured flag that is read through IsClosing lets
 * the test switch the same receiver into its closing state.
 */
#include "foundation/InstanceReceiver.h"

#include "foundation/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Answer = TInstanceAnswer;
using Request = TInstanceRequest;

// "-dls" with "-DontSaveSettings" marks a test copy and "-dls" alone does not. With the print
// arguments, IsTestCopy is refused like every other request.
TEST(InstanceReceiver, RefusesWhatNoHandlerAnswersAndTellsATestCopyFromTheOptions)
{
    const struct
    {
        std::vector<std::string> Arguments;
        Answer TestCopy;
    } cases[] = {
        { { "-dls", "-DontSaveSettings" }, Answer::Yes },
        { { "-dls" }, Answer::No },
        { {}, Answer::No },
        // Started to print: nothing is answered.
        { { "-p", "-dls", "-dss", "/d/a.rtf" }, Answer::Refused },
    };
    for (const auto& c : cases) {
        SetCommandLineArguments(c.Arguments);
        ParseCommandLine();
        TInstanceReceiver receiver;
        EXPECT_EQ(receiver.Answer(Request::IsTestCopy, ""), c.TestCopy);
        // Walks every request code below InstanceRequestCount except IsTestCopy. With no handlers
        // set, each one is expected to be Refused whatever the options are. Streaming the code
        // makes a failure name the request.
        for (uint8_t code = 0; code < InstanceRequestCount; ++code) {
            if (code == static_cast<uint8_t>(Request::IsTestCopy))
                continue;
            EXPECT_EQ(receiver.Answer(static_cast<Request>(code), "/d/a.rtf"), Answer::Refused)
                << int(code);
        }
    }
}

TEST(InstanceReceiver, PassesRequestsToTheHandlersUnlessClosing)
{
    SetCommandLineArguments({});
    ParseCommandLine();
    std::vector<std::string> calls;
    bool closing = false;
    TInstanceReceiver receiver;
    // The closing flag is read through this lambda on each request, so setting it later changes
    // the answers without building a new receiver.
    receiver.IsClosing = [&] { return closing; };
    receiver.ComeToFront = [&](const std::string& token) { calls.push_back("front " + token); };
    receiver.CanTakeDocuments = [&] { return true; };
    receiver.IsMinimized = [&] { return false; };
    receiver.Minimize = [&] { calls.push_back("minimize"); };
    // Records "print" or "open" with the path. It returns false only for /d/bad.rtf, which the
    // receiver is expected to turn into No.
    receiver.OpenFile = [&](const std::string& path, TAfterOpen afterOpen) {
        calls.push_back((afterOpen == TAfterOpen::PrintAndClose ? "print " : "open ") + path);
        return path != "/d/bad.rtf";
    };
    const struct
    {
        Request Sent;
        std::string Payload;
        Answer Expected;
    } cases[] = {
        { Request::ComeToFront, "token-1", Answer::Yes },
        { Request::CanTakeDocuments, "", Answer::Yes },
        { Request::OpenFile, "/d/a.rtf", Answer::Yes },
        { Request::OpenFile, "/d/bad.rtf", Answer::No },
        { Request::PrintFile, "/d/b.rtf", Answer::Yes },
        // A path that this instance would read against its own working folder.
        { Request::OpenFile, "a.rtf", Answer::Refused },
        { Request::OpenFile, "", Answer::Refused },
        { Request::IsMinimized, "", Answer::No },
        { Request::Minimize, "", Answer::Yes },
    };
    for (const auto& c : cases)
        EXPECT_EQ(receiver.Answer(c.Sent, c.Payload), c.Expected) << c.Payload;
    // There are only five handler calls. The relative and empty paths are refused before OpenFile
    // is reached, and CanTakeDocuments and IsMinimized answer without recording anything.
    EXPECT_EQ(calls,
              (std::vector<std::string> { "front token-1", "open /d/a.rtf", "open /d/bad.rtf",
                                          "print /d/b.rtf", "minimize" }));

    // Once IsClosing returns true, every request is expected to be Refused, even those that
    // succeeded above, and no handler may run.
    closing = true;
    calls.clear();
    for (const auto& c : cases)
        EXPECT_EQ(receiver.Answer(c.Sent, c.Payload), Answer::Refused);
    EXPECT_TRUE(calls.empty());
}

} // namespace
