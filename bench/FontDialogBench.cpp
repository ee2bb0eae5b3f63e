#include "BenchSupport.h"
#include "FormFirstPaint.h"
#include "OffscreenBench.h"
#include "commands/CommandManager.h"
#include "commands/FontCommands.h"
#include "commands/FormattingDialogServices.h"
#include "dialogs/FontFormatDialog.h"
#include "model/DocumentHost.h"
#include "model/Doc.h"
#include "model/FontManager.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <QApplication>
#include <benchmark/benchmark.h>

// The Font command (Format > Font) on a selected word, from the command until the Font
// Format dialog has painted for the first time, with 1,000 installed families in its font
// list (names added to the real ones when fewer are installed). Reported: the median and
// the 90th percentile.

namespace {

constexpr int32_t Families = 1000;
constexpr int Runs = 30;

// The dialog table entry is the dialog's runner, as in the program.
class TRunnerDialogs : public TFormattingDialogServices
{
public:
    bool HasFontFormatDialog() const override { return true; }
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic) override
    {
        return ::ShowFontFormatDialog(format, flags, helpTopic);
    }
};

// Pads the installed families to the count with made-up names, kept sorted as the
// manager keeps them; the real list comes back at the end.
class TFamilyPadding
{
public:
    TFamilyPadding() : m_saved(GetFontManager().Families)
    {
        std::vector<TFontFamily>& families = GetFontManager().Families;
        for (int32_t i = 0; static_cast<int32_t>(families.size()) < Families; ++i)
            families.push_back({ "Bench Family " + std::to_string(i), 0, 0, 0 });
        std::sort(families.begin(), families.end(), [](const TFontFamily& a, const TFontFamily& b) {
            return QString::fromStdString(a.Name).compare(QString::fromStdString(b.Name),
                                                           Qt::CaseInsensitive) < 0;
        });
    }
    TFamilyPadding(const TFamilyPadding&) = delete;
    TFamilyPadding& operator=(const TFamilyPadding&) = delete;
    ~TFamilyPadding() { GetFontManager().Families = m_saved; }

private:
    std::vector<TFontFamily> m_saved;
};

void BM_FontCommandToFirstPaint(benchmark::State& state)
{
    TFamilyPadding padding;
    TDoc doc(TDocVisibility::Hidden);
    OpenRtfFromMemory(doc, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 one two three\\par}");
    doc.Selection->SetRange(0, 4, 0, 7);
    SetActiveDoc(&doc);
    TRunnerDialogs dialogs;
    SetFormattingDialogServices(&dialogs);
    TFontCommands executor;
    TCommandManager manager;
    manager.SetExecutor(TCommandRange::Font, &executor);
    MeasureCommandToFirstPaint<TFontFormatForm>(state, manager, 12000, Runs);
    SetFormattingDialogServices(nullptr);
    SetActiveDoc(nullptr);
    state.counters["families"] = static_cast<double>(GetFontManager().FillFontList().size());
}
BENCHMARK(BM_FontCommandToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char* argv[])
{
    return RunOffscreenBenchmarks(argc, argv);
}
