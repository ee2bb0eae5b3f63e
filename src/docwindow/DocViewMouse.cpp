#include "docwindow/DocView.h"

// Stand-in until the mouse buttons are routed to the window's logic.
