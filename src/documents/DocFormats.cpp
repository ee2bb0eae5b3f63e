/*
 * Maps document format codes to positions in the open and save dialog filters and back, builds
 * those filter strings, and sorts file names by extension into documents, projects and link
 * targets. A format's code is its index in FilterEntries, so an open-filter position minus one is
 * a code. Save-filter positions count only the codes CanWriteFormat accepts. All extension tests
 * go through LowerExtension, so case never matters.
 */
#include "documents/DocFormats.h"

#include "documents/DocDispatcher.h"
#include "foundation/CharClasses.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "io/SaveDocument.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Pictures.h"

#include <algorithm>
#include <array>

namespace {

// Entry N describes code N; both OpenDocumentFilter and SaveDocumentFilter index this table by
// format code.
constexpr std::array<std::string_view, DocumentFormatTableSize> FilterEntries = {
    "Rich Text Format (*.rtf)|*.rtf",    "MS Word DOC (*.doc)|*.doc",
    "MS Word DOCX (*.docx)|*.docx",      "OpenDocument ODF (*.odt)|*.odt",
    "Encrypted Documents (*.cod)|*.cod", "Windows Write (*.wri)|*.wri",
    "Text Files (*.txt)|*.txt",
};

// ".dot" is listed although no format names it: detection decides what such a file is.
constexpr std::string_view AllDocumentTypesFilter =
    "All Document Types|*.rtf;*.doc;*.docx;*.dot;*.odt;*.cod;*.wri;*.txt";
constexpr std::string_view AllFilesFilter = "All Files (*.*)|*.*";

// Extensions a link opens in their own program without the warning.
constexpr std::array<std::string_view, 11> OpenableExtensions = {
    "htm", "html", "shtml", "xml", "wav", "midi", "wmv", "avi", "mp3", "mpg", "mpeg",
};

// The extension of the file name without its dot, in lower case; empty when the last
// path component has none. The extensions compared are ASCII, so ASCII lower-casing
// serves names in any encoding.
std::string LowerExtension(std::string_view fileName)
{
    // The last dot counts only when it follows the last '/': "a.b/c" yields empty, "Report.DOCX"
    // yields "docx", "a.tar.gz" yields "gz" and "name." yields an empty string.
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string extension(fileName.substr(dot + 1));
    for (char& c : extension)
        c = static_cast<char>(LowerCaseAscii(static_cast<uint8_t>(c)));
    return extension;
}

} // namespace

bool IsSavableFormat(int32_t format)
{
    return CanWriteFormat(format);
}

int32_t SavableFormatOrRtf(int32_t format)
{
    // Negative codes go to RTF without reaching CanWriteFormat.
    return format >= 0 && IsSavableFormat(format) ? format : int32_t { fmtRtf };
}

int32_t FormatToSaveFilterIndex(int32_t format)
{
    // Codes below RTF clamp to RTF and codes above TXT clamp to TXT before the savability test.
    // The index is one plus the number of savable codes below. If only ODT and Windows Write
    // cannot be written, COD (code 4) has RTF, DOC and DOCX below it and gets 4, and TXT (code 6)
    // gets 5.
    const int32_t code =
        SavableFormatOrRtf(std::clamp(format, int32_t(fmtRtf), int32_t(fmtPlainText)));
    int32_t index = 0;
    for (int32_t below = 0; below < code; ++below) {
        if (IsSavableFormat(below))
            ++index;
    }
    return index + 1;
}

int32_t SaveFilterIndexToFormat(int32_t index)
{
    // Walks the savable codes in order and counts the index down, so with that set index 4 stops
    // on COD. An index past the count leaves the last savable code, and 0 or below counts as 1.
    int32_t remaining = std::max(index, int32_t(1));
    int32_t format = fmtRtf;
    for (int32_t code = fmtRtf; code < DocumentFormatTableSize; ++code) {
        if (!IsSavableFormat(code))
            continue;
        format = code;
        if (--remaining == 0)
            break;
    }
    return format;
}

std::string OpenDocumentFilter()
{
    std::string filter;
    for (std::string_view entry : FilterEntries)
        filter.append(entry).append("|");
    filter.append(AllDocumentTypesFilter).append("|").append(AllFilesFilter);
    return filter;
}

std::string SaveDocumentFilter()
{
    std::string filter;
    for (int32_t code = 0; code < DocumentFormatTableSize; ++code) {
        if (!IsSavableFormat(code))
            continue;
        if (!filter.empty())
            filter.append("|");
        filter.append(FilterEntries[static_cast<size_t>(code)]);
    }
    return filter;
}

int32_t OpenFilterIndexToFormat(int32_t index)
{
    // Positions 1 to 7 are the format entries. Position 8 (all document types), 9 (all files) and
    // anything else ask for detection.
    if (index < 1 || index > DocumentFormatTableSize)
        return DetectDocumentFormatCode;
    return index - 1;
}

bool HasDocumentExtension(std::string_view fileName)
{
    const std::string extension = LowerExtension(fileName);
    if (extension.empty())
        return false;
    for (int32_t code = 0; code < DocumentFormatTableSize; ++code) {
        if (extension == DocumentFormatExtension(static_cast<uint8_t>(code)))
            return true;
    }
    return false;
}

bool HasOpenableExtension(std::string_view fileName)
{
    const std::string extension = LowerExtension(fileName);
    return std::find(OpenableExtensions.begin(), OpenableExtensions.end(), extension) !=
           OpenableExtensions.end();
}

bool IsProjectFile(std::string_view fileName)
{
    return "." + LowerExtension(fileName) == ProjectFileExtension;
}

TFileKind FileKindOf(const std::string& fileName)
{
    // Picture detection runs first: any answer other than 255 opens the name as a picture before
    // the project test.
    if (PictureTypeOfFile(fileName) != 255)
        return TFileKind::Picture;
    if (IsProjectFile(fileName))
        return TFileKind::Project;
    return TFileKind::Document;
}

std::string TemplateForFormat(int32_t format)
{
    // TDefDocTemplates keeps the templates of RTF, DOC, DOCX, COD and TXT in this order.
    const auto& templates = GetOptions().General.DefDocTemplates.Templates;
    switch (format) {
    case fmtWordBinary:
        return templates[1];
    case fmtOfficeOpenXml:
        return templates[2];
    case fmtEncrypted:
        return templates[3];
    default:
        // Codes above TXT take the TXT template; RTF, ODT, Windows Write and negative codes fall
        // to the RTF one.
        return format >= fmtPlainText ? templates[4] : templates[0];
    }
}
