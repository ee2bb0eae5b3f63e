#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The tables of document formats and file kinds: which files are documents, pictures or
// projects, the filters of the document file dialogs, and the template of each format.
// Short names and extensions of the formats are in FormatNames.h and io/DocumentFormat.h;
// picture types in PictureTypeOfFile (model/Pictures.h).

// The number of document format codes that name a format of their own (RTF to TXT).
inline constexpr int32_t DocumentFormatTableSize = 7;

// The extension of project files, with its dot.
inline constexpr std::string_view ProjectFileExtension = ".vzdj";

// Whether documents can be saved in the format: whether the save routine has its writer
// (CanWriteFormat). Formats only read (ODT, Windows Write) are offered nowhere.
bool IsSavableFormat(int32_t format);

// The format a document of the format is saved in when nothing else is chosen: the format
// itself when it can be saved, else RTF.
int32_t SavableFormatOrRtf(int32_t format);

// The 1-based index of a format in the save dialog's filter, which lists the savable
// formats in code order. A format that cannot be saved falls on RTF, the program's own;
// every plain-text variant on TXT.
int32_t FormatToSaveFilterIndex(int32_t format);
// The format of a save filter index, the inverse of FormatToSaveFilterIndex. The index
// comes from the settings: one out of range is taken as the nearest end (RTF or TXT).
int32_t SaveFilterIndexToFormat(int32_t index);

// The filter of the open-document dialog in "name|masks|name|masks" form: the seven
// formats (filters 1 to 7), all document types (8) and all files (9).
std::string OpenDocumentFilter();
// The filter of the save-as dialog: the savable formats only.
std::string SaveDocumentFilter();
// The format an open through the dialog asks for: filters 1 to 7 expect their format;
// all document types, all files and any index out of range detect the format from the
// content (DetectDocumentFormatCode).
int32_t OpenFilterIndexToFormat(int32_t index);

// Whether the name's extension (ignoring case) is that of one of the seven formats.
bool HasDocumentExtension(std::string_view fileName);
// Whether a link may hand the file to its own program without the warning about harmful
// files. Scripts (pl, php, asp, cgi) are not among them: opened from a link they may run.
bool HasOpenableExtension(std::string_view fileName);
// Whether the name ends in ".vzdj" (ignoring case).
bool IsProjectFile(std::string_view fileName);

// What opening a file means: a picture becomes a new document, a project opens its set
// of documents, anything else opens as a document.
enum class TFileKind : uint8_t
{
    Document,
    Picture,
    Project,
};
TFileKind FileKindOf(const std::string& fileName);

// The template file of a format, relative to the templates folder: the option
// "Template_" + the format's name; ODT, Windows Write and unknown codes use the RTF
// template, every plain-text variant the TXT one.
std::string TemplateForFormat(int32_t format);
