#include "foundation/CommandForm.h"

#include "commands/CommandManager.h"
#include "docwindow/HotKeys.h"
#include "foundation/EventGuard.h"
#include "foundation/InputState.h"
#include "foundation/KeyEventInput.h"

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
    if (OffersToHotKeys(*event, key)) {
        bool used = false;
        RunGuarded([&] {
            used =
                GetHotKeyManager().KeyDown(key.ShiftState, key.VirtualKey, key.RightAltDown) != 0;
        });
        if (used) {
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}
