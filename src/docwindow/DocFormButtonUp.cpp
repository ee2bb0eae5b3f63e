#include "docwindow/DocFormCore.h"

// Stand-in bodies until the handlers are written.
void TDocFormCore::WMLButtonUp(const TMouseInput&) {}
bool TDocFormCore::WMRButtonDown(const TMouseInput&) { return true; }
void TDocFormCore::WMRButtonUp(const TMouseInput&) {}
void TDocFormCore::WMRButtonDblClk(const TMouseInput&) {}
