#pragma once

#include <cstdint>
#include <vector>

struct TOpenState;

// The name of a format as the user sees it ("Rich Text Format", ...); "" for a code
// outside 0-6.
const char* DocumentFormatName(int32_t format);

// Whether the first buffer of the open (read before any decryption) matches the
// format; codes above 5 always pass. A damaged package or storage fails the test.
bool CheckDocumentFormat(TOpenState& state, int32_t format);
// The first format whose test passes, Windows Write first and RTF last; plain text (6)
// when none does.
int32_t DetectDocumentFormat(TOpenState& state);

// The single tests.
// A compound file whose "WordDocument" stream starts with the FIB of a Word 6 or later
// document: the compound file stays open in the state (CompoundFile, with the start of
// "WordDocument" in Fib) for the reader. The verdict is kept in CompoundFileState; a file
// not accepted is released at once.
bool IsWordBinaryFile(TOpenState& state);
bool IsDocxPackage(TOpenState& state);
bool IsOdtPackage(TOpenState& state);
// Opens the state's ZIP package over the file or memory block when it starts with a
// local header; whether a package is open.
bool OpenZipPackage(TOpenState& state);
// Reads the whole file or memory block into bytes; false when it is larger than a compound
// file may be (MaxCompoundFileSize) or cannot be read whole. The open routine's own reads
// seek to where they continue, so reading the file here takes nothing from them.
bool ReadWholeSource(TOpenState& state, std::vector<uint8_t>& bytes);

// How plain text is encoded. Text without a byte-order mark is 8-bit text of a code page
// (or UTF-16 little-endian where the caller says so); a mark names one of the others.
enum class TTextEncoding : uint8_t
{
    Ansi,
    Utf8,
    Utf16LittleEndian,
    Utf16BigEndian,
};

// The encoding that a byte-order mark at the start of the bytes names, Ansi when they
// start with none; markLength gets the mark's size in bytes (0 for none).
TTextEncoding TextEncodingOfMark(const uint8_t* data, int32_t size, int32_t& markLength);

// Whether the bytes hold a control byte that text never holds: below 9, or 17 to 30.
bool HasBinaryBytes(const uint8_t* data, int32_t size);
// The same test on the characters of text, read in the encoding its byte-order mark
// names: UTF-16 text is tested unit by unit, so its zero high bytes are no controls.
bool HasBinaryText(const uint8_t* data, int32_t size);
