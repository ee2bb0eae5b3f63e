#include "editing/TableRow.h"
#include "model/Doc.h"

void TDoc::FixUpTable(const TTextRange&)
{
    // Rows are not repaired yet: the table queries already stay inside the table's
    // story and serve stand-in records for rows that lost their end.
}
