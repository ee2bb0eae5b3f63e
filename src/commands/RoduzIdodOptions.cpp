/*
 * Applies the Roduz Idod options straight to the program options and the spell check manager as
 * the dialog's controls change, and works out which controls are usable. Enabling word completion
 * depends on checking as you type and, after asking, may switch that on first.
 */
#include "commands/RoduzIdodOptions.h"

#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "model/MainFormServices.h"

#include <algorithm>

namespace {

constexpr int32_t AskCheckAsYouTypeMessage = 39;

void SetEditFlag(uint16_t flag, bool on)
{
    uint16_t& flags = GetOptions().Edit.Flags;
    flags = static_cast<uint16_t>(on ? flags | flag : flags & ~flag);
}

} // namespace

TRoduzIdodControlStates RoduzIdodControlStates(bool enabled, bool collecting)
{
    // The exclude-encrypted box needs both completion and collecting: enabled true and collecting
    // false leaves Collect and SuggestionLength usable but not ExcludeEncrypted.
    return { .Collect = enabled,
             .ExcludeEncrypted = enabled && collecting,
             .SuggestionLength = enabled };
}

bool SetRoduzIdodEnabled(bool on)
{
    TOptions& options = GetOptions();
    const bool checkingAsYouType =
        (options.SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType) != 0;
    if (on && !checkingAsYouType) {
        const int32_t answer = MessageDialogOptional(
            "The Pelorind Roduz Idod feature needs Spellcheck-As-You-Type (Tools | Options > "
            "Spellcheck) to be active.\r\rDo you want to enable Spellcheck-As-You-Type?",
            mtConfirm, AskCheckAsYouTypeMessage);
        if (answer == mrYes) {
            options.SpellCheck.Flags2 |= TSpellCheckOptions::scCheckAsYouType;
            // The spell check state is reset and every view refreshed, so the views are redrawn
            // with checking on.
            SpellcheckManager().ResetAll();
            if (TMainFormServices* mainForm = GetMainForm()) {
                mainForm->RequestRefreshAllViews();
                mainForm->RequestUpdate();
            }
        } else {
            // Any answer but Yes leaves word completion off.
            on = false;
        }
    }
    SetEditFlag(TEditOptions::efWordCompletion, on);
    return on;
}

void SetRoduzIdodCollecting(bool on)
{
    SpellcheckManager().CollectsTypedWords = on;
}

void SetRoduzIdodExcludeEncrypted(bool on)
{
    SetEditFlag(TEditOptions::efNoCompletionFromEncrypted, on);
}

void SetRoduzIdodSuggestionLength(int32_t length)
{
    // Out-of-range lengths move to the nearest bound: 0 becomes 1, 25 becomes 20.
    GetOptions().Edit.SuggestionAddedLength =
        std::clamp(length, MinRoduzIdodSuggestionLength, MaxRoduzIdodSuggestionLength);
}
