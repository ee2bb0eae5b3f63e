#include "foundation/OtherInstance.h"

#include "foundation/CommandLine.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// A project opens in an instance of its own. It is told by its extension, as the document
// dispatcher tells it.
bool IsDocumentProjectFile(const std::string& path)
{
    return AsciiLower(std::filesystem::path(path).extension().string()) == ".vzdj";
}

// The launcher's token that lets the other instance take the foreground, where the desktop
// hands one out.
std::string ActivationToken()
{
    for (const char* name : { "XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID" }) {
        const char* token = std::getenv(name);
        if (token && IsValidInstancePayload(token))
            return token;
    }
    return {};
}

bool Qualifies(TInstancePeer& peer, uint8_t mode)
{
    switch (mode) {
    case oiAny:
        return true;
    case oiCanOpen:
    case oiCanPrint:
        return peer.Send(TInstanceRequest::CanTakeDocuments) == TInstanceAnswer::Yes;
    case oiTestCopy:
        return peer.Send(TInstanceRequest::IsTestCopy) == TInstanceAnswer::Yes;
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<TInstancePeer> FindOtherInstance(TInstanceChannel& channel, uint8_t mode)
{
    for (std::unique_ptr<TInstancePeer>& peer : channel.RunningInstances()) {
        if (Qualifies(*peer, mode))
            return std::move(peer);
    }
    return nullptr;
}

bool FindOtherInstance(uint8_t mode)
{
    return FindOtherInstance(GetInstanceChannel(), mode) != nullptr;
}

bool HandOverToRunningInstance(TInstanceChannel& channel, std::vector<std::string>& keepHere)
{
    const std::vector<std::string>& documents = CommandLineDocuments();
    keepHere = documents;
    const bool printing = CommandLineMode() == clmPrint;
    // Printing on a chosen printer or without the print dialog stays with this instance.
    if (CommandLineMode() == clmNoDocuments ||
        (printing && (HasCommandLineOption(clPrintTo) || HasCommandLineOption(clNoPrintDialog))))
        return false;
    if (std::ranges::any_of(documents, IsDocumentProjectFile))
        return false;
    const std::unique_ptr<TInstancePeer> peer =
        FindOtherInstance(channel, printing ? oiCanPrint : oiCanOpen);
    if (!peer)
        return false;

    const bool wasMinimized = peer->Send(TInstanceRequest::IsMinimized) == TInstanceAnswer::Yes;
    peer->Send(TInstanceRequest::ComeToFront, ActivationToken());
    keepHere.clear();
    bool reachable = true;
    for (const std::string& document : documents) {
        const TInstanceAnswer answer = reachable ? peer->Send(printing ? TInstanceRequest::PrintFile
                                                                       : TInstanceRequest::OpenFile,
                                                              document)
                                                 : TInstanceAnswer::Unreachable;
        // After a silence, every further request would wait out its time as well.
        if (answer == TInstanceAnswer::Unreachable)
            reachable = false;
        if (answer == TInstanceAnswer::Refused || answer == TInstanceAnswer::Unreachable)
            keepHere.push_back(document);
    }
    if (printing && wasMinimized && reachable)
        peer->Send(TInstanceRequest::Minimize);
    return keepHere.empty();
}

bool HandOverToRunningInstance(std::vector<std::string>& keepHere)
{
    return HandOverToRunningInstance(GetInstanceChannel(), keepHere);
}
