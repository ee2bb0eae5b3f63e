#include "editing/HeaderFooterSubOperations.h"
