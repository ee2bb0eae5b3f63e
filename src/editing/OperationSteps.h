#pragma once

#include "editing/OperationCode.h"
#include "model/UndoNames.h"

class TDoc;
struct TCallState;

// The name a step of the code carries unless its method picks another; "operation" for a
// code outside the list.
TUndoName DefaultUndoName(TOperationCode code);
// The code's follow-up from Operations.def: after its step was recorded, inside the
// call's flags. Nothing for a code without one or outside the list.
void RunFollowUp(TDoc& doc, TOperationCode code, TCallState& state);
// The code's after-step from Operations.def: after the call's flags are gone, whether a
// step was recorded or not.
void RunAfterStep(TDoc& doc, TOperationCode code, TCallState& state);
