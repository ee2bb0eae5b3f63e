#pragma once

#include "foundation/ServiceTable.h"

#include <string>
#include <vector>

// The document file dialogs that commands open. The user interface fills the table at
// start-up; until a dialog exists its entry answers "cancelled", and the enabling rule
// greys the commands that need it.
// Stand-in until the document file dialogs are built: every dialog is absent and cancelled.
class TDocumentDialogServices
{
public:
    virtual ~TDocumentDialogServices() = default;

    virtual bool HasPictureOpenDialog() const { return false; }
    // The main window's picture-open dialog: the chosen files in their order, none when
    // cancelled. With an initial folder the dialog starts there with its file name
    // cleared; without one and without a remembered file name, in the pictures folder.
    virtual std::vector<std::string> ShowPictureOpenDialog(const std::string& /*initialFolder*/)
    {
        return {};
    }
};

inline TDocumentDialogServices& GetDocumentDialogServices()
{
    return ServiceTable<TDocumentDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetDocumentDialogServices(TDocumentDialogServices* services)
{
    SetServiceTable(services);
}
