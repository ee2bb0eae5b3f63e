/*
 * Tests the templates folder and template loading. It covers where the folder lives, writing the
 * built-in templates from resources without overwriting the user's files, exact matching of
 * built-in paths, and opening a template with fallbacks to built-in Normal content under the
 * requested name. It also covers the format a new document takes, the template list, and changing
 * a template's defaults after a question. SetUp and TearDown clear the program-folder cache and
 * the dispatcher's TemplatesFolder, so each test resolves the folder afresh inside its isolated
 * user folders. NormalFont resolves the Normal style to a registered font name, which the tests
 * use to tell built-in content from the user's own.
 */
#include "documents/Templates.h"

#include "documents/DocDispatcher.h"
#include "foundation/CommandLine.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Resources.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/FontManager.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent folders first, so nested names such as "Sub/Invoice.rtf" can be written.
void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Empty when the resource cannot be loaded.
std::string ResourceText(std::string_view name)
{
    const auto data = LoadResourceData(name, "DOCTEMPLATE");
    return data ? std::string(data->begin(), data->end()) : std::string();
}

// The font name of the document's Normal style.
std::string NormalFont(const TDoc& doc)
{
    // A document without a Normal style, or whose font is not registered, gives an empty name.
    const int32_t normal = doc.Styles->IndexOfName("Normal");
    if (normal < 0)
        return {};
    TCharFormat format;
    ResolveStyleFormat((*doc.Styles)[normal], &format, nullptr, 0);
    const TRegFont* font = GetFontManager().RegFont(format[TCharAttr::Font]);
    return font ? font->Name : std::string();
}

// A fresh user data folder with the templates folder in it, and every message recorded.
class Templates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearProgramFolderCache();
        GetDocDispatcher().TemplatesFolder.clear();
        // Resolving the folder here also stores it in the dispatcher, which the first test checks.
        Folder = GetTemplatesFolder();
    }
    void TearDown() override
    {
        GetDocDispatcher().TemplatesFolder.clear();
        ClearProgramFolderCache();
    }

    IsolatedUserFolders Users;
    TRecordedMessages Messages;
    std::string Folder;
};

} // namespace

TEST_F(Templates, TheFolderLivesInTheUsersDataFolder)
{
    EXPECT_EQ(Folder, Users.Data() + "/Pelorind/Templates/");
    EXPECT_EQ(GetDocDispatcher().TemplatesFolder, Folder);
}

// Normal.rtf and "Duvave Zidu.rtf" are both written from the NORMAL resource and Plain.rtf from
// PLAIN. A second install keeps the user's own Normal.rtf, rewrites only the deleted Plain.rtf,
// and reports nothing.
TEST_F(Templates, MissingBuiltinsAreWrittenAndTheUsersOwnAreKept)
{
    std::filesystem::remove_all(Folder);
    InstallBuiltinTemplates();
    EXPECT_EQ(ReadFile(Folder + "Normal.rtf"), ResourceText("NORMAL"));
    EXPECT_EQ(ReadFile(Folder + "Plain.rtf"), ResourceText("PLAIN"));
    EXPECT_EQ(ReadFile(Folder + "Duvave Zidu.rtf"), ResourceText("NORMAL"));
    EXPECT_TRUE(ResourceText("PLAIN").starts_with("{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}"));

    const std::string mine = "{\\rtf1\\ansi{\\fonttbl{\\f0 Georgia;}}\\f0 mine\\par}";
    WriteFile(Folder + "Normal.rtf", mine);
    std::filesystem::remove(Folder + "Plain.rtf");
    InstallBuiltinTemplates();
    EXPECT_EQ(ReadFile(Folder + "Normal.rtf"), mine);
    EXPECT_EQ(ReadFile(Folder + "Plain.rtf"), ResourceText("PLAIN"));
    EXPECT_TRUE(Messages.Texts().empty());
}

TEST_F(Templates, NothingIsWrittenWhenSettingsAreNotToBeSaved)
{
    const std::vector<std::string> arguments = GetCommandLineArguments();
    // "-dss" stops the install from writing anything, not even the folder; the original arguments
    // are put back right after the call.
    SetCommandLineArguments({ "-dss" });
    InstallBuiltinTemplates();
    SetCommandLineArguments(arguments);
    EXPECT_FALSE(std::filesystem::exists(Folder));
}

// Only the exact built-in file names directly in the folder match; a different case, a subfolder,
// a bare name, another file or the folder itself do not.
TEST_F(Templates, BuiltinPathsCompareExactly)
{
    for (const char* name : { "Normal.rtf", "Plain.rtf", "Duvave Zidu.rtf" })
        EXPECT_TRUE(IsBuiltinTemplatePath(Folder + name)) << name;
    for (std::string path : { Folder + "normal.rtf", Folder + "Sub/Normal.rtf",
                              std::string("Normal.rtf"), Folder + "Letter.rtf", Folder })
        EXPECT_FALSE(IsBuiltinTemplatePath(path)) << path;
}

// An empty name opens Normal.rtf from disk, with its Arial Normal style. When a document with that
// file name is open in the dispatcher, OpenTemplate hands back that very document instead of
// loading another, and the test pops it again.
TEST_F(Templates, AnEmptyNameGivesNormalAndAnOpenNormalIsUsedAsItIs)
{
    InstallBuiltinTemplates();
    TTemplateDoc fromFile = OpenTemplate("");
    ASSERT_NE(fromFile.Doc, nullptr);
    EXPECT_FALSE(fromFile.IsOpenDocument());
    EXPECT_EQ(fromFile.Doc->FileName, Folder + "Normal.rtf");
    EXPECT_EQ(NormalFont(*fromFile.Doc), "Arial");

    TDocDispatcher& dispatcher = GetDocDispatcher();
    auto open = std::make_unique<TDoc>(TDocVisibility::Hidden);
    open->FileName = Folder + "Normal.rtf";
    TDoc* openDoc = open.get();
    dispatcher.Documents.push_back(std::move(open));
    TTemplateDoc fromWindow = OpenTemplate("Normal.rtf");
    EXPECT_EQ(fromWindow.Doc, openDoc);
    EXPECT_TRUE(fromWindow.IsOpenDocument());
    dispatcher.Documents.pop_back();
    EXPECT_TRUE(Messages.Texts().empty());
}

// A deleted built-in is reopened from its resource under its own path without any message; Plain
// keeps its Courier New Normal style.
TEST_F(Templates, DeletedBuiltinsComeBackSilently)
{
    InstallBuiltinTemplates();
    const struct
    {
        const char* Name;
        const char* Font;
    } cases[] = { { "Plain.rtf", "Courier New" },
                  { "Normal.rtf", "Arial" },
                  { "Duvave Zidu.rtf", "Arial" } };
    for (const auto& c : cases) {
        std::filesystem::remove(Folder + c.Name);
        TTemplateDoc doc = OpenTemplate(c.Name);
        ASSERT_NE(doc.Doc, nullptr) << c.Name;
        EXPECT_EQ(doc.Doc->FileName, Folder + c.Name);
        EXPECT_EQ(NormalFont(*doc.Doc), c.Font) << c.Name;
    }
    EXPECT_TRUE(Messages.Texts().empty());
}

// A missing template gives one "Cannot open file" message and an owned document under the
// requested path, filled from the built-in Normal (Arial, with Heading 1) rather than the user's
// Georgia Normal.
TEST_F(Templates, AMissingTemplateFallsBackToNormalUnderItsOwnName)
{
    InstallBuiltinTemplates();
    const std::string users = "{\\rtf1\\ansi{\\fonttbl{\\f0 Georgia;}}{\\stylesheet{\\s0\\f0 "
                              "Normal;}}\\f0 mine\\par}";
    WriteFile(Folder + "Normal.rtf", users);

    TTemplateDoc letter = OpenTemplate("Letters/Letter.rtf");
    ASSERT_EQ(Messages.Texts().size(), 1u);
    EXPECT_EQ(Messages.Texts()[0], "Cannot open file \"" + Folder + "Letters/Letter.rtf\".");
    ASSERT_NE(letter.Owned, nullptr);
    EXPECT_EQ(letter.Doc->FileName, Folder + "Letters/Letter.rtf");
    // The built-in content, not the user's Normal.
    EXPECT_EQ(NormalFont(*letter.Doc), "Arial");
    EXPECT_GE(letter.Doc->Styles->IndexOfName("Heading 1"), 0);

    // Storing a changed default there creates the requested template and leaves the
    // user's Normal alone.
    std::filesystem::create_directories(Folder + "Letters");
    TDocSavingOptions saving;
    saving.Range = letter.Doc->GetMainTextRange();
    ASSERT_TRUE(letter.Doc->SaveToFile(saving));
    EXPECT_TRUE(std::filesystem::exists(Folder + "Letters/Letter.rtf"));
    EXPECT_EQ(ReadFile(Folder + "Normal.rtf"), users);
}

// Both a relative name climbing out and an absolute path elsewhere end up as "Escaped.rtf"
// directly in the templates folder.
TEST_F(Templates, ANameLeadingOutOfTheFolderStaysInIt)
{
    for (const std::string& name :
         { std::string("../../Escaped.rtf"), Users.Home() + "/Escaped.rtf" }) {
        TTemplateDoc escaped = OpenTemplate(name);
        ASSERT_NE(escaped.Doc, nullptr) << name;
        EXPECT_EQ(escaped.Doc->FileName, Folder + "Escaped.rtf");
    }
}

TEST_F(Templates, AnUnreadableTemplateFallsBackUnderItsOwnName)
{
    InstallBuiltinTemplates();
    // Starts like a zip package but is not one, so reading it fails and the built-in Normal
    // content is used under the template's own name.
    WriteFile(Folder + "Broken.docx", "PK\3\4 not a package");
    TTemplateDoc broken = OpenTemplate("Broken.docx");
    ASSERT_NE(broken.Doc, nullptr);
    EXPECT_EQ(broken.Doc->FileName, Folder + "Broken.docx");
    EXPECT_EQ(NormalFont(*broken.Doc), "Arial");
}

// With no template named, the requested format decides the content and the extension: RTF and
// encrypted get Arial with headings, plain text gets Courier New without, and the document is
// never named inside the templates folder.
TEST_F(Templates, NewDocumentsTakeTheFormatsOfTheirTemplate)
{
    InstallBuiltinTemplates();
    const struct
    {
        int32_t Format;
        const char* Font;
        const char* Extension;
        bool Headings;
    } cases[] = { { fmtRtf, "Arial", ".rtf", true },
                  { fmtPlainText, "Courier New", ".txt", false },
                  { fmtEncrypted, "Arial", ".cod", true } };
    for (const auto& c : cases) {
        TDoc doc(TDocVisibility::Hidden);
        ASSERT_TRUE(LoadFromTemplate(doc, "", c.Format, false)) << c.Format;
        EXPECT_EQ(doc.FormatCode, c.Format);
        EXPECT_EQ(NormalFont(doc), c.Font) << c.Format;
        EXPECT_EQ(doc.Styles->IndexOfName("Heading 1") >= 0, c.Headings) << c.Format;
        EXPECT_TRUE(doc.FileName.ends_with(c.Extension)) << doc.FileName;
        EXPECT_FALSE(doc.FileName.starts_with(Folder)) << doc.FileName;
    }

    // A chosen template gives its own format when that can be saved.
    WriteFile(Folder + "Memo.txt", "memo text\n");
    TDoc memo(TDocVisibility::Hidden);
    // With a template chosen, its own format (plain text) wins over the requested RTF.
    ASSERT_TRUE(LoadFromTemplate(memo, "Memo.txt", fmtRtf, true));
    EXPECT_EQ(memo.FormatCode, fmtPlainText);
    EXPECT_TRUE(memo.FileName.ends_with(".txt")) << memo.FileName;
    EXPECT_TRUE(Messages.Texts().empty());

    // A template that cannot be read gives the built-in content in a format that can
    // hold it, never RTF under the template's ".docx".
    WriteFile(Folder + "Report.docx", "PK\3\4 not a package");
    TDoc report(TDocVisibility::Hidden);
    ASSERT_TRUE(LoadFromTemplate(report, "Report.docx", fmtRtf, true));
    EXPECT_EQ(report.FormatCode, fmtRtf);
    EXPECT_TRUE(report.FileName.ends_with(".rtf")) << report.FileName;
    EXPECT_EQ(NormalFont(report), "Arial");
}

// Files from subfolders and ".docx" are listed, ".odt" is not, and Normal.rtf and Plain.rtf are
// listed even before they exist on disk. After the install, Normal.rtf still appears once and the
// list has five entries.
TEST_F(Templates, TheListHoldsTemplateFilesAndAlwaysTheBuiltins)
{
    WriteFile(Folder + "Sub/Invoice.rtf", "{\\rtf1 x\\par}");
    WriteFile(Folder + "Report.docx", "x");
    WriteFile(Folder + "Draft.odt", "x");
    const std::vector<std::string> list = ListTemplateFiles();
    const std::vector<std::string> expected = { Folder + "Sub/Invoice.rtf", Folder + "Report.docx",
                                                Folder + "Normal.rtf", Folder + "Plain.rtf" };
    EXPECT_EQ(list, expected);

    InstallBuiltinTemplates();
    const std::vector<std::string> installed = ListTemplateFiles();
    EXPECT_EQ(std::count(installed.begin(), installed.end(), Folder + "Normal.rtf"), 1);
    EXPECT_EQ(installed.size(), 5u); // Duvave Zidu.rtf as well
}

TEST_F(Templates, ChangingTheDefaultsOfAMissingTemplateCreatesIt)
{
    InstallBuiltinTemplates();
    const std::string normal = ReadFile(Folder + "Normal.rtf");
    TDefDocTemplates& templates = GetOptions().General.DefDocTemplates;
    const TDefDocTemplates saved = templates;
    templates.DefaultFormat = fmtRtf;
    templates.Templates[0] = "Letters/Letter.rtf";
    int32_t applied = 0;
    const auto largerText = [&applied](TDoc& doc) {
        ++applied;
        (*doc.Styles)[doc.Styles->IndexOfName("Normal")].CharDiffs[TCharAttr::Size] = 40;
    };

    Messages.Answer() = mrNo;
    EXPECT_FALSE(ChangeTemplate("Use these settings?", largerText));
    ASSERT_EQ(Messages.Texts().size(), 1u);
    // The question is the caller's text, two "\r", then a sentence naming only the template's file
    // name, not its subfolder.
    EXPECT_EQ(Messages.Texts()[0], "Use these settings?\r\rThis change will affect all new "
                                   "documents created from the \"Letter.rtf\" template.");
    EXPECT_EQ(applied, 0);

    Messages.Answer() = mrYes;
    EXPECT_TRUE(ChangeTemplate("Use these settings?", largerText));
    EXPECT_EQ(applied, 1);
    EXPECT_NE(ReadFile(Folder + "Letters/Letter.rtf").find("\\fs40"), std::string::npos);
    EXPECT_EQ(ReadFile(Folder + "Normal.rtf"), normal);
    templates = saved;
}

// Templates come first and then open documents. A document whose file is already listed as a
// template and the DuvaveZiduPath entry are left out, so each file appears once.
TEST_F(Templates, OpenDocumentsFollowTheTemplatesOnce)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const size_t opened = dispatcher.Documents.size();
    const auto open = [&dispatcher](const std::string& name) {
        auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
        doc->FileName = name;
        dispatcher.Documents.push_back(std::move(doc));
    };
    open("/home/user/Report.rtf");
    open(Folder + "Normal.rtf");  // a template open in a window is listed once
    open(TDocDispatcher::DuvaveZiduPath); // names no file
    open("/home/user/Letter.docx");
    const std::vector<std::string> list = ListTemplatesAndDocs();
    // The test documents are dropped before checking, so a failed expectation does not leave them
    // in the dispatcher.
    dispatcher.Documents.resize(opened);
    const std::vector<std::string> expected = { Folder + "Normal.rtf", Folder + "Plain.rtf",
                                                "/home/user/Report.rtf",
                                                "/home/user/Letter.docx" };
    EXPECT_EQ(list, expected);
}
