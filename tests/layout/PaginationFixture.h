#pragma once

#include "layout/Box.h"
#include "layout/LayoutState.h"
#include "layout/BoxQueries.h"
#include "layout/Line.h"
#include "layout/Page.h"
#include "layout/ParagraphLayout.h"
#include "model/Doc.h"
#include "model/Field.h"
#include "support/ParagraphBuilder.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Where one main-text line stands: its page, paragraph, first position and top.
struct TPlacedLine
{
    int32_t Page { 0 };
    int32_t Paragraph { 0 };
    int32_t FirstPosition { 0 };
    int32_t Top { 0 };
    int32_t Story { 0 };

    bool operator==(const TPlacedLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TPlacedLine& line)
{
    return out << "{page " << line.Page << ", par " << line.Paragraph << ", pos "
               << line.FirstPosition << ", top " << line.Top << ", story " << line.Story << "}";
}

// A document whose paragraphs a test writes one by one; the first paragraph of a new
// document is reused for the first one added.
class PaginationTest : public testing::Test
{
protected:
    PaginationTest()
    {
        doc.BaseResolution = 96;
        doc.Par(0)->Format = DefaultParFormat();
    }

    // A new main-text paragraph (or, with story 1 or 2, a note paragraph).
    TPar& Add(int32_t story = siMainText)
    {
        TPar* par = nullptr;
        if (story == siMainText && !m_firstUsed) {
            m_firstUsed = true;
            par = doc.Par(0);
        } else {
            par = NewParagraph(&doc);
            par->Format = DefaultParFormat();
            const auto at = doc.Paragraphs.begin() + doc.StoryFirst(story) + doc.StoryCounts[story];
            doc.Paragraphs.insert(at, par);
            ++doc.StoryCounts[static_cast<size_t>(story)];
        }
        doc.SetFlag(dfSectionBoundsDirty, true);
        return *par;
    }
    // A paragraph of the given lines, separated by line breaks so that each is a line.
    TPar& AddLines(int32_t count, const std::string& text = "line")
    {
        TPar& par = Add();
        TParagraphBuilder builder(par);
        for (int32_t i = 0; i < count; ++i) {
            builder.Text(text + " " + std::to_string(i));
            if (i + 1 < count)
                builder.Special(ccLineBreak);
        }
        builder.End();
        return par;
    }
    TPar& AddText(const std::string& text)
    {
        TPar& par = Add();
        TParagraphBuilder(par).Text(text).End();
        return par;
    }

    // Gives the paragraph a list label of the text followed by a tab, laid out.
    TPar& AttachListLabel(TPar& owner, const std::string& text)
    {
        TPar* label = NewParagraph(&doc);
        label->Format = owner.Format;
        label->Flags = TPar::pfListLabel;
        label->LabelOwner = &owner;
        owner.ListLabel.reset(label);
        TParagraphBuilder(*label).Text(text).Tab().End(0);
        ReformatParagraph(*label, TRelayout::Yes, 9000);
        return *label;
    }

    // Back to one empty paragraph, for tests that build several documents in turn.
    void RestartDocument()
    {
        doc.ClearPages();
        for (auto it = doc.Paragraphs.begin() + 1; it != doc.Paragraphs.end(); ++it)
            FreeParagraph(*it);
        doc.Paragraphs.resize(1);
        doc.StoryCounts = { 1, 0, 0, 0 };
        doc.SetFlag(dfSectionBoundsDirty, true);
        m_firstUsed = false;
    }

    TPageParams& Params() { return doc.Sections.back()->PageParams; }

    // The height one line of the default font takes, twips.
    int32_t LineHeight()
    {
        TPar* probe = NewParagraph(&doc);
        probe->Format = DefaultParFormat();
        TParagraphBuilder(*probe).Text("probe").End();
        ReformatParagraph(*probe, TRelayout::Yes, 8640);
        const int32_t height = doc.LayoutPixelsToTwips(probe->Lines.front()->Height);
        FreeParagraph(probe);
        return height;
    }
    // Page margins of 720 and a text area that holds exactly lines lines.
    void PageHoldingLines(int32_t lines)
    {
        const int32_t height = LineHeight();
        Params()[TPageParams::ppTopMargin] = 720;
        Params()[TPageParams::ppBottomMargin] = 720;
        Params()[TPageParams::ppHeight] = 1440 + lines * height + height / 2;
    }

    // Every line on the pages, page by page in tree order.
    std::vector<TPlacedLine> PlacedLines() const
    {
        std::vector<TPlacedLine> placed;
        for (const TPage* page : doc.Pages) {
            for (const TLine* line : CollectBoxLines(page, 0x07)) {
                const int32_t p = line->Paragraph->ParagraphIndex;
                placed.push_back({ page->PageIndex, p, line->FirstPosition, line->Top,
                                   doc.StoryOfParagraph(p) });
            }
        }
        return placed;
    }
    // The page of a paragraph's line; -1 when it is not placed.
    int32_t PageOfLine(int32_t paragraph, int32_t line) const
    {
        const TPar& par = *doc.Par(paragraph);
        if (static_cast<size_t>(line) >= par.Lines.size() ||
            !par.Lines[static_cast<size_t>(line)]->Box)
            return -1;
        return par.Lines[static_cast<size_t>(line)]->Box->Page->PageIndex;
    }
    // How many lines of the paragraph stand on the page.
    int32_t LinesOnPage(int32_t paragraph, int32_t page) const
    {
        int32_t count = 0;
        for (const TLine* line : doc.Par(paragraph)->Lines)
            count += line->Box && line->Box->Page->PageIndex == page ? 1 : 0;
        return count;
    }

    void PaginateAll()
    {
        doc.ClearPages();
        doc.PaginateAll();
        ASSERT_TRUE(doc.Flag(dfPaginated));
    }

    // Paginates the document from nothing; returns the placement steps (lines and stream
    // items looked at) per line of the paragraph that this took.
    double PlacementStepsPerLine(const TPar& paragraph)
    {
        doc.UpdateFieldList();
        const uint64_t before = doc.LayoutState().PlacementSteps;
        PaginateAll();
        const uint64_t steps = doc.LayoutState().PlacementSteps - before;
        return static_cast<double>(steps) / static_cast<double>(paragraph.Lines.size());
    }

    TDoc doc;

private:
    bool m_firstUsed { false };
};
