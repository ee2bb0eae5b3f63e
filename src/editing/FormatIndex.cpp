#include "model/Doc.h"

// Stand-in until the formatting index is built.
void TDoc::BuildFormatIndex(const TCompoundFragment&) {}

void TDoc::FindSimilarFormatting(bool, bool) {}
