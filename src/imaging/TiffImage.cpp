#include "imaging/TiffImage.h"
