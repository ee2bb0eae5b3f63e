/*
 * Swaps the kept interval with the document's, so one call serves undo and redo.
 */
#include "editing/FormatTabsOperation.h"

#include "model/Doc.h"

#include <utility>

void TFormatTabsOperation::Undo()
{
    std::swap(Doc.DefaultTabStop, m_defaultTabInterval);
    // Every paragraph's tab positions move, so all layouts go stale.
    Doc.InvalidateAllLayouts();
    Doc.MarkChanged(0);
}
