#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TMenuNode;
struct TStatusInfo;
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
    // What a greyed command says about itself in hints (CommandMenus.h's
    // DisabledCommandHint); empty while it is enabled.
    virtual std::string DisabledHint(int32_t commandId);
    // A click on the spelling indicator, which the bar takes only while the program is
    // active and a document is open: the active document's spell check walks on to the
    // next problem and opens the spelling menu there, or starts when it has not yet.
    virtual void SpellStatusClick();
    // Runs the Writing Target dialog that the user interface installed; nothing before.
    virtual void ShowWritingTargetDialog();
    // What a right click on the position panels offers instead of a menu: the names of the
    // active document's bookmarks, in the list's order, for the pop-up string chooser;
    // empty elsewhere, or when the document has none.
    std::vector<std::string> BookmarkChoices(int32_t panel, const TStatusInfo& info);
    // Goes to the bookmark of that index among the choices.
    static void GoToChosenBookmark(int32_t index);
    // Fills the root with the context menu of a right click on the panel (spNone: the bar
    // away from its panels): the language menu on the language panel, the spell-check
    // options on the spell-check panel (not in Print Preview), the writing-time resets on
    // the writing time and speed, and the bar's own menu everywhere else.
    virtual void FillPanelMenu(int32_t panel, const TStatusInfo& info, TMenuNode& menu);
};

// The command whose state a click on the panel depends on: the one it runs, or the Go To
// command whose dialog the position panels open; 0 for the panels that run none.
int32_t StatusPanelCommand(int32_t panel);

// The Writing Target dialog, run modally for the active document; an empty function
// takes it away again.
using TWritingTargetDialogRunner = std::function<void()>;
void SetWritingTargetDialogRunner(TWritingTargetDialogRunner runner);
