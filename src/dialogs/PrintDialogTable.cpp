#include "dialogs/PrintDialogTable.h"

#include "dialogs/PrintDialog.h"
#include "dialogs/TwoSidedDialogs.h"

namespace {

class TProgramPrintingDialogs final : public TPrintingDialogServices
{
public:
    bool HasPrintDialog() const override { return true; }
    bool ShowPrintDialog(TPrintDialogRequest& request) override
    {
        if (!RunPrintDialog(request))
            return false;
        m_printer = request.Choices.PrinterName;
        return true;
    }
    bool EditTwoSidedInfo(const std::string& printer, TTwoSidedInfo& info) override
    {
        return RunTwoSidedWizard(printer, info);
    }
    bool ShowTwoSidedPrompt(int32_t step, int32_t sheets, const TTwoSidedInfo& info) override
    {
        return RunTwoSidedPrompt(m_printer, step, sheets, info);
    }

private:
    // The prompt between two passes names the printer of the job, the one chosen last.
    std::string m_printer;
};

} // namespace

TPrintingDialogServices& PrintingDialogs()
{
    static TProgramPrintingDialogs dialogs;
    return dialogs;
}
