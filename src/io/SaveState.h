#pragma once

#include "io/SaveDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;
class TField;
class TSection;
struct TTextPosition;
struct TTextRange;
class TMemory;
struct THtmlPageInputs;

// The automatic colour: entry 0 of every save colour list.
inline constexpr uint32_t SaveAutoColor = 0xFF000000u;
// A colour field that was never set; the census leaves it out of the list.
inline constexpr uint32_t SaveUnsetColor = 0x80000000u;
// The file output buffer is grown to at least this before a file save.
inline constexpr int32_t SaveBufferMinimum = 65536;

// Writes bytes to the open output file; false on a failed write. Replaceable so that
// tests can make a save fail part-way.
using TSaveFileWriter = bool (*)(int fileDescriptor, const uint8_t* data, size_t count);
TSaveFileWriter SetSaveFileWriter(TSaveFileWriter writer); // returns the previous one

// A failed save's message: the program's own words about the file, then on a line of its own
// the reason: the system's for the error number, or the one given (none when empty).
std::string SaveErrorText(std::string_view message, const std::string& fileName, int error);
std::string SaveErrorText(std::string_view message, const std::string& fileName,
                          const std::string& reason);

// What the save routine and the writers share while one document (or a range of it) is
// written: the copied options, the output position, and what the census found.
// Writers emit bytes only through the output operations below.
struct TSaveState
{
    TSaveState(TDoc& doc, const TDocSavingOptions& options);
    TSaveState(const TSaveState&) = delete;
    TSaveState& operator=(const TSaveState&) = delete;

    // --- Output operations. They append to MemoryTarget when it is set, else to the
    // process-wide file buffer, which is flushed to FileDescriptor when it runs full.
    void WriteSaveBytes(const void* data, int32_t count);
    void WriteSaveByte(uint8_t b);
    void WriteSaveWord(uint16_t w); // little-endian
    void WriteSaveString(const std::string& text)
    {
        WriteSaveBytes(text.data(), static_cast<int32_t>(text.size()));
    }
    // Makes room for n more bytes in the file buffer (flushing first, growing it when
    // n alone is larger). Writers that fill Buffer() directly call this before.
    void EnsureSaveBufferSpace(int32_t n);
    // Writes the buffered bytes to the file. A failed write says why and offers Retry and
    // Cancel; Cancel throws EAbort.
    void FlushSaveBuffer();
    // The file buffer and its fill, for writers that fill it in place (hex dumps):
    // they call EnsureSaveBufferSpace(n), write at Buffer() + BufferedCount, then add n.
    uint8_t* Buffer();
    // Moves the status-bar progress to ProgressCount while the save shows progress.
    void UpdateSaveProgress();
    // Total bytes written so far, flushed or not.
    int64_t WrittenCount() const;

    // --- Census results and queries.
    // Index of a colour in Colors; 0 (automatic) for colours not in the list.
    int32_t SaveColorIndex(uint32_t color) const;
    // Adds a colour unless present.
    void AddSaveColor(uint32_t color);
    bool IsFontUsed(int32_t fontIndex) const;
    void MarkFontUsed(int32_t fontIndex);
    // 1, 2, 3 ... in id order for lists the census found in use; 0 for others.
    int32_t ListNumberOf(int32_t listId) const;
    // 1252 for symbol fonts, else the ANSI code page of the font's character set.
    int32_t GetFontCodePage(int32_t fontIndex) const;
    // True when the header/footer container's story is one paragraph with only its mark.
    bool IsStoryEmpty(const TField* field) const;

    TDoc& Doc;
    TDocSavingOptions Options; // a copy: callers may reuse theirs
    bool IsMemoryTarget() const { return MemoryTarget != nullptr; }
    TMemory* MemoryTarget { nullptr };

    // File output (target file): the open temporary file and the name in messages.
    int FileDescriptor { -1 };
    std::string MessageFileName;
    int32_t BufferedCount { 0 };
    int64_t FlushedCount { 0 };
    int32_t ProgressCount { 0 }; // paragraphs written, set by the writers
    // The status bar shows this save's progress (file saves with a main window).
    bool ShowsProgress { false };
    // Why the save failed, for its message; empty when nothing more is known.
    std::string FailureReason;
    // The user saw the failure already (a write error answered with Cancel): the save
    // routine says nothing more.
    bool FailureReported { false };

    std::vector<uint32_t> Colors { SaveAutoColor };
    std::vector<uint8_t> FontUsed;    // by registered font index
    std::vector<int32_t> ListNumbers; // by list id (index id - 1), 0 for unused lists
    int32_t ListCount { 0 };          // lists the census numbered
    bool Footnotes { false };
    bool Endnotes { false };
    bool DoubleByte { false };
    bool CellFlag { false }; // the range reaches outside one table cell: write \intbl
    // The web page's picture folder and names (TDocSavingOptions::HtmlPage); nullptr:
    // from the stored options.
    const THtmlPageInputs* HtmlPage { nullptr };
};

// Whether the file keeps the caret's place: in a Safe Copy, in the Duvave Zidu's own file,
// and, with the option on, in every save that is not a copy.
bool SaveKeepsCaret(const TSaveState& save);
// The caret the file keeps: while a header or footer is edited the caret is in it, and the
// main-text caret waits aside until editing ends.
const TTextPosition& SavedCaretOf(const TDoc& doc);
// Whether the file keeps the writing target: a copy made for safety or as a backup does,
// other copies are new documents that start without one.
bool SaveKeepsWritingTarget(const TSaveState& save);
// Whether the section's header or footer goes into the file with the saved range.
bool SavesHeaderFooter(const TSaveState& save, const TSection& section, const TField& container);

// Called in a writer's catch block: notes why the exception being handled ended the save.
void NoteWriterFailure(TSaveState& state);

// Whether the range reaches outside the one table cell its start lies in (a range that
// starts outside tables always does).
bool RangeExceedsCell(TDoc& doc, const TTextRange& range);

// The census for formats 0 to 5: font and list marks, list numbers, colours, the
// double-byte flag. Run by the save routine before the RTF writer.
void TakeSaveCensus(TSaveState& state);

// The plain-text writer: the range as 8-bit text in the fonts' code pages, or UTF-16
// little-endian without a byte-order mark; the single-line flag turns breaks into spaces.
bool WritePlainText(TSaveState& state, bool utf16);
