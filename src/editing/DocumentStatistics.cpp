#include "editing/DocStatistics.h"
#include "platform/TickCount.h"
#include "layout/ParagraphLayout.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

namespace {

// What a position shows: a character with spaces, of those also one without them, or
// a picture. Breaks, tabs, objects and the other control codes count as nothing.
bool CountsWithSpaces(uint8_t code)
{
    switch (code) {
    case ccNoBreakSpace:
    case ccNoBreakHyphen:
    case ccEmDash:
    case ccEnDash:
    case ccUnicodeChar:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace:
        return true;
    default:
        return code >= 32;
    }
}

bool IsSpace(uint8_t code)
{
    return code == ' ' || code == ccNoBreakSpace || code == ccEnSpace || code == ccEmSpace ||
           code == ccQuarterEmSpace;
}

class TStatisticsCounter
{
public:
    explicit TStatisticsCounter(TDoc& doc) : m_doc(doc) {}

    void CountRange(const TTextRange& range)
    {
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
            if (p < 0 || p >= m_doc.ParCount())
                continue;
            const int32_t length = m_doc.Par(p)->Length();
            const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
            const int32_t to =
                p == range.End.Paragraph ? std::min(range.End.Offset, length) : length;
            if (m_doc.IsRowMarkPar(p) || m_doc.IsCellMergedAway(p))
                continue;
            CountWords(p, from, to);
            CountCharacters(p, from, to);
        }
    }

    TTextCounts Counts() const
    {
        return { m_charsWithoutSpaces, m_charsWithSpaces, static_cast<int32_t>(m_words.size()) };
    }

    void Store(TDocStatistics& statistics) const
    {
        statistics.Words = static_cast<int32_t>(m_words.size());
        statistics.CharsWithSpaces = m_charsWithSpaces;
        statistics.CharsWithoutSpaces = m_charsWithoutSpaces;
        statistics.Pictures = m_pictures;
    }

private:
    // A word that overlaps two ranges of a multiple selection counts once.
    void CountWords(int32_t p, int32_t from, int32_t to)
    {
        int32_t offset = from;
        while (offset < to) {
            const TTextSpan word = m_doc.WordAt({ p, offset });
            const int32_t wordEnd = word.Start.Offset + word.Length;
            if (word.Length > 0 && word.Start.Offset < to && wordEnd > from)
                m_words.insert({ p, word.Start.Offset });
            const TTextPosition next = m_doc.WordRight({ p, offset });
            if (next.Paragraph != p || next.Offset <= offset)
                return;
            offset = next.Offset;
        }
    }

    void CountCharacters(int32_t p, int32_t from, int32_t to)
    {
        const TPar& par = *m_doc.Par(p);
        for (int32_t i = std::max(0, from); i < to; ++i) {
            const uint8_t code = par.CodeAt(i);
            if (code == ccPicture) {
                ++m_pictures;
                continue;
            }
            if (!CountsWithSpaces(code))
                continue;
            ++m_charsWithSpaces;
            if (!IsSpace(code))
                ++m_charsWithoutSpaces;
        }
    }

    TDoc& m_doc;
    std::set<std::pair<int32_t, int32_t>> m_words;
    int32_t m_charsWithSpaces { 0 };
    int32_t m_charsWithoutSpaces { 0 };
    int32_t m_pictures { 0 };
};

// "Writing target reached"
constexpr int32_t WritingTargetReachedSound = 15000;

int32_t CountOfKind(const TTextCounts& counts, uint8_t kind)
{
    switch (kind) {
    case TWritingTarget::wtCharsWithoutSpaces:
        return counts.CharsWithoutSpaces;
    case TWritingTarget::wtCharsWithSpaces:
        return counts.CharsWithSpaces;
    default:
        return counts.Words;
    }
}

} // namespace

TTextCounts TDoc::CountParagraphText(int32_t paragraph, int32_t from, int32_t to)
{
    if (paragraph < 0 || paragraph >= ParCount())
        return {};
    TPar& par = *Par(paragraph);
    const bool whole = from <= 0 && to >= par.Length();
    if (whole) {
        // Rebuilding a changed paragraph's wide text drops its stale counts.
        BuildParagraphWideText(par);
        if (par.Counts)
            return *par.Counts;
    }
    TStatisticsCounter counter(*this);
    counter.CountRange({ { paragraph, from }, { paragraph, to } });
    const TTextCounts counts = counter.Counts();
    if (whole)
        par.Counts = counts;
    return counts;
}

void TDoc::RestartCountWhenChanged()
{
    if (CountCursor == NewCountPass)
        return;
    if (ChangeCounter != CountedChangeCounter || !SameSelection(*Selection, *CountedSelection))
        CountCursor = NewCountPass;
}

bool TDoc::CountSlice(int64_t budgetMs)
{
    const int64_t start = TickCount();
    const int32_t last = std::min(StoryLast(siEndnotes), ParCount() - 1);
    if (CountCursor == NewCountPass) {
        CountedChangeCounter = ChangeCounter;
        CountedSelection->CopyRanges(*Selection);
        CountCursor = last;
    }
    CountCursor = std::min(CountCursor, last);
    for (; CountCursor >= 0; --CountCursor) {
        if (TickCount() - start >= budgetMs)
            return false;
        CountParagraphText(CountCursor, 0, Par(CountCursor)->Length());
    }

    TTextCounts whole;
    for (int32_t p = 0; p <= last; ++p)
        whole += CountParagraphText(p, 0, Par(p)->Length());
    if (!HasSelection()) {
        Counts = whole;
    } else if (EditedHeaderFooter) {
        // The selection lies outside the counted stories.
        TDocStatistics statistics;
        GetStatistics(false, statistics);
        Counts = { statistics.CharsWithoutSpaces, statistics.CharsWithSpaces, statistics.Words };
    } else {
        Counts = {};
        for (int32_t i = 0; i < Selection->Count(); ++i) {
            const TTextRange& range = Selection->Item(i);
            for (int32_t p = std::max(0, range.Start.Paragraph);
                 p <= std::min(range.End.Paragraph, last); ++p) {
                const int32_t from = p == range.Start.Paragraph ? range.Start.Offset : 0;
                const int32_t to = p == range.End.Paragraph ? range.End.Offset : Par(p)->Length();
                Counts += CountParagraphText(p, from, to);
            }
        }
    }

    if (WritingTarget.IsSet() && WritingTarget.Progress != TWritingTarget::Reached) {
        const TTextCounts& base = HasSelection() ? whole : Counts;
        WritingTarget.Progress = CountOfKind(base, WritingTarget.Kind) - WritingTarget.StartCount;
        if (WritingTarget.Progress >= WritingTarget.Amount) {
            WritingTarget.Progress = TWritingTarget::Reached;
            PlayEventSound(WritingTargetReachedSound);
        }
    }
    return true;
}

void TDoc::GetStatistics(bool /*showProgress*/, TDocStatistics& statistics)
{
    statistics = TDocStatistics();
    TPooledFragment set(NewFragment());
    if (HasSelection()) {
        set->CopyRanges(*Selection);
    } else {
        // Headers and footers are never counted without a selection.
        const int32_t last = std::max(0, StoryLast(siEndnotes));
        set->SetRange(0, 0, last, Par(last)->Length());
    }
    TStatisticsCounter counter(*this);
    for (int32_t i = 0; i < set->Count(); ++i)
        counter.CountRange(set->Item(i));
    counter.Store(statistics);
    statistics.FileSize = static_cast<int32_t>(std::min<int64_t>(FileSize, INT32_MAX));
    statistics.FormatCode = FormatCode;
}
