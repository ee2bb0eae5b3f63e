#pragma once

#include "model/DocumentFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

class TDoc;

// The format an open request asks for beyond the TDocumentFormatCode values: detection
// from the content; and what an open reports when it was cancelled or refused.
inline constexpr int32_t DetectDocumentFormatCode = 7;
inline constexpr int32_t RefusedDocumentFormatCode = -1;

// Switched on while a batch conversion runs: the open and save routines show no progress
// and ask no questions, and saves make no backup copies.
extern uint8_t BatchMode;

// What TDoc::OpenDocument reads: a file, or a block of memory in a given format.
// TDoc::OpenDocument takes the record as const: the fields marked "out" are mutable so
// that the routine can report through them.
struct TDocOpeningOptions
{
    enum TSource : uint8_t
    {
        osFile = 0,
        osMemory = 1,
    };
    uint8_t Source { osFile };
    // In: the expected format (a TDocumentFormatCode, 0-6) or DetectDocumentFormatCode.
    // Out: the format actually read, or RefusedDocumentFormatCode.
    mutable int32_t Format { 0 };
    std::string FileName; // for a memory block: the name used in messages, may be empty
    const uint8_t* Data { nullptr };
    size_t Length { 0 };
    mutable int32_t Paragraphs { 0 }; // out: paragraphs read
};

// Reads the file (its format detected) into a new hidden document as a whole document; a
// file in use by another program is copied without asking. nullptr when it cannot be read
// (the open routine has told the user why).
std::unique_ptr<TDoc> ReadHiddenDocument(const std::string& path);

// Reads a block of memory into the document, as RTF unless another format is named: the
// program's own copies, pastes and built-in texts travel this way. The number of paragraphs
// read, or nothing when the text cannot be read.
std::optional<int32_t> OpenDocumentFromMemory(TDoc& doc, std::span<const uint8_t> bytes,
                                              int32_t format = fmtRtf);
