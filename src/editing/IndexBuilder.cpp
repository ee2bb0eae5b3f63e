#include "editing/IndexBuilder.h"

#include <utility>

namespace {

TIndexBuilderStandIn& StandIn()
{
    static TIndexBuilderStandIn builder;
    return builder;
}

} // namespace

void SetIndexBuilderStandIn(TIndexBuilderStandIn builder)
{
    StandIn() = std::move(builder);
}

// Builds the index at the caret. Not built yet: only a stand-in runs, and without one
// nothing is recorded, so the step stays empty and is dropped.
void TDoc::GenerateIndex(const std::u16string& instruction,
                         const std::vector<TIndexEntryPage>& entries)
{
    if (StandIn())
        StandIn()(*this, instruction, entries);
}
