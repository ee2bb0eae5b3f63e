#include "dialogs/SmallValueCore.h"
