#pragma once

#include <cstdint>
#include <optional>

class TDoc;

// What the program does when an unexpected error reaches it: the work goes to disk first,
// and an error that keeps coming back ends the program instead of being reported for ever.

// Writes a Safe Copy of every changed document except the one at risk (its state is in
// doubt, so its last Safe Copy stays as it is), then the settings where the save at exit
// writes them, unless the program runs in a mode that saves none or its filesystem is
// gone. Never throws: it runs when something has already gone wrong.
void SaveWorkInEmergency(const TDoc* atRisk = nullptr);

// The run is about to end without asking anything (a signal such as SIGTERM, the end of
// the desktop session): the work is written as SaveWorkInEmergency writes it, leaving out
// a document in the middle of a change, and from then on documents that close keep their
// Safe Copies, which the next start offers as after a crash. Never throws.
void KeepWorkForNextStart();
// Whether KeepWorkForNextStart ran and was not taken back.
bool IsWorkKeptForNextStart();
// The end did not come (the user cancelled the logout and works on): documents that close
// take their Safe Copies along again.
void ResumeAfterEndCancelled();

// Counts the errors that follow one another: an error that comes back soon after the
// report of the previous one closed (a window that fails to paint fails again as soon as
// the message is gone) would otherwise be reported again and again.
class TErrorRepeats
{
public:
    // How soon after the previous report an error counts as the same trouble coming
    // back, milliseconds; and how many in a row end the program.
    static constexpr int64_t RepeatWindow = 5000;
    static constexpr int32_t Limit = 3;

    // An error arrived at the tick; true when it is the Limit-th in a row.
    bool Note(int64_t now);
    // The report of the last error was closed at the tick.
    void ReportClosed(int64_t now) { m_lastReportClosed = now; }

private:
    int32_t m_inRow { 0 };
    std::optional<int64_t> m_lastReportClosed;
};

// While armed (the program's message loop runs), an exception that ends the program
// through std::terminate first saves the work as SaveWorkInEmergency does.
void InstallEmergencyTerminateHandler();
void ArmEmergencySave(bool armed);
