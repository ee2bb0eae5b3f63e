#include "commandbars/ToolbarPopupMenus.h"

#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"

// Stand-in until the toolbar menus are built: no menu drops, keys pass.
void PopupToolbarMenu(TCommandBarButton&) {}

bool ComboKeyPress(TCommandBarComboBox&, const QKeyEvent&)
{
    return false;
}

void ApplyComboValue(TCommandBarComboBox&) {}
