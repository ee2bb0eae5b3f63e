#pragma once

#include "editing/OperationCode.h"

class TDoc;
class TOperation;
struct TCallState;

// The editing method of one call with its arguments, as the dispatcher runs it inside
// the call's step: from a typed request, or from a decoded argument array.
class TOperationMethod
{
public:
    virtual void Run(TDoc& doc, TCallState& state, TOperation& step) const = 0;

protected:
    ~TOperationMethod() = default;
};

// Runs the method as one undoable step of the code: the state flags and the open step
// around it, the re-layout, the history, the code's follow-up and after-step. A code
// outside the list runs the bracket with a method that records nothing.
void RunOperation(TDoc& doc, TOperationCode code, const TOperationMethod& method);
