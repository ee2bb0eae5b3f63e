#pragma once

#include <cstdint>

class TDoc;

// A document's three hyphenation settings as they travel together: to the options
// dialog, into an undo step, back to the document.
struct THyphenationOptions
{
    enum : int32_t
    {
        hoAutomatic = 0x1,  // byte 0: hyphenate while breaking lines
        hoCapitals = 0x100, // byte 1: words in capitals too
    };

    int32_t Flags { hoCapitals };
    int32_t Zone { 360 };           // twips; 0 none
    int32_t ConsecutiveLimit { 0 }; // lines ending with a hyphen in a row; 0 no limit

    bool operator==(const THyphenationOptions&) const = default;
};

THyphenationOptions GetHyphenationOptions(const TDoc& doc);
void PutHyphenationOptions(TDoc& doc, const THyphenationOptions& options);
