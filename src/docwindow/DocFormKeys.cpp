#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/DocFormCore.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "foundation/InputState.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "io/Encryption.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/TableRow.h"
#include "platform/TickCount.h"
#include "services/KeySounds.h"

#include <algorithm>

namespace {

constexpr int32_t CapsLockSound = 12420;
constexpr int32_t NumLockSound = 12430;

bool IsModifierKey(int32_t key)
{
    return key >= vk::Shift && key <= vk::Menu;
}

bool IsMovementKey(int32_t key)
{
    return key >= vkPageUp && key <= vkDown;
}

bool IsCommandEnabled(int32_t commandId)
{
    TCommandManager* commands = GetCommandManager();
    return commands && commands->IsCommandEnabled(commandId);
}

THotKeyMessage HotKeyMessageOf(const TKeyInput& key)
{
    THotKeyMessage message;
    message.VirtualKey = key.VirtualKey;
    message.ShiftState = key.ShiftState;
    message.RightAltDown = key.RightAltDown;
    message.NumLock = key.NumLock;
    message.Character = key.Character <= 0xFFFF ? static_cast<char16_t>(key.Character) : 0;
    return message;
}

} // namespace

bool TDocFormCore::CommandsBusy()
{
    const TCommandManager* commands = GetCommandManager();
    return commands && (commands->Flags & TCommandManager::cfSearching) != 0;
}

bool TDocFormCore::RunCommand(int32_t commandId)
{
    if (!IsCommandEnabled(commandId))
        return false;
    GetCommandManager()->ExecuteCommand(commandId);
    return true;
}

void TDocFormCore::CNKeyDown(TKeyInput& key)
{
    if (CommandsBusy())
        return;
    const TMainFormServices* mainForm = GetMainForm();
    if (mainForm && mainForm->IsCustomizingToolbars()) {
        THotKeyManager& hotKeys = GetHotKeyManager();
        if (key.VirtualKey == vk::F1 && hotKeys.HelpContext() != 0)
            key.Used = hotKeys.KeyDown(0, vk::F1) != 0;
        return;
    }
    if (!IsUsable())
        return;

    KeyDownPreliminaries(key);
    if (TableOrListKey(key)) {
        key.Used = true;
        return;
    }
    key.Used = GetHotKeyManager().KeyDown(key.ShiftState, key.VirtualKey, key.RightAltDown) != 0;
    if (key.Used)
        return;
    // The typing pop-ups' list keys come here.
    if (ClipNameListKey(key) || RoduzIdodListKey(key)) {
        key.Used = true;
        return;
    }
    if (LockKey(key))
        return;
    key.Used = MovementKey(key);
}

void TDocFormCore::KeyDownPreliminaries(const TKeyInput& key)
{
    const int32_t vk = key.VirtualKey;
    if (IsMovementKey(vk) && m_doc.Flag(dfMultiSelectionOvertype))
        m_doc.EndMultiSelectionOvertype();
    if (!IsModifierKey(vk))
        ++m_keyDownCount;
    TEncryptionManager& entropy = GetEncryptionManager();
    entropy.AddEntropy(static_cast<uint8_t>(vk));
    m_doc.ResetSearchOrigin();
    if (!IsModifierKey(vk))
        m_doc.RestorePreviewedSelection();
    const int64_t now = TickCount();
    if (now != m_lastKeyTick) {
        entropy.AddEntropy(static_cast<uint8_t>(now - m_lastKeyTick));
        m_lastKeyTick = now;
    }
    m_lastKeyDown = vk;
}

bool TDocFormCore::TableOrListKey(const TKeyInput& key)
{
    // Enter of the clip-name and word-completion pop-ups comes first.
    if (ClipNameEnterKey(key) || RoduzIdodEnterKey(key))
        return true;
    const int32_t vk = key.VirtualKey;
    const uint8_t shift = key.ShiftState;
    const int32_t caret = m_doc.Caret.Paragraph;
    const bool selection = m_doc.HasSelection();
    TTextRange table;
    if (vk == vk::Return && !selection && m_doc.IsRowMarkPar(caret) &&
        m_doc.GetTableRange(caret, table)) {
        // Enter on a row end adds a row below it, like it.
        TTableInsertionRequest& request = m_doc.TableInsertion;
        const TTableRow* row = m_doc.GetTableRow(caret);
        const TTableRow* next =
            caret < table.End.Paragraph ? m_doc.GetTableRow(caret + 1) : nullptr;
        request = TTableInsertionRequest {};
        request.Kind = 1;
        request.TableParagraph = caret;
        request.TemplateRowId = row ? row->Id : 0;
        request.BeforeRowId = next ? next->Id : 0;
        m_doc.Perform(TInsertRowOrColumnRequest {});
        // The request is this key's alone: a later insertion fills its own.
        request = TTableInsertionRequest {};
        return true;
    }
    if (vk == vk::Tab && (shift == 0 || shift == skShift) && m_doc.GetTableRange(caret, table)) {
        if (shift == skShift)
            m_doc.GoToPreviousCell(m_doc.Caret.Paragraph);
        else
            m_doc.Perform(TGoToNextCellRequest {});
        return true;
    }
    if (ListLevelKey(key))
        return true;
    if (vk == vk::Back && !selection && m_doc.Caret.Offset == 0 &&
        m_doc.Par(caret)->Format[TParAttr::List] != 0) {
        // The label goes, the text stays: Backspace does not join the paragraph to the
        // one before while it is a list item.
        if (m_doc.CheckStyleControlledList())
            m_doc.Perform(TRemoveListRequest {});
        return true;
    }
    return false;
}

bool TDocFormCore::ListLevelKey(const TKeyInput& key)
{
    if (!GetOptions().Edit.Has(TEditOptions::efTabChangesListLevel) || m_doc.HasSelection() ||
        m_doc.Caret.Offset != 0)
        return false;
    // Only a command that ran uses the key: otherwise Backspace at a paragraph's start
    // still joins it to the one before, and Tab still types a tab.
    if (key.VirtualKey == vk::Back)
        return RunCommand(cmPromoteListItem);
    if (key.VirtualKey == vk::Tab &&
        (IsCommandEnabled(cmPromoteListItem) || IsCommandEnabled(cmDemoteListItem)))
        return RunCommand(cmDemoteListItem);
    return false;
}

bool TDocFormCore::LockKey(const TKeyInput& key)
{
    const int32_t vk = key.VirtualKey;
    if (vk != vk::Capital && vk != vk::NumLock)
        return false;
    if (!key.AutoRepeat) {
        TKeySounds& sounds = GetKeySounds();
        if (sounds.KeystrokeSoundsOn())
            sounds.Play(vk == vk::Capital ? CapsLockSound : NumLockSound, TKeySounds::TInterrupt::No);
        SetFlag(vk == vk::Capital ? dwCapsLockPressed : dwNumLockPressed, true);
    }
    return true;
}

bool TDocFormCore::MovementKey(const TKeyInput& key)
{
    const int32_t vk = key.VirtualKey;
    if (!IsMovementKey(vk)) {
        if (!IsModifierKey(vk))
            m_movement.ForgetGoalColumn();
        return false;
    }
    const uint8_t shift = key.ShiftState;
    if ((shift & skCtrl) && (vk == vkPageUp || vk == vkPageDown)) {
        // Browses by object: the next or previous page, heading, table and so on.
        RunCommand(vk == vkPageUp ? cmPreviousBrowseObject : cmNextBrowseObject);
        return true;
    }
    const bool extending = (shift & skShift) != 0;
    SetFlag(dwShiftExtends, extending);
    TScopeGuard endExtending([this] { SetFlag(dwShiftExtends, false); });
    if (!m_movement.KeyDown(vk, shift))
        return false;
    HideTypingPopups();
    return true;
}

void TDocFormCore::WMKeyDown(TKeyInput& key)
{
    const int32_t vk = key.VirtualKey;
    if (vk < 32 && !IsModifierKey(vk))
        ++m_keyDownCount;
    if (CommandsBusy() || !IsUsable() || key.Used)
        return;
    if (vk == vk::Control) {
        // Ctrl during a drag copies; the drag's cursor and status follow the flag.
        if (Flag(dwPendingDrag) && Flag(dwDropCaretShown))
            SetFlag(dwDragCopies, true);
        // Otherwise the mouse cursor would follow the Ctrl state at once over a selection.
        // Stand-in until the main window re-sends mouse moves: it follows at the next move.
        return;
    }
    if (vk == vk::Escape)
        EscapeKey();
}

void TDocFormCore::EscapeKey()
{
    TScopeGuard after([this] {
        if (m_doc.Flag(dfMultiSelectionOvertype))
            m_doc.EndMultiSelectionOvertype();
        UpdateCaretAllowed();
        SetFlag(dwEscCancelled, false);
    });
    if (Flag(dwEscCancelled))
        return;
    // The clip-name and word-completion pop-ups close first.
    if (ClipNameEscapeKey() || RoduzIdodEscapeKey())
        return;
    if ((Flags & DocFormTrackingStates) != 0) {
        m_doc.DocForm->CancelMode();
        return;
    }
    // The preview starts with a tool of its own (the magnifier); Esc leaves the preview at
    // once rather than first putting that tool away, and the normal view brings back its
    // own tool.
    if (m_doc.PrintPreview != 0) {
        RunCommand(cmPrintPreview);
        return;
    }
    const TMainFormServices* mainForm = GetMainForm();
    if (mainForm && mainForm->MouseTool() != mtNormal) {
        RunCommand(cmFirstMouseMode + mtNormal);
        return;
    }
    if (mainForm && mainForm->IsFullScreen())
        RunCommand(cmFullScreen);
}

void TDocFormCore::WMKeyUp(TKeyInput& key)
{
    // An auto-repeating key sends releases of its own between its presses.
    if (!key.AutoRepeat)
        m_keyDownCount = 0;
    THotKeyManager& hotKeys = GetHotKeyManager();
    if (hotKeys.IsAltNumpadEntryActive() || key.VirtualKey == vk::Menu) {
        // The Alt release that ends an Alt+numpad entry may come as an ordinary key-up.
        THotKeyMessage message = HotKeyMessageOf(key);
        hotKeys.WMSysKeyUp(message);
        key.Used = key.Used || message.Result != 0;
    }
    if (!IsUsable())
        return;
    // Releasing Ctrl makes a copying drag a move again.
    if (key.VirtualKey == vk::Control && Flag(dwPendingDrag) && Flag(dwDragCopies))
        SetFlag(dwDragCopies, false);
}

void TDocFormCore::WMSysKeyDown(TKeyInput& key)
{
    if (CommandsBusy())
        return;
    THotKeyMessage message = HotKeyMessageOf(key);
    GetHotKeyManager().WMSysKeyDown(message);
    key.Used = message.Result != 0;
}

void TDocFormCore::WMSysKeyUp(TKeyInput& key)
{
    if (CommandsBusy())
        return;
    THotKeyMessage message = HotKeyMessageOf(key);
    GetHotKeyManager().WMSysKeyUp(message);
    key.Used = message.Result != 0;
}

void TDocFormCore::WMSysChar(TKeyInput& key)
{
    if (CommandsBusy())
        return;
    THotKeyManager& hotKeys = GetHotKeyManager();
    THotKeyMessage message = HotKeyMessageOf(key);
    hotKeys.WMSysChar(message);
    // A key-down the manager consumed gives no character of its own.
    key.Used = message.Result != 0 || hotKeys.LastKeyConsumed();
}
