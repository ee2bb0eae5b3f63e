#include "panels/BoardServices.h"
