/*
 * Takes the document's window requests and does nothing with them, so a document can run without a
 * real window. A test derives from it and overrides only the requests it watches. The window
 * always reports the same size and state.
 */
#pragma once

#include "model/DocFormServices.h"

#include <functional>

// A document window that does nothing with what the document asks of it; a test
// overrides the few requests it watches.
class TQuietDocWindow : public TDocFormServices
{
public:
    // A fixed 800 by 600 area at the origin, so anything sized from the window gets the same
    // answer each time.
    TPixelRect ClientRect() const override { return { 0, 0, 800, 600 }; }
    void ArrangeControls(const TPixelRect&) override {}
    void SetViewRect(const TPixelRect&) override {}
    void SetScrollBarRange(TScrollBarKind, int32_t, int32_t) override {}
    void UpdateScrollPageSizes() override {}
    void UpdateScrollBars() override {}
    void RefreshRulers() override {}
    void RefreshHorizontalRuler() override {}
    void ScrollWindow(int32_t, int32_t) override {}
    void UpdateWindow() override {}
    // The paint callback is never called, so nothing is drawn.
    void PaintNow(const TRegion&, const std::function<void(TDeviceContext&)>&) override {}
    void HideCaret() override {}
    void ShowCaret() override {}
    void UpdateCaretAllowed() override {}
    void RecreateCaret() override {}
    void CancelDragFeedback() override {}
    void CancelMode() override {}
    // Always shown and in its normal state: Restore, Maximize and BringToFront below change none
    // of these answers.
    bool IsShowing() const override { return true; }
    bool IsMinimized() const override { return false; }
    bool IsMaximized() const override { return false; }
    void Restore() override {}
    void Maximize() override {}
    void BringToFront() override {}
};
