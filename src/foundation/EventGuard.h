#pragma once

#include "foundation/Abort.h"
#include "foundation/MessageDialog.h"

#include <exception>

// Runs an event handler's work so that no exception leaves it: Qt's event dispatch is not
// exception-safe. The silent abort was handled where it was raised; anything else is
// reported.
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
