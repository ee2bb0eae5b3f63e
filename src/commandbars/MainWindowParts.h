#pragma once

class QWidget;
class TCommandBarBand;
class TDoc;
class TDocBar;
struct TListPreviewHost;

// What the command bars and the dialogs ask of the main window, which is built above
// them: its bars, the widget that owns their windows and two of its steps. The main
// window installs itself while it exists.
class TMainWindowParts
{
public:
    virtual ~TMainWindowParts() = default;

    // The main window as a widget: the owner of dialogs, and the window whose state a
    // dialog may change for a while.
    virtual QWidget& Owner() = 0;
    virtual TCommandBarBand& ToolbarBand() const = 0;
    virtual TDocBar& DocumentBar() const = 0;
    // The Control Board, nullptr until it is first needed.
    virtual QWidget* ControlBoard() const { return nullptr; }
    // Runs the command manager's preparation of the main menu again (the hot keys shown
    // after the captions changed).
    virtual void PrepareMenus() = 0;
    // Activates the document's window and gives its view the keyboard focus.
    virtual void FocusDocumentWindow(const TDoc& doc) = 0;
    // A list control offers the "Full preview" button over its items while registered;
    // it is let go when removed or freed.
    virtual void AddListPreviewHost(const TListPreviewHost& /*host*/) {}
    virtual void RemoveListPreviewHost(const QWidget* /*control*/) {}
};

// The main window's parts; nullptr while there is no main window.
TMainWindowParts* GetMainWindowParts();
void SetMainWindowParts(TMainWindowParts* parts);
// The main window as the owner of a dialog; nullptr while there is none.
QWidget* MainWindowOwner();
