#include "imaging/BmpFile.h"
