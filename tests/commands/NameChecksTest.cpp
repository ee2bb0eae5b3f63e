/*
 * Tests the bookmark and clip name checks against a document holding one bookmark "Intro" and a
 * fake clip folder. Each message a check would show is recorded instead of displayed. The fixture
 * installs the message presenter, main form, panel services and active document in its constructor
 * and clears each of them in its destructor, so no test leaves globals pointing at destroyed
 * members. ExpectCases runs a table of names through one check and compares both the verdict and
 * the exact list of messages shown for each name.
 */
#include "commands/NameChecks.h"

#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/MainFormServices.h"
#include "support/ParagraphBuilder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Collects every text handed to the presenter. It is global because the presenter is a plain
// function pointer with nowhere else to keep state, so each case must clear it first.
std::vector<std::string> g_messages;

// Stands in for the message dialog: it keeps the text and answers mrOk, so a check that asks a
// question goes on as if the user confirmed.
int32_t RecordMessage(TMsgDlgType /*type*/, const std::string& text, TMsgDlgButtons /*buttons*/)
{
    g_messages.push_back(text);
    return mrOk;
}

// UpdateUI counts its calls so a test can see that a check refreshed the interface exactly once;
// RequestUpdate does nothing.
class CountingMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    void UpdateUI() override { ++Updates; }
    int Updates { 0 };
};

// The file list holds the selected clip and an accented name, so the clip cases can cover renaming
// to the clip's own name and a clash that differs only in letter case.
class ClipFolder : public TPanelServices
{
public:
    std::vector<std::string> ClipFolderFileNames() const override { return Files; }
    std::string SelectedClipFileName() const override { return Selected; }

    std::vector<std::string> Files { "Greeting.rtf", "Logo.png", "Résumé.rtf" };
    std::string Selected { "Greeting.rtf" };
};

class NameChecksTest : public testing::Test
{
protected:
    // Selects characters 0 to 5 of "Hello world" and inserts bookmark "Intro" over them, giving
    // the duplicate-name cases exactly one existing bookmark to collide with.
    NameChecksTest()
    {
        g_messages.clear();
        SetMessagePresenter(RecordMessage);
        SetMainForm(&mainForm);
        SetPanelServices(&clips);
        doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*doc.Par(0)).Text("Hello world").End();
        doc.SetSelection(0, 0, 0, 5, 0);
        doc.Perform(TInsertBookmarkRequest { .Name = u"Intro" });
        SetActiveDoc(&doc);
    }
    // Clears the globals in the reverse order of setting them, so later tests never reach this
    // fixture's members after they are destroyed.
    ~NameChecksTest() override
    {
        SetActiveDoc(nullptr);
        SetPanelServices(nullptr);
        SetMainForm(nullptr);
        SetMessagePresenter(nullptr);
    }

    CountingMainForm mainForm;
    ClipFolder clips;
    TDoc doc;
};

struct NameCase
{
    std::string Name;
    bool Accepted;
    std::string Message; // empty when none is shown
};

// Each name is accepted or rejected with the one message given (none when empty).
template <size_t N>
void ExpectCases(const NameCase (&cases)[N], bool (*check)(const std::string&))
{
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared for every case so messages from an earlier name cannot leak into this
        // comparison; comparing whole vectors also catches a check that shows two messages.
        g_messages.clear();
        EXPECT_EQ(check(c.Name), c.Accepted);
        EXPECT_EQ(g_messages, c.Message.empty() ? std::vector<std::string> {}
                                                : std::vector<std::string> { c.Message });
    }
}

TEST_F(NameChecksTest, BookmarkNames)
{
    // "3rd" fails the first-letter rule while " 3rd" passes, and "intro" clashes with "Intro", so
    // the duplicate lookup ignores letter case.
    const NameCase cases[] = {
        { "", false, "Please specify a name for the bookmark." },
        { "_picturebullets", false,
          "\"_picturebullets\" is a reserved bookmark name. Please choose another name." },
        { "Chapter_2", true, "" },
        // A blank is tested as "_": allowed, and part of the name compared with others.
        { "Chapter two", true, "" },
        { "3rd", false, "Sorry but bookmark names must begin with a letter." },
        { " 3rd", true, "" },
        { "a.b", false, "Sorry but bookmark names cannot contain the following character:\r\r." },
        { "say\"hi", false,
          "Sorry but bookmark names cannot contain the following character:\r\r\"" },
        { "it's", false, "Sorry but bookmark names cannot contain the following character:\r\r'" },
        { "`x", false, "Sorry but bookmark names cannot contain the following character:\r\r`" },
        { "x\x93y", false,
          "Sorry but bookmark names cannot contain the following character:\r\r\u201C" },
        { "x\xBB", false,
          "Sorry but bookmark names cannot contain the following character:\r\r\u00BB" },
        { "intro", false, "Bookmark \"intro\" already exists. Please choose another name." },
    };
    ExpectCases(cases, CheckBookmarkName);
}

TEST_F(NameChecksTest, ExistingBookmarkNameHighlightsThatBookmark)
{
    // UpdateFieldList fills BookmarkNames; its single entry's field is the one the failed check is
    // expected to highlight.
    doc.UpdateFieldList();
    ASSERT_EQ(doc.BookmarkNames.size(), 1u);
    TField* intro = doc.BookmarkNames[0].Field;
    // ~3 is -4 in two's complement; the check must overwrite it, and afterwards the count reads 3
    // whatever it was before.
    doc.BookmarkHighlightCount = ~3; // switched off

    // "INTRO" differs from the bookmark only in letter case, so this also exercises the
    // case-insensitive lookup.
    EXPECT_FALSE(CheckBookmarkName("INTRO"));

    EXPECT_EQ(doc.HighlightedBookmark, intro);
    EXPECT_EQ(doc.BookmarkHighlightCount, 3);
    EXPECT_EQ(mainForm.Updates, 1);
}

TEST_F(NameChecksTest, HighlightedBookmarkIsForgottenWithItsField)
{
    // The failed check stores the existing bookmark's field in HighlightedBookmark, the pointer
    // that must be cleared once that field is freed.
    EXPECT_FALSE(CheckBookmarkName("Intro"));
    ASSERT_NE(doc.HighlightedBookmark, nullptr);
    doc.Perform(TDeleteBookmarkRequest { .Name = u"Intro" });
    // Undo could still bring the bookmark back; once the history goes, so does the field.
    doc.FreeHistory();
    EXPECT_EQ(doc.HighlightedBookmark, nullptr);
}

TEST_F(NameChecksTest, ClipNames)
{
    // 128 characters is the longest accepted name; the case after it adds one character and is
    // rejected.
    const std::string longest(128, 'n');
    // "Greeting" and "greeting" are accepted because they match only the selected clip, while
    // "RÉSUMÉ" clashes with "Résumé.rtf" without regard to case, accents included. The message
    // quotes the name as typed.
    const NameCase cases[] = {
        { "", false, "Please specify a non-blank clip name." },
        { longest, true, "" },
        { longest + "n", false, "The clip name is too long." },
        { "Letter head", true, "" },
        { "Logo", true, "" }, // another extension than the selected clip's
        { "a:b", false, "The clip name contains invalid character: \":\"" },
        { "why?", false, "The clip name contains invalid character: \"?\"" },
        { "[draft]", false, "The clip name contains invalid character: \"[\"" },
        { "\u201Equoted", false, "The clip name contains invalid character: \"\u201E\"" },
        { "\u00ABx", false, "The clip name contains invalid character: \"\u00AB\"" },
        { "Greeting", true, "" }, // its own name
        { "greeting", true, "" },
        { "RÉSUMÉ", false,
          "A clip with same name (\"RÉSUMÉ\") is already present in the current clip folder. "
          "Please choose a different name." },
    };
    ExpectCases(cases, CheckClipName);
}

TEST_F(NameChecksTest, ClipNameLengthCountsCharacters)
{
    // Each "é" takes two bytes in UTF-8, so 128 of them are 256 bytes; accepting them shows the
    // limit counts characters, not bytes.
    std::string accented;
    for (int i = 0; i < 128; ++i)
        accented += "é";
    EXPECT_TRUE(CheckClipName(accented));
    EXPECT_FALSE(CheckClipName(accented + "é"));
}

} // namespace
