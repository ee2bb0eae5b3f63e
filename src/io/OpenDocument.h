#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What TDoc::OpenDocument reads: a file, or a block of memory in a given format.
struct TDocOpeningOptions
{
    enum TSource : uint8_t
    {
        osFile = 0,
        osMemory = 1,
    };
    uint8_t Source { osFile };
    uint8_t Format { 0 }; // TDocumentFormatCode of a memory block
    std::string FileName;
    const uint8_t* Data { nullptr };
    size_t Length { 0 };
};
