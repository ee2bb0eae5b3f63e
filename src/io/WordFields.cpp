#include "io/WordDocReader.h"

// Stand-in until fields, bookmarks, notes, headers and text boxes are read.
void TWordDocReader::ReadBookmarkNames() {}
void TWordDocReader::ReadFieldPlex(TWordStory) {}
bool TWordDocReader::IsCollectingInstruction() const { return false; }
void TWordDocReader::CollectInstructionChar(const TWordPieceText&) {}
void TWordDocReader::HandleSpecialChar(TWordPieceText&) {}
void TWordDocReader::HandleEvents(const TWordPieceText&) {}
void TWordDocReader::ComputeNextEvent(int32_t) {}
void TWordDocReader::PrepareHeaderPlex() {}
bool TWordDocReader::IsTocFieldOpen() const { return false; }
void TWordDocReader::EndNotePiece() {}
void TWordDocReader::FinishFields() {}
