#include "commandbars/ToolbarCustomization.h"

TToolbarCustomization& ToolbarCustomization()
{
    static TToolbarCustomization customization;
    return customization;
}
