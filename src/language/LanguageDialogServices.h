#pragma once

#include "foundation/ServiceTable.h"
#include "language/AutocorrectManager.h"

#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TSpellchecker;
struct THyphenationOptions;

// One misspelt or doubled word handed to the spellcheck dialog.
struct TSpellcheckDialogRequest
{
    // The spellchecker that found the word: its dictionaries are offered, and Ignore All,
    // Change All and the additions go to it.
    TSpellchecker* Spellchecker { nullptr };
    // The word's language (the caption names it).
    int32_t Language { 0 };
    // The word, or for a doubled word the pair with what stands between ("the the").
    std::u16string Word;
    // The text around the word (its sentence or line), for the user to see where it stands.
    std::u16string Context;
    // The replacement proposed first: the best suggestion, or the single word of a pair.
    std::u16string Replacement;
    // Best first; ignored for a doubled word, whose one choice is the replacement.
    std::vector<std::u16string> Suggestions;
    bool Doubled { false };
    // Only this word is checked (the spelling pop-up menu's dialog): Ignore is off and
    // Change All offers to check the whole document instead.
    bool OneWord { false };
};

// What the user made of the word.
enum TSpellcheckDialogAnswer : int32_t
{
    sdLeave = 0,   // the word stays (Ignore, Ignore All, added to a dictionary)
    sdReplace = 1, // the word becomes the replacement (Change, Change All)
    sdCancel = 3,  // the check ends
};

// A question about how a word with capitals is written before it joins a user dictionary:
// its three forms and the one chosen.
struct TWordCaseQuestion
{
    int32_t Language { 0 };
    std::u16string Lower;
    std::u16string Capitalized;
    std::u16string Upper;
    // wcLower, wcCapitalized or wcUpper: proposed on the way in, chosen on the way out.
    int32_t Choice { 0 };
    enum : int32_t
    {
        wcLower = 0,
        wcCapitalized = 1,
        wcUpper = 2,
    };
};

// The word list of a user dictionary, edited in the string-list editor.
struct TDictionaryWordsEdit
{
    std::string Caption;
    std::string Label;
    int32_t Language { 0 };
    // Put in the editor's edit box: the word the user was looking at.
    std::u16string InitialWord;
    std::vector<std::u16string> Words;
};

// The language dialogs that commands open. The user interface fills the table at start-up;
// until a dialog exists its entry answers "cancelled", and the commands that need it stay
// disabled.
// Stand-in until the language dialogs are built: every dialog is absent and cancelled.
class TLanguageDialogServices
{
public:
    virtual ~TLanguageDialogServices() = default;

    virtual bool HasChooseLanguageDialog() const { return false; }
    // Lets the user pick a language (a Windows language identifier; NotSet when mixed);
    // true on OK with the choice in language.
    virtual bool ChooseLanguage(int32_t& /*language*/, uint8_t /*flags*/,
                                const std::string& /*caption*/, int32_t /*helpTopic*/)
    {
        return false;
    }

    virtual bool HasDefaultLanguageDialog() const { return false; }
    // The "Default Language" dialog (TDefLangForm), modal.
    virtual void ShowDefaultLanguageDialog() {}

    virtual bool HasOverusedWords() const { return false; }
    // Shows the floating Overused Words window in front on a page (0 as it was, 1
    // repetitions, 2 overlong sentences) and presses that page's Previous (-1) or Next (1)
    // button, or none (0).
    virtual void ShowOverusedWords(int32_t /*page*/, int32_t /*step*/) {}

    // --- Tools commands (commands/ToolsCommands.cpp, SpellingCommands.cpp) ---------------
    // Results of ShowHyphenationOptions.
    enum : int32_t
    {
        hrOk = 0,
        hrCancel = 1,
        hrManual = 2, // the Manual... button: hyphenate word by word with the edited options
    };
    // Edits the hyphenation options for the language.
    virtual bool HasHyphenationOptions() const { return false; }
    virtual int32_t ShowHyphenationOptions(THyphenationOptions& /*options*/, int32_t /*language*/)
    {
        return hrCancel;
    }
    // The manual hyphenation dialog for one word of the language (8-bit text), with its
    // suggested breaks; leftLimit characters stand on earlier lines, the last rightLimit
    // cannot stay on this one. False on Cancel; else true with chosen: the characters before
    // the break the user picked, or -1 (do not hyphenate).
    // Stand-in until the hyphenation dialogs are built: cancelled.
    virtual bool HasManualHyphenationDialog() const { return false; }
    virtual bool ShowManualHyphenation(const std::string& /*word*/, int32_t /*language*/,
                                       const std::vector<int32_t>& /*breaks*/,
                                       int32_t /*rightLimit*/, int32_t /*leftLimit*/,
                                       int32_t& /*chosen*/)
    {
        return false;
    }
    // The AutoCorrect options of the language, with the word in the "Replace" entry when one
    // is given.
    virtual bool HasAutocorrectOptions() const { return false; }
    virtual void ShowAutocorrectOptions(int32_t /*language*/, const std::u16string& /*word*/) {}
    // Runs AutoCorrect over the document's selection or text.
    virtual bool HasRunAutocorrect() const { return false; }
    virtual void RunAutocorrect(TDoc& /*doc*/) {}

    // --- The questions of the interactive AutoCorrect pass ------------------------------
    // The answers of AskAutocorrectConfirmation; caNone while nothing was pressed (only
    // in progress-only mode).
    enum : uint8_t
    {
        caNone = 0,
        caAccept = 1,
        caAcceptAll = 2,
        caAutocorrectAll = 3, // accept this and every later change without asking
        caReject = 4,
        caRejectAll = 5,
        caCancel = 6,
    };
    // Asks about one change of the pass, which the document shows applied: the message
    // describes it, word is the text an exception would take. With progressOnly nothing
    // is asked; the window only lets the user cancel. Without a window nothing is ever
    // asked: every change is taken.
    virtual uint8_t AskAutocorrectConfirmation(const std::u16string& /*message*/,
                                               const std::u16string& /*word*/,
                                               int32_t /*language*/, bool /*progressOnly*/)
    {
        TAutocorrectManager::SetAsked(true);
        return caAutocorrectAll;
    }
    // Around the pass: the beginning makes the confirmation window the only thing the user
    // can work with; the end, also after Cancel, gives the program back.
    virtual void BeginAutocorrectConfirmation() { TAutocorrectManager::BeginConfirmation(); }
    virtual void EndAutocorrectConfirmation() { TAutocorrectManager::EndConfirmation(); }

    // --- Spelling (language/DictionaryActions.cpp and the document check) ---------------
    // Shows one word in the spellcheck dialog; sdReplace with the replacement to put in.
    virtual bool HasSpellcheckDialog() const { return false; }
    virtual int32_t RunSpellcheckDialog(const TSpellcheckDialogRequest& /*request*/,
                                        std::u16string& /*replacement*/)
    {
        return sdCancel;
    }
    // True on OK with question.Choice set. Without the question the word is added as it
    // is written.
    virtual bool HasWordCaseQuestion() const { return false; }
    virtual bool AskWordCase(TWordCaseQuestion& /*question*/) { return false; }
    // True on OK with edit.Words as the user left them.
    virtual bool HasDictionaryEditor() const { return false; }
    virtual bool EditDictionaryWords(TDictionaryWordsEdit& /*edit*/) { return false; }
};

inline TLanguageDialogServices& GetLanguageDialogServices()
{
    return ServiceTable<TLanguageDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetLanguageDialogServices(TLanguageDialogServices* services)
{
    SetServiceTable(services);
}
