/*
 * Tests how typed characters reach the document through the key fixture: which keys and characters
 * become text, how each becomes an undo step with its typing or space mark, how characters outside
 * the typing code page go in, how a multiple selection is overtyped, and how words are
 * spell-checked as they end. TypedCharacterTest turns off undo grouping and AutoCorrect and
 * answers message boxes through a counting presenter. SpellingAsYouTypeTest lists the document
 * with the dispatcher and sets up a small test spellchecker. Both fixtures put back the options
 * they change in their destructors, from copies taken as the fixture is built.
 */
#include "KeyFixture.h"
#include "commands/HotKeys.h"
#include "documents/DocDispatcher.h"
#include "docwindow/TypedKeys.h"
#include "editing/Operation.h"
#include "foundation/HotKeyText.h"
#include "foundation/InputState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/CompoundFragment.h"
#include "model/Par.h"
#include "model/UndoNames.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Counts the message boxes the code under test raises; AnswerQuestion raises it and each
// TypedCharacterTest constructor resets it to zero.
int g_questions = 0;
int32_t g_answer = mrYes;

// Message presenter installed by TypedCharacterTest: instead of showing a dialog it counts the
// question and returns g_answer, so a test can assert how often it was asked.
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
        // AutoCorrect is off as well, so the paragraph holds exactly what was typed.
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        SetMessagePresenter(AnswerQuestion);
        g_questions = 0;
        AddText("text");
        // Laid out before the caret is placed at offset 4, the end of "text", so each typed
        // character is appended.
        Lay();
        Place(0, 4);
    }
    // Removes the presenter, then restores the edit and AutoCorrect options from the copies the
    // members took before the constructor cleared their flags.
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
        // Stops one short of Length() because the paragraph's last code is its end mark, not text;
        // each code is narrowed to char, so only single-byte text reads back as typed.
        for (int32_t i = 0; i + 1 < par.Length(); ++i)
            text.push_back(static_cast<char>(par.CodeAt(i)));
        return text;
    }

private:
    // Member initialisers run before the constructor body, so these hold the options as they were
    // before the fixture changed them.
    TEditOptions m_savedEdit { GetOptions().Edit };
    uint16_t m_savedAutocorrect { GetOptions().Autocorrect.Flags };
};

TEST_F(TypedCharacterTest, ATypedCharacterIsOneTypingStepWithItsGroupingMark)
{
    ASSERT_TRUE(Type(U'x', 'X'));
    EXPECT_EQ(Text(), "textx");
    const TOperation* step = doc.LastStep();
    ASSERT_NE(step, nullptr);
    // A letter marks its step as typing and not as a space.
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
    // Three characters give three steps because undo grouping is off.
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
    // Ctrl and Alt combinations, tab, delete, a C1 control and carriage return: CNChar must leave
    // every one of them unused.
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
    // The entry's own character is refused, and that one refusal clears the Alt+numpad state,
    // which is why the next character types.
    EXPECT_FALSE(Type(U'5'));
    EXPECT_FALSE(GetHotKeyManager().AltNumpadKey());
    EXPECT_TRUE(Type(U'x', 'X'));
    EXPECT_EQ(Text(), "textx");
    THotKeyMessage altUp;
    altUp.VirtualKey = vk::Menu;
    // Alt is released and the active document cleared, so the hot-key manager's state does not
    // carry into later tests.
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
    // One step, named as a symbol insertion rather than as typing.
    EXPECT_EQ(doc.LastStep()->UndoName, unInsertSymbol);
    EXPECT_EQ(doc.LastStep()->Typing, 0);
    // Beyond 16 bits it is taken whole and refused: no step, no half of it.
    EXPECT_TRUE(Type(U'\U0001F600'));
    EXPECT_EQ(doc.History.size(), 1u);
    // Length 6 is the four letters of "text", the one symbol and the end mark, so the emoji left
    // nothing behind.
    EXPECT_EQ(doc.Par(0)->Length(), 6);
    EXPECT_TRUE(Type(U'\u00E9', 0));
    // Offset 5 follows "text" at 0 to 3 and the symbol at 4.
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
    // An ASCII letter and characters that code page 1252 holds, then a character held by 1251 but
    // not by 1252, and ones that map to no byte: beyond 16 bits, a lone surrogate and a CJK
    // character.
    const TCase cases[] = {
        { U'a', 1252, 'a' },     { U'\u00E9', 1252, 0xE9 }, { U'\u20AC', 1252, 0x80 },
        { U'\u0416', 1252, -1 }, { U'\u0416', 1251, 0xC6 }, { U'\U0001F600', 1252, -1 },
        { U'\xD800', 1252, -1 }, { U'\u4E2D', 1252, -1 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.Character));
        const std::optional<uint8_t> byte = CharacterInCodePage(c.Character, c.CodePage);
        // -1 stands for no byte, so one comparison covers both outcomes.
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
    // The ranges cover "t" of paragraph 0 and "ec" at offsets 1 to 3 of "second"; one Z replaces
    // each, giving "Zext" and "sZond".
    ASSERT_TRUE(Type(U'Z', 'Z', skShift));
    EXPECT_EQ(Text(0), "Zext");
    EXPECT_EQ(Text(1), "sZond");
    EXPECT_TRUE(doc.Flag(dfMultiSelectionOvertype));
    EXPECT_EQ(sounds.Played, std::vector<int32_t> { 12125 }) << "one sound for all places";

    doc.Undo(true);
    EXPECT_EQ(Text(0), "text");
    EXPECT_EQ(Text(1), "second");
    // CanUndo false proves that a single step held both replacements.
    EXPECT_FALSE(doc.CanUndo()) << "one undo took every place back";
}

// Typing in a document the program has open, checked as the user types with an English
// spellchecker of a few words; the caret stands after "we saw".
class SpellingAsYouTypeTest : public KeyTest
{
protected:
    static constexpr int32_t English = 1033;
    static constexpr int32_t MisspellingSound = 2180;

    SpellingAsYouTypeTest()
    {
        // AutoCorrect would put some misspellings right before they are judged.
        GetOptions().Autocorrect.Flags &= static_cast<uint16_t>(~TAutocorrectOptions::acAsYouType);
        // The fixture's doc is listed with a Borrowed deleter, and the destructor clears the list
        // before that document is destroyed.
        GetDocDispatcher().Documents.emplace_back(&doc, TDocDeleter::Borrowed());
        // The text carries the spellchecker's language, so its words are judged.
        TParagraphBuilder(Add()).Attr(TCharAttr::Language, English).Text("we saw").End();
        Lay();
        Place(0, 6);
    }
    ~SpellingAsYouTypeTest() override
    {
        GetDocDispatcher().Documents.clear();
        GetOptions().Autocorrect.Flags = m_savedAutocorrect;
    }

    // ASSERT inside a void helper returns only from the helper; the test goes on after a failure.
    void TypeText(const std::string& text)
    {
        for (const char c : text)
            ASSERT_TRUE(Type(static_cast<unsigned char>(c)));
    }
    std::vector<std::string> Misspellings() { return CurrentSpellMarks(doc); }
    int64_t MisspellingSounds() const { return std::ranges::count(sounds.Played, MisspellingSound); }

private:
    TempDir m_dir;
    // Declared after m_dir, so the folder exists before the spellchecker is made; it knows only
    // these four words, so "teh" and "tac" count as misspellings.
    TTestSpellcheckerScope m_spelling { m_dir.Path().string() + "/", English,
                                        { "we", "saw", "the", "cat" },
                                        static_cast<uint16_t>(GetOptions().SpellCheck.Flags2 |
                                                              TSpellCheckOptions::scCheckAsYouType) };
    uint16_t m_savedAutocorrect { GetOptions().Autocorrect.Flags };
};

using TStrings = std::vector<std::string>;

TEST_F(SpellingAsYouTypeTest, AWordIsJudgedWhenTheSeparatorAfterItIsTyped)
{
    TypeText(" teh");
    EXPECT_TRUE(doc.SpellWordTracked);
    // "we saw" takes offsets 0 to 5 and the space 6, so "teh" starts at 7.
    EXPECT_EQ(doc.TrackedWord.Start.Offset, 7);
    EXPECT_EQ(doc.TrackedWord.Length, 3);
    EXPECT_EQ(Misspellings(), TStrings {}) << "a word being typed is not judged";
    EXPECT_EQ(MisspellingSounds(), 0);

    TypeText(" ");
    EXPECT_FALSE(doc.SpellWordTracked);
    EXPECT_EQ(Misspellings(), TStrings { "0:7 teh" });
    EXPECT_EQ(MisspellingSounds(), 1);
    // 11 = 7 + the three letters + the space.
    EXPECT_EQ(doc.Caret.Offset, 11) << "the caret is back after the space";
    EXPECT_FALSE(doc.NoSpellState);

    // A word spelt right ends without a sound; a comma ends a word as a space does.
    TypeText("cat,");
    EXPECT_EQ(Misspellings(), TStrings { "0:7 teh" });
    EXPECT_EQ(MisspellingSounds(), 1);
    TypeText(" tac.");
    // "cat," takes offsets 11 to 14 and the space 15, so "tac" starts at 16.
    EXPECT_EQ(Misspellings(), (TStrings { "0:7 teh", "0:16 tac" }));
    EXPECT_EQ(MisspellingSounds(), 2);
}

TEST_F(SpellingAsYouTypeTest, WithoutCheckingAsYouTypeNoWordIsTrackedOrJudged)
{
    GetOptions().SpellCheck.Flags2 &=
        static_cast<uint16_t>(~TSpellCheckOptions::scCheckAsYouType);
    TypeText(" teh ");
    EXPECT_FALSE(doc.SpellWordTracked);
    EXPECT_EQ(Misspellings(), TStrings {});
    EXPECT_EQ(MisspellingSounds(), 0);
}

TEST_F(TypedCharacterTest, TheFifthBlockedSoundAsksOnce)
{
    sounds.Blocking = true;
    // Seven letters typed while the sound is blocked give one question and one disabling of
    // keystroke sounds; later blocks do not ask again.
    for (int i = 0; i < 7; ++i)
        Type(U'a', 'A');
    EXPECT_EQ(g_questions, 1);
    EXPECT_EQ(sounds.KeystrokesDisabled, 1);
}

} // namespace
