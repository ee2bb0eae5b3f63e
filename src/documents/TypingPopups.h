#pragma once

// Hides the pop-ups that offer completions and corrections while the user types; they
// belong to the text at the caret and are stale once the selection changes.
// Stand-in until the typing pop-ups are built: there are none, so it does nothing.
void HideTypingPopups();
