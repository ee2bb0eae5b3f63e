/*
 * Answers requests from another running instance of the program through optional callbacks,
 * reporting Yes, No or Refused. Every request is refused while the program runs in print
 * command-line mode or IsClosing reports true, and a request whose callback is unset is refused as
 * well.
 */
#include "foundation/InstanceReceiver.h"

#include "foundation/CommandLine.h"

namespace {

TInstanceAnswer YesOrNo(bool value)
{
    return value ? TInstanceAnswer::Yes : TInstanceAnswer::No;
}

} // namespace

TInstanceAnswer TInstanceReceiver::Answer(TInstanceRequest request, const std::string& payload)
{
    if (CommandLineMode() == clmPrint || (IsClosing && IsClosing()))
        return TInstanceAnswer::Refused;
    switch (request) {
    case TInstanceRequest::ComeToFront:
        if (!ComeToFront)
            break;
        ComeToFront(payload);
        return TInstanceAnswer::Yes;
    case TInstanceRequest::CanTakeDocuments:
        if (!CanTakeDocuments)
            break;
        return YesOrNo(CanTakeDocuments());
    case TInstanceRequest::OpenFile:
    case TInstanceRequest::PrintFile:
        // The sender names files by absolute path; anything else would be read against this
        // instance's working folder.
        if (!OpenFile || !payload.starts_with('/'))
            break;
        // A print request opens the file with PrintAndClose, an open request with Keep; the
        // callback's result becomes the answer.
        return YesOrNo(OpenFile(payload, request == TInstanceRequest::PrintFile
                                             ? TAfterOpen::PrintAndClose
                                             : TAfterOpen::Keep));
    case TInstanceRequest::IsMinimized:
        if (!IsMinimized)
            break;
        return YesOrNo(IsMinimized());
    case TInstanceRequest::Minimize:
        if (!Minimize)
            break;
        Minimize();
        return TInstanceAnswer::Yes;
    case TInstanceRequest::IsTestCopy:
        // Yes only when both clDontLoadSettings and clDontSaveSettings are on this instance's
        // command line.
        return YesOrNo(HasCommandLineOption(clDontLoadSettings) &&
                       HasCommandLineOption(clDontSaveSettings));
    }
    // Reached by a break when a callback is unset or a file path does not start with "/", and by
    // any request value outside the cases.
    return TInstanceAnswer::Refused;
}
