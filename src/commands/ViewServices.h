#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>

// The windows the View commands reach beyond the document: the zoom and Spotlight
// dialogs, the Control Board and its document map. The user interface fills the table
// at start-up; until one exists its entry answers "absent" or "cancelled", and the
// command that needs it stays disabled.
// Stand-in until the preferences dialogs and the side panels are built: every one is
// absent.
class TViewServices
{
public:
    virtual ~TViewServices() = default;

    virtual bool HasZoomDialog() const { return false; }
    virtual void ShowZoomDialog() {}

    // The Spotlight settings ("Spotlight", "SpotlightH"); false when cancelled.
    virtual bool HasSpotlightSettings() const { return false; }
    virtual bool EditSpotlightSettings() { return false; }

    // The Control Board: whether it has been made and whether it shows now.
    virtual bool HasControlBoard() const { return false; }
    virtual bool IsControlBoardVisible() const { return false; }
    // Lays the board out again after a page was hidden or shown again.
    virtual void LayoutControlBoard() {}
    // Makes the page (0-9) the current one and shows it.
    virtual void ShowControlBoardPage(int32_t /*page*/) {}
    // Repaints the panel of the current page.
    virtual void RepaintControlBoardPage() {}

    // The document map (the Headings page): builds its items again after the levels it
    // shows changed (every open document's map is unselected, the current item list
    // dropped), and repaints them in another font size.
    virtual void RebuildDocMap() {}
    virtual void RefreshDocMap() {}
    // The Headings page's commands on its selected headings (with their hidden
    // descendants): expand or collapse every heading; delete them, with their body text
    // or not; make them body text; select them, with their body text or not; promote (-1)
    // or demote (+1) them; put the shown outline on the clipboard.
    virtual void ExpandDocMap(bool /*expand*/) {}
    virtual void DeleteHeadings(bool /*withText*/) {}
    virtual void ConvertHeadingsToBodyText() {}
    virtual void SelectHeadings(bool /*withText*/) {}
    virtual void ShiftHeadingLevels(int32_t /*delta*/) {}
    virtual void CopyDocMapOutline() {}
};

inline TViewServices& GetViewServices()
{
    return ServiceTable<TViewServices>();
}

// nullptr puts back the absent windows.
inline void SetViewServices(TViewServices* services)
{
    SetServiceTable(services);
}
