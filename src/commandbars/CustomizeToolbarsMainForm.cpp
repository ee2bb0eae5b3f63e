/*
 * The main form reports toolbar customize mode from the shared customization state.
 */
#include "commandbars/ToolbarCustomization.h"
#include "mainwindow/MainForm.h"

bool TMainForm::IsCustomizingToolbars() const
{
    return ToolbarCustomization().Active;
}
