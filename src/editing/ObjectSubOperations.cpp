#include "editing/ObjectSubOperations.h"
