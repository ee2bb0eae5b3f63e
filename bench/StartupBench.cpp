#include "BenchSupport.h"
#include "GeneratedRtf.h"
#include "OffscreenBench.h"
#include "PaintCounter.h"
#include "commands/Startup.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandLine.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "mainwindow/ProgramStartup.h"
#include "model/Doc.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The program's real start-up on Qt's offscreen platform, as the user meets it: from the
// first start-up step until the document window has painted its first page, once with no
// file (a new empty document) and once with a 1000-page RTF on the command line. Reported
// besides the time: the first start of the process on its own (nothing cached yet) and the
// peak memory of a start (VmHWM).

namespace {

constexpr int32_t LongRtfPages = 1000;
constexpr int32_t PaintWaitMs = 30000;

// The program's start-up, whose message loop runs only until a document view has painted.
class TMeasuredStartup : public TProgramStartup
{
public:
    explicit TMeasuredStartup(TPaintCounter& paints) : m_paints(paints) {}

    bool Painted { false };
    TBenchClock::time_point PaintedAt {};
    int32_t PagesAtPaint { 0 };
    std::string FileName;

    int RunMessageLoop() override
    {
        const QDeadlineTimer deadline(PaintWaitMs);
        while (m_paints.Paints == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        Painted = m_paints.Paints > 0;
        PaintedAt = m_paints.FirstPaintDone;
        const TDocDispatcher& dispatcher = GetDocDispatcher();
        if (!dispatcher.Documents.empty()) {
            PagesAtPaint = dispatcher.Documents.front()->PageCount();
            FileName = dispatcher.Documents.front()->FileName;
        }
        return 0;
    }

private:
    TPaintCounter& m_paints;
};

int32_t AnswerNo(TMsgDlgType /*type*/, const std::string& /*text*/, TMsgDlgButtons /*buttons*/)
{
    return mrNo;
}

// Forgets the process's peak so that the next reading is the peak of what follows.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The process's peak resident memory in MiB (VmHWM), 0 where the system does not say.
double PeakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Runs start-up with the command line's files (none: a new document) until the first page
// is painted, as many times as the benchmark asks.
void MeasureStartup(benchmark::State& state, const std::vector<std::string>& files)
{
    // The settings are the temporary ones main() chose, and stay unwritten.
    std::vector<std::string> arguments = { "-dss" };
    arguments.insert(arguments.end(), files.begin(), files.end());
    SetCommandLineArguments(arguments);
    ParseCommandLine();
    ClearProgramFolderCache();
    SetMessagePresenter(AnswerNo);

    std::vector<double> starts;
    double peak = 0;
    int32_t pagesAtPaint = 0;
    for (auto _ : state) {
        TPaintCounter paints;
        qApp->installEventFilter(&paints);
        ResetPeakMemory();
        TMeasuredStartup startup(paints);
        const TBenchClock::time_point start = TBenchClock::now();
        RunProgram(startup);
        qApp->removeEventFilter(&paints);
        if (!startup.Painted) {
            state.SkipWithError("no document window painted");
            break;
        }
        if (!files.empty() && startup.FileName != files.front()) {
            state.SkipWithError("the document on the command line did not open");
            break;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(startup.PaintedAt - start).count();
        state.SetIterationTime(ms / 1000.0);
        starts.push_back(ms);
        peak = std::max(peak, PeakMemoryMiB());
        pagesAtPaint = startup.PagesAtPaint;
    }
    SetMessagePresenter(nullptr);
    if (starts.empty())
        return;
    // The first start of the process pays for fonts and tables a real start pays for too.
    state.counters["first_start_ms"] = starts.front();
    state.counters["median_ms"] = Percentile(starts, 0.5);
    state.counters["peak_MiB"] = peak;
    // Pages laid out when the first one was painted; the rest come in the background.
    state.counters["pages_at_paint"] = pagesAtPaint;
}

void BM_StartToEmptyDocumentPainted(benchmark::State& state)
{
    MeasureStartup(state, {});
}
BENCHMARK(BM_StartToEmptyDocumentPainted)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_StartWith1000PageRtfToFirstPagePainted(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string fileName = folder.filePath(QStringLiteral("long.rtf")).toStdString();
    std::ofstream(fileName, std::ios::binary) << MakeLongRtf(LongRtfPages);
    MeasureStartup(state, { fileName });
}
BENCHMARK(BM_StartWith1000PageRtfToFirstPagePainted)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char* argv[])
{
    // Settings, safe copies and the instance channel of this run only: the user's own
    // neither slow the start down nor receive a hand-over.
    QTemporaryDir home;
    for (const char* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                                  "XDG_CACHE_HOME", "XDG_RUNTIME_DIR" })
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toLocal8Bit());
    QFile::setPermissions(home.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(home.path()).mkpath(QStringLiteral("XDG_RUNTIME_DIR"));
    QFile::setPermissions(home.filePath(QStringLiteral("XDG_RUNTIME_DIR")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return RunOffscreenBenchmarks(
        argc, argv, [] { QApplication::setApplicationName(QStringLiteral("Pelorind")); });
}
