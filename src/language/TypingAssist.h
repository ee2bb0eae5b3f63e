#pragma once

class TDoc;

// Forgets the word being typed that word completion and spell checking as you type keep
// for the document: the caret or the selection moved away from it.
// Stand-in until word completion is built: nothing is tracked, so there is nothing to forget.
void ResetTypingAssist(TDoc& doc);
