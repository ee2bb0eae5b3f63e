#pragma once

// Hides the pop-ups that offer completions and corrections while the user types; they
// belong to the text at the caret and are stale once the selection changes.
// Stand-in until word completion is built: only the clip-name pop-up hides.
void HideTypingPopups();
