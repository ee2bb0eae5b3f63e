/*
 * Drives one run of the program through the TStartupSteps interface in a fixed order, and
 * registers a hook so the hot-key overrides are loaded from and saved to the settings store.
 */
#include "commands/Startup.h"

#include "commands/HotKeys.h"
#include "foundation/Abort.h"
#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"

#include <exception>

int RunProgram(TStartupSteps& steps)
{
    int exitCode = 0;
    try {
        // A hand-over is thrown as EAbort so that it takes the same silent exit and skips every
        // later step.
        if (steps.HandOverToRunningInstance())
            throw EAbort();
        steps.LoadHotKeys();
        steps.CreateManagers();
        steps.CreateMainForm();
        steps.LoadOptions();
        steps.ShowMainForm();
        steps.OpenStartupDocuments();
        // exitCode is set only here, so any exception thrown earlier leaves it at 0.
        exitCode = steps.RunMessageLoop();
        // The shut-down steps run only after the loop returns normally; an exception from the loop
        // skips them.
        steps.StopHotKeys();
        steps.SaveOptions();
        steps.FreeAll();
    } catch (const EAbort&) {
        // Expected endings (a hand-over, a cancelled one-shot mode) say nothing.
    } catch (const std::exception& error) {
        steps.ShowException(std::string("Exception:\r") + error.what());
    }
    // A failure in the deferred clean-up has nobody left to tell.
    try {
        steps.AfterRun();
    } catch (const std::exception&) {
    }
    return exitCode;
}

void LoadHotKeySettings(TOptionsHolder& holder)
{
    TSettingsStorage& store = holder.Storage();
    store.OpenSection("General");
    GetHotKeyManager().LoadSettings(store);
    // The save hook reopens "General" itself, because it runs later, against whatever section the
    // store is in at save time.
    holder.SetHook(TSettingsHook::HotKeys, { {}, [](TSettingsStorage& target) {
                                                target.OpenSection("General");
                                                GetHotKeyManager().SaveSettings(target);
                                            } });
}
