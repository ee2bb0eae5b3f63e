#include "imaging/PcxImage.h"
