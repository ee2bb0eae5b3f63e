#pragma once

#include "ObjectDialogsFake.h"
#include "commands/CommandManager.h"
#include "commands/TableCommands.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "model/Section.h"
#include "panels/PanelServices.h"

#include <string>
#include <utility>
#include <vector>

// The Sections page of a Control Board that a test drives: the highlighted section, and
// what the commands asked of the page.
class TSectionsPageFake : public TPanelServices, public TSectionsPageServices
{
public:
    TSectionsPageFake()
    {
        SetPanelServices(this);
        SetSectionsPageServices(this);
    }
    ~TSectionsPageFake() override
    {
        SetPanelServices(nullptr);
        SetSectionsPageServices(nullptr);
    }
    TSectionsPageFake(const TSectionsPageFake&) = delete;
    TSectionsPageFake& operator=(const TSectionsPageFake&) = delete;

    int32_t HighlightedSection() const override { return Highlighted; }
    bool HasSectionsPage() const override { return true; }
    bool IsControlBoardShown() const override { return BoardShown; }
    bool IsSectionsPageCurrent() const override { return PageCurrent; }
    void ShowSectionsPage() override { ++PageShown; }
    void RememberSection(TDoc& /*doc*/, int32_t section) override { Remembered = section; }
    void FocusDocumentWindow(TDoc& /*doc*/) override { ++Focused; }

    int32_t Highlighted { -1 };
    bool BoardShown { true };
    bool PageCurrent { false };
    int32_t PageShown { 0 };
    int32_t Remembered { -1 };
    int32_t Focused { 0 };
};

// Documents of several sections, run through the Objects executor of a real command
// manager.
class SectionCommandsTest : public EditingTest
{
protected:
    static constexpr uint8_t LastSection = 0xFE;

    SectionCommandsTest() : m_suppressed(SetMessagesSuppressed(true))
    {
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::Objects, &executor);
    }
    ~SectionCommandsTest() override
    {
        SetActiveDoc(nullptr);
        SetMessagesSuppressed(m_suppressed);
    }

    // One paragraph per entry; an entry with a break kind ends its section with a
    // break of that kind, LastSection marks the final section's paragraphs. Each
    // section's page is as wide as the entry's index says: 12000 twips plus 100 each.
    void BuildSections(const std::vector<std::pair<std::string, uint8_t>>& parts)
    {
        doc.FreeHistory();
        doc.Sections.erase(doc.Sections.begin(), doc.Sections.end() - 1);
        doc.Sections.back()->SetDefaults();
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.UpdateSectionBounds();
        Paragraphs({ parts.front().first });
        TTableBuilder builder(doc);
        for (size_t i = 1; i < parts.size(); ++i)
            builder.Text(parts[i].first);
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i].second == LastSection)
                continue;
            TSection* section = doc.NewSection();
            section->Format.BreakKind = parts[i].second;
            TParagraphBuilder(*doc.Par(static_cast<int32_t>(i)))
                .Text(parts[i].first)
                .Tag(tkSectionBreak, section->Id)
                .Finish();
        }
        doc.SetFlag(dfSectionBoundsDirty, true);
        doc.UpdateSectionBounds();
        for (size_t i = 0; i < doc.SortedSections.size(); ++i)
            doc.SortedSections[i]->PageParams[TPageParams::ppWidth] =
                BaseWidth + static_cast<int32_t>(i) * WidthStep;
        Settle();
    }

    // The main text with "§" for a section break and "|" between paragraphs.
    std::string Layout()
    {
        std::string text;
        for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
            const TPar& par = *doc.Par(p);
            for (int32_t i = 0; i + 1 < par.Length(); ++i)
                text += static_cast<char>(par.CodeAt(i));
            text += par.CodeAt(par.Length() - 1) == ccSectionBreak ? "§|" : "|";
        }
        text.pop_back();
        return text;
    }

    // Which section's settings each section now has, by the width BuildSections gave
    // them: "0" for the first's, and so on.
    std::string Widths()
    {
        doc.UpdateSectionBounds();
        std::string widths;
        for (const TSection* section : doc.SortedSections)
            widths += std::to_string(
                (section->PageParams[TPageParams::ppWidth] - BaseWidth) / WidthStep);
        return widths;
    }

    TSection& SectionOf(int32_t paragraph)
    {
        doc.UpdateSectionBounds();
        return *doc.SectionOfParagraph(paragraph);
    }

    static constexpr int32_t BaseWidth = 12000;
    static constexpr int32_t WidthStep = 100;

    TRecordingMainForm form;
    TObjectDialogsFake dialogs;
    TSectionsPageFake page;
    TTableCommands executor;
    TCommandManager manager;

private:
    bool m_suppressed { false };
};
