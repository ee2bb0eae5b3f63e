#pragma once

#include "model/Formats.h"

// The look of hyperlinks, from the edit options: the underline kind and the colour set,
// every other attribute unset, so that applying it changes nothing else.
TCharFormat HyperlinkCharFormat();
