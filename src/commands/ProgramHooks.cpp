/*
 * Supplies the program's reactions to message dialogs and to option changes as two hook objects,
 * which InstallProgramHooks registers together with the dispatcher settings. Around each message
 * the hooks pause checking as you type, play the event sound, ask the main form to update and have
 * a running edit recreate its caret, and clear the pause when the message is done. Applying
 * options is passed on to the open documents, and a mouse mode change runs the matching command.
 */
#include "commands/ProgramHooks.h"

#include "commands/CommandManager.h"
#include "documents/ApplyOptions.h"
#include "documents/DispatcherSettings.h"
#include "documents/DocDispatcher.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "services/SoundManager.h"

namespace {

class TProgramMessageHooks final : public TMessageHooks
{
public:
    // Checking as you type is paused while the dialog runs, when it is on at all.
    void BeforeMessage() override
    {
        TSpellcheckManager& spellChecker = SpellcheckManager();
        // With the option off the bit is cleared instead, so it never stays set from an earlier
        // message.
        if (GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType)
            spellChecker.Flags |= TSpellcheckManager::smPaused;
        else
            spellChecker.Flags &= static_cast<uint8_t>(~TSpellcheckManager::smPaused);
    }

    void PlayMessageSound(int32_t eventId) override { PlayEventSound(eventId); }

    void AfterMessage() override
    {
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
        // A dialog shown in the middle of an editing step takes the caret away.
        if (TDoc* doc = GetActiveDoc(); doc && doc->Flag(dfOperationRunning))
            doc->SetFlag(dfRecreateCaret, true);
    }

    void MessageDone() override
    {
        SpellcheckManager().Flags &= static_cast<uint8_t>(~TSpellcheckManager::smPaused);
    }
};

class TProgramOptionsEffects final : public TOptionsEffects
{
public:
    void ApplyOptions() override { ApplyOptionsToDocuments(); }

    void SwitchMouseMode(uint8_t mode) override
    {
        if (TCommandManager* commands = GetCommandManager())
            commands->ExecuteCommand(cmFirstMouseMode + mode);
    }
};

} // namespace

void InstallProgramHooks()
{
    // Function-local statics live to the end of the program, so the registered pointers stay valid
    // after this returns, and repeated calls register the same objects.
    static TProgramMessageHooks messageHooks;
    static TProgramOptionsEffects optionsEffects;
    SetMessageHooks(&messageHooks);
    SetOptionsEffects(&optionsEffects);
    InstallDispatcherSettings();
}
