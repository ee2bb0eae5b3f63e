#pragma once

#include "commands/PreferencesDialogServices.h"

// The program's table of preferences dialogs, which start-up installs. The dialogs not
// built yet keep the table's "absent" answers.
TPreferencesDialogServices& PreferencesDialogs();
