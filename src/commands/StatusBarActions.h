#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct TVarCommand_Param;

// What the status bar's clicks, hints and menus reach outside the bar. The default runs
// everything through the command manager; the main window may put its own in place.
class TStatusBarActions
{
public:
    virtual ~TStatusBarActions() = default;

    virtual bool IsCommandEnabled(int32_t commandId);
    virtual void ExecuteCommand(int32_t commandId);
    virtual void ExecuteVarCommand(int32_t commandId, const TVarCommand_Param& param);
    // The command's one-line hint with its hot key; empty for an unknown command.
    virtual std::string CommandHint(int32_t commandId);
    // Stand-in until the spell checker's status action is built: a click does nothing.
    virtual void SpellStatusClick() {}
    // Runs the Writing Target dialog that the user interface installed; nothing before.
    virtual void ShowWritingTargetDialog();
    // The context menu of the panel (spNone: the bar itself) at the screen point.
    // Stand-in until the main window hands out its pop-up menus: no menu shows.
    virtual void ShowPanelMenu(int32_t /*panel*/, int32_t /*screenX*/, int32_t /*screenY*/) {}
};

// The Writing Target dialog, run modally for the active document; an empty function
// takes it away again.
using TWritingTargetDialogRunner = std::function<void()>;
void SetWritingTargetDialogRunner(TWritingTargetDialogRunner runner);
