/*
 * Tests conversions of the selected text, each run through doc.Perform with a
 * TConvertSelectionTextRequest and checked by RunAndUndo to undo and redo as one step. The kind
 * picks the conversion: kinds 1 to 5 change letter case, kind 0 retypes the text as if typed on
 * another keyboard layout, and kind 6 changes the character set. KeyboardLayoutsTest fixes the
 * layout list through environment variables before the layout manager is refreshed, so retyping
 * does not depend on the machine. A last test checks that changing the default language is a
 * single undoable step.
 */
#include "UndoCheckingTest.h"
#include "editing/OperationRequests.h"
#include "model/LayoutManager.h"
#include "support/ScopedEnvironment.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class TextConversionsTest : public UndoCheckingTest
{
protected:
    // Converts the selection as one checked step; returns whether a step was recorded.
    bool Convert(uint8_t kind, int32_t parameter = 0)
    {
        // A lone parameter is wrapped in a one-element list, so every kind goes through the same
        // request path.
        return Convert(kind, std::vector<int32_t> { parameter });
    }
    bool Convert(uint8_t kind, std::vector<int32_t> parameters)
    {
        return RunAndUndo([&] {
            // Extra points into the parameters vector, which stays alive until RunAndUndo returns
            // because the lambda captures it by reference.
            doc.Perform(TConvertSelectionTextRequest { .Source = doc.Selection.get(),
                                                       .Kind = kind,
                                                       .Flags = 2,
                                                       .Extra = parameters.data() });
        });
    }

    // Collects the paragraph's characters as UTF-16 so that converted text can be compared beyond
    // the code page.
    std::u16string WideText(int32_t paragraph)
    {
        std::u16string wide;
        // The i + 1 bound leaves out the last position, the paragraph mark, so an empty paragraph
        // gives an empty string.
        for (int32_t i = 0; i + 1 < doc.Par(paragraph)->Length(); ++i)
            wide.push_back(doc.WideCharAt(paragraph, i));
        return wide;
    }
};

// The keyboard layouts that the environment names, with no X server asked or switched.
class KeyboardLayoutsTest : public TextConversionsTest
{
protected:
    void SetUp() override
    {
        TextConversionsTest::SetUp();
        // The scoped environment members are set when the fixture is constructed, before SetUp
        // runs, so Refresh reads the two layouts "us,ru", with the first one active.
        GetLayoutManager().Refresh();
    }
    void TearDown() override
    {
        // Clears any chooser a test installed, so a lambda that captured one test's state cannot
        // answer for the next test.
        SetKeyboardLayoutChooser(nullptr);
        TextConversionsTest::TearDown();
    }

    static constexpr int32_t Russian = 0x0419;
    static constexpr int32_t EnglishUS = 0x0409;
    const TScopedEnvironment m_display { "DISPLAY", nullptr };
    const TScopedEnvironment m_layouts { "XKB_DEFAULT_LAYOUT", "us,ru" };
    const TScopedEnvironment m_variants { "XKB_DEFAULT_VARIANT", nullptr };
};

TEST_F(TextConversionsTest, CaseConversionsOfTheSelection)
{
    struct TCase
    {
        uint8_t Kind;
        const char* Text;
        const char* Result;
    };
    // From the cases: kind 4 capitalizes the start of each sentence and leaves a capitalized word
    // inside lower-case text alone, while kind 5 capitalizes each word, so "DON'T STOP" comes out
    // as "Don't Stop".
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
        // Minus one leaves the paragraph mark out of the selection.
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
    // The case change keeps the bold run where it was and only changes the letters.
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
    // The text has no lower-case letters, so upper-casing it changes nothing and no step is
    // recorded.
    EXPECT_FALSE(Convert(1));
}

TEST_F(TextConversionsTest, RetypingNeedsTwoKeyboardLayouts)
{
    const TScopedEnvironment display("DISPLAY", nullptr);
    // With only one layout there is nothing to retype into, so no step is recorded and the text
    // stays.
    const TScopedEnvironment layouts("XKB_DEFAULT_LAYOUT", "us");
    Paragraphs({ "ghbdtn" });
    Select(0, 0, 0, 6);
    EXPECT_FALSE(Convert(0));
    EXPECT_EQ(Text(), "ghbdtn");
}

TEST_F(KeyboardLayoutsTest, RetypesWithTheSameKeysOnTheOtherLayout)
{
    Paragraphs({ "ghbdtn, 42", "next" });
    // The selection ends after the first paragraph's mark, which stays.
    Select(0, 0, 1, 0);
    // From the active layout (the first) to the one before it: the last.
    EXPECT_TRUE(Convert(0));
    EXPECT_EQ(WideText(0), u"\u043F\u0440\u0438\u0432\u0435\u0442\u0431 42");
    EXPECT_EQ(Text().substr(Text().find('|')), "|next");
    EXPECT_EQ(CharAttr(0, 0, TCharAttr::Language), Russian);
    EXPECT_EQ(CharAttr(0, 9, TCharAttr::Language), Russian);
    // After retyping, the target layout becomes the active one: index 1, the second of the two.
    EXPECT_EQ(GetLayoutManager().ActiveIndex(), 1);

    // Back between the layouts the parameters name.
    Select(0, 0, 0, 10);
    // The list names the layouts to convert between. In { 2, 0, 5 } below, index 5 is past the two
    // installed layouts, so that conversion records nothing.
    EXPECT_TRUE(Convert(0, { 2, 1, 0 }));
    EXPECT_EQ(Text(), "ghbdtn, 42|next");
    EXPECT_EQ(CharAttr(0, 0, TCharAttr::Language), EnglishUS);
    EXPECT_EQ(GetLayoutManager().ActiveIndex(), 0);
    // Indexes outside the installed list change nothing.
    EXPECT_FALSE(Convert(0, { 2, 0, 5 }));
}

TEST_F(KeyboardLayoutsTest, TheUserConfirmsOrCancelsTheLayouts)
{
    Paragraphs({ "ghbdtn" });
    Select(0, 0, 0, 6);
    // Without a dialog the answer is Cancel.
    EXPECT_FALSE(Convert(0, { 1 }));
    // The chooser gets the proposed source and target by reference; returning true confirms them,
    // and this one accepts only the proposal from 0 to 1.
    SetKeyboardLayoutChooser([](int32_t& source, int32_t& target) {
        // Proposed: from the caret's language to the layout before it.
        const bool proposed = source == 0 && target == 1;
        return proposed;
    });
    EXPECT_TRUE(Convert(0, { 1 }));
    EXPECT_EQ(WideText(0), u"\u043F\u0440\u0438\u0432\u0435\u0442");
}

TEST_F(TextConversionsTest, CharacterSetChangeKeepsTheBytes)
{
    struct TCase
    {
        const char* Name;
        int32_t Parameter;
        std::u16string Result;
    };
    // A negative parameter names a code page and a positive one a language. The stored bytes stay
    // the same, and only the characters that WideCharAt reads from them change.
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

    // Asking again for the language already chosen changes nothing, so no step is recorded.
    doc.Perform(TChangeDefaultLanguageRequest { .Language = 1031 });
    EXPECT_FALSE(doc.Flag(dfStepRecorded));
    // Outside an operation nothing changes.
    doc.ChangeDefaultLanguage(1033);
    EXPECT_EQ(doc.ChosenDefaultLanguage, 1031);
}

} // namespace
