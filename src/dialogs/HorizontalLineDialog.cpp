#include "dialogs/HorizontalLineDialog.h"

bool EditHorizontalLine(TDocObjFormatParams& /*params*/, int32_t /*availableWidth*/)
{
    return false;
}
