#pragma once

#include "output/PrintingDialogServices.h"

// The program's print dialog, two-sided printing wizard and prompt, which start-up
// installs.
TPrintingDialogServices& PrintingDialogs();
