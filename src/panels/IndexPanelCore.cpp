#include "panels/IndexPanelCore.h"
