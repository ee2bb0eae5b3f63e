#pragma once

#include "model/Formats.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TAutoList;
class TCompoundFile;
class TDoc;
class TField;
class TMainFormServices;
class TPar;
class TStream;
class TStyleList;
class TTabTable;
class TUnpackedZip;
struct TDocOpeningOptions;

// The read buffer: 64 KB of data, 32 bytes of look-ahead slack that readers may peek
// into, and a 4-byte zero sentinel at the very end.
inline constexpr int32_t ReadBufferData = 65536;
inline constexpr int32_t ReadBufferSlack = 32;
inline constexpr int32_t ReadBufferSize = ReadBufferData + ReadBufferSlack + 4;

// What the open routine and the readers nested in it share while one document is read.
struct TOpenState
{
    TOpenState(TDoc& doc, const TDocOpeningOptions& options);
    ~TOpenState();
    TOpenState(const TOpenState&) = delete;
    TOpenState& operator=(const TOpenState&) = delete;

    // Moves the unread bytes to the start of the buffer and reads more behind them
    // (decrypting an encrypted document outside raw mode). Readers call it when fewer
    // than ReadBufferSlack unread bytes remain and EndOfData is clear. A read error the
    // user gives up on throws EAbort.
    void FillReadBuffer();
    int32_t Unread() const { return Limit - Position; }
    // Refills when the look-ahead runs short: what readers call after each step.
    void EnsureLookAhead()
    {
        if (!EndOfData && Unread() < ReadBufferSlack)
            FillReadBuffer();
    }
    // Sets the status-bar progress to the bytes read so far.
    void UpdateOpenProgress();
    // The progress bar's end: the file's size, capped to what the bar takes.
    int32_t OpenProgressTotal() const;
    // Shows the progress bar of loading the named file.
    void BeginOpenProgress(TMainFormServices& mainForm) const;
    // Gives the state a zeroed buffer of its own of size bytes.
    void UseOwnBuffer(int32_t size);
    // Reads from a copy of a memory block followed by zero slack and sentinel.
    void UseMemoryBlock(const uint8_t* data, size_t length);

    // Its Format and Paragraphs fields are mutable: the routine reports through them.
    const TDocOpeningOptions& Options;
    TDoc& Doc;

    // The read buffer (ReadBufferSize bytes; a memory source's block is used in place).
    uint8_t* Buffer { nullptr };
    int32_t Position { 0 }; // bytes consumed
    int32_t Limit { 0 };    // bytes valid
    int64_t BufferFileOffset { 0 };
    int64_t FileSize { 0 };
    bool EndOfData { false };
    bool RawMode { false }; // the first buffer is read for the format checks: no decryption

    // The file being read (nullptr for a memory block) and what was opened.
    std::unique_ptr<TStream> File;
    std::string OpenedName;
    std::string CopyPath; // a temporary copy made because another program held the file
    bool MadeCopy { false };

    // The compound-file test: 0 not tested, 1 storage open and valid, 2 tested and
    // not valid; the compound file it opened and the first 1,536 bytes of its
    // "WordDocument" stream.
    int32_t CompoundFileState { 0 };
    std::unique_ptr<TCompoundFile> CompoundFile;
    std::vector<uint8_t> Fib;
    // The ZIP package of the DOCX and ODT tests and the folder it extracts into.
    std::unique_ptr<TUnpackedZip> Zip;
    std::string ZipFolder;

    // Paragraphs the readers read for the note and header/footer stories; the open
    // routine appends them after the main text.
    std::vector<TPar*> FootnoteParagraphs;
    std::vector<TPar*> EndnoteParagraphs;
    std::vector<TPar*> HeaderFooterParagraphs;
    // Fields whose start tag was written and whose end tag is still due.
    std::vector<TField*> OpenFields;
    // The lists read, in their file order; owned here and freed with the state (the
    // document keeps its own lists).
    std::vector<std::unique_ptr<TAutoList>> ListsRead;
    std::unique_ptr<TStyleList> ReadingStyles;
    std::unique_ptr<TTabTable> ReadingTabs;
    // The last paragraph of the document being read.
    TPar* CurrentParagraph { nullptr };
    // The format a restored safe copy was made from; NotSet when not known.
    int32_t SourceFormat { NotSet };
    bool ListTable { false };        // the lists came from a list table
    bool StyleDifferences { false }; // styles already hold only their differences
    int32_t CaretParagraph { 0 };
    int32_t CaretOffset { 0 };
    // Pictures read whose bytes could not be stored in a file of their own; the open
    // routine tells the user how many are missing.
    int32_t PicturesNotKept { 0 };
    TParFormat DefaultParFormat;
    TCharFormat DefaultCharFormat;
    TDoc* Template { nullptr };
    // The document's password in its protected form (EncryptionManager's EncryptString);
    // empty when none. Set by the password loop of an encrypted document.
    std::string Password;

private:
    // Reads count bytes at the file position (ReadWithRetry); a read the user gives up
    // on throws EAbort.
    int32_t ReadFromFile(uint8_t* into, int32_t count);

    std::unique_ptr<uint8_t[]> m_ownBuffer;
};

// Reads exactly count bytes at the file's position, offering Retry on a short read;
// false when the user gives up.
bool ReadWithRetry(TStream& file, const std::string& name, uint8_t* into, int32_t count);

// The open routine's readers; each returns success.
bool ReadRtf(TOpenState& state);
bool ReadPlainText(TOpenState& state);
