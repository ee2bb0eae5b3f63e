#include "language/TypingAssist.h"

void ResetTypingAssist(TDoc& /*doc*/) {}
