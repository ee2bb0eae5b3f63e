#pragma once

#include <QString>

// A tooltip's rich text for plain text: escaped, so that no document text becomes markup,
// with its line breaks kept. It stays on one line per paragraph when that fits maxWidth
// (pixels in the tooltip font); a longer text wraps at maxWidth. maxWidth 0 never wraps.
QString PlainToolTip(const QString& text, int maxWidth = 0);
