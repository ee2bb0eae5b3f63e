/*
 * Implements the customization state's selection check and its two notifications, with one shared
 * instance made on first use by ToolbarCustomization.
 */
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
    if (OnChanged)
        OnChanged();
}

void TToolbarCustomization::NoteCommandBar(const TCommandBar& bar)
{
    // Checking for the palette keeps clicks in the dialog's own command list from becoming the
    // pending bar.
    if (!Active || !bar.Customizable || IsPalette(bar))
        return;
    PendingBar = bar.Tag;
    if (OnBarNoted)
        OnBarNoted();
}

TToolbarCustomization& ToolbarCustomization()
{
    static TToolbarCustomization customization;
    return customization;
}
