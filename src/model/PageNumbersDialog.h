#pragma once

#include <cstdint>
#include <functional>

// Where Insert Page Numbers puts the PAGE fields; remembered between runs.
struct TPageNumbersOptions
{
    enum : uint8_t
    {
        ppTop = 0,    // the headers
        ppBottom = 1, // the footers
    };
    enum : uint8_t
    {
        paLeft = 0,
        paCentre = 1,
        paRight = 2,
        paInside = 3,
        paOutside = 4,
    };
    uint8_t Position { ppTop };
    uint8_t Alignment { paLeft };
    uint8_t ShowOnFirstPage { 0 };
};

// The page-number dialog lives with the formatting dialogs and registers itself here.
// It edits the options and returns true on OK.
using TPageNumbersDialog = std::function<bool(TPageNumbersOptions&)>;
void SetPageNumbersDialog(TPageNumbersDialog dialog);

// Whether a dialog is registered: the command that needs it is not offered without one.
bool HasPageNumbersDialog();
// Runs the registered dialog on the options; without one the answer is Cancel.
bool ShowPageNumbersDialog(TPageNumbersOptions& options);

// The settings the dialog starts from, kept for the program run.
TPageNumbersOptions& RememberedPageNumbersOptions();
