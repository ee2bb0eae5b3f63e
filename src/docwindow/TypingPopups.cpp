/*
 * Hides the clip-name pop-up, then the RoduzIdod pop-up.
 */
#include "docwindow/TypingPopups.h"

#include "docwindow/ClipNameQuery.h"
#include "docwindow/RoduzIdodPopupLayout.h"

void HideTypingPopups()
{
    HideClipNamePopup();
    HideRoduzIdodPopup();
}
