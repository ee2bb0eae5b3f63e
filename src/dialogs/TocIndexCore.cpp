#include "dialogs/TocIndexCore.h"
