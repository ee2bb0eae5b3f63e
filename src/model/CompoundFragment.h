#pragma once

#include "foundation/Memory.h"
#include "model/TextPosition.h"

#include <cstdint>
#include <memory>

// An ordered set of text ranges: a selection (several ranges, a block selection of
// one range per line, a table column of one range per cell, every hit of a search),
// a repaint request, note text still to be placed. The buffer holds consecutive
// TTextRange records and never fewer than one: a set of one empty range selects
// nothing and only places the caret.
//
// A normalised set is sorted by start (then end) and has no overlapping or touching
// ranges and no empty range unless that is its only one.
//
// Sets are made and dropped in the inner loops of painting and editing: take them
// from the pool (NewFragment, ReleaseFragment) rather than constructing them.
class TCompoundFragment : public TMemory
{
public:
    static constexpr int32_t RangeSize = sizeof(TTextRange);

    // One zeroed range.
    TCompoundFragment();

    // Copies the ranges and the block flag of another set. Plain bytes are taken as
    // whole ranges (an incomplete tail is dropped; no range at all gives one zeroed
    // range) and leave the block flag as it was.
    void Assign(const TMemory& other) override;
    // Copies the ranges only.
    void CopyRanges(const TCompoundFragment& other);
    // Same ranges in the same order; only paragraphs and offsets count.
    bool Equals(const TCompoundFragment& other) const;

    int32_t Count() const { return Size() / RangeSize; }
    // New ranges are zeroed; a count below 1 counts as 1.
    void SetCount(int32_t n);
    // No bounds check, for speed in the inner loops: i must lie in 0..Count()-1.
    TTextRange& Item(int32_t i) { return Ranges()[i]; }
    const TTextRange& Item(int32_t i) const { return Ranges()[i]; }
    TTextRange& Last() { return Item(Count() - 1); }
    const TTextRange& Last() const { return Item(Count() - 1); }

    // One zeroed range, not a block selection. (Unlike the buffer's own Clear, the
    // set keeps its one range.)
    void Clear();
    // The set becomes this one range, not a block selection.
    void SetRange(int32_t startParagraph, int32_t startOffset, int32_t endParagraph,
                  int32_t endOffset);
    // Inserts before index i; i = Count() appends. An index outside 0..Count() is
    // taken as the nearest end.
    void Insert(int32_t i, const TTextRange& range);
    // An index outside the set is ignored; deleting the only range leaves one
    // zeroed range, since a set is never empty.
    void Delete(int32_t i);

    // The last range that holds the whole given range, or -1.
    int32_t IndexOfContainingRange(const TTextRange& range) const;
    // Whether every range of other lies wholly inside one range of this set.
    bool ContainsFragment(const TCompoundFragment& other) const;

    void Normalize();
    // Removes what the ranges of other cover, then normalises.
    void Subtract(const TCompoundFragment& other);
    // After oldLength positions at the position were replaced by newLength within
    // its paragraph: ends inside the replaced part stay inside the new text, ends
    // after it shift; then normalises.
    void AdjustForEdit(const TTextPosition& position, int32_t oldLength, int32_t newLength);
    // After the text of removed was replaced by text that now spans inserted (both
    // starting at the same place), possibly across paragraphs. Does not normalise.
    void AdjustForReplace(const TTextRange& removed, const TTextRange& inserted);

    // The order of Normalize: by start, then end.
    int CompareItems(int32_t i, int32_t j) const;
    void SwapItems(int32_t i, int32_t j);

    // A block selection made of per-line ranges by a block-select drag.
    bool Block { false };

private:
    TTextRange* Ranges() { return reinterpret_cast<TTextRange*>(Data()); }
    const TTextRange* Ranges() const { return reinterpret_cast<const TTextRange*>(Data()); }
    void SubtractRanges(const TTextRange* ranges, int32_t count);
};

// Where a position goes when the text of removed is replaced by text that then spans
// inserted (both starting at the same place): inside the removed text it collapses to
// the start; after it, it moves back by the removed extent (offsets within the removed
// text's last paragraph, paragraph indexes by its paragraph count) and then forward by
// the inserted extent in the same way. A position at the insertion point ends up on the
// side of the new text that atInsertion names. The arguments may not alias the position.
enum class TInsertionSide
{
    Before,
    After,
};
void FollowReplace(TTextPosition& position, const TTextRange& removed, const TTextRange& inserted,
                   TInsertionSide atInsertion);

// A set of one empty range: no selection, only a caret.
bool IsCaretOnly(const TCompoundFragment& set);
// From the first range's start to the last range's end; meaningful on a normalised set.
void FragmentBounds(const TCompoundFragment& set, TTextRange& range);
// Whether some range holds the position, end exclusive.
bool FragmentContainsPosition(const TTextPosition& position, const TCompoundFragment& set);
// Whether some range holds the position, both ends inclusive.
bool FragmentContainsPositionInclusive(const TTextPosition& position, const TCompoundFragment& set);

// Takes the set released last from the pool, or makes one; it holds one zeroed
// range and is not a block selection.
TCompoundFragment* NewFragment();
// Gives a set back to the pool; its former holder must not use it again.
void ReleaseFragment(TCompoundFragment* set);
// Number of sets waiting in the pool.
int32_t FragmentPoolCount();

// Holds a set taken from the pool and gives it back.
struct TFragmentReleaser
{
    void operator()(TCompoundFragment* set) const { ReleaseFragment(set); }
};
using TPooledFragment = std::unique_ptr<TCompoundFragment, TFragmentReleaser>;
