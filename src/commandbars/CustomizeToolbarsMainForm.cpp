#include "commandbars/ToolbarCustomization.h"
#include "commands/MainForm.h"

bool TMainForm::IsCustomizingToolbars() const
{
    return ToolbarCustomization().Active;
}
