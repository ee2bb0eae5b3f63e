#pragma once

#include "foundation/ServiceTable.h"

// The command-bar dialogs and the envelope printer that the Tools commands open. The user
// interface fills the table at start-up; until a dialog exists its entry answers
// "cancelled", and the command that needs it stays disabled.
// Start-up installs the toolbar customisation dialog and Quick Personalization
// (PersonalizeToolsServices), which also opens the envelope dialog.
class TToolsDialogServices
{
public:
    virtual ~TToolsDialogServices() = default;

    // Creates the toolbar customisation dialog, remembers it as the open customisation
    // dialog and shows it without waiting for it.
    virtual bool HasToolbarCustomization() const { return false; }
    virtual void ShowToolbarCustomization() {}

    // The wizard as started from the menu: no first-run notice at its end.
    virtual bool HasQuickPersonalization() const { return false; }
    virtual void ShowQuickPersonalization() {}

    virtual bool HasEnvelopes() const { return false; }
    virtual void ShowEnvelopes() {}
};

inline TToolsDialogServices& GetToolsDialogServices()
{
    return ServiceTable<TToolsDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetToolsDialogServices(TToolsDialogServices* services)
{
    SetServiceTable(services);
}
