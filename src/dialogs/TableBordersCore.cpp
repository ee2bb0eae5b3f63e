#include "dialogs/TableBordersCore.h"
