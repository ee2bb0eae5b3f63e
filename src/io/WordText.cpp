#include "io/WordDocReader.h"

#include "foundation/CodePages.h"

// Stand-in until the stories are read.
int32_t TWordPieceText::CodePage() const { return NoCodePage; }
void TWordDocReader::ReadBinTables() {}
void TWordDocReader::ReadStories() {}
void TWordDocReader::ReadStory(TWordStory) {}
void TWordDocReader::ReadPiece(TWordStory, int32_t, int32_t, int32_t, bool) {}
bool TWordDocReader::LookUpParagraphProps(int32_t) { return false; }
bool TWordDocReader::LookUpCharProps(int32_t) { return false; }
void TWordDocReader::ResetParagraphState() {}
void TWordDocReader::ResetCharState() {}
void TWordDocReader::ApplyPieceModifiers(bool, bool) {}
void TWordDocReader::WriteCharValues(bool) {}
int32_t TWordDocReader::StoryStart(TWordStory) const { return 0; }
