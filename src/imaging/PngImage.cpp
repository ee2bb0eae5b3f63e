#include "imaging/PngImage.h"
