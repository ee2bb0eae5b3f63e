#include "mainwindow/MainFormTimers.h"

#include "commands/EmergencyShutDown.h"
#include "dialogs/PersonalizeForm.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandLine.h"
#include "foundation/MessageDialog.h"
#include "foundation/MountInfo.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "mainwindow/MainForm.h"
#include "model/Colors.h"
#include "model/Doc.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <utility>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace {

const QEvent::Type IdleEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// The mount table is small; a table beyond this is not read further.
constexpr size_t MaxMountInfoSize = 4 * 1024 * 1024;

// Events that tell of nothing new for the idle pass: the ticks of timers (whose work asks
// for a pass itself when it has one), painting and the layout of widgets, which the
// program's own changes cause, and the bookkeeping of objects.
bool TellsOfNothingNew(QEvent::Type type)
{
    switch (type) {
    case QEvent::Timer:
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
    case QEvent::ChildRemoved:
    case QEvent::DeferredDelete:
        return true;
    default:
        return type == IdleEventType;
    }
}

std::string ReadWholeFile(int file)
{
    std::string text;
    if (lseek(file, 0, SEEK_SET) < 0)
        return text;
    char buffer[16384];
    while (text.size() < MaxMountInfoSize) {
        const ssize_t count = read(file, buffer, sizeof buffer);
        if (count <= 0)
            break;
        text.append(buffer, static_cast<size_t>(count));
    }
    return text;
}

} // namespace

TMainTimers::TMainTimers(TMainForm& form) : QObject(&form), m_form(form)
{
    CreateTimers();
    // Qt has no idle handler: the pump posts one idle event when the loop is about to
    // block and something asked for a pass. The work runs in that event, never in the
    // signal, because it may open dialogs and so re-enter the loop.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &TMainTimers::AboutToBlock);
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::commitDataRequest, this, &TMainTimers::CommitData);
        // What was on the clipboard before the window existed is not collected.
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
            m_work.Clipboard.ClipboardDataChanged(QCoreApplication::closingDown(),
                                                  m_form.InEmergency());
            WakeIdle();
        });
    }
    // Every event of the application passes here first: input and whatever else comes
    // from outside asks for an idle pass.
    QCoreApplication::instance()->installEventFilter(this);
    m_form.installEventFilter(this);
    m_form.setAcceptDrops(true);
    if (PortableMode())
        WatchProgramDrive(ProgramFilePath());
}

TMainTimers::~TMainTimers()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_form.removeEventFilter(this);
    if (m_mountInfoFile >= 0)
        close(m_mountInfoFile);
}

void TMainTimers::CreateTimers()
{
    using TTimer = TMainTimerWork::TTimer;
    for (const TTimer timer :
         { TTimer::Layout, TTimer::FontCache, TTimer::Spelling, TTimer::Animation,
           TTimer::AutoScroll, TTimer::Subscriber, TTimer::Services }) {
        auto* clock = new QTimer(this);
        clock->setTimerType(Qt::CoarseTimer);
        // Each tick is followed by the next only while the work asks for one, after the
        // delay it asks for (counted from the end of the tick).
        clock->setSingleShot(true);
        connect(clock, &QTimer::timeout, this, [this, timer] { RunTimer(timer); });
        m_timers[static_cast<size_t>(timer)] = clock;
    }
    m_idleSliceTimer = new QTimer(this);
    m_idleSliceTimer->setSingleShot(true);
    connect(m_idleSliceTimer, &QTimer::timeout, this, &TMainTimers::WakeIdle);
}

void TMainTimers::ScheduleTimers()
{
    using TTimer = TMainTimerWork::TTimer;
    const bool mayRun = m_work.MayRun(QCoreApplication::closingDown(), m_form.InEmergency());
    for (size_t i = 0; i < m_timers.size(); ++i) {
        QTimer* clock = m_timers[i];
        const int64_t delay =
            mayRun ? m_work.TickDelay(static_cast<TTimer>(i)) : TMainTimerWork::NoTick;
        if (delay == TMainTimerWork::NoTick) {
            clock->stop();
            continue;
        }
        // A timer that already waits keeps its time unless the work is due sooner.
        const int wait =
            static_cast<int>(std::min<int64_t>(delay, std::numeric_limits<int>::max()));
        if (!clock->isActive() || wait < clock->remainingTime())
            clock->start(wait);
    }
}

bool TMainTimers::IsTimerRunning(TMainTimerWork::TTimer timer) const
{
    return m_timers[static_cast<size_t>(timer)]->isActive();
}

void TMainTimers::RunTimer(TMainTimerWork::TTimer timer)
{
    // Whatever the tick left (a refresh, a message, more work) is looked at on every way
    // out: a failed step must not stop the work for the session.
    TScopeGuard next([this] {
        ScheduleTimers();
        WakeIdle();
    });
    m_work.Tick(timer, QCoreApplication::closingDown(), m_form.InEmergency());
}

void TMainTimers::AboutToBlock()
{
    if (m_idlePosted || !m_idleWanted)
        return;
    m_idlePosted = true;
    QCoreApplication::postEvent(this, new QEvent(IdleEventType), Qt::LowEventPriority);
}

bool TMainTimers::event(QEvent* event)
{
    if (event->type() != IdleEventType)
        return QObject::event(event);
    RunIdle();
    return true;
}

void TMainTimers::RunIdle()
{
    m_idlePosted = false;
    m_idleWanted = false;
    if (!m_work.MayRun(QCoreApplication::closingDown(), m_form.InEmergency()))
        return;
    ++m_idleRuns;
    // A pass may open a dialog, whose events are the user's again.
    const bool outerPass = std::exchange(m_inIdle, true);
    TScopeGuard after([this, outerPass] {
        m_inIdle = outerPass;
        ScheduleAfterIdle();
    });
    // Stand-in until their subsystems are built: the idle steps of side by side, the clip
    // library, the next-misspelling request, Spotlight and the language data are absent.
    m_work.Clipboard.Collect();
    if (m_form.IsUpdateRequested() && !m_form.UpdateSuspended)
        m_form.UpdateUI();
    ShowNextQueuedMessage();
    m_form.RunDeferredRepaints();
    m_form.CheckDocBarHover();
    m_form.UpdateListPreviewButton();
    m_work.IdleWork();
    m_form.ActivateRequestedDocument();
}

void TMainTimers::ScheduleAfterIdle()
{
    ScheduleTimers();
    // The next queued message shows at the next idle time.
    if (QueuedMessageCount() > 0)
        WakeIdle();
    const int64_t delay = m_work.IdleWorkDelay();
    if (delay == TMainTimerWork::NoTick)
        m_idleSliceTimer->stop();
    else
        m_idleSliceTimer->start(static_cast<int>(std::min<int64_t>(delay, 60000)));
}

void TMainTimers::PostStartupNotices()
{
    QMetaObject::invokeMethod(
        this, [this] { StartupNotices(); }, Qt::QueuedConnection);
}

void TMainTimers::StartupNotices()
{
    GetProcessFlags().StartingUp = false;
    if (HasCommandLineOption(clShutDown)) {
        m_form.close();
        return;
    }
    // The bars were drawn before the options and documents were in place; the timers
    // look for their work from now on.
    m_form.RequestUpdate();
    ScheduleTimers();
    // No warning about a long-running system: the tick count has 64 bits and never wraps.
    // The first start offers the wizard.
    OfferQuickPersonalization();
}

bool TMainTimers::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_inIdle && !TellsOfNothingNew(event->type()))
        m_idleWanted = true;
    // The user works on after the session's end was called off: closing documents takes
    // their Safe Copies along again, and closing the window asks about changes again.
    if (m_sessionEnding &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        m_sessionEnding = false;
        ResumeAfterEndCancelled();
    }
    if (watched == &m_form) {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::ThemeChange:
        case QEvent::StyleChange:
        case QEvent::ApplicationFontChange:
            // System colours, fonts and metrics changed: the bars and the documents'
            // colours follow.
            ApplyDocColorMode(GetActiveDoc());
            m_form.RequestToolbarRebuild();
            m_form.RequestUpdate();
            break;
        case QEvent::DragEnter: {
            // Files dropped on the frame (not into a document) open as documents.
            auto* drag = static_cast<QDragEnterEvent*>(event);
            if (!DroppedFiles(drag->mimeData()).empty()) {
                drag->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const std::vector<std::string> files = DroppedFiles(drop->mimeData());
            if (files.empty())
                break;
            drop->acceptProposedAction();
            GetDocDispatcher().HandleDroppedFiles(files, TDocDispatcher::TDropMode::Open);
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TMainTimers::CommitData(QSessionManager&)
{
    // The session ends: no question holds the logout up, since nobody may be there to
    // answer it. The changed documents go into Safe Copies that the next start offers, and
    // the settings are written now, as the process may be ended before the event loop
    // returns. The window's closing at the session's end asks nothing either.
    m_sessionEnding = true;
    m_form.RememberDuvaveZiduShown();
    KeepWorkForNextStart();
}

std::vector<std::string> TMainTimers::DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !(GetOptions().Edit.Flags & TEditOptions::efDragAndDrop))
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    }
    return files;
}

bool TMainTimers::CanTakeDocuments() const
{
    if (!m_form.IsWindowEnabled() || GetDocDispatcher().Documents.size() >= MaxHandedOverDocuments)
        return false;
    const TDoc* active = GetActiveDoc();
    return !active || !active->IsWindowTracking();
}

void TMainTimers::WatchProgramDrive(const std::string& programFile)
{
    if (m_mountWatch || programFile.empty())
        return;
    const int file = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return;
    m_programMountPoint = MountPointOfPath(ReadWholeFile(file), programFile);
    // The root filesystem never goes while the program runs.
    if (m_programMountPoint == "/") {
        close(file);
        return;
    }
    m_mountInfoFile = file;
    // The kernel flags the table as changed (POLLPRI) on every mount and unmount; only the
    // completed removal can be seen, a removal cannot be vetoed.
    m_mountWatch = new QSocketNotifier(file, QSocketNotifier::Exception, this);
    connect(m_mountWatch, &QSocketNotifier::activated, this, &TMainTimers::MountTableChanged);
}

void TMainTimers::MountTableChanged()
{
    if (HasMountPoint(ReadWholeFile(m_mountInfoFile), m_programMountPoint))
        return;
    m_mountWatch->setEnabled(false);
    ProgramDriveRemoved();
}

void TMainTimers::ProgramDriveRemoved()
{
    TProcessFlags& flags = GetProcessFlags();
    if (flags.ProgramDriveLeaving)
        return;
    flags.ProgramDriveLeaving = true;
    flags.ProgramDriveRemoved = true;
    m_form.close();
}
