#include "language/LiveSpelling.h"

#include "model/Doc.h"

// Stand-ins until live spell checking is built: nothing is tracked or checked.
void TDoc::InvalidateSpellState() {}
void TDoc::RepaintSpellMarks() {}
void TDoc::TrackWordAtCaret(bool) {}
void TDoc::CheckTrackedWord(bool) {}
void BackgroundSpellStep(TDoc&) {}
