#include "editing/EditingFlags.h"
#include "foundation/Memory.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/TableRow.h"

namespace {

bool TargetInside(const TCompoundFragment& set, const TTextPosition& target)
{
    for (int32_t i = 0; i < set.Count(); ++i) {
        const TTextRange& range = set.Item(i);
        if (ComparePositions(range.Start, target) <= 0 && ComparePositions(target, range.End) <= 0)
            return true;
    }
    return false;
}

} // namespace

void TDoc::MoveOrCopyFragment(TCompoundFragment* fragment, const TTextPosition& sourceStart,
                              const TTextPosition& sourceEnd, const TTextPosition& target,
                              uint16_t flags)
{
    TPooledFragment source(NewFragment());
    if (fragment)
        source->CopyRanges(*fragment);
    else
        source->Item(0) = { sourceStart, sourceEnd };
    // Dropping text onto itself would delete it before it could be put back.
    if ((flags & mcMove) && TargetInside(*source, target))
        return;
    // The content travels as RTF so that the paste brings its formats, fields and
    // objects; when it cannot be written, neither end is touched and nothing is lost.
    TMemory rtf;
    if (!SaveToFile(rtf, source.get(), flags))
        return;
}
