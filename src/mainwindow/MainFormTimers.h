#pragma once

#include "commands/MainTimers.h"

#include <array>
#include <string>
#include <vector>

#include <QObject>

class QMimeData;
class QSessionManager;
class QSocketNotifier;
class QTimer;
class TMainForm;

// The main window's clocks and its answers to system notices: one timer per designed
// timer, the idle pump, the start-up notices, the end of the session, theme and palette
// changes, files dropped on the frame, and the removal of the filesystem that holds the
// program. The work itself is TMainTimerWork's.
// With nothing to do the program sleeps: the idle pass runs once after input and other
// events from outside, after a request of the window, and again only while one of its
// slices waits; a timer runs only while its work asks for it.
class TMainTimers : public QObject
{
    Q_OBJECT

public:
    explicit TMainTimers(TMainForm& form);
    ~TMainTimers() override;

    TMainTimerWork& Work() { return m_work; }

    // Runs the start-up notices once the event loop has handled what is queued: timers and
    // idle work start, and "sd" closes the window.
    void PostStartupNotices();
    void StartupNotices();

    // The filesystem of the program is gone (or the table says so): nothing is written
    // to it any more, and the window closes.
    void ProgramDriveRemoved();
    // Watches the mount table for the removal of the filesystem that holds the file.
    void WatchProgramDrive(const std::string& programFile);

    // Whether files handed over by another instance may open here now: the window is
    // enabled (no modal dialog), fewer than MaxHandedOverDocuments documents are open and
    // the active document's window is not tracking the mouse.
    bool CanTakeDocuments() const;
    static constexpr size_t MaxHandedOverDocuments = 100;

    // The local files of a drop on the window, when the "Drag&Drop" edit option is on.
    static std::vector<std::string> DroppedFiles(const QMimeData* data);

    // Asks for an idle pass: it runs once the event loop has handled what is queued.
    // Input and other events from outside ask for it by themselves.
    void WakeIdle() { m_idleWanted = true; }
    // Starts the timers whose work waits and stops those without any.
    void ScheduleTimers();
    bool IsTimerRunning(TMainTimerWork::TTimer timer) const;

    // How many idle slices ran (tests wait for them).
    int64_t IdleRuns() const { return m_idleRuns; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateTimers();
    void RunTimer(TMainTimerWork::TTimer timer);
    void AboutToBlock();
    void RunIdle();
    // After a pass: the timers follow the work, and the pass comes back for a slice that
    // waits for a pause.
    void ScheduleAfterIdle();
    void CommitData(QSessionManager& manager);
    void MountTableChanged();

    TMainForm& m_form;
    TMainTimerWork m_work;
    std::array<QTimer*, 7> m_timers {};
    // Brings the idle pass back for a slice that waits for a pause.
    QTimer* m_idleSliceTimer { nullptr };
    bool m_idlePosted { false };
    bool m_idleWanted { true };
    // An idle pass runs: what it causes itself asks for no other pass.
    bool m_inIdle { false };
    int64_t m_idleRuns { 0 };
    // The desktop session is ending (CommitData) until the user works on.
    bool m_sessionEnding { false };
    int m_mountInfoFile { -1 };
    QSocketNotifier* m_mountWatch { nullptr };
    std::string m_programMountPoint;
};
