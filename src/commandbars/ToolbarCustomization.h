#pragma once

#include <cstdint>
#include <functional>

class TCommandBar;

// What the toolbar customization dialog tells the command bars while it runs: which bar
// it edits, its own bar of available commands, and how rows are set. The bars read it
// for painting, dragging and expansion.
// Stand-in until the customization dialog is built: never active.
struct TToolbarCustomization
{
    bool Active { false };
    // The band bar being edited, 0 to 29; -1 for none.
    int32_t SelectedBar { -1 };
    // The dialog's command list (a bar in palette mode).
    TCommandBar* Palette { nullptr };
    // Set when a drag changed the settings; the dialog then rebuilds the bars.
    bool Changed { false };
    std::function<void(TCommandBar& bar, int32_t rows)> SetBarRows;
    std::function<void(TCommandBar& bar)> ResetBarRows;
};

TToolbarCustomization& ToolbarCustomization();
