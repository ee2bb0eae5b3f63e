#pragma once

#include "foundation/ServiceTable.h"

struct TLoadSaveOptions;

// The Backup Files dialog that the Backup Options command opens. The user interface
// fills the table at start-up; until it does, the dialog is absent and cancelled, and the
// command stays disabled.
class TBackupDialogServices
{
public:
    virtual ~TBackupDialogServices() = default;

    virtual bool HasBackupFilesDialog() const { return false; }
    // Edits a copy of the options and copies it back on OK; true on OK.
    virtual bool ShowBackupFilesDialog(TLoadSaveOptions& /*options*/) { return false; }
};

inline TBackupDialogServices& GetBackupDialogServices()
{
    return ServiceTable<TBackupDialogServices>();
}

// nullptr puts back the absent dialog.
inline void SetBackupDialogServices(TBackupDialogServices* services)
{
    SetServiceTable(services);
}
