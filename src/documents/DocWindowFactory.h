#pragma once

#include "platform/Region.h"

#include <cstdint>
#include <memory>

class TDoc;

// Where a document window stands: its state (0 normal, 1 minimized, 2 maximized) and
// the rectangle it has in the normal state, in document-area pixels.
struct TWindowPlacement
{
    int32_t State { 0 };
    TPixelRect Normal {};
};

// Makes and frees the windows of open documents for the dispatcher. The windows live in
// the user-interface library, which fills this in at start-up; without it documents stay
// windowless (tools, tests).
class TDocWindowFactory
{
public:
    virtual ~TDocWindowFactory() = default;

    // Makes the document's window in the document area and shows it, maximized when
    // asked.
    virtual void CreateWindow(TDoc& doc, bool maximized) = 0;
    // Takes a closed document and frees it once its window is gone: a window reads its
    // document to the end of its life, and the toolkit deletes windows late. With
    // closeWindow the window is closed here, without its close query; without, the window
    // is closing itself already.
    virtual void DestroyWindow(std::unique_ptr<TDoc> doc, bool closeWindow) = 0;
    // Shows and activates the window of a document that keeps its window while it is
    // closed (the Duvave Zidu), making it when there is none yet.
    virtual void ShowWindow(TDoc& doc, bool maximized) = 0;
    // Puts the window of such a document out of sight without freeing it; the next window
    // becomes the active one.
    virtual void HideWindow(TDoc& doc) = 0;
    // Whether the document's window is the active one of the area.
    virtual bool IsActiveWindow(const TDoc& doc) const = 0;
    virtual bool IsMaximized(const TDoc& doc) const = 0;

    // Window placement, for arrangements of several windows (View Side by Side).
    virtual TWindowPlacement GetPlacement(const TDoc& /*doc*/) const { return {}; }
    virtual void SetPlacement(TDoc& /*doc*/, const TWindowPlacement& /*placement*/) {}
    // The document area the windows share, in its own pixels.
    virtual TPixelRect DocumentArea() const { return {}; }
};
