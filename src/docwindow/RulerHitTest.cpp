#include "docwindow/Ruler.h"

// Stand-in until the rulers' mouse handling is built: nothing is hit or dragged.

TRulerHit TRuler::HitTest(TPixelPoint /*point*/) const
{
    return {};
}

void TRuler::MouseMove(const TMouseInput& /*input*/) {}
void TRuler::LeftButtonDown(const TMouseInput& /*input*/) {}
void TRuler::LeftButtonUp(const TMouseInput& /*input*/) {}
void TRuler::LeftButtonDoubleClick(const TMouseInput& /*input*/) {}
void TRuler::RightButtonDown() {}
void TRuler::CancelMode() {}

std::u16string TRuler::HintText(TPixelPoint /*point*/, int32_t& reshowMs) const
{
    reshowMs = 0;
    return {};
}

void TRuler::TrackAddTabPreview(const TMouseInput& /*input*/) {}
void TRuler::MouseEnter() {}
void TRuler::MouseLeave() {}
void TRuler::ShowDragHint(int32_t /*coordinate*/) {}
void TRuler::InvertGuideLine(int32_t /*coordinate*/, bool /*thin*/) {}
void TRuler::EraseGuideLines() {}

TTabSelectorAlignment& TabSelector()
{
    static TTabSelectorAlignment alignment = tsLeft;
    return alignment;
}

void RepaintAllRulers() {}
