#pragma once

#include "foundation/Options.h"

#include <cstdint>
#include <functional>

// Where Insert Page Numbers puts the PAGE fields: the record kept in the settings.
using TPageNumbersOptions = TPageNumberOptions;

// The page-number dialog lives with the formatting dialogs and registers itself here.
// It edits the options and returns true on OK.
using TPageNumbersDialog = std::function<bool(TPageNumbersOptions&)>;
void SetPageNumbersDialog(TPageNumbersDialog dialog);

// Whether a dialog is registered: the command that needs it is not offered without one.
bool HasPageNumbersDialog();
// Runs the registered dialog on the options; without one the answer is Cancel.
bool ShowPageNumbersDialog(TPageNumbersOptions& options);

// The settings the dialog starts from and leaves its choice in ("PageNum").
TPageNumbersOptions& RememberedPageNumbersOptions();
