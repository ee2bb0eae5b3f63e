#pragma once

class TDoc;

// One run of the background spell check for the active document, as the main window's
// spelling timer makes it while spelling as you type is on: judges a word left alone too
// long, checks a slice of the body, settles the state at the body's end and repaints the
// marks when the document left its first state.
void BackgroundSpellStep(TDoc& doc);
