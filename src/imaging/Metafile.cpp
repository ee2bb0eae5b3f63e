#include "imaging/Metafile.h"
