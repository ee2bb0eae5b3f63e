#include "dialogs/DateTimeCore.h"
