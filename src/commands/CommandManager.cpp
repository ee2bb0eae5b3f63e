#include "commands/CommandManager.h"

#include "commands/CommandExecutors.h"
#include "commands/EnablingRules.h"
#include "commands/PanelServices.h"
#include "commands/UnbuiltCommands.h"
#include "documents/CommandTarget.h"
#include "foundation/MenuResources.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
#include "language/AutocorrectManager.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <string_view>

namespace {

TCommandManager* g_commandManager = nullptr;

bool IsCustomizingToolbars()
{
    const TMainFormServices* mainForm = GetMainForm();
    return mainForm && mainForm->IsCustomizingToolbars();
}

} // namespace

TCommandManager::TCommandManager() = default;

TCommandManager::~TCommandManager()
{
    if (g_commandManager == this)
        SetCommandManager(nullptr);
}

void TCommandManager::ExecuteCommand(int32_t commandId)
{
    // The input stamp is noted on every path, also for a disabled command.
    const TScopeGuard noteInput([] { NoteUserInput(); });
    if (!PrepareToRun(commandId))
        return;
    if (TCommandExecutor* executor = Executor(CommandRangeOf(commandId)))
        executor->Execute(*this, commandId);
}

bool TCommandManager::PrepareToRun(int32_t commandId)
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->HideTypingPopups();
    if (TDoc* doc = GetCommandTargetDocument())
        doc->RestorePreviewedSelection();
    return IsCommandEnabled(commandId);
}

bool TCommandManager::IsCommandEnabled(int32_t commandId)
{
    return RunEnableTest(commandId, false);
}

bool TCommandManager::IsCommandRuleMet(int32_t commandId)
{
    return !IsVarCommand(commandId) && RunEnableTest(commandId, true);
}

bool TCommandManager::RunEnableTest(int32_t commandId, bool ruleOnly)
{
    if (IsCustomizingToolbars())
        return false;
    ++m_enableTestDepth;
    const TScopeGuard leave([this] { --m_enableTestDepth; });
    if (m_disabledReasons.size() <= static_cast<size_t>(m_enableTestDepth))
        m_disabledReasons.resize(static_cast<size_t>(m_enableTestDepth) + 1, drNoReason);
    TDoc* doc = GetCommandTargetDocument();
    if (doc)
        doc->CollectSelectionFields(255);
    // Value commands and plain ones alike start without a reason, so that a rule that
    // answers false without one never shows a stale or unrelated text.
    SetDisabledReason(drNoReason);
    // Qt delivers keys to the application while the other windows are disabled: while an
    // AutoCorrect pass waits for an answer, a hot key must start no undo, save or second
    // pass. Refused without a reason, so that a refused key stays silent.
    if (TAutocorrectManager::ConfirmationRunning())
        return false;
    TEnableTest test(*this, commandId, doc);
    if (IsVarCommand(commandId))
        return ValueCommandRule(test);
    // An unbuilt command says so before any rule can give a reason that would not hold
    // once the rule's condition is met.
    const bool runnable = HasExecutorFor(commandId);
    if (!ruleOnly && IsUnbuiltCommand(commandId, runnable))
        return test.Fail(drNotAvailableYet);
    if (!IsPlainCommandEnabled(test))
        return false;
    if (runnable || ruleOnly)
        return true;
    // Not run by anything, and not listed as unbuilt: greyed without a reason.
    SetDisabledReason(drNoReason);
    return false;
}

bool TCommandManager::IsPlainCommandEnabled(TEnableTest& test)
{
    const int32_t commandId = test.Id;
    switch (CommandRangeOf(commandId)) {
    case TCommandRange::File:
        return FileAndToolsRule(test);
    case TCommandRange::Edit:
        return EditAndInsertRule(test);
    case TCommandRange::View:
        return ViewRule(test);
    case TCommandRange::Paragraph:
        return ParagraphRule(test);
    case TCommandRange::Font:
        return FontRule(test);
    case TCommandRange::Objects:
        return ObjectsAndTablesRule(test);
    case TCommandRange::Window:
        return WindowRule(test);
    case TCommandRange::Help:
        return HelpRule(test);
    case TCommandRange::None:
        break;
    }
    return commandId != cmMenuSeparator && commandId != cmMenuRowBreak;
}

bool TCommandManager::HasExecutorFor(int32_t commandId) const
{
    const TCommandRange range = CommandRangeOf(commandId);
    if (range == TCommandRange::None)
        return true; // nothing to run: menu-only numbers and the free ranges
    // The items that hold a shared submenu open it and run nothing themselves.
    if (commandId == cmPasteOptions || commandId == cmCellAlignmentMenu)
        return true;
    const TCommandExecutor* executor = Executor(range);
    return executor && executor->Handles(commandId);
}

void TCommandManager::SetDisabledReason(uint8_t code)
{
    if (m_enableTestDepth >= 0)
        m_disabledReasons[static_cast<size_t>(m_enableTestDepth)] = code;
}

uint8_t TCommandManager::DisabledReasonAt(size_t depth) const
{
    if (depth < m_disabledReasons.size())
        return m_disabledReasons[depth];
    return drNoReason;
}

std::string TCommandManager::GetDisabledSentence(const std::string& subject) const
{
    if (DisabledReasonAt(0) == drNotAvailableYet)
        return subject + " is not available yet.";
    const std::string reason = GetDisabledReason();
    if (reason.empty())
        return {};
    return subject + " is currently unavailable because " + reason + ".";
}

std::string TCommandManager::GetDisabledReason() const
{
    const uint8_t code = DisabledReasonAt(0);
    std::string text = DisabledReasonText(code);
    switch (code) {
    case drNoHeadingsToLevel:
    case drCannotDemoteHeading:
        return FillPlaceholder(std::move(text), "%d",
                               std::to_string(GetOptions().View.DocMapLevels + 1));
    case drNoStyleParagraphs:
    case drDefaultStyle:
        return FillPlaceholder(std::move(text), "%s",
                               GetPanelServices().HighlightedStyleName());
    default:
        return text;
    }
}

void TCommandManager::HandleClipboardMessage(TClipboardMessage message)
{
    ExecuteCommand(ClipboardCommand(message));
}

void TCommandManager::CommandClick(int32_t tag, bool fromPopupMenu)
{
    if (fromPopupMenu)
        Flags |= cfFromPopupMenu;
    const TScopeGuard clear([this] { Flags &= ~static_cast<uint32_t>(cfFromPopupMenu); });
    ExecuteCommand(tag);
}

void TCommandManager::SetExecutor(TCommandRange range, TCommandExecutor* executor)
{
    m_executors[static_cast<size_t>(range)] = executor;
}

TCommandExecutor* TCommandManager::Executor(TCommandRange range) const
{
    return m_executors[static_cast<size_t>(range)];
}

int32_t ClipboardCommand(TClipboardMessage message)
{
    switch (message) {
    case TClipboardMessage::Cut:
        return cmEditCut;
    case TClipboardMessage::Copy:
        return cmEditCopy;
    case TClipboardMessage::Paste:
        return cmEditPaste;
    case TClipboardMessage::Clear:
        return cmEditClear;
    }
    return cmEditClear;
}

TCommandManager* GetCommandManager()
{
    return g_commandManager;
}

void SetCommandManager(TCommandManager* commandManager)
{
    g_commandManager = commandManager;
    SetCommandState(commandManager);
}
