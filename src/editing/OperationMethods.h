#pragma once

#include "editing/CallState.h"
#include "editing/OperationRequests.h"
#include "model/Doc.h"

#include <vector>

class TOperation;

// The editing method of each code, from its request record: sets what the call keeps
// for its follow-up and after-step, and the step's undo name where the arguments pick
// one other than the list's.
#define OPERATION(code, name, undoName, followUp, afterStep)                                       \
    void RunMethod(TDoc& doc, const T##name##Request& request, TCallState& state, TOperation& step);
#include "editing/Operations.def"
#undef OPERATION

// The index entries with the pages their starts lie on, the whole text paginated.
std::vector<TIndexEntryPage> SnapshotIndexEntries(TDoc& doc);
