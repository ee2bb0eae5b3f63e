#include "panels/BoardListPanel.h"
