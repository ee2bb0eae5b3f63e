#pragma once

#include "language/LanguageDialogServices.h"

#include <cstdint>
#include <string>
#include <vector>

class TSpellcheckManager;

// The rules of the spellcheck dialog for one word: what its controls show, how the
// replacement field steers the suggestion list, and what each button does to the
// spellchecker and to the answer. The window only shows this state and passes clicks on.
class TSpellcheckFormCore
{
public:
    // Button tags.
    enum TButton : int32_t
    {
        btChange = 0,
        btChangeAll = 1,
        btIgnore = 2,
        btIgnoreAll = 3,
        btAddWord = 4,
        btAddReplacement = 5,
        btEditDictionary = 6,
        btCancel = 7,
    };
    // What the window does after a click.
    enum TOutcome : int32_t
    {
        ocStay = 0,
        ocCloseOk = 1,
        ocCloseCancel = 2,
    };
    // Both edit fields take at most this many characters.
    static constexpr int32_t MaxTextLength = 63;

    TSpellcheckFormCore(TSpellcheckManager& manager, const TSpellcheckDialogRequest& request);

    // --- What the controls show --------------------------------------------------------
    std::string Caption;
    std::string WordLabel;
    std::u16string Word;
    std::u16string Replacement;
    std::vector<std::u16string> ListItems;
    // False for "(no suggestions)": the list is greyed and its item cannot be chosen.
    bool ListEnabled { false };
    int32_t Selected { -1 };
    bool IgnoreEnabled { true };
    // The user dictionaries by name, the chosen one (-1 none) and whether they are offered.
    std::vector<std::string> Dictionaries;
    int32_t Dictionary { -1 };
    bool DictionariesEnabled() const { return !Dictionaries.empty(); }
    // Set when a button wants the replacement field focused.
    bool FocusReplacement { false };

    struct THints
    {
        std::string Change;
        std::string ChangeAll;
        std::string Ignore;
        std::string IgnoreAll;
        std::string AddWord;
        std::string AddReplacement;
    };
    // Line breaks are "\r".
    THints Hints() const;

    // --- What the user does ------------------------------------------------------------
    // The replacement field edited.
    void SetReplacement(const std::u16string& text);
    // A suggestion clicked: it becomes the replacement.
    void ChooseSuggestion(int32_t index);
    // Up, Down, Page Up, Page Down, Home and End typed in the replacement field move the
    // list's selection (pageRows rows for a page) and take its item as the replacement.
    // False for other keys and while the list is greyed: the field handles those.
    bool SteerList(int32_t virtualKey, int32_t pageRows);
    TOutcome Click(int32_t button);

    // The dialog's answer once closed: sdCancel when cancelled, else the buttons' answer.
    int32_t Result(bool cancelled) const { return cancelled ? sdCancel : m_answer; }
    // When the dialog closes: the chosen dictionary becomes the spellchecker's current one.
    void Finish();

private:
    // Makes sure a user dictionary can be chosen, offering to make one.
    bool EnsureDictionary();
    void RefreshDictionaries();
    void AddChangeAllPair();

    TSpellcheckManager& m_manager;
    TSpellcheckDialogRequest m_request;
    int32_t m_answer { sdLeave };
};
