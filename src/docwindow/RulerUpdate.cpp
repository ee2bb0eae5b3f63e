#include "docwindow/Ruler.h"

#include "docwindow/DocFormCore.h"

// Stand-in until the rulers' snapshot, layout and painting are built: nothing is shown.

TRuler::TRuler(TDocFormCore& window, TRulerHost& host, bool vertical)
    : Vertical(vertical), m_window(window), m_host(host)
{
}

TDoc& TRuler::Document() const
{
    return m_window.Document();
}

void TRuler::UpdateFromDocument() {}

void TRuler::Render(const TRulerState& state)
{
    State = state;
}

void TRuler::Paint() {}

bool TRuler::StatesEqual(bool /*vertical*/, const TRulerState& /*a*/, const TRulerState& /*b*/)
{
    return false;
}

void TRuler::GetColumnOffsets(int32_t& leftPx, int32_t& rightPx, int32_t& widthTwips) const
{
    leftPx = rightPx = widthTwips = 0;
}

const TRulerMetrics& RulerMetrics()
{
    static const TRulerMetrics metrics;
    return metrics;
}

void ScaleRulerMetrics(int32_t /*screenPixelsPerInch*/) {}
