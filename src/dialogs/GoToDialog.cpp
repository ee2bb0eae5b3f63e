#include "dialogs/GoToDialog.h"

void ShowGoToDialog(uint8_t /*objectKind*/) {}
