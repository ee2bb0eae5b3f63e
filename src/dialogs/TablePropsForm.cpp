#include "dialogs/TablePropsForm.h"

bool ShowTablePropertiesForm(TDoc& /*doc*/, TRowFormatRequest& /*request*/)
{
    return false;
}
