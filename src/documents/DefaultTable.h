#pragma once

#include <cstdint>
#include <vector>

class TDoc;
struct TTableRow;

// The default table: the first table of the document at GetDefaultTablePath(), which new
// tables copy. The Table Properties and Insert Table dialogs save and restore it here.

// Whether the document is the default-table document itself (its exact path).
bool IsDefaultTableDocument(const TDoc& doc);
// Whether a default table of the user's is stored.
bool DefaultTableExists();
// Stores rows (the edited copies of a table of source, in table order, whose cells start
// at tableParagraph and keep their character formats) as the new default table. An open
// default-table document is closed first, after asking when it holds changes. The file
// is replaced whole or not at all; false (after telling the user) when it was not.
// Stand-in until the Table Properties dialog is built: nothing stored.
bool SaveDefaultTable(TDoc& source, int32_t tableParagraph, const std::vector<TTableRow>& rows);
// Goes back to the built-in default table: closes an open default-table document (asking
// when it holds changes) and deletes the stored one; false (after telling the user) when
// it is still there.
// Stand-in until the Table Properties dialog is built: nothing deleted.
bool RestoreBuiltInDefaultTable();
