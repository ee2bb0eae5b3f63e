#include "model/Doc.h"
