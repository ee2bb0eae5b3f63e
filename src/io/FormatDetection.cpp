#include "io/FormatDetection.h"

#include "formats/CompoundFile.h"
#include "formats/ReaderLimits.h"
#include "formats/WinWord.h"
#include "formats/ZipPackage.h"
#include "foundation/ByteOrder.h"
#include "foundation/Folders.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "io/Encryption.h"
#include "io/OpenState.h"
#include "model/DocumentFormat.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>

namespace {

// Signature, two 16-byte keys, the 16-byte trailer and at least one byte of text.
constexpr int64_t MinEncryptedSize = EncryptedContainerMinSize + 1;
constexpr std::string_view OdtMediaType = "application/vnd.oasis.opendocument.text";
constexpr std::string_view DocxMainContentTypes[] = {
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml",
};
// The content types of a package name the main document's type among those of all its
// parts, at some 150 bytes a part: a quarter of a megabyte holds those of well over a
// thousand parts, and no more of the member is inflated to look for it.
constexpr uint32_t MaxContentTypesRead = 256 * 1024;
// The FIB starts with its identifier and its version.
constexpr size_t FibIdentOffset = 0;
constexpr size_t FibVersionOffset = 2;
// Reads of a file are made in pieces a stream read takes.
constexpr int64_t WholeFileReadPiece = 1 << 24;

// The size the tests judge by: a memory block's own, else the file's.
int64_t DataSize(const TOpenState& state)
{
    return state.File ? state.FileSize : state.Limit;
}

uint16_t WordAt(const TOpenState& state, int32_t at)
{
    if (at + 2 > state.Limit)
        return 0;
    return static_cast<uint16_t>(state.Buffer[at] | state.Buffer[at + 1] << 8);
}

bool IsRtf(const TOpenState& state)
{
    if (DataSize(state) < 6 || state.Limit < 6 || WordAt(state, 0) != 0x5C7B)
        return false;
    const uint8_t* p = state.Buffer + 2;
    return (p[0] | 0x20) == 'r' && (p[1] | 0x20) == 't' && (p[2] | 0x20) == 'f';
}

bool IsEncrypted(const TOpenState& state)
{
    return DataSize(state) >= MinEncryptedSize &&
           state.Limit >= static_cast<int32_t>(EncryptedSignature.size()) &&
           std::memcmp(state.Buffer, EncryptedSignature.data(), EncryptedSignature.size()) == 0;
}

bool IsWindowsWrite(const TOpenState& state)
{
    const int64_t size = DataSize(state);
    if (size <= 0 || size % 128 != 0)
        return false;
    const uint16_t ident = WordAt(state, 0);
    return (ident == 0xBE31 || ident == 0xBE32) && WordAt(state, 4) == 0xAB00 &&
           WordAt(state, 0x60) != 0;
}

// The start of a member's bytes, at most maxBytes, as text; empty when the member is
// missing or damaged. Only the start is inflated: a member may claim any size up to a
// gigabyte, and the tests need no more than a look at its beginning.
std::string MemberStartText(TOpenState& state, const char* name, uint32_t maxBytes)
{
    std::vector<uint8_t> bytes;
    try {
        if (!state.Zip->ReadMemberStart(state.ZipFolder + name, maxBytes, bytes))
            return {};
    } catch (const std::exception&) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Whether the first local header of an archive whose directory cannot be read names a
// part of an office package: a package cut short (an interrupted download or copy) loses
// its directory first, and is then a damaged document, not plain text.
bool StartsLikeOfficePackage(const TOpenState& state)
{
    constexpr int32_t NameLengthOffset = 26;
    constexpr int32_t NameOffset = 30;
    if (state.Limit < NameOffset)
        return false;
    const int32_t nameLength = WordAt(state, NameLengthOffset);
    if (nameLength > state.Limit - NameOffset)
        return false;
    const std::string_view name(reinterpret_cast<const char*>(state.Buffer) + NameOffset,
                                static_cast<size_t>(nameLength));
    return name == "[Content_Types].xml" || name == "_rels/.rels" || name.starts_with("word/") ||
           name.starts_with("docProps/");
}

// Whether the start of "WordDocument" is the FIB of a Word 6 or later document.
bool IsWordFib(const std::vector<uint8_t>& fib)
{
    if (fib.size() < FibVersionOffset + 2)
        return false;
    const uint16_t ident = GetLE16(fib.data() + FibIdentOffset);
    return (ident == WordIdentWord6 || ident == WordIdentWord97) &&
           GetLE16(fib.data() + FibVersionOffset) >= MinWordFibVersion;
}

} // namespace

bool ReadWholeSource(TOpenState& state, std::vector<uint8_t>& bytes)
{
    if (!state.File) {
        bytes.assign(state.Buffer, state.Buffer + state.Limit);
        return true;
    }
    const int64_t size = state.File->Size();
    if (size > MaxCompoundFileSize)
        return false;
    bytes.resize(static_cast<size_t>(size));
    const int64_t position = state.File->Position();
    state.File->Seek(0);
    int64_t done = 0;
    while (done < size) {
        const auto piece = static_cast<int32_t>(std::min(size - done, WholeFileReadPiece));
        if (state.File->Read(bytes.data() + done, piece) != piece)
            break;
        done += piece;
    }
    state.File->Seek(position);
    return done == size;
}

const char* DocumentFormatName(int32_t format)
{
    static const char* const names[] = { "Rich Text Format", "MS Word DOC",        "MS Word DOCX",
                                         "OpenDocument ODF", "Encrypted Document", "Windows Write",
                                         "Plain Text" };
    return format >= 0 && format <= 6 ? names[format] : "";
}

bool HasBinaryBytes(const uint8_t* data, int32_t size)
{
    return std::any_of(data, data + std::max(size, 0),
                       [](uint8_t c) { return c < 9 || (c >= 17 && c <= 30); });
}

TTextEncoding TextEncodingOfMark(const uint8_t* data, int32_t size, int32_t& markLength)
{
    markLength = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        markLength = 3;
        return TTextEncoding::Utf8;
    }
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        markLength = 2;
        return TTextEncoding::Utf16LittleEndian;
    }
    if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
        markLength = 2;
        return TTextEncoding::Utf16BigEndian;
    }
    return TTextEncoding::Ansi;
}

bool HasBinaryText(const uint8_t* data, int32_t size)
{
    int32_t markLength = 0;
    const TTextEncoding encoding = TextEncodingOfMark(data, size, markLength);
    if (encoding != TTextEncoding::Utf16LittleEndian && encoding != TTextEncoding::Utf16BigEndian)
        return HasBinaryBytes(data, size);
    const int32_t low = encoding == TTextEncoding::Utf16LittleEndian ? 0 : 1;
    for (int32_t at = markLength; at + 1 < size; at += 2) {
        const uint8_t high = data[at + 1 - low];
        if (high == 0 && HasBinaryBytes(data + at + low, 1))
            return true;
    }
    return false;
}

bool IsWordBinaryFile(TOpenState& state)
{
    if (state.CompoundFileState != 0)
        return state.CompoundFileState == 1;
    state.CompoundFileState = 2;
    if (state.Limit <= 0 ||
        !HasCompoundFileSignature(state.Buffer, static_cast<size_t>(state.Limit)))
        return false;
    try {
        std::vector<uint8_t> bytes;
        if (!ReadWholeSource(state, bytes))
            return false;
        auto file = std::make_unique<TCompoundFile>(std::move(bytes));
        std::optional<std::vector<uint8_t>> fib =
            file->ReadStreamStart(WordMainStreamName, WordFibCopySize);
        if (!fib || !IsWordFib(*fib))
            return false;
        state.CompoundFile = std::move(file);
        state.Fib = std::move(*fib);
    } catch (const std::exception&) {
        // A damaged storage, or one too large to hold, is no Word document.
        return false;
    }
    state.CompoundFileState = 1;
    return true;
}

bool OpenZipPackage(TOpenState& state)
{
    if (state.Zip)
        return true;
    if (state.Limit < 4 || std::memcmp(state.Buffer, "PK\x03\x04", 4) != 0)
        return false;
    try {
        state.ZipFolder = CreateTempSubfolder() + "/";
        if (state.File) {
            // The archive keeps a stream of its own, from which members are read when
            // the reader asks for them; the open routine's stream reads on undisturbed.
            state.Zip = std::make_unique<TUnpackedZip>(
                std::make_unique<TFileStream>(state.OpenedName, TFileStream::TMode::Read),
                state.ZipFolder);
        } else {
            // A memory source: its whole block is in the buffer.
            state.Zip = std::make_unique<TUnpackedZip>(
                std::vector<uint8_t>(state.Buffer, state.Buffer + state.Limit), state.ZipFolder);
        }
    } catch (const std::exception&) {
        state.Zip.reset();
        return false;
    }
    return true;
}

bool IsDocxPackage(TOpenState& state)
{
    if (!OpenZipPackage(state))
        return false;
    if (state.Zip->MemberCount() == 0)
        return StartsLikeOfficePackage(state);
    const std::string types = MemberStartText(state, "[Content_Types].xml", MaxContentTypesRead);
    return std::any_of(
        std::begin(DocxMainContentTypes), std::end(DocxMainContentTypes),
        [&](std::string_view type) { return types.find(type) != std::string::npos; });
}

bool IsOdtPackage(TOpenState& state)
{
    // Exactly the media type: a line break after it makes it another file, so one byte
    // more than the type is read.
    return OpenZipPackage(state) &&
           MemberStartText(state, "mimetype", static_cast<uint32_t>(OdtMediaType.size() + 1)) ==
               OdtMediaType;
}

bool CheckDocumentFormat(TOpenState& state, int32_t format)
{
    switch (format) {
    case fmtRtf:
        return IsRtf(state);
    case fmtWordBinary:
        return IsWordBinaryFile(state);
    case fmtOfficeOpenXml:
        return IsDocxPackage(state);
    case fmtOpenDocument:
        return IsOdtPackage(state);
    case fmtEncrypted:
        return IsEncrypted(state);
    case fmtWindowsWrite:
        return IsWindowsWrite(state);
    default:
        return true;
    }
}

int32_t DetectDocumentFormat(TOpenState& state)
{
    for (int32_t format = fmtWindowsWrite; format >= fmtRtf; --format) {
        if (CheckDocumentFormat(state, format))
            return format;
    }
    return fmtPlainText;
}
