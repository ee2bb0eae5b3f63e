#include "docwindow/DocFormCore.h"

// Stand-in bodies until the handlers are written.
void TDocFormCore::WMLButtonDblClk(const TMouseInput&) {}
