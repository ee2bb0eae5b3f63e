#include "controls/SizingEdge.h"
