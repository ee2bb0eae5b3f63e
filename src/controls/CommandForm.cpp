#include "controls/CommandForm.h"

#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "controls/KeyEventInput.h"
#include "foundation/EventGuard.h"
#include "foundation/HotKeyText.h"
#include "foundation/InputState.h"

#include <optional>

#include <QKeyEvent>

namespace {

std::optional<TClipboardMessage> ClipboardMessageOf(const QKeyEvent& event)
{
    if (event.matches(QKeySequence::Cut))
        return TClipboardMessage::Cut;
    if (event.matches(QKeySequence::Copy))
        return TClipboardMessage::Copy;
    if (event.matches(QKeySequence::Paste))
        return TClipboardMessage::Paste;
    if (event.matches(QKeySequence::Delete))
        return TClipboardMessage::Clear;
    return std::nullopt;
}

// Enter and Delete belong to the control that has the focus (a combo box commits, an
// edit deletes); every other key a control left goes to the hot-key manager.
bool OffersToHotKeys(const QKeyEvent& event, const TKeyInput& key)
{
    if (HasDesktopModifier(event) || key.VirtualKey == 0)
        return false;
    return key.VirtualKey != vk::Return && key.VirtualKey != vk::Delete;
}

// Alt with a character key that the window system gave no position for.
bool IsUnnamedAltCharacter(const QKeyEvent& event, const TKeyInput& key)
{
    return key.VirtualKey == 0 && !HasDesktopModifier(event) && !key.RightAltDown &&
           (key.ShiftState & hkAlt) != 0 && event.text().size() == 1 &&
           event.text().at(0).unicode() >= 32;
}

} // namespace

TCommandForm::TCommandForm(QWidget* owner) : QMainWindow(owner) {}

void TCommandForm::keyPressEvent(QKeyEvent* event)
{
    TCommandManager* commandManager = GetCommandManager();
    const std::optional<TClipboardMessage> message = ClipboardMessageOf(*event);
    if (commandManager && message) {
        commandManager->HandleClipboardMessage(*message);
        event->accept();
        return;
    }
    const TKeyInput key = KeyInputOf(*event);
    bool used = false;
    if (OffersToHotKeys(*event, key)) {
        RunGuarded([&] {
            used =
                GetHotKeyManager().KeyDown(key.ShiftState, key.VirtualKey, key.RightAltDown) != 0;
        });
    } else if (IsUnnamedAltCharacter(*event, key)) {
        // No position told: the character names the key through the keyboard layout.
        RunGuarded([&] {
            THotKeyManager& keys = GetHotKeyManager();
            THotKeyMessage message;
            message.ShiftState = key.ShiftState;
            keys.WMSysKeyDown(message);
            message.Character = event->text().at(0).unicode();
            keys.WMSysChar(message);
            used = message.Result != 0;
        });
    }
    if (used) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
