#include "io/PostLoadFixUps.h"

// No fix-up is built yet: the documents read keep what their readers made.
void RunPostLoadFixUps(TOpenState&) {}
