/*
 * Picks the ranges a formatting operation targets and undoes changes to paragraph format
 * attributes. OperationTargets takes an explicit range first, then the fragment's own ranges, then
 * the caret. Undo exchanges each saved value with the paragraph's current one, reformats each
 * touched paragraph, and flags list renumbering when an indent, tab or list attribute was among
 * the values. It always flags the outline as changed and clears the table cache.
 */
#include "editing/FormattingSubOperations.h"

#include "layout/ParagraphLayout.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"

#include <utility>

namespace {

// Indents, tab table and list membership change what the rulers and list labels show.

bool ChangesIndentsOrLists(int32_t attribute)
{
    switch (static_cast<TParAttr>(attribute)) {
    case TParAttr::FirstIndent:
    case TParAttr::LeftIndent:
    case TParAttr::TabTable:
    case TParAttr::List:
    case TParAttr::ListLevel:
        return true;
    default:
        return false;
    }
}

} // namespace

TPooledFragment OperationTargets(const TDoc& doc, const TCompoundFragment* fragment,
                                 const TTextRange* range)
{
    TPooledFragment set(NewFragment());
    if (range) {
        // The explicit range is taken exactly as given; only the fragment and caret paths below go
        // through Normalize.
        set->SetRange(range->Start.Paragraph, range->Start.Offset, range->End.Paragraph,
                      range->End.Offset);
        return set;
    }
    // A caret-only set holds no position of its own: the caret is the document's.
    if (fragment && !IsCaretOnly(*fragment))
        set->CopyRanges(*fragment);
    else
        set->SetRange(doc.Caret.Paragraph, doc.Caret.Offset, doc.Caret.Paragraph, doc.Caret.Offset);
    set->Normalize();
    return set;
}

void TFormatParsOperation::Undo()
{
    // Paragraph indices start at 0, so -1 matches no paragraph. Only runs of consecutive entries
    // for the same paragraph are reformatted once; a paragraph that comes back after another one
    // is reformatted again.
    int32_t marked = -1;
    for (TSavedValue& saved : m_saved) {
        TPar& par = *Doc.Par(saved.Paragraph);
        std::swap(par.Format[saved.Attribute], saved.Value);
        // This test runs before the duplicate skip, so every entry counts, including repeats for a
        // paragraph already reformatted.
        if (ChangesIndentsOrLists(saved.Attribute))
            Doc.SetFlag(dfRenumberLists, true);
        if (saved.Paragraph == marked)
            continue;
        marked = saved.Paragraph;
        Doc.MarkChanged(saved.Paragraph);
        ReformatParagraph(par, TRelayout::No, 0);
    }
    Doc.SetFlag(dfOutlineChanged, true);
    Doc.ClearTableCache();
}
