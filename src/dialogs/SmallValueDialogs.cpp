#include "dialogs/SmallValueDialogs.h"

bool EditDocumentProperties(TDocProps& /*properties*/)
{
    return false;
}

bool EditPageNumberFormat(TPageNumbering& /*numbering*/)
{
    return false;
}

bool ChoosePasteFormat(int32_t& /*format*/)
{
    return false;
}

bool AskFontScale(int32_t& /*percent*/)
{
    return false;
}

bool ChooseKeyboardLayoutsDialog(int32_t& /*source*/, int32_t& /*target*/)
{
    return false;
}
