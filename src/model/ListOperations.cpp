/*
 * The document's list operations have empty bodies here, so each call returns without changing the
 * document.
 */
#include "model/Doc.h"

void TDoc::ApplyListToSelection(TAutoList&) {}
void TDoc::RemoveListFromSelection() {}
void TDoc::DeleteList(TAutoList&) {}
void TDoc::ApplyListCopy(TAutoList&) {}
void TDoc::ConvertToManualList(TAutoList&) {}
void TDoc::StepListNumberSize(bool, bool&, bool) {}
void TDoc::ChangeListFormat(TAutoList&, const TAutoList&) {}
