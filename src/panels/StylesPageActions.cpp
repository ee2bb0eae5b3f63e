/*
 * Changes the document's style sheet for the Styles page, and selects the paragraphs of a style.
 * Each command copies the style list into a working list and lets a style-list routine change the
 * copy. It then either drops the copy on failure or cancel, or hands it to ApplyWork. ApplyWork
 * applies the whole change as one format request with the page's undo name and no caret scrolling,
 * then records the current style. Selection gathers the matching paragraph ranges into a fragment
 * and hands them to the heading-range selection.
 */
#include "panels/StylesPageActions.h"

#include "dialogs/StyleManagerCore.h"
#include "editing/OperationRequests.h"
#include "editing/StyleListOperation.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"
#include "model/StyleManager.h"
#include "model/UndoNames.h"
#include "panels/DocMapCore.h"

namespace {

// Applies the working list as one step; the caret keeps its place on the screen.
void ApplyWork(TDoc& doc, TStyleListWork& work, int32_t current)
{
    // Built-in styles are identified on the working list before it is finished into the request's
    // info.
    GetStyleManager().IdentifyBuiltInStyles(*work.Styles);
    TFormatStyleListInfo info;
    FinishStyleListWork(work, info);
    {
        // The no-scroll flag and the undo name hold only for this block, around the one Perform.
        TPushedFlags noScroll(doc, { dfNoCaretScroll });
        doc.UndoNameOverride = unFormatDocumentStyles;
        doc.Perform(TFormatStyleListRequest { .Info = info });
    }
    doc.Panels.CurrentStyle = current;
}

// Whether a paragraph of the cell has a style other than style.
bool CellMixesStyles(TDoc& doc, int32_t paragraph, int32_t style)
{
    TTextRange cell;
    // A paragraph outside a table cell never mixes.
    if (!doc.GetCellRange(paragraph, cell))
        return false;
    for (int32_t p = cell.Start.Paragraph; p <= cell.End.Paragraph; ++p) {
        if (doc.Par(p)->Format[TParAttr::Style] != style)
            return true;
    }
    return false;
}

} // namespace

bool RunStylesPageCommand(TDoc& doc, int32_t commandId, int32_t highlighted)
{
    if (!doc.Styles)
        return false;
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    // For 9601 the highlighted style stays current; 9600 replaces it with the new style's index.
    int32_t style = highlighted;
    bool accepted = false;
    switch (commandId) {
    case 9600:
        style = NewStyleInList(work);
        accepted = style >= 0;
        break;
    case 9601:
        accepted = EditStyleInList(work, highlighted, 0);
        break;
    case 9625:
        accepted = ImportStylesIntoList(work, style);
        break;
    default:
        break;
    }
    // An unknown command or a refused routine discards the working copy and leaves the document
    // untouched.
    if (!accepted) {
        DropStyleListWork(work);
        return false;
    }
    ApplyWork(doc, work, style);
    return true;
}

bool DeleteStyleOfPage(TDoc& doc, int32_t highlighted)
{
    if (!doc.Styles)
        return false;
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    int32_t selected = highlighted;
    if (!DeleteStyleFromList(work, selected, false)) {
        DropStyleListWork(work);
        return false;
    }
    // The selected value, as the delete routine leaves it, becomes the page's current style.
    ApplyWork(doc, work, selected);
    return true;
}

bool MayRebaseStyle(const TDoc& doc, int32_t dragged, int32_t target)
{
    return doc.Styles && CanRebaseStyle(*doc.Styles, dragged, target);
}

bool RebaseStyleByDrag(TDoc& doc, int32_t dragged, int32_t target)
{
    // Checked again here, so a drop onto a forbidden target changes nothing.
    if (!MayRebaseStyle(doc, dragged, target))
        return false;
    TStyleListWork work = MakeStyleListWork(*doc.Styles, -1);
    RebaseStyle(work, dragged, target);
    ApplyWork(doc, work, dragged);
    return true;
}

int32_t SelectParagraphsOfStyle(TDoc& doc, int32_t style, bool countOnly)
{
    if (style < 0)
        return 0;
    const TTextRange body = doc.GetBodyRange();
    TPooledFragment set(NewFragment());
    int32_t count = 0;
    for (int32_t p = body.Start.Paragraph; p <= body.End.Paragraph; ++p) {
        // Row-mark paragraphs are neither counted nor selected.
        if (doc.Par(p)->Format[TParAttr::Style] != style || doc.IsRowMarkPar(p))
            continue;
        ++count;
        if (countOnly)
            continue;
        int32_t end = doc.Par(p)->Length();
        TTextRange cell;
        // Only for the cell's last paragraph: when another paragraph of that cell has a different
        // style, end is cut by one so the cell's end mark stays out.
        if (doc.GetCellRange(p, cell) && cell.End.Paragraph == p && CellMixesStyles(doc, p, style))
            --end;
        // The set grows by one item per match, and the new range goes into its last item.
        set->SetCount(count);
        MakeRange(p, 0, p, end, set->Item(count - 1));
    }
    // When only counting, or when nothing matched, the selection and focus are left alone.
    if (countOnly || count == 0)
        return count;
    SelectHeadingRanges(doc, *set);
    doc.ScrollCaretIntoView(TDoc::svCentre);
    // Without a document form, nothing takes the focus.
    if (doc.DocForm)
        doc.DocForm->FocusView();
    return count;
}
