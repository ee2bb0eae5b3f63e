#pragma once

#include "foundation/ServiceTable.h"

#include <string>
#include <vector>

class TDoc;
struct TBatchConversionChoices;
struct TWebPageTexts;

// The Batch Conversion and Save As Web Page dialogs. The user interface fills the table at
// start-up; until it does, both dialogs are absent and cancelled.
class TPublishingDialogServices
{
public:
    virtual ~TPublishingDialogServices() = default;

    virtual bool HasBatchConversionDialog() const { return false; }
    // Edits the choices in place; true on OK, with the files to convert (the dialog accepts
    // OK only once AcceptBatchChoices found some).
    virtual bool ShowBatchConversionDialog(TBatchConversionChoices& /*choices*/,
                                           std::vector<std::string>& /*files*/)
    {
        return false;
    }

    virtual bool HasSaveAsWebDialog() const { return false; }
    // The "Save As Web Page" form for the document, starting with the page's file name
    // and texts. It changes the "SaveAsWeb" options as the user works; true on Save with
    // the chosen file name and texts left in page.
    virtual bool ShowSaveAsWebDialog(TDoc& /*doc*/, TWebPageTexts& /*page*/) { return false; }
};

inline TPublishingDialogServices& GetPublishingDialogServices()
{
    return ServiceTable<TPublishingDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetPublishingDialogServices(TPublishingDialogServices* services)
{
    SetServiceTable(services);
}
