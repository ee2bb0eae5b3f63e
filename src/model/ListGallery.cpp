#include "model/AutoList.h"
