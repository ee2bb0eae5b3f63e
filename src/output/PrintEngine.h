#pragma once

// The print engine: a whole print job from the print dialog to the last sheet.

#include "output/PrintJob.h"

#include <cstdint>

class TDoc;
class TPrinterDevice;

// Prints the document as the File | Print command does: the dialog (or the printer named
// on the command line), the job, the restored document, the envelopes offered afterwards.
// Every outcome is reported to the user.
void PrintDocument(TDoc& doc);

// The job itself, with the choices made and the device open: page list, imposition,
// margin question, passes and prompts, progress, and the document restored on every path.
// False when the job stopped early (a question cancelled, the device failed).
bool PrintDocumentTo(TDoc& doc, TPrinterDevice& device, const TPrintChoices& choices);
