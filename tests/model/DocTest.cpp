/*
 * Tests the document model. It covers what a freshly built TDoc holds, what InitNew adds, the
 * nesting flag stack and story ranges over the paragraph list. It also covers file-name cleaning,
 * the nesting count of sensitive operations and the numbering of default names. Options, the main
 * form, the paragraph pool and the document dispatcher are process-wide. The tests that install a
 * main form or add an open document remove it again before they end.
 */
#include "model/Doc.h"

#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "model/MainFormServices.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

TEST(Doc, NewDocumentHasOneMainTextParagraphAndOneSection)
{
    TDoc doc;
    ASSERT_EQ(doc.ParCount(), 1);
    // StoryCounts holds one paragraph count per story, with main text first, so the single
    // paragraph of a new document belongs entirely to main text.
    EXPECT_EQ(doc.StoryCounts, (std::array<int32_t, StoryCount> { 1, 0, 0, 0 }));
    EXPECT_EQ(doc.Par(0)->Owner, &doc);
    EXPECT_EQ(doc.Par(0)->Format, DefaultParFormat());
    ASSERT_EQ(doc.Sections.size(), 1u);
    EXPECT_EQ(doc.Sections[0]->Format.BreakKind, sbNextPage);
    // The footnote reference format sets only the vertical position; every other attribute, bold
    // included, stays NotSet.
    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::VertPosition], 1);
    EXPECT_EQ(doc.FootnoteRefFormat[TCharAttr::Bold], NotSet);
    EXPECT_TRUE(doc.Flag(dfSectionBoundsDirty));
    EXPECT_FALSE(doc.Flag(dfUnderConstruction));
    // The search origin starts out pointing at no paragraph at all.
    EXPECT_EQ(doc.SearchOrigin->Item(0).Start.Paragraph, NoParagraph);
}

TEST(Doc, SerialNumbersFollowOneAnother)
{
    TDoc first;
    TDoc second;
    // Two documents constructed one after the other get serial numbers that differ by exactly one.
    EXPECT_EQ(second.SerialNumber, first.SerialNumber + 1);
}

TEST(Doc, HiddenDocumentHasNoWindow)
{
    TDoc doc(TDocVisibility::Hidden);
    EXPECT_TRUE(doc.Flag(dfHidden));
    EXPECT_FALSE(doc.Flag(dfHasWindow));
}

TEST(Doc, InitNewMakesA10PointParagraph)
{
    // InitNew takes the author from the global options, so the user name must be set before it
    // runs; the test leaves it set afterwards.
    GetOptions().General.UserName = "Ann";
    TDoc doc;
    doc.InitNew();
    const TPar* par = doc.Par(0);
    ASSERT_EQ(par->Length(), 1);
    EXPECT_EQ(par->CodeAt(0), ccParagraphMark);
    // The first tag in the paragraph stream is the size. Its value of 20 gives the 10-point size
    // named by the test, so sizes are stored in half-points.
    const TParTag size = ReadParTag(par->Stream.Data());
    EXPECT_EQ(size.Kind, static_cast<int>(TCharAttr::Size));
    EXPECT_EQ(size.Value, 20);
    EXPECT_EQ(doc.Author, u"Ann");
    EXPECT_TRUE(doc.Flag(dfUntitled));
    EXPECT_FALSE(doc.Flag(dfNoViewUpdate));
    EXPECT_GT(doc.CreationTime, 0);
}

TEST(Doc, FlagStackRestoresEarlierValues)
{
    TDoc doc;
    // Starting with the flag on shows that the last pop restores the state from before the first
    // push, instead of simply turning the flag off.
    doc.SetFlag(dfNoCaretScroll, true);
    doc.PushFlagOn(dfNoCaretScroll);
    doc.PushFlagOff(dfNoCaretScroll);
    EXPECT_FALSE(doc.Flag(dfNoCaretScroll));
    doc.PopFlag();
    EXPECT_TRUE(doc.Flag(dfNoCaretScroll));
    doc.PopFlag();
    EXPECT_TRUE(doc.Flag(dfNoCaretScroll)); // it was on before the first push

    // Forty nested pushes grow the stack past its first room and unwind exactly.
    std::vector<TDocFlag> offFlags;
    // Alias entries are skipped and only flags that are currently off are collected. Turning each
    // one on is then a real change that the pops have to undo.
    for (const TDocFlagEntry& entry : DocFlagEntries) {
        if (!entry.Alias && !doc.Flag(entry.Flag) && offFlags.size() < 40)
            offFlags.push_back(entry.Flag);
    }
    ASSERT_EQ(offFlags.size(), 40u);
    for (TDocFlag flag : offFlags)
        doc.PushFlagOn(flag);
    // A single PopFlags(40) call unwinds all forty pushes, leaving every collected flag off again.
    doc.PopFlags(40);
    for (TDocFlag flag : offFlags)
        EXPECT_FALSE(doc.Flag(flag)) << flag;
    // The stack is now empty, so this extra pop must leave dfNoCaretScroll as it was.
    doc.PopFlag(); // one pop too many changes nothing
    EXPECT_TRUE(doc.Flag(dfNoCaretScroll));
}

namespace {

// Counts update requests, so the test can see how many changes of the modified state reached the
// main form.
class CountingMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override { ++Requests; }
    int Requests { 0 };
};

} // namespace

TEST(Doc, ModifiedStateChangeAsksMainWindowForRefresh)
{
    CountingMainForm mainForm;
    SetMainForm(&mainForm);
    TDoc doc;
    // Setting true twice yields one request and clearing yields the second, so requests come only
    // when the state actually changes.
    doc.SetModified(true);
    doc.SetModified(true);
    doc.SetModified(false);
    // The main form is global, so it is cleared before mainForm goes out of scope.
    SetMainForm(nullptr);
    EXPECT_EQ(mainForm.Requests, 2);
}

TEST(Doc, ParagraphsReturnToThePoolWithTheDocument)
{
    const int32_t before = ParagraphPoolCount();
    {
        TDoc doc;
    }
    // Once the document is destroyed its paragraph is back in the pool. The max covers a pool that
    // started empty: the document then made one paragraph and returned it, leaving 1.
    EXPECT_EQ(ParagraphPoolCount(), std::max(before, 1));
}

namespace {

// A document whose stories hold the given numbers of paragraphs.
void SetStories(TDoc& doc, std::array<int32_t, StoryCount> counts)
{
    // Appends fresh paragraphs until the document holds the sum of the counts, then overwrites
    // StoryCounts. Existing paragraphs are never removed.
    int32_t total = 0;
    for (int32_t count : counts)
        total += count;
    while (doc.ParCount() < total)
        doc.Paragraphs.push_back(NewParagraph(&doc));
    doc.StoryCounts = counts;
}

} // namespace

TEST(Doc, StoryQueries)
{
    TDoc doc;
    SetStories(doc, { 3, 0, 0, 2 });
    // With counts {3,0,0,2}, main text covers 0 to 2 and the empty footnote and endnote stories
    // both start at 3. Headers and footers cover 3 to 4.
    EXPECT_EQ(doc.StoryFirst(siFootnotes), 3);
    EXPECT_EQ(doc.StoryLast(siFootnotes), 2); // empty: first - 1
    EXPECT_EQ(doc.StoryFirst(siHeadersFooters), 3);
    EXPECT_EQ(doc.StoryLast(siHeadersFooters), 4);
    EXPECT_EQ(doc.StoryOfParagraph(2), siMainText);
    EXPECT_EQ(doc.StoryOfParagraph(3), siHeadersFooters);
    // An index past the end falls into the last story instead of failing.
    EXPECT_EQ(doc.StoryOfParagraph(99), siHeadersFooters); // past the end
}

TEST(Doc, LastParagraphIsInHeadersOnlyWhenThereAreSome)
{
    TDoc doc;
    SetStories(doc, { 2, 1, 1, 0 });
    EXPECT_EQ(doc.StoryOfParagraph(1), siMainText);
    EXPECT_EQ(doc.StoryOfParagraph(2), siFootnotes);
    EXPECT_EQ(doc.StoryOfParagraph(3), siEndnotes);
    // With no headers or footers their first index is 4, one past the last paragraph, while
    // paragraph 3 stays in endnotes.
    EXPECT_EQ(doc.StoryFirst(siHeadersFooters), 4);
}

TEST(Doc, CleanFileNameChars)
{
    struct Case
    {
        const char* text;
        TCleanChars which;
        const char* clean;
    };
    // Under All, each disallowed character becomes one space and runs are not collapsed, as the
    // colon case shows. The result is then trimmed at both ends, so a name made only of such
    // characters comes back empty. ControlsOnly changes nothing but control characters such as the
    // tab.
    const Case cases[] = {
        { "Report: May/June", TCleanChars::All, "Report  May June" },
        { "  a\tb?  ", TCleanChars::All, "a b" },
        { "\x93quoted\x94 [x]", TCleanChars::All, "quoted   x" },
        { "a:b\tc", TCleanChars::ControlsOnly, "a:b c" },
        { "???", TCleanChars::All, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanFileNameChars(c.text, c.which), c.clean) << c.text;
}

TEST(Doc, SensitiveOperationsNest)
{
    TDoc doc;
    // Begins nest: two begins and one end leave a depth of one, with the document still recorded.
    BeginSensitiveOperation(&doc);
    BeginSensitiveOperation(&doc);
    EndSensitiveOperation();
    EXPECT_EQ(SensitiveOperationDepth(), 1);
    EXPECT_EQ(SensitiveDocument(), &doc);
    ResetSensitiveOperations();
    EXPECT_EQ(SensitiveOperationDepth(), 0);
    // Reset drops the depth straight to zero, and an End after that leaves it at zero.
    EndSensitiveOperation(); // never goes below zero
    EXPECT_EQ(SensitiveOperationDepth(), 0);
}

TEST(Doc, DefaultNamesCountThroughTwoDigitsAndSkipOpenDocuments)
{
    TempDir dir;
    // Pointing the document folder at a new temporary folder lets the test decide which names are
    // already taken.
    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsUseDocFolder;
    GetOptions().LoadSave.DocFolder = dir.Path().string() + "/";
    GetOptions().General.NewDocIndex = 99;

    TDoc doc;
    // Index 99 is still used as a two-digit name, and the stored index then wraps to 1.
    EXPECT_EQ(doc.DefaultName(), dir.File("Doc99.rtf"));
    EXPECT_EQ(GetOptions().General.NewDocIndex, 1);

    auto open = std::make_unique<TDoc>();
    open->FileName = dir.File("Doc01.rtf");
    GetDocDispatcher().Documents.push_back(std::move(open));
    // Doc01 belongs to an open document and is skipped, so the name is Doc02 and the stored index
    // moves on to 3.
    EXPECT_EQ(doc.DefaultName(), dir.File("Doc02.rtf"));
    EXPECT_EQ(GetOptions().General.NewDocIndex, 3);
    // The dispatcher is global; clearing it keeps the document added above out of later tests.
    GetDocDispatcher().Documents.clear();
}
