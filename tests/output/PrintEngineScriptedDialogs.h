#pragma once

#include "foundation/Options.h"
#include "output/PrintingDialogServices.h"

#include <cstdint>
#include <utility>
#include <vector>

// The dialogs of printing while it lives: the print dialog answers with the choices a test
// sets (and forces the stored two-sided flag on, as the real one does for booklets), the
// prompts between two-sided passes answer in turn (OK once the answers run out). Every
// call is kept.
class TScriptedPrintingServices : public TPrintingDialogServices
{
public:
    TScriptedPrintingServices() { SetPrintingDialogServices(this); }
    TScriptedPrintingServices(const TScriptedPrintingServices&) = delete;
    TScriptedPrintingServices& operator=(const TScriptedPrintingServices&) = delete;
    ~TScriptedPrintingServices() override { SetPrintingDialogServices(nullptr); }

    bool HasPrintDialog() const override { return true; }
    bool ShowPrintDialog(TPrintDialogRequest& request) override
    {
        ++DialogsShown;
        DialogPageCount = request.PageCount;
        GetOptions().Print.Flags |= TPrintOptions::pfTwoSided;
        request.Choices = Choices;
        return DialogOk;
    }
    bool ShowTwoSidedPrompt(const std::string&, int32_t step, int32_t sheets,
                            const TTwoSidedInfo&) override
    {
        Prompts.push_back({ step, sheets });
        const size_t index = Prompts.size() - 1;
        return index < PromptAnswers.size() ? PromptAnswers[index] : true;
    }

    bool DialogOk { true };
    TPrintChoices Choices;
    int32_t DialogsShown { 0 };
    int32_t DialogPageCount { 0 };

    std::vector<bool> PromptAnswers;
    std::vector<std::pair<int32_t, int32_t>> Prompts; // step, sheets
};
