#include "editing/DocStatistics.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Par.h"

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

} // namespace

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
