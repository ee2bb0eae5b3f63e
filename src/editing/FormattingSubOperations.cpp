#include "editing/FormattingSubOperations.h"

#include "layout/ParagraphLayout.h"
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

void TFormatParsOperation::Undo()
{
    int32_t marked = -1;
    for (TSavedValue& saved : m_saved) {
        TPar& par = *Doc.Par(saved.Paragraph);
        std::swap(par.Format[saved.Attribute], saved.Value);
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
