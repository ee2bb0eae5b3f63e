#include "docwindow/DocFormCore.h"

#include "model/Doc.h"

TDocFormCore::TDocFormCore(TDoc& doc, TDocFormHost& host)
    : m_doc(doc), m_host(host), m_movement(doc)
{
}

bool TDocFormCore::IsUsable() const
{
    return !m_destroying && m_doc.DocForm != nullptr;
}

// Stand-ins until the window's layout, scrolling, caret and closing rules are built.
TDocFormControls TDocFormCore::VisibleControls() const
{
    TDocFormControls controls;
    controls.VerScrollBar = controls.HorScrollBar = controls.NavPanel = true;
    return controls;
}

TDocFormBounds TDocFormCore::ControlBounds(const TPixelRect& clientRect,
                                           const TDocFormControls& /*controls*/,
                                           const TDocFormMetrics& metrics) const
{
    TDocFormBounds bounds;
    const int32_t extent = metrics.ScrollBarExtent;
    bounds.VerScrollBar = { clientRect.Right - extent, clientRect.Top, clientRect.Right,
                            clientRect.Bottom - extent };
    bounds.HorScrollBar = { clientRect.Left, clientRect.Bottom - extent,
                            clientRect.Right - extent, clientRect.Bottom };
    return bounds;
}

TPixelRect TDocFormCore::CalcViewRect(const TPixelRect& clientRect,
                                      const TDocFormControls& /*controls*/,
                                      const TDocFormMetrics& metrics) const
{
    return { clientRect.Left, clientRect.Top, clientRect.Right - metrics.ScrollBarExtent,
             clientRect.Bottom - metrics.ScrollBarExtent };
}

TPixelPoint TDocFormCore::ClientToDoc(TPixelPoint point) const
{
    return point;
}

TPixelPoint TDocFormCore::DocToClient(TPixelPoint point) const
{
    return point;
}

bool TDocFormCore::IntersectWithView(TPixelRect& /*rect*/) const
{
    return true;
}

void TDocFormCore::HorScrollBarChange(int32_t position)
{
    m_doc.SetScrollPos({ position, m_doc.ScrollOrigin.Y });
}

void TDocFormCore::VerScrollBarChange(int32_t position, int32_t /*maximum*/)
{
    m_doc.SetScrollY(position);
}

void TDocFormCore::ShowThumbHint(int32_t /*thumbPosition*/) {}

void TDocFormCore::HideThumbHint() {}

bool TDocFormCore::CanShowCaret() const
{
    return true;
}

bool TDocFormCore::UpdateCaretAllowed()
{
    SetFlag(dwCaretAllowed, CanShowCaret());
    return Flag(dwCaretAllowed);
}

TCloseQuestion TDocFormCore::CloseQuestion() const
{
    return TCloseQuestion::Agree;
}
