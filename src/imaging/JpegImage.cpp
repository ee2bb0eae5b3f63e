#include "imaging/JpegImage.h"
