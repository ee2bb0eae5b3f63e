#pragma once

// Hides the pop-ups that offer completions and corrections while the user types; they
// belong to the text at the caret and are stale once the selection changes: the clip names
// and the word completions.
void HideTypingPopups();
