/*
 * Finds the header or footer area of a page under a hit by climbing from the hit box through its
 * parents and comparing each with the page's header and footer boxes. `MoveHeaderFooterEditTo`
 * uses that area to restart header or footer editing there.
 */
#include "docwindow/HeaderFooterHit.h"

#include "docwindow/HitTest.h"
#include "layout/Page.h"
#include "model/Doc.h"

std::optional<THeaderFooterArea> HeaderFooterAreaAt(const TDocHitInfo& hit)
{
    if (!hit.HitBox || !hit.HitBox->Page)
        return std::nullopt;
    const TPage& page = *hit.HitBox->Page;
    // At each level the header is checked before the footer; the nearest matching box decides.
    for (const TBox* box = hit.HitBox; box; box = box->Parent) {
        if (page.HeaderBox && box == page.HeaderBox)
            return THeaderFooterArea { page.HeaderField, page.PageIndex };
        if (page.FooterBox && box == page.FooterBox)
            return THeaderFooterArea { page.FooterField, page.PageIndex };
    }
    return std::nullopt;
}

bool MoveHeaderFooterEditTo(TDoc& doc, const TDocHitInfo& hit)
{
    // No header or footer being edited: a click never starts one here.
    if (!doc.EditedHeaderFooter)
        return false;
    const std::optional<THeaderFooterArea> area = HeaderFooterAreaAt(hit);
    // Entering the header being edited again would only throw the caret to its start.
    if (!area || !area->Container ||
        (area->Container == doc.EditedHeaderFooter && area->Page == doc.EditedPage))
        return false;
    doc.BeginHeaderFooterEdit(area->Container, area->Page);
    return true;
}
