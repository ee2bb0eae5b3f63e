#pragma once

#include "language/LangStringList.h"
#include "language/SpellcheckLexicon.h"
#include "model/SpellcheckerLanguages.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TDoc;
class TSpellchecker;

// A word as the word finder returns it: where it stands, and whether it is left unchecked
// (an Internet or file address, when the options say to ignore those).
struct TWordSpan : TTextSpan
{
    bool NotToBeChecked { false };
};

// The misspelt or doubled word at the caret, as the last check there left it: what the
// spelling pop-up menu, the status bar and the spelling commands are about.
struct TMisspeltWordAtCaretPos
{
    TWordSpan Span;
    // The same word as a range of the document.
    TTextRange Range;
    // The spellchecker that checked it; none when no spellchecker serves its language.
    TSpellchecker* Spellchecker { nullptr };
    std::u16string Word;
    // For a doubled word: the word before it, the spaces between and the word ("the the").
    std::u16string DoubledText;
    int32_t Language { 0 };
    bool Misspelt { false };
    bool Doubled { false };
    bool NoSpellchecker { false };
    // Best first.
    std::vector<std::u16string> Suggestions;

    // What ignoring or adding it takes: the doubled phrase, or the word.
    const std::u16string& Text() const { return Doubled ? DoubledText : Word; }
};

// The one registry of spellcheckers: one per description file of the spellcheck folder.
// It answers which spellchecker serves a language, initialises one on first use and drops
// one that cannot start, and makes every earlier verdict stale when dictionaries or
// options change.
class TSpellcheckManager : public TSpellcheckerLanguageSource
{
public:
    // Bits of Flags.
    enum : uint8_t
    {
        smRestartRequest = 0x01,    // the one-word check asks for the whole document after it
        smWildcard = 0x02,          // the word look-up runs the wildcard search
        smPaused = 0x04,            // marks already found stay visible; no new checking starts
        smLigaturesReplaced = 0x08, // the last word had its ligatures replaced for checking
    };

    // Check modes of RunCheck.
    enum : int32_t
    {
        ckInteractive = 0,           // the Spellcheck command: the dialog for each misspelling
        ckBackground = 1,            // a background slice from the document's position
        ckShownText = 2,             // text about to be shown
        ckNextMisspelling = 3,       // the caret to the end of the next misspelling
        ckNextUnsupported = 4,       // the caret to the next word without spellchecker
        ckReplaceWithSuggestion = 5, // the selected word replaced by a suggestion
    };

    TSpellcheckManager();
    ~TSpellcheckManager() override;
    TSpellcheckManager(const TSpellcheckManager&) = delete;
    TSpellcheckManager& operator=(const TSpellcheckManager&) = delete;

    // Lists a spellchecker for every description file ("*.ozc") of the user's spellcheck
    // folder and its subfolders, in place of those listed so far. A description whose
    // language is 0, missing or unreadable lists nothing.
    void LoadSpellcheckers();
    // The same over a given folder (with its trailing "/").
    void LoadSpellcheckers(const std::string& folder);
    // Empties the list (waiting for the typed-word caches being loaded), so that the folder
    // can change before the spellcheckers are listed again.
    void UnloadSpellcheckers();
    // Appends a listed spellchecker (its description is read on demand).
    TSpellchecker& AddSpellchecker(const std::string& descriptionFile, int32_t language);
    const std::vector<std::unique_ptr<TSpellchecker>>& Spellcheckers() const
    {
        return m_spellcheckers;
    }

    // Whether a spellchecker serves the language. Reads descriptions not read yet; never
    // initialises and never reports.
    bool HasSpellchecker(int32_t language) const;
    // The spellchecker of the language, falling back to a related variety where one
    // serves. With initialize the result is initialised; one that cannot be read or
    // started is reported once and dropped for the rest of the run.
    TSpellchecker* FindSpellchecker(int32_t language, bool initialize);

    // Makes every verdict so far stale: a new generation, the background check of every
    // open document restarted, the spellcheckers' word caches emptied.
    void ResetAll();
    // Reloads every spellchecker's dictionaries, then ResetAll and the active document's
    // marks repainted.
    void ReloadAll();
    // Waits until no spellchecker loads its typed-word cache any more.
    void WaitForRoduzIdodLoads();

    // The unit the spell check takes at a document position (language/WordFinder.cpp):
    // a hyphenated word whole or the part at the position, a word split at a line end
    // whole, an abbreviation with its dot, one side of an elision, an address left
    // unchecked; length 0 when there is none. language: the language it is checked in.
    TWordSpan GetWordAt(TDoc& doc, const TTextPosition& position, int32_t& language);

    bool Paused() const { return (Flags & smPaused) != 0; }

    // Walks the document word by word as the mode says (language/DocumentSpellCheck.cpp):
    // marks misspellings into the paragraphs' spelling state (background, shown text),
    // moves the caret to the next problem, or asks the user about each misspelling. range:
    // what mode ckShownText checks; the other modes take their ranges themselves.
    void RunCheck(TDoc& doc, int32_t mode, const TTextRange& range);
    // Mode ckReplaceWithSuggestion: the selected word becomes the text.
    void RunCheck(TDoc& doc, int32_t mode, const TTextRange& range,
                  const std::u16string& replacement);
    // The same with a suggestion of WordAtCaret by its index.
    void RunCheck(TDoc& doc, int32_t mode, const TTextRange& range, int32_t replacement);
    // The marks a check of modes ckBackground and ckShownText made, the changes of
    // ckInteractive; whether ckNextMisspelling or ckNextUnsupported found something.
    int32_t LastCheckCount { 0 };
    bool LastCheckFound { false };
    // Set while the spelling pop-up menu's dialog checks the one word selected: the check
    // ends with it, without the remainder or the completion report.
    bool OneWordCheck { false };

    // Examines the word at the document's caret, or the word just before it, into
    // WordAtCaret (language/LiveSpelling.cpp): its span and text, its spellchecker or
    // none, whether it is misspelt with the suggestions, and whether it doubles the word
    // before it. Starts the check of a document not checked yet.
    void CheckWordAtCaret(TDoc& doc);
    // A click on the status bar's spelling indicator (language/LiveSpelling.cpp): judges
    // the word being typed, walks from the caret to the next misspelling (or word without
    // spellchecker) and opens the document window's menu there (true), or starts the
    // check of a document not checked yet.
    bool StatusBarClick(TDoc& doc);

    // The dictionary actions of a spellchecker (see TSpellchecker), each followed by a new
    // generation and the active document's marks repainted when it changed anything.
    void IgnoreAll(TSpellchecker& spellchecker, const std::u16string& text);
    int32_t NewUserDictionary(TSpellchecker& spellchecker);
    bool AddWordToDictionary(TSpellchecker& spellchecker, const std::u16string& text,
                             int32_t dictionary);
    bool EditDictionary(TSpellchecker& spellchecker, int32_t dictionary,
                        const std::u16string& initialWord);

    // The same for the spellchecker of the word at the caret; without one nothing happens
    // (-1, false).
    // Its user dictionaries, in its order.
    std::vector<std::string> UserDictionaryFiles() const;
    int32_t NewUserDictionary();
    bool AddWordToDictionary(const std::u16string& text, int32_t dictionary);
    void EditDictionary(int32_t dictionary, const std::u16string& initialWord);
    // The dictionary and word of the last editing request.
    int32_t EditedDictionary { -1 };
    std::u16string EditorInitialWord;
    void IgnoreAll(const std::u16string& text);
    // Whether any spellchecker holds words ignored that way, and forgetting them all.
    bool HasIgnoredWords() const;
    void ClearIgnoredWords();

    // Whether the words the user types are learnt for completion (RoduzIdodCollect).
    bool CollectsTypedWords { true };

    // --- Word completion (language/RoduzIdodCandidates.cpp, RoduzIdodLearning.cpp) ---
    // Rebuilds RoduzIdodCandidates for the text before the caret of the document: empty
    // when nothing is to be offered (completion off, a selection, a caret too near the
    // paragraph's start, no typed words for the language).
    void RoduzIdodOnChar(TDoc& doc);
    // Learns a finished word: the word with the one and the two words typed before it
    // (the word alone at a paragraph's start) are counted in the spellchecker's statistics.
    void RoduzIdodCollect(TDoc& doc, const TTextRange& range, TSpellchecker& spellchecker);
    // The highlighted candidate was taken (its index in RoduzIdodCandidates): its use
    // counts twice, the shorter texts it begins with at a word's end once less.
    void RoduzIdodAccepted(int32_t candidate);

    // The languages of the listed spellcheckers, in list order.
    const std::vector<int32_t>& ServedLanguages() const override;

    // How a failure to start is shown; ShowError when unset.
    std::function<void(const std::string& text)> ReportError;

    // Paragraph spell states and dictionary-case caches of another generation are stale.
    // Only grows.
    int32_t Generation { 0 };
    uint8_t Flags { 0 };
    // While set, every word is checked with it whatever its language (the language
    // detection pass).
    TSpellchecker* ForcedSpellchecker { nullptr };
    // The lexicons the spellcheckers share.
    TLexiconRegistry Lexicons;
    TMisspeltWordAtCaretPos WordAtCaret;
    // Completion candidates of the word being typed, best first (each with its entry in
    // the spellchecker's RoduzIdodWords, -1 for one from the other English variant's
    // list), the spellchecker whose lists gave them and the typed text they complete.
    TLangStringList RoduzIdodCandidates;
    TSpellchecker* RoduzIdodSpellchecker { nullptr };
    TWordSpan RoduzIdodPrefix;

private:
    // Mode ckInteractive of RunCheck.
    void RunInteractiveCheck(TDoc& doc);
    // Mode ckBackground of RunCheck: slices from the document's background position on,
    // for a few milliseconds of the tick clock or up to the body's end.
    void RunBackgroundSlices(TDoc& doc, const TTextRange& body);
    // The spellchecker of exactly that id, the one listed last first.
    TSpellchecker* FindExact(int32_t language, bool initialize);
    // Initialises it when it is not yet; false when that fails (it is dropped then).
    bool StartOrDrop(TSpellchecker& spellchecker);
    // Reports the spellchecker once per run and takes it out of the list.
    void Drop(TSpellchecker& spellchecker);
    // Clears every reference to a spellchecker that goes.
    void Forget(const TSpellchecker* spellchecker);
    void RepaintActiveMarks();

    std::vector<std::unique_ptr<TSpellchecker>> m_spellcheckers;
    // Description files already reported as failing this run.
    std::set<std::string> m_reported;
    mutable std::vector<int32_t> m_served;
};

// The one spell-check manager of the program, made (and its spellcheckers listed) on first
// use.
TSpellcheckManager& SpellcheckManager();
// The manager when it has been made, without making it.
TSpellcheckManager* ExistingSpellcheckManager();
// Frees the manager and what goes with it; the next SpellcheckManager makes a new one. The
// shut-down sequence calls it.
void FreeSpellcheckGlobals();
