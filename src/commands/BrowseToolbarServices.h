#pragma once

#include "foundation/ServiceTable.h"

// The floating toolbar that picks the browse object, beside the document window's
// browse-object button. The main window fills the table; it creates the toolbar on first
// use, places it left of the button (kept above the work area's bottom) and shows it
// without taking the focus. Absent until the main window installs its own.
class TBrowseToolbarServices
{
public:
    virtual ~TBrowseToolbarServices() = default;

    virtual bool HasBrowseToolbar() const { return false; }
    // Shows the toolbar by the button and refreshes its buttons.
    virtual void ShowBrowseToolbar() {}
    virtual void HideBrowseToolbar() {}
};

inline TBrowseToolbarServices& GetBrowseToolbarServices()
{
    return ServiceTable<TBrowseToolbarServices>();
}

// nullptr puts back the absent toolbar.
inline void SetBrowseToolbarServices(TBrowseToolbarServices* services)
{
    SetServiceTable(services);
}
