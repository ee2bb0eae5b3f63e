#include "OffscreenBench.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/OpenDocument.h"
#include "panels/ListManager.h"

#include <cstdint>
#include <string>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

// The Lists page on Qt's offscreen platform, at a side panel's size, over a document whose
// first list has 10,000 paragraphs (each between two plain ones, so that the selection
// keeps 10,000 ranges) and whose second has one. Measured: one mouse move over an entry,
// with the document's selection preview following it, and one paint of the list.

namespace {

constexpr int32_t LongListParagraphs = 10000;

std::string LongListRtf()
{
    std::string rtf =
        R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\*\listtable)"
        R"({\list\listtemplateid1\listsimple{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid1})"
        R"({\list\listtemplateid2\listsimple{\listlevel\levelnfc23\levelstartat1{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}\listid2}})"
        R"({\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1})"
        R"({\listoverride\listid2\listoverridecount0\ls2}})";
    for (int32_t i = 0; i < LongListParagraphs; ++i)
        rtf += R"(\pard\ls1 item\par\pard plain\par)";
    rtf += R"(\pard\ls2 bullet\par})";
    return rtf;
}

class TShownPage
{
public:
    TShownPage() : m_savedView(GetOptions().View)
    {
        const std::string rtf = LongListRtf();
        OpenDocumentFromMemory(doc, { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() });
        GetOptions().View.Flags |= TViewOptions::vfControlBoardPreviews;
        GetOptions().View.ListManagerShowLists = ListFilterAll;
        SetActiveDoc(&doc);
        board.resize(240, 700);
        board.show();
        board.activateWindow();
        page = new TListManager(&board);
        page->setGeometry(board.rect());
        page->show();
        page->RefreshPage();
        QCoreApplication::processEvents();
    }
    ~TShownPage()
    {
        delete page;
        SetActiveDoc(nullptr);
        GetOptions().View = m_savedView;
    }

    // A mouse move over the middle of the entry.
    void MoveOver(int row)
    {
        QListWidget& list = *page->ListBox();
        const QPoint point = list.visualItemRect(list.item(row)).center();
        QMouseEvent move(QEvent::MouseMove, point, list.viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &move);
    }

    TDoc doc;
    QWidget board;
    TListManager* page { nullptr };

private:
    TViewOptions m_savedView;
};

// The mouse moves within the long list's entry: the preview stands.
void BM_ListsPageHoverWithinEntry(benchmark::State& state)
{
    TShownPage shown;
    shown.MoveOver(0);
    for (auto _ : state)
        shown.MoveOver(0);
    state.counters["ranges"] = shown.doc.PreviewSet->Count();
}
BENCHMARK(BM_ListsPageHoverWithinEntry)->Unit(benchmark::kMillisecond);

// The mouse goes from the short list's entry to the long list's and back: each move
// previews the other list.
void BM_ListsPageHoverBetweenEntries(benchmark::State& state)
{
    TShownPage shown;
    int row = 0;
    for (auto _ : state) {
        shown.MoveOver(row);
        row = 1 - row;
    }
}
BENCHMARK(BM_ListsPageHoverBetweenEntries)->Unit(benchmark::kMillisecond);

// The first move over the long list's entry after the document changed: its paragraphs
// are collected again.
void BM_ListsPageHoverAfterAChange(benchmark::State& state)
{
    TShownPage shown;
    shown.MoveOver(0);
    for (auto _ : state) {
        ++shown.doc.ChangeCounter;
        shown.MoveOver(0);
    }
}
BENCHMARK(BM_ListsPageHoverAfterAChange)->Unit(benchmark::kMillisecond);

// One paint of the list: the long list's entry takes the indents its 10,000 paragraphs use.
void BM_ListsPagePaint(benchmark::State& state)
{
    TShownPage shown;
    QWidget& list = *shown.page->ListBox()->viewport();
    for (auto _ : state)
        list.repaint();
}
BENCHMARK(BM_ListsPagePaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    return RunOffscreenBenchmarks(argc, argv);
}
