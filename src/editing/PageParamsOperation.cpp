#include "editing/PageParamsOperation.h"
