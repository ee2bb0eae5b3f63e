/*
 * Gives the document's typing-assist reset an empty body, so calling it changes nothing.
 */
#include "model/Doc.h"

void TDoc::ResetTypingAssist() {}
