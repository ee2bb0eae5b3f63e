#pragma once

#include "language/HunspellBridge.h"
#include "language/LangStringList.h"
#include "language/RoduzIdodCache.h"
#include "language/SpellcheckLexicon.h"
#include "model/TextPosition.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class TDoc;
struct TTextPosition;
class TPar;
struct TTextSpan;

// The spell checker of one language, described by a description file in the spellcheck
// folder and initialised on first use: its word tables, user dictionaries and the word
// lists it keeps in memory for the program run.
class TSpellchecker
{
public:
    // What a dictionary entry is added as.
    enum TDictionaryKind : int32_t
    {
        dkFixed = 0,
        dkEditable = 1,
        dkEditableCreated = 2, // editable, created empty when its file does not exist
    };

    // One entry of the fixed or editable lexicons: the file and, while initialised, the
    // lexicon that serves it (none when it could not be loaded and was kept for later).
    struct TLexiconEntry
    {
        std::string FileName;
        TSpellcheckLexicon* Lexicon { nullptr };
    };

    // The questions and reports of the program's dialogs. Without them a lexicon that
    // cannot be loaded is kept for a later attempt and write failures go unreported.
    struct TPrompts
    {
        // "Keep the dictionary that could not be loaded?" with its path.
        std::function<bool(const std::string& fileName)> RetainFailedLexicon;
        std::function<void(const std::string& fileName)> ReportWriteError;
    };

    // folder: the spellcheck folder with its trailing "/". generation: the manager's
    // current check generation.
    TSpellchecker(std::string descriptionFile, std::string folder, TLexiconRegistry& registry,
                  int32_t generation = 0);
    ~TSpellchecker();
    TSpellchecker(const TSpellchecker&) = delete;
    TSpellchecker& operator=(const TSpellchecker&) = delete;

    // Reads the description file; sets Described, or clears it when the file cannot be read.
    void LoadDescription();
    // Writes the description file and clears DescriptionChanged. Throws std::system_error
    // naming the file when it cannot be written (DescriptionChanged then stays).
    void SaveDescription();
    // Loads the engine and every lexicon; true when initialised.
    bool Initialize();
    // Releases everything Initialize loaded; changed user dictionaries are written back.
    void Uninitialize();
    // Initialises again, keeping the words ignored so far.
    bool Reload();
    // Adds a dictionary file (bare name or path; it lives in the spellcheck folder).
    // Nothing happens when the file is listed already.
    void AddDictionary(const std::string& fileName, TDictionaryKind kind);
    void RemoveDictionary(int32_t index, bool editable);
    // Empties the verdicts kept by the word check.
    void ClearCaches();
    // The verdict on one word.
    enum TCheckResult : uint8_t
    {
        crCorrect = 0,
        // In the Change-All list; the suggestions hold its replacement.
        crChangeAll = 1,
        crMisspelt = 2,
    };
    // Checks one 8-bit word in the language's code page. langId is the word's own language
    // (its sublanguage may differ from Language). The suggestions, when given, are emptied
    // and receive the Change-All replacement, or for a misspelt word at most six
    // corrections, best first (what AutoCorrect would replace it by leading).
    // position: where the word stands in the active document, when it stands there; a word
    // found right that is the word just typed (IsCountedTypedWord) is counted in
    // RoduzIdodWords.
    TCheckResult CheckWord(std::string_view word, std::vector<std::string>* suggestions, int32_t langId,
                           const TTextPosition* position = nullptr);
    // Raises MaxPhraseSpaces to the number of spaces in a word-list entry (at most 11).
    void NotePhraseLength(std::string_view entry);

    // --- Dictionary actions (language/DictionaryActions.cpp) ---------------------------
    // The 8-bit word, as the check reads it, is taken as correct until the program ends,
    // also after the dictionaries are reloaded.
    void IgnoreAll(std::string_view word);
    // A new, empty user dictionary "My Dictionary N.tlx" with the lowest free N, made the
    // current one; its index, or -1 when it could not be listed.
    int32_t NewUserDictionary();
    // Adds the 8-bit word to user dictionary number index (-1: a new one, which the word
    // goes into) in the form the user gives its capitals. False when the user cancelled or
    // there is no such dictionary.
    bool AddWordToDictionary(std::string_view word, int32_t index);
    // Edits the words of user dictionary number index (-1: a new one) in the word-list
    // editor, the word given in its edit box; true when the user changed the list (OK).
    bool EditDictionary(int32_t index, const std::u16string& initialWord);
    // The user dictionary that additions go to when none is chosen.
    int32_t CurrentUserDictionary { 0 };

    TPrompts Prompts;

    int32_t MaxPhraseSpaces { 3 };
    std::string DescriptionFile;
    bool Described { false };
    bool Initialized { false };
    bool DescriptionChanged { false };
    int32_t Language { 0 };
    bool UsesHunspell { false };
    // The engine over the one fixed lexicon; none while the engine is not running.
    std::unique_ptr<THunspellDictionary> HunspellHandle;
    std::vector<TLexiconEntry> FixedLexicons;
    std::vector<TLexiconEntry> EditableLexicons;
    // Every loaded lexicon in search order.
    std::vector<TSpellcheckLexicon*> LexiconsInUse;
    // The words ignored until the program ends ("Ignore All").
    TSpellcheckLexicon* IgnoreAllLexicon { nullptr };
    // The language's AutoCorrect exception words.
    TSpellcheckLexicon* AutocorrectWordsLexicon { nullptr };
    // The keys of the language's AutoCorrect replacements.
    std::unique_ptr<TSpellcheckLexicon> AutocorrectReplaceLexicon;
    // "Change All" words: misspellings (case-sensitive, sorted), each with the index of
    // its replacement in Replacements.
    std::unique_ptr<TSpellcheckLexicon> ChangeAllLexicon;
    // Words found correct, one list per first byte; byte order.
    std::array<TLangStringList, 256> GoodWordCaches;
    TLangStringList CompoundGoodCache;
    TLangStringList CompoundBadCache;
    // Words CheckWord found misspelt, each after the language it was checked as. A line is
    // checked anew at every keystroke, and the phrase check of each misspelling on it asks
    // about the same neighbours each time.
    std::unordered_set<std::string> MisspeltWordCache;
    // The word characters of the language's code page, one per entry.
    TLangStringList Letters;
    bool RoduzIdodCollectsWords { true };
    std::string RoduzIdodCacheFile;
    TLangStringList RoduzIdodWords;
    TLangStringList RoduzIdodStatistics;
    TLangStringList PriorityWords;
    // English: words that never stand as the second half of a split suggestion.
    TLangStringList NoSplitSecondWords;
    TLangStringList DictionaryCaseCache;
    int32_t CacheGeneration { 0 };
    TLangStringList SingularDeterminers;
    TLangStringList PluralDeterminers;
    // While set, a lexicon entry matches a word only when their cases agree (CaseMatches).
    bool CaseRule { true };

private:
    struct TWordCheck;
    bool LookupWithVariants(std::string_view word, int32_t langId, TWordCheck& check);
    bool LookupWord(std::string_view word, TWordCheck& check);
    // The form of a word the engine accepted that the typed-word counts keep.
    std::string EngineCountedForm(std::string_view word) const;
    // One more use of a correctly typed word (words of fewer than three characters are not
    // counted).
    void CountRoduzIdodWord(std::string_view word);

    void LoadLexicon(std::vector<TLexiconEntry>& list, int32_t index, bool editable);
    void ReleaseLexicon(TSpellcheckLexicon* lexicon);
    TSpellcheckLexicon* MakeMemoryLexicon();
    void FillLetters();
    void FillDeterminers();

    // The Hunspell engine over the one fixed lexicon (its affix file beside it); false when
    // it cannot run.
    bool StartEngine();
    void StopEngine();
    // The typed-word cache beside the description: loaded in the background when the
    // file is there, written back with the description.
    void StartRoduzIdodLoad();
    void SaveRoduzIdodCache();
    // The AutoCorrect exception words of the language that can stand as one word.
    void FillAutocorrectWords();
    // Reads the keys of the language's AutoCorrect replacements into
    // AutocorrectReplaceLexicon when they changed since the last look.
    void RefreshAutocorrectKeys();
    uint32_t AutocorrectKeysVersion { 0 };

    std::string Folder;
    TLexiconRegistry& Registry;
    TRoduzIdodCacheLoad RoduzIdodLoad;
    // The in-memory lexicons in use (ignored words, AutoCorrect words, stand-ins for
    // user dictionaries that could not be read).
    std::vector<std::unique_ptr<TSpellcheckLexicon>> OwnedLexicons;

    // Suggestions for a misspelt word.
public:
    // The list that checks whose suggestions nobody shows pass: filled as found, neither
    // ranked, recased nor cut to the usual six.
    static std::vector<std::string>& ScratchSuggestions();
    // Where the word being checked stands, set for the time of the check by callers that
    // show its suggestions: the quotes around it tell whether a straight double quote
    // inside it is suggested as a typographic one.
    struct TSuggestionContext
    {
        const TPar* Paragraph { nullptr };
        TTextSpan Span;
    };
    TSuggestionContext SuggestionContext;

private:
    struct TSuggestionRun;
    // Fills the list of a misspelt word with at most six corrections, best first.
    // dictionaryForms: what the check put in already as the word's own spellings;
    // negativeHit: a user dictionary rejected the word; isWord: the word look-up.
    void Suggest(std::string_view word, int32_t langId, std::vector<std::string>& list,
                 int32_t dictionaryForms, bool negativeHit,
                 const std::function<bool(std::string_view)>& isWord);

public:
    // --- The word check in context (language/WordCheckInContext.cpp) -------------------
    // Checks a word as the checking features meet it: the user's options that ignore kinds
    // of words, numbers, the cache of words found right (useCache), the English and Dutch
    // contractions and the ligatures. context: where the word stands, when it stands in a
    // document. Suggestions, when given, are filled for a word that is not right, best
    // first, with the word's own apostrophe and ligatures.
    TCheckResult CheckWordInContext(std::string_view word, const TTextSpan* context, bool useCache,
                                    std::vector<std::string>* suggestions, int32_t langId);
    // crCorrect when the word at the span is part of a phrase the dictionaries know ("ad hoc"),
    // or a plural ending written in parentheses after a known word ("book(s)"); else
    // crMisspelt, with the other plural ending among the suggestions where that one is right.
    TCheckResult CheckPhrases(TDoc& doc, const TTextSpan& span, int32_t langId,
                              std::vector<std::string>* suggestions, std::string_view word);
    // The word as the dictionaries write it ("paris" gives "Paris"), kept for the check
    // generation.
    std::string GetDictionaryCase(std::string_view word);

private:
    // postProcess: the suggestions are shown, so they take the word's apostrophe and
    // ligatures; internal look-ups that only read them leave them as the check made them.
    TCheckResult CheckInContext(std::string_view word, const TTextSpan* context, bool useCache,
                                std::vector<std::string>* suggestions, int32_t langId,
                                bool postProcess);

public:
    // Returns once the typed-word cache is loaded (at once when no load runs).
    void WaitForRoduzIdodLoad();
    // Whether the typed-word cache is still being loaded: completion skips it meanwhile.
    bool RoduzIdodLoading() const { return RoduzIdodLoad.Running(); }
    // Text in the default ANSI code page of the spellchecker's language, and back.
    std::string ToAnsi(std::u16string_view text) const;
    std::u16string ToWide(std::string_view text) const;
};
