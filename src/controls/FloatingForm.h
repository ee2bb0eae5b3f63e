#pragma once

#include "controls/FormEx.h"

#include <cstdint>

// A floating tool window (Find and Replace, overused words) that comes back where the
// user left it, kept wholly on the screen that shows the main window.
class TFloatingNonModalForm : public TFormEx
{
    Q_OBJECT

public:
    static constexpr int32_t NoPosition = INT32_MIN;

    explicit TFloatingNonModalForm(QWidget* owner = nullptr);

    // Status-bar heights between the main window's bottom edge and this window's,
    // where the window first shows when no position is remembered.
    uint8_t DockOffset() const { return m_dockOffset; }
    void SetDockOffset(uint8_t offset) { m_dockOffset = offset; }
    int32_t ShowCount() const { return m_showCount; }
    // The position from the settings, used on the first showing; NoPosition for none.
    int32_t RememberedLeft() const { return m_rememberedLeft; }
    int32_t RememberedTop() const { return m_rememberedTop; }
    void SetRememberedPosition(int32_t left, int32_t top);

    // Shows the window and brings it to the front; nothing while it is visible. The
    // first showing places it.
    void ShowFloating();

private:
    void PlaceFirstTime();

    uint8_t m_dockOffset { 0 };
    int32_t m_showCount { 0 };
    int32_t m_rememberedLeft { NoPosition };
    int32_t m_rememberedTop { NoPosition };
};

// The object name of the main window's status bar, by which tool windows find it.
inline constexpr const char* StatusBarObjectName = "StatusBar";

// Moves a tool window over the main window: centred across it, its bottom edge that
// many status-bar heights above the main window's bottom edge. Without a main window
// the tool window is centred on the work area.
void PlaceAboveStatusBar(QWidget& form, int32_t statusBarHeights);
