#pragma once

#include "io/RtfWords.h"
#include "model/Formats.h"

#include <cstdint>

class TRtfReader;

// Performs the action of one control word: index is its id (-1 for a word the table
// lacks, which does nothing). charFormat and parFormat are the formats the word
// changes: the reader's current ones, or a style's or list level's while those are
// read (reader.SetCharAttr writes tags only for the current format).
void DispatchRtfControlWord(TRtfReader& reader, int32_t index, const TRtfWordScan& scan,
                            TCharFormat& charFormat, TParFormat& parFormat);
