#pragma once

#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "commands/ParagraphCommands.h"
#include "commands/ParagraphDialogServices.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "model/FormatDescriptions.h"
#include "model/MainFormServices.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"

#include <array>
#include <memory>
#include <vector>

// A main window whose mouse tool the test sets and that records the band controls the
// commands open.
class TParagraphMainForm : public TRecordingMainForm
{
public:
    uint8_t MouseTool() const override { return Tool; }
    void OpenBandValueControl(int32_t varCommandId) override { OpenedControl = varCommandId; }
    bool ActivateBandCommandControl(int32_t command) override
    {
        ActivatedControl = command;
        return true;
    }
    uint8_t Tool { mtNormal };
    int32_t OpenedControl { 0 };
    int32_t ActivatedControl { 0 };
};

// The Lists and Styles pages with what the test highlights on them.
class TParagraphPanels : public TPanelServices
{
public:
    bool HasListsPage() const override { return true; }
    int32_t SelectedList() const override { return List; }
    int32_t HighlightedStyle() const override { return Style; }
    int32_t List { -1 };
    int32_t Style { -1 };
};

// The Paragraph executor registered with a real command manager, on a shown document with
// one paragraph per text.
class ParagraphCommandsFixture : public EditingTest
{
protected:
    ParagraphCommandsFixture()
    {
        if (doc.Styles->Count() == 0)
            GetStyleManager().EnsureNormalStyle(*doc.Styles);
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::Paragraph, &executor);
        ParFormatClipboard() = {};
    }
    ~ParagraphCommandsFixture() override
    {
        GetOptions().Internal = m_savedInternal;
        SetParagraphDialogServices(nullptr);
        SetPanelServices(nullptr);
        SetActiveDoc(nullptr);
        ParFormatClipboard() = {};
    }

    // Gives the paragraph the field without leaving an undo step behind.
    void SetField(int32_t paragraph, TParAttr attr, int32_t value)
    {
        doc.Par(paragraph)->Format[attr] = value;
    }
    int32_t Field(int32_t paragraph, TParAttr attr) const
    {
        return doc.Par(paragraph)->Format[attr];
    }

    // A list registered with the document: nine levels (or one) of the numbering type.
    TAutoList& NewList(int32_t type, bool nineLevels = false)
    {
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = nineLevels ? 0 : 1;
        for (TListLevel& level : list->Levels) {
            level.NumberingType = type;
            level.LevelText = type >= FirstBulletType ? u"\u2022" : std::u16string { 0, u'.' };
        }
        TAutoList& result = *list;
        doc.ListTable.Add(std::move(list));
        return result;
    }

    void SetList(int32_t paragraph, const TAutoList& list, int32_t level = 0)
    {
        SetField(paragraph, TParAttr::List, list.Id);
        SetField(paragraph, TParAttr::ListLevel, level);
    }
    int32_t ListOf(int32_t paragraph) const { return Field(paragraph, TParAttr::List); }

    void SelectParagraphs(int32_t first, int32_t last)
    {
        Select(first, 0, last, doc.Par(last)->Length() - 1);
    }

    void Run(int32_t id) { manager.ExecuteCommand(id); }

    TParagraphMainForm form;
    TParagraphCommands executor;
    TCommandManager manager;

private:
    const TInternalOptions m_savedInternal { GetOptions().Internal };
};
