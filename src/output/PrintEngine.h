#pragma once

// The print engine: a whole print job from the print dialog to the last sheet.

#include "output/PrintJob.h"

#include <cstdint>

class TDoc;
class TPrinterDevice;

// Prints the document as the File | Print command does: the dialog (or the printer named
// on the command line), the job, the restored document, the envelopes offered afterwards.
// Every outcome is reported to the user. It reaches the open documents' services, so it
// is defined with them (documents/PrintDocument.cpp).
void PrintDocument(TDoc& doc);

// The job itself, with the choices made and the device open: page list, imposition,
// margin question, passes and prompts, progress, and the document restored on every path.
// It prints the document it is given: for "selection only" the caller passes a copy of
// the selection. False when the job stopped early (a question or prompt cancelled, the
// device failed).
bool PrintDocumentTo(TDoc& doc, TPrinterDevice& device, const TPrintChoices& choices);

// True while a job runs: document windows show their picture of the main window taken
// before it instead of painting the document at the printer's zoom.
bool IsPrintingDocument();

// The windows keep a picture of themselves for the length of a job (take = true before
// it, false after it) and show that instead of the document at the printer's zoom. The
// window layer installs the hook; without one nothing is kept.
using TPrintSnapshotHook = void (*)(bool take);
void SetPrintSnapshotHook(TPrintSnapshotHook hook);
