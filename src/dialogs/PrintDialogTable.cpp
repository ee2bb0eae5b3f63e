/*
 * Supplies the program's printing dialog services as one function-local static object. Each
 * override forwards to the print dialog, the two-sided wizard or the two-sided prompt runner, and
 * HasPrintDialog always reports true.
 */
#include "dialogs/PrintDialogTable.h"

#include "dialogs/PrintDialog.h"
#include "dialogs/TwoSidedDialogs.h"

namespace {

class TProgramPrintingDialogs final : public TPrintingDialogServices
{
public:
    bool HasPrintDialog() const override { return true; }
    bool ShowPrintDialog(TPrintDialogRequest& request) override { return RunPrintDialog(request); }
    bool EditTwoSidedInfo(const std::string& printer, TTwoSidedInfo& info) override
    {
        return RunTwoSidedWizard(printer, info);
    }
    bool ShowTwoSidedPrompt(const std::string& printer, int32_t step, int32_t sheets,
                            const TTwoSidedInfo& info) override
    {
        return RunTwoSidedPrompt(printer, step, sheets, info);
    }
};

} // namespace

TPrintingDialogServices& PrintingDialogs()
{
    // Constructed on the first call; every later call returns the same object.
    static TProgramPrintingDialogs dialogs;
    return dialogs;
}
