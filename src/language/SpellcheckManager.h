#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
struct TTextRange;

// The keeper of the spell checkers.
// Stand-in until the spell checker is built: holds only what painting relies on so far.
class TSpellcheckManager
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
        cmShownText = 2, // text about to be shown
    };

    bool Paused() const { return (Flags & smPaused) != 0; }

    // Checks the paragraphs of the range now and records what it found in their
    // spelling state.
    // Stand-in until the spell checker is built: records the range as checked, marks nothing.
    void RunCheck(TDoc& doc, int32_t mode, const TTextRange& range);

    // Whether a spell checker serves the language.
    bool HasSpellchecker(int32_t language) const;

    // Checks the word at the document's caret and sets Misspelt to the result.
    // Stand-in until the spell checker is built: finds every word spelt right.
    void CheckWordAtCaret(TDoc& doc);
    // The result of the last CheckWordAtCaret.
    bool Misspelt { false };

    // Stand-in until the spell checker is built: the spell checkers' languages, in list order.
    std::vector<int32_t> SpellcheckerLanguages;

    uint8_t Flags { 0 };
    // Changes whenever spell-check settings or dictionaries change; a paragraph's
    // spelling state of another generation is stale.
    int32_t Generation { 1 };
    // Stand-in until the spell checker is built: the current spellchecker's ignored words.
    std::vector<std::string> IgnoredWords;
};

// The one spell-check manager of the program, made on first use.
TSpellcheckManager& SpellcheckManager();
