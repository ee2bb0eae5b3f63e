#include "io/WordDocReader.h"

#include "io/OpenState.h"

// Stand-in until characters, paragraphs, rows and sections are read.
void TWordDocReader::HandleCharacter(TWordPieceText&) {}
void TWordDocReader::StartNewParagraph(bool) {}
void TWordDocReader::EndCellOrRow() {}
void TWordDocReader::BreakSection() {}
bool TWordDocReader::IsSectionBoundary(int32_t) const { return false; }
void TWordDocReader::ApplySectionDescriptor(TSection&, int32_t, bool) {}
TTableRow* TWordDocReader::MakeTableRow() const { return nullptr; }
bool TWordDocReader::BreaksAreConfined() const { return false; }
TPar& TWordDocReader::CurrentParagraph() const { return *m_state.CurrentParagraph; }
void TWordDocReader::AppendItem(int, int32_t, uint8_t) {}
void TWordDocReader::AppendSpecialChar(uint8_t) {}
void TWordDocReader::AppendWideChar(char16_t) {}
void TWordDocReader::AppendZeroWidthTag(int, int32_t) {}
void TWordDocReader::AppendCharacters(std::string_view) {}
