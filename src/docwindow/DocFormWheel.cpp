#include "commands/CommandManager.h"
#include "docwindow/TypingPopups.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/HitTest.h"
#include "foundation/CommandNumbers.h"
#include "foundation/InputState.h"
#include "foundation/UserInput.h"
#include "io/Encryption.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <cstdlib>

namespace {

// The keys that decide what the wheel does; any other combination does nothing.
constexpr uint8_t WheelKeys = ssShift | ssCtrl | ssLeft | ssRight;

bool IsCustomizingToolbars()
{
    const TMainFormServices* mainForm = GetMainForm();
    return mainForm && mainForm->IsCustomizingToolbars();
}

// How far one tick of middle-button scrolling moves an axis, for the pointer's distance
// from the origin on it; truncated toward zero, as the integer division does.
int32_t MiddleAutoscrollStep(int32_t distance)
{
    if (std::abs(distance) <= AutoscrollDeadZone)
        return 0;
    return distance * AutoscrollPercent / 100;
}

// 0 before the origin, 1 within the dead zone, 2 beyond it.
int32_t AutoscrollSide(int32_t distance)
{
    if (distance < -AutoscrollDeadZone)
        return 0;
    return distance > AutoscrollDeadZone ? 2 : 1;
}

} // namespace

void TDocFormCore::WMMouseWheel(const TWheelInput& wheel)
{
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(wheel.ShiftState + wheel.X));
    if (!IsUsable())
        return;
    if (!IsCustomizingToolbars()) {
        // A turn the other way starts afresh, or the rest of the earlier one would eat it.
        if ((m_wheelRemainder < 0) != (wheel.Delta < 0))
            m_wheelRemainder = 0;
        m_wheelRemainder += wheel.Delta;
        const int32_t notches = m_wheelRemainder / WheelNotch;
        m_wheelRemainder -= notches * WheelNotch;
        const uint8_t keys = wheel.ShiftState & WheelKeys;
        if (keys == ssCtrl) {
            TCommandManager* commands = GetCommandManager();
            for (int32_t i = 0; commands && i < std::abs(notches); ++i)
                commands->ExecuteCommand(notches > 0 ? cmIncreaseZoom : cmDecreaseZoom);
        } else if (keys == 0 || keys == ssShift) {
            // Turned away from the user, the wheel goes up the document.
            const int32_t direction = notches > 0 ? -1 : 1;
            for (int32_t i = 0; i < std::abs(notches); ++i)
                ScrollByWheelNotch(wheel, direction);
        }
        m_doc.SetFlag(dfSpotlightRepaint, false);
        HideTypingPopups();
    }
    NoteUserInput();
}

void TDocFormCore::ScrollByWheelNotch(const TWheelInput& wheel, int32_t direction)
{
    const auto step = [this](int32_t dy) {
        // A partner shown side by side follows the wheel even when this document is not
        // the active one.
        m_doc.SetFlag(dfWheelScroll, true);
        m_doc.SetScrollY(m_doc.ScrollOrigin.Y + dy);
        m_doc.SetFlag(dfWheelScroll, false);
    };
    const bool byPage = (wheel.ShiftState & ssShift) != 0 || wheel.Lines < 0 ||
                        int64_t { wheel.SmallChange } * wheel.Lines >= wheel.LargeChange;
    if (byPage) {
        step(direction * wheel.LargeChange);
        return;
    }
    for (int32_t line = 0; line < wheel.Lines; ++line)
        step(direction * wheel.SmallChange);
}

// --- Middle-button scrolling --------------------------------------------------------------

void TDocFormCore::StartMiddleAutoscroll(TPixelPoint origin)
{
    EraseAutoscrollOrigin();
    SetFlag(dwMiddleAutoscroll, true);
    m_autoscrollOrigin = origin;
    DrawAutoscrollOrigin();
}

void TDocFormCore::EndMiddleAutoscroll()
{
    EraseAutoscrollOrigin();
    SetFlag(dwMiddleAutoscroll, false);
}

bool TDocFormCore::AutoscrollTick(TPixelPoint pointer)
{
    if (!Flag(dwMiddleAutoscroll) || !IsUsable())
        return false;
    const int32_t dx = MiddleAutoscrollStep(pointer.X - m_autoscrollOrigin.X);
    const int32_t dy = MiddleAutoscrollStep(pointer.Y - m_autoscrollOrigin.Y);
    if (dx == 0 && dy == 0)
        return false;
    const TPixelPoint before = m_doc.ScrollOrigin;
    // The mark stands still in the window while the pixels under it move.
    EraseAutoscrollOrigin();
    m_doc.SetScrollPos({ before.X + dx, before.Y + dy });
    DrawAutoscrollOrigin();
    return m_doc.ScrollOrigin != before;
}

TAutoscrollDirection TDocFormCore::AutoscrollDirection(TPixelPoint pointer) const
{
    TAutoscrollDirection direction;
    direction.Row = AutoscrollSide(pointer.Y - m_autoscrollOrigin.Y);
    const bool fittedZoom = m_doc.ZoomMode >= 1 && m_doc.ZoomMode <= 4;
    const bool sideways =
        !fittedZoom && m_doc.ViewRect.Width() < m_doc.GetDocRect().PageWidthDevice;
    if (sideways)
        direction.Column = AutoscrollSide(pointer.X - m_autoscrollOrigin.X);
    return direction;
}

TPixelRect TDocFormCore::AutoscrollOriginRect() const
{
    const int32_t left = m_autoscrollOrigin.X - AutoscrollMarkOffset;
    const int32_t top = m_autoscrollOrigin.Y - AutoscrollMarkOffset;
    return { left, top, left + AutoscrollMarkSize, top + AutoscrollMarkSize };
}

void TDocFormCore::DrawAutoscrollOrigin()
{
    if (m_autoscrollOriginDrawn)
        return;
    m_autoscrollOriginDrawn = true;
    m_host.InvalidateClientRect(AutoscrollOriginRect());
}

void TDocFormCore::EraseAutoscrollOrigin()
{
    if (!m_autoscrollOriginDrawn)
        return;
    m_autoscrollOriginDrawn = false;
    m_host.InvalidateClientRect(AutoscrollOriginRect());
}

// --- Hints ------------------------------------------------------------------------------------

TDocHint TDocFormCore::CMHintShow(TPixelPoint point, bool capturedElsewhere)
{
    if (!IsUsable() || IsCustomizingToolbars() || m_doc.IsWindowTracking() || capturedElsewhere)
        return {};
    if (const TMainFormServices* mainForm = GetMainForm();
        mainForm && mainForm->MouseTool() != mtNormal)
        return {};
    TDocHitInfo info;
    HitTest(m_doc, point.X, point.Y, info);
    return DocHintAt(m_doc, info);
}
