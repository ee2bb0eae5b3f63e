#include "dialogs/IndexEntryDialog.h"

#include "commands/FieldDialogServices.h"

// Stand-in until the index entry dialog is built: cancelled.
int32_t EditIndexEntry(std::u16string&, int32_t)
{
    return TFieldDialogServices::IndexEntryCancelled;
}
