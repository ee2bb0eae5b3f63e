#include "imaging/TargaImage.h"
