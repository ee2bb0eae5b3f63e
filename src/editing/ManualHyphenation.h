#pragma once

class TDoc;
struct THyphenationOptions;

// The manual hyphenation pass: applies the options as an undoable step, then walks the
// selection (the whole story holding the caret when nothing is selected) line by line.
// Line layout offers the word that would overflow each line end; the manual hyphenation
// dialog decides where it breaks, and an optional hyphen goes there. The whole pass,
// from the options change on, is one undo step. Paragraphs marked "do not hyphenate" are
// skipped and counted in the closing message.
void RunManualHyphenation(TDoc& doc, const THyphenationOptions& options);
