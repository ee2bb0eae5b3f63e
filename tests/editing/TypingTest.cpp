#include "EditingTestSupport.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

using TypingTest = EditingTest;

TEST_F(TypingTest, CharactersTypedOneByOneLandAtTheCaret)
{
    // A new document's paragraph, as the program makes it.
    doc.Par(0)->Stream.Clear();
    doc.Par(0)->Codes.Clear();
    doc.InitNew();
    Settle();
    Type("xy");
    EXPECT_EQ(Text(), "xy");
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_EQ(doc.Caret.Offset, 2);
    // The text continues the paragraph's format, and so does its mark.
    EXPECT_EQ(CharAttr(0, 1, TCharAttr::Size), 20);
    EXPECT_EQ(CharAttr(0, 2, TCharAttr::Size), 20);
    EXPECT_EQ(CharAttr(0, 3, TCharAttr::Size), 20);
    EXPECT_EQ(doc.History.size(), 2u);
}

TEST_F(TypingTest, TypingOverASelectionTakesTheFirstSelectedCharactersFormat)
{
    TParagraphBuilder(*doc.Par(0))
        .Text("a")
        .Attr(TCharAttr::Bold, 1)
        .Text("bc")
        .Attr(TCharAttr::Bold, 0)
        .Text("d")
        .End();
    TTableBuilder(doc).Text("ef");
    Settle();
    struct TCase
    {
        const char* Name;
        int32_t EndParagraph;
        int32_t EndOffset;
        const char* Result;
    };
    const TCase cases[] = {
        { "within the paragraph", 0, 3, "aZd|ef" },
        { "into the next paragraph", 1, 1, "aZf" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string before = Streams();
        Select(0, 1, c.EndParagraph, c.EndOffset);
        Type("Z");
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(CharAttr(0, 2, TCharAttr::Bold), 1);
        EXPECT_EQ(CharAttr(0, 3, TCharAttr::Bold), 0);
        EXPECT_EQ(doc.Caret.Offset, 2);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
    }
}

TEST_F(TypingTest, EnterSplitsTheParagraph)
{
    Paragraphs({ "abcd" });
    doc.Par(0)->Format[TParAttr::Alignment] = 2;
    struct TCase
    {
        int32_t Offset;
        const char* Result;
    };
    for (const TCase c : { TCase { 2, "ab|cd" }, TCase { 0, "|abcd" }, TCase { 4, "abcd|" } }) {
        SCOPED_TRACE(c.Offset);
        const std::string before = Streams();
        PlaceCaret(0, c.Offset);
        Type("\r");
        EXPECT_EQ(Text(), c.Result);
        EXPECT_EQ(doc.Caret.Paragraph, 1);
        EXPECT_EQ(doc.Caret.Offset, 0);
        EXPECT_EQ(doc.Par(0)->Format[TParAttr::Alignment], 2);
        EXPECT_EQ(doc.Par(1)->Format[TParAttr::Alignment], 2);
        doc.Undo(true);
        EXPECT_EQ(Streams(), before);
    }
}

TEST_F(TypingTest, OvertypeReplacesTheNextCharacterButNotTheMark)
{
    Paragraphs({ "abc", "de" });
    mainForm.Overtype = true;
    struct TCase
    {
        int32_t Offset;
        const char* Typed;
        const char* Result;
    };
    const TCase cases[] = {
        { 1, "X", "aXc|de" },
        { 1, "XYZ", "aXYZ|de" }, // reaching the end, typing appends
        { 3, "X", "abcX|de" },
        { 1, "\t", "a\tc|de" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        const std::string before = Streams();
        PlaceCaret(0, c.Offset);
        Type(c.Typed);
        EXPECT_EQ(Text(), c.Result);
        for (size_t i = 0; i < std::string(c.Typed).size(); ++i)
            doc.Undo(true);
        EXPECT_EQ(Streams(), before);
    }
    // Enter splits in overtype mode too: it takes nothing away.
    PlaceCaret(0, 1);
    Type("\r");
    EXPECT_EQ(Text(), "a|bc|de");
}

TEST_F(TypingTest, GroupedTypingIsUndoneInOneStep)
{
    Paragraphs({ "ab" });
    const std::string before = Streams();
    for (const bool grouped : { true, false }) {
        SCOPED_TRACE(grouped);
        SetGroupUndo(grouped);
        PlaceCaret(0, 2);
        Type("xyz");
        const std::string typed = Streams();
        EXPECT_EQ(Text(), "abxyz");
        doc.Undo(true);
        EXPECT_EQ(Text(), grouped ? "ab" : "abxy");
        if (!grouped) {
            doc.Undo(true);
            doc.Undo(true);
        }
        EXPECT_EQ(Streams(), before);
        EXPECT_EQ(doc.Caret.Offset, 2);
        doc.Redo();
        if (!grouped) {
            doc.Redo();
            doc.Redo();
        }
        EXPECT_EQ(Streams(), typed);
        doc.UndoAll();
        doc.FreeHistory();
    }
}

} // namespace
