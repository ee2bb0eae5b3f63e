#include "dialogs/PictureFormatDialog.h"

bool EditPictureFormat(const std::vector<TDocObject*>& /*objects*/,
                       std::vector<TDocObjFormatParams>& /*formats*/)
{
    return false;
}
