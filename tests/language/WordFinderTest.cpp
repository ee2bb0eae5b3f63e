/*
 * Tests how TSpellcheckManager::GetWordAt picks the unit to check around a text position. Each
 * case builds a manager with one test spellchecker over a given word list and writes one paragraph
 * through WriteParagraph, whose marks stand for hyphens, a PAGE field and a note reference. It
 * then compares the span's text, its NotToBeChecked flag and the reported language. Further tests
 * cover the address bit of Flags2 and the compound verdicts cached on the spellchecker until
 * ClearCaches. Others cover a word whose language differs from the character before it, the
 * tracked word being typed, and compounds held in the Change All lexicon.
 */
#include "foundation/CharClasses.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t English = 1033;
constexpr int32_t French = 1036;

// A paragraph in one language, written with marks for what plain text cannot hold: "~" an
// optional hyphen, "^" a no-break hyphen, "[" and "]" a PAGE field around its result, "{"
// and "}" a footnote reference mark around its number.
void WriteParagraph(TDoc& doc, int32_t language, std::string_view text)
{
    // The field first, its range from the marks; then the text with its markers.
    int32_t fieldId = 0;
    // Counts the characters the paragraph will hold: every character except the brackets and
    // braces counts one, so "~" and "^" take one position each like the special characters they
    // become. In "Page [IV] here" the field runs from offset 5 to 7.
    int32_t offset = 0;
    std::unique_ptr<TField> field;
    for (const char c : text) {
        if (c == '[' || c == '{') {
            field = std::make_unique<TField>();
            field->Kind = c == '[' ? fkField : fkNoteReference;
            field->TypeCode = c == '[' ? ftPage : 0;
            field->Range.Start.Offset = offset;
        } else if (c == ']' || c == '}') {
            field->Range.End.Offset = offset;
            // The table takes ownership and returns the id the second pass writes into the field's
            // start and end tags.
            fieldId = doc.FieldTable.Add(std::move(field));
            doc.SetFlag(dfFieldListDirty, true);
        } else {
            ++offset;
        }
    }
    // Second pass: the same text becomes paragraph content, with the language attribute set once
    // so every character carries it.
    TParagraphBuilder builder(*doc.Par(0));
    builder.Attr(TCharAttr::Language, language);
    for (const char c : text) {
        if (c == '[' || c == '{')
            builder.Tag(tkFieldStart, fieldId);
        else if (c == ']' || c == '}')
            builder.Tag(tkFieldEnd, fieldId);
        else if (c == '~')
            builder.Special(ccOptionalHyphen);
        else if (c == '^')
            builder.Special(ccNoBreakHyphen);
        else
            builder.Text(std::string(1, c));
    }
    builder.End();
}

struct TFinderCase
{
    const char* Name;
    int32_t Language;
    std::vector<std::string> Words;
    std::string Text;
    int32_t Offset;
    std::string Expected; // the unit's text; empty for no unit
    // Set only for cases that expect the unit to be flagged as not to be checked.
    bool NotToBeChecked { false };
};

TEST(WordFinderTest, UnitsToCheckAtAPosition)
{
    const std::vector<std::string> colours { "blue", "green", "is" };
    // Offsets are counted as WriteParagraph counts them, so in "some~thing" offset 7 falls in
    // "thing", and the unit's text leaves out the optional hyphen.
    const std::vector<TFinderCase> cases {
        { "compound the dictionary knows",
          English,
          { "well-known", "well", "known" },
          "a well-known fact",
          4,
          "well-known" },
        { "compound of two unknown parts",
          English,
          { "fact" },
          "a well-known fact",
          9,
          "well-known" },
        { "compound of known parts, first part", English, colours, "is blue-green", 4, "blue" },
        { "compound of known parts, second part", English, colours, "is blue-green", 10, "green" },
        { "on the hyphen: the part before it", English, colours, "is blue-green", 7, "blue" },
        { "word broken at an optional hyphen",
          English,
          { "something" },
          "some~thing",
          7,
          "something" },
        { "no-break hyphen in a known word", English, { "e-mail" }, "an e^mail", 5, "e-mail" },
        { "abbreviation the dictionary holds",
          English,
          { "e.g.", "see" },
          "see e.g. this",
          5,
          "e.g." },
        { "abbreviation held with its dot",
          English,
          { "etc.", "and" },
          "apples etc. and",
          8,
          "etc." },
        { "sentence end", English, { "end" }, "the end. Next", 5, "end" },
        { "ellipsis parts words, first", English, { "wait" }, "Wait...what", 1, "Wait" },
        { "ellipsis parts words, second", English, { "wait" }, "Wait...what", 9, "what" },
        { "elided article", French, { "homme" }, "l'homme", 0, "l" },
        { "word after an elision", French, { "homme" }, "l'homme", 4, "homme" },
        { "English apostrophe stays in the word", English, { "don't" }, "I don't", 3, "don't" },
        { "web address under the option",
          English,
          {},
          "see www.example.com now",
          8,
          "www.example.com",
          true },
        { "Roman numeral of a page number field", English, {}, "Page [IV] here", 6, "" },
        { "Roman numeral typed", English, {}, "Page IV here", 6, "IV" },
        { "word before a note reference", English, { "word" }, "a word{1} more", 3, "word" },
        { "position at the end of the note number", English, { "word" }, "a word{1} more", 7, "" },
        { "position where the mark begins", English, { "word" }, "a word{1} more", 6, "word" },
        { "separator between words", English, { "a", "b" }, "a  b", 2, "" },
        { "quotes trimmed off", English, { "yes" }, "say 'yes' now", 6, "yes" },
        { "dotted abbreviation the dictionary lacks",
          English,
          { "the" },
          "the U.S.A. today",
          6,
          "U.S.A." },
        { "dots inside a word", English, { "the" }, "the foo.bar. end", 6, "foo.bar" },
        { "joined across an exclamation mark",
          English,
          { "mail" },
          "a Yahoo!Mail box",
          3,
          "Yahoo!Mail" },
        { "comma and blank join nothing", English, { "said" }, "he said, yes", 4, "said" },
        { "word before a parenthesised plural", English, { "book" }, "a book(s) here", 3, "book" },
        { "parenthesised plural itself", English, { "book" }, "a book(s) here", 7, "s" },
        { "numbers are not joined", English, {}, "pages 3,5 here", 6, "3" },
        { "name with O and an apostrophe", English, { "is" }, "O' is", 0, "O'" },
    };
    for (const TFinderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        TSpellcheckManager manager;
        // The manager gets one spellchecker, of the case's language, which reads the case's word
        // list.
        manager.AddSpellchecker(
            WriteTestSpellchecker(dir.Path().string() + "/", c.Language, c.Words), c.Language);
        TDoc doc;
        WriteParagraph(doc, c.Language, c.Text);
        TTextPosition position;
        position.Offset = c.Offset;
        // An out-parameter; it is only compared when a unit was found, since with no unit the
        // language may stay unset.
        int32_t language = 0;
        const TWordSpan unit = manager.GetWordAt(doc, position, language);
        // A zero-length unit stands for no unit and is compared as the empty string.
        EXPECT_EQ(unit.Length > 0 ? doc.GetSpanText(unit) : std::string(), c.Expected);
        EXPECT_EQ(unit.NotToBeChecked, c.NotToBeChecked);
        if (unit.Length > 0) {
            EXPECT_EQ(language, c.Language);
        }
    }
}

TEST(WordFinderTest, AddressesAreWordsWhenTheOptionIsOff)
{
    TOptions& options = GetOptions();
    const uint16_t saved = options.SpellCheck.Flags2;
    // The bit is cleared just for the one call and restored right after it, before the
    // expectations run.
    options.SpellCheck.Flags2 = static_cast<uint16_t>(saved & ~0x010);
    TempDir dir;
    TSpellcheckManager manager;
    manager.AddSpellchecker(WriteTestSpellchecker(dir.Path().string() + "/", English, { "see" }),
                            English);
    TDoc doc;
    WriteParagraph(doc, English, "see www.example.com now");
    TTextPosition position;
    position.Offset = 8;
    int32_t language = 0;
    const TWordSpan unit = manager.GetWordAt(doc, position, language);
    options.SpellCheck.Flags2 = saved;
    EXPECT_FALSE(unit.NotToBeChecked);
    EXPECT_EQ(doc.GetSpanText(unit), "www.example.com");
    // The search changes no setting for good: the separators and the edit option are back.
    EXPECT_TRUE(IsWordSeparator('-'));
    EXPECT_TRUE(IsWordSeparator('.'));
    EXPECT_FALSE(IsWordSeparator('\''));
}

TEST(WordFinderTest, CompoundVerdictsAreKeptUntilTheCachesEmpty)
{
    TempDir dir;
    TSpellcheckManager manager;
    manager.AddSpellchecker(
        WriteTestSpellchecker(dir.Path().string() + "/", English, { "blue", "green" }), English);
    TDoc doc;
    WriteParagraph(doc, English, "blue-green well-known");
    int32_t language = 0;
    TTextPosition position;
    // Offset 7 falls in "green" of "blue-green"; offset 13 below falls in "well" of "well-known".
    position.Offset = 7;
    EXPECT_EQ(doc.GetSpanText(manager.GetWordAt(doc, position, language)), "green");
    position.Offset = 13;
    EXPECT_EQ(doc.GetSpanText(manager.GetWordAt(doc, position, language)), "well-known");
    TSpellchecker* checker = manager.FindSpellchecker(English, false);
    ASSERT_NE(checker, nullptr);
    int32_t index = 0;
    // A compound whose parts are both known is cut and lands in the bad cache; "well-known", of
    // unknown parts, is kept whole and lands in the good cache.
    EXPECT_TRUE(checker->CompoundBadCache.Find("blue-green", index));
    EXPECT_TRUE(checker->CompoundGoodCache.Find("well-known", index));
    // Emptying the caches drops the stored verdict, so the compound would be judged afresh.
    checker->ClearCaches();
    EXPECT_FALSE(checker->CompoundBadCache.Find("blue-green", index));
}

TEST(WordFinderTest, AWordStartingAnotherLanguageIsSearchedInItsOwn)
{
    TempDir dir;
    const std::string folder = dir.Path().string() + "/";
    TSpellcheckManager manager;
    manager.AddSpellchecker(WriteTestSpellchecker(folder, English, { "see" }), English);
    manager.AddSpellchecker(WriteTestSpellchecker(folder, French, { "homme" }), French);
    TDoc doc;
    TParagraphBuilder(*doc.Par(0))
        .Attr(TCharAttr::Language, English)
        .Text("see ")
        .Attr(TCharAttr::Language, French)
        .Text("l'homme")
        .End();
    // At the French word's first letter the language in force is still the English of
    // the blank before it; the word is cut at its elision all the same.
    TTextPosition position;
    // Offset 4 is the first letter of "l'homme"; the reported language must still be French.
    position.Offset = 4;
    int32_t language = 0;
    const TWordSpan unit = manager.GetWordAt(doc, position, language);
    EXPECT_EQ(doc.GetSpanText(unit), "l");
    EXPECT_EQ(language, French);
}

TEST(WordFinderTest, TheWordBeingTypedStaysWhole)
{
    TempDir dir;
    TSpellcheckManager manager;
    manager.AddSpellchecker(
        WriteTestSpellchecker(dir.Path().string() + "/", English, { "blue", "green" }), English);
    TDoc doc;
    WriteParagraph(doc, English, "a blue-green");
    TTextPosition position;
    // Offset 9 falls in "green"; the tracked span from offset 2 with length 10 covers all of
    // "blue-green".
    position.Offset = 9;
    int32_t language = 0;
    // The word tracked as the one being typed.
    doc.SpellWordTracked = true;
    doc.TrackedWord.Start.Offset = 2;
    doc.TrackedWord.Length = 10;
    EXPECT_EQ(doc.GetSpanText(manager.GetWordAt(doc, position, language)), "blue-green");
    doc.SpellWordTracked = false;
    // While the word being typed is looked for, the word at the caret.
    doc.Caret.Offset = 9;
    // With the tracked word being determined, the word at the caret, also offset 9, is kept whole.
    doc.DeterminingTrackedWord = true;
    EXPECT_EQ(doc.GetSpanText(manager.GetWordAt(doc, position, language)), "blue-green");
    doc.DeterminingTrackedWord = false;
    // Those verdicts were not kept: once typed, the compound is cut.
    EXPECT_EQ(doc.GetSpanText(manager.GetWordAt(doc, position, language)), "green");
}

TEST(WordFinderTest, ACompoundIsWholeWhenTheCheckKnowsABetterWord)
{
    struct TCase
    {
        const char* Name;
        const char* Replacement; // what "Change All" replaced "blue-green" by earlier
        const char* Expected;
    };
    const TCase cases[] {
        { "replaced by the same words apart", "blue green", "green" },
        { "replaced by the same words joined", "bluegreen", "green" },
        { "replaced by another word", "teal", "blue-green" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        TSpellcheckManager manager;
        manager.AddSpellchecker(
            WriteTestSpellchecker(dir.Path().string() + "/", English, { "blue", "green", "teal" }),
            English);
        // Fetched so its Change All lexicon can be filled before any word is searched.
        TSpellchecker* checker = manager.FindSpellchecker(English, true);
        ASSERT_NE(checker, nullptr);
        // The compound is stored with its replacement's index. A replacement made of the same two
        // words, apart or joined, still lets the compound be cut, while a different word keeps
        // "blue-green" whole.
        checker->ChangeAllLexicon->Words.Add(
            "blue-green", checker->ChangeAllLexicon->Replacements.Add(c.Replacement));
        TDoc doc;
        WriteParagraph(doc, English, "a blue-green");
        TTextPosition position;
        position.Offset = 9;
        int32_t language = 0;
        EXPECT_EQ(doc.GetSpanText(manager.GetWordAt(doc, position, language)), c.Expected);
    }
}

} // namespace
