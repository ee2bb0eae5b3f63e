/*
 * Tests moving and copying a fragment with a TMoveOrCopyFragmentRequest performed on the document.
 * They check the resulting text and caret, how character formats and fields travel, and smart
 * spacing. They also check that each change is one history entry that Undo fully reverses.
 * MoveOrCopy builds the request, and SetSmartCutAndPaste flips efWiseCutAndPaste in the global
 * edit options, which the smart spacing cases rely on. Expected results show paragraphs joined by
 * '|'.
 */
#include "EditingTestSupport.h"
#include "editing/OperationRequests.h"
#include "foundation/Options.h"
#include "model/EditingFlags.h"

#include <string>

#include <gtest/gtest.h>

namespace {

class MoveCopyTest : public EditingTest
{
protected:
    void MoveOrCopy(TTextPosition start, TTextPosition end, TTextPosition target, uint16_t flags)
    {
        doc.Perform(TMoveOrCopyFragmentRequest {
            .SourceStart = start, .SourceEnd = end, .Target = target, .Flags = flags });
    }

    void SetSmartCutAndPaste(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        // The mask is cast back to uint16_t because ~ promotes it to int.
        flags = on ? (flags | TEditOptions::efWiseCutAndPaste)
                   : (flags & static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste));
    }
};

TEST_F(MoveCopyTest, MovesAndCopiesTextWithItsFormat)
{
    SetSmartCutAndPaste(false);
    struct TCase
    {
        const char* Name;
        TTextPosition Start;
        TTextPosition End;
        TTextPosition Target;
        uint16_t Flags;
        const char* Result;
        TTextPosition Caret;
    };
    // Move forward: "ab" leaves offsets 0 to 2, so target 5 falls to 3, and after inserting two
    // characters the caret ends at 5. Move back: "de" goes in at 1, giving "adebc" with the caret
    // at 1 + 2 = 3.
    const TCase cases[] = {
        { "move forward", At(0, 0), At(0, 2), At(0, 5), mcMove, "cdeab|fgh|ij", At(0, 5) },
        { "move back", At(0, 3), At(0, 5), At(0, 1), mcMove, "adebc|fgh|ij", At(0, 3) },
        { "move to the next paragraph", At(0, 1), At(0, 3), At(1, 1), mcMove, "ade|fbcgh|ij",
          At(1, 3) },
        { "move a paragraph", At(1, 0), At(2, 0), At(0, 0), mcMove, "fgh|abcde|ij", At(1, 0) },
        // The story's final mark stays, but its copy goes with the text.
        { "move the last paragraph by an end past it", At(2, 0), At(7, 0), At(0, 2), mcMove,
          "abij|cde|fgh|", At(1, 0) },
        { "copy", At(0, 1), At(0, 3), At(1, 3), 0, "abcde|fghbc|ij", At(1, 5) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "abcde", "fgh", "ij" });
        // A bold b shows that the formats travel.
        TParagraphBuilder(*doc.Par(0))
            .Text("a")
            .Attr(TCharAttr::Bold, 1)
            .Text("b")
            .Attr(TCharAttr::Bold, 0)
            .Text("cde")
            .End();
        Settle();
        const std::string before = Streams();
        MoveOrCopy(c.Start, c.End, c.Target, c.Flags);
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(doc.Caret.Paragraph, c.Caret.Paragraph);
        EXPECT_EQ(doc.Caret.Offset, c.Caret.Offset);
        // Each b's look is read at the offset just after it; a move keeps one bold b and a copy
        // makes two.
        int32_t bold = 0;
        for (int32_t p = 0; p < doc.ParCount(); ++p) {
            for (int32_t o = 1; o < doc.Par(p)->Length(); ++o)
                bold += CharAttr(p, o, TCharAttr::Bold) != 0 && doc.Par(p)->CodeAt(o - 1) == 'b';
        }
        EXPECT_EQ(bold, c.Flags & mcMove ? 1 : 2);
        EXPECT_EQ(doc.History.size(), 1u);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        // Cleared so that each case starts with an empty history.
        doc.FreeHistory();
    }
}

TEST_F(MoveCopyTest, AMoveIntoItselfChangesNothing)
{
    Paragraphs({ "abcde" });
    const std::string before = Streams();
    // Every target lies inside or at an edge of the source range 1 to 3, so nothing moves and no
    // history entry is made.
    for (const TTextPosition target : { At(0, 1), At(0, 2), At(0, 3) }) {
        MoveOrCopy(At(0, 1), At(0, 3), target, mcMove);
        EXPECT_EQ(Streams(), before);
        EXPECT_TRUE(doc.History.empty());
    }
}

TEST_F(MoveCopyTest, MovedWholeWordsGetTheirSpacesWithSmartCutAndPaste)
{
    struct TCase
    {
        const char* Name;
        bool Smart;
        TTextPosition End;
        const char* Result;
    };
    // "one " moved to the end, behind "three".
    const TCase cases[] = {
        { "whole word, smart", true, At(0, 3), "two three one" },
        { "whole word, plain", false, At(0, 3), "two threeone" },
        { "part of a word", true, At(0, 2), "e two threeon" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetSmartCutAndPaste(c.Smart);
        Paragraphs({ "one two three" });
        const std::string before = Streams();
        MoveOrCopy(At(0, 0), c.End, At(0, 13), static_cast<uint16_t>(mcMove | dlSmartSpacing));
        EXPECT_EQ(Text(), c.Result);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
        doc.FreeHistory();
    }
}

} // namespace

namespace {

// The space put between the moved word and its new neighbour must not take the word's
// look away: both keep their own.
TEST_F(MoveCopyTest, AWordMovedWithSmartSpacingKeepsItsLook)
{
    SetSmartCutAndPaste(true);
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    TParagraphBuilder(*doc.Par(0))
        .Text("alpha ")
        .Attr(TCharAttr::Bold, 1)
        .Text("beta")
        .Attr(TCharAttr::Bold, 0)
        .Text(" gamma")
        .End();
    Settle();
    // "beta" (offsets 6 to 10) goes to the end of "delta epsilon" (offset 13), and the spare space
    // left in the first paragraph goes too.
    MoveOrCopy(At(0, 6), At(0, 10), At(1, 13), static_cast<uint16_t>(mcMove | dlSmartSpacing));
    ASSERT_EQ(Text(), "alpha gamma|delta epsilon beta");
    std::string looks;
    for (int32_t o = 1; o <= doc.Par(1)->Length() - 1; ++o)
        looks += CharAttr(1, o, TCharAttr::Bold) ? 'b' : '.';
    // Fourteen plain entries cover "delta epsilon " with the inserted space, and four bold ones
    // cover "beta".
    EXPECT_EQ(looks, ".............." "bbbb");
}

TEST_F(MoveCopyTest, FieldsTravelAsFieldsUnlessAskedForText)
{
    SetSmartCutAndPaste(false);
    struct TCase
    {
        const char* Name;
        uint16_t Flags;
        bool Bookmark;
    };
    const TCase cases[] = {
        { "as fields", static_cast<uint16_t>(mcMove | dlSmartSpacingWholeWords), true },
        { "as text", static_cast<uint16_t>(mcMove | mcFieldsAsText), false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "", "xyz" });
        TField* mark = NewTestField(doc, fkBookmark, 0, u"here");
        TParagraphBuilder(*doc.Par(0))
            .Text("a")
            .Tag(tkFieldStart, mark->Id)
            .Text("bc")
            .Tag(tkFieldEnd, mark->Id)
            .Text("d")
            .End();
        // The tags were written straight into the paragraph, so the field list is marked for
        // rebuilding before Settle.
        doc.SetFlag(dfFieldListDirty, true);
        Settle();
        MoveOrCopy(At(0, 0), At(0, 4), At(1, 1), c.Flags);
        EXPECT_EQ(Text(), "|xabcdyz");
        // The bookmark survives only when fields travel as fields; mcFieldsAsText leaves plain
        // text.
        EXPECT_EQ(doc.FindBookmark(u"here") != nullptr, c.Bookmark);
        doc.Undo(true);
        doc.FreeHistory();
    }
}

} // namespace
