#include "dialogs/IndexDialog.h"

bool EditIndexField(std::u16string& /*instruction*/, bool /*columnsAllowed*/)
{
    return false;
}
