#pragma once

#include "model/Doc.h"

#include <functional>
#include <string>
#include <vector>

// Stand-in until the index builder is built: builds nothing by default. Tests put
// in a builder whose changes move the entries, to drive the dispatcher's re-runs.
using TIndexBuilderStandIn = std::function<void(TDoc&, const std::u16string& instruction,
                                                const std::vector<TIndexEntryPage>& entries)>;
void SetIndexBuilderStandIn(TIndexBuilderStandIn builder);
