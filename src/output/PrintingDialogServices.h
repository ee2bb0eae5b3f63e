#pragma once

// The dialogs of printing, which the dialogs layer fills in at start-up. Until then every
// dialog is absent and answers "cancelled".

#include "foundation/ServiceTable.h"
#include "output/PrintJob.h"

#include <cstdint>
#include <string>

class TDoc;

// What the print dialog shows and what it gives back.
struct TPrintDialogRequest
{
    TDoc* Doc { nullptr };
    int32_t PageCount { 0 };     // every laid-out page
    int32_t EnvelopePages { 0 }; // envelope pages at the end, not part of "all pages"
    int32_t CurrentPage { 0 };   // 0-based
    bool CurrentPageIsEnvelope { false };
    bool HasSelection { false };
    TPrintChoices Choices; // in: the stored defaults; out: the user's choices
};

class TPrintingDialogServices
{
public:
    virtual ~TPrintingDialogServices() = default;

    virtual bool HasPrintDialog() const { return false; }
    // True on OK with a printer (or a file) chosen.
    virtual bool ShowPrintDialog(TPrintDialogRequest& /*request*/) { return false; }
    // The two-sided printing wizard for the printer; true on Finish with info filled.
    virtual bool EditTwoSidedInfo(const std::string& /*printer*/, TTwoSidedInfo& /*info*/)
    {
        return false;
    }
    // Between the passes of manual two-sided printing on the printer: step 1 before the
    // first pass, step 2 before the second; sheets is the number of sheets involved. True
    // on OK.
    virtual bool ShowTwoSidedPrompt(const std::string& /*printer*/, int32_t /*step*/,
                                    int32_t /*sheets*/, const TTwoSidedInfo& /*info*/)
    {
        return false;
    }
};

inline TPrintingDialogServices& GetPrintingDialogServices()
{
    return ServiceTable<TPrintingDialogServices>();
}

// nullptr puts back the absent dialogs.
inline void SetPrintingDialogServices(TPrintingDialogServices* services)
{
    SetServiceTable(services);
}
