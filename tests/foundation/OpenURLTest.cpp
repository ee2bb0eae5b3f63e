/*
 * Checks which link targets OpenURL opens at once, which it asks about first and how each failure
 * is reported. The test doubles replace the platform opener with a fake that records every target
 * it is given, can be set to fail and records what lands on the clipboard. Message dialogs are
 * replaced by a shared list of shown texts and a queue of answers that the code under test
 * consumes. Each case clears those shared records and queues its answer before calling OpenURL.
 */
#include "documents/LinkOpening.h"
#include "foundation/Links.h"
#include "foundation/MessageDialog.h"
#include "platform/LinkOpener.h"
#include "support/LinkTestDoubles.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Both names refer to storage shared across tests, so every case must clear or set them before
// use.
std::vector<std::string>& g_messages = TLinkTestDoubles::Messages();
std::deque<int32_t>& g_answers = TLinkTestDoubles::Answers();

// doubles must be declared before opener, because members are initialized in declaration order and
// opener binds to a member of doubles.
class OpenURLTest : public testing::Test
{
protected:
    TLinkTestDoubles doubles;
    TFakeOpener& opener = doubles.Opener;
};

// Appended to "Opening " plus the target as given; \r is the line break these message texts use.
const std::string HarmfulQuestionTail =
    "\r\rSome files can contain viruses or otherwise be harmful to your computer.\rIt is "
    "important to be certain that this file is from a trustworthy source.\r\rWould you like "
    "to open this file?";

TEST(LinkAddresses, HttpSchemeAddedWhereNoSchemeStands)
{
    EXPECT_EQ(AddHttpScheme(u"www.example.org"), u"http://www.example.org");
    EXPECT_EQ(AddHttpScheme(u"example.org/a"), u"http://example.org/a");
    EXPECT_EQ(AddHttpScheme(u"HTTPS://example.org"), u"HTTPS://example.org");
    EXPECT_EQ(AddHttpScheme(u"ftp://files.example.net"), u"ftp://files.example.net");
}

TEST_F(OpenURLTest, WhatIsOpenedAndWhatIsAskedFirst)
{
    const std::string cwd = std::filesystem::current_path().string();
    struct TCase
    {
        std::u16string Target;
        int32_t Answer;        // to the harmful-file question, when it is asked
        std::u16string Opened; // empty: nothing
        std::string Question;  // the start of the question; empty: none asked
    };
    // Surrounding spaces are trimmed before the target is opened. Web and mail addresses open
    // without a question, and a bare address gets a MAILTO: prefix. ftp, telnet, file URLs and
    // plain paths ask first and open only on Yes. A file opens as "file " plus its path, with a
    // relative path resolved against the current directory.
    const TCase cases[] = {
        { u"  www.example.org ", mrNo, u"http://www.example.org", "" },
        { u"https://example.org/a?b#c", mrNo, u"https://example.org/a?b#c", "" },
        { u"someone@example.fr", mrNo, u"MAILTO:someone@example.fr", "" },
        { u"mailto:someone@example.fr", mrNo, u"mailto:someone@example.fr", "" },
        { u"ftp://files.example.net", mrNo, u"", "Opening ftp://files.example.net" },
        { u"ftp://files.example.net", mrYes, u"ftp://files.example.net",
          "Opening ftp://files.example.net" },
        { u"telnet://host", mrNo, u"", "Opening telnet://host" },
        { u"file:///tmp/readme.txt", mrNo, u"", "Opening file:///tmp/readme.txt" },
        { u"file:///tmp/readme.txt", mrYes, u"file /tmp/readme.txt",
          "Opening file:///tmp/readme.txt" },
        { u"/tmp/setup.sh", mrNo, u"", "Opening /tmp/setup.sh" },
        { u"setup.sh", mrYes, u"file " + (std::filesystem::current_path() / "setup.sh").u16string(),
          "Opening setup.sh" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Target.begin(), c.Target.end()));
        opener.Opened.clear();
        g_messages.clear();
        // The one answer the harmful-file question takes, if it is asked.
        g_answers = { c.Answer };
        OpenURL(c.Target);
        EXPECT_EQ(opener.Opened, c.Opened.empty() ? std::vector<std::u16string> {}
                                                  : std::vector<std::u16string> { c.Opened });
        if (c.Question.empty()) {
            EXPECT_TRUE(g_messages.empty());
        } else {
            ASSERT_EQ(g_messages.size(), 1u);
            EXPECT_EQ(g_messages[0], c.Question + HarmfulQuestionTail);
        }
    }
}

// With the opener failing, a web address is also copied to the clipboard.
TEST_F(OpenURLTest, FailuresAreReported)
{
    opener.Result = TLinkOpenResult::Failed;
    OpenURL(u"www.example.org");
    EXPECT_EQ(opener.Clipboard, u"http://www.example.org");
    OpenURL(u"someone@example.fr");
    g_answers = { mrYes };
    OpenURL(u"/tmp/gone.odt");
    // Message 2, the harmful-file question for /tmp/gone.odt, is answered Yes so the failed open
    // can be reported as message 3.
    ASSERT_EQ(g_messages.size(), 4u);
    EXPECT_EQ(g_messages[0], "Error launching Web browser.\rYou might wish to visit this URL "
                             "manually:\r\rhttp://www.example.org\r\rPelorind has placed this "
                             "URL onto the clipboard.");
    EXPECT_EQ(g_messages[1], "Error launching mail client.");
    EXPECT_EQ(g_messages[3],
              "Unable to open \"/tmp/gone.odt\".\rHyperlink might be associated with an "
              "obsolete file.");

    // A web address that is not found is no failure to report.
    g_messages.clear();
    opener.Result = TLinkOpenResult::NotFound;
    OpenURL(u"www.example.org");
    EXPECT_TRUE(g_messages.empty());
}

} // namespace
