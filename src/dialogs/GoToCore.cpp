#include "dialogs/GoToCore.h"
