#pragma once

#include "foundation/Abort.h"
#include "foundation/MessageDialog.h"

#include <exception>

// Runs a piece of work so that no exception leaves it: an event handler's (Qt's event
// dispatch is not exception-safe), or a step whose failure must not stop the work around
// it. The silent abort was handled where it was raised; anything else is reported.
template <typename TAction>
void RunGuarded(TAction&& action)
{
    try {
        action();
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError("Unexpected error.");
    }
}
