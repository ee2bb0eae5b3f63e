#pragma once

#include "model/Formats.h"

#include <string>

class TField;

// The look of hyperlinks, from the edit options: the underline kind and the colour set,
// every other attribute unset, so that applying it changes nothing else.
TCharFormat HyperlinkCharFormat();

// What a hyperlink leads to as the user reads it: its target, plus "#" and the bookmark
// when it names one.
std::u16string HyperlinkAddress(const TField& link);
