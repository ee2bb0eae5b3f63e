/*
 * Batch conversion collects the files of the checked source types below a folder, works out a
 * target path under the destination folder for each one, and converts them one after another.
 * PrepareBatchChoices fills the lasting choices, and AcceptBatchChoices gathers the files through
 * CollectFrom. RunBatchConversion reads each file into a hidden document and hands it to
 * SaveConverted. The destination list is built once, so a DestinationIndex means the same entry
 * for the whole process. While a run lasts BatchMode is 1, and a scope guard sets it back however
 * the run ends.
 */
#include "documents/BatchConversion.h"

#include "documents/DocFormats.h"
#include "documents/PublishingDialogServices.h"
#include "documents/Templates.h"
#include "foundation/CodePages.h"
#include "foundation/DateTime.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "io/SavingPassword.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "output/SaveAsEbook.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace {

namespace fs = std::filesystem;

// One check box's source type: its caption, and the extension (with its dot, in lower case) that
// CollectBatchFiles matches against.
struct TBatchSourceType
{
    const char* Name;
    const char* Extension;
};
constexpr std::array<TBatchSourceType, BatchSourceTypeCount> SourceTypes { {
    { "RTF", ".rtf" },
    { "DOC", ".doc" },
    { "DOCX", ".docx" },
    { "ODT", ".odt" },
    { "COD", ".cod" },
    { "TXT", ".txt" },
} };

// Every destination there may be; the list offers those that can be written.
constexpr std::array<TBatchDestinationFormat, 6> AllDestinationFormats { {
    { "RTF", fmtRtf },
    { "DOC", fmtWordBinary },
    { "DOCX", fmtOfficeOpenXml },
    { "COD", fmtEncrypted },
    { "TXT", fmtPlainText },
    { "EPUB", BatchEbookFormat },
} };

// The index is clamped into the offered list, so a stored index that is negative or past the end
// picks the first or last entry rather than reading outside the list.
const TBatchDestinationFormat& DestinationFormat(int32_t index)
{
    const std::vector<TBatchDestinationFormat>& formats = BatchDestinationFormats();
    const auto last = static_cast<int32_t>(formats.size()) - 1;
    return formats[static_cast<size_t>(std::clamp(index, 0, last))];
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return LowerAscii(c); });
    return lower;
}

// Compares without case first and breaks ties by the exact bytes, so "a.rtf" and "A.rtf" still get
// a fixed order and the sort stays a strict weak order.
bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const std::string lowerA = LowerAscii(a);
    const std::string lowerB = LowerAscii(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

// The checked extensions that the name's own extension is, compared without case.
bool MatchesType(const std::string& name, const std::vector<std::string>& extensions)
{
    const std::string extension = LowerAscii(ExtractFileExt(name));
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

// Subfolders first, each walked through before the next; then the folder's own files.
// A folder that cannot be read yields nothing; links to folders are not followed, so a
// link back up the tree cannot make the walk endless.
void CollectFrom(const std::string& folder, const std::vector<std::string>& extensions,
                 bool subfolders, std::vector<std::string>& files)
{
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    // The entries are read into a list first because both passes below need them; an error
    // part-way through the listing ends the loop and keeps the entries read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(*it);
    if (subfolders) {
        for (const fs::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            std::error_code kindError;
            // A name starting with "." is not entered. The link test comes before is_directory
            // because is_directory follows links. An entry whose kind cannot be read counts as no
            // folder.
            if (name.empty() || name.front() == '.' || entry.is_symlink(kindError) ||
                !entry.is_directory(kindError))
                continue;
            CollectFrom(WithTrailingBackslash(entry.path().string()), extensions, true, files);
        }
    }
    for (const fs::directory_entry& entry : entries) {
        std::error_code kindError;
        // In this pass a link to a folder also counts as a folder and is passed over; every other
        // entry, links to files included, is matched by its extension.
        if (entry.is_directory(kindError))
            continue;
        if (MatchesType(entry.path().filename().string(), extensions))
            files.push_back(entry.path().string());
    }
}

// Without a main form nothing is shown. The third of twelve files reads "Converting document 3 of
// 12 (Report.rtf) ...".
void ShowConversionStatus(int32_t number, int32_t count, const std::string& file)
{
    TMainFormServices* mainForm = GetMainForm();
    if (mainForm == nullptr)
        return;
    std::string text = FillPlaceholder("Converting document %d of %d (%s) ...", "%d",
                                       std::to_string(number));
    text = FillPlaceholder(std::move(text), "%d", std::to_string(count));
    mainForm->SetStatusText(FillPlaceholder(std::move(text), "%s", ExtractFileName(file)));
}

// Title and author fall back when the document has none: "Report.rtf" gives the title "Report",
// and the author becomes the user name from the general options.
TSaveDocAsEbook_Options EbookOptions(const TDoc& doc, const std::string& file)
{
    TSaveDocAsEbook_Options options;
    options.Title = doc.Title;
    if (options.Title.empty())
        options.Title = Utf8ToWide(RemoveFileExt(ExtractFileName(file)));
    options.Author = doc.Author;
    if (options.Author.empty())
        options.Author = Utf8ToWide(GetOptions().General.UserName);
    options.Subject = doc.Subject;
    options.Description = doc.Comments;
    options.PublicationDate = Utf8ToWide(FormatISODateTime(Now()).substr(0, 10));
    return options;
}

// Why a run stops: the reader, the save routine or the e-book writer has said why.
enum class TStep
{
    Done,
    Stop,
};

// Done lets the run go on and Stop ends it. For an e-book, success rests on PrepareAndWriteEbook;
// ConvertEbookToMobi follows, and its outcome does not change the step.
TStep SaveConverted(TDoc& doc, const std::string& file, const std::string& target,
                    int32_t code, std::string& password, bool& passwordAsked)
{
    if (code == BatchEbookFormat) {
        doc.PaginateAll();
        if (!PrepareAndWriteEbook(doc, target, EbookOptions(doc, file))) {
            ShowError(FormatMessageText("Cannot create e-book \"%s\".", { target }));
            return TStep::Stop;
        }
        ConvertEbookToMobi(target);
        return TStep::Done;
    }
    if (code == fmtEncrypted) {
        // One password for the whole run, kept in its protected form.
        if (!passwordAsked) {
            // passwordAsked is set before the question, so the question comes at most once per
            // run. Refusing it stops the run, and each later encrypted file reuses the same
            // password.
            passwordAsked = true;
            if (!AskPasswordForSaving(doc, password))
                return TStep::Stop;
        }
        doc.Password = password;
    }
    // The format code decides what SaveAs writes; only a result of Saved counts as Done, and any
    // other result stops the run.
    doc.FormatCode = static_cast<uint8_t>(code);
    return doc.SaveAs(target, false) == TDoc::TSaveResult::Saved ? TStep::Done : TStep::Stop;
}

} // namespace

const std::vector<TBatchDestinationFormat>& BatchDestinationFormats()
{
    // Built on the first call and kept. The e-book entry is always offered, and a document format
    // only when IsSavableFormat allows it, in the order of AllDestinationFormats.
    static const std::vector<TBatchDestinationFormat> formats = [] {
        std::vector<TBatchDestinationFormat> offered;
        for (const TBatchDestinationFormat& format : AllDestinationFormats) {
            if (format.Code == BatchEbookFormat || IsSavableFormat(format.Code))
                offered.push_back(format);
        }
        return offered;
    }();
    return formats;
}

int32_t BatchDestinationIndex(std::string_view name)
{
    const std::vector<TBatchDestinationFormat>& formats = BatchDestinationFormats();
    for (size_t i = 0; i < formats.size(); ++i)
        if (name == formats[i].Name)
            return static_cast<int32_t>(i);
    return 0;
}

std::string_view BatchSourceTypeName(int32_t tag)
{
    // Tags count from 1, so tag 1 is SourceTypes[0] ("RTF"); 0 or 7 gives an empty view.
    return tag >= 1 && tag <= BatchSourceTypeCount ? SourceTypes[tag - 1].Name : "";
}

std::string_view BatchSourceExtension(int32_t tag)
{
    return tag >= 1 && tag <= BatchSourceTypeCount ? SourceTypes[tag - 1].Extension : "";
}

TBatchConversionChoices& LastBatchChoices()
{
    static TBatchConversionChoices choices;
    return choices;
}

void PrepareBatchChoices(TBatchConversionChoices& choices)
{
    const TLoadSaveOptions& options = GetOptions().LoadSave;
    // Types stays as first made, all unchecked, so on first use at least one type must be checked
    // before AcceptBatchChoices lets a run start.
    if (!choices.Initialised) {
        choices.Initialised = true;
        choices.SourceFolder = GetCurrentFolder();
        choices.IncludeSubfolders = (options.Flags & TLoadSaveOptions::lsBatchIncludeSubfolders) != 0;
        choices.DestinationIndex = BatchDestinationIndex(options.BatchDestinationFormat);
        choices.DestinationFolder = GetDocumentsFolder();
        return;
    }
    // On later uses only folders that no longer exist are replaced; Types, IncludeSubfolders and
    // DestinationIndex keep the last dialog's values.
    if (!DirectoryExists(choices.SourceFolder))
        choices.SourceFolder = GetCurrentFolder();
    if (!DirectoryExists(choices.DestinationFolder))
        choices.DestinationFolder = GetDocumentsFolder();
}

std::vector<std::string> CollectBatchFiles(const TBatchConversionChoices& choices)
{
    // Tag t counts when Types[t - 1] is set: checking RTF and TXT gives {".rtf", ".txt"}.
    std::vector<std::string> extensions;
    for (int32_t tag = 1; tag <= BatchSourceTypeCount; ++tag)
        if (choices.Types[static_cast<size_t>(tag - 1)])
            extensions.emplace_back(BatchSourceExtension(tag));
    std::vector<std::string> files;
    if (extensions.empty() || choices.SourceFolder.empty())
        return files;
    CollectFrom(WithTrailingBackslash(choices.SourceFolder), extensions, choices.IncludeSubfolders,
                files);
    // The walk gives subfolders before files, in directory order, so this sort is what makes the
    // order fixed and case-insensitive.
    std::sort(files.begin(), files.end(), LessIgnoringCase);
    return files;
}

bool AcceptBatchChoices(const TBatchConversionChoices& choices, std::vector<std::string>& files)
{
    if (std::none_of(choices.Types.begin(), choices.Types.end(), [](bool on) { return on; })) {
        ShowWarning("Please choose at least one document type to convert.");
        return false;
    }
    files = CollectBatchFiles(choices);
    if (files.empty()) {
        ShowWarning("The specified source folder does not contain document files of the "
                    "requested type.");
        return false;
    }
    return true;
}

std::string BatchTargetName(const std::string& file, const std::string& sourceFolder,
                            const std::string& destinationFolder, int32_t destinationIndex)
{
    // A prefix test against the source folder with its trailing separator. A file inside it keeps
    // its relative path, so with TXT chosen "sub/b.rtf" below the source becomes "sub/b.txt" below
    // the destination. A file outside it keeps only its name. The new extension is "." plus the
    // lower-cased entry name, so "DOCX" gives ".docx".
    const std::string source = WithTrailingBackslash(sourceFolder);
    std::string relative = file.compare(0, source.size(), source) == 0 ? file.substr(source.size())
                                                                       : ExtractFileName(file);
    return ChangeFileExt(WithTrailingBackslash(destinationFolder) + relative,
                         "." + LowerAscii(DestinationFormat(destinationIndex).Name));
}

TBatchConversionResult RunBatchConversion(const TBatchConversionChoices& choices,
                                          const std::vector<std::string>& files)
{
    // The subfolder flag and the format name are written to the options before any file is
    // converted, so they are kept even when the run stops at the first file.
    TLoadSaveOptions& options = GetOptions().LoadSave;
    const TBatchDestinationFormat& format = DestinationFormat(choices.DestinationIndex);
    options.Flags = static_cast<uint16_t>(
        choices.IncludeSubfolders ? options.Flags | TLoadSaveOptions::lsBatchIncludeSubfolders
                                  : options.Flags & ~TLoadSaveOptions::lsBatchIncludeSubfolders);
    options.BatchDestinationFormat = format.Name;

    BatchMode = 1;
    // The guard puts BatchMode back to 0, refreshes the UI and clears the status text on every way
    // out of this function, exceptions included.
    const TScopeGuard endBatchMode([] {
        BatchMode = 0;
        if (TMainFormServices* mainForm = GetMainForm()) {
            mainForm->UpdateUI();
            mainForm->ClearStatusText();
        }
    });

    // A converted file must never replace another file of the run: converting *.rtf and
    // *.txt of one folder to TXT would otherwise write a.rtf's text over a.txt. Converting
    // a file onto itself stays allowed.
    const std::set<std::string> sources(files.begin(), files.end());
    // written holds the targets saved so far, so when "a.rtf" and "a.doc" are both converted to
    // TXT, only the one earlier in the list is converted.
    std::set<std::string> written;
    TBatchConversionResult result;
    std::string password;
    bool passwordAsked = false;
    const auto count = static_cast<int32_t>(files.size());
    for (int32_t i = 0; i < count && !result.Stopped; ++i) {
        const std::string& file = files[static_cast<size_t>(i)];
        std::error_code error;
        // A file that is gone since it was collected, or that is not a regular file, is passed
        // over without being added to Skipped.
        if (!fs::is_regular_file(file, error))
            continue;
        const std::string target = BatchTargetName(
            file, choices.SourceFolder, choices.DestinationFolder, choices.DestinationIndex);
        // The first test skips a target that is another source (SamePath still lets a file be
        // converted onto itself); the second skips a target already written in this run.
        if ((!SamePath(target, file) && sources.count(target) != 0) || written.count(target)) {
            result.Skipped.push_back(file);
            continue;
        }
        // The number shown is the place in the whole list, so skipped and missing files still use
        // up numbers.
        ShowConversionStatus(i + 1, count, file);

        // A document that cannot be read stops the whole run, not only this file.
        const std::unique_ptr<TDoc> doc = ReadHiddenDocument(file);
        if (!doc) {
            result.Stopped = true;
            break;
        }
        doc->RenumberLists();
        ForceDirectories(ExtractFilePath(target));
        if (SaveConverted(*doc, file, target, format.Code, password, passwordAsked) ==
            TStep::Stop) {
            result.Stopped = true;
            break;
        }
        written.insert(target);
        ++result.Converted;
    }

    if (!result.Skipped.empty()) {
        std::string list;
        for (const std::string& file : result.Skipped)
            list += "\r" + file;
        ShowWarning(FormatMessageText("These documents were not converted, because their "
                                      "converted files would have replaced other documents of "
                                      "the conversion:\r%s",
                                      { list }));
    }
    return result;
}

void ShowBatchConversion()
{
    TBatchConversionChoices& choices = LastBatchChoices();
    PrepareBatchChoices(choices);
    std::vector<std::string> files;
    // A false return ends here without converting; the run's result is not used.
    if (!GetPublishingDialogServices().ShowBatchConversionDialog(choices, files))
        return;
    RunBatchConversion(choices, files);
}
