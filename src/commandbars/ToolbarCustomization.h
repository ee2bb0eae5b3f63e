#pragma once

#include <cstdint>
#include <functional>

class TCommandBar;

// What the toolbar customization dialog tells the command bars while it runs: which bar
// it edits, its own bar of available commands, and how rows are set. The bars read it
// for painting, dragging and expansion; the dialog fills it in when it opens and sets
// Active back to false when it closes.
struct TToolbarCustomization
{
    bool Active { false };
    // The band bar being edited, 0 to 29; -1 for none.
    int32_t SelectedBar { -1 };
    // The dialog's command list (a bar in palette mode).
    TCommandBar* Palette { nullptr };
    // The Tag of a band bar clicked meanwhile, which the dialog selects when it is next
    // idle; -1 for none.
    int32_t PendingBar { -1 };
    // Runs when a drag changed the settings; the dialog then rebuilds the bars.
    std::function<void()> OnChanged;
    std::function<void(TCommandBar& bar, int32_t rows)> SetBarRows;
    std::function<void(TCommandBar& bar)> ResetBarRows;

    // Whether the bar (or the overflow bar of the bar) is the one being edited.
    bool IsSelected(const TCommandBar& bar) const;
    // Whether the bar is the dialog's own list of commands.
    bool IsPalette(const TCommandBar& bar) const { return Palette == &bar; }
    // Tells the dialog that a drag changed the settings.
    void MarkChanged();
    // A click on a bar that takes part in customization: its Tag becomes the pending bar
    // (an overflow bar carries its owner's Tag). Nothing outside customization or for the
    // dialog's own list of commands.
    void NoteCommandBar(const TCommandBar& bar);
    // Runs when a bar was noted.
    std::function<void()> OnBarNoted;
};

TToolbarCustomization& ToolbarCustomization();
