#pragma once

#include "model/SpellcheckerLanguages.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
struct TTextRange;

// The keeper of the spell checkers.
// Stand-in until the spell checker is built: holds only what painting relies on so far.
class TSpellcheckManager : public TSpellcheckerLanguageSource
{
public:
    // Bits of Flags.
    enum : uint8_t
    {
        smPaused = 0x04, // marks already found stay visible; no new checking starts
    };

    // Check modes of RunCheck.
    enum : int32_t
    {
        ckShownText = 2,             // text about to be shown
        ckReplaceWithSuggestion = 5, // the pop-up word replaced by a suggestion, then on
    };

    // The misspelt or doubled word that the document's spelling pop-up menu is about.
    struct TPopupWord
    {
        std::u16string Word;
        // For a doubled word, the doubled text ("the the").
        std::u16string DoubledText;
        bool Doubled { false };
        TTextPosition Position;
        int32_t Length { 0 };
        int32_t Language { 0 };
        std::vector<std::u16string> Suggestions;

        // What ignoring or adding it takes: the doubled phrase, or the word.
        const std::u16string& Text() const { return Doubled ? DoubledText : Word; }
    };
    TPopupWord PopupWord;

    bool Paused() const { return (Flags & smPaused) != 0; }

    // Checks the paragraphs of the range now and records what it found in their
    // spelling state.
    // Stand-in until the spell checker is built: records the range as checked, marks nothing.
    void RunCheck(TDoc& doc, int32_t mode, const TTextRange& range);

    // The same, with the suggestion of PopupWord that mode ckReplaceWithSuggestion puts in.
    // Stand-in until the spell checker is built: replaces nothing, records the range as checked.
    void RunCheck(TDoc& doc, int32_t mode, const TTextRange& range, int32_t replacement);

    // Adds the word to user dictionary number `dictionary` of the current spell checker; -1
    // makes a new dictionary first.
    // Stand-in until the spell checker is built: the dictionaries are word lists in memory.
    void AddWordToDictionary(const std::u16string& word, int32_t dictionary);
    std::vector<std::vector<std::u16string>> UserDictionaries;
    // Opens user dictionary number `dictionary` in the word-list editor, the word entered.
    // Stand-in until the word-list editor is built: remembers what it would show.
    void EditDictionary(int32_t dictionary, const std::u16string& initialWord);
    int32_t EditedDictionary { -1 };
    std::u16string EditorInitialWord;

    // Whether the current spell checker collects the words the user types for Roduz Idod.
    // Stand-in until the spell checker is built: a switch that nothing reads yet.
    bool CollectsTypedWords { true };
    // Starts the spell checking of every document afresh.
    void ResetAll() { ++Generation; }

    // Whether a spell checker serves the language.
    bool HasSpellchecker(int32_t language) const;

    // Checks the word at the document's caret and sets Misspelt to the result.
    // Stand-in until the spell checker is built: finds every word spelt right.
    void CheckWordAtCaret(TDoc& doc);
    // The result of the last CheckWordAtCaret.
    bool Misspelt { false };

    // Stand-in until the spell checker is built: the spell checkers' languages, in list order.
    std::vector<int32_t> SpellcheckerLanguages;
    const std::vector<int32_t>& ServedLanguages() const override { return SpellcheckerLanguages; }

    uint8_t Flags { 0 };
    // Changes whenever spell-check settings or dictionaries change; a paragraph's
    // spelling state of another generation is stale.
    int32_t Generation { 1 };
    // Stand-in until the spell checker is built: the current spellchecker's ignored words.
    std::vector<std::string> IgnoredWords;
};

// The one spell-check manager of the program, made on first use.
TSpellcheckManager& SpellcheckManager();
