#include "BenchSupport.h"
#include "GeneratedRtf.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "panels/BookmarkPanelCore.h"
#include "panels/DocMapCore.h"
#include "panels/IndexPanelCore.h"

#include <cstdint>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

// The Control Board's navigation pages on a generated document of about 1000 pages with
// 2,000 headings, 2,000 bookmarks and 5,000 index entries.

namespace {

constexpr int32_t TargetPages = 1000;
constexpr TNavigationMarks Marks { 2000, 2000, 5000 };

TDoc& Document()
{
    static const std::unique_ptr<TDoc> doc = [] {
        auto opened = std::make_unique<TDoc>(TDocVisibility::Hidden);
        OpenRtfFromMemory(*opened, MakeNavigationRtf(TargetPages, Marks));
        opened->PaginateAll();
        return opened;
    }();
    return *doc;
}

void BM_NavigationDocument(benchmark::State& state)
{
    TDoc& doc = Document();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.PageCount());
    doc.UpdateFieldList();
    doc.UpdateIndexEntryList();
    state.counters["pages"] = doc.PageCount();
    state.counters["bookmarks"] = static_cast<double>(doc.BookmarkNames.size());
    state.counters["index_entries"] = static_cast<double>(doc.IndexEntries.size());
}
BENCHMARK(BM_NavigationDocument)->Iterations(1);

// The map's host without a control: a fixed size and text measured by its length.
class TMeasuringHost : public TDocMapHost
{
public:
    void SetFontPointSize(int32_t) override {}
    int32_t TextHeight() const override { return 14; }
    int32_t TextWidth(std::u16string_view text) const override
    {
        return static_cast<int32_t>(text.size()) * 7;
    }
    int32_t ControlWidth() const override { return 220; }
    int32_t ControlHeight() const override { return 600; }
    int32_t ScrollBarThickness() const override { return 16; }
    void ApplyScrollBars(const TDocMapScrollLayout&, int32_t, int32_t, int32_t) override {}
    void Repaint() override {}
    void SetCursorShape(TDocMapCursor) override {}
    void ShowLevelHint(const std::u16string&, int32_t, int32_t) override {}
    void HideLevelHint() override {}
    void ConfinePointer(int32_t, int32_t, int32_t) override {}
    void ReleasePointer() override {}
    void StartAutoscroll() override {}
    void StopAutoscroll() override {}
    bool MayPreviewOnHover() const override { return false; }
};

// The Headings page's refresh after a user-interface update that changed no heading: the
// caret in the middle of the document.
void BM_HeadingsRefreshUnchanged(benchmark::State& state)
{
    TDoc& doc = Document();
    SetActiveDoc(&doc);
    doc.SetCursorPos(doc.StoryLast(0) / 2, 0, 0, 0);
    TMeasuringHost host;
    TDocMapCore map(host);
    map.RefreshPage();
    for (auto _ : state)
        map.RefreshPage();
    state.counters["headings"] = doc.Panels.Headings ? doc.Panels.Headings->Count() : 0;
    SetActiveDoc(nullptr);
}
BENCHMARK(BM_HeadingsRefreshUnchanged)->Unit(benchmark::kMicrosecond);

// Building the heading list again after the headings may have changed: compared with the
// list the document holds (found equal), and made from nothing.
void BM_HeadingListRebuild(benchmark::State& state)
{
    TDoc& doc = Document();
    const bool fromNothing = state.range(0) != 0;
    for (auto _ : state) {
        if (fromNothing)
            doc.Panels.Headings.reset();
        doc.SetFlag(dfOutlineChanged, true);
        benchmark::DoNotOptimize(BuildHeadingList(doc));
    }
    state.counters["headings"] = doc.Panels.Headings->Count();
}
BENCHMARK(BM_HeadingListRebuild)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({ "from_nothing" })
    ->Unit(benchmark::kMillisecond);

// What a list of 30 rows shows after the refresh it planned.
template <typename Model, typename Refresh>
void MeasureUnchangedListRefresh(benchmark::State& state, Model& model, Refresh refresh)
{
    TListView shown;
    shown.VisibleRows = 30;
    const TListRefreshPlan first = refresh(model, shown);
    shown.HighlightRow = first.HighlightRow;
    shown.FirstVisibleRow = first.FirstVisibleRow;
    int32_t changes = 0;
    for (auto _ : state) {
        const TListRefreshPlan plan = refresh(model, shown);
        changes += plan.Change != TListChange::None ? 1 : 0;
    }
    state.counters["rows"] = model.RowCount();
    // A refresh of an unchanged document must find nothing to change.
    state.counters["changes"] = changes;
}

// The Bookmarks page's refresh after a user-interface update that changed nothing.
void BM_BookmarksRefreshUnchanged(benchmark::State& state)
{
    TDoc& doc = Document();
    TBookmarkPageModel model;
    MeasureUnchangedListRefresh(state, model, [&](TBookmarkPageModel& m, const TListView& v) {
        return m.Refresh(doc, true, v);
    });
}
BENCHMARK(BM_BookmarksRefreshUnchanged)->Unit(benchmark::kMicrosecond);

// The Index page's refresh after a user-interface update that changed nothing.
void BM_IndexRefreshUnchanged(benchmark::State& state)
{
    TDoc& doc = Document();
    TIndexPageModel model;
    MeasureUnchangedListRefresh(
        state, model, [&](TIndexPageModel& m, const TListView& v) { return m.Refresh(doc, v); });
}
BENCHMARK(BM_IndexRefreshUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
