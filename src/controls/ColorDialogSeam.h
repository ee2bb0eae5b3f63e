#pragma once

#include <cstdint>
#include <functional>

class QWidget;

// The system colour dialog, started at a colour (0x00BBGGRR) and offering the user's 16
// custom colours from the options, which it stores back. True on OK, with the colour.
bool RunColorDialog(uint32_t& color, QWidget* parent);

// Tests answer the colour dialog instead of a person; an empty runner restores the dialog.
using TColorDialogRunner = std::function<bool(uint32_t& color)>;
void SetColorDialogRunner(TColorDialogRunner runner);
