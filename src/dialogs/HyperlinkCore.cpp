#include "dialogs/HyperlinkCore.h"
