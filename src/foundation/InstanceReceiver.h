#pragma once

#include "platform/InstanceChannel.h"

#include <functional>
#include <string>

// What an opened file is for.
enum class TAfterOpen
{
    Keep,
    PrintAndClose,
};

// Answers the requests of other instances of the program. Every request is refused while this
// instance closes or handles an unexpected error, and when it was itself started to print.
class TInstanceReceiver final : public TInstanceRequestHandler
{
public:
    // Start-up fills these from the main window; a request whose handler is empty is refused.
    std::function<bool()> IsClosing; // terminating, or handling an unexpected error
    std::function<void(const std::string& activationToken)> ComeToFront;
    std::function<bool()> CanTakeDocuments;
    // False when the file could not be opened (the user has been told why).
    std::function<bool(const std::string& path, TAfterOpen afterOpen)> OpenFile;
    std::function<bool()> IsMinimized;
    std::function<void()> Minimize;

    TInstanceAnswer Answer(TInstanceRequest request, const std::string& payload) override;
};
