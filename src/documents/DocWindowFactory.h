#pragma once

#include <memory>

class TDoc;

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
    // Whether the document's window is the active one of the area.
    virtual bool IsActiveWindow(const TDoc& doc) const = 0;
    virtual bool IsMaximized(const TDoc& doc) const = 0;
};
