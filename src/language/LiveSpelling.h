#pragma once

class TDoc;

// One run of the background spell check for the active document, as the main window's
// spelling timer makes it while spelling as you type is on: judges a word left alone too
// long, checks a slice of the body, settles the state at the body's end and repaints the
// marks when the document left its first state. A run keeps to a few milliseconds of the
// tick clock.
void BackgroundSpellStep(TDoc& doc);
// Whether spelling is checked as the user types ("Spellcheck As-You-Type").
bool CheckingAsYouType();
// Whether BackgroundSpellStep has anything to do for the document: its check is on its
// way, or its marks wait to be repainted. While it has not, the timer may rest.
bool BackgroundSpellWorkWaits(const TDoc& doc);
