/*
 * Definitions of TDoc's four hyperlink members; each body here takes no action.
 */
#include "model/Doc.h"

void TDoc::InsertHyperlink(const std::u16string&, const std::u16string&) {}
void TDoc::RemoveHyperlink(TField*) {}
void TDoc::DeactivateHyperlinks() {}
void TDoc::ConvertHyperlinksToText() {}
