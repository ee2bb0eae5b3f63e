#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <optional>

class TDoc;

// The word-completion pop-up: its measures and place, and how the document window reaches
// it. The window itself (docwindow/RoduzIdodPopup.cpp) draws the candidates that
// TSpellcheckManager::RoduzIdodOnChar found.

// Never below 8 points, however small the text at the caret is shown.
inline constexpr int32_t RoduzIdodSmallestFontPoints = 8;
// The font's pixel height for the text at the caret shown zoomedPixels high.
int32_t RoduzIdodFontPixels(int32_t zoomedPixels, int32_t pixelsPerInch);
// An item is as high as its text, and at least one pixel even for a font that measures
// nothing.
int32_t RoduzIdodItemHeight(int32_t textHeight);

struct TRoduzIdodPopupLayout
{
    int32_t Rows { 0 };
    int32_t ListWidth { 0 };
    int32_t ListHeight { 0 };
    int32_t Width { 0 };
    int32_t Height { 0 };
    bool ScrollBar { false };
};
// The list shows at most two fifths of the screen's height; a scroll bar is made room for
// when a quarter of it holds fewer items than there are candidates.
TRoduzIdodPopupLayout LayoutRoduzIdodPopup(int32_t itemHeight, int32_t widestText, int32_t count,
                                           int32_t screenHeight, int32_t scrollBarWidth);

struct TRoduzIdodPlace
{
    int32_t X { 0 };
    int32_t Y { 0 };
    // Above the caret's line: the best candidate goes to the bottom, next to the text.
    bool Above { false };
};
// Screen pixels. caretLine: the caret (its left) on its line (its top and bottom); prefixWidth: how
// far left of the caret the prefix starts, so that the candidates line up with it. shown: the
// top-left of the pop-up while it is visible: at the same top it only ever moves left, not to jump
// while typing.
TRoduzIdodPlace PlaceRoduzIdodPopup(const TPixelRect& caretLine, int32_t prefixWidth, int32_t width,
                                    int32_t height, const TPixelRect& workArea,
                                    std::optional<TPixelPoint> shown);

// The pop-up as the document window's typing and keys reach it. The window installs its
// own; the neutral one never shows anything.
class TRoduzIdodPopupServices
{
public:
    virtual ~TRoduzIdodPopupServices() = default;
    // Shows the manager's candidates for the document's caret, or hides the pop-up when
    // there are none.
    virtual void Show(TDoc& /*doc*/) {}
    // Hides it and forgets the highlighted candidate.
    virtual void Hide() {}
    // Whether it shows the candidates of this document.
    virtual bool ShownFor(const TDoc& /*doc*/) const { return false; }
    // The highlighted candidate's index in the manager's list; -1 when none.
    virtual int32_t Highlighted() const { return -1; }
    // Up and Down move the highlight (wrapping around); whether the key was one of them.
    virtual bool MoveHighlight(int32_t /*virtualKey*/) { return false; }
};

TRoduzIdodPopupServices& RoduzIdodPopup();
void SetRoduzIdodPopup(TRoduzIdodPopupServices* popup);
void ShowRoduzIdodPopup(TDoc& doc);
void HideRoduzIdodPopup();
