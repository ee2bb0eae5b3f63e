#include "platform/LinkOpener.h"
