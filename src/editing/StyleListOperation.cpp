#include "editing/StyleListOperation.h"
