#include "dialogs/HyperlinkDialog.h"

void ShowHyperlinkForm(int32_t /*mode*/) {}
