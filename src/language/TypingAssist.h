#pragma once

class TDoc;

// Forgets the word being typed that word completion and spell checking as you type keep
// for the document: the caret or the selection moved away from it. Nothing is tracked
// yet, so there is nothing to forget.
void ResetTypingAssist(TDoc& doc);
