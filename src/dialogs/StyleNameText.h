#pragma once

#include "model/Style.h"

#include <string>

#include <QString>

// A style's name as a control shows it, and a typed name as the style list keeps it.
inline QString StyleNameText(const std::string& name)
{
    return QString::fromStdU16String(StyleNameToWide(name));
}

inline std::string StyleNameFromText(const QString& text)
{
    return StyleNameFromWide(text.toStdU16String());
}
