/*
 * Tests the find-and-replace core against a fake host window that records the arrangements and
 * focus requests made of it. Each test drives one core built over its own pattern set: it sets
 * public fields or calls methods, then checks the resulting box text, option bits, histories,
 * compiled patterns, host calls and recorded messages. The fixture captures the global edit
 * options, the recent-document count and the start-up flag before any test body runs, and writes
 * them back on destruction, so a test may change them freely. Tests that check messages clear the
 * recorder first.
 */
#include "SearchTestSupport.h"
#include "foundation/CodePages.h"
#include "foundation/IniFile.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProcessFlags.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the core asked of the window.
class TFakeHost : public TFindReplaceHost
{
public:
    // Shown is set only by ShowWithFocus and cleared by Hide, so this reflects what the core
    // itself asked for; IsActive always answers false.
    bool IsShown() const override { return Shown; }
    bool IsActive() const override { return false; }
    // Each arrangement is recorded with its resize flag, so tests can count arrangements or check
    // for the single resize that collapsing asks for.
    void ArrangeControls(bool resize) override { Arranges.push_back(resize); }
    // The box of every focus request is recorded in order; tests compare the whole list, so a
    // second request during one refusal would show up as a failure.
    void ShowWithFocus(TFindReplaceBox box) override
    {
        Shown = true;
        Focused.push_back(box);
    }
    void ShowFindReplace(int32_t) override {}
    void Hide() override { Shown = false; }
    void UpdateScopeControls() override {}
    void FocusDocument() override {}
    void FocusWindow() override {}
    void EnableOtherWindows(bool) override {}
    void SetBusyCursor(bool) override {}
    void ProcessPendingMessages() override {}

    // Starts hidden.
    bool Shown { false };
    // Resize flags of ArrangeControls calls, oldest first; tests clear it before the step they
    // measure.
    std::vector<bool> Arranges;
    // Boxes passed to ShowWithFocus, oldest first.
    std::vector<TFindReplaceBox> Focused;
};

// A core of its own with a fake window; the options and process flags it reads come back
// afterwards.
class FindReplaceCoreTest : public testing::Test
{
protected:
    // The host is attached before any test body runs, because arranging and focusing go through
    // it.
    FindReplaceCoreTest() { m_core.SetHost(&m_host); }
    // Puts back the three global values captured at construction, so one test's option changes
    // cannot leak into the next.
    ~FindReplaceCoreTest() override
    {
        GetOptions().Edit = m_savedEdit;
        GetOptions().General.DocsToKeep = m_savedDocsToKeep;
        GetProcessFlags().StartingUp = m_savedStartingUp;
    }

    // Declared before m_core because the core binds to it at construction and members are built in
    // declaration order; later tests read the compiled pattern tree from here.
    TSearchPatterns m_patterns;
    TFindReplaceCore m_core { m_patterns };
    TFakeHost m_host;
    // Records messages the core shows instead of displaying them.
    TRecordedMessages m_messages;

private:
    // These are captured before any test body runs, so they hold the values as they were before
    // the test changed them.
    const TEditOptions m_savedEdit = GetOptions().Edit;
    const int32_t m_savedDocsToKeep = GetOptions().General.DocsToKeep;
    const bool m_savedStartingUp = GetProcessFlags().StartingUp;
};

// Builds count letters cycling from 'a' to 'z'; for 65 that is the alphabet twice followed by 'a'
// to 'm'.
std::u16string Letters(size_t count)
{
    std::u16string text;
    for (size_t i = 0; i < count; ++i)
        text += static_cast<char16_t>(u'a' + i % 26);
    return text;
}

} // namespace

// The Find box takes the selected text or the word at the caret only when the option asks
// and the selection is short text within one paragraph.
TEST_F(FindReplaceCoreTest, PrepareToShowTakesShortSelectionOrCaretWord)
{
    // Body of paragraph 1, one character past the 64 that the Find box will take.
    const std::string long65 = WideToUtf8(Letters(65));
    struct TCase
    {
        const char* Name;
        bool Option;
        TTextRange Selection; // a caret when start equals end
        // A null expectation stands for the first 64 letters of long65, filled in below.
        const char* Expected;
    };
    // Paragraph 0: "one two\tthree"; paragraph 1: 65 letters; paragraph 2: "last".
    const TCase cases[] = {
        { "word at caret", true, { { 0, 5 }, { 0, 5 } }, "two" },
        { "option off", false, { { 0, 5 }, { 0, 5 } }, "previous" },
        { "selection with tab", true, { { 0, 4 }, { 0, 13 } }, "two^tthree" },
        { "64 characters", true, { { 1, 0 }, { 1, 64 } }, nullptr },
        { "65 characters", true, { { 1, 0 }, { 1, 65 } }, "previous" },
        { "two paragraphs", true, { { 0, 4 }, { 2, 2 } }, "previous" },
    };
    // Each case opens a fresh document, so selection state never carries over.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        // The RTF tab control word makes paragraph 0 "one two", a tab, then "three"; offset 5 lies
        // inside "two", so the caret cases pick that word.
        OpenRtfBody(doc, "one two\\tab three\\par " + long65 + "\\par last");
        // Only the find-word-at-cursor flag is switched per case; other edit flags stay as the
        // fixture found them.
        GetOptions().Edit.Flags = c.Option ? GetOptions().Edit.Flags | TEditOptions::efFindWordAtCursor
                                           : GetOptions().Edit.Flags & ~TEditOptions::efFindWordAtCursor;
        const TTextRange& r = c.Selection;
        // A range with equal ends is placed as a plain caret with any selection removed; anything
        // else becomes a selection.
        if (r.Start.Offset == r.End.Offset && r.Start.Paragraph == r.End.Paragraph)
            doc.SetCursorPos(r.Start.Paragraph, r.Start.Offset, 0, TDoc::scRemoveSelection);
        else
            doc.SetSelection(r.Start.Paragraph, r.Start.Offset, r.End.Paragraph, r.End.Offset, 0);
        // Seeded so a refused case shows up as the text being left as "previous".
        m_core.FindText = u"previous";
        // The tab argument is checked below: the core must switch to it whether or not it takes
        // the selection.
        m_core.PrepareToShow(&doc, 1);
        EXPECT_EQ(m_core.ActiveTab, 1);
        // 64 characters are taken, while the 65-character selection and the one that crosses
        // paragraphs both leave the old text.
        const std::string expected = c.Expected ? c.Expected : long65.substr(0, 64);
        EXPECT_EQ(WideToUtf8(m_core.FindText), expected);
    }
}

// A tab typed into either box is kept as the two-character escape "^t", while an escape typed by
// hand and an empty box pass through unchanged.
TEST_F(FindReplaceCoreTest, TabsInEitherBoxBecomeCaretEscapes)
{
    const struct
    {
        std::u16string Typed;
        std::u16string Kept;
    } cases[] = {
        { u"a\tb", u"a^tb" },
        { u"\t\t", u"^t^t" },
        { u"^t", u"^t" },
        { u"", u"" },
    };
    // The same typed text goes into both boxes, so both conversions are checked against one
    // expectation.
    for (const auto& c : cases) {
        m_core.SetBoxText(TFindReplaceBox::Find, c.Typed);
        m_core.SetBoxText(TFindReplaceBox::Replace, c.Typed);
        EXPECT_EQ(m_core.FindText, c.Kept);
        EXPECT_EQ(m_core.ReplaceText, c.Kept);
    }
}

TEST_F(FindReplaceCoreTest, CollapsingForgetsBothFormats)
{
    // Expands first so both format records can be checked and filled.
    m_core.ToggleExpanded();
    ASSERT_TRUE(m_core.Expanded);
    m_core.SetFormatChecked(TFindReplaceBox::Find, true);
    m_core.SetFormatChecked(TFindReplaceBox::Replace, true);
    m_core.FindFormat.Char[TCharAttr::Bold] = 1;
    m_core.ReplaceFormat.StyleName = "Heading 1";
    // Cleared so that only the collapse's own arrangement is counted below.
    m_host.Arranges.clear();

    // Collapsing clears both format checks and empties both records, not only the visible state.
    m_core.ToggleExpanded();
    EXPECT_FALSE(m_core.Expanded);
    EXPECT_FALSE(m_core.FindFormatChecked);
    EXPECT_FALSE(m_core.ReplaceFormatChecked);
    EXPECT_TRUE(IsFindFormatEmpty(m_core.FindFormat));
    EXPECT_TRUE(IsFindFormatEmpty(m_core.ReplaceFormat));
    // The window takes its collapsed size.
    EXPECT_EQ(m_host.Arranges, std::vector<bool> { true });
}

// Unchecking one box's Format resets that box's record and leaves the other box's record as it
// was.
TEST_F(FindReplaceCoreTest, UncheckingFormatResetsOnlyItsRecord)
{
    m_core.ToggleExpanded();
    m_core.SetFormatChecked(TFindReplaceBox::Find, true);
    m_core.SetFormatChecked(TFindReplaceBox::Replace, true);
    m_core.FindFormat.Char[TCharAttr::Italic] = 1;
    m_core.ReplaceFormat.Char[TCharAttr::Bold] = 1;
    // Only the Replace record is reset here; the Find record keeps its italic value.
    m_core.SetFormatChecked(TFindReplaceBox::Replace, false);
    EXPECT_TRUE(IsFindFormatEmpty(m_core.ReplaceFormat));
    EXPECT_EQ(m_core.FindFormat.Char[TCharAttr::Italic], 1);
}

// Turning wildcards on hides and disables Whole words while its option bit stays set, so turning
// wildcards off shows it checked again.
TEST_F(FindReplaceCoreTest, WildcardsUncheckAndDisableWholeWords)
{
    m_core.SetOption(soWholeWords, true);
    EXPECT_TRUE(m_core.WholeWordsShownChecked());
    EXPECT_TRUE(m_core.WholeWordsEnabled());
    // Cleared so the single arrangement caused by switching wildcards on can be counted.
    m_host.Arranges.clear();
    m_core.SetOption(soWildcards, true);
    EXPECT_FALSE(m_core.WholeWordsShownChecked());
    EXPECT_FALSE(m_core.WholeWordsEnabled());
    // The bit is kept for when wildcards go off again; the window shows the change.
    EXPECT_EQ(m_core.Options, soWholeWords | soWildcards);
    EXPECT_EQ(m_host.Arranges.size(), 1u);
    m_core.SetOption(soWildcards, false);
    EXPECT_TRUE(m_core.WholeWordsShownChecked());
}

// While Arranged is false, option and Format check changes are ignored, so setting up the controls
// cannot alter the stored state.
TEST_F(FindReplaceCoreTest, OptionControlsAreIgnoredWhileArranging)
{
    m_core.Arranged = false;
    m_core.SetOption(soExactMatch, true);
    m_core.SetOption(soBackward, true);
    m_core.SetFormatChecked(TFindReplaceBox::Find, true);
    EXPECT_EQ(m_core.Options, 0);
    EXPECT_FALSE(m_core.FindFormatChecked);
    // Once arranged, SetOption both sets and clears single bits.
    m_core.Arranged = true;
    m_core.SetOption(soBackward, true);
    EXPECT_EQ(m_core.Options, soBackward);
    m_core.SetOption(soBackward, false);
    EXPECT_EQ(m_core.Options, 0);
}

// The typed spelling wins: a case-blind match moves to the top with the new spelling, so
// that a replacement picked from the list is what the user typed.
TEST_F(FindReplaceCoreTest, HistoryKeepsTheTypedSpelling)
{
    // Not starting up and ten documents kept, so the length cap never trims these short lists.
    GetProcessFlags().StartingUp = false;
    GetOptions().General.DocsToKeep = 10;
    struct TCase
    {
        const char* Name;
        uint8_t Options;
        std::vector<std::u16string> Before;
        std::u16string Typed;
        std::vector<std::u16string> After;
    };
    const TCase cases[] = {
        { "case-blind match", 0, { u"cat", u"dog" }, u"Dog", { u"Dog", u"cat" } },
        { "exact match keeps both", soExactMatch, { u"cat", u"dog" }, u"Dog",
          { u"Dog", u"cat", u"dog" } },
        { "same text moves up", soExactMatch, { u"cat", u"dog" }, u"dog", { u"dog", u"cat" } },
        { "new text", 0, { u"cat" }, u"bird", { u"bird", u"cat" } },
        { "empty text", 0, { u"cat" }, u"", { u"cat" } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both boxes keep histories by the same rule, so each case runs against each box.
        for (const TFindReplaceBox box : { TFindReplaceBox::Find, TFindReplaceBox::Replace }) {
            // The exact-match bit decides whether an entry differing only in case is replaced or
            // kept beside the typed text.
            m_core.Options = c.Options;
            auto& history = box == TFindReplaceBox::Find ? m_core.FindHistory : m_core.ReplaceHistory;
            history = c.Before;
            m_core.AddToHistory(box, c.Typed);
            EXPECT_EQ(history, c.After);
        }
    }
    // The box shows the typed text.
    m_core.ReplaceHistory = { u"dog" };
    m_core.Options = 0;
    m_core.AddToHistory(TFindReplaceBox::Replace, u"Dog");
    EXPECT_EQ(m_core.ReplaceText, u"Dog");
}

// Outside start-up the list is cut to DocsToKeep, with at least one entry kept even when that is
// zero; during start-up all five are kept although DocsToKeep is 3.
TEST_F(FindReplaceCoreTest, HistoryLengthFollowsTheRecentListLength)
{
    struct TCase
    {
        bool StartingUp;
        int32_t DocsToKeep;
        size_t Kept;
    };
    const TCase cases[] = { { false, 3, 3 }, { false, 0, 1 }, { true, 3, 5 } };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.DocsToKeep);
        GetProcessFlags().StartingUp = c.StartingUp;
        GetOptions().General.DocsToKeep = c.DocsToKeep;
        m_core.FindHistory.clear();
        // Adds "1" to "5"; each newest entry goes to the front.
        for (const char16_t* text : { u"1", u"2", u"3", u"4", u"5" })
            m_core.AddToHistory(TFindReplaceBox::Find, text);
        ASSERT_EQ(m_core.FindHistory.size(), c.Kept);
        EXPECT_EQ(m_core.FindHistory.front(), u"5");
        // The oldest entry kept is the character '5' minus Kept plus one, so keeping 3 leaves "3"
        // at the back.
        EXPECT_EQ(m_core.FindHistory.back(), std::u16string(1, static_cast<char16_t>(u'5' - c.Kept + 1)));
    }
}

// Thirty entries fill the keys "Find_A" to "Find_^" (past Z come '[', '\', ']' and '^')
// and come back in order, with the boxes empty and the options and size restored.
TEST_F(FindReplaceCoreTest, ThirtyHistoryEntriesRoundTripThroughTheSettings)
{
    // A cap of 30 lets every entry stay.
    GetProcessFlags().StartingUp = false;
    GetOptions().General.DocsToKeep = 30;
    // Added from 30 down to 1, so "find 1" ends up newest at the front and the saved order can be
    // compared entry by entry.
    for (int i = 30; i >= 1; --i) {
        const std::u16string n = Utf8ToWide(std::to_string(i));
        m_core.AddToHistory(TFindReplaceBox::Find, u"find " + n);
        // Non-ASCII replacement texts check that the text survives the write and the read.
        m_core.AddToHistory(TFindReplaceBox::Replace, u"R\u00e9place " + n);
    }
    m_core.Options = soExactMatch | soWildcards;
    m_core.Expanded = true;
    ASSERT_EQ(m_core.FindHistory.size(), 30u);
    ASSERT_EQ(m_core.FindHistory.front(), u"find 1");

    // The settings file lives in a temporary folder.
    TempDir folder;
    const std::string path = (folder.Path() / "settings.ini").string();
    {
        TOptionsHolder writer;
        m_core.SaveSettings(writer.Windows.FindReplace);
        TIniFile store(path, IniFileMode::Write);
        SaveFindReplaceSection(store, writer);
        store.Flush();
    }
    std::stringstream file;
    file << std::ifstream(path).rdbuf();
    for (const char* key : { "Find_A=", "Find_Z=", "Find_[=", "Find_\\=", "Find_]=", "Find_^=",
                             "Replace_^=" })
        EXPECT_NE(file.str().find(key), std::string::npos) << key;
    // Thirty keys end at "Find_^", so a thirty-first key must not appear.
    EXPECT_EQ(file.str().find("Find__="), std::string::npos);

    // A new run: the loader refills the lists while the program is starting up.
    GetProcessFlags().StartingUp = true;
    // Ten kept, yet all thirty come back, because the loader runs while StartingUp is set.
    GetOptions().General.DocsToKeep = 10;
    TOptionsHolder reader;
    TIniFile store(path, IniFileMode::Read);
    LoadFindReplaceSection(store, reader);
    TSearchPatterns patterns;
    // A second core with its own host, so nothing is shared with m_core except the file.
    TFindReplaceCore loaded(patterns);
    TFakeHost host;
    loaded.SetHost(&host);
    loaded.LoadSettings(reader.Windows.FindReplace);
    EXPECT_EQ(loaded.FindHistory, m_core.FindHistory);
    EXPECT_EQ(loaded.ReplaceHistory, m_core.ReplaceHistory);
    EXPECT_EQ(loaded.Options, soExactMatch | soWildcards);
    EXPECT_TRUE(loaded.Expanded);
    EXPECT_TRUE(loaded.FindText.empty());
    EXPECT_TRUE(loaded.ReplaceText.empty());
    // Loading arranges the window once.
    EXPECT_EQ(host.Arranges.size(), 1u);
}

// An empty "Find what" without a format to search for is refused with the message that
// fits what the window shows, and the Find box gets the focus.
TEST_F(FindReplaceCoreTest, EmptyFindTextIsRefusedWithTheFittingMessage)
{
    // Each case states whether the window is expanded, whether Format is checked, whether the call
    // is silent, and which message is expected, or null for none.
    struct TCase
    {
        const char* Name;
        bool Expanded;
        bool FormatChecked;
        bool Silent;
        const char* Message;
    };
    const TCase cases[] = {
        { "collapsed", false, false, false, "Please specify text to find." },
        { "format unchecked", true, false, false,
          "Please either specify text to find, or check \"Format\" below the \"Find\" box and "
          "specify a format pattern to search for." },
        { "format checked but empty", true, true, false,
          "Please either specify text to find, or use the buttons below the \"Find\" box to "
          "specify a format pattern to search for." },
        { "silent", true, true, true, nullptr },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorder and the focus list are cleared so each case sees only its own message and
        // focus request.
        TRecordedMessages::Clear();
        m_host.Focused.clear();
        m_core.Expanded = c.Expanded;
        m_core.FindFormatChecked = c.FormatChecked;
        m_core.FindText.clear();
        // Refusal happens in every case, and the Find box is focused even when the call is silent.
        EXPECT_FALSE(m_core.CompileFindPattern(c.Silent));
        EXPECT_EQ(m_host.Focused, std::vector<TFindReplaceBox> { TFindReplaceBox::Find });
        if (c.Message) {
            ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
            EXPECT_EQ(TRecordedMessages::Texts()[0], c.Message);
            EXPECT_EQ(TRecordedMessages::Types()[0], mtInformation);
        } else {
            EXPECT_TRUE(TRecordedMessages::Texts().empty());
        }
    }
}

TEST_F(FindReplaceCoreTest, FormatHintsDescribeTheRecords)
{
    // With empty records, each button's hint says nothing is set, worded for searching or for
    // replacing.
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Find, TFormatButton::Font),
              "No font format specified to search for");
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Replace, TFormatButton::Paragraph),
              "No paragraph format specified to format found text with");
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Replace, TFormatButton::Style),
              "No style specified to apply to found text");
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Find, TFormatButton::Language),
              "No language specified to search for");

    // The language has its own button, and a paragraph's place (style, list, table) is
    // no paragraph format.
    m_core.FindFormat.Char[TCharAttr::Language] = 1033;
    // Style and table membership are paragraph placement, so the Paragraph hint stays empty as
    // well.
    m_core.FindFormat.Par[TParAttr::Style] = 0;
    m_core.FindFormat.Par[TParAttr::InTable] = 1;
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Find, TFormatButton::Font),
              "No font format specified to search for");
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Find, TFormatButton::Paragraph),
              "No paragraph format specified to search for");
    // rfind with position 0 returns 0 only when the hint starts with the given text.
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Find, TFormatButton::Language).rfind(
                  "Search for text marked with the \"", 0),
              0u);

    m_core.ReplaceFormat.Char[TCharAttr::Bold] = 1;
    m_core.ReplaceFormat.StyleName = "Heading 1";
    // A record with bold and a style gives a font hint that begins with the replace wording and
    // has a description after it.
    const std::string font = m_core.FormatHint(TFindReplaceBox::Replace, TFormatButton::Font);
    EXPECT_EQ(font.rfind("Format found text with ", 0), 0u) << font;
    EXPECT_GT(font.size(), std::string("Format found text with ").size());
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Replace, TFormatButton::Style),
              "Apply \"Heading 1\" style to found text");
    m_core.FindFormat.StyleName = "Quote";
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Find, TFormatButton::Style),
              "Search for \"Quote\" style");
    // The style's name is kept in the code page; the hint reads it as the user does.
    const int32_t codePage = GetDefaultCodePage();
    SetDefaultCodePage(1252);
    // A single code-page byte in the stored name must appear in the hint as the two-byte UTF-8
    // sequence expected below.
    m_core.FindFormat.StyleName = "Caf\xE9";
    EXPECT_EQ(m_core.FormatHint(TFindReplaceBox::Find, TFormatButton::Style),
              "Search for \"Caf\xC3\xA9\" style");
    SetDefaultCodePage(codePage);
}

// A refused pattern is reported in the window with the compiler's reason after a blank
// line, and the box at fault gets the focus (the Replace box on its own tab).
TEST_F(FindReplaceCoreTest, RefusedPatternsAreReportedWithTheirReason)
{
    struct TCase
    {
        const char* Name;
        TFindReplaceBox Box;
        std::u16string Text;
        uint8_t Options;
        const char* Message;
    };
    // Escape refusals add the compiler's reason after "\r\r"; an anchors-only wildcard pattern
    // gets the plain message without a reason.
    const TCase cases[] = {
        { "find escape", TFindReplaceBox::Find, u"a^q", 0,
          "The \"Find what\" pattern is invalid.\r\r\"^q\" is not allowed." },
        { "find-only escape in a replacement", TFindReplaceBox::Replace, u"^b", 0,
          "The \"Replace with\" pattern is invalid.\r\r\"^b\" is not allowed." },
        { "anchors only", TFindReplaceBox::Find, u"<", soWildcards,
          "The \"Find what\" pattern is invalid." },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordedMessages::Clear();
        m_host.Focused.clear();
        // Tab 0 is set first, so the switch to tab 1 for a Replace fault can be seen.
        m_core.ActiveTab = 0;
        m_core.Options = c.Options;
        // When the Replace box is under test, Find gets a valid "a" so that compiling reaches the
        // replacement.
        m_core.FindText = c.Box == TFindReplaceBox::Find ? c.Text : u"a";
        m_core.ReplaceText = c.Box == TFindReplaceBox::Replace ? c.Text : u"";
        // The && stops after a failed Find compile, so the Replace pattern is compiled only when
        // Find succeeded.
        const bool ok = m_core.CompileFindPattern(false) && m_core.CompileReplacePattern();
        EXPECT_FALSE(ok);
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
        EXPECT_EQ(TRecordedMessages::Texts()[0], c.Message);
        EXPECT_EQ(TRecordedMessages::Types()[0], mtInformation);
        EXPECT_EQ(m_host.Focused, std::vector<TFindReplaceBox> { c.Box });
        EXPECT_EQ(m_core.ActiveTab, c.Box == TFindReplaceBox::Replace ? 1 : 0);
    }
    // Browsing compiles silently.
    TRecordedMessages::Clear();
    // A silent compile of an invalid pattern fails without a message.
    m_core.Options = 0;
    m_core.FindText = u"^q";
    EXPECT_FALSE(m_core.CompileFindPattern(true));
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

// "Whole words" means nothing to a wildcard pattern, which says where words end itself.
TEST_F(FindReplaceCoreTest, WholeWordsLeavesWildcardPatternsAlone)
{
    // Compiles "cat" with the given options and counts the children of the compiled root, as a
    // measure of what the options added to the pattern.
    const auto childCount = [this](uint8_t options) {
        m_core.Options = options;
        m_core.FindText = u"cat";
        EXPECT_TRUE(m_core.CompileFindPattern(false));
        return m_patterns.FindRoot.Children.size();
    };
    // With wildcards, Whole words changes nothing; without them it adds nodes to the root.
    EXPECT_EQ(childCount(soWildcards | soWholeWords), childCount(soWildcards));
    EXPECT_GT(childCount(soWholeWords), childCount(0));
}

// An empty "Find what" searches by format once a format is chosen; after collapsing the
// window the next search has no format condition again.
TEST_F(FindReplaceCoreTest, FormatOnlySearchEndsWithCollapsing)
{
    // Expanding comes first so the Find format can be checked and given a value.
    m_core.ToggleExpanded();
    m_core.SetFormatChecked(TFindReplaceBox::Find, true);
    m_core.FindFormat.Char[TCharAttr::Bold] = 1;
    m_core.FindText.clear();
    EXPECT_TRUE(m_core.CompileFindPattern(false));
    // An empty text with a checked, non-empty format compiles to a format-only search.
    EXPECT_TRUE(m_patterns.FormatOnly);

    // Collapsing empties the format, so the same empty text is now refused.
    m_core.ToggleExpanded();
    EXPECT_FALSE(m_core.CompileFindPattern(true));
    m_core.FindText = u"x";
    EXPECT_TRUE(m_core.CompileFindPattern(false));
    // A text search after collapsing carries no format condition.
    EXPECT_FALSE(m_patterns.FormatOnly);
    EXPECT_TRUE(IsFindFormatEmpty(m_core.FindFormat));
}
