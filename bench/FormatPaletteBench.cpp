#include "OffscreenBench.h"
#include "panels/FormatPalManager.h"
#include "panels/FormatPalette.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

// The Format Palette page on Qt's offscreen platform, at a side panel's size with the 22
// default formats: one paint of its list with every sample already drawn (the usual case:
// the list repaints after every change of the highlight), and one with the samples drawn
// again (after a change of the palette).

namespace {

void FlushPaints()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

class TShownPage
{
public:
    TShownPage()
    {
        GetFormatPalette().LoadDefaults();
        board.resize(240, 700);
        page = new TFormatPalManager(&board);
        page->setGeometry(board.rect());
        board.show();
        page->RefreshPage();
        page->ListBox()->viewport()->repaint();
        FlushPaints();
    }
    ~TShownPage() { FreeFormatPalette(); }

    QWidget board;
    TFormatPalManager* page { nullptr };
};

void BM_PalettePagePaintWarmCache(benchmark::State& state)
{
    TShownPage shown;
    QWidget& list = *shown.page->ListBox()->viewport();
    for (auto _ : state)
        list.repaint();
    state.counters["samples"] = static_cast<double>(shown.page->CachedSampleCount());
}
BENCHMARK(BM_PalettePagePaintWarmCache)->Unit(benchmark::kMillisecond);

void BM_PalettePagePaintColdCache(benchmark::State& state)
{
    TShownPage shown;
    QWidget& list = *shown.page->ListBox()->viewport();
    for (auto _ : state) {
        GetFormatPalette().MarkSamplesStale();
        list.repaint();
    }
}
BENCHMARK(BM_PalettePagePaintColdCache)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    return RunOffscreenBenchmarks(argc, argv);
}
