/*
 * Section format, break and document property changes are accepted here and have no effect.
 */
#include "model/Doc.h"

void TDoc::ChangeSectionFormat(const TTextRange&, const TSectionFormat&) {}
void TDoc::ChangeSectionBreak(int32_t, uint8_t) {}
void TDoc::AssignSectionFormat(TSection&, TSection&) {}
void TDoc::ChangeDocumentProperties(const TDocProps&) {}
