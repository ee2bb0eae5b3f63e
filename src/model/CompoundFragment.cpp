/*
 * Implements a set of text ranges stored as a packed array of TTextRange inside a TMemory block,
 * RangeSize bytes per range, together with a Block flag. The set is kept at one range or more:
 * SetCount never goes below one, and deleting the last range empties it instead. AdjustForEdit,
 * AdjustForReplace and FollowReplace keep ranges in step with text edits. Normalize restores
 * sorted, merged order after set operations, and sets are handed out and taken back through a
 * process-wide free list.
 */
#include "model/CompoundFragment.h"

#include "foundation/FreeList.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace {

constexpr size_t InitialPoolRoom = 16384;

// One pool of sets for the whole program.
TFreeList<TCompoundFragment>& FragmentPool()
{
    // Allocated on first use and never deleted, so it is not destroyed at exit.
    static auto* pool = new TFreeList<TCompoundFragment>(InitialPoolRoom);
    return *pool;
}

// Orders by start, then by end; Normalize sorts with it.
int CompareRanges(const TTextRange& a, const TTextRange& b)
{
    const int starts = ComparePositions(a.Start, b.Start);
    return starts != 0 ? starts : ComparePositions(a.End, b.End);
}

} // namespace

TCompoundFragment::TCompoundFragment()
{
    SetCount(1);
}

void TCompoundFragment::Assign(const TMemory& other)
{
    if (&other == this)
        return;
    // Another set supplies both its ranges and its Block flag; any other memory is read as whole
    // ranges, and Block is left unchanged.
    if (const auto* set = dynamic_cast<const TCompoundFragment*>(&other)) {
        CopyRanges(*set);
        Block = set->Block;
        return;
    }
    // Trailing bytes short of one range are dropped; if no whole range is present, the set becomes
    // one empty range.
    const int32_t count = other.Size() / RangeSize;
    if (count == 0) {
        SetCount(1);
        Item(0) = {};
        return;
    }
    SetData(other.Data(), count * RangeSize);
}

void TCompoundFragment::CopyRanges(const TCompoundFragment& other)
{
    // Copies the ranges only, not Block.
    if (&other != this)
        SetData(other.Data(), other.Size());
}

bool TCompoundFragment::Equals(const TCompoundFragment& other) const
{
    // Order matters: the same ranges stored in another order do not compare equal unless both sets
    // are normalized.
    const int32_t n = Count();
    if (other.Count() != n)
        return false;
    for (int32_t i = 0; i < n; ++i) {
        if (!RangesEqual(Item(i), other.Item(i)))
            return false;
    }
    return true;
}

void TCompoundFragment::SetCount(int32_t n)
{
    n = std::max(n, 1);
    // Guards the byte size n * RangeSize against int32 overflow.
    if (n > INT32_MAX / RangeSize)
        throw std::bad_alloc();
    const int32_t oldCount = Count();
    SetSize(n * RangeSize);
    // New slots start as empty ranges; shrinking just cuts the tail.
    if (n > oldCount)
        std::fill(Ranges() + oldCount, Ranges() + n, TTextRange {});
}

void TCompoundFragment::Clear()
{
    SetCount(1);
    Item(0) = {};
    Block = false;
}

void TCompoundFragment::SetRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                                 int32_t endOffset)
{
    Clear();
    MakeRange(startParagraph, startOffset, endParagraph, endOffset, Item(0));
}

void TCompoundFragment::Insert(int32_t i, const TTextRange& range)
{
    // A copy: the range may be one of ours, and growing may move the block.
    const TTextRange copy = range;
    // The index is clamped, so passing Count() appends.
    const int32_t index = std::clamp(i, 0, Count());
    TMemory::Insert(&copy, index * RangeSize, RangeSize);
}

void TCompoundFragment::Delete(int32_t i)
{
    if (i < 0 || i >= Count())
        return;
    // The last range is emptied, not removed, so that one range remains.
    if (Count() == 1) {
        Item(0) = {};
        return;
    }
    TMemory::Delete(i * RangeSize, RangeSize);
}

int32_t TCompoundFragment::IndexOfContainingRange(const TTextRange& range) const
{
    // Searching from the back returns the last stored range that holds the whole given range, with
    // both ends inclusive.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        const TTextRange& r = Item(i);
        if (ComparePositions(r.Start, range.Start) <= 0 && ComparePositions(r.End, range.End) >= 0)
            return i;
    }
    return -1;
}

bool TCompoundFragment::ContainsFragment(const TCompoundFragment& other) const
{
    for (int32_t i = 0; i < other.Count(); ++i) {
        if (IndexOfContainingRange(other.Item(i)) < 0)
            return false;
    }
    return true;
}

void TCompoundFragment::Normalize()
{
    TTextRange* const first = Ranges();
    std::sort(first, first + Count(),
              [](const TTextRange& a, const TTextRange& b) { return CompareRanges(a, b) < 0; });

    // Each range swallows the ones that start at or before its end, touching ones too.
    TTextRange* current = first;
    // Example: (0,0)-(0,5), (0,3)-(0,8) and (0,8)-(0,10) merge into (0,0)-(0,10), since a start
    // equal to the current end still merges.
    for (TTextRange* next = first + 1; next < first + Count(); ++next) {
        if (ComparePositions(next->Start, current->End) > 0) {
            *++current = *next;
            continue;
        }
        if (ComparePositions(next->End, current->End) > 0)
            current->End = next->End;
    }
    TTextRange* const merged = current + 1;

    // Empty ranges go, unless nothing else is left: then the first one stays.
    const auto isEmpty = [](const TTextRange& r) { return IsEmptyRange(r); };
    if (std::all_of(first, merged, isEmpty)) {
        SetCount(1);
        return;
    }
    // remove_if keeps the order of the ranges that stay.
    SetCount(static_cast<int32_t>(std::remove_if(first, merged, isEmpty) - first));
}

void TCompoundFragment::Subtract(const TCompoundFragment& other)
{
    if (&other != this) {
        SubtractRanges(other.Ranges(), other.Count());
        return;
    }
    // The loop appends to this set: work from a copy of its ranges.
    const std::vector<TTextRange> own(Ranges(), Ranges() + Count());
    SubtractRanges(own.data(), static_cast<int32_t>(own.size()));
}

void TCompoundFragment::SubtractRanges(const TTextRange* ranges, int32_t count)
{
    // Going backwards over this set's ranges lets tails appended at the end leave lower indices
    // untouched. Tails added for one subtrahend are checked against the next one, because Count()
    // is read afresh.
    for (int32_t bi = count - 1; bi >= 0; --bi) {
        const TTextRange b = ranges[bi];
        for (int32_t ai = Count() - 1; ai >= 0; --ai) {
            const TTextRange a = Item(ai);
            TTextRange x;
            if (!IntersectRanges(&x, b, a))
                continue;
            if (ComparePositions(x.Start, a.Start) == 0) {
                // Cut from the front; a covered range is left empty for Normalize.
                Item(ai).Start = x.End;
                continue;
            }
            // Example: (0,0)-(0,10) minus (0,3)-(0,5) keeps (0,0)-(0,3) here and appends
            // (0,5)-(0,10) below.
            Item(ai).End = x.Start;
            if (ComparePositions(x.End, a.End) < 0)
                Insert(Count(), { x.End, a.End });
        }
    }
    Normalize();
}

void TCompoundFragment::AdjustForEdit(const TTextPosition& position, int32_t oldLength,
                                      int32_t newLength)
{
    if (oldLength == newLength)
        return;
    // Copies: the arguments may be our own ranges.
    const int32_t paragraph = position.Paragraph;
    const int32_t offset = position.Offset;
    const auto move = [&](TTextPosition& e) {
        // Only positions in the edited paragraph and after its offset move.
        if (e.Paragraph != paragraph || e.Offset <= offset)
            return;
        // Positions inside the old text pull back to at most the last new character; later ones
        // shift by the length difference. For an edit at offset 4 where 3 characters become 1,
        // offset 5 becomes 4 and offset 9 becomes 7.
        if (e.Offset < offset + oldLength)
            e.Offset = std::min(e.Offset, offset + std::max(0, newLength - 1));
        else
            e.Offset += newLength - oldLength;
    };
    for (int32_t i = 0; i < Count(); ++i) {
        move(Item(i).Start);
        move(Item(i).End);
    }
    // Moved positions can make ranges overlap or become empty, which Normalize resolves.
    Normalize();
}

void TCompoundFragment::AdjustForReplace(const TTextRange& removed, const TTextRange& inserted)
{
    // Copies: the arguments may be our own ranges.
    const TTextRange r = removed;
    const TTextRange s = inserted;
    // An identical removed and inserted range leaves the set untouched.
    if (RangesEqual(r, s))
        return;
    for (int32_t i = 0; i < Count(); ++i) {
        // A range that ends at the insertion point takes in the new text; one that
        // starts there does not.
        FollowReplace(Item(i).Start, r, s, TInsertionSide::Before);
        FollowReplace(Item(i).End, r, s, TInsertionSide::After);
    }
}

int TCompoundFragment::CompareItems(int32_t i, int32_t j) const
{
    return CompareRanges(Item(i), Item(j));
}

void TCompoundFragment::SwapItems(int32_t i, int32_t j)
{
    std::swap(Item(i), Item(j));
}

void FollowReplace(TTextPosition& position, const TTextRange& removed, const TTextRange& inserted,
                   TInsertionSide atInsertion)
{
    TTextPosition& e = position;
    // The removal is applied first: a position inside it collapses to its start, and one at or
    // after its end moves back. Removing (2,5)-(4,3) maps (4,10) to (2,12).
    if (PositionInRange(e, removed)) {
        e = removed.Start;
    } else if (ComparePositions(e, removed.End) >= 0) {
        if (e.Paragraph == removed.End.Paragraph)
            e.Offset += removed.Start.Offset - removed.End.Offset;
        e.Paragraph += removed.Start.Paragraph - removed.End.Paragraph;
    }

    // The insertion is applied next: positions before its start stay, and a position exactly at
    // its start stays only for Before.
    const int side = ComparePositions(e, inserted.Start);
    if (side < 0 || (side == 0 && atInsertion == TInsertionSide::Before))
        return;
    // On the insertion's first paragraph, a position moves to the last inserted paragraph and
    // shifts by the offset change: inserting (2,12)-(3,4) moves (2,12), with After, to (3,4).
    if (e.Paragraph == inserted.Start.Paragraph) {
        e.Paragraph = inserted.End.Paragraph;
        e.Offset += inserted.End.Offset - inserted.Start.Offset;
    } else {
        e.Paragraph += inserted.End.Paragraph - inserted.Start.Paragraph;
    }
}

bool IsCaretOnly(const TCompoundFragment& set)
{
    return set.Count() == 1 && IsEmptyRange(set.Item(0));
}

void FragmentBounds(const TCompoundFragment& set, TTextRange& range)
{
    // Takes the first range's start and the last range's end as stored; that spans the whole set
    // only when it is sorted, as Normalize leaves it.
    range = { set.Item(0).Start, set.Last().End };
}

bool FragmentContainsPosition(const TTextPosition& position, const TCompoundFragment& set)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        if (PositionInRange(position, set.Item(i)))
            return true;
    }
    return false;
}

bool FragmentContainsPositionInclusive(const TTextPosition& position, const TCompoundFragment& set)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        if (PositionInRangeInclusive(position, set.Item(i)))
            return true;
    }
    return false;
}

TCompoundFragment* NewFragment()
{
    // Reused sets are cleared first; a new one already holds one empty range from its constructor.
    TCompoundFragment* set = FragmentPool().Take();
    if (!set)
        return new TCompoundFragment;
    set->Clear();
    return set;
}

void ReleaseFragment(TCompoundFragment* set)
{
    if (!set)
        return;
    // The set goes back to the pool rather than being deleted, so the caller must not use it
    // afterwards.
    FragmentPool().Release(set);
}

int32_t FragmentPoolCount()
{
    return FragmentPool().Count();
}
