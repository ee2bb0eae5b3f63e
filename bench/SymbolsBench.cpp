#include "OffscreenBench.h"
#include "controls/ScrollBar95.h"
#include "dialogs/CharMap.h"
#include "dialogs/CharMapCore.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

// The character grid of the Symbols & Characters window on Qt's offscreen platform: opening
// it on DejaVu Sans (about 6,000 characters: its map read, codes and subsets built, the
// first rows painted), the codes and subsets of a 40,000-character map, and one scroll step
// of the grid until its rows are painted again.

namespace {

void FlushPaints()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BM_OpenCharMapOnDejaVuSans(benchmark::State& state)
{
    size_t codes = 0;
    for (auto _ : state) {
        QWidget window;
        auto* grid = new TCharMap(5, &window);
        grid->SetFontName("DejaVu Sans");
        window.show();
        grid->repaint();
        codes = grid->Model().Codes().size();
        state.PauseTiming();
        window.hide();
        FlushPaints();
        state.ResumeTiming();
    }
    state.counters["codes"] = static_cast<double>(codes);
}
BENCHMARK(BM_OpenCharMapOnDejaVuSans)->Unit(benchmark::kMillisecond);

void BM_CodesAndSubsetsOf40000(benchmark::State& state)
{
    std::vector<char16_t> allowed;
    for (int32_t c = 0x20; allowed.size() < 40000; ++c)
        if (c != 0xAD && (c < 0x80 || c > 0xA0) && (c < 0xD800 || c > 0xDFFF))
            allowed.push_back(static_cast<char16_t>(c));
    for (auto _ : state) {
        std::vector<char16_t> codes;
        LoadCharMapCodes({}, allowed, codes);
        TCharMapModel model;
        model.SetCodes(std::move(codes));
        benchmark::DoNotOptimize(CharMapSubsets(model.Codes()));
        model.SelectChar(0x4E00, {}, -1, false);
    }
}
BENCHMARK(BM_CodesAndSubsetsOf40000)->Unit(benchmark::kMillisecond);

void BM_CharMapScrollStepRepaint(benchmark::State& state)
{
    QWidget window;
    auto* grid = new TCharMap(5, &window);
    grid->SetFontName("DejaVu Sans");
    window.show();
    grid->repaint();
    FlushPaints();
    int32_t step = 1;
    for (auto _ : state) {
        TScrollBar95& bar = grid->ScrollBar();
        if (bar.Position() + step > bar.Max() || bar.Position() + step < 0)
            step = -step;
        bar.SetPosition(bar.Position() + step);
        grid->repaint();
    }
}
BENCHMARK(BM_CharMapScrollStepRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    return RunOffscreenBenchmarks(argc, argv);
}
