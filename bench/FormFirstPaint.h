#pragma once

#include "BenchSupport.h"
#include "commands/CommandManager.h"

#include <chrono>
#include <cstdint>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <benchmark/benchmark.h>

// Installed on the application while a command opens a dialog of class TForm: lets the
// dialog's first paint happen, notes when it is done and closes the dialog, so that a
// measurement runs from the command to what the user first sees.
template <typename TForm>
class TFormFirstPaint : public QObject
{
public:
    TBenchClock::time_point Done {};
    bool Seen { false };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* form = qobject_cast<TForm*>(watched);
        if (event->type() != QEvent::Paint || !form || Seen)
            return QObject::eventFilter(watched, event);
        Seen = true;
        static_cast<QObject*>(form)->event(event);
        Done = TBenchClock::now();
        QTimer::singleShot(0, form, [form] { form->reject(); });
        return true;
    }
};

// Runs the command runs times per benchmark iteration, each time until the dialog of class
// TForm it opens has painted for the first time, and reports the paints seen, the first time
// and the median and 90th percentile of those times in milliseconds.
template <typename TForm>
void MeasureCommandToFirstPaint(benchmark::State& state, TCommandManager& manager, int32_t command,
                                int runs)
{
    TFormFirstPaint<TForm> watcher;
    qApp->installEventFilter(&watcher);
    std::vector<double> times;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            watcher.Seen = false;
            const TBenchClock::time_point start = TBenchClock::now();
            manager.ExecuteCommand(command);
            if (watcher.Seen)
                times.push_back(
                    std::chrono::duration<double, std::micro>(watcher.Done - start).count());
        }
    }
    qApp->removeEventFilter(&watcher);
    state.counters["paints"] = static_cast<double>(times.size());
    state.counters["first_ms"] = times.empty() ? 0.0 : times.front() / 1000.0;
    state.counters["median_ms"] = Percentile(times, 0.5) / 1000.0;
    state.counters["p90_ms"] = Percentile(times, 0.9) / 1000.0;
}
