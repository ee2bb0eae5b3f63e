/*
 * Writes a document as an HTML page, for Save As Web Page, a preview, or a selection being copied
 * to memory. SaveAsWebPage picks the file name (a fixed clip file when cfCopyingToMemory is set,
 * else a dialog), gathers title, keywords and author, and calls WriteWebPage. WriteWebPage names
 * every picture the page shows through NameWebPictures, then saves with the page's texts standing
 * in for the document's own. TContinuousNotes, held for the whole call, switches note numbering
 * while the page is written. PreviewWebPage writes into a fresh temporary folder each time and
 * opens the result.
 */
#include "documents/SaveAsWebPage.h"

#include "documents/DocumentDialogServices.h"
#include "documents/PublishingDialogServices.h"
#include "foundation/CodePages.h"
#include "foundation/CommandState.h"
#include "foundation/Folders.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "io/HtmlWriter.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Par.h"
#include "model/Section.h"
#include "platform/LinkOpener.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Far more pictures than any page holds: the search for a free name ends here.
constexpr int32_t MaxPictureCounter = 10'000'000;

bool IsSelectionExport()
{
    return (GetCommandState().Flags & TCommandState::cfCopyingToMemory) != 0;
}

bool HasNotes(const TDoc& doc)
{
    for (const int32_t story : { siFootnotes, siEndnotes })
        if (doc.StoryLast(story) >= doc.StoryFirst(story))
            return true;
    return false;
}

// Numbers notes continuously in every section while the page is written: a page has no
// page or section breaks to restart at. The sections' own settings come back afterwards.
class TContinuousNotes
{
public:
    explicit TContinuousNotes(TDoc& doc) : m_doc(doc)
    {
        // Without notes nothing is changed, so neither constructor nor destructor reformats.
        if (!HasNotes(doc))
            return;
        for (const std::unique_ptr<TSection>& section : doc.Sections) {
            m_saved.push_back({ section->FootnoteSettings.Restart,
                                section->EndnoteSettings.Restart });
            // Only the low byte of each Restart is cleared; the whole value is saved and comes
            // back.
            section->FootnoteSettings.Restart &= ~0xFF;
            section->EndnoteSettings.Restart &= ~0xFF;
        }
        m_changed = true;
        doc.ReformatAll();
    }
    TContinuousNotes(const TContinuousNotes&) = delete;
    TContinuousNotes& operator=(const TContinuousNotes&) = delete;
    ~TContinuousNotes()
    {
        if (!m_changed)
            return;
        const size_t count = std::min(m_saved.size(), m_doc.Sections.size());
        for (size_t i = 0; i < count; ++i) {
            m_doc.Sections[i]->FootnoteSettings.Restart = m_saved[i].first;
            m_doc.Sections[i]->EndnoteSettings.Restart = m_saved[i].second;
        }
        m_doc.ReformatAll();
    }

private:
    TDoc& m_doc;
    std::vector<std::pair<int32_t, int32_t>> m_saved;
    bool m_changed { false };
};

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

const char* PictureExtension(const TDocObject& object)
{
    // JPEG images get a .jpg name; any other kind, or no image, a .png one.
    return object.Image && object.Image->Kind == pkJpeg ? ".jpg" : ".png";
}

// Hands out "Img" + prefix + the counter in six or more digits + extension, passing over
// names whose files are in the folder.
class TPictureNamer
{
public:
    TPictureNamer(std::string folder, std::string prefix)
        : m_folder(std::move(folder)), m_prefix(std::move(prefix))
    {
    }

    // The counter starts at 1 and carries over between calls: with an empty prefix the first PNG
    // is "Img000001.png", and if that file exists the next try is "Img000002.png". Running out
    // throws std::runtime_error.
    std::string Next(const std::string& extension)
    {
        while (m_counter < MaxPictureCounter) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%06d", m_counter++);
            const std::string name = "Img" + m_prefix + digits + extension;
            std::error_code error;
            // An error while checking counts as a free name, since exists then reports false.
            if (!fs::exists(m_folder + name, error))
                return name;
        }
        throw std::runtime_error("no free picture name");
    }

private:
    std::string m_folder;
    std::string m_prefix;
    int32_t m_counter { 1 };
};

void NameObject(const TDocObject* object, TPictureNamer& namer, THtmlPageInputs& page)
{
    // Objects without an Id, and those already named, are skipped; key 0 belongs to the background
    // image.
    if (object == nullptr || object->Id == 0 || page.PictureNames.count(object->Id) != 0)
        return;
    page.PictureNames[object->Id] = namer.Next(PictureExtension(*object));
}

// The paragraphs whose pictures the page shows, as index ranges.
std::vector<std::pair<int32_t, int32_t>> PictureParagraphs(const TDoc& doc, bool selectionExport)
{
    // A selection export covers one span from the lowest start paragraph to the highest end
    // paragraph, gaps between pieces of a multiple selection included.
    if (selectionExport && doc.Selection && doc.Selection->Count() > 0 &&
        !IsCaretOnly(*doc.Selection)) {
        int32_t first = doc.Selection->Item(0).Start.Paragraph;
        int32_t last = first;
        for (int32_t i = 0; i < doc.Selection->Count(); ++i) {
            first = std::min(first, doc.Selection->Item(i).Start.Paragraph);
            last = std::max(last, doc.Selection->Item(i).End.Paragraph);
        }
        return { { first, last } };
    }
    std::vector<std::pair<int32_t, int32_t>> ranges;
    // Otherwise the main text and both note stories; an empty story's range runs backwards and
    // adds nothing.
    for (const int32_t story : { siMainText, siFootnotes, siEndnotes })
        ranges.emplace_back(doc.StoryFirst(story), doc.StoryLast(story));
    return ranges;
}

std::optional<std::string> WebPageFileName(TDoc& doc, bool selectionExport)
{
    if (selectionExport) {
        // The clip folder is emptied each time, so it holds only this page and its pictures.
        const std::string folder = HtmlClipFolder();
        DeleteDirectoryTree(folder);
        ForceDirectories(folder);
        return folder + "clip.htm";
    }
    std::string name = doc.FileName;
    // With lsUseDocFolder the name keeps only its file part and moves into the documents folder;
    // no answer from the dialog cancels.
    if ((GetOptions().LoadSave.Flags & TLoadSaveOptions::lsUseDocFolder) != 0)
        name = GetDocumentsFolder() + ExtractFileName(name);
    name = ChangeFileExt(name, ".htm");
    return GetDocumentDialogServices().ShowSaveWebPageDialog(name);
}

} // namespace

std::string HtmlClipFolder()
{
    return GetTempFolder() + "KyvHTMLClip/";
}

void NameWebPictures(TDoc& doc, const std::string& folder, THtmlPageInputs& page)
{
    const bool selectionExport = IsSelectionExport();
    // A selection export prefixes the tick count, so at tick 5000 the first PNG is
    // "Img5000000001.png".
    TPictureNamer namer(folder, selectionExport ? std::to_string(TickCount()) : std::string());

    const std::string& background = GetOptions().SaveAsWeb.BackgroundImage;
    std::error_code error;
    // The background takes key 0 and the first name, with its own extension lower-cased, and only
    // when it is an existing regular file.
    if (!background.empty() && fs::is_regular_file(background, error))
        page.PictureNames[0] = namer.Next(LowerAscii(ExtractFileExt(background)));

    const int32_t count = doc.ParCount();
    for (const auto& [first, last] : PictureParagraphs(doc, selectionExport)) {
        for (int32_t i = std::max(first, 0); i <= last && i < count; ++i) {
            const TPar& par = *doc.Paragraphs[static_cast<size_t>(i)];
            const int32_t listId = par.Format[TParAttr::List];
            if (listId != 0 && listId != NotSet) {
                if (const TAutoList* list = doc.ListById(listId)) {
                    const TListLevel* level = list->Level(par.Format[TParAttr::ListLevel]);
                    if (level)
                        NameObject(level->PictureBullet, namer, page);
                }
            }
            // Pictures and OLE objects are found by the tag's value; one object shown in several
            // places keeps one name.
            for (const TStreamItem& item : TStreamItems(par))
                if (item.IsTag() &&
                    (item.Tag.Kind == tkPicture || item.Tag.Kind == tkOleObject))
                    NameObject(doc.ObjectById(item.Tag.Value), namer, page);
        }
    }
}

bool WriteWebPage(TDoc& doc, const TWebPageTexts& texts)
{
    const std::string& fileName = texts.FileName;
    THtmlPageInputs page;
    // With a separate folder, "report.htm" keeps its pictures in "report_files/" beside it.
    if (GetOptions().SaveAsWeb.SeparateFolder != 0)
        page.PictureFolder = fs::path(fileName).stem().string() + "_files/";
    std::string folder = ExtractFilePath(fileName);
    if (folder.empty())
        folder = GetCurrentFolder();
    // When the namer runs out of names the page is not written.
    try {
        NameWebPictures(doc, folder + page.PictureFolder, page);
    } catch (const std::runtime_error&) {
        return false;
    }
    // The page's texts are not the document's properties: those come back afterwards.
    const std::array<std::u16string, 3> own { doc.Title, doc.Keywords, doc.Author };
    const TScopeGuard restore([&doc, &own] {
        doc.Title = own[0];
        doc.Keywords = own[1];
        doc.Author = own[2];
    });
    doc.Title = texts.Title;
    doc.Keywords = texts.Keywords;
    doc.Author = texts.Author;
    // The page inputs give the writer the picture names and folder; only TSaveResult::Saved counts
    // as success.
    return doc.SaveToNamedFile(fileName, true, &page) == TDoc::TSaveResult::Saved;
}

std::string PreviewWebPage(TDoc& doc, const TWebPageTexts& page)
{
    // The new folder is made before the last one goes, so that the browser, which may
    // still show the last preview, never gets the same address with other contents.
    static std::string previousFolder;
    // previousFolder lives across calls; when no folder can be made the last one is still deleted
    // and nothing is written.
    const std::string folder = CreateTempSubfolder();
    if (!previousFolder.empty())
        DeleteDirectoryTree(previousFolder);
    previousFolder = folder;
    if (folder.empty())
        return {};
    TWebPageTexts preview = page;
    preview.FileName = folder + "/" + ExtractFileName(page.FileName);
    if (!WriteWebPage(doc, preview))
        return {};
    // The page was written here and now: no question whether the file can be trusted.
    GetLinkOpener().OpenFile(Utf8ToWide(preview.FileName));
    return preview.FileName;
}

void SaveAsWebPage(TDoc& doc)
{
    // Held until the function returns, so notes stay continuous through the dialog as well as the
    // writing.
    const TContinuousNotes notes(doc);
    const bool selectionExport = IsSelectionExport();
    const std::optional<std::string> chosen = WebPageFileName(doc, selectionExport);
    if (!chosen)
        return;

    TSaveAsWebOptions& options = GetOptions().SaveAsWeb;
    // kept is what a cancelled dialog or a selection export puts back; a saved dialog's changes
    // stay.
    const TSaveAsWebOptions kept = options;
    TWebPageTexts page;
    page.FileName = *chosen;
    // The page's title comes from the document's first line with control characters cleaned out.
    page.Title = Utf8ToWide(doc.NameFromFirstLine({}, TCleanChars::ControlsOnly));
    page.Keywords = Utf8ToWide(options.Keywords);
    page.Author = Utf8ToWide(options.Author);
    // The clipboard's copy has no background and keeps its pictures beside the page.
    if (selectionExport) {
        const TScopeGuard restore([&options, &kept] { options = kept; });
        options.BackgroundColor = TSaveAsWebOptions::NoBackground;
        options.BackgroundImage.clear();
        options.SeparateFolder = 0;
        WriteWebPage(doc, page);
        return;
    }
    // False, when the dialog is cancelled or absent, puts the options back.
    if (!GetPublishingDialogServices().ShowSaveAsWebDialog(doc, page)) {
        options = kept;
        return;
    }
    WriteWebPage(doc, page);
}
