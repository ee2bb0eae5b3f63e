#include "panels/FindReplaceCore.h"

// Stand-in until the replace routine is built: nothing is replaced.
void TFindReplaceCore::ReplaceFound(TDoc& /*doc*/, const TSearchResult& /*found*/) {}
