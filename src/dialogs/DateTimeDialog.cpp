#include "dialogs/DateTimeDialog.h"

bool ChooseDateTimeFormat(int32_t& /*language*/)
{
    return false;
}

bool EditDateTimeFormat(std::u16string& /*format*/, bool /*timeOnly*/, int32_t /*language*/)
{
    return false;
}
