#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>

class TDoc;
struct THyphenationOptions;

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
    // Walks the document's words, offering hyphenation points under the options.
    virtual bool HasManualHyphenation() const { return false; }
    virtual void RunManualHyphenation(TDoc& /*doc*/, const THyphenationOptions& /*options*/) {}
    // The AutoCorrect options of the language, with the word in the "Replace" entry when one
    // is given.
    virtual bool HasAutocorrectOptions() const { return false; }
    virtual void ShowAutocorrectOptions(int32_t /*language*/, const std::u16string& /*word*/) {}
    // Runs AutoCorrect over the document's selection or text.
    virtual bool HasRunAutocorrect() const { return false; }
    virtual void RunAutocorrect(TDoc& /*doc*/) {}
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
