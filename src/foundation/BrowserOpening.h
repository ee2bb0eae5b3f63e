#pragma once

#include <string>

// Hands a complete address ("https://...", "file:///...#place") to the desktop's browser.
// When the desktop cannot open it, the address goes onto the clipboard and the user is told
// to visit it by hand. False then.
bool OpenInBrowser(const std::u16string& address);
