#pragma once

#include "foundation/ServiceTable.h"

#include <string>
#include <vector>

// The favourites dialogs that the Add to Favorites and Organize Favorites commands open.
// The user interface fills the table at start-up; until it does, the folder chooser is
// cancelled and Organize Favorites stays disabled.
class TFavoritesDialogServices
{
public:
    virtual ~TFavoritesDialogServices() = default;

    // The folder chooser of Add to Favorites over the folders (relative to the favourites
    // folder, "" for the folder itself, sorted by the caller). On OK the chosen one is
    // stored in the option "LastFavSubfolder"; false when cancelled.
    virtual bool ChooseFavoritesFolder(const std::vector<std::string>& /*folders*/)
    {
        return false;
    }

    virtual bool HasOrganizeFavorites() const { return false; }
    virtual void ShowOrganizeFavorites() {}
};

inline TFavoritesDialogServices& GetFavoritesDialogServices()
{
    return ServiceTable<TFavoritesDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetFavoritesDialogServices(TFavoritesDialogServices* services)
{
    SetServiceTable(services);
}
