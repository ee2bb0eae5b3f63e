#pragma once

// Document state flags that decide how plain text is read.
enum TPlainTextDocFlag : int
{
    dfNoContent = 135,      // a preview that shows no text: nothing is read
    dfPlainTextUtf16 = 136, // the text is UTF-16 little-endian, no byte-order mark
};
