#pragma once

#include <cstdint>

// The modal "Insert Hyperlink" / "Edit Hyperlink" dialog for the command that opens it; it
// changes the document itself on OK.
// Stand-in until the dialog is built: nothing.
void ShowHyperlinkForm(int32_t mode);
