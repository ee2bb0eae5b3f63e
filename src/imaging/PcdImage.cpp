#include "imaging/PcdImage.h"
