#include "io/WordDocReader.h"

// Stand-in until pictures and drawn objects are read.
void TWordDocReader::ReadInlinePicture() {}
void TWordDocReader::ReadDrawnObject() {}
