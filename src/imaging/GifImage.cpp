#include "imaging/GifImage.h"
