/*
 * Provides the status bar's default actions, each forwarding to the command manager when one
 * exists and otherwise doing nothing or returning false or empty. It also maps panels to commands
 * and fills right-click menus from resources, using the language history menu for the language
 * panel. It keeps the Writing Target runner in a function-local static that
 * SetWritingTargetDialogRunner replaces.
 */
#include "commands/StatusBarActions.h"

#include "commands/CommandManager.h"
#include "commands/CommandMenus.h"
#include "commands/FieldCommands.h"
#include "commands/StatusBarModel.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MenuResources.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/LangManager.h"
#include "model/VarCommandParam.h"

#include <string_view>
#include <utility>

namespace {

TWritingTargetDialogRunner& WritingTargetDialogRunner()
{
    // Created on first use and empty until a runner is installed.
    static TWritingTargetDialogRunner runner;
    return runner;
}

} // namespace

void SetWritingTargetDialogRunner(TWritingTargetDialogRunner runner)
{
    WritingTargetDialogRunner() = std::move(runner);
}

bool TStatusBarActions::IsCommandEnabled(int32_t commandId)
{
    TCommandManager* manager = GetCommandManager();
    return manager != nullptr && manager->IsCommandEnabled(commandId);
}

void TStatusBarActions::ExecuteCommand(int32_t commandId)
{
    if (TCommandManager* manager = GetCommandManager())
        manager->ExecuteCommand(commandId);
}

void TStatusBarActions::ExecuteVarCommand(int32_t commandId, const TVarCommand_Param& param)
{
    if (TCommandManager* manager = GetCommandManager())
        manager->ExecuteVarCommand(commandId, param);
}

std::string TStatusBarActions::CommandHint(int32_t commandId)
{
    TCommandManager* manager = GetCommandManager();
    // Without a command manager the hint is empty.
    return manager != nullptr ? manager->GetCommandHint(commandId, true, false, true)
                              : std::string();
}

std::string TStatusBarActions::DisabledHint(int32_t commandId)
{
    TCommandManager* manager = GetCommandManager();
    return manager != nullptr ? DisabledCommandHint(*manager, commandId) : std::string();
}

namespace {

void FillResourceMenu(std::string_view resource, TMenuNode& menu)
{
    LoadMenuFromResource(menu, resource);
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(menu);
}

} // namespace

// Panels that run no command get 0: the icons, spelling, writing time, speed and target panels,
// the zoom slider, and any unknown index.
int32_t StatusPanelCommand(int32_t panel)
{
    switch (panel) {
    case spPosition:
    case spLine:
        return cmGoTo;
    case spModified:
        return cmSaveDocument;
    case spInsertMode:
        return cmToggleOverwrite;
    case spLanguage:
        return cmLanguage;
    case spCharsNoSpaces:
    case spCharsWithSpaces:
    case spWords:
    case spFileSize:
        return cmWordCount;
    case spDraftView:
        return cmDraftView;
    case spWrapView:
        return cmDraftWrapView;
    case spPrintLayout:
        return cmPrintLayoutView;
    case spZoom:
        return cmZoomDialog;
    default:
        return 0;
    }
}

std::vector<std::string> TStatusBarActions::BookmarkChoices(int32_t panel,
                                                            const TStatusInfo& info)
{
    TDoc* doc = GetActiveDoc();
    // Only the two position panels offer bookmarks, and only while the info reports some, a
    // document is active and a command manager exists.
    if ((panel != spPosition && panel != spLine) || !info.HasBookmarks || !doc ||
        !GetCommandManager())
        return {};
    return BookmarkListNames(*doc);
}

void TStatusBarActions::GoToChosenBookmark(int32_t index)
{
    if (TCommandManager* commands = GetCommandManager())
        commands->GoToBookmarkByIndex(index);
}

void TStatusBarActions::FillPanelMenu(int32_t panel, const TStatusInfo& info, TMenuNode& menu)
{
    // Cleared first so that every path, including the fall-backs to the bar's menu, starts from an
    // empty menu.
    menu.Children.clear();
    TCommandManager* manager = GetCommandManager();
    switch (panel) {
    case spLanguage:
        // Without a manager or any known language, the language panel falls back to the bar's own
        // menu.
        if (!manager || GetLangManager().Languages().empty())
            break;
        manager->BuildLanguageHistoryMenu(menu, TCommandManager::TLanguageMenuOwner::Toolbar);
        return;
    case spSpelling:
        // In Print Preview the spelling panel gets the bar's own menu.
        if (info.PrintPreview)
            break;
        FillResourceMenu("STATBAR_SPLCHCK", menu);
        return;
    case spWritingTime:
    case spWritingSpeed:
        FillResourceMenu("STATBAR_WRITINGDATA", menu);
        return;
    default:
        break;
    }
    // The fall-back for spNone, for panels without a menu of their own, and for the cases that
    // broke out above.
    FillResourceMenu("STATBAR", menu);
}

void TStatusBarActions::SpellStatusClick()
{
    if (TDoc* doc = GetActiveDoc())
        SpellcheckManager().StatusBarClick(*doc);
}

// While no runner is installed the copy is empty and nothing runs.
void TStatusBarActions::ShowWritingTargetDialog()
{
    // A copy: the dialog may install another runner while it runs.
    if (const TWritingTargetDialogRunner runner = WritingTargetDialogRunner())
        runner();
}
