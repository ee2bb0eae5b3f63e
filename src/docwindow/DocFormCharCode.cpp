#include "docwindow/DocFormCore.h"

// Stand-in until inserting by code is built: nothing is inserted.
void TDocFormCore::InsertCharByCode(const std::string& /*codeText*/) {}
