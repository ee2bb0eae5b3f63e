#include "io/WordWriterPictures.h"
