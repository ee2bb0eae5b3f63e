#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Batch conversion: every document of the chosen types in a folder (and optionally its
// subfolders) is loaded into a hidden document and saved in one destination format under
// a destination folder, keeping the relative paths.

// The source types, by check-box tag 1 to 6.
inline constexpr int32_t BatchSourceTypeCount = 6;
// The destination format code of the e-book entry: not a document format.
inline constexpr int32_t BatchEbookFormat = -1;

struct TBatchDestinationFormat
{
    const char* Name { "" }; // as the list shows it; lower-cased it is the extension
    int32_t Code { 0 };      // TDocumentFormatCode, or BatchEbookFormat
};
// The destination formats in list order: the document formats that can be saved
// (IsSavableFormat), then the e-book.
const std::vector<TBatchDestinationFormat>& BatchDestinationFormats();
// The entry of that name; an unknown name, or one of a format that cannot be saved,
// selects the first entry.
int32_t BatchDestinationIndex(std::string_view name);
// The source type's caption and extension ("RTF", ".rtf") by tag 1 to 6.
std::string_view BatchSourceTypeName(int32_t tag);
std::string_view BatchSourceExtension(int32_t tag);

// What the Batch Conversion dialog shows and the run uses. Kept for the rest of the run,
// so that the dialog shows the last choices again.
struct TBatchConversionChoices
{
    std::array<bool, BatchSourceTypeCount> Types {}; // by tag - 1
    std::string SourceFolder;
    bool IncludeSubfolders { false };
    int32_t DestinationIndex { 0 }; // into BatchDestinationFormats
    std::string DestinationFolder;
    bool Initialised { false };
};
TBatchConversionChoices& LastBatchChoices();
// First use: the current folder, the stored options and the documents folder. Later uses:
// a folder that is gone is replaced by the one of first use.
void PrepareBatchChoices(TBatchConversionChoices& choices);

// The files of the checked types in the folder (and, with subfolders, below it), as full
// paths sorted case-insensitively. A type matches by the exact extension, in any case
// (".doc" does not match ".docx"). Hidden folders and links to folders are not entered.
std::vector<std::string> CollectBatchFiles(const TBatchConversionChoices& choices);
// The dialog's OK: says why and gives false when no type is checked or no file was found;
// else true with the files.
bool AcceptBatchChoices(const TBatchConversionChoices& choices, std::vector<std::string>& files);

// Where the file goes: the destination folder followed by its path relative to the source
// folder, with the destination format's extension.
std::string BatchTargetName(const std::string& file, const std::string& sourceFolder,
                            const std::string& destinationFolder, int32_t destinationIndex);

struct TBatchConversionResult
{
    int32_t Converted { 0 };
    // Files left alone because their converted file would have replaced another file of
    // the run (one of its sources, or a file converted before).
    std::vector<std::string> Skipped;
    bool Stopped { false }; // a read failed or a save was cancelled or failed
};
// Converts the files in order; files that are gone are passed over silently. Stores the
// subfolder and format choices in the options. Skipped files are named in one message.
TBatchConversionResult RunBatchConversion(const TBatchConversionChoices& choices,
                                          const std::vector<std::string>& files);

// The File menu's Batch Conversion: the dialog, then on OK the conversion.
void ShowBatchConversion();
