#include "dialogs/FieldDialogCore.h"
