#include "io/ListGallery.h"
#include "layout/ListPreview.h"
#include "model/Doc.h"
#include "model/ListFormatDialog.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"

#include <array>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

// The list dialog's gallery box: 30 entries of the built-in List Gallery, every kind, each
// previewed 170 pixels high in a box of four columns, with the metrics of each entry and
// the default mark on the kinds' current lists. Painting the whole box must take at most
// 30 ms.

namespace {

constexpr int32_t EntryCount = 30;
constexpr int32_t Columns = 4;
constexpr int32_t EntryWidth = 120;
constexpr int32_t EntryHeight = 170;
constexpr int32_t Background = 0xFFFFFF;

struct TEntry
{
    const TAutoList* List { nullptr };
    bool Default { false };
};

std::vector<TEntry> GalleryEntries(const TListGallery& gallery)
{
    std::vector<TEntry> lists;
    for (int32_t kind : { glBulleted, glNumbered, glOutline })
        for (int32_t index = 0; index < gallery.Count(kind); ++index)
            lists.push_back({ gallery.List(kind, index), index == CurrentGalleryIndex(kind) });
    std::vector<TEntry> entries;
    for (size_t i = 0; entries.size() < EntryCount && !lists.empty(); ++i)
        entries.push_back(lists[i % lists.size()]);
    return entries;
}

void BM_ListGalleryBoxPaint(benchmark::State& state)
{
    TListGallery gallery;
    gallery.Load({}, true);
    TDoc& doc = *gallery.Document();
    const std::vector<TEntry> entries = GalleryEntries(gallery);
    const int32_t rows = (EntryCount + Columns - 1) / Columns;
    TServiceBitmap bitmap;
    bitmap.Allocate(Columns * EntryWidth, rows * EntryHeight);
    TDeviceContext dc(bitmap, doc.BaseResolution);
    const TGenerateListPreviewOptions options;
    std::array<TListPreviewMetrics, EntryCount> metrics {};
    for (auto _ : state) {
        for (int32_t i = 0; i < static_cast<int32_t>(entries.size()); ++i) {
            const int32_t left = (i % Columns) * EntryWidth;
            const int32_t top = (i / Columns) * EntryHeight;
            TListPreviewMetrics& entry = metrics[static_cast<size_t>(i)];
            entry.ItemIndex = i;
            DrawListPreview({ entries[static_cast<size_t>(i)].List, false }, ListPreviewNoLevel,
                            doc, dc, { left, top, left + EntryWidth, top + EntryHeight },
                            ListPreviewAllLevels,
                            entries[static_cast<size_t>(i)].Default ? lpfDefaultMark : 0, options,
                            &entry, Background);
        }
        dc.Flush();
        benchmark::DoNotOptimize(bitmap.Pixel(0, 0));
    }
    state.counters["entries"] = static_cast<double>(entries.size());
    // What was drawn: a box of blank entries would measure nothing.
    int64_t inked = 0;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            inked += (bitmap.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    state.counters["inked"] = static_cast<double>(inked);
}
BENCHMARK(BM_ListGalleryBoxPaint)->Unit(benchmark::kMillisecond);

} // namespace
