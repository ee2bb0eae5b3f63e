#include "editing/SectionSubOperations.h"
