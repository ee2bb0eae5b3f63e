/*
 * Exercises typing through the Type helper: characters landing at the caret, typing over a
 * selection, Enter splitting a paragraph or moving to a heading's next style, the language and
 * charset given to typed text, overtype, and the grouping of typing into undo steps. CharAttr(p,
 * n) reads the nth character counting from 1, so after two characters n = 3 is the paragraph mark.
 * Most loops undo each case and compare Streams() with a snapshot taken before it.
 */
#include "EditingTestSupport.h"
#include "foundation/CodePages.h"
#include "model/FontManager.h"
#include "model/PushedFlags.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/Fonts.h"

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
    // "a" is plain, "bc" bold and "d" plain again, so a selection starting after "a" begins on a
    // bold character.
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
        // The second case ends inside "ef", so the typing also joins the two paragraphs, leaving
        // "aZf". In both cases "Z" takes the bold of "b", while "d" keeps its plain format.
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
    // Offsets 0 and 4 split at the very start and end, leaving an empty paragraph; all three cases
    // copy alignment 2 to both halves.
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

TEST_F(TypingTest, EnterAtTheEndOfAHeadingGivesTheNextParagraphTheNextStylesFormat)
{
    int32_t normal = doc.Styles->IndexOfName("Normal");
    // The fixture may have no "Normal", so it is created when IndexOfName returns a negative
    // index.
    if (normal < 0) {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = "Normal";
        style->DisplayName = "Normal";
        normal = doc.Styles->Add(std::move(style));
    }
    auto heading = std::make_unique<TStyle>(doc.Styles.get());
    heading->Name = "Title line";
    heading->DisplayName = "Title line";
    heading->BasedOn = normal;
    heading->NextStyle = normal;
    heading->ParDiffs[TParAttr::SpaceBefore] = 480;
    heading->ParDiffs[TParAttr::Alignment] = 1;
    heading->CharDiffs[TCharAttr::Bold] = 1;
    const int32_t style = doc.Styles->Add(std::move(heading));
    Paragraphs({ "Title" });
    // WithFormatting applies the style's differences to the paragraph, which the two assertions
    // that follow check.
    doc.Perform(TApplyStyleRequest { .Style = style, .WithFormatting = 1 });
    ASSERT_EQ(doc.Par(0)->Format[TParAttr::SpaceBefore], 480);
    ASSERT_EQ(CharAttr(0, 1, TCharAttr::Bold), 1);
    const std::string before = Streams();

    // Ungrouped, Enter and the later "x" are separate undo steps, which is why two Undo calls are
    // needed to reach the snapshot.
    SetGroupUndo(false);
    PlaceCaret(0, 5);
    Type("\r");
    EXPECT_EQ(Text(), "Title|");
    EXPECT_EQ(doc.Par(0)->Format[TParAttr::Style], style);
    const TParFormat& next = doc.Par(1)->Format;
    EXPECT_EQ(next[TParAttr::Style], normal);
    // The new paragraph takes Normal's format, not the heading's space and alignment, because the
    // heading's NextStyle is Normal.
    EXPECT_EQ(next[TParAttr::SpaceBefore], DefaultParFormat()[TParAttr::SpaceBefore]);
    EXPECT_EQ(next[TParAttr::Alignment], DefaultParFormat()[TParAttr::Alignment]);
    // Nor does it take the heading's characters: text typed there is not bold.
    EXPECT_EQ(CharAttr(0, 1, TCharAttr::Bold), 1);
    EXPECT_NE(CharAttr(1, 0, TCharAttr::Bold), 1);
    Type("x");
    EXPECT_EQ(Text(), "Title|x");
    EXPECT_NE(CharAttr(1, 0, TCharAttr::Bold), 1);
    EXPECT_EQ(doc.Par(1)->Format[TParAttr::SpaceBefore], 0);
    doc.Undo(true);
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

TEST_F(TypingTest, TypedTextTakesTheLanguageTheDocumentChoosesInItsCharacterSet)
{
    constexpr int32_t English = 1033;
    constexpr int32_t Russian = 1049;
    constexpr int32_t Greek = 1032;
    constexpr int32_t German = 1031;
    struct TCase
    {
        const char* Name;
        bool DocumentFlag; // else the program's default language, or neither
        bool DefaultFlag;
        int32_t DocumentLanguage;
        int32_t Chosen;
        int32_t Language;
        int32_t Charset;
    };
    // The program's default language is read at run time, so that case expects whatever charset
    // GetLanguageCharset gives for it.
    const int32_t programDefault = DefaultCharFormat()[TCharAttr::Language];
    // With neither flag nor a chosen language, "x" keeps the surrounding English. A chosen
    // language wins over the document flag, and applies even with no flag set.
    const TCase cases[] = {
        { "the text's own language", false, false, Russian, 0, English, csAnsi },
        { "the document's language", true, false, Russian, 0, Russian, csRussian },
        { "the program's language", false, true, Russian, 0, programDefault,
          GetLanguageCharset(programDefault, CharsetFallback::No) },
        { "a chosen language wins", true, false, Russian, Greek, Greek, csGreek },
        { "a chosen language alone", false, false, German, Greek, Greek, csGreek },
    };
    TFontManager& fonts = GetFontManager();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rebuilding "ab" each case removes the characters typed in the case before.
        Paragraphs({ "ab" });
        doc.DefaultCharFormat[TCharAttr::Language] = c.DocumentLanguage;
        doc.ChosenDefaultLanguage = c.Chosen;
        PlaceCaret(0, 2);
        using TValue = TPushedFlags::TValue;
        {
            // The braces limit the pushed flags to the Type call inside them.
            TPushedFlags document(doc, { dfDocumentLanguageTyping },
                                  c.DocumentFlag ? TValue::On : TValue::Off);
            TPushedFlags program(doc, { dfDefaultLanguageTyping },
                                 c.DefaultFlag ? TValue::On : TValue::Off);
            Type("x");
        }
        EXPECT_EQ(CharAttr(0, 3, TCharAttr::Language), c.Language);
        const TRegFont* typed = fonts.RegFont(CharAttr(0, 3, TCharAttr::Font));
        const TRegFont* before = fonts.RegFont(CharAttr(0, 2, TCharAttr::Font));
        ASSERT_NE(typed, nullptr);
        ASSERT_NE(before, nullptr);
        EXPECT_EQ(typed->Charset, c.Charset);
        // Only the charset follows the language; the typed character keeps the face of the text
        // before it.
        EXPECT_EQ(typed->FontId, before->FontId);
        // The text after the typed character keeps its own language.
        EXPECT_EQ(CharAttr(0, 2, TCharAttr::Language), English);
        // Without the keyboard format nothing is chosen.
        PlaceCaret(0, 1);
        {
            TPushedFlags document(doc, { dfDocumentLanguageTyping },
                                  c.DocumentFlag ? TValue::On : TValue::Off);
            // With dfNoKeyboardTypingFormat pushed as well, "y" typed at position 1 becomes
            // character 2 and stays English, even with the document flag on.
            TPushedFlags skipped(doc, { dfNoKeyboardTypingFormat });
            Type("y");
        }
        EXPECT_EQ(CharAttr(0, 2, TCharAttr::Language), English);
        // ChosenDefaultLanguage is reset so a chosen language does not carry into the next case.
        doc.ChosenDefaultLanguage = 0;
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
    // "XYZ" at offset 1 replaces "b" and "c", then appends "Z" rather than taking the paragraph
    // mark, so "de" stays a separate paragraph.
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
        // Overtyping makes one undo step per typed character, so undoing once per character
        // reaches the snapshot.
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
        // Grouped, one undo removes all of "xyz". Ungrouped, it removes only "z", and two more
        // undos follow.
        EXPECT_EQ(Text(), grouped ? "ab" : "abxy");
        if (!grouped) {
            doc.Undo(true);
            doc.Undo(true);
        }
        EXPECT_EQ(Streams(), before);
        EXPECT_EQ(doc.Caret.Offset, 2);
        // Redo needs as many steps as undo did to return to the typed state.
        doc.Redo();
        if (!grouped) {
            doc.Redo();
            doc.Redo();
        }
        EXPECT_EQ(Streams(), typed);
        // UndoAll and FreeHistory leave "ab" with no history, so the second pass starts without
        // the first pass's steps.
        doc.UndoAll();
        doc.FreeHistory();
    }
}

} // namespace
