/*
 * Times one call of the manager's completion step, with the caret after a partial word in a
 * document built once before the loop. A test spellchecker scope in a temporary folder learns
 * 50,000 made-up words. Then 200 paragraphs are filled with 60 random learnt words each, and the
 * middle one ends in "the pre". The word-completion edit flag is set for the run and restored
 * after the scope has closed.
 */
#include "LearntWords.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/Doc.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// Word completion after a typed character (RoduzIdodOnChar) with 50,000 learnt words and
// as many counted word pairs, in a document of 200 paragraphs: the look-up, the ranking by
// context and the scan of the paragraphs around the caret.

namespace {

constexpr int32_t English = 1033;
constexpr int LearntWords = 50000;
constexpr int Paragraphs = 200;
constexpr int WordsPerParagraph = 60;

void BM_RoduzIdodOnChar(benchmark::State& state)
{
    const TempDir dir;
    // Saved so the benchmark leaves the global edit options as it found them.
    const uint16_t savedEdit = GetOptions().Edit.Flags;
    GetOptions().Edit.Flags |= TEditOptions::efWordCompletion;
    {
        // The inner block ends the spellchecker scope and the document before the flags are
        // restored.
        TTestSpellcheckerScope scope(dir.Path().string() + "/", English, { "present" },
                                     TSpellCheckOptions::scCheckAsYouType);
        TSpellcheckManager& manager = SpellcheckManager();
        TSpellchecker& checker = *manager.FindSpellchecker(English, true);
        // Fixed seeds here and below give the same learnt words and paragraph text on every run.
        const std::vector<std::string> words = LearnMadeUpWords(checker, LearntWords, 2190);
        std::mt19937 random(2191);

        TDoc doc;
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        // Paragraph 0 already exists; the loop appends 199 empty ones, 200 in all, before any text
        // is written.
        TTableBuilder builder(doc);
        for (int p = 1; p < Paragraphs; ++p)
            builder.Text({});
        std::string last;
        for (int p = 0; p < Paragraphs; ++p) {
            std::string text;
            for (int w = 0; w < WordsPerParagraph; ++w)
                text += words[random() % words.size()] + " ";
            if (p == Paragraphs / 2)
                text += "the pre";
            TParagraphBuilder(*doc.Par(p)).Attr(TCharAttr::Language, English).Text(text).End();
            if (p == Paragraphs / 2)
                last = text;
        }
        // The offset is the full length of paragraph 100's text, so the caret stands right after
        // "pre".
        doc.SetCursorPos(Paragraphs / 2, static_cast<int32_t>(last.size()), 0,
                         TDoc::scRemoveSelection);
        int32_t offered = 0;
        for (auto _ : state) {
            manager.RoduzIdodOnChar(doc);
            // Only the count from the last iteration reaches the counter.
            offered = manager.RoduzIdodCandidates.Count();
            benchmark::DoNotOptimize(offered);
        }
        state.counters["candidates"] = offered;
    }
    GetOptions().Edit.Flags = savedEdit;
}
BENCHMARK(BM_RoduzIdodOnChar)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace
