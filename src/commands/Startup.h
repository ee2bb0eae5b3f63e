#pragma once

#include <string>

class TOptionsHolder;

// The steps of one run of the program, in the order RunProgram takes them. The program
// fills them with its managers and windows; tests record the order.
class TStartupSteps
{
public:
    virtual ~TStartupSteps() = default;

    // Hands the command line's files to a running instance; true when that instance took
    // over and this process is to end without a window of its own.
    virtual bool HandOverToRunningInstance() = 0;
    // The hot-key overrides from the settings.
    virtual void LoadHotKeys() = 0;
    // The shared document resources, the command manager and its executors.
    virtual void CreateManagers() = 0;
    // The main window with its menus.
    virtual void CreateMainForm() = 0;
    // All options from the settings store, applied to what exists so far.
    virtual void LoadOptions() = 0;
    virtual void ShowMainForm() = 0;
    // The files of the command line, or a new document.
    virtual void OpenStartupDocuments() = 0;
    // Runs until the main window closes; returns the exit code.
    virtual int RunMessageLoop() = 0;
    virtual void StopHotKeys() = 0;
    virtual void SaveOptions() = 0;
    // Frees the windows and managers, the main window last.
    virtual void FreeAll() = 0;
    // What runs whichever way the run ended (temporary files).
    virtual void AfterRun() = 0;
    virtual void ShowException(const std::string& text) = 0;
};

// Runs the program: start-up, the message loop and shut-down in their fixed order. A
// silent abort (EAbort) or a hand-over to a running instance ends the run at once,
// without shut-down and so without saving options; any other failure is shown as
// "Exception:\r%s" and ends the run likewise. AfterRun runs on every path. Returns the
// message loop's exit code, 0 when the loop never ran.
int RunProgram(TStartupSteps& steps);

// Loads the hot-key overrides from section "General" of the holder's store into the hot-key
// manager, and has the holder write them back there at its place in every save.
void LoadHotKeySettings(TOptionsHolder& holder);
