#pragma once

#include "RuleFixture.h"
#include "commands/PanelServices.h"
#include "model/Doc.h"
#include "model/RangeText.h"
#include "support/ParagraphBuilder.h"

#include <string>

// What the enabling rules read of the Control Board's pages, set by each test.
class RulePanels : public TPanelServices
{
public:
    bool HasListsPage() const override { return ListsPage; }
    int32_t SelectedList() const override { return List; }
    int32_t HighlightedStyle() const override { return Style; }
    int32_t CountHighlightedStyleParagraphs() const override { return StyleParagraphs; }
    int32_t HighlightedSection() const override { return Section; }
    int32_t FormatPaletteCount() const override { return PaletteCount; }
    bool IsDefaultFormatPaletteLoaded() const override { return DefaultPalette; }

    bool ListsPage { false };
    int32_t List { -1 };
    int32_t Style { -1 };
    int32_t StyleParagraphs { 0 };
    int32_t Section { -1 };
    int32_t PaletteCount { 0 };
    bool DefaultPalette { false };
};

// A new document's one paragraph, closed by its mark and formatted as text would be.
inline void PrepareFirstParagraph(TDoc& doc, const std::string& text = {})
{
    doc.Par(0)->Format = DefaultParFormat();
    TParagraphBuilder(*doc.Par(0)).Text(text).End();
}

// The rules of formatting and tables over the fixture's document (active unless a test
// says otherwise) and the Control Board above.
class FormatRuleTest : public RuleTest
{
protected:
    FormatRuleTest()
    {
        SetPanelServices(&panels);
        SetActiveDoc(&doc);
        PrepareFirstParagraph(doc);
    }
    ~FormatRuleTest() override
    {
        SetActiveDoc(nullptr);
        SetPanelServices(nullptr);
    }

    // The selection as ranges in text ("p:o-p:o ..."), or the caret alone for "".
    void Select(const std::string& ranges, int32_t caretParagraph = 0)
    {
        doc.Caret = Pos(caretParagraph, 0);
        if (ranges.empty())
            doc.Selection->Clear();
        else
            SetRanges(*doc.Selection, ranges);
        doc.UpdateCurrentFormat();
    }

    // "enabled", or the reason code the test left.
    std::string Answer(int32_t id)
    {
        if (manager.IsCommandEnabled(id))
            return "enabled";
        return std::to_string(manager.DisabledReasonAt(0));
    }
    static std::string Code(uint8_t code) { return std::to_string(code); }

    TDoc doc;
    RulePanels panels;
};
