#pragma once

#include "foundation/ServiceTable.h"

#include <cstdint>
#include <string>
#include <vector>

// The dialogs that the field, note, index and insert commands open. The user interface
// fills the table at start-up; until a dialog exists its entry answers "cancelled", and
// the enabling rule greys the commands that need it.
// Stand-in until these dialogs are built: every dialog is absent and cancelled.
class TFieldDialogServices
{
public:
    virtual ~TFieldDialogServices() = default;

    virtual bool HasEditFieldDialog() const { return false; }
    // The Field dialog: edits the field type (-1: none preset) and the instructions of
    // the fields it was opened for (one empty instruction for a new field); true on OK.
    virtual bool EditFieldDialog(int32_t& /*fieldType*/,
                                 std::vector<std::u16string>& /*instructions*/)
    {
        return false;
    }
};

inline TFieldDialogServices& GetFieldDialogServices()
{
    return ServiceTable<TFieldDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetFieldDialogServices(TFieldDialogServices* services)
{
    SetServiceTable(services);
}
