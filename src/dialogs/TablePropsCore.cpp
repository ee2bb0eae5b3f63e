#include "dialogs/TablePropsCore.h"
