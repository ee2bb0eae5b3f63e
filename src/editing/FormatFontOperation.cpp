#include "editing/FormatFontOperation.h"
