#include "panels/BookmarkPanelCore.h"
