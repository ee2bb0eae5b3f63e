#include "panels/ControlBoard.h"
