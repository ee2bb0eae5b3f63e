#include "panels/DocMapCore.h"
