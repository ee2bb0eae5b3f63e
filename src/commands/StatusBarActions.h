#pragma once

#include <cstdint>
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
    // Stand-in until the writing-target dialog is built: a click only clears a reached target.
    virtual void ShowWritingTargetDialog() {}
    // The context menu of the panel (spNone: the bar itself) at the screen point.
    // Stand-in until the main window hands out its pop-up menus: no menu shows.
    virtual void ShowPanelMenu(int32_t /*panel*/, int32_t /*screenX*/, int32_t /*screenY*/) {}
};
