#pragma once

#include "RuleFixture.h"
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocFormCore.h"
#include "docwindow/core/CoreBackedWindow.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "model/MainFormServices.h"
#include "support/QuietDocWindow.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

// The document map as the Control Board would report it.
class FakePanels : public TPanelServices
{
public:
    bool IsDocMapShown() const override { return DocMapShown; }
    int32_t DocMapItemCount() const override { return DocMapItems; }
    bool CanShiftDocMapLevels(int32_t delta) const override
    {
        return delta < 0 ? CanPromote : CanDemote;
    }

    bool DocMapShown { true };
    int32_t DocMapItems { 0 };
    bool CanPromote { true };
    bool CanDemote { true };
};

// A document window that only keeps its state.
class FakeDocWindow : public TQuietDocWindow
{
public:
    TPixelRect ClientRect() const override { return {}; }
    bool IsShowing() const override { return Showing; }
    bool IsMinimized() const override { return Minimized; }
    bool IsMaximized() const override { return Maximized; }
    bool IsMinimizedByMinimizeAll() const override { return MinimizedByMinimizeAll; }

    bool Showing { true };
    bool Minimized { false };
    bool Maximized { false };
    bool MinimizedByMinimizeAll { false };
};

// A window with the document window's own logic (key input, for one), counting how
// often it is given the keyboard focus.
class WindowWithLogic : public TCoreBackedWindow<FakeDocWindow>, public TDocFormHost
{
public:
    explicit WindowWithLogic(TDoc& doc) : m_core(doc, *this) {}

    TDocFormCore* FormCore() override { return &m_core; }
    int32_t HintTextWidth(const std::u16string&) const override { return 0; }
    int32_t ScreenWidth() const override { return 0; }
    void ShowThumbHint(const std::u16string&) override {}
    void HideThumbHint() override {}
    void TakeFocus() override { ++Focused; }

    int32_t Focused { 0 };

private:
    TDocFormCore m_core;
};

// A manager with every range handled, the fake main window and panels, and the options,
// open documents and active document put back by Reset and after each test.
class CommandStateTest : public testing::Test
{
public:
    CommandStateTest() : m_savedOptions(GetOptions())
    {
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &executor);
        SetMainForm(&mainForm);
        SetPanelServices(&panels);
    }
    ~CommandStateTest() override
    {
        Reset();
        SetMainForm(nullptr);
        SetPanelServices(nullptr);
    }

    // Back to no documents, the options as they were, and a plain main window and panels.
    void Reset()
    {
        SetActiveDoc(nullptr);
        GetDocDispatcher().Documents.clear();
        GetDocDispatcher().Flags = 0;
        windows.clear();
        GetOptions() = m_savedOptions;
        mainForm = TRuleMainForm();
        panels = FakePanels();
    }

    // A document among the open ones, made the active one.
    TDoc& OpenDocument()
    {
        auto& documents = GetDocDispatcher().Documents;
        documents.push_back(std::make_unique<TDoc>());
        SetActiveDoc(documents.back().get());
        return *documents.back();
    }
    // The same with a window of its own.
    FakeDocWindow& OpenDocumentWithWindow()
    {
        TDoc& doc = OpenDocument();
        doc.DocForm = &windows.emplace_back();
        return windows.back();
    }

    TAcceptingExecutor executor;
    TCommandManager manager;
    TRuleMainForm mainForm;
    FakePanels panels;
    // Outlive the documents, which Reset closes first.
    std::deque<FakeDocWindow> windows;

private:
    TOptions m_savedOptions;
};

// Sets up one case of a table of cases.
using TArrange = std::function<void(CommandStateTest&)>;

// A new open document, made the active one.
inline TDoc& Doc(CommandStateTest& t)
{
    return t.OpenDocument();
}
