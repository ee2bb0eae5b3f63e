#include "model/Doc.h"
#include "model/TableRow.h"

void TDoc::FixUpTable(const TTextRange&)
{
    // Rows are not repaired yet: the table queries already stay inside the table's
    // story and serve stand-in records for rows that lost their end.
}
