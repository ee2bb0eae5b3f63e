#pragma once

#include "commands/CommandExecutors.h"

#include <cstdint>

class QMdiArea;
class QMdiSubWindow;

// The Window commands (90000-92999) on the document windows of a document area:
// cascade, tiling, Minimize All and its undo, activating a window by its number or from
// the window list, setting the active window's state, and View Side by Side.
class TWindowCommands : public TCommandExecutor
{
public:
    explicit TWindowCommands(QMdiArea& area) : m_area(area) {}

    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;

    // The bodies of 90060 and 90080. Each minimized window carries its mark
    // (MarkMinimizedByMinimizeAll), which its document window answers from too.
    void MinimizeAllDocumentWindows();
    void RestoreMinimizedDocumentWindows();

private:
    // 90400 and 90407: ends the arrangement, or pairs the command's document with the
    // other one (with more documents open, the one the user picks).
    void ViewSideBySide();
    // 90402, 90403 and 90405: the shown pair arranged again, after the orientation.
    void RearrangeSideBySide();
    // The document windows stacked (horizontal) or side by side, each across the area.
    void Tile(bool horizontal);

    QMdiArea& m_area;
};

// Puts the window in a state: 0 normal, 1 minimized, 2 maximized.
void SetSubWindowState(QMdiSubWindow& window, int32_t state);
int32_t SubWindowState(const QMdiSubWindow& window);
