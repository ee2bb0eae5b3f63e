#pragma once

struct TGenerateTOC_Options;

// The "Table Of Contents" dialog on the options; true on OK with the edited options.
// Stand-in until the dialog is built: cancelled.
bool ShowTOCDialog(TGenerateTOC_Options& options);
