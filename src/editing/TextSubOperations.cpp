/*
 * Implements the exchange steps of undoable edits: each Undo applies its change and stores what it
 * replaced, so a second call reverses the first. The steps cover no-op re-pagination, clearing
 * multi-selection overtype, swapping plain characters or one special character inside a paragraph,
 * sorting a run of paragraphs, and moving a block of paragraphs. Steps that reorder paragraphs
 * renumber them, drop the affected layouts, clear the table cache and raise the structure flags
 * through MarkStructureChanged.
 */
#include "editing/TextSubOperations.h"

#include "layout/ParagraphLayout.h"
#include "layout/ParagraphQueries.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "model/PostActions.h"
#include "model/PushedFlags.h"
#include "platform/TextCollation.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

void MarkStructureChanged(TDoc& doc)
{
    doc.SetFlag(dfRenumberLists, true);
    doc.SetFlag(dfOutlineChanged, true);
    doc.SetFlag(dfSectionBoundsDirty, true);
    doc.SetFlag(dfFieldListDirty, true);
    ++doc.FieldGeneration;
}

void DropLayouts(TDoc& doc, int32_t first, int32_t last)
{
    // Indices are clamped to the document, so a range starting below zero or running past the last
    // paragraph only touches paragraphs that exist.
    for (int32_t p = std::max(0, first); p <= last && p < doc.ParCount(); ++p)
        ReformatParagraph(*doc.Par(p), TRelayout::No, 0);
}

void WriteTagKind(uint8_t* tag, uint8_t kind, int32_t value)
{
    // Byte 1 takes the kind and bytes 3 to 6 take the value, low byte first; bytes 0 and 2 keep
    // what they held.
    tag[1] = kind;
    const auto u = static_cast<uint32_t>(value);
    tag[3] = static_cast<uint8_t>(u);
    tag[4] = static_cast<uint8_t>(u >> 8);
    tag[5] = static_cast<uint8_t>(u >> 16);
    tag[6] = static_cast<uint8_t>(u >> 24);
}

uint8_t LastCode(const TPar& par)
{
    // An empty paragraph yields 0, which never equals ccCellEnd in the callers' tests.
    return par.Length() > 0 ? par.CodeAt(par.Length() - 1) : 0;
}

// The last item of a stream when it is a tag (a paragraph's end mark); nullptr else.
uint8_t* LastTag(TPar& par)
{
    const int32_t at = par.Stream.Size() - ParTagSize;
    return StreamTagAt(par.Stream, at) ? par.Stream.Data() + at : nullptr;
}

} // namespace

void TNullOperation::Undo()
{
    TPostActions& post = Doc.GetPostActions();
    // The mark only moves earlier: with a pending mark at page 7 and m_page 3 it becomes 3, and
    // with no mark it becomes 3.
    post.PageMark = post.HasPageMark() ? std::min(post.PageMark, m_page) : m_page;
    post.RepaintRange = EmptyRange;
}

void TDeactivate_OvertypeMulSelection_Operation::Undo()
{
    Doc.SetFlag(dfMultiSelectionOvertype, false);
}

void TFastReplaceTextOperation::Undo()
{
    if (m_paragraph < 0 || m_paragraph >= Doc.ParCount())
        return;
    TPar& par = *Doc.Par(m_paragraph);
    uint8_t* data = par.Stream.Data();
    int32_t position = m_offset;
    auto saved = m_saved.begin();
    const int32_t from = ParagraphStreamOffset(par, m_offset);
    // Items are walked one character at a time from the stream offset of m_offset; the position in
    // Codes advances only for characters, because tags are skipped.
    for (const TStreamItem& item :
         TStreamItems(data, par.Stream.Size(), from, 0, TRuns::ByCharacter)) {
        if (saved == m_saved.end() || position >= par.Length())
            break;
        if (item.IsTag())
            continue;
        const uint8_t old = par.Codes.Data()[position];
        data[item.Offset] = static_cast<uint8_t>(*saved);
        // The old code goes back into m_saved, so the next call swaps the same characters back.
        par.Codes.Data()[position] = static_cast<uint8_t>(*saved);
        *saved = static_cast<char>(old);
        ++saved;
        ++position;
    }
    // The characters changed, so the cached normalized text, wide text and word lists are marked
    // invalid.
    par.Flags &= static_cast<uint16_t>(
        ~(TPar::pfNormalized | TPar::pfWideTextValid | TPar::pfWordListsValid));
    Doc.RelayoutParagraph(m_paragraph);
}

void TFastReplaceTextOperation2::Undo()
{
    if (m_paragraph < 0 || m_paragraph >= Doc.ParCount())
        return;
    TPar& par = *Doc.Par(m_paragraph);
    if (m_offset < 0 || m_offset >= par.Length())
        return;
    const int32_t at = ParagraphStreamOffset(par, m_offset);
    // Only a tag can hold a special character; anything else at that offset leaves the step doing
    // nothing.
    if (!StreamTagAt(par.Stream, at))
        return;
    uint8_t* tag = par.Stream.Data() + at;
    if (m_savedCode == ccCellEnd)
        WriteTagKind(tag, tkCellEnd, 0);
    else
        WriteTagKind(tag, tkSpecialChar, m_savedCode);
    // The swap keeps the replaced code, so the next call turns the character back.
    std::swap(par.Codes.Data()[m_offset], m_savedCode);
    par.Flags &= static_cast<uint16_t>(~(TPar::pfNormalized | TPar::pfWideTextValid));
    Doc.RelayoutParagraph(m_paragraph);
    // A cell end may have appeared or gone, which changes the table structure the cache describes.
    Doc.ClearTableCache();
}

// How two paragraphs' texts, without their end marks, compare for sorting: by the user's
// locale, so that accented letters sort with their base letters, and "apple" and "Apple"
// together with case deciding only between otherwise equal texts.
int CompareParagraphTexts(TPar& a, TPar& b)
{
    const auto text = [](TPar& par) {
        BuildParagraphWideText(par);
        const auto* wide = reinterpret_cast<const char16_t*>(par.WideText->Data());
        // Length() - 1 leaves out the end mark; an empty paragraph gives an empty view.
        return std::u16string_view(wide, static_cast<size_t>(std::max(0, par.Length() - 1)));
    };
    return CompareTextLocale(text(a), text(b), TLetterCase::Distinguish);
}

void TSortParsOperation::Swap(int32_t a, int32_t b)
{
    TPar* first = Doc.Paragraphs[static_cast<size_t>(a)];
    TPar* second = Doc.Paragraphs[static_cast<size_t>(b)];
    // Cell ends stay where they were: the paragraphs trade their end marks.
    if ((LastCode(*first) == ccCellEnd) != (LastCode(*second) == ccCellEnd)) {
        uint8_t* x = LastTag(*first);
        uint8_t* y = LastTag(*second);
        if (x && y) {
            std::swap_ranges(x, x + ParTagSize, y);
            std::swap(first->Codes.Data()[first->Length() - 1],
                      second->Codes.Data()[second->Length() - 1]);
        }
    }
    std::swap(Doc.Paragraphs[static_cast<size_t>(a)], Doc.Paragraphs[static_cast<size_t>(b)]);
}

void TSortParsOperation::Sort()
{
    // Selection sort: each swap is recorded, and one pass of swaps is cheap to replay.
    const auto compare = [&](int32_t a, int32_t b) {
        const int result = CompareParagraphTexts(*Doc.Par(a), *Doc.Par(b));
        // Any zero result is remembered, including comparisons whose order the sort never acts on.
        m_foundEqual = m_foundEqual || result == 0;
        return m_descending ? -result : result;
    };
    for (int32_t i = m_first; i < m_last; ++i) {
        int32_t best = i;
        for (int32_t j = i + 1; j <= m_last; ++j) {
            // A strict comparison keeps the earlier paragraph as best among equal texts, so equal
            // texts cause no swap between them.
            if (compare(j, best) < 0)
                best = j;
        }
        if (best != i) {
            Swap(i, best);
            m_swaps.emplace_back(i, best);
        }
    }
}

void TSortParsOperation::Undo()
{
    // A run of one paragraph or an index outside the document leaves the step doing nothing.
    if (m_first < 0 || m_last >= Doc.ParCount() || m_first >= m_last)
        return;
    if (!m_sorted) {
        Sort();
        m_sorted = true;
    } else {
        for (const auto& [a, b] : m_swaps)
            Swap(a, b);
    }
    // Reversing makes the next replay undo this one. Example: swaps (0,2),(1,2) become
    // (1,2),(0,2), which applied in that order restore the original order.
    std::reverse(m_swaps.begin(), m_swaps.end());
    for (int32_t p = m_first; p <= m_last; ++p)
        Doc.Par(p)->Flags &= static_cast<uint16_t>(~TPar::pfNormalized);
    Doc.RenumberParagraphs(m_first);
    Doc.MarkChanged(m_first);
    DropLayouts(Doc, m_first, m_last);
    Doc.ClearTableCache();
    MarkStructureChanged(Doc);
}

void TMoveParsOperation::Undo()
{
    TMove& m = m_move;
    const int32_t count = Doc.ParCount();
    // A target strictly inside the block would move the block into itself.
    if (m.Count <= 0 || m.First < 0 || m.First + m.Count > count || m.Target < 0 ||
        m.Target > count || (m.Target > m.First && m.Target < m.First + m.Count))
        return;
    const int32_t lower = std::min(m.First, m.Target);
    // The paragraph before the lower end is marked too, since its neighbour changes.
    Doc.MarkChanged(std::max(0, lower - 1));

    TTextPosition markersFrom;
    TTextPosition markersTo;
    if (m.KeepFieldMarkers) {
        MakePosition(m.First, 0, markersFrom);
        MakePosition(m.First + m.Count, 0, markersTo);
        // The flag stays pushed only while the markers are saved.
        TPushedFlags aroundMove(Doc, { dfMarkersAroundMove });
        Doc.SaveFieldMarkersInRange(markersFrom, markersTo, false);
    }

    auto& list = Doc.Paragraphs;
    const auto first = list.begin() + m.First;
    const auto last = first + m.Count;
    // The block trades places with the paragraphs between it and the target.
    int32_t newFirst = 0;
    int32_t cameFrom = 0;
    if (m.Target < m.First) {
        // Example: First 5, Count 2, Target 1 puts the block at 1 and 2; the stored target becomes
        // 7, and the next call then puts it back at 7 - 2 = 5.
        std::rotate(list.begin() + m.Target, first, last);
        newFirst = m.Target;
        cameFrom = m.First + m.Count;
    } else if (m.Target > m.First) {
        std::rotate(first, last, list.begin() + m.Target);
        newFirst = m.Target - m.Count;
        cameFrom = m.First;
    } else {
        // The block already stands at its target (a note story's only block changing
        // story): nothing moves, and rotating with the target as the end would be
        // invalid.
        newFirst = m.First;
        cameFrom = m.First;
    }
    if (m.StoryChange) {
        Doc.StoryCounts[static_cast<size_t>(m.FromStory)] -= m.Count;
        Doc.StoryCounts[static_cast<size_t>(m.ToStory)] += m.Count;
        // Swapping the stories lets the next call move the counts back.
        std::swap(m.FromStory, m.ToStory);
    }
    m.First = newFirst;
    m.Target = cameFrom;

    if (m.KeepFieldMarkers)
        Doc.RestoreFieldMarkers(markersFrom, markersTo);
    Doc.RenumberParagraphs(lower);
    // Only the moved block's paragraphs in their new place are reformatted.
    DropLayouts(Doc, newFirst, newFirst + m.Count - 1);
    Doc.ClearTableCache();
    MarkStructureChanged(Doc);
}
