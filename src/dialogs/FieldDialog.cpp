#include "dialogs/FieldDialog.h"

bool EditFieldDialog(int32_t& /*fieldType*/, std::vector<std::u16string>& /*instructions*/)
{
    return false;
}
