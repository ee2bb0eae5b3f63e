#include "UndoCheckingTest.h"
#include "editing/OperationRequests.h"

#include <string>

#include <gtest/gtest.h>

namespace {

class TextConversionsTest : public UndoCheckingTest
{
protected:
    // Converts the selection as one checked step; returns whether a step was recorded.
    bool Convert(uint8_t kind, int32_t parameter = 0)
    {
        return RunAndUndo([&] {
            doc.Perform(TConvertSelectionTextRequest {
                .Source = doc.Selection.get(), .Kind = kind, .Flags = 2, .Extra = &parameter });
        });
    }
};

TEST_F(TextConversionsTest, CaseConversionsOfTheSelection)
{
    struct TCase
    {
        uint8_t Kind;
        const char* Text;
        const char* Result;
    };
    const TCase cases[] = {
        { 1, "Mixed text 42", "MIXED TEXT 42" },
        { 2, "Mixed TEXT", "mixed text" },
        { 3, "aB c", "Ab C" },
        { 4, "THE CAT. A DOG", "The cat. A dog" },
        { 4, "the NASA launch. it flew", "The NASA launch. It flew" },
        { 4, "\"quoted start. next", "\"Quoted start. Next" },
        { 5, "the NASA launch", "The NASA Launch" },
        { 5, "don't STOP it", "Don't STOP It" },
        { 5, "DON'T STOP", "Don't Stop" },
        { 1,
          "stra\xDF"
          "e",
          "STRA\xDF"
          "E" },                         // a letter whose capital is two stays
        { 2, "\xC9T\xC9", "\xE9t\xE9" }, // letters of the code page beyond ASCII
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Result);
        Paragraphs({ c.Text });
        const int32_t length = doc.Par(0)->Length() - 1;
        Select(0, 0, 0, length);
        EXPECT_TRUE(Convert(c.Kind));
        EXPECT_EQ(Text(), c.Result);
        // The selection as it was comes back.
        ASSERT_EQ(doc.Selection->Count(), 1);
        EXPECT_EQ(doc.Selection->Item(0).End.Offset, length);
    }
}

TEST_F(TextConversionsTest, FormattingAndParagraphMarksStayInPlace)
{
    Paragraphs({ "one", "two" });
    TParagraphBuilder(*doc.Par(0))
        .Text("o")
        .Attr(TCharAttr::Bold, 1)
        .Text("n")
        .Attr(TCharAttr::Bold, 0)
        .Text("e")
        .End();
    Settle();
    // A selection that ends after the first paragraph's mark.
    Select(0, 0, 1, 0);
    EXPECT_TRUE(Convert(1));
    EXPECT_EQ(Text(), "ONE|two");
    EXPECT_EQ(CharAttr(0, 2, TCharAttr::Bold), 1);
    EXPECT_EQ(CharAttr(0, 3, TCharAttr::Bold), 0);

    Select(0, 0, 1, 3);
    EXPECT_TRUE(Convert(1));
    EXPECT_EQ(Text(), "ONE|TWO");
}

TEST_F(TextConversionsTest, NothingToConvertRecordsNothing)
{
    Paragraphs({ "ABC 123" });
    Select(0, 0, 0, 7);
    EXPECT_FALSE(Convert(1));
    // Retyping on another keyboard layout needs two installed layouts.
    Paragraphs({ "ghbdtn" });
    Select(0, 0, 0, 6);
    EXPECT_FALSE(Convert(0));
    EXPECT_EQ(Text(), "ghbdtn");
}

TEST_F(TextConversionsTest, CharacterSetChangeKeepsTheBytes)
{
    struct TCase
    {
        const char* Name;
        int32_t Parameter;
        std::u16string Result;
    };
    const TCase cases[] = {
        { "code page 1251", -1251, u"\u0410\u0411a" },
        { "language Russian", 1049, u"\u0410\u0411a" },
        { "code page 1253", -1253, u"\u0390\u0391a" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "\xC0\xC1"
                     "a" });
        Select(0, 0, 0, 3);
        EXPECT_TRUE(Convert(6, c.Parameter));
        EXPECT_EQ(Text(), "\xC0\xC1"
                          "a");
        std::u16string wide;
        for (int32_t i = 0; i < 3; ++i)
            wide.push_back(doc.WideCharAt(0, i));
        EXPECT_EQ(wide, c.Result);
    }
    // A parameter that names no character set changes nothing.
    Paragraphs({ "abc" });
    Select(0, 0, 0, 3);
    EXPECT_FALSE(Convert(6, 0));
}

TEST_F(TextConversionsTest, DefaultLanguageIsOneUndoableStep)
{
    Paragraphs({ "text" });
    doc.ChosenDefaultLanguage = 0;
    doc.Perform(TChangeDefaultLanguageRequest { .Language = 1031 });
    EXPECT_EQ(doc.ChosenDefaultLanguage, 1031);
    doc.Undo(true);
    EXPECT_EQ(doc.ChosenDefaultLanguage, 0);
    doc.Redo();
    EXPECT_EQ(doc.ChosenDefaultLanguage, 1031);
    doc.FreeHistory();

    doc.Perform(TChangeDefaultLanguageRequest { .Language = 1031 });
    EXPECT_FALSE(doc.Flag(dfStepRecorded));
    // Outside an operation nothing changes.
    doc.ChangeDefaultLanguage(1033);
    EXPECT_EQ(doc.ChosenDefaultLanguage, 1031);
}

} // namespace
