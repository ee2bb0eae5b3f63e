#pragma once

#include "commands/CommandExecutors.h"

#include <vector>

#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

// The Window commands (90000-92999) on the document windows of a document area:
// cascade, tiling, Minimize All and its undo, activating a window by its number and
// setting the active window's state.
// Stand-in until the window list dialog and View Side by Side are built: 90100 and
// 90400-90407 are not handled, so they stay disabled.
class TWindowCommands : public TCommandExecutor
{
public:
    explicit TWindowCommands(QMdiArea& area) : m_area(area) {}

    bool Handles(int32_t commandId) const override;
    void Execute(TCommandManager& manager, int32_t commandId) override;

    // The bodies of 90060 and 90080.
    void MinimizeAllDocumentWindows();
    void RestoreMinimizedDocumentWindows();
    // Whether Minimize All minimized the window and it has not been restored since.
    bool IsMinimizedByMinimizeAll(const QMdiSubWindow* window) const;

private:
    // A window's state as the commands number it: 0 normal, 1 minimized, 2 maximized.
    struct TRemembered
    {
        QPointer<QMdiSubWindow> Window;
        int32_t State { 0 };
    };

    // The document windows stacked (horizontal) or side by side, each across the area.
    void Tile(bool horizontal);

    QMdiArea& m_area;
    std::vector<TRemembered> m_minimizedByMinimizeAll;
};

// Puts the window in a state: 0 normal, 1 minimized, 2 maximized.
void SetSubWindowState(QMdiSubWindow& window, int32_t state);
int32_t SubWindowState(const QMdiSubWindow& window);
