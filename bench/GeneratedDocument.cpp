#include "GeneratedDocument.h"

#include "layout/Box.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "model/Par.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t TypoEvery = 50;
constexpr const char* Typo = "documnets";

void BuildParagraph(TPar& par, int32_t index, uint32_t& seed, TGeneratedTypos typos)
{
    static const char* words[] = { "pagination", "of",    "long",  "documents", "flows",    "lines",
                                   "into",       "boxes", "while", "keeping",   "headings", "with",
                                   "their",      "text",  "and",   "widows",    "away" };
    constexpr uint32_t WordCount = std::size(words);
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    par.Format = DefaultParFormat();
    par.Stream.Clear();
    if (index % 9 == 0) {
        par.Format[TParAttr::KeepWithNext] = 1;
        par.Format[TParAttr::SpaceBefore] = 240;
        // Three outline levels, for what lists the headings.
        par.Format[TParAttr::OutlineLevel] = (index / 9) % 3;
        AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Bold), 1);
        AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Size), 28);
        par.Stream.AppendString("Heading " + std::to_string(index));
    } else {
        par.Format[TParAttr::WidowControl] = 1;
        par.Format[TParAttr::SpaceAfter] = 120;
        const uint32_t count = 10 + next(120);
        const bool prose = typos == TGeneratedTypos::OneWordInFifty;
        uint32_t previous = WordCount;
        for (uint32_t w = 0; w < count; ++w) {
            if (next(13) == 0)
                AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Bold),
                                 static_cast<int32_t>(next(2)));
            if (next(23) == 0)
                AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Italic),
                                 static_cast<int32_t>(next(2)));
            if (next(31) == 0)
                AppendObjectItem(par.Stream, static_cast<int>(TCharAttr::Size),
                                 18 + 2 * static_cast<int32_t>(next(4)));
            uint32_t choice = next(WordCount);
            // Prose rarely doubles a word; drawn from 17 words it would double one in 17.
            if (prose && choice == previous)
                choice = (choice + 1) % WordCount;
            previous = choice;
            const bool misspelt = prose && static_cast<int32_t>(w) % TypoEvery == TypoEvery - 1;
            par.Stream.AppendString(misspelt ? Typo : words[choice]);
            par.Stream.AppendString(" ");
        }
    }
    AppendObjectItem(par.Stream, tkSpecialChar, ccParagraphMark);
    DeriveCharCodes(par.Stream, par.Codes);
    par.Flags &= static_cast<uint16_t>(~(TPar::pfLaidOut | TPar::pfNormalized));
}

} // namespace

std::unique_ptr<TDoc> MakeLongDocument(int32_t pages, TDocVisibility visibility,
                                       TGeneratedTypos typos)
{
    auto doc = std::make_unique<TDoc>(visibility);
    doc->BaseResolution = 96;
    uint32_t seed = 2024;
    // Roughly 11 paragraphs fill a page; one more round if it fell short.
    int32_t paragraphs = pages * 11;
    for (;;) {
        while (doc->ParCount() < paragraphs) {
            TPar* par = NewParagraph(doc.get());
            doc->Paragraphs.insert(doc->Paragraphs.begin() + doc->StoryCounts[0], par);
            ++doc->StoryCounts[0];
        }
        for (int32_t p = 0; p < doc->ParCount(); ++p)
            BuildParagraph(*doc->Par(p), p, seed, typos);
        doc->SetFlag(dfSectionBoundsDirty, true);
        doc->ClearPages();
        doc->PaginateAll();
        if (doc->PageCount() >= pages)
            break;
        paragraphs = paragraphs * pages / std::max(1, doc->PageCount()) + 20;
    }
    return doc;
}

void LayOutAndPaginateFromScratch(TDoc& doc)
{
    doc.ClearPages();
    doc.InvalidateAllLayouts();
    doc.PaginateAll();
}

int32_t ParagraphOnPage(TDoc& doc, int32_t page)
{
    for (int32_t p = 0; p < doc.ParCount(); ++p) {
        const TPar& par = *doc.Par(p);
        if (!par.Lines.empty() && par.Lines.front()->Box &&
            par.Lines.front()->Box->Page->PageIndex == page &&
            par.Format[TParAttr::KeepWithNext] == 0)
            return p;
    }
    return doc.ParCount() / 2;
}
