#include "foundation/CommandForm.h"

#include "commands/CommandManager.h"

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
    QMainWindow::keyPressEvent(event);
}
