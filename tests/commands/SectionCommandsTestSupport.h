#pragma once

#include "CommandStateFixture.h"
#include "ObjectDialogsFake.h"
#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "commands/TableCommands.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/MessageDialog.h"
#include "model/Section.h"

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

    int32_t Highlighted { -1 };
    bool BoardShown { true };
    bool PageCurrent { false };
    int32_t PageShown { 0 };
    int32_t Remembered { -1 };
};

// Documents of several sections, run through the Objects executor of a real command
// manager.
class SectionCommandsTest : public EditingTest
{
protected:
    SectionCommandsTest() : m_suppressed(SetMessagesSuppressed(true))
    {
        SetActiveDoc(&doc);
        doc.DocForm = &window;
        manager.SetExecutor(TCommandRange::Objects, &executor);
    }
    ~SectionCommandsTest() override
    {
        doc.DocForm = nullptr;
        SetActiveDoc(nullptr);
        SetMessagesSuppressed(m_suppressed);
    }

    // BuildSections, each section's page as wide as the entry's index says: 12000
    // twips plus 100 each.
    void BuildSectionsOfWidths(const std::vector<std::pair<std::string, uint8_t>>& parts)
    {
        BuildSections(parts);
        doc.UpdateSectionBounds();
        for (size_t i = 0; i < doc.SortedSections.size(); ++i)
            doc.SortedSections[i]->PageParams[TPageParams::ppWidth] =
                BaseWidth + static_cast<int32_t>(i) * WidthStep;
    }

    // Which section's settings each section now has, by the width BuildSectionsOfWidths gave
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
    WindowWithLogic window { doc };
    TTableCommands executor;
    TCommandManager manager;

private:
    bool m_suppressed { false };
};
