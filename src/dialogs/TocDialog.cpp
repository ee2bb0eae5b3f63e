#include "dialogs/TocDialog.h"

bool ShowTOCDialog(TGenerateTOC_Options& /*options*/)
{
    return false;
}
