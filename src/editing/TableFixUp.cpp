#include "model/Doc.h"

// Stand-in until the table repair is built: rows are left as the edit made them; the
// table queries already stay inside the table's story and serve stand-in records for
// rows that lost their end.
bool TDoc::FixUpTable(int32_t)
{
    return false;
}
