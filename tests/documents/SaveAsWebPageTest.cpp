/*
 * Tests exporting a document as a web page: picture names in text order that step over files
 * already there, the optional pictures folder, footnote numbering during the export, form changes
 * kept or dropped, the file dialog's proposed name, the clipboard copy and previews. The fixture
 * installs two dialog doubles. The file dialog records each proposed name and answers with Chosen;
 * the form runs Script on the document and page texts and answers with Answer. It resets the
 * shared web options in its constructor and restores the saved copy in its destructor. Each test
 * sets Chosen before calling SaveAsWebPage, because an empty Chosen ends the save at the file
 * dialog and the form is never shown.
 */
#include "documents/SaveAsWebPage.h"

#include "commands/CommandManager.h"
#include "documents/DocumentDialogServices.h"
#include "documents/PublishingDialogServices.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "imaging/JpegImage.h"
#include "imaging/PngImage.h"
#include "io/HtmlWriter.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Section.h"
#include "platform/TickCount.h"
#include "support/Hex.h"
#include "support/IsolatedUserFolders.h"
#include "support/LinkTestDoubles.h"
#include "support/PictureFiles.h"
#include "support/RecordedMessages.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened yields an empty string, so checks on
// it fail instead of throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}


// A 2x2, 24-bit bitmap with one pixel set, the source of both the PNG and the JPEG picture.
TBitmap SmallBitmap()
{
    TBitmap bitmap;
    bitmap.SetSize(2, 2, TPixelFormat::pf24bit);
    bitmap.SetPixel(0, 0, 0xFF0000);
    return bitmap;
}

// Builds an RTF picture group with a 300-twip goal size and the bytes in hex, e.g. blip "pngblip"
// gives "{\pict\pngblip\picwgoal300\pichgoal300 " followed by the hex digits and "}".
std::string PictureGroup(const char* blip, const std::vector<uint8_t>& bytes)
{
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return std::string("{\\pict\\") + blip + "\\picwgoal300\\pichgoal300 " + Hex(data) + "}";
}

std::vector<uint8_t> PngBytes()
{
    return PngFileBytes(SmallBitmap());
}

// Encodes the bitmap as JPEG through a memory stream and takes the stream's bytes.
std::vector<uint8_t> JpegBytes()
{
    TJPEGImage jpeg;
    jpeg.Assign(SmallBitmap());
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return stream.TakeBytes();
}

// A document with a PNG and a JPEG picture, and a footnote.
const std::string PicturesRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Report text" +
    PictureGroup("pngblip", PngBytes()) + " and " + PictureGroup("jpegblip", JpegBytes()) +
    "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Note.}\\par}";

// The web-page save dialog: records the proposed name and answers with Chosen.
class TWebPageFileDialog : public TDocumentDialogServices
{
public:
    // Appends on every call, so tests can check both what was proposed and whether the dialog was
    // shown at all.
    std::optional<std::string> ShowSaveWebPageDialog(const std::string& proposedName) override
    {
        Proposed.push_back(proposedName);
        return Chosen;
    }

    std::optional<std::string> Chosen;
    std::vector<std::string> Proposed;
};

// The form: runs the script on what it is handed, then answers.
class TScriptedWebForm : public TPublishingDialogServices
{
public:
    // Shown counts calls even without a Script; the Script may change the options or the page
    // texts before the answer is given, and an Answer of false stands for cancelling the form.
    bool ShowSaveAsWebDialog(TDoc& doc, TWebPageTexts& page) override
    {
        ++Shown;
        if (Script)
            Script(doc, page);
        return Answer;
    }

    std::function<void(TDoc&, TWebPageTexts&)> Script;
    bool Answer { true };
    int Shown { 0 };
};

class SaveAsWebPageTest : public ::testing::Test
{
protected:
    // Members are constructed before this body runs, so Users already isolates the user folders
    // and m_savedOptions already holds the options as they were before these resets. Clearing
    // lsUseDocFolder makes the save dialog propose names in the document's own folder, which the
    // first test checks.
    SaveAsWebPageTest()
    {
        ClearTempFolderCache();
        SetDocumentDialogServices(&FileDialog);
        SetPublishingDialogServices(&Form);
        GetOptions().SaveAsWeb = TSaveAsWebOptions {};
        GetOptions().SaveAsWeb.Author = "Stored author";
        GetOptions().LoadSave.Flags &= static_cast<uint16_t>(~TLoadSaveOptions::lsUseDocFolder);
        fs::create_directories(Folder);
    }
    // The global dialog hooks are cleared first because FileDialog and Form are destroyed right
    // after this body and must not stay registered.
    ~SaveAsWebPageTest() override
    {
        SetPublishingDialogServices(nullptr);
        SetDocumentDialogServices(nullptr);
        GetOptions() = m_savedOptions;
        ClearTempFolderCache();
    }

    // ASSERT_TRUE in a void helper only leaves this helper, not the test. FileName is set after
    // loading because a document opened from memory has no name, and the proposed page name
    // "Report.htm" is taken from it.
    void Open(const std::string& rtf)
    {
        TDocOpeningOptions options;
        options.Source = TDocOpeningOptions::osMemory;
        options.Format = fmtRtf;
        options.Data = reinterpret_cast<const uint8_t*>(rtf.data());
        options.Length = rtf.size();
        ASSERT_TRUE(Doc.OpenDocument(options));
        Doc.FileName = Folder + "Report.rtf";
    }

    IsolatedUserFolders Users;
    TRecordedMessages Messages;
    // Ends with "/" so file names can be appended directly; it relies on Users being declared, and
    // so constructed, above it.
    const std::string Folder { Users.Root().File("web") + "/" };
    TWebPageFileDialog FileDialog;
    TScriptedWebForm Form;
    TDoc Doc;

private:
    // Declared last but still initialised before the constructor body, so it captures the options
    // before they are reset.
    TOptions m_savedOptions { GetOptions() };
};

} // namespace

// Both picture names follow the text order, where the PNG comes before the JPEG. With a separate
// folder the pictures and their src paths go under "Report_files/". When Img000001.png already
// exists, numbering steps over it: PNG gets 000002 and JPEG 000003, and the existing file keeps
// "keep".
TEST_F(SaveAsWebPageTest, NamesPicturesInTextOrderPassingOverTakenNames)
{
    Open(PicturesRtf);
    struct TCase
    {
        bool SeparateFolder;
        bool NameTaken;
        const char* Folder;
        const char* Png;
        const char* Jpeg;
    };
    const TCase cases[] = {
        { true, false, "Report_files/", "Img000001.png", "Img000002.jpg" },
        { false, false, "", "Img000001.png", "Img000002.jpg" },
        { false, true, "", "Img000002.png", "Img000003.jpg" },
    };
    for (const TCase& c : cases) {
        // The folder is emptied on every pass so files from the previous case do not count as
        // taken names.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        if (c.NameTaken)
            std::ofstream(Folder + "Img000001.png") << "keep";
        GetOptions().SaveAsWeb.SeparateFolder = c.SeparateFolder ? 1 : 0;
        FileDialog.Chosen = Folder + "Report.htm";

        SaveAsWebPage(Doc);

        const std::string page = ReadFile(Folder + "Report.htm");
        const std::string pictures = Folder + c.Folder;
        EXPECT_TRUE(Has(page, std::string("src=\"") + c.Folder + c.Png)) << page;
        EXPECT_TRUE(Has(page, std::string("src=\"") + c.Folder + c.Jpeg)) << page;
        // Bytes 1 to 3 of a PNG file's signature spell "PNG"; a JPEG file starts with the bytes FF
        // D8.
        EXPECT_EQ(ReadFile(pictures + c.Png).substr(1, 3), "PNG");
        EXPECT_EQ(ReadFile(pictures + c.Jpeg).substr(0, 2), "\xFF\xD8");
        if (c.NameTaken) {
            EXPECT_EQ(ReadFile(Folder + "Img000001.png"), "keep");
        }
    }
    // The document itself is untouched by the export.
    EXPECT_EQ(Doc.FileName, Folder + "Report.rtf");
    // front() is the name proposed in the first case; every case proposes the same one.
    EXPECT_EQ(FileDialog.Proposed.front(), Folder + "Report.htm");
}

// The background image is numbered before the document's pictures, and its upper-case ".PNG"
// becomes "Img000001.png". The document's pictures then take 000002 and 000003.
TEST_F(SaveAsWebPageTest, TheBackgroundPictureIsNamedFirstWithItsOwnExtension)
{
    Open(PicturesRtf);
    const std::string background = Users.Root().File("Paper.PNG");
    {
        std::ofstream out(background, std::ios::binary);
        const std::vector<uint8_t> png = PngBytes();
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    GetOptions().SaveAsWeb.BackgroundImage = background;
    THtmlPageInputs page;
    // Called directly, so only the names are computed and nothing is written; PictureNames maps a
    // picture id to its file name, with id 0 for the background.
    NameWebPictures(Doc, Folder, page);
    ASSERT_EQ(page.PictureNames.size(), 3u);
    EXPECT_EQ(page.PictureNames[0], "Img000001.png");
    std::vector<std::string> names;
    // Skipping id 0 leaves the two document pictures in the map's order.
    for (const auto& [id, name] : page.PictureNames)
        if (id != 0)
            names.push_back(name);
    EXPECT_EQ(names, std::vector<std::string>({ "Img000002.png", "Img000003.jpg" }));
}

// During the export every section's footnotes number on (Restart 0) instead of restarting, and
// afterwards the stored setting of 2 is back, whether the form saved or was cancelled.
TEST_F(SaveAsWebPageTest, NotesNumberOnForThePageAndTheSettingComesBack)
{
    Open(PicturesRtf);
    for (auto& section : Doc.Sections)
        section->FootnoteSettings.Restart = 2; // each page
    for (const bool save : { true, false }) {
        // Reset to -1 on each pass, so a form that was never shown fails the check below instead
        // of passing on the previous pass's value.
        int32_t duringExport = -1;
        Form.Script = [&duringExport](TDoc& doc, TWebPageTexts&) {
            duringExport = doc.Sections.front()->FootnoteSettings.Restart;
        };
        Form.Answer = save;
        FileDialog.Chosen = Folder + "Report.htm";
        SaveAsWebPage(Doc);
        EXPECT_EQ(duringExport, 0);
        EXPECT_EQ(Doc.Sections.front()->FootnoteSettings.Restart, 2);
    }
}

// The cancel pass runs first, so "before" in the save pass still holds the fixture's options.
// Cancelling restores every option the form changed; saving keeps them. The proposed title comes
// from the text up to the first full stop, not from the document's own "Own title".
TEST_F(SaveAsWebPageTest, CancelDropsWhatTheFormChangedAndSaveKeepsIt)
{
    Open("{\\rtf1\\ansi\\deff0{\\info{\\title Own title}}\\f0 First line. More\\par}");
    const std::u16string ownTitle = Doc.Title;
    for (const bool save : { false, true }) {
        // Removed on each pass so the existence check reflects only this pass.
        fs::remove(Folder + "Page.htm");
        const TSaveAsWebOptions before = GetOptions().SaveAsWeb;
        std::u16string proposedTitle;
        Form.Script = [&proposedTitle](TDoc&, TWebPageTexts& page) {
            proposedTitle = page.Title;
            TSaveAsWebOptions& options = GetOptions().SaveAsWeb;
            options.Keywords = "changed words";
            options.Author = "Changed author";
            options.SeparateFolder = 0;
            options.BackgroundColor = 0x0000FF;
            options.BackgroundImage = "/nowhere/picture.png";
            page.Title = u"Web title";
        };
        Form.Answer = save;
        FileDialog.Chosen = Folder + "Page.htm";
        SaveAsWebPage(Doc);

        EXPECT_EQ(proposedTitle, u"First line");
        const TSaveAsWebOptions& after = GetOptions().SaveAsWeb;
        EXPECT_EQ(after.Keywords, save ? "changed words" : before.Keywords);
        EXPECT_EQ(after.Author, save ? "Changed author" : before.Author);
        EXPECT_EQ(after.SeparateFolder, save ? 0 : before.SeparateFolder);
        EXPECT_EQ(after.BackgroundColor, save ? 0x0000FF : before.BackgroundColor);
        EXPECT_EQ(fs::exists(Folder + "Page.htm"), save);
        // The page's title goes into the page, not into the document's properties.
        if (save) {
            EXPECT_TRUE(Has(ReadFile(Folder + "Page.htm"), "<title>Web title</title>"));
        }
        EXPECT_EQ(Doc.Title, ownTitle);
    }
}

// With lsUseDocFolder set, the proposal is the documents folder plus the name taken from the
// document. An empty Chosen cancels, and then the form is never shown.
TEST_F(SaveAsWebPageTest, TheFileDialogStartsAtTheDocumentsFolderWhenAskedAndCancelEnds)
{
    Open("{\\rtf1\\ansi Text\\par}");
    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsUseDocFolder;
    FileDialog.Chosen.reset();
    SaveAsWebPage(Doc);
    ASSERT_EQ(FileDialog.Proposed.size(), 1u);
    EXPECT_EQ(FileDialog.Proposed[0], GetDocumentsFolder() + "Report.htm");
    EXPECT_EQ(Form.Shown, 0);
}

// With cfCopyingToMemory set, neither dialog is shown. The page goes to clip.htm in the HTML clip
// folder with fragment markers and no bgcolor, even though a background colour is set, and any
// files from an earlier copy are removed. The options come back unchanged.
TEST_F(SaveAsWebPageTest, TheClipboardCopyIsWrittenWithoutDialogsOrBackground)
{
    Open(PicturesRtf);
    TCommandManager commands;
    SetCommandManager(&commands);
    // Fixes the tick count the code reads during the copy, so the literal picture name checked
    // below does not vary between runs; the guard removes the tick source and the command manager
    // even if the test leaves early.
    SetTickCountSource([] { return int64_t(1000); });
    const TScopeGuard reset([] {
        SetTickCountSource(nullptr);
        SetCommandManager(nullptr);
    });
    commands.Flags |= TCommandManager::cfCopyingToMemory;
    TSaveAsWebOptions& options = GetOptions().SaveAsWeb;
    options.BackgroundColor = 0x0000FF;
    options.SeparateFolder = 1;
    const TSaveAsWebOptions before = options;
    // What an earlier copy left goes.
    fs::create_directories(HtmlClipFolder());
    std::ofstream(HtmlClipFolder() + "old.png") << "old";

    SaveAsWebPage(Doc);

    EXPECT_TRUE(FileDialog.Proposed.empty());
    EXPECT_EQ(Form.Shown, 0);
    const std::string page = ReadFile(HtmlClipFolder() + "clip.htm");
    EXPECT_TRUE(Has(page, "<!--StartFragment-->")) << page;
    EXPECT_FALSE(Has(page, "bgcolor")) << page;
    EXPECT_TRUE(fs::exists(HtmlClipFolder() + "Img1000000001.png"));
    EXPECT_FALSE(fs::exists(HtmlClipFolder() + "old.png"));
    EXPECT_EQ(options.BackgroundColor, before.BackgroundColor);
    EXPECT_EQ(options.SeparateFolder, before.SeparateFolder);
}

// Each preview writes the page into a new folder and deletes the previous one. The page keeps the
// chosen file's name but is never written to the chosen folder, and desktop.Opener records one
// open per preview.
TEST_F(SaveAsWebPageTest, EachPreviewGetsAFreshFolderAndTheLastOneGoes)
{
    Open("{\\rtf1\\ansi Text\\par}");
    TLinkTestDoubles desktop;
    TWebPageTexts page;
    page.FileName = Folder + "Report.htm";
    const std::string first = PreviewWebPage(Doc, page);
    const std::string second = PreviewWebPage(Doc, page);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(ExtractFilePath(first), ExtractFilePath(second));
    EXPECT_FALSE(fs::exists(ExtractFilePath(first)));
    EXPECT_EQ(ExtractFileName(second), "Report.htm");
    EXPECT_TRUE(Has(ReadFile(second), "<p>Text</p>"));
    EXPECT_EQ(desktop.Opener.Opened.size(), 2u);
    EXPECT_FALSE(fs::exists(Folder + "Report.htm"));
}
