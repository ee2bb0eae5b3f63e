/*
 * Checks the insert-symbol request. A code, a font name and a charset value turn into one
 * character at the caret, in a font that holds it, with its own undo step, its language and, for a
 * private-use code, a SYMBOL field. The fixture sends message dialogs into g_messages through
 * SetMessagePresenter for the life of each test and removes the presenter in its destructor, so
 * refusals can be read back as text. Codes that are no character, and selections over a note's
 * last mark, must leave the streams and the undo history as they were.
 */
#include "EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "model/Field.h"
#include "model/FontManager.h"
#include "model/PushedFlags.h"
#include "model/UndoNames.h"
#include "platform/Fonts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Collects the text of each message shown while the presenter is set; the fixture constructor
// clears it.
std::vector<std::string> g_messages;

// Answers 0 to each dialog it records.
int32_t RecordMessage(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return 0;
}

class InsertSymbolTest : public EditingTest
{
protected:
    InsertSymbolTest()
    {
        SetMessagePresenter(RecordMessage);
        g_messages.clear();
    }
    ~InsertSymbolTest() override { SetMessagePresenter(nullptr); }

    // "ab" in a Latin font, the caret between the letters.
    void LatinParagraph()
    {
        // Paragraphs resets the document, so each call starts again from "ab". The font is set
        // explicitly so the symbol's font can be told apart from the paragraph's.
        Paragraphs({ "ab" });
        m_latinFont = GetFontManager().FindFont("Liberation Serif", csAnsi, false);
        TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Font, m_latinFont).Text("ab").End();
        Settle();
        PlaceCaret(0, 1);
    }

    void Insert(int32_t code, const std::u16string& font, uint8_t charset)
    {
        doc.Perform(TInsertSymbolRequest { code, font, charset });
    }

    std::u16string CharAt(int32_t paragraph, int32_t offset)
    {
        // Reads the one character that starts at offset.
        return doc.GetRangeFullTextW(Range(paragraph, offset, paragraph, offset + 1), 0);
    }

    // Formats are read at the offset after the character, so offset+1 reads the character at
    // offset.
    const TRegFont& FontAt(int32_t paragraph, int32_t offset)
    {
        return *GetFontManager().RegFont(CharAttr(paragraph, offset + 1, TCharAttr::Font));
    }

    // Stays -1 until LatinParagraph sets it.
    int32_t m_latinFont { -1 };
};

TEST_F(InsertSymbolTest, TheCharacterGoesInAtTheCaretInAFontThatHoldsIt)
{
    struct TCase
    {
        const char* Name;
        int32_t Code;
        const char16_t* Font;
        uint8_t Charset;
        char16_t Expected;
        const char* Family; // the font's name; nullptr: the paragraph's font
        int32_t FontCharset;
    };
    // Charset 1 marks an 8-bit code, so 228 comes in as 'ä'; the other cases pass Unicode codes.
    const TCase cases[] = {
        { "8-bit code of the keyboard's code page", 228, u"Liberation Serif", 1, u'ä',
          "Liberation Serif", csAnsi },
        { "Unicode character of a named font", 0x263A, u"DejaVu Sans", 2, 0x263A, "DejaVu Sans",
          csDefault },
        { "the replacement character", 0xFFFD, u"DejaVu Sans", 0, 0xFFFD, "DejaVu Sans",
          csDefault },
        { "Cyrillic in a Latin paragraph", 0x0416, u"Liberation Serif", 2, 0x0416,
          "Liberation Serif", csRussian },
        { "no font named: the paragraph's in the character's character set", 0x0416, u"", 2, 0x0416,
          nullptr, csRussian },
        { "a dash the engine keeps as a special character", 0x2014, u"Liberation Serif", 2, 0x2014,
          "Liberation Serif", csDefault },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LatinParagraph();
        Insert(c.Code, c.Font, c.Charset);
        // The paragraph holds "a", the symbol, "b" and the mark.
        EXPECT_EQ(doc.Par(0)->Length(), 4);
        EXPECT_EQ(CharAt(0, 1), std::u16string(1, c.Expected));
        EXPECT_EQ(CharAt(0, 0), u"a");
        EXPECT_EQ(CharAt(0, 2), u"b");
        const TRegFont& font = FontAt(0, 1);
        // A null Family means the symbol stays in the paragraph's own font and only its character
        // set changes.
        const std::string family =
            c.Family ? c.Family : GetFontManager().GetFontRefName(m_latinFont);
        EXPECT_EQ(GetFontManager().GetFontRefName(CharAttr(0, 2, TCharAttr::Font)), family);
        EXPECT_EQ(font.Charset, c.FontCharset);
        // The text after the symbol keeps its own font.
        EXPECT_EQ(CharAttr(0, 3, TCharAttr::Font), m_latinFont);
        // The caret ends right after the symbol.
        EXPECT_EQ(doc.Caret.Offset, 2);
        ASSERT_NE(doc.LastStep(), nullptr);
        EXPECT_EQ(doc.LastStep()->UndoName, unInsertSymbol);
    }
}

TEST_F(InsertSymbolTest, UndoTakesBackExactlyTheOneCharacter)
{
    LatinParagraph();
    const std::string before = Streams();
    Insert(0x263A, u"DejaVu Sans", 2);
    const std::string after = Streams();
    ASSERT_NE(before, after);
    // Undo leaves the streams as they were before, with just "ab" and the mark.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(doc.Par(0)->Length(), 3);
    // Redo must rebuild exactly the streams the insert made.
    doc.Redo();
    EXPECT_EQ(Streams(), after);
}

TEST_F(InsertSymbolTest, TextTypedAfterTheSymbolGoesOnInTheFormatBeforeIt)
{
    LatinParagraph();
    Insert(0x263A, u"DejaVu Sans", 2);
    // "z" goes in at offset 2, behind the symbol, and is read at 3; it takes the Latin font, not
    // the symbol's.
    Type("z");
    EXPECT_EQ(CharAt(0, 2), u"z");
    EXPECT_EQ(CharAttr(0, 3, TCharAttr::Font), m_latinFont);
}

// The symbol is in the document's default language when it has one, else in the
// language of the text at the caret, whatever the keyboard types.
TEST_F(InsertSymbolTest, TheSymbolTakesTheLanguageOfItsPlace)
{
    constexpr int32_t Russian = 1049;
    constexpr int32_t German = 1031;
    struct TCase
    {
        const char* Name;
        int32_t DefaultLanguage;
        int32_t Expected;
    };
    const TCase cases[] = {
        { "the document's default language", German, German },
        { "without one, the caret's", 0, Russian },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "ab" });
        TParagraphBuilder(*doc.Par(0)).Attr(TCharAttr::Language, Russian).Text("ab").End();
        Settle();
        PlaceCaret(0, 1);
        // A value of 0 means no default language, so the language of the text at the caret is
        // used.
        doc.ChosenDefaultLanguage = c.DefaultLanguage;
        Insert(0x263A, u"DejaVu Sans", 2);
        ASSERT_EQ(CharAt(0, 1), u"\u263A");
        EXPECT_EQ(CharAttr(0, 2, TCharAttr::Language), c.Expected);
        // The "b" after the symbol stays Russian in both cases.
        EXPECT_EQ(CharAttr(0, 3, TCharAttr::Language), Russian);
    }
}

TEST_F(InsertSymbolTest, APrivateUseCharacterOfAFontIsASymbolField)
{
    LatinParagraph();
    const std::string before = Streams();
    Insert(0xE000, u"DejaVu Sans", 2);
    EXPECT_EQ(doc.Par(0)->Length(), 4);
    EXPECT_EQ(CharAt(0, 1), std::u16string(1, char16_t { 0xE000 }));
    // FieldList is rebuilt here so that it includes the new field.
    doc.UpdateFieldList();
    TField* symbol = nullptr;
    for (TField* field : doc.FieldList) {
        if (field->TypeCode == ftSymbol)
            symbol = field;
    }
    ASSERT_NE(symbol, nullptr);
    // 57344 is 0xE000 in decimal, and \f names the font the character belongs to.
    EXPECT_EQ(symbol->Instruction, uR"(SYMBOL 57344 \f "DejaVu Sans" \u)");
    const TTextRange range = doc.GetFieldRange(symbol);
    // The field covers just the one symbol character.
    EXPECT_EQ(range.Start.Offset, 1);
    EXPECT_EQ(range.End.Offset, 2);
    {
        // The stream's own font, not the one a field shows from outside.
        TPushedFlags plain(doc, { dfPlainStreamFormat });
        EXPECT_EQ(GetFontManager().GetFontRefName(CharAttr(0, 2, TCharAttr::Font)), "DejaVu Sans");
    }

    // Undo takes back the character and its field together.
    doc.Undo(true);
    EXPECT_EQ(Streams(), before);
}

TEST_F(InsertSymbolTest, CodesThatAreNoCharacterInsertNothing)
{
    struct TCase
    {
        int32_t Code;
        uint8_t Charset;
    };
    // Breaks and marks, a surrogate half, beyond 16 bits, negative, an 8-bit code beyond
    // 8 bits or below the printable ones.
    const TCase cases[] = { { 13, 2 }, { 0xD800, 2 }, { 0x1F600, 2 },
                            { -1, 2 }, { 300, 1 },    { 5, 1 } };
    LatinParagraph();
    const std::string before = Streams();
    // One document serves all cases, since none of them may change it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        Insert(c.Code, u"Liberation Serif", c.Charset);
        EXPECT_EQ(Streams(), before);
        // No undo step is recorded for a refused code.
        EXPECT_EQ(doc.LastStep(), nullptr);
    }
}

TEST_F(InsertSymbolTest, TheSymbolReplacesTheSelectionAndOvertypesOnlyWhenAsked)
{
    Paragraphs({ "abcd" });
    // Selects "bc".
    Select(0, 1, 0, 3);
    Insert(0x263A, u"DejaVu Sans", 2);
    // "bc" is replaced, leaving "a", the symbol, "d" and the mark.
    EXPECT_EQ(doc.Par(0)->Length(), 4);
    EXPECT_EQ(CharAt(0, 1), u"\u263A");
    EXPECT_EQ(CharAt(0, 2), u"d");

    // In overtype mode the symbol takes the next character's place when the window asks
    // for it; the symbol keys insert.
    mainForm.Overtype = true;
    PlaceCaret(0, 0);
    Insert(0x263A, u"DejaVu Sans", 2);
    // Without the flag, overtype still inserts, giving the symbol, "a", the symbol, "d".
    EXPECT_EQ(doc.Par(0)->Length(), 5);
    {
        // dfOvertypeMemory is set only for this block; with it the symbol replaces "a" and the
        // length stays 5.
        TPushedFlags overtype(doc, { dfOvertypeMemory });
        Insert(0x263B, u"DejaVu Sans", 2);
    }
    EXPECT_EQ(doc.Par(0)->Length(), 5);
    EXPECT_EQ(doc.GetRangeFullTextW(Range(0, 0, 0, 4), 0), u"\u263A\u263B\u263Ad");
}

TEST_F(InsertSymbolTest, ASelectionOverANotesLastMarkRefuses)
{
    Paragraphs({ "text" });
    PlaceCaret(0, 4);
    TInsertNote_Options options;
    // A note of Kind 1 is inserted at the end of "text".
    options.Kind = 1;
    doc.Perform(TInsertNoteRequest { .Options = options });
    const int32_t note = doc.StoryFirst(siFootnotes);
    ASSERT_GE(note, 0);
    // Ending at Length() takes in the note paragraph's closing mark.
    Select(note, 0, note, doc.Par(note)->Length());
    ASSERT_TRUE(doc.SelectionHasNoteEndMark());
    const std::string before = Streams();
    // The history size shows that no step is added.
    const size_t steps = doc.History.size();
    Insert(0x263A, u"DejaVu Sans", 2);
    EXPECT_EQ(Streams(), before);
    EXPECT_EQ(doc.History.size(), steps);
    // Exactly one message explains the refusal.
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "This operation is not possible when the selection includes the last "
                             "paragraph mark of a footnote/endnote.");
}

} // namespace
