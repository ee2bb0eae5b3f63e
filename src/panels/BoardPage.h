#pragma once

class QWidget;

// A page of the Control Board. The board makes it when the page is first shown and
// refreshes it after every user-interface update while it shows: a refresh compares the
// active document with what the page shows and touches no widget when nothing changed.
class TBoardPage
{
public:
    virtual ~TBoardPage() = default;

    virtual void RefreshPage() = 0;
    // The control that takes the mouse wheel turned over the page's container.
    virtual QWidget* WheelTarget() = 0;
    // Repaints the page's list (the options changed how it draws).
    virtual void RepaintPage() {}
};

// Whether hovering over the control may preview an item in the active document now:
// previews are on, nothing holds the mouse, the program is active and the control
// enabled; pages that do not preview in a header or footer pass blockedByHeaderFooter.
bool MayPreviewOnHover(const QWidget& control, bool blockedByHeaderFooter);

// Gives a page's list or tree the panel colour as its background; false when it had it
// already (nothing changed).
bool TakePanelColor(QWidget& control);
