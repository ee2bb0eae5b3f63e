#include "dialogs/PictureFormatCore.h"
