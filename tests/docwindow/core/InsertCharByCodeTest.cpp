#include "DocFormCoreFixture.h"
#include "docwindow/CharCode.h"
#include "editing/Operation.h"
#include "model/Par.h"
#include "model/UndoNames.h"

#include <string>

namespace {

TEST(ResolveCharCode, CodeTextsAndWhatTheyName)
{
    struct TCase
    {
        const char* Text;
        int32_t OemCodePage;
        int Kind; // -1: the text names no character
        int32_t Code;
        const char* Digits;
    };
    const TCase cases[] = {
        { "", 437, -1, 0, "" },
        { "0", 437, -1, 0, "" },
        { "00", 437, -1, 0, "" },
        { "X", 437, -1, 0, "" },
        { "000", 437, -1, 0, "" },
        // Unicode up to U+FFFD; the two non-characters after it are refused.
        { "0065533", 437, TCharCode::ckUnicode, 0xFFFD, "65533" },
        { "0065534", 437, -1, 0, "" },
        { "0065535", 437, -1, 0, "" },
        // Hexadecimal; a code beyond 8 bits is Unicode whatever its prefix.
        { "X263A", 437, TCharCode::ckUnicode, 0x263A, "263A" },
        { "X41", 437, TCharCode::ckOem, 'A', "41" },
        { "X0041", 437, TCharCode::ckUnicode, 'A', "41" },
        { "0300", 437, TCharCode::ckUnicode, 300, "300" },
        // The font's code page keeps its 8-bit code; no control codes there.
        { "0228", 437, TCharCode::ckFontCodePage, 228, "228" },
        { "05", 437, -1, 0, "" },
        { "0031", 437, -1, 0, "" },
        // OEM codes: the PC's graphics for 1 to 31, the code page above.
        { "1", 437, TCharCode::ckOem, 0x263A, "1" },
        { "20", 437, TCharCode::ckOem, 0x00B6, "20" },
        { "31", 437, TCharCode::ckOem, 0x25BC, "31" },
        { "130", 437, TCharCode::ckOem, 0x00E9, "130" },
        { "255", 437, TCharCode::ckOem, 0x00A0, "255" },
        { "240", 850, TCharCode::ckOem, ccOptionalHyphen, "240" }, // the soft hyphen
        // Not numbers: stray characters, and digit strings beyond every character.
        { "12a", 437, -1, 0, "" },
        { "99999999999999999999999", 437, -1, 0, "" },
        { "X110000", 437, -1, 0, "" },
        { "00X41", 437, -1, 0, "" },
        // A character beyond 16 bits is named, for the caller to refuse whole.
        { "00128512", 437, TCharCode::ckUnicode, 0x1F600, "128512" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const std::optional<TCharCode> code = ResolveCharCode(c.Text, c.OemCodePage);
        ASSERT_EQ(code.has_value(), c.Kind >= 0);
        if (!code)
            continue;
        EXPECT_EQ(code->Kind, c.Kind);
        EXPECT_EQ(code->Code, c.Code);
        EXPECT_EQ(code->Digits, c.Digits);
    }
}

using InsertCharByCodeTest = DocFormCoreTest;

TEST_F(InsertCharByCodeTest, ACharacterBeyondSixteenBitsIsRefusedWhole)
{
    AddText("text");
    const int32_t length = doc.Par(0)->Length();
    Core().InsertCharByCode("00128512");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Sorry but no font on your system has a character with code 128512.");
    // Half of such a character, as an input method's text may give it one unit at a time.
    Core().InsertCharByCode("0055357");
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1], "Sorry but no font on your system has a character with code 55357.");
    EXPECT_EQ(doc.Par(0)->Length(), length);
    EXPECT_EQ(doc.LastStep(), nullptr);

    // Characters that fonts have, in the font's code page and in the OEM one, pass on
    // without a word, and the flag held around the insertion is let go.
    Core().InsertCharByCode("0228");
    Core().InsertCharByCode("X41");
    EXPECT_EQ(Messages.size(), 2u);
    EXPECT_EQ(doc.FlagDepth(), 0);
}

TEST_F(InsertCharByCodeTest, CodesOfCharactersGoIntoTheTextAsOneUndoableStep)
{
    struct TCase
    {
        const char* Text;
        char16_t Expected;
    };
    const TCase cases[] = {
        { "X263A", 0x263A },
        { "0065533", 0xFFFD },
        { "0228", u'\u00E4' }, // in the font's Western code page
    };
    AddText("text");
    doc.ResetPagination();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        doc.SetCursorPos(0, 2, 0, 0);
        doc.ClearSelection(0);
        doc.UpdateCurrentFormat();
        const int32_t length = doc.Par(0)->Length();
        Core().InsertCharByCode(c.Text);
        EXPECT_TRUE(Messages.empty());
        ASSERT_EQ(doc.Par(0)->Length(), length + 1);
        TTextRange inserted;
        MakeRange(0, 2, 0, 3, inserted);
        EXPECT_EQ(doc.GetRangeFullTextW(inserted, 0), std::u16string(1, c.Expected));
        EXPECT_EQ(doc.Caret.Offset, 3);
        ASSERT_NE(doc.LastStep(), nullptr);
        EXPECT_EQ(doc.LastStep()->UndoName, unInsertSymbol);
        doc.Undo(true);
        EXPECT_EQ(doc.Par(0)->Length(), length);
    }
}

TEST_F(InsertCharByCodeTest, RefusedTextsDoNothingAndSayNothing)
{
    AddText("text");
    for (const char* text : { "0", "0065534", "X", "99999999999999999999", "05" })
        Core().InsertCharByCode(text);
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.FlagDepth(), 0);
}

TEST_F(InsertCharByCodeTest, NothingHappensWithoutAWindow)
{
    doc.DocForm = nullptr;
    Core().InsertCharByCode("00128512");
    EXPECT_TRUE(Messages.empty());
}

} // namespace
