#include "KeyFixture.h"
#include "commands/HotKeys.h"
#include "documents/DocDispatcher.h"
#include "docwindow/TypedKeys.h"
#include "editing/Operation.h"
#include "foundation/HotKeyText.h"
#include "foundation/InputState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "model/CompoundFragment.h"
#include "model/Par.h"
#include "model/ParSpellingState.h"
#include "model/UndoNames.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

int g_questions = 0;
int32_t g_answer = mrYes;

int32_t AnswerQuestion(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    ++g_questions;
    return g_answer;
}

class TypedCharacterTest : public KeyTest
{
protected:
    TypedCharacterTest()
    {
        // Each typed character its own step, so that the steps can be looked at.
        GetOptions().Edit.Flags &= static_cast<uint16_t>(~TEditOptions::efGroupUndo);
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        SetMessagePresenter(AnswerQuestion);
        g_questions = 0;
        AddText("text");
        Lay();
        Place(0, 4);
    }
    ~TypedCharacterTest() override
    {
        SetMessagePresenter(nullptr);
        GetOptions().Edit = m_savedEdit;
        GetOptions().Autocorrect.Flags = m_savedAutocorrect;
    }
    std::string Text(int32_t paragraph = 0) const
    {
        const TPar& par = *doc.Par(paragraph);
        std::string text;
        for (int32_t i = 0; i + 1 < par.Length(); ++i)
            text.push_back(static_cast<char>(par.CodeAt(i)));
        return text;
    }

private:
    TEditOptions m_savedEdit { GetOptions().Edit };
    uint16_t m_savedAutocorrect { GetOptions().Autocorrect.Flags };
};

TEST_F(TypedCharacterTest, ATypedCharacterIsOneTypingStepWithItsGroupingMark)
{
    ASSERT_TRUE(Type(U'x', 'X'));
    EXPECT_EQ(Text(), "textx");
    const TOperation* step = doc.LastStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->Typing, 1);
    EXPECT_EQ(step->Space, 0);

    ASSERT_TRUE(Type(U' ', 32));
    step = doc.LastStep();
    EXPECT_EQ(step->Space, 1) << "the space bar marks its step as a typed space";
    EXPECT_EQ(step->Typing, 0);

    // An input method's commit has no key of its own; it is typed all the same.
    core.ImeChar(U'y');
    EXPECT_EQ(Text(), "textx y");
    EXPECT_EQ(doc.LastStep()->Typing, 1);
    EXPECT_EQ(doc.History.size(), 3u);
}

TEST_F(TypedCharacterTest, CommandKeysAndControlCharactersAreNeverTyped)
{
    struct TCase
    {
        char32_t Character;
        uint8_t Shift;
        bool RightAlt;
    };
    const TCase cases[] = {
        { U'c', skCtrl, false }, { U'f', skAlt, false },  { U'\t', 0, false },
        { U'\x7f', 0, false },   { U'\u0085', 0, false }, { U'\r', 0, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.Character));
        TKeyInput key;
        key.Character = c.Character;
        key.ShiftState = c.Shift;
        key.RightAltDown = c.RightAlt;
        core.CNChar(key);
        EXPECT_FALSE(key.Used);
    }
    EXPECT_EQ(Text(), "text");
    // AltGr gives text, whatever modifiers come with it.
    TKeyInput altGr;
    altGr.Character = U'@';
    altGr.ShiftState = skCtrl | skAlt;
    altGr.RightAltDown = true;
    core.CNChar(altGr);
    EXPECT_TRUE(altGr.Used);
    EXPECT_EQ(Text(), "text@");
}

// The system's own character of an Alt+numpad key is left to the entry, but only that
// one: the character after it is typed again.
TEST_F(TypedCharacterTest, OnlyTheCharacterOfAnAltNumpadKeyIsLeftOut)
{
    SetActiveDoc(&doc);
    THotKeyMessage digit;
    digit.VirtualKey = 96 + 5; // keypad 5
    digit.ShiftState = hkAlt;
    digit.NumLock = true;
    GetHotKeyManager().WMSysKeyDown(digit);
    ASSERT_TRUE(GetHotKeyManager().AltNumpadKey());
    EXPECT_FALSE(Type(U'5'));
    EXPECT_FALSE(GetHotKeyManager().AltNumpadKey());
    EXPECT_TRUE(Type(U'x', 'X'));
    EXPECT_EQ(Text(), "textx");
    THotKeyMessage altUp;
    altUp.VirtualKey = vk::Menu;
    GetHotKeyManager().WMSysKeyUp(altUp);
    SetActiveDoc(nullptr);
}

TEST_F(TypedCharacterTest, ACharacterOutsideTheCodePageGoesInByItsCode)
{
    ASSERT_EQ(TypingCodePage(), 1252) << "the tests' keyboard is a Western one";
    // The typing step never sees it: it goes in by its code, as a symbol of a font that
    // has it.
    EXPECT_TRUE(Type(U'\u0416'));
    ASSERT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.LastStep()->UndoName, unInsertSymbol);
    EXPECT_EQ(doc.LastStep()->Typing, 0);
    // Beyond 16 bits it is taken whole and refused: no step, no half of it.
    EXPECT_TRUE(Type(U'\U0001F600'));
    EXPECT_EQ(doc.History.size(), 1u);
    EXPECT_EQ(doc.Par(0)->Length(), 6);
    EXPECT_TRUE(Type(U'\u00E9', 0));
    EXPECT_EQ(doc.Par(0)->CodeAt(5), 0xE9) << "one byte of the code page: typed";
}

TEST(TypedKeys, CharactersInACodePage)
{
    struct TCase
    {
        char32_t Character;
        int32_t CodePage;
        int Byte; // -1 none
    };
    const TCase cases[] = {
        { U'a', 1252, 'a' },     { U'\u00E9', 1252, 0xE9 }, { U'\u20AC', 1252, 0x80 },
        { U'\u0416', 1252, -1 }, { U'\u0416', 1251, 0xC6 }, { U'\U0001F600', 1252, -1 },
        { U'\xD800', 1252, -1 }, { U'\u4E2D', 1252, -1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.Character));
        const std::optional<uint8_t> byte = CharacterInCodePage(c.Character, c.CodePage);
        EXPECT_EQ(byte ? *byte : -1, c.Byte);
    }
}

TEST_F(TypedCharacterTest, OvertypingAMultipleSelectionTypesAtEveryPlaceAsOneStep)
{
    AddText("second");
    Lay();
    doc.SetSelection(0, 0, 0, 1, 0);
    doc.Selection->Insert(1, TTextRange { { 1, 1 }, { 1, 3 } });
    ASSERT_EQ(doc.Selection->Count(), 2);
    ASSERT_TRUE(Type(U'Z', 'Z', skShift));
    EXPECT_EQ(Text(0), "Zext");
    EXPECT_EQ(Text(1), "sZond");
    EXPECT_TRUE(doc.Flag(dfMultiSelectionOvertype));
    EXPECT_EQ(sounds.Played, std::vector<int32_t> { 12125 }) << "one sound for all places";

    doc.Undo(true);
    EXPECT_EQ(Text(0), "text");
    EXPECT_EQ(Text(1), "second");
    EXPECT_FALSE(doc.CanUndo()) << "one undo took every place back";
}

TEST_F(TypedCharacterTest, ASeparatorAfterAMarkedMisspellingRingsTheMisspellingSound)
{
    constexpr int32_t Misspelling = 0x0000FF;
    constexpr int32_t NoSpellchecker = 0x800000;
    constexpr int32_t MisspellingSound = 2180;
    struct TCase
    {
        const char* What;
        char32_t Typed;
        int32_t Kind; // of the mark over "text"
        int32_t CheckedFrom; // the paragraph's spelling is up to date from there on
        int32_t GenerationsOld;
        bool Rings;
    };
    const TCase cases[] = {
        { "a space after a misspelt word", U' ', Misspelling, 0, 0, true },
        { "a comma after a misspelt word", U',', Misspelling, 0, 0, true },
        { "a letter goes on with the word", U'x', Misspelling, 0, 0, false },
        { "a word without a spellchecker", U' ', NoSpellchecker, 0, 0, false },
        { "spelling not up to date over the word", U' ', Misspelling, 2, 0, false },
        { "spelling of an older generation", U' ', Misspelling, 0, 1, false },
    };
    for (const TCase& c : cases) {
        auto state = std::make_unique<TParSpellingState>();
        state->Generation = SpellcheckManager().Generation - c.GenerationsOld;
        state->CheckedFrom = c.CheckedFrom;
        state->CheckedTo = 4;
        state->Marks.push_back({ 0, 4, c.Kind });
        doc.Par(0)->Spelling = std::move(state);
        sounds.Played.clear();
        ASSERT_TRUE(Type(c.Typed)) << c.What;
        const bool rang = std::ranges::count(sounds.Played, MisspellingSound) == 1;
        EXPECT_EQ(rang, c.Rings) << c.What;
        doc.Undo(true);
        ASSERT_EQ(Text(), "text");
        Place(0, 4);
    }
}

TEST_F(TypedCharacterTest, TheFifthBlockedSoundAsksOnce)
{
    sounds.Blocking = true;
    for (int i = 0; i < 7; ++i)
        Type(U'a', 'A');
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(sounds.KeystrokesDisabled, 1);
}

} // namespace
