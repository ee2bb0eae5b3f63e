#include "imaging/MetafilePlayer.h"
