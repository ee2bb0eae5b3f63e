#include "editing/DocStatistics.h"
#include "editing/OperationRequests.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UserInput.h"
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

TFieldTypeSet TextCountFieldTypes()
{
    TFieldTypeSet types;
    types.set(ftNumWords);
    types.set(ftNumChars);
    return types;
}

// From this many pages on, the recount waits for the user to pause this long.
constexpr int32_t LongDocumentPages = 1000;
constexpr int64_t LongDocumentRecountDelayMs = 30000;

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
    // A long document is recounted only while the user pauses; until then the counts
    // stay pending, so that the pause still finds them to do.
    if (due && PageCount() >= LongDocumentPages && !InputIdleFor(LongDocumentRecountDelayMs))
        return;
    SetFlag(dfStatisticsPending, false);
    if (!due)
        return;
    {
        TPushedFlags keepNavigation(*this, { dfKeepFieldNavigation });
        if (HeaderFooterHasFieldTypes(TextCountFieldTypes())) {
            const int32_t last = StoryLast(siMainText);
            const TDocStatistics statistics =
                StatisticsOfRange(*this, { { 0, 0 }, { last, Par(last)->Length() - 1 } });
            StoredWordCount = statistics.Words;
            StoredCharCount = statistics.CharsWithoutSpaces;
        }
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
        RefreshHeaderFooterEdit();
        {
            TPushedFlags inPlace(*this, { dfNoCaretScroll, dfKeepTypingAssist });
            SetCursorPos(Caret.Paragraph, Caret.Offset, Caret.Line, 0);
        }
        Repaint();
        SetFlag(dfStatisticsRecount, false);
    }
    // Pagination marks the statistics pending again; the recount is what it asks for.
    SetFlag(dfStatisticsPending, false);
}
