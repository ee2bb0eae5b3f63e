#include "panels/ControlBoardLayout.h"
