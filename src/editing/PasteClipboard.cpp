/*
 * Turns the clipboard, or a stored history item, into the paste document. The code decides whether
 * the paste is plain text, chooses a format and reads its bytes, from the clipboard or from the
 * item's memory. Text, RTF and file group descriptors go through the document reader; any other
 * format is loaded as a picture through a temporary file and then placed. A clipboard holding
 * files is handed to the host instead.
 */
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "foundation/CommandState.h"
#include "foundation/TempFiles.h"
#include "io/HtmlTextReader.h"
#include "model/ClipboardAccess.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocumentFormat.h"
#include "model/DocumentHost.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "platform/ClipboardFormats.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Formats pasted as plain text; HTML gives its text, as no reader makes more of it.
bool IsTextFormat(int32_t format)
{
    return format == CF_TEXT || format == CF_UNICODETEXT || format == HtmlClipFormat;
}

// Formats the text reader takes; the others are pictures.
bool IsReadAsText(int32_t format)
{
    return IsTextFormat(format) || format == RtfClipFormat ||
           format == FileGroupDescriptorClipFormat;
}

int32_t ChooseFormat(const TPasteData& data, bool plainText)
{
    const TClipboardAccess& clipboard = GetClipboardAccess();
    // A history item's stored format is used as it is, with no clipboard check.
    if (data.SourceKind == TPasteData::psHistoryItem)
        return data.ClipboardFormat;
    // A requested format is used only while the clipboard still offers it. Otherwise the
    // clipboard's best format is used, or its best text format for plain text.
    if (data.ClipboardFormat != 0 && clipboard.HasFormat(data.ClipboardFormat))
        return data.ClipboardFormat;
    return plainText ? clipboard.BestTextFormat() : clipboard.BestFormat();
}

std::optional<std::string> ReadBytes(const TPasteData& data, int32_t format)
{
    const TClipboardAccess& clipboard = GetClipboardAccess();
    // A history item's bytes come from its stored memory, not from the clipboard.
    if (data.SourceKind != TPasteData::psHistoryItem)
        return clipboard.GetData(format);
    return std::string(reinterpret_cast<const char*>(data.Memory.Data()),
                       static_cast<size_t>(data.Memory.Size()));
}

bool ReadText(TDoc& paste, const TPasteData& data, int32_t format, TPasteDocument& result)
{
    // Missing bytes fail. CF_TEXT is cut at its first zero byte: "ab\0cd" goes from 5 bytes to 2,
    // and with no zero byte find gives npos, so min keeps every byte. HTML becomes UTF-16 plain
    // text and continues as CF_UNICODETEXT.
    std::optional<std::string> bytes = ReadBytes(data, format);
    if (!bytes)
        return false;
    // 8-bit text ends at its first zero byte.
    if (format == CF_TEXT)
        bytes->resize(std::min(bytes->size(), bytes->find('\0')));
    if (format == HtmlClipFormat) {
        *bytes = ClipboardUnicodeBytes(HtmlToPlainText(*bytes));
        format = CF_UNICODETEXT;
    }
    // Text that is empty after cutting, such as text that starts with a zero byte, fails.
    if (bytes->empty())
        return false;
    if (format == CF_UNICODETEXT)
        paste.SetFlag(dfPlainTextUtf16, true);
    // Only file group descriptor data mark the paste as a link.
    result.Link = format == FileGroupDescriptorClipFormat;
    const std::optional<int32_t> paragraphs = OpenDocumentFromMemory(
        paste, { reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size() },
        format == RtfClipFormat ? fmtRtf : fmtPlainText);
    if (!paragraphs)
        return false;
    // The reader's paragraph count is kept as the number of whole paragraphs pasted.
    result.WholeParagraphs = *paragraphs;
    return true;
}

// Clipboard picture bytes go through a file of their own, which the picture holder copies.
TDocPicture* LoadPictureBytes(TDoc& paste, const std::string& bytes)
{
    std::string path;
    try {
        // Without a temporary name there is no picture.
        path = MakeUniqueTempFileName("");
    } catch (...) {
        return nullptr;
    }
    TDocPicture* picture = nullptr;
    {
        // The stream closes at the end of the block, so the size check sees everything written.
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::error_code error;
    // A short or failed write leaves the size unequal to the byte count, and then no picture is
    // loaded.
    if (std::filesystem::file_size(path, error) == bytes.size())
        picture = paste.LoadPictureFile(path, pfUnknown, plQuiet);
    // The temporary file is removed whether or not loading succeeded.
    std::remove(path.c_str());
    return picture;
}

// The picture is the one the source offered. A picture that copied HTML names by a local
// file is never read in its place: whatever claims a "file:" address, a page or another
// program, would otherwise pull a file of this computer into the document unseen.
TDocPicture* ReadPicture(TDoc& paste, const TPasteData& data, int32_t format)
{
    const std::optional<std::string> bytes = ReadBytes(data, format);
    if (!bytes || bytes->empty())
        return nullptr;
    return LoadPictureBytes(paste, *bytes);
}

} // namespace

bool PasteDroppedFiles(TDoc& doc)
{
    const TClipboardAccess& clipboard = GetClipboardAccess();
    // Only a clipboard whose content kind is files is handled here.
    if (clipboard.ContentKind() != ckFiles)
        return false;
    // Under dfKeepStatusText the files count as handled, but nothing is inserted.
    if (doc.Flag(dfKeepStatusText))
        return true;
    // If the file names cannot be read, an empty list is handed to the host.
    const std::vector<std::string> names =
        clipboard.GetFileNames().value_or(std::vector<std::string> {});
    GetCommandState().StateFlags &= static_cast<uint8_t>(~TCommandState::csDragAndDrop);
    GetDocumentHost().HandleDroppedFiles(names, TDocumentHost::TDropMode::Insert);
    return true;
}

bool PastesPlainText(const TPasteData& data)
{
    const TClipboardAccess& clipboard = GetClipboardAccess();
    // A history item is plain text exactly when its stored format is a text format.
    if (data.SourceKind == TPasteData::psHistoryItem)
        return IsTextFormat(data.ClipboardFormat);
    if (data.SourceKind != TPasteData::psClipboard)
        return false;
    const bool hasText = clipboard.HasFormat(CF_TEXT) || clipboard.HasFormat(CF_UNICODETEXT) ||
                         clipboard.HasFormat(HtmlClipFormat);
    // Paste as environment takes plain text whenever any text format is offered. Otherwise an
    // explicit format decides, and failing that the clipboard's content kind.
    if (data.Command == TPasteData::pcPasteAsEnvironment && hasText)
        return true;
    if (data.ClipboardFormat != 0)
        return IsTextFormat(data.ClipboardFormat);
    return clipboard.ContentKind() == ckText;
}

bool ReadClipboardData(TDoc& target, const TPasteData& data, TPasteDocument& paste)
{
    paste.PlainText = PastesPlainText(data);
    // Only data from the clipboard set ClipboardLanguage.
    paste.ClipboardLanguage = data.SourceKind == TPasteData::psClipboard;
    const int32_t format = ChooseFormat(data, paste.PlainText);
    // A zero or negative format means nothing usable is offered.
    if (format <= 0)
        return false;
    if (IsReadAsText(format))
        return ReadText(*paste.Doc, data, format, paste);
    TDocPicture* picture = ReadPicture(*paste.Doc, data, format);
    if (!picture)
        return false;
    paste.Picture = true;
    // A picture fails the read only if loading it fails, and once loaded it is placed through the
    // target and the paste document.
    PlacePicture(target, *paste.Doc, *picture);
    return true;
}
