#include "editing/OperationRequests.h"
#include "foundation/ScopeGuard.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/FieldResults.h"
#include "model/PushedFlags.h"

#include <climits>

namespace {

// Every type UpdateFields brings up to date, PAGE and SECTION left out: their header
// and footer results are right on each page without a recount.
TFieldTypeSet RecountedFieldTypes()
{
    TFieldTypeSet types = AutoUpdatedFieldTypes();
    types.reset(ftPage);
    types.reset(ftSection);
    return types;
}

} // namespace

void TDoc::UpdateFields(const TCompoundFragment* set, const TTextRange* range)
{
    if (!HasFields())
        return;
    PaginateAll();
    TPooledFragment fragment(NewFragment());
    TCompoundFragment* ranges = nullptr;
    if (set) {
        fragment->CopyRanges(*set);
        ranges = fragment.get();
    }
    TTextRange whole { { StoryFirst(siMainText), 0 }, { StoryLast(siMainText), 0 } };
    whole.End.Offset = std::max(0, Par(whole.End.Paragraph)->Length() - 1);
    TTextRange target = range ? *range : set ? set->Item(0) : whole;
    TFieldTypeSet types = AutoUpdatedFieldTypes();
    Perform(TUpdateFieldResultsRequest { .Fragment = ranges, .Range = target, .Types = types });
    PaginateAll();
}

void TDoc::UpdateStatisticsFields()
{
    const bool due =
        Flag(dfPaginated) && Flag(dfStatisticsPending) && !Flag(dfNoStatisticsRecount) &&
        !IsDraftView() &&
        (Flag(dfStatisticsRecount) || HeaderFooterHasFieldTypes(RecountedFieldTypes()));
    SetFlag(dfStatisticsPending, false);
    if (!due)
        return;
    {
        TPushedFlags keepNavigation(*this, { dfKeepFieldNavigation });
        StoredPageCount = PageCount();
        UpdateSectionPageRanges(nullptr);
        for (const auto& section : Sections)
            section->PageCount = section->HighestPage - section->LowestPage + 1;
        // Headers and footers are laid out again with the stored counts.
        SetFlag(dfStatisticsStored, true);
        {
            TScopeGuard unstored([this] { SetFlag(dfStatisticsStored, false); });
            TPushedFlags quiet(*this, { dfWindowFeedback }, TPushedFlags::TValue::Off);
            TPushedFlags steady(*this, { dfArrangingControls, dfKeepEditedHeaderFooter });
            Paginate(0, INT32_MAX - 1);
        }
        SetFlag(dfStatisticsRecount, false);
    }
    // Pagination marks the statistics pending again; the recount is what it asks for.
    SetFlag(dfStatisticsPending, false);
}
