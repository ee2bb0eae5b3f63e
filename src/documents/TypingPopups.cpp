/*
 * Defines HideTypingPopups with an empty body, so calling it changes nothing.
 */
#include "documents/TypingPopups.h"

void HideTypingPopups() {}
