#include "editing/DocStatistics.h"
#include "foundation/ScopeGuard.h"
#include "layout/ParagraphLayout.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/TextScan.h"
#include "platform/TickCount.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <utility>
#include <vector>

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

// Finds the words of one paragraph as TDoc::WordAt and TDoc::WordRight do, with one
// scanner for all of them: those build a scanner of the whole paragraph on every call,
// which made counting a long paragraph take the square of its length.
class TParagraphWords
{
public:
    TParagraphWords(TDoc& doc, int32_t paragraph)
        : m_scan(doc, paragraph), m_moveEnd(doc.GetCaretMoveRange().End)
    {}

    TScanSpan WordAt(int32_t offset) const { return WordOrUrlSpanIn(m_scan, offset); }

    // The next word stop; none where word movement stands still, reaches the end mark or
    // leaves the paragraph.
    std::optional<int32_t> NextStop(int32_t offset) const
    {
        if (ComparePositions({ m_scan.Paragraph(), offset }, m_moveEnd) >= 0 ||
            offset >= m_scan.Last())
            return std::nullopt;
        const int32_t next = WordRightIn(m_scan, std::max(0, offset), TUrlWords::Yes);
        if (next <= offset)
            return std::nullopt;
        return next;
    }

private:
    TParScan m_scan;
    TTextPosition m_moveEnd;
};

// Where a word count inside a paragraph piece stands.
struct TWordCursor
{
    int32_t Offset { 0 };
    int32_t LastCounted { -1 }; // the start of the word counted last
};

// How often a sliced count looks at the clock, in word steps; also the least it counts.
constexpr int32_t WordStepsBetweenClockReads = 64;

// Counts paragraph pieces. Everything that two ranges of a multiple selection may share
// (words, sentences, paragraphs, lines, tables) is remembered by place, so it counts once.
class TStatisticsCounter
{
public:
    TStatisticsCounter(TDoc& doc, TStatisticsMode mode) : m_doc(doc), m_mode(mode) {}

    // Progress, when wanted, follows the counted paragraphs.
    void ReportProgressTo(TMainFormServices* mainForm) { m_progress = mainForm; }

    void CountRange(const TTextRange& range)
    {
        for (int32_t p = range.Start.Paragraph; p <= range.End.Paragraph; ++p) {
            if (p < 0 || p >= m_doc.ParCount())
                continue;
            // A range that ends at the start of a paragraph takes nothing of it.
            if (p == range.End.Paragraph && p > range.Start.Paragraph && range.End.Offset <= 0)
                break;
            const int32_t length = m_doc.Par(p)->Length();
            const int32_t from =
                p == range.Start.Paragraph ? std::clamp(range.Start.Offset, 0, length) : 0;
            const int32_t to =
                p == range.End.Paragraph ? std::clamp(range.End.Offset, from, length) : length;
            if (m_progress)
                m_progress->SetProgressPosition(++m_countedParagraphs);
            if (m_doc.IsRowMarkPar(p) || m_doc.IsCellMergedAway(p))
                continue;
            if (m_mode == TStatisticsMode::Full)
                CountStructure(p, from, to);
            CountWords(p, from, to);
            CountCharacters(p, from, to);
            if (m_mode == TStatisticsMode::Full)
                CountSentences(p, from, to);
        }
    }

    TTextCounts Counts() const { return { m_charsWithoutSpaces, m_charsWithSpaces, m_wordCount }; }

    void Store(TDocStatistics& statistics) const
    {
        statistics.Words = m_wordCount;
        statistics.CharsWithSpaces = m_charsWithSpaces;
        statistics.CharsWithoutSpaces = m_charsWithoutSpaces;
        statistics.Pictures = m_pictures;
        if (m_mode != TStatisticsMode::Full)
            return;
        statistics.Sentences = static_cast<int32_t>(m_sentences.size());
        statistics.Paragraphs = static_cast<int32_t>(m_paragraphs.size());
        statistics.Lines = static_cast<int32_t>(m_lines.size());
        statistics.Tables = static_cast<int32_t>(m_tables.size());
    }

private:
    void CountStructure(int32_t p, int32_t from, int32_t to)
    {
        m_paragraphs.insert(p);
        TTextPosition first { p, from };
        m_doc.LocatePosition(first);
        // The line of the last counted position: a piece that ends where a wrapped line
        // starts takes nothing of that line.
        TTextPosition last { p, std::max(from, to - 1) };
        last.Line = first.Line;
        m_doc.LocatePosition(last);
        for (int32_t line = first.Line; line <= last.Line; ++line)
            m_lines.insert({ p, line });
        TTextRange table;
        if (m_doc.Par(p)->IsTableParagraph() && m_doc.GetTableRange(p, table))
            m_tables.insert(table.Start.Paragraph);
    }

public:
    // Counts a whole paragraph in the quick mode from where `progress` stands, until it is
    // done (true) or, after at least some words, `timeUp` says so (false; `progress` then
    // holds where to go on). The counts are those of CountRange over the paragraph.
    template <typename TTimeUp>
    bool CountParagraphOnFrom(int32_t p, TDoc::TParagraphCountProgress& progress, TTimeUp timeUp)
    {
        const int32_t to = m_doc.Par(p)->Length();
        if (m_doc.IsRowMarkPar(p) || m_doc.IsCellMergedAway(p))
            return true;
        m_wordCount = progress.Counts.Words;
        m_charsWithSpaces = progress.Counts.CharsWithSpaces;
        m_charsWithoutSpaces = progress.Counts.CharsWithoutSpaces;
        TWordCursor cursor { progress.Offset, progress.LastWordStart };
        const auto save = [&] {
            progress.Offset = cursor.Offset;
            progress.LastWordStart = cursor.LastCounted;
            progress.Counts = Counts();
        };
        if (cursor.Offset < to) {
            const TParagraphWords words(m_doc, p);
            for (int32_t steps = 1;; ++steps) {
                const int32_t counted = cursor.Offset;
                const bool more = CountWordStep(words, p, 0, to, cursor);
                // The characters follow the word cursor, so that a stop leaves no gap.
                CountCharacters(p, counted, more ? cursor.Offset : to);
                if (!more)
                    break;
                if (steps % WordStepsBetweenClockReads == 0 && timeUp()) {
                    save();
                    return false;
                }
            }
        }
        cursor.Offset = to;
        save();
        return true;
    }

private:
    // A word cut by the piece counts; a word that overlaps two ranges counts once.
    void CountWords(int32_t p, int32_t from, int32_t to)
    {
        if (from >= to)
            return;
        const TParagraphWords words(m_doc, p);
        TWordCursor cursor { from, -1 };
        while (CountWordStep(words, p, from, to, cursor)) {
        }
    }

    // Counts the word at the cursor and moves the cursor to the next word stop; false when
    // the piece's words are done.
    bool CountWordStep(const TParagraphWords& words, int32_t p, int32_t from, int32_t to,
                       TWordCursor& cursor)
    {
        const TScanSpan word = words.WordAt(cursor.Offset);
        if (word.Length() > 0 && word.Start < to && word.End > from) {
            if (m_mode == TStatisticsMode::Quick) {
                // Nothing remembered: a word met again within the piece is the same.
                if (word.Start > cursor.LastCounted)
                    ++m_wordCount;
                cursor.LastCounted = word.Start;
            } else if (m_words.insert({ p, word.Start }).second) {
                ++m_wordCount;
            }
        }
        const std::optional<int32_t> next = words.NextStop(cursor.Offset);
        if (!next)
            return false;
        cursor.Offset = *next;
        return cursor.Offset < to;
    }

    void CountCharacters(int32_t p, int32_t from, int32_t to)
    {
        const TPar& par = *m_doc.Par(p);
        for (int32_t i = from; i < to; ++i) {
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

    // A sentence counts once when it starts before the piece's end and has text in its
    // first paragraph.
    void CountSentences(int32_t p, int32_t from, int32_t to)
    {
        TTextPosition at { p, from };
        for (;;) {
            const TTextRange sentence = m_doc.SentenceAt(at);
            if (sentence.Start.Paragraph != p || sentence.End.Paragraph != p ||
                sentence.End.Offset <= sentence.Start.Offset || sentence.Start.Offset >= to)
                return;
            if (!m_doc.GetRangeHeadText(sentence).empty())
                m_sentences.insert({ p, sentence.Start.Offset });
            const TTextPosition next = m_doc.WordRight(sentence.End);
            if (next.Paragraph != p || next.Offset <= at.Offset || next.Offset >= to)
                return;
            at = next;
        }
    }

    TDoc& m_doc;
    TStatisticsMode m_mode { TStatisticsMode::Full };
    TMainFormServices* m_progress { nullptr };
    int32_t m_countedParagraphs { 0 };
    std::set<std::pair<int32_t, int32_t>> m_words;
    std::set<std::pair<int32_t, int32_t>> m_sentences;
    std::set<std::pair<int32_t, int32_t>> m_lines;
    std::set<int32_t> m_paragraphs;
    std::set<int32_t> m_tables;
    int32_t m_wordCount { 0 };
    int32_t m_charsWithSpaces { 0 };
    int32_t m_charsWithoutSpaces { 0 };
    int32_t m_pictures { 0 };
};

// The pages that some range of the set touches, each once.
int32_t CountPages(TDoc& doc, const TCompoundFragment& set)
{
    if (set.Count() == 0)
        return 0;
    // Locating the end first lays out every page the set reaches.
    TTextPosition end = set.Last().End;
    doc.LocatePosition(end);
    std::set<int32_t> pages;
    for (int32_t i = 0; i < set.Count(); ++i) {
        TTextPosition first = set.Item(i).Start;
        TTextPosition last = set.Item(i).End;
        doc.LocatePosition(first);
        doc.LocatePosition(last);
        for (int32_t page = first.Page; page <= last.Page; ++page)
            pages.insert(page);
    }
    return static_cast<int32_t>(pages.size());
}

// The notes whose reference marks lie in the set, by their text container's kind.
void CountNotes(TDoc& doc, const TCompoundFragment& set, TDocStatistics& statistics)
{
    std::vector<TField*> references;
    doc.CollectFieldsInFragment(set, fkNoteReference, references, -1);
    for (const TField* reference : references) {
        if (reference->NoteContainer && reference->NoteContainer->Endnote)
            ++statistics.Endnotes;
        else
            ++statistics.Footnotes;
    }
}

// "Writing target reached"
constexpr int32_t WritingTargetReachedSound = 15000;

} // namespace

int32_t TWritingTarget::CountOfKind(const TTextCounts& counts, uint8_t kind)
{
    switch (kind) {
    case wtCharsWithoutSpaces:
        return counts.CharsWithoutSpaces;
    case wtCharsWithSpaces:
        return counts.CharsWithSpaces;
    default:
        return counts.Words;
    }
}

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
    TStatisticsCounter counter(*this, TStatisticsMode::Quick);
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

namespace {

// Counts a paragraph into its cache, a long one over several slices: true when it is
// counted, false when the budget ran out inside it.
bool CountParagraphSlice(TDoc& doc, int32_t paragraph, int64_t sliceStart, int64_t budgetMs)
{
    TPar& par = *doc.Par(paragraph);
    BuildParagraphWideText(par);
    TDoc::TParagraphCountProgress& progress = doc.CountProgress;
    if (par.Counts) {
        progress = {};
        return true;
    }
    // Counted in an older text: start the paragraph again.
    if (progress.Paragraph != paragraph || progress.ChangeCounter != doc.ChangeCounter ||
        progress.Offset > par.Length())
        progress = { .Paragraph = paragraph,
                     .Offset = 0,
                     .LastWordStart = -1,
                     .ChangeCounter = doc.ChangeCounter,
                     .Counts = {} };
    TStatisticsCounter counter(doc, TStatisticsMode::Quick);
    const int64_t setupStart = TickCount();
    int64_t countingStart = -1;
    // The slice ends when its budget is spent, but not before counting has taken as long
    // as setting up the paragraph's scanner did: a slice that only set up would make a
    // long paragraph's count quadratic again.
    const auto timeUp = [&] {
        const int64_t now = TickCount();
        if (countingStart < 0)
            countingStart = now;
        return now - sliceStart >= budgetMs && now - countingStart >= countingStart - setupStart;
    };
    if (!counter.CountParagraphOnFrom(paragraph, progress, timeUp))
        return false;
    par.Counts = counter.Counts();
    progress = {};
    return true;
}

} // namespace

TTextCounts CountWholeText(TDoc& doc)
{
    TTextCounts whole;
    const int32_t last = std::min(doc.StoryLast(siEndnotes), doc.ParCount() - 1);
    for (int32_t p = 0; p <= last; ++p)
        whole += doc.CountParagraphText(p, 0, doc.Par(p)->Length());
    return whole;
}

bool TDoc::CountSlice(int64_t budgetMs)
{
    const int64_t start = TickCount();
    const int32_t last = std::min(StoryLast(siEndnotes), ParCount() - 1);
    if (CountCursor == NewCountPass) {
        CountedChangeCounter = ChangeCounter;
        CountedSelection->CopyRanges(*Selection);
        CountCursor = last;
        CountProgress = {};
    }
    CountCursor = std::min(CountCursor, last);
    // Every slice counts something, so that even a budget spent before it began moves
    // the pass on.
    bool counted = false;
    for (; CountCursor >= 0; --CountCursor) {
        if (counted && TickCount() - start >= budgetMs)
            return false;
        counted = true;
        if (!CountParagraphSlice(*this, CountCursor, start, budgetMs))
            return false;
    }

    const TTextCounts whole = CountWholeText(*this);
    if (!HasSelection()) {
        Counts = whole;
    } else if (EditedHeaderFooter) {
        // The selection lies outside the counted stories.
        TDocStatistics statistics;
        GetStatistics(TStatisticsMode::Quick, TStatisticsProgress::Hidden, statistics);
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
        WritingTarget.Progress =
            TWritingTarget::CountOfKind(base, WritingTarget.Kind) - WritingTarget.StartCount;
        if (WritingTarget.Progress >= WritingTarget.Amount) {
            WritingTarget.Progress = TWritingTarget::Reached;
            PlayEventSound(WritingTargetReachedSound);
        }
    }
    return true;
}

void TDoc::GetStatistics(TStatisticsMode mode, TStatisticsProgress progress,
                         TDocStatistics& statistics)
{
    const bool quick = mode == TStatisticsMode::Quick;
    if (!quick)
        PaginateAll();
    statistics = TDocStatistics();
    TPooledFragment set(NewFragment());
    if (HasSelection()) {
        set->CopyRanges(*Selection);
    } else {
        // Headers and footers are never counted without a selection.
        const int32_t last = std::max(0, StoryLast(siEndnotes));
        set->SetRange(0, 0, last, Par(last)->Length());
    }

    TStatisticsCounter counter(*this, mode);
    TMainFormServices* mainForm = progress == TStatisticsProgress::Shown ? GetMainForm() : nullptr;
    if (mainForm) {
        int32_t paragraphs = 0;
        for (int32_t i = 0; i < set->Count(); ++i)
            paragraphs +=
                std::max(0, set->Item(i).End.Paragraph - set->Item(i).Start.Paragraph) + 1;
        mainForm->BeginProgress(paragraphs, "Preparing statistics...");
        counter.ReportProgressTo(mainForm);
    }
    const TScopeGuard endProgress([mainForm] {
        if (mainForm)
            mainForm->EndProgress();
    });

    if (!quick)
        statistics.Pages = CountPages(*this, *set);
    for (int32_t i = 0; i < set->Count(); ++i)
        counter.CountRange(set->Item(i));
    counter.Store(statistics);
    if (!quick)
        CountNotes(*this, *set, statistics);
    statistics.FileSize = static_cast<int32_t>(std::clamp<int64_t>(FileSize, 0, INT32_MAX));
    statistics.FormatCode = FormatCode;
}
