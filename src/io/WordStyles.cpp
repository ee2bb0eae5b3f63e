#include "io/WordDocReader.h"

// Stand-in until fonts, styles and lists are read.
void TWordDocReader::ReadFonts() {}
void TWordDocReader::ReadStyles() {}
void TWordDocReader::ReadLists() {}
int32_t TWordDocReader::FontOfIndex(int32_t) const { return 0; }
bool TWordDocReader::IsFontIndex(int32_t) const { return false; }
