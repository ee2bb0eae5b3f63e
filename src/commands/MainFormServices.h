#pragma once

// What the document engine asks of the main window. The main window lives in the
// user-interface library and registers itself here; the engine never includes it.
class TMainFormServices
{
public:
    virtual ~TMainFormServices() = default;

    // Asks for one refresh of commands, page count and status display at idle time.
    virtual void RequestUpdate() = 0;
    // The full refresh of the user interface, now.
    virtual void UpdateUI() {}
    // Asks for every document view to be arranged and painted again at idle time.
    virtual void RequestRefreshAllViews() {}
    // Asks the document bar to show the active document again.
    virtual void RequestDocumentBarUpdate() {}
    // While the toolbars are being customised, document windows are not activated.
    virtual bool IsCustomizingToolbars() const { return false; }
};

// The main window, or nullptr before it exists and after it is gone.
TMainFormServices* GetMainForm();
void SetMainForm(TMainFormServices* mainForm);
