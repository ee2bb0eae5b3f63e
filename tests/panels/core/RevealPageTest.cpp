/*
 * Tests the reveal-formatting panel: its report text, the links in it, the two-fragment formatting
 * comparison, and when the model must rebuild. Clicks go through RunRevealLink with a fake host
 * that records style edits, inclusions, deletions and style choices instead of opening dialogs. A
 * TRevealShown holds what the last refresh displayed, and link handlers check their arguments
 * against it and the document. Tests install stub font and language dialog services; the fixture's
 * destructor removes them and restores the internal options the tests change. The comparison moves
 * through doc.Panels.RevealCompareState: csFirst, then csSecond after one recording, then csResult
 * after the second.
 */
#include "panels/RevealPage.h"

#include "commands/FormattingDialogServices.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "language/LanguageDialogServices.h"
#include "model/HeaderFooters.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/DocumentSelection.h"
#include "support/ParagraphBuilder.h"
#include "support/RecordedMessages.h"
#include "support/StyleBuilder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records what the page asks of the style dialogs.
class TFakeRevealHost : public TRevealPageHost
{
public:
    void EditStyle(TDoc&, int32_t style) override { Edited.push_back(style); }
    // Keeps only the character format of the last inclusion; the paragraph format is ignored.
    void IncludeIntoStyle(TDoc&, int32_t style, const TCharFormat& charFormat,
                          const TParFormat&) override
    {
        Included.push_back(style);
        IncludedChar = charFormat;
    }
    void DeleteStyles(TDoc&, const std::vector<int32_t>& styles) override { Deleted = styles; }
    void ChooseStyle(TDoc&) override { ++StyleChoices; }

    std::vector<int32_t> Edited;
    std::vector<int32_t> Included;
    TCharFormat IncludedChar {};
    std::vector<int32_t> Deleted;
    int StyleChoices { 0 };
};

// A font dialog that sets bold on what it is given.
class TBoldFontDialog : public TFormattingDialogServices
{
public:
    bool HasFontFormatDialog() const override { return true; }
    // Stores the format it was given, so tests can check what reached the dialog, then sets bold
    // and reports acceptance.
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t, int32_t) override
    {
        Shown = format;
        format[TCharAttr::Bold] = 1;
        return true;
    }
    TCharFormat Shown {};
};

// A language chooser that picks German.
class TGermanChooser : public TLanguageDialogServices
{
public:
    static constexpr int32_t German = 1031;
    bool HasChooseLanguageDialog() const override { return true; }
    bool ChooseLanguage(int32_t& language, uint8_t, const std::string&, int32_t) override
    {
        language = German;
        return true;
    }
};

class RevealPageTest : public EditingTest
{
protected:
    RevealPageTest() : m_savedInternal(GetOptions().Internal) {}
    // Restores the saved options and unhooks the dialog services, because the stubs are locals of
    // each test and end with it.
    ~RevealPageTest() override
    {
        GetOptions().Internal = m_savedInternal;
        SetFormattingDialogServices(nullptr);
        SetLanguageDialogServices(nullptr);
    }

    // Starts from an all-unset format, so the request changes only the one attribute over the
    // range.
    void Format(const TTextRange& range, TCharAttr attribute, int32_t value)
    {
        TCharFormat format = UnsetCharFormat();
        format[attribute] = value;
        doc.Perform(TFormatFontRequest { .Range = &range, .Format = format });
    }

    int32_t CharAttributeAt(int32_t paragraph, int32_t offset, TCharAttr attribute)
    {
        TCharFormat format;
        doc.GetCharFormatInPar(paragraph, offset, format);
        return format[attribute];
    }

    // Delivers a link click as the panel would: action code, numeric argument, text payload and
    // Ctrl state, along with the host and shown state.
    void Click(int32_t action, int32_t argument = 0, bool ctrl = false,
               const std::string& payload = {})
    {
        RunRevealLink(
            doc, host, shown,
            TRevealClick {
                .Action = action, .Argument = argument, .Payload = payload, .Ctrl = ctrl });
    }

    // Starts a comparison of two selections, recorded one after the other.
    void Compare(const TTextRange& first, const TTextRange& second)
    {
        doc.Panels.RevealCompareState = csFirst;
        SelectRanges(doc, { first });
        ASSERT_TRUE(RecordComparisonFragment(doc));
        SelectRanges(doc, { second });
        ASSERT_TRUE(RecordComparisonFragment(doc));
        // Two recordings must reach csResult; the shown state is then marked as displaying the
        // comparison.
        ASSERT_EQ(doc.Panels.RevealCompareState, csResult);
        shown.Comparison = true;
    }

    // The style names as a refresh would have seen them.
    void ShowStyles()
    {
        shown.StyleNames.clear();
        for (int32_t i = 0; i < doc.Styles->Count(); ++i)
            shown.StyleNames.push_back((*doc.Styles)[i].Name);
    }

    TFakeRevealHost host;
    TRevealShown shown;
    TRecordedMessages messages;

private:
    TInternalOptions m_savedInternal;
};

TEST_F(RevealPageTest, AnObjectLinkSelectsTheObjectsTheReportCounted)
{
    Paragraphs({ "", "plain" });
    TParagraphBuilder(*doc.Par(0)).Text("a").Tab().Text("b").Tab().Text("c").End();
    Settle();
    TRevealPageModel model;
    // A whole-document report counts objects by kind. The link's action is rlSelectObjects plus
    // the kind's code, here TabCharacters.
    model.Build(doc, TRevealRequest { .Subject = rsDocument, .WholeDocument = true });
    shown = model.Shown();
    constexpr int32_t TabCharacters = 4;
    Click(rlSelectObjects + TabCharacters);
    // In "a\tb\tc" the tabs sit at offsets 1 and 3, each one character long: i = 0 gives 1..2 and
    // i = 1 gives 3..4.
    const std::vector<TTextRange> tabs = FragmentRanges(*doc.Selection);
    ASSERT_EQ(tabs.size(), 2u);
    for (size_t i = 0; i < tabs.size(); ++i) {
        const int32_t offset = 1 + 2 * static_cast<int32_t>(i);
        EXPECT_EQ(tabs[i].Start.Paragraph, 0);
        EXPECT_EQ(tabs[i].Start.Offset, offset);
        EXPECT_EQ(tabs[i].End.Offset, offset + 1);
    }
    // No line breaks in the document: the link names nothing and changes nothing.
    constexpr int32_t LineBreaks = 3;
    Click(rlSelectObjects + LineBreaks);
    // The earlier two-range tab selection survives the empty link.
    EXPECT_EQ(FragmentRanges(*doc.Selection).size(), 2u);
}

TEST_F(RevealPageTest, RecordingTheFirstSelectionAgainIsRefused)
{
    Paragraphs({ "alpha beta gamma" });
    StartFormattingComparison(doc);
    EXPECT_EQ(doc.Panels.RevealCompareState, csFirst);
    SelectRanges(doc, { Range(0, 0, 0, 5) });
    // The first recording moves to csSecond and collapses the selection to a caret.
    EXPECT_TRUE(RecordComparisonFragment(doc));
    EXPECT_EQ(doc.Panels.RevealCompareState, csSecond);
    EXPECT_FALSE(doc.HasSelection()) << "the caret goes to the fragment's start";

    // Recording the same range again is refused with a message; the state and the empty second
    // fragment stay as they were.
    SelectRanges(doc, { Range(0, 0, 0, 5) });
    EXPECT_FALSE(RecordComparisonFragment(doc));
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string> { "Please make a selection different from the first "
                                         "recorded selection." });
    EXPECT_EQ(doc.Panels.RevealCompareState, csSecond);
    EXPECT_TRUE(doc.Panels.RevealFragment2.empty());
}

TEST_F(RevealPageTest, CompareFormattingStartsFromTheSelection)
{
    Paragraphs({ "alpha beta gamma" });
    const struct
    {
        std::vector<TTextRange> Selection;
        int32_t State;
    } cases[] {
        { { Range(0, 0, 0, 5), Range(0, 11, 0, 16) }, csResult },
        { { Range(0, 0, 0, 5) }, csSecond },
        { { Range(0, 3, 0, 3) }, csFirst },
    };
    for (const auto& c : cases) {
        doc.Panels.RevealCompareState = csNone;
        SelectRanges(doc, c.Selection);
        StartFormattingComparison(doc);
        EXPECT_EQ(doc.Panels.RevealCompareState, c.State) << c.Selection.size();
    }
    // While waiting for a fragment the command starts again from the first.
    doc.Panels.RevealCompareState = csSecond;
    SelectRanges(doc, { Range(0, 0, 0, 5), Range(0, 11, 0, 16) });
    StartFormattingComparison(doc);
    EXPECT_EQ(doc.Panels.RevealCompareState, csFirst);
}

TEST_F(RevealPageTest, WaitingTextsOfferOkOnlyWithASelection)
{
    Paragraphs({ "alpha beta gamma" });
    doc.Panels.RevealCompareState = csFirst;
    PlaceCaret(0, 2);
    // The expected strings are the panel's own markup around link texts and are matched verbatim.
    std::string text = BuildComparisonText(doc);
    EXPECT_NE(text.find("Please select the \vfirst fragment\v"), std::string::npos);
    EXPECT_NE(text.find("\016[    OK    ]\016"), std::string::npos);
    EXPECT_NE(text.find("\001\00220001\003[  Cancel  ]\001"), std::string::npos);

    SelectRanges(doc, { Range(0, 0, 0, 5) });
    text = BuildComparisonText(doc);
    EXPECT_NE(text.find("\001\00220000\003[    OK    ]\001"), std::string::npos);
    ASSERT_TRUE(RecordComparisonFragment(doc));
    SelectRanges(doc, { Range(0, 6, 0, 10) });
    text = BuildComparisonText(doc);
    EXPECT_NE(text.find("\001\002200:1\003first selection fragment\001 has been recorded."),
              std::string::npos);

    // Cancel ends the comparison and returns the state to csNone.
    Click(rl::CompareCancel);
    EXPECT_EQ(doc.Panels.RevealCompareState, csNone);
}

TEST_F(RevealPageTest, FragmentsDifferingOnlyInLanguageAreIdenticallyFormatted)
{
    Paragraphs({ "alpha beta gamma" });
    // Only the language differs between the fragments. The comparison disregards it, so no
    // differences list and no mixed-formatting note appear.
    Format(Range(0, 6, 0, 10), TCharAttr::Language, TGermanChooser::German);
    Compare(Range(0, 0, 0, 5), Range(0, 6, 0, 10));
    const std::string text = BuildComparisonText(doc);
    EXPECT_NE(text.find("\rThe selected \001\002200:1\003fragment\240\v#1\v\001 and "
                        "\001\002200:2\003fragment\240\v#2\v\001 are identically formatted."),
              std::string::npos);
    EXPECT_EQ(text.find("Note that"), std::string::npos);
}

TEST_F(RevealPageTest, DifferencesNameEachFragmentsOwnFormattingAndApplyIsOneUndo)
{
    Paragraphs({ "alpha beta gamma" });
    Format(Range(0, 0, 0, 5), TCharAttr::Bold, 1);
    Compare(Range(0, 0, 0, 5), Range(0, 6, 0, 10));
    const std::string text = BuildComparisonText(doc);
    EXPECT_NE(text.find("\r\vFormatting differences:\v"), std::string::npos);
    EXPECT_NE(text.find("\r\rThe \001\002200:1\003fragment \v#1\v\001 is formatted with "
                        "\001\0025000:1\003"),
              std::string::npos);
    EXPECT_NE(text.find("\001\00220005:1\003\vApply the above formatting to the fragment #2."
                        "\v\001"),
              std::string::npos);
    EXPECT_NE(text.find("\001\00220001\003[  Close  ]\001"), std::string::npos);

    // Apply with argument 1 copies fragment #1's formatting onto fragment #2 ("beta", 6..10), so
    // offset 8 turns bold and the caret goes to 6. The step is named unPasteAllFormatting, and the
    // fragments now compare as identical.
    const size_t historyBefore = doc.History.size();
    Click(rl::CompareApply, 1);
    EXPECT_EQ(CharAttributeAt(0, 8, TCharAttr::Bold), 1);
    ASSERT_GT(doc.History.size(), historyBefore);
    EXPECT_EQ(doc.LastStep()->UndoName, unPasteAllFormatting);
    EXPECT_EQ(doc.Caret.Offset, 6);
    EXPECT_NE(BuildComparisonText(doc).find("are identically formatted."), std::string::npos);

    doc.Undo(true);
    EXPECT_EQ(CharAttributeAt(0, 8, TCharAttr::Bold), 0) << "one undo takes both formats back";
    // Fragment #1's bold at offset 2 was set before the apply, so it stays after the undo.
    EXPECT_EQ(CharAttributeAt(0, 2, TCharAttr::Bold), 1);
}

TEST_F(RevealPageTest, AFragmentWithMixedFormattingIsNoted)
{
    Paragraphs({ "alpha beta gamma" });
    // Italic covers only "al" of "alpha", so fragment #1 mixes formats and the note appears.
    Format(Range(0, 0, 0, 2), TCharAttr::Italic, 1);
    Compare(Range(0, 0, 0, 5), Range(0, 6, 0, 10));
    EXPECT_NE(BuildComparisonText(doc).find(
                  "\r\rNote that the selected \001\002200:1\003fragment\240\v#1\v\001 includes "
                  "differently formatted subfragments."),
              std::string::npos);
}

TEST_F(RevealPageTest, RecordedFragmentsAreClippedToTheText)
{
    Paragraphs({ "alpha beta gamma", "delta" });
    Compare(Range(1, 0, 1, 5), Range(0, 0, 0, 5));
    // Past the end of the text, as after a deletion the recording did not follow.
    doc.Panels.RevealFragment1 = { Range(1, 3, 4, 2), Range(7, 0, 9, 1) };
    // Clipping drops the range that starts past the last paragraph and cuts the other so it ends
    // in paragraph 1. The comparison stays in csResult.
    ClipComparisonFragments(doc);
    ASSERT_EQ(doc.Panels.RevealFragment1.size(), 1u);
    EXPECT_EQ(doc.Panels.RevealFragment1[0].End.Paragraph, 1);
    EXPECT_EQ(doc.Panels.RevealCompareState, csResult);

    doc.Panels.RevealFragment1 = { Range(5, 0, 6, 2) };
    const size_t historyBefore = doc.History.size();
    // Every range of fragment #1 lies beyond the text, so apply records no step, clears the
    // fragment and starts again at csFirst.
    Click(rl::CompareApply, 2);
    EXPECT_EQ(doc.Panels.RevealCompareState, csFirst) << "no range left: start again";
    EXPECT_TRUE(doc.Panels.RevealFragment1.empty());
    EXPECT_EQ(doc.History.size(), historyBefore);
    EXPECT_NE(BuildComparisonText(doc).find("first fragment"), std::string::npos);
}

TEST_F(RevealPageTest, ScopeItemsNameTheSubject)
{
    Paragraphs({ "alpha beta" });
    PlaceCaret(0, 2);
    EXPECT_EQ(RevealScopeItemText(doc, 0), "at current cursor position");
    EXPECT_EQ(RevealScopeItemText(doc, 1), "of whole document");
    // With true the subject is the whole scope and with false the local one: the caret here, and
    // the selection once there is one.
    EXPECT_EQ(RevealSelectionKind(doc, true), rsDocument);
    EXPECT_EQ(RevealSelectionKind(doc, false), rsCaret);
    SelectText(doc, 0, 0, 0, 5);
    EXPECT_EQ(RevealScopeItemText(doc, 0), "of current selection");
    EXPECT_EQ(RevealSelectionKind(doc, false), rsSelection);

    // A test field placed in the footer slot and set as the edited header/footer makes the whole
    // scope that footer. Moving the same field to the header slot switches the wording, so the
    // text follows the slot that holds the edited field.
    TField* footer = NewTestField(doc, fkHeaderFooter, 0, u"");
    doc.Sections.back()->HeadersFooters[hfFooter] = footer;
    doc.EditedHeaderFooter = footer;
    EXPECT_EQ(RevealScopeItemText(doc, 1), "of active footer");
    EXPECT_EQ(RevealSelectionKind(doc, true), rsFooter);
    doc.Sections.back()->HeadersFooters[hfFooter] = nullptr;
    doc.Sections.back()->HeadersFooters[hfHeader] = footer;
    EXPECT_EQ(RevealScopeItemText(doc, 1), "of active header");
    doc.Sections.back()->HeadersFooters[hfHeader] = nullptr;
    doc.EditedHeaderFooter = nullptr;
}

TEST_F(RevealPageTest, CtrlClickLocksTheFragmentAndKeepsTheSelection)
{
    Paragraphs({ "alpha beta gamma" });
    TPooledFragment fragment { NewFragment() };
    fragment->SetRange(0, 6, 0, 10);
    // The returned index is the argument a click on this fragment's links carries.
    const int32_t link = AddRevealLinkFragment(doc, *fragment);
    SelectText(doc, 0, 0, 0, 5);

    // With Ctrl the fragment gets a locked field starting at offset 6, while the user's 0..5
    // selection stays.
    Click(rlSelectFragment, link, true);
    doc.UpdateFieldList();
    ASSERT_EQ(doc.LockedFields.size(), 1u);
    EXPECT_EQ(doc.LockedFields[0]->Range.Start.Offset, 6);
    ASSERT_EQ(doc.Selection->Count(), 1);
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 0);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 5);

    // Without Ctrl the fragment becomes the selection.
    Click(rlSelectFragment, link);
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 6);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 10);
    EXPECT_EQ(doc.Caret.Offset, 6);
}

TEST_F(RevealPageTest, StaleLinkArgumentsAreRefused)
{
    Paragraphs({ "alpha beta gamma" });
    TPooledFragment fragment { NewFragment() };
    fragment->SetRange(0, 6, 0, 10);
    AddRevealLinkFragment(doc, *fragment);
    doc.Panels.RevealLinkFragments.push_back({ Range(3, 0, 4, 1) }); // past the text
    SelectText(doc, 0, 0, 0, 5);
    // None of these arguments names a usable fragment: a negative index, indices beyond the list,
    // or the entry whose range lies past the text. So the 0..5 selection is untouched.
    for (int32_t argument : { -1, 1, 2, 99 })
        Click(rlSelectFragment, argument);
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 0);
    EXPECT_EQ(doc.Selection->Item(0).End.Offset, 5);

    // Style links: the style at the index must still carry the name shown.
    AddStyle(*doc.Styles, "Normal");
    AddStyle(*doc.Styles, "Quote", 0);
    ShowStyles();
    // Style 1 still carries the shown name "Quote", so the edit reaches the host. After the
    // rename, the edit, the delete and an index equal to the style count are all refused.
    Click(rl::EditStyleFirst, 1);
    EXPECT_EQ(host.Edited, std::vector<int32_t> { 1 });
    (*doc.Styles)[1].Name = "Renamed";
    Click(rl::EditStyleFirst + 2, 1);
    Click(rlDeleteStyle, 1);
    Click(rl::EditStyleFirst, doc.Styles->Count());
    EXPECT_EQ(host.Edited, std::vector<int32_t> { 1 });
    EXPECT_TRUE(host.Deleted.empty());

    // The first style is never deleted; renamed ones are left alone.
    ShowStyles();
    // ShowStyles makes the shown names current again, so style 1 qualifies. Index 0 is skipped
    // even when listed as unused, and a direct delete of style 0 is refused too.
    shown.UnusedStyles = { 0, 1 };
    Click(rlDeleteUnusedStyles);
    EXPECT_EQ(host.Deleted, std::vector<int32_t> { 1 });
    Click(rlDeleteStyle, 0);
    EXPECT_EQ(host.Deleted, std::vector<int32_t> { 1 });
}

TEST_F(RevealPageTest, CategoryAndDirectLinksFlipTheirSettings)
{
    Paragraphs({ "alpha" });
    GetOptions().Internal.RevealCategories = 255;
    // Category link 2 clears one bit of the mask (255 becomes 251); a second click sets it again.
    Click(2);
    EXPECT_EQ(GetOptions().Internal.RevealCategories, 251);
    Click(2);
    EXPECT_EQ(GetOptions().Internal.RevealCategories, 255);
    const uint32_t flags = GetOptions().Internal.Flags;
    Click(rlDirectOnly);
    // rlDirectOnly flips only ifRevealDirect and leaves the other flags as they were.
    EXPECT_EQ(GetOptions().Internal.Flags, flags ^ TInternalOptions::ifRevealDirect);

    Click(rlExpand, 0, false, "font/bold/Normal");
    Click(rlExpand, 0, false, "font/bold/Normal");
    // Expanding the same key twice leaves one entry in the set, and collapsing removes it.
    EXPECT_EQ(doc.Panels.RevealExpandedKeys, std::set<std::string> { "font/bold/Normal" });
    Click(rlCollapse, 0, false, "font/bold/Normal");
    EXPECT_TRUE(doc.Panels.RevealExpandedKeys.empty());
}

TEST_F(RevealPageTest, FontDialogChangesTheFragmentWithoutItsLanguage)
{
    Paragraphs({ "alpha beta gamma" });
    TBoldFontDialog dialog;
    SetFormattingDialogServices(&dialog);
    TPooledFragment fragment { NewFragment() };
    fragment->SetRange(0, 6, 0, 10);
    const int32_t link = AddRevealLinkFragment(doc, *fragment);
    Click(rlFragmentFont, link);
    // The dialog receives the fragment's format with Language unset, so accepting cannot overwrite
    // the language. Bold lands only on 6..10, the caret goes to the fragment's start, and one undo
    // reverts it.
    EXPECT_EQ(dialog.Shown[TCharAttr::Language], NotSet);
    EXPECT_EQ(CharAttributeAt(0, 8, TCharAttr::Bold), 1);
    EXPECT_EQ(CharAttributeAt(0, 2, TCharAttr::Bold), 0);
    EXPECT_EQ(doc.Caret.Offset, 6);
    doc.Undo(true);
    EXPECT_EQ(CharAttributeAt(0, 8, TCharAttr::Bold), 0);
}

TEST_F(RevealPageTest, LanguageLinksWorkOnlyWithAChooser)
{
    Paragraphs({ "alpha beta gamma" });
    TPooledFragment fragment { NewFragment() };
    fragment->SetRange(0, 6, 0, 10);
    const int32_t link = AddRevealLinkFragment(doc, *fragment);
    // Without a chooser the language links are disabled and a click leaves the text as it was.
    EXPECT_FALSE(RevealLanguageLinksEnabled());
    Click(rlFragmentLanguage, link);
    EXPECT_NE(CharAttributeAt(0, 8, TCharAttr::Language), TGermanChooser::German);

    TGermanChooser chooser;
    SetLanguageDialogServices(&chooser);
    Click(rlFragmentLanguage, link);
    // With the chooser installed, the click sets German on the fragment as one step named
    // unChangeLanguage.
    EXPECT_EQ(CharAttributeAt(0, 8, TCharAttr::Language), TGermanChooser::German);
    EXPECT_EQ(doc.LastStep()->UndoName, unChangeLanguage);
}

TEST_F(RevealPageTest, TheTextNotesRowMarksAndOtherwiseStartsWithTheCheckBox)
{
    Paragraphs({ "alpha" });
    TRevealRequest request;
    TRevealCommonFormat common;
    std::string text;
    GetOptions().Internal.Flags |= TInternalOptions::ifRevealDirect;
    BuildRevealText(doc, request, common, text);
    // rfind with position 0 checks a prefix: the report begins with the direct-only check-box row,
    // whose leading bytes depend on ifRevealDirect.
    EXPECT_EQ(text.rfind("\r\001\00250\003\t\001Report only direct formatting", 0), 0u);
    GetOptions().Internal.Flags &= ~uint32_t { TInternalOptions::ifRevealDirect };
    BuildRevealText(doc, request, common, text);
    EXPECT_EQ(text.rfind("\r\001\00250\003\010\001Report only", 0), 0u);

    doc.Panels.RevealCompareState = csFirst;
    BuildRevealText(doc, request, common, text);
    // While a comparison waits for a fragment, its prompt opens the report instead of the
    // check-box row.
    EXPECT_EQ(text.rfind("\rPlease select the \vfirst fragment\v", 0), 0u);
}

TEST_F(RevealPageTest, RefreshRebuildsOnlyWhenItsInputsChange)
{
    Paragraphs({ "alpha beta" });
    TRevealRequest request;
    request.WholeDocument = true;
    request.Subject = rsDocument;
    TRevealPageModel model;
    // A fresh model needs a build; after Build the same inputs do not.
    EXPECT_TRUE(model.NeedsBuild(RevealInputsOf(doc, request)));
    model.Build(doc, request);
    EXPECT_FALSE(model.NeedsBuild(RevealInputsOf(doc, request)));
    // The whole-document text does not follow the caret.
    PlaceCaret(0, 4);
    EXPECT_FALSE(model.NeedsBuild(RevealInputsOf(doc, request)));
    Format(Range(0, 0, 0, 5), TCharAttr::Bold, 1);
    const TRevealInputs edited = RevealInputsOf(doc, request);
    // Formatting changes the text, so a build is needed and OnlyTextChanged holds. Expanding a key
    // changes more than the text, so it then no longer holds.
    EXPECT_TRUE(model.NeedsBuild(edited));
    EXPECT_TRUE(model.OnlyTextChanged(edited));
    doc.Panels.RevealExpandedKeys.insert("lang/English");
    EXPECT_FALSE(model.OnlyTextChanged(RevealInputsOf(doc, request)));

    request.WholeDocument = false;
    request.Subject = rsCaret;
    model.Build(doc, request);
    PlaceCaret(0, 2);
    // A caret-subject report depends on the caret, so moving the caret needs a rebuild.
    EXPECT_TRUE(model.NeedsBuild(RevealInputsOf(doc, request)));
}

TEST_F(RevealPageTest, HintsCursorsAndPreviewsFollowTheLink)
{
    Paragraphs({ "alpha beta gamma" });
    TPooledFragment fragment { NewFragment() };
    fragment->SetRange(0, 6, 0, 10);
    const int32_t one = AddRevealLinkFragment(doc, *fragment);
    // Growing the fragment to two ranges and adding it again gives a second link, whose hints use
    // the plural.
    fragment->SetCount(2);
    fragment->Item(1) = Range(0, 11, 0, 16);
    const int32_t two = AddRevealLinkFragment(doc, *fragment);
    const struct
    {
        int32_t Action;
        int32_t Argument;
        std::string Hint;
    } cases[] {
        { rlSelectFragment, one, "Click to select fragment in the document" },
        { rlSelectFragment, two, "Click to select fragments in the document" },
        { rlFragmentFont, two, "Click to change the font format of the fragments" },
        { rlFragmentParagraph, one, "Click to change the paragraph format of the fragment" },
        { rlRemoveFont, one, "Click to remove direct formatting" },
        { rlExpand, 0, "Click to expand fragments" },
        { rlFragmentLanguage, two, "Click to change language of the fragments" },
        { rl::CompareOk, 0, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RevealLinkHint(doc, shown, c.Action, c.Argument), c.Hint) << c.Action;
    EXPECT_EQ(RevealLinkCursor(3), 1);
    EXPECT_EQ(RevealLinkCursor(rlSelectFragment), 20);

    TPooledFragment previewed { NewFragment() };
    bool symbols = true;
    // Previewing a selection link fills both ranges and clears symbols; a font link and the
    // unknown argument 7 preview nothing.
    ASSERT_TRUE(RevealLinkPreview(doc, shown, rlSelectFragment, two, *previewed, symbols));
    EXPECT_EQ(previewed->Count(), 2);
    EXPECT_FALSE(symbols);
    EXPECT_FALSE(RevealLinkPreview(doc, shown, rlFragmentFont, two, *previewed, symbols));
    EXPECT_FALSE(RevealLinkPreview(doc, shown, rlSelectFragment, 7, *previewed, symbols));
}

TEST_F(RevealPageTest, ScopeLinksActOnTheIndexedScopeAndNotOnAClearedOne)
{
    Paragraphs({ "alpha beta gamma" });
    TBoldFontDialog dialog;
    SetFormattingDialogServices(&dialog);
    TPooledFragment scope { NewFragment() };
    scope->SetRange(0, 0, 0, 10);
    // BuildFormatIndex over 0..10 sets the scope. With an unset common format, the dialog's bold
    // goes to that scope only: offset 8 turns bold, offset 12 does not.
    doc.BuildFormatIndex(*scope);
    shown.Common.Char = UnsetCharFormat();
    Click(rlScopeFont);
    EXPECT_EQ(CharAttributeAt(0, 8, TCharAttr::Bold), 1);
    EXPECT_EQ(CharAttributeAt(0, 12, TCharAttr::Bold), 0);

    // The change cleared the index: the scope it named is gone until the next refresh.
    const size_t historyBefore = doc.History.size();
    // With the scope gone, the second click records no step.
    Click(rlScopeFont);
    EXPECT_EQ(doc.History.size(), historyBefore);
}

} // namespace
