#include "editing/ListSubOperations.h"
