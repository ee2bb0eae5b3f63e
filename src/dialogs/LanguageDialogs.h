#pragma once

#include "language/LanguageDialogServices.h"

// The program's table of language dialogs, which start-up installs. The dialogs not built
// yet keep the table's "absent" answers.
TLanguageDialogServices& LanguageDialogs();
