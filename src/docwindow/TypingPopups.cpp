#include "docwindow/TypingPopups.h"

#include "docwindow/ClipNameQuery.h"

void HideTypingPopups()
{
    HideClipNamePopup();
}
