/*
 * Tests inserting, removing, deactivating and converting hyperlink fields, finding links to
 * missing bookmarks, following links with back and forward history, and how deleting, typing and
 * replacing inside a link change its instruction. AddField writes fields straight into a paragraph
 * stream, rebuilding the paragraph with every field recorded for it in pending. Prompts and opened
 * targets go to TLinkTestDoubles, whose message log and answer queue the tests read and fill.
 * StreamAttr reads the look stored in the stream itself, and most tests end by undoing back to
 * saved streams.
 */
#include "editing/Hyperlinks.h"

#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "model/FieldInstructions.h"
#include "model/PushedFlags.h"
#include "platform/LinkOpener.h"
#include "support/LinkTestDoubles.h"

#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Both refer to the test doubles' shared log and answer queue; tests fill the queue before a
// prompt is shown.
std::vector<std::string>& g_messages = TLinkTestDoubles::Messages();
std::deque<int32_t>& g_answers = TLinkTestDoubles::Answers();

// "see the site now" / "second line" / "third", with links and bookmarks put in by the
// tests.
class HyperlinksTest : public EditingTest
{
protected:
    HyperlinksTest() { Paragraphs({ "see the site now", "second line", "third" }); }

    // A field of the kind around from..to of a paragraph, written into its stream.
    TField* AddField(uint8_t kind, uint8_t type, const std::u16string& instruction,
                     int32_t paragraph, int32_t from, int32_t to)
    {
        // The text is the paragraph's codes without the last one. Because pending keeps every
        // field added to the paragraph, each call rebuilds the whole stream with all of them.
        TField* field = NewTestField(doc, kind, type, instruction);
        TPar& par = *doc.Par(paragraph);
        const std::string text(reinterpret_cast<const char*>(par.Codes.Data()),
                               static_cast<size_t>(par.Length() - 1));
        pending[paragraph].push_back({ field, from, to });
        TParagraphBuilder builder(par);
        // Every field of the paragraph so far, in order of their positions.
        for (int32_t o = 0; o <= static_cast<int32_t>(text.size()); ++o) {
            // At each offset, fields ending there close before new ones open, and an empty field
            // closes right after its own start: fields 0..3 and 3..5 give the first's end and then
            // the second's start at offset 3.
            for (const TPending& p : pending[paragraph])
                if (p.To == o && p.From != o)
                    builder.Tag(tkFieldEnd, p.Field->Id);
            for (const TPending& p : pending[paragraph])
                if (p.From == o)
                    builder.Tag(tkFieldStart, p.Field->Id);
            for (const TPending& p : pending[paragraph])
                if (p.To == o && p.From == o)
                    builder.Tag(tkFieldEnd, p.Field->Id);
            // Between the tags, the text is copied one code at a time.
            if (o < static_cast<int32_t>(text.size()))
                builder.Text(text.substr(static_cast<size_t>(o), 1));
        }
        builder.End();
        // Settling and marking the field list dirty let later lookups find the new field.
        Settle();
        doc.SetFlag(dfFieldListDirty, true);
        return field;
    }

    TField* AddLink(const std::u16string& instruction, int32_t paragraph, int32_t from, int32_t to)
    {
        return AddField(fkField, ftHyperlink, instruction, paragraph, from, to);
    }

    static std::string RangeText(const TTextRange& r)
    {
        // Formats a range as "paragraph:offset-paragraph:offset", the form the expectations use.
        return std::to_string(r.Start.Paragraph) + ":" + std::to_string(r.Start.Offset) + "-" +
               std::to_string(r.End.Paragraph) + ":" + std::to_string(r.End.Offset);
    }

    std::string LinkRanges()
    {
        std::string text;
        // Link ranges are joined by single spaces, giving "" when there are none.
        for (TField* link : Links())
            text += (text.empty() ? "" : " ") + RangeText(link->Range);
        return text;
    }

    std::string CaretText() const
    {
        return std::to_string(doc.Caret.Paragraph) + ":" + std::to_string(doc.Caret.Offset);
    }

    // What the content stream gives the character before the offset, without the
    // attributes a field result takes from outside.
    int32_t StreamAttr(int32_t paragraph, int32_t offset, TCharAttr attr)
    {
        // dfPlainStreamFormat stays pushed while plainFormat lives, so CharAttr reports the
        // stream's own attributes.
        TPushedFlags plainFormat(doc, { dfPlainStreamFormat });
        return CharAttr(paragraph, offset, attr);
    }

    void InsertHyperlink(std::u16string instruction, std::u16string display)
    {
        doc.Perform(TInsertHyperlinkRequest { .Instruction = instruction, .DisplayText = display });
    }

    struct TPending
    {
        TField* Field;
        int32_t From;
        int32_t To;
    };
    // Tests that rebuild paragraphs must clear this first, or AddField would write stale fields
    // back.
    std::map<int32_t, std::vector<TPending>> pending;
    TLinkTestDoubles doubles;
    // doubles is declared first, so the reference binds to a member that is already constructed.
    TFakeOpener& opener = doubles.Opener;
};

TEST_F(HyperlinksTest, InsertedOverTheSelectionWithTheLinkFormat)
{
    const std::string before = Streams();
    // The selection is "the site"; with empty display text the selected text stays and becomes the
    // link.
    Select(0, 4, 0, 12);
    InsertHyperlink(u"HYPERLINK \"http://example.org\"", u"");
    EXPECT_EQ(Text(), "see the site now|second line|third");
    EXPECT_EQ(LinkRanges(), "0:4-0:12");
    EXPECT_FALSE(doc.HasSelection());
    const TCharFormat look = HyperlinkCharFormat();
    // Offset 5 reads the character at offset 4 inside the link; offset 13 reads the space after
    // it, which stays plain.
    EXPECT_EQ(StreamAttr(0, 5, TCharAttr::Underline), look[TCharAttr::Underline]);
    EXPECT_EQ(StreamAttr(0, 5, TCharAttr::Color), look[TCharAttr::Color]);
    EXPECT_EQ(StreamAttr(0, 13, TCharAttr::Underline), 0);
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(LinkRanges(), "");
}

TEST_F(HyperlinksTest, DisplayTextIsTypedAtTheCaretOrOverTheRange)
{
    PlaceCaret(1, 0);
    // "Home " is five characters, so the link spans 1:0-1:5 and the caret ends after it.
    InsertHyperlink(u"HYPERLINK \"http://example.org\"", u"Home ");
    EXPECT_EQ(Text(), "see the site now|Home second line|third");
    EXPECT_EQ(LinkRanges(), "1:0-1:5");
    EXPECT_EQ(CaretText(), "1:5");

    // Over a selection that already holds a link: the old link goes, the text is replaced.
    Select(1, 0, 1, 4);
    // The selection lies inside the old link 1:0-1:5; afterwards only the new link remains, and
    // the trailing space falls outside it.
    InsertHyperlink(u"HYPERLINK \"http://other.org\"", u"Away");
    EXPECT_EQ(Text(), "see the site now|Away second line|third");
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_EQ(Links()[0]->Instruction, u"HYPERLINK \"http://other.org\"");
    EXPECT_EQ(LinkRanges(), "1:0-1:4");
}

TEST_F(HyperlinksTest, RemovingKeepsTheTextInThePlainLook)
{
    Select(0, 4, 0, 12);
    InsertHyperlink(u"HYPERLINK \"http://example.org\"", u"");
    const std::string linked = Streams();
    // A caret inside the link is enough to remove it.
    PlaceCaret(0, 6);
    doc.Perform(TRemoveHyperlinkRequest {});
    EXPECT_EQ(LinkRanges(), "");
    EXPECT_EQ(Text(), "see the site now|second line|third");
    EXPECT_EQ(StreamAttr(0, 5, TCharAttr::Underline), 0);
    // The colour must match the character at offset 1, which was never linked.
    EXPECT_EQ(StreamAttr(0, 5, TCharAttr::Color), StreamAttr(0, 2, TCharAttr::Color));
    doc.Undo(true);
    EXPECT_EQ(Streams(), linked);
}

TEST_F(HyperlinksTest, DeactivationRemovesEveryTouchedLinkAndKeepsTheSelection)
{
    AddLink(u"HYPERLINK \"http://a.org\"", 0, 0, 3);
    AddLink(u"HYPERLINK \"http://b.org\"", 0, 8, 12);
    AddLink(u"HYPERLINK \"http://c.org\"", 1, 0, 6);
    // The selection overlaps the links at 0:0-0:3 and 0:8-0:12 but not the one in paragraph 1.
    Select(0, 2, 0, 10);
    doc.Perform(TDeactivateHyperlinksRequest {});
    EXPECT_EQ(LinkRanges(), "1:0-1:6");
    ASSERT_TRUE(doc.HasSelection());
    EXPECT_EQ(RangeText(doc.Selection->Item(0)), "0:2-0:10");
}

TEST_F(HyperlinksTest, ConversionShowsTheAddressInsideTheLink)
{
    AddLink(u"HYPERLINK \"http://x.org\" \\l \"top\"", 0, 4, 12);
    PlaceCaret(0, 6);
    doc.Perform(TConvertHyperlinksToTextRequest {});
    // The target and bookmark are joined with '#', giving 16 characters, so the link now ends at 4
    // + 16 = 20.
    EXPECT_EQ(Text(), "see http://x.org#top now|second line|third");
    EXPECT_EQ(LinkRanges(), "0:4-0:20");

    // Showing its address already: nothing to do.
    const int32_t stamp = doc.GetUndoStamp();
    doc.Perform(TConvertHyperlinksToTextRequest {});
    // An unchanged undo stamp shows no step was recorded.
    EXPECT_EQ(doc.GetUndoStamp(), stamp);
    doc.Undo(true);
    EXPECT_EQ(Text(), "see the site now|second line|third");
    EXPECT_EQ(LinkRanges(), "0:4-0:12");
}

TEST_F(HyperlinksTest, BrokenBookmarkLinksAreOfferedForSelection)
{
    // A paragraph is put at the start of the headers/footers story so that a broken link outside
    // the main text can be checked.
    TPar* header = NewParagraph(&doc);
    header->Format = DefaultParFormat();
    TParagraphBuilder(*header).Text("head").End();
    doc.Paragraphs.insert(doc.Paragraphs.begin() + doc.StoryFirst(siHeadersFooters), header);
    ++doc.StoryCounts[siHeadersFooters];
    const int32_t headerPar = doc.StoryFirst(siHeadersFooters);
    Settle();

    // Paragraph 2 gets the only bookmark; the links point at it, at a missing bookmark alone, at a
    // missing bookmark with an outside target, and at a missing one from the header.
    AddField(fkBookmark, 0, u"kept", 2, 0, 5);
    AddLink(u"HYPERLINK \\l \"kept\"", 0, 0, 3);
    AddLink(u"HYPERLINK \\l \"gone\"", 1, 0, 6);
    AddLink(u"HYPERLINK \"http://x.org\" \\l \"gone\"", 1, 7, 11);
    AddLink(u"HYPERLINK \\l \"gone\"", headerPar, 0, 4);

    g_answers = { mrNo };
    doc.CheckBrokenHyperlinks();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0],
              "One or several hyperlinks in this document are referring to bookmarks that no "
              "longer exist. Would you like Pelorind to select these hyperlinks?\r\rWhen they "
              "are selected, you can deactivate, or delete them all at one go.\r\rIf you want to "
              "deal with these hyperlinks one by one, do no forget to format the multiple "
              "selection in any suitable way first so that you do not lose track of the "
              "hyperlinks.");
    // Answering mrNo leaves the selection as it was.
    EXPECT_FALSE(doc.HasSelection());

    g_answers = { mrYes };
    doc.CheckBrokenHyperlinks();
    ASSERT_TRUE(doc.HasSelection());
    ASSERT_EQ(doc.Selection->Count(), 1);
    // Only the main-text link with nothing but a missing bookmark is selected, and the caret goes
    // to its start.
    EXPECT_EQ(RangeText(doc.Selection->Item(0)), "1:0-1:6");
    EXPECT_EQ(CaretText(), "1:0");
}

TEST_F(HyperlinksTest, NavigationGoesBackAndForward)
{
    AddField(fkBookmark, 0, u"target", 2, 0, 5);
    TField* link = AddLink(u"HYPERLINK \\l \"target\"", 0, 4, 12);
    PlaceCaret(1, 3);
    // Following moves the caret to the bookmark's start and records the link at index 0.
    doc.FollowHyperlink(link);
    EXPECT_EQ(CaretText(), "2:0");
    EXPECT_EQ(doc.NavigationHistory, std::vector<TField*> { link });
    EXPECT_EQ(doc.NavigationIndex, 0);

    doc.NavigateBack();
    // Going back returns to the link's start (0:4), not to where the caret was before (1:3).
    EXPECT_EQ(CaretText(), "0:4");
    EXPECT_EQ(doc.NavigationIndex, -1);
    doc.NavigateBack(); // nothing further back
    EXPECT_EQ(CaretText(), "0:4");

    // Going forward replays the entry without recording a new one, and the opener is never used
    // for a target inside the document.
    doc.NavigateForward();
    EXPECT_EQ(CaretText(), "2:0");
    EXPECT_EQ(doc.NavigationIndex, 0);
    EXPECT_EQ(doc.NavigationHistory.size(), 1u); // following again records nothing
    EXPECT_TRUE(opener.Opened.empty());
}

TEST_F(HyperlinksTest, HistoryLetsGoOfLinksThatAreFreed)
{
    AddField(fkBookmark, 0, u"target", 2, 0, 5);
    TField* link = AddLink(u"HYPERLINK \\l \"target\"", 0, 4, 12);
    doc.FollowHyperlink(link);
    ASSERT_TRUE(doc.NavigationHistoryHolds(link));
    PlaceCaret(0, 6);
    // The field is removed from the text, but its undo step keeps it alive.
    doc.Perform(TRemoveHyperlinkRequest {});
    // Deleted but still held by its undo step: skipped, and still there after undo.
    doc.NavigateBack();
    EXPECT_EQ(CaretText(), "0:6");
    doc.Undo(true);
    // After undo the link is in the text again and still in the history.
    EXPECT_TRUE(doc.NavigationHistoryHolds(link));
    doc.Redo();
    // Discarding the step frees the link; the history forgets it first.
    doc.FreeHistory();
    // Once the step is freed the history no longer holds the link, so even with the index forced
    // to 0, back and forward leave the caret at 0:6.
    EXPECT_FALSE(doc.NavigationHistoryHolds(link));
    doc.NavigationIndex = 0;
    doc.NavigateBack();
    doc.NavigateForward();
    EXPECT_EQ(CaretText(), "0:6");
}

TEST_F(HyperlinksTest, OutsideTargetsAreOpened)
{
    TField* web = AddLink(u"HYPERLINK \"www.example.org\" \\l \"part\"", 0, 0, 3);
    doc.FollowHyperlink(web);
    EXPECT_EQ(opener.Opened, std::vector<std::u16string> { u"http://www.example.org#part" });

    // A file beside the document, after the user agrees.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "pelorind-hyperlinks-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    // The document's file name puts it in the temporary folder, so the relative "notes.txt"
    // resolves beside it.
    doc.FileName = (folder / "letter.rtf").string();
    TField* file = AddLink(u"HYPERLINK \"notes.txt\"", 1, 0, 6);
    opener.Opened.clear();
    g_answers = { mrYes };
    doc.FollowHyperlink(file);
    // After the mrYes answer, the opener gets "file " with the absolute path. The current
    // directory is the same afterwards, and the prompt began with "Opening notes.txt" and two \r.
    EXPECT_EQ(opener.Opened,
              std::vector<std::u16string> { u"file " + (folder / "notes.txt").u16string() });
    EXPECT_EQ(std::filesystem::current_path(), before);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].rfind("Opening notes.txt\r\r", 0), 0u);
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

TEST_F(HyperlinksTest, DeletingInsideALinkThatShowsItsAddressRetargetsIt)
{
    struct TCase
    {
        const char* Name;
        const char* Text;
        std::u16string Instruction;
        int32_t From;
        int32_t To;
        const char* Target;
        const char* Bookmark;
        std::u16string Tooltip;
    };
    // Each row deletes From..To within the link text. A target and tooltip equal to the shown text
    // are edited alike, a bookmark after '#' is edited on its own, and a link showing other text
    // keeps its instruction.
    const TCase cases[] = {
        { "the address and its tooltip", "abc.org", u"HYPERLINK \"abc.org\" \\o \"abc.org\"", 1, 2,
          "ac.org", "", u"ac.org" },
        { "a bookmark after the hash", "a#bcd", u"HYPERLINK \"a\" \\l \"bcd\"", 3, 4, "a", "bd",
          u"" },
        { "a link that shows other text stays", "abc.org", u"HYPERLINK \"x.org\"", 1, 2, "x.org",
          "", u"" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        pending.clear();
        // The "<" in front puts the link text at offsets 1 to 1 + length, and pending was cleared
        // because Paragraphs rebuilds the paragraphs.
        Paragraphs({ std::string("<") + c.Text + ">", "next" });
        TField* link = AddLink(c.Instruction, 0, 1, 1 + static_cast<int32_t>(strlen(c.Text)));
        const std::string before = Streams();
        // Offsets shift by one for the "<": 1..2 in "abc.org" deletes the 'b', giving "ac.org".
        Delete(At(0, 1 + c.From), At(0, 1 + c.To));
        const THyperlinkParts parts = ParseHyperlinkInstruction(link->Instruction);
        EXPECT_EQ(parts.Target, c.Target);
        EXPECT_EQ(parts.Bookmark, c.Bookmark);
        EXPECT_EQ(parts.Tooltip, c.Tooltip);
        // Undo restores the instruction together with the stream.
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        EXPECT_EQ(link->Instruction, c.Instruction);
        doc.FreeHistory();
    }
}

TEST_F(HyperlinksTest, TypingInsideALinkThatShowsItsAddressRetargetsIt)
{
    Paragraphs({ "<abc.org>", "next" });
    TField* link = AddLink(u"HYPERLINK \"abc.org\"", 0, 1, 8);
    TField* other = AddLink(u"HYPERLINK \"x.org\"", 1, 0, 4);
    const std::string before = Streams();
    PlaceCaret(0, 4);
    // The caret at 0:4 sits between 'c' and '.', so the target becomes "abcd.org"; the second link
    // shows "next" rather than its address, so only its text changes.
    Type("d");
    PlaceCaret(1, 2);
    Type("d");
    EXPECT_EQ(Text(), "<abcd.org>|nedxt");
    EXPECT_EQ(ParseHyperlinkInstruction(link->Instruction).Target, "abcd.org");
    EXPECT_EQ(other->Instruction, u"HYPERLINK \"x.org\"");
    // UndoAll takes back both typings and the retargeting.
    doc.UndoAll();
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(link->Instruction, u"HYPERLINK \"abc.org\"");
}

TEST_F(HyperlinksTest, TextReplacingAWholeLinkLosesTheLinkAndItsLook)
{
    Select(0, 4, 0, 12);
    InsertHyperlink(u"HYPERLINK \"http://example.org\"", u"");
    const std::string linked = Streams();
    // Replacing exactly the link's range with plain text drops the link together with its
    // underline and colour.
    Replace(At(0, 4), At(0, 12), "place");
    EXPECT_EQ(Text(), "see place now|second line|third");
    EXPECT_EQ(LinkRanges(), "");
    EXPECT_EQ(StreamAttr(0, 5, TCharAttr::Underline), 0);
    EXPECT_EQ(StreamAttr(0, 5, TCharAttr::Color), StreamAttr(0, 2, TCharAttr::Color));
    doc.Undo(true);
    EXPECT_EQ(Streams(), linked);
    EXPECT_EQ(LinkRanges(), "0:4-0:12");

    // The hyperlink dialog changes a link's text and keeps the link.
    {
        // With dfKeepCoveringHyperlink pushed for this block only, the same replacement keeps the
        // link and its look.
        TPushedFlags keep(doc, { dfKeepCoveringHyperlink });
        Replace(At(0, 4), At(0, 12), "place");
    }
    EXPECT_EQ(Text(), "see place now|second line|third");
    EXPECT_EQ(StreamAttr(0, 5, TCharAttr::Underline), HyperlinkCharFormat()[TCharAttr::Underline]);
}

} // namespace
