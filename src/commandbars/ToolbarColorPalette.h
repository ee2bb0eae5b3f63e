#pragma once

#include <cstdint>

class QWidget;
class TColorPal;
class TToolbarManager;

// The colour palette window of the toolbar's four colour buttons (highlight, font colour,
// underline colour, cell shading): one window, made on first use.

// Sets the grid's automatic button and current colour for the command.
void PrepareColorPalette(TColorPal& palette, int32_t command, const TToolbarManager& manager);
// Whether the window shows: it holds the keyboard like a menu (IsMenuActive).
bool IsColorPaletteShown();
// Shows the window under the button (above it near the bottom of the work area) and
// waits until it hides; a picked colour goes to the manager.
void PopupColorPalette(QWidget& button, int32_t command, TToolbarManager& manager);
