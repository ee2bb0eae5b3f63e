#include "dialogs/IndexEntryCore.h"
