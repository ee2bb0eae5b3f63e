/*
 * Undo steps for list formatting: each one swaps its saved state with the live list, so one call
 * both undoes and redoes, and flags the document for list renumbering.
 */
#include "editing/ListSubOperations.h"

#include "model/Doc.h"

#include <utility>

void TFormatListLevelOperation::Undo()
{
    // An out-of-range level leaves the list untouched.
    if (m_level < 0 || m_level >= ListLevelCount)
        return;
    std::swap(m_list.Levels[static_cast<size_t>(m_level)].CharFormat, m_format);
    Doc.SetFlag(dfRenumberLists, true);
}

TFormatAutoListOperation::TFormatAutoListOperation(TDoc& doc, TAutoList& list,
                                                   const TAutoList& definition)
    : TSubOperation(doc), m_list(list)
{
    m_saved.Assign(definition);
}

void TFormatAutoListOperation::Undo()
{
    TAutoList current;
    current.Assign(m_list);
    m_list.Assign(m_saved);
    m_saved.Assign(current);
    Doc.SetFlag(dfRenumberLists, true);
    Doc.SetFlag(dfOutlineChanged, true);
}
