#include "editing/FormatIndex.h"

#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/Par.h"
#include "model/PushedFlags.h"

#include <array>
#include <span>
#include <string>

namespace {

constexpr const char* NoSimilarFragmentsText =
    "The document contains no fragments formatted similarly to the current selection.";
constexpr const char* SimilarFragmentsFoundText = "%d similarly formatted fragment(s) found.";

constexpr int FontAttr = static_cast<int>(TCharAttr::Font);

// The character attributes compared, last first: all but the character style, which the
// index does not record, and the language, which says nothing about the look.
constexpr std::array<int, 21> SearchedCharAttrs { 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11,
                                                  10, 9,  7,  6,  5,  4,  3,  2,  1,  0 };
// The paragraph attributes compared, last first: the first-line indent and the spacing
// rule only qualify the left indent and the line spacing; style, list and table
// membership are not the paragraph's look.
constexpr std::array<int, 14> SearchedParAttrs { 16, 15, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 2, 1 };

// The text that carries every compared attribute value of the current formats, found by
// intersecting the index entries of those values.
class TSimilarSearch
{
public:
    explicit TSimilarSearch(TDoc& doc) : m_doc(doc), m_body(doc.GetBodyRange()) {}

    void MatchCharFormat(const TCharFormat& format);
    void MatchParFormat(const TParFormat& format);
    // The ranges found, tidied and normalised; a caret-only set when nothing was found.
    TCompoundFragment& Result();
    bool Failed() const { return m_failed; }

private:
    // Intersects the result with the entry of each attribute's value (NotSet: mixed, not
    // compared) that the predicate accepts.
    template <typename ValueOf, typename Accepts>
    void Match(int table, std::span<const int> attrs, ValueOf valueOf, Accepts accepts);
    void Intersect(const TCompoundFragment* ranges);
    void Tidy();

    TDoc& m_doc;
    TTextRange m_body;
    TPooledFragment m_result { NewFragment() };
    bool m_started { false };
    bool m_failed { false };
};

void TSimilarSearch::MatchCharFormat(const TCharFormat& format)
{
    const auto valueOf = [&](int attr) {
        return attr == FontAttr && format[attr] != NotSet ? IndexedFont(format[attr])
                                                          : format[attr];
    };
    Match(fiCharAttributes, SearchedCharAttrs, valueOf,
          [](int, const TCompoundFragment&) { return true; });
}

void TSimilarSearch::MatchParFormat(const TParFormat& format)
{
    const auto accepts = [&](int attr, const TCompoundFragment& ranges) {
        const int32_t qualifier = QualifyingParAttr(attr);
        return qualifier < 0 ||
               m_doc.Par(ranges.Last().Start.Paragraph)->Format[qualifier] == format[qualifier];
    };
    Match(
        fiParAttributes, SearchedParAttrs, [&](int attr) { return format[attr]; }, accepts);
}

template <typename ValueOf, typename Accepts>
void TSimilarSearch::Match(int table, std::span<const int> attrs, ValueOf valueOf, Accepts accepts)
{
    const TRevealedFormatting& entries = m_doc.FormatIndex[table];
    for (int attr : attrs) {
        if (m_failed)
            return;
        const int32_t value = valueOf(attr);
        if (value == NotSet)
            continue;
        const TCompoundFragment* found = nullptr;
        for (int32_t i = 0; i < entries.Count() && !found; ++i) {
            const size_t at = static_cast<size_t>(i);
            if (entries.Types[at] == attr && entries.Values[at] == value &&
                accepts(attr, *entries.Ranges[at]))
                found = entries.Ranges[at].get();
        }
        Intersect(found);
    }
}

void TSimilarSearch::Intersect(const TCompoundFragment* ranges)
{
    // A value that no text carries (a typing format chosen at the caret, say) rules
    // everything out only when it is the first one compared.
    if (!ranges) {
        m_failed = !m_started;
        return;
    }
    if (!m_started) {
        m_result->CopyRanges(*ranges);
        m_started = true;
    } else {
        TPooledFragment outside(NewFragment());
        outside->CopyRanges(*ranges);
        m_doc.InvertFragments(*outside, m_body);
        m_result->Subtract(*outside);
    }
    if (IsCaretOnly(*m_result))
        m_failed = true;
}

TCompoundFragment& TSimilarSearch::Result()
{
    if (m_failed || !m_started)
        m_result->Clear();
    else
        Tidy();
    return *m_result;
}

// Ranges that touch a paragraph boundary from the wrong side are moved over it, so that
// no range holds nothing but a boundary.
void TSimilarSearch::Tidy()
{
    TCompoundFragment& set = *m_result;
    for (int32_t i = set.Count() - 1; i >= 0; --i) {
        TTextRange& range = set.Item(i);
        if (range.End.Offset == 0 && range.End.Paragraph > 0) {
            const int32_t previous = range.End.Paragraph - 1;
            MakePosition(previous, m_doc.Par(previous)->Length(), range.End);
        }
        const int32_t startParagraph = range.Start.Paragraph;
        if (startParagraph + 1 < m_doc.ParCount() &&
            range.Start.Offset == m_doc.Par(startParagraph)->Length())
            MakePosition(startParagraph + 1, 0, range.Start);
        if (ComparePositions(range.Start, range.End) >= 0)
            set.Delete(i);
    }
    m_doc.NormalizeSelection(set);
}

// The text a search starts from, which a result equal to it adds nothing to: the selection,
// else the caret, or the caret's paragraph for a search by paragraph formatting alone.
TPooledFragment SearchedFrom(const TDoc& doc, bool byFont, bool byParagraph)
{
    TPooledFragment origin(NewFragment());
    const TTextPosition& caret = doc.Caret;
    if (doc.HasSelection())
        origin->CopyRanges(*doc.Selection);
    else if (byParagraph && !byFont)
        origin->SetRange(caret.Paragraph, 0, caret.Paragraph, doc.Par(caret.Paragraph)->Length());
    else
        origin->SetRange(caret.Paragraph, caret.Offset, caret.Paragraph, caret.Offset);
    return origin;
}

// Indexes the main text and the notes (or the header or footer being edited) with the
// formats the text itself carries, whatever the reveal options say.
void IndexWholeText(TDoc& doc)
{
    TPooledFragment body(NewFragment());
    doc.GetBodyRanges(*body);
    uint32_t& options = GetOptions().Internal.Flags;
    TClearedBits<uint32_t> direct(options, TInternalOptions::ifRevealDirect);
    options |= TInternalOptions::ifRevealForDoc;
    doc.ClearFormatIndex();
    doc.BuildFormatIndex(*body);
}

} // namespace

void TDoc::FindSimilarFormatting(bool byFont, bool byParagraph)
{
    // The index of the whole text is of no use to the next reveal, which indexes the
    // selection; and the new selection changes what the commands offer.
    TScopeGuard finished([this] {
        ClearFormatIndex();
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->UpdateUI();
    });
    IndexWholeText(*this);

    TSimilarSearch search(*this);
    if (byFont)
        search.MatchCharFormat(CurrentCharFormat);
    if (byParagraph && !search.Failed())
        search.MatchParFormat(CurrentParFormat);
    const TCompoundFragment& result = search.Result();
    const TPooledFragment origin = SearchedFrom(*this, byFont, byParagraph);
    if (IsCaretOnly(result) || SameSelection(result, *origin)) {
        ShowInformation(NoSimilarFragmentsText);
        return;
    }

    Selection->Assign(result);
    UpdateCurrentFormat();
    const TTextPosition start = Selection->Item(0).Start;
    {
        TPushedFlags inPlace(*this, { dfNoCaretScroll });
        SetCursorPos(start.Paragraph, start.Offset, INT32_MAX, 0);
    }
    if (IsSelectionOffScreen()) {
        TPushedFlags noPaint(*this, { dfScrollWithoutPaint });
        ScrollCaretIntoView(svTwoLines);
    }
    Repaint();
    ShowInformation(
        FillPlaceholder(SimilarFragmentsFoundText, "%d", std::to_string(Selection->Count())));
}
