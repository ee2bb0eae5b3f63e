#pragma once

#include "model/TextPosition.h"

#include <cstdint>
#include <string>

class TMemory;

// What TDoc::SaveToFile writes, where and how.
struct TDocSavingOptions
{
    enum TTarget : uint8_t
    {
        stFile = 0,   // the document's file (or the file name below)
        stMemory = 1, // the memory of Output
    };
    uint8_t Target { stFile };
    TTextRange Range;     // what to write
    int32_t Format { 0 }; // TDocumentFormatCode of the output
    TMemory* Output { nullptr };
    std::string FileName; // empty: the document's own
    uint16_t Flags { 0 };
};
