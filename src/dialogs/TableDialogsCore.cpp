#include "dialogs/TableDialogsCore.h"
