#pragma once

#include "platform/KeyboardLayouts.h"

#include <cstdint>

// Our own table between XKB keyboard layouts and the Windows language identifiers that
// the program stores: XKB names layouts by country or script, documents and settings
// keep a language identifier.

// The language a layout types; 0 when the table does not know the layout. A variant
// the table does not list takes its layout's language.
int32_t XkbLayoutLanguage(const TXkbLayoutName& name);

// The layout that types a language: the table's layout of that identifier, else of its
// primary language, else "us".
TXkbLayoutName XkbLayoutOfLanguage(int32_t langId);
