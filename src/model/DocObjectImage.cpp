#include "model/DocObjectImage.h"
