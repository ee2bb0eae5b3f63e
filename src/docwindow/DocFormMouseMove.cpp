#include "docwindow/DocFormCore.h"

// Stand-in bodies until the handlers are written.
std::string_view TDocFormCore::WMMouseMove(const TMouseInput&) { return {}; }
