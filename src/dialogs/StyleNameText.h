#pragma once

#include "foundation/CodePages.h"

#include <string>

#include <QString>

// A style's name as the style dialogs show it: names are kept in the ANSI code page.
inline QString StyleNameText(const std::string& name)
{
    return QString::fromStdU16String(AnsiToWide(name, GetDefaultCodePage()));
}
