#pragma once

#include "docwindow/DocFormCore.h"
#include "docwindow/core/CoreBackedWindow.h"
#include "foundation/MessageDialog.h"
#include "SelectionRanges.h"
#include "layout/ViewFixture.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"

#include <optional>
#include <string>
#include <vector>

// The widgets' side of the window logic: every character of hint text is 6 pixels wide.
class TFakeFormHost : public TDocFormHost
{
public:
    int32_t HintTextWidth(const std::u16string& text) const override
    {
        return 6 * static_cast<int32_t>(text.size());
    }
    int32_t ScreenWidth() const override { return Screen; }
    void ShowThumbHint(const std::u16string& text) override { Shown.push_back(text); }
    void HideThumbHint() override { ++Hides; }

    int32_t Screen { 1600 };
    std::vector<std::u16string> Shown;
    int Hides { 0 };

    // --- The mouse: how often the window took it.
    void CaptureMouse() override { ++Captures; }
    int Captures { 0 };
};

// A fake window over the document that carries the logic under test.
class TCoreDocForm : public TCoreBackedWindow<TFakeDocForm>
{
public:
    TCoreDocForm(TDoc& doc, TDocFormHost& host)
        : TCoreBackedWindow(doc, 1000, 600), Core(doc, host)
    {}

    TDocFormCore* FormCore() override { return &Core; }
    bool HasFocus() const override { return Focused; }
    uint32_t StateBits() const override { return Bits; }

    TDocFormCore Core;
    bool Focused { true };
    uint32_t Bits { 0 };
};

// A document in a window of 1000 x 600 pixels whose logic is Core(), with the message
// dialogs answered by Answer and recorded in Messages.
class DocFormCoreTest : public ViewTest
{
protected:
    DocFormCoreTest() : window(doc, host)
    {
        doc.DocForm = &window;
        doc.ViewRect = { 0, 0, 1000, 600 };
        SetMessageDialogRunner([this](const TMessageDlgRequest& request) {
            Messages.push_back(request.Info.Text);
            return std::optional<TMessageDlgOutcome>(TMessageDlgOutcome { Answer, NoDlgButton });
        });
    }
    ~DocFormCoreTest() override
    {
        SetMessageDialogRunner(nullptr);
        doc.DocForm = nullptr;
    }

    TDocFormCore& Core() { return window.Core; }

    TFakeFormHost host;
    TCoreDocForm window;
    int32_t Answer { mrCancel };
    std::vector<std::string> Messages;
};
