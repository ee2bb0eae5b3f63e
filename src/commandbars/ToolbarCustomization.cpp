#include "commandbars/ToolbarCustomization.h"

#include "commandbars/CommandBar.h"

bool TToolbarCustomization::IsSelected(const TCommandBar& bar) const
{
    // An overflow bar carries its owner's tag.
    return Active && bar.Customizable && SelectedBar >= 0 && bar.Tag == SelectedBar &&
           !IsPalette(bar);
}

void TToolbarCustomization::MarkChanged()
{
    Changed = true;
    if (OnChanged)
        OnChanged();
}

TToolbarCustomization& ToolbarCustomization()
{
    static TToolbarCustomization customization;
    return customization;
}
