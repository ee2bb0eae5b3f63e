// Safe Copies: the recovery copies of changed documents that the main window's timer
// writes into the Safe Copy folder, and that the next start offers when a run ended
// without closing its documents.
#include "io/SafeCopies.h"

#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "services/SoundManager.h"

#include <filesystem>

namespace {

constexpr int32_t SoundSafeCopyWritten = 2065;

bool g_keepWhenClosing = false;
bool g_failureTold = false;

// Told once: the timer tries again every few minutes, and a message each time would stand
// in the user's way without helping.
void TellFailure(const TDoc& doc)
{
    if (g_failureTold)
        return;
    g_failureTold = true;
    const std::string name = doc.FileName.empty() ? doc.DefaultName() : doc.FileName;
    const std::string folder = std::filesystem::path(doc.SafeCopyFileName).parent_path().string();
    QueueMessage(FormatMessageText("A Safe Copy of \"%s\" could not be written in \"%s\" (is the "
                                   "disk full?). Until one can be written, changes that are not "
                                   "saved are not protected. This message is not repeated.",
                                   { name, folder }),
                 mtWarning, ButtonSet({ mbOK }), NotOptional);
}

bool NeedsSafeCopy(const TDoc& doc)
{
    if (doc.Flag(dfSaving) || doc.Flag(dfIsDuvaveZidu))
        return false;
    const bool changedSinceSafeCopy = doc.SafeCopyMarker != doc.UndoPosition ||
                                      doc.Flag(dfChangedSinceSafeCopy) ||
                                      doc.SafeCopyChangeCounter != doc.ChangeCounter;
    return changedSinceSafeCopy && (doc.Modified != 0 || !doc.SafeCopyFileName.empty());
}

} // namespace

void TDoc::SaveSafeCopy()
{
    if (!NeedsSafeCopy(*this))
        return;
    // The name is made by creating the file, and entered in this run's record of its
    // temporary files: no other instance takes the copy for an orphan while this runs.
    const bool first = SafeCopyFileName.empty();
    if (first)
        SafeCopyFileName = MakeTempFileNameForType(tfSafeCopy);

    // The copy records the document's own name and format, so that a restore gives them
    // back. An encrypted document stays encrypted in its copy.
    TDocSavingOptions options;
    options.Range = GetMainTextRange();
    options.FileName = SafeCopyFileName;
    options.Flags = sfCopy;
    if (FormatCode == fmtEncrypted && !Password.empty()) {
        options.Format = fmtEncrypted;
        options.ProtectedPassword = Password;
    }
    bool written = false;
    {
        TPushedFlags writing(*this, { dfWritingSafeCopy });
        // The save's own messages would come back at every turn of the timer, each one a
        // box to close: the failure is told once, below.
        const bool wasSuppressed = SetMessagesSuppressed(true);
        const TScopeGuard restore([wasSuppressed] { SetMessagesSuppressed(wasSuppressed); });
        // The write replaces the copy only once it is complete: a failed refresh keeps the
        // last good one.
        written = SaveToFile(options);
    }
    if (written) {
        SetFlag(dfChangedSinceSafeCopy, false);
        SafeCopyMarker = UndoPosition;
        SafeCopyChangeCounter = ChangeCounter;
        PlayEventSound(SoundSafeCopyWritten);
    } else {
        TellFailure(*this);
        if (first)
            DiscardSafeCopy();
    }
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

void TDoc::DiscardSafeCopy()
{
    if (!SafeCopyFileName.empty()) {
        std::error_code ignored;
        if (!g_keepWhenClosing)
            std::filesystem::remove(SafeCopyFileName, ignored);
        SafeCopyFileName.clear();
    }
    SafeCopyMarker = NoMarker;
}

void KeepSafeCopiesWhenDocumentsClose(bool keep)
{
    g_keepWhenClosing = keep;
}

bool SafeCopiesKeptWhenDocumentsClose()
{
    return g_keepWhenClosing;
}

void ForgetSafeCopyFailureTold()
{
    g_failureTold = false;
}
