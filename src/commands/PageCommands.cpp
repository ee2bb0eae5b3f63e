#include "commands/ObjectCommands.h"
#include "commands/ObjectDialogServices.h"
#include "editing/OperationRequests.h"
#include "foundation/CommandNumbers.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/PageNumbersDialog.h"
#include "model/Section.h"

namespace {

// The section whose numbering is edited: while a header or footer is being edited, the
// one of the page it shows on; otherwise the one of the first selected paragraph.
const TSection& NumberingSection(TDoc& doc)
{
    doc.UpdateSectionBounds();
    if (doc.EditedHeaderFooter && doc.EditedPage >= 0)
        return *doc.SectionOfPage(doc.EditedPage);
    return *doc.SectionOfParagraph(doc.GetSelectionStartPar());
}

void EditPageNumbering(TDoc& doc)
{
    const TSection& section = NumberingSection(doc);
    const TPageNumbering shown { .Format = section.PageNumberFormat,
                                 .Start = section.PageNumberStart };
    TPageNumbering numbering = shown;
    // OK without a change writes nothing, not even an undo step.
    if (GetObjectDialogServices().EditPageNumberFormat(numbering) && numbering != shown)
        doc.Perform(TFormatPageNumbersRequest { .Numbering = numbering });
}

} // namespace

bool HandlesPageCommand(int32_t commandId)
{
    switch (commandId) {
    case cmPageNumberingFormat:
        return GetObjectDialogServices().HasPageNumberFormatDialog();
    case cmInsertPageNumbers:
        return HasPageNumbersDialog();
    default:
        return false;
    }
}

void RunPageCommand(TDoc& doc, int32_t commandId)
{
    if (commandId == cmPageNumberingFormat)
        EditPageNumbering(doc);
    else if (commandId == cmInsertPageNumbers)
        doc.InsertPageNumbers();
}
