/*
 * Gives TDoc::FormatPageNumbers a body that leaves the document and its argument unchanged.
 */
#include "model/Doc.h"

void TDoc::FormatPageNumbers(const TPageNumbering&) {}
