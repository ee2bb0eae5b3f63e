#include "OffscreenBench.h"

#include "commands/ProgramHooks.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int RunOffscreenBenchmarks(int argc, char* argv[], const std::function<void()>& prepare)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    InstallProgramHooks();
    QApplication application(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
