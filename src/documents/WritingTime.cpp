/*
 * Returns a document's EditingTime counter unchanged, converted to a double.
 */
#include "documents/WritingTime.h"

#include "model/Doc.h"

double DocWritingTime(const TDoc& doc)
{
    return static_cast<double>(doc.EditingTime);
}
