#include "commands/EmergencyShutDown.h"

#include "documents/DocDispatcher.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProcessFlags.h"
#include "io/SafeCopies.h"
#include "model/Doc.h"

#include <cstdlib>
#include <exception>

namespace {

bool g_emergencySaveArmed = false;

[[noreturn]] void TerminateAfterSaving()
{
    // Once: saving may be what failed.
    static bool saving = false;
    if (g_emergencySaveArmed && !saving) {
        saving = true;
        SaveWorkInEmergency();
    }
    std::abort();
}

} // namespace

void SaveWorkInEmergency(const TDoc* atRisk)
{
    // A copy: writing may report to windows that change the list.
    std::vector<TDoc*> documents;
    for (const auto& doc : GetDocDispatcher().Documents)
        documents.push_back(doc.get());
    for (TDoc* doc : documents) {
        if (doc == atRisk)
            continue;
        try {
            doc->SaveSafeCopy();
        } catch (...) {
            // The next document may still be written.
        }
    }
    if (GetProcessFlags().ProgramDriveRemoved)
        return;
    try {
        GetOptionsHolder().SaveIfChanged();
    } catch (...) {
    }
}

void KeepWorkForNextStart()
{
    // A document in the middle of a change may be in no state to be written: its last
    // Safe Copy stays as it is.
    const TDoc* atRisk = SensitiveOperationDepth() > 0 ? SensitiveDocument() : nullptr;
    SaveWorkInEmergency(atRisk);
    KeepSafeCopiesWhenDocumentsClose(true);
}

bool IsWorkKeptForNextStart()
{
    return SafeCopiesKeptWhenDocumentsClose();
}

void ResumeAfterEndCancelled()
{
    KeepSafeCopiesWhenDocumentsClose(false);
}

bool TErrorRepeats::Note(int64_t now)
{
    const bool soonAfterReport = m_lastReportClosed && now - *m_lastReportClosed <= RepeatWindow;
    m_inRow = soonAfterReport ? m_inRow + 1 : 1;
    return m_inRow >= Limit;
}

void InstallEmergencyTerminateHandler()
{
    std::set_terminate(TerminateAfterSaving);
}

void ArmEmergencySave(bool armed)
{
    g_emergencySaveArmed = armed;
}
