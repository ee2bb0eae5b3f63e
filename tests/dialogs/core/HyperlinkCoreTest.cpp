/*
 * Tests the hyperlink dialog logic that runs on an EditingTest document. Opening the form turns
 * the selection or caret into a target and display text. The OK step checks the entry in a fixed
 * order and may ask questions, whose replies come from a queue, before it builds a HYPERLINK
 * instruction. The tests also cover applying the link to the document, including its undo,
 * removing a link, and the helpers for hex escapes, extensions and relative paths.
 */
#include "dialogs/HyperlinkCore.h"

#include "editing/EditingTestSupport.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "support/LinkTestDoubles.h"

#include <deque>
#include <string>
#include <vector>

namespace {

// Adds helpers for running the OK check and reading back the selection to the editing fixture.
class HyperlinkCoreTest : public EditingTest
{
protected:
    // Runs OK on an entry with the message answers given; the messages shown are in
    // Messages().
    THyperlinkOkResult Ok(const std::u16string& target, std::deque<int32_t> answers = {},
                          const std::u16string& display = u"")
    {
        // Clearing first means Messages() holds only what this check shows.
        TLinkTestDoubles::Messages().clear();
        // The queued answers are given in order to each question the check asks.
        TLinkTestDoubles::Answers() = std::move(answers);
        // The screen tip is always left empty, because no test here looks at it.
        return CheckHyperlinkEntry(doc,
                                   { .Target = target, .DisplayText = display, .ScreenTip = {} });
    }

    // The recorded message texts are shared statics of TLinkTestDoubles.
    static const std::vector<std::string>& Messages() { return TLinkTestDoubles::Messages(); }

    // Returns the text of the first selection item, or an empty string when nothing is selected.
    std::string SelectedText()
    {
        return doc.HasSelection() ? WideToUtf8(doc.GetRangeFullTextW(doc.Selection->Item(0), 0))
                                  : std::string();
    }

    // Exists for the whole test, next to the document.
    TLinkTestDoubles doubles;
};

// "example.org" spans offsets 4 to 15 of "see example.org now".
TEST_F(HyperlinkCoreTest, AddressAtTheSelectionFillsTheTargetOnlyWhenItIsTheSelection)
{
    Paragraphs({ "see example.org now" });
    // The caret in the address: the address is selected and taken.
    PlaceCaret(0, 6);
    // With only a caret inside the address, the form selects the whole address itself and reports
    // that it did.
    THyperlinkOpening opening = OpenHyperlinkForm(doc, cmInsertHyperlink);
    EXPECT_EQ(opening.Target, u"example.org");
    EXPECT_EQ(opening.DisplayText, u"example.org");
    EXPECT_TRUE(opening.SelectionMadeByForm);
    EXPECT_EQ(SelectedText(), "example.org");
    // Cancel ends that selection with the caret at its end.
    CancelHyperlinkForm(doc, opening);
    EXPECT_FALSE(doc.HasSelection());
    // The caret ends at 15, the end of the address the form had selected.
    EXPECT_EQ(doc.Caret.Offset, 15);

    // Exactly the address selected.
    Select(0, 4, 0, 15);
    // A selection the user made exactly over the address fills the target, and it is not flagged
    // as made by the form.
    opening = OpenHyperlinkForm(doc, cmInsertHyperlink);
    EXPECT_EQ(opening.Target, u"example.org");
    EXPECT_FALSE(opening.SelectionMadeByForm);

    // The address and more: no target, the selection stays the display text.
    Select(0, 0, 0, 15);
    // With a wider selection, the address is not taken out, and the selected text becomes editable
    // display text.
    opening = OpenHyperlinkForm(doc, cmInsertHyperlink);
    EXPECT_EQ(opening.Target, u"");
    EXPECT_EQ(opening.DisplayText, u"see example.org");
    EXPECT_FALSE(opening.DisplayLocked);
}

// The 10-character line plus its paragraph mark is selected, and the form trims the selection to
// the 10 characters.
TEST_F(HyperlinkCoreTest, TheParagraphMarkIsLeftOutOfTheLink)
{
    Paragraphs({ "whole line", "next" });
    // Offset 11 lies past "whole line" and so takes in the paragraph mark.
    Select(0, 0, 0, 11);
    const THyperlinkOpening opening = OpenHyperlinkForm(doc, cmInsertHyperlink);
    EXPECT_EQ(SelectedText(), "whole line");
    EXPECT_EQ(opening.DisplayText, u"whole line");
}

// Each case gives a target, the answers in the queue, the expected outcome, the number of
// questions asked and, when accepted, the instruction built.
TEST_F(HyperlinkCoreTest, TheOkChecksInOrder)
{
    Paragraphs({ "text" });
    Select(0, 0, 0, 4);
    // Puts a bookmark named "there" over the word, so "#there" is accepted without a question.
    doc.Perform(TInsertBookmarkRequest { .Name = u"there" });
    struct TCase
    {
        const char16_t* Target;
        std::deque<int32_t> Answers;
        THyperlinkCheck Check;
        size_t Questions;
        const char16_t* Instruction; // when accepted
    };
    // "#" followed by a bookmark becomes \l. A local name with "#" and a file extension, or a name
    // with a hex escape that is neither too short nor a web address, asks first. No keeps the form
    // open, except for a missing bookmark, where no opens the bookmark chooser.
    const TCase cases[] = {
        { u"", {}, THyperlinkCheck::KeepOpen, 1, u"" },
        { u"#there", {}, THyperlinkCheck::Accepted, 0, u"HYPERLINK \\l \"there\"" },
        { u"#nowhere", { mrCancel }, THyperlinkCheck::KeepOpen, 1, u"" },
        { u"#nowhere", { mrNo }, THyperlinkCheck::ChooseBookmark, 1, u"" },
        { u"#nowhere", { mrYes }, THyperlinkCheck::Accepted, 1, u"HYPERLINK \\l \"nowhere\"" },
        // A file name with "#" asks; yes makes the rest a bookmark of that file.
        { u"notes.txt#part",
          { mrYes },
          THyperlinkCheck::Accepted,
          1,
          u"HYPERLINK \"notes.txt\" \\l \"part\"" },
        { u"notes.txt#part", { mrNo }, THyperlinkCheck::KeepOpen, 1, u"" },
        // A web address links to its anchor without asking.
        { u"http://example.org/page.html#part",
          {},
          THyperlinkCheck::Accepted,
          0,
          u"HYPERLINK \"http://example.org/page.html\" \\l \"part\"" },
        // No extension: no question.
        { u"folder#part", {}, THyperlinkCheck::Accepted, 0, u"HYPERLINK \"folder\" \\l \"part\"" },
        // An encoded blank asks once.
        { u"My%20File.rtf",
          { mrYes },
          THyperlinkCheck::Accepted,
          1,
          u"HYPERLINK \"My%20File.rtf\"" },
        { u"My%20File.rtf", { mrNo }, THyperlinkCheck::KeepOpen, 1, u"" },
        // Too short to be looked at, and a web address is never looked at.
        { u"%20", {}, THyperlinkCheck::Accepted, 0, u"HYPERLINK \"%20\"" },
        { u"http://example.org/a%20b",
          {},
          THyperlinkCheck::Accepted,
          0,
          u"HYPERLINK \"http://example.org/a%20b\"" },
    };
    // The outcome is a new Ok run for each case, with its own answers.
    for (const TCase& c : cases) {
        const std::u16string target = c.Target;
        SCOPED_TRACE(WideToUtf8(target));
        // The display text is left empty, so it is filled in from the target.
        const THyperlinkOkResult result = Ok(target, c.Answers);
        EXPECT_EQ(result.Check, c.Check);
        EXPECT_EQ(Messages().size(), c.Questions);
        // The instruction is only defined when the entry was accepted.
        if (c.Check == THyperlinkCheck::Accepted) {
            EXPECT_EQ(result.Instruction, std::u16string(c.Instruction));
        }
    }
    // An empty target gets one message, which asks for a target.
    Ok(u"");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Please specify the file or Web page name you want to associate your "
                             "hyperlink with.");
    // A name with both "#" and an escape asks twice: first about the bookmark, then about the
    // escape it found.
    Ok(u"My%20File.rtf#intro", { mrYes, mrYes });
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_NE(Messages()[0].find("a bookmark named \"intro\" within a document called "
                                 "\"My%20File.rtf\""),
              std::string::npos);
    EXPECT_NE(Messages()[1].find("(\"%20\")"), std::string::npos);
}

// An empty display text takes the target. For a bookmark-only target it takes the bookmark name
// without "#".
TEST_F(HyperlinkCoreTest, EmptyDisplayTextBecomesTheTarget)
{
    Paragraphs({ "text" });
    EXPECT_EQ(Ok(u"http://example.org").DisplayText, u"http://example.org");
    // This fresh document has no "there" bookmark, so the check asks, and the yes is queued.
    EXPECT_EQ(Ok(u"#there", { mrYes }).DisplayText, u"there");
    EXPECT_EQ(Ok(u"http://example.org", {}, u"Home").DisplayText, u"Home");
}

// FindHexEscape returns "%XX" with two hex digits only when at least one character follows it.
// Otherwise it returns an empty string.
TEST_F(HyperlinkCoreTest, HexEscapeSearchIsBounded)
{
    EXPECT_EQ(FindHexEscape(u""), u"");
    EXPECT_EQ(FindHexEscape(u"%"), u"");
    EXPECT_EQ(FindHexEscape(u"%2"), u"");
    EXPECT_EQ(FindHexEscape(u"%20"), u"");
    // "%20" alone is too short, but one more character after it makes it count.
    EXPECT_EQ(FindHexEscape(u"%20a"), u"%20");
    // The result here is "%41", not the earlier "%2F".
    EXPECT_EQ(FindHexEscape(u"a%2Fb%41.rtf"), u"%41");
    EXPECT_EQ(FindHexEscape(u"a%zz.rtf"), u"");
}

TEST_F(HyperlinkCoreTest, FileExtensions)
{
    // Only the last path component's extension counts, so dots in folder names are ignored.
    EXPECT_TRUE(HasFileExtension(u"notes.txt"));
    EXPECT_TRUE(HasFileExtension(u"/home/a.b/c.d"));
    EXPECT_FALSE(HasFileExtension(u"/home/a.b/c"));
    EXPECT_FALSE(HasFileExtension(u"name."));
    // A trailing dot and a 7-character extension both count as no extension.
    EXPECT_FALSE(HasFileExtension(u"report.longext"));
    // RelativeLinkPath makes the link path relative to the folder of the document's own path,
    // going up with "../" where needed.
    EXPECT_EQ(RelativeLinkPath("/home/u/docs/sub/a.rtf", "/home/u/docs/letter.rtf"), "sub/a.rtf");
    EXPECT_EQ(RelativeLinkPath("/home/u/other/a.rtf", "/home/u/docs/letter.rtf"), "../other/a.rtf");
    // When the document has no path, the link path stays absolute.
    EXPECT_EQ(RelativeLinkPath("/home/u/a.rtf", ""), "/home/u/a.rtf");
}

// A link whose text equals its target opens with an empty display box. Changing only the target
// then also rewrites the shown text.
TEST_F(HyperlinkCoreTest, EditingALinkThatShowsItsTarget)
{
    Paragraphs({ "go " });
    PlaceCaret(0, 3);
    TypeLinkShowingItsAddress(u"http://example.org");
    PlaceCaret(0, 5);
    // The stored streams are kept to check that one undo brings them all back.
    const std::string before = Streams();
    THyperlinkOpening opening = OpenHyperlinkForm(doc, cmEditHyperlink);
    ASSERT_NE(opening.Link, nullptr);
    EXPECT_EQ(opening.Target, u"http://example.org");
    // The text equal to the target is not shown twice.
    EXPECT_EQ(opening.DisplayText, u"");
    EXPECT_FALSE(opening.DisplayLocked);

    // A new target with the box left empty: the link shows the new target.
    THyperlinkOkResult ok = Ok(u"http://example.net", {}, opening.DisplayText);
    // The display text is empty, so the new target replaces the old shown text.
    ApplyHyperlink(doc, opening, ok);
    ASSERT_EQ(Links().size(), 1u);
    // Exactly one link remains, and it now points to the new target.
    EXPECT_EQ(Links()[0]->Instruction, u"HYPERLINK \"http://example.net\"");
    EXPECT_EQ(Text(), "go http://example.net");
    // The field's range covers exactly the new text.
    EXPECT_EQ(WideToUtf8(doc.GetRangeFullTextW(doc.GetFieldRange(Links()[0]), 0)),
              "http://example.net");
    // One undo takes both the instruction and the text back.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_EQ(Links()[0]->Instruction, u"HYPERLINK \"http://example.org\"");
}

// A picture inside the selection locks the display text, so applying a link wraps the existing
// content and changes no text.
TEST_F(HyperlinkCoreTest, APictureLocksTheDisplayText)
{
    Paragraphs({ "" });
    // The picture object is added to the document's table, and the paragraph refers to it by its
    // index.
    const int32_t picture = doc.ObjectTable.Add(std::make_unique<TDocObject>(&doc));
    // "a", the picture and "b" take offsets 0 to 3, with the picture using one offset.
    TParagraphBuilder(*doc.Par(0)).Text("a").Tag(tkPicture, picture).Text("b").End();
    Settle();
    Select(0, 0, 0, 3);
    const std::string before = Text();
    // Locked means the display box is empty and cannot be edited.
    const THyperlinkOpening opening = OpenHyperlinkForm(doc, cmInsertHyperlink);
    EXPECT_TRUE(opening.DisplayLocked);
    EXPECT_EQ(opening.DisplayText, u"");
    // The locked flag is passed on to the check, which then keeps the display text empty.
    const THyperlinkOkResult ok = CheckHyperlinkEntry(doc, { .Target = u"http://example.org",
                                                             .DisplayText = u"",
                                                             .ScreenTip = {},
                                                             .DisplayLocked = true });
    ASSERT_EQ(ok.Check, THyperlinkCheck::Accepted);
    EXPECT_EQ(ok.DisplayText, u"");
    ApplyHyperlink(doc, opening, ok);
    // The text is unchanged, because a locked display adds and replaces nothing.
    EXPECT_EQ(Text(), before);
    ASSERT_EQ(Links().size(), 1u);
    // The link covers all three positions, the picture included.
    const TTextRange range = doc.GetFieldRange(Links()[0]);
    EXPECT_EQ(range.Start.Offset, 0);
    EXPECT_EQ(range.End.Offset, 3);
}

// The display text is locked only when the selection mixes character formats.
TEST_F(HyperlinkCoreTest, MixedFormatsLockTheDisplayText)
{
    Paragraphs({ "plain bold" });
    TCharFormat bold = UnsetCharFormat();
    bold[TCharAttr::Bold] = 1;
    const TTextRange boldWord { { 0, 6 }, { 0, 10 } };
    doc.Perform(TFormatFontRequest { .Range = &boldWord, .Format = bold });
    Select(0, 6, 0, 10);
    // The bold word alone has one format, so it stays editable.
    EXPECT_FALSE(OpenHyperlinkForm(doc, cmInsertHyperlink).DisplayLocked);
    Select(0, 0, 0, 10);
    // Plain and bold text together lock it.
    EXPECT_TRUE(OpenHyperlinkForm(doc, cmInsertHyperlink).DisplayLocked);
}

// Deactivating a link removes the field but keeps its shown text in the paragraph.
TEST_F(HyperlinkCoreTest, DeactivateKeepsTheText)
{
    Paragraphs({ "go " });
    PlaceCaret(0, 3);
    doc.Perform(TInsertHyperlinkRequest { .Instruction = u"HYPERLINK \"http://example.org\"",
                                          .DisplayText = u"site" });
    PlaceCaret(0, 5);
    // The form is opened for editing at offset 5, inside the link's text, which gives it the link
    // to remove.
    DeactivateHyperlink(doc, OpenHyperlinkForm(doc, cmEditHyperlink));
    EXPECT_TRUE(Links().empty());
    EXPECT_EQ(Text(), "go site");
}

} // namespace
