/*
 * Drives batch conversion end to end on real folders: collecting source files by type, accepting
 * the dialog choices, running the conversion, then checking the written files, status texts,
 * messages and remembered options. The fixture gives each test isolated user folders, records
 * message boxes instead of showing them, and answers the saving password by script. It also puts
 * the global options back afterwards, because a run stores its choices there. Choices builds a
 * TBatchConversionChoices from 1-based type tags, and Relative strips the source folder so
 * expected lists stay short.
 */
#include "documents/BatchConversion.h"

#include "foundation/FormatNames.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramPaths.h"
#include "io/SaveDocument.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "support/IsolatedUserFolders.h"
#include "support/RecordedMessages.h"
#include "support/ScriptedSavingPassword.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode. A missing file gives an empty string, which later
    // checks use to see that nothing was written.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string RtfWith(const std::string& text)
{
    // A minimal RTF document with one font and the given text as a single paragraph.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 " + text + "\\par}";
}

// Records the status texts the run shows; the open and save routines show no progress of
// their own meanwhile.
class TStatusRecorder : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    void BeginProgress(int32_t, const std::string& text) override
    {
        Texts.push_back("progress " + text);
    }
    void SetStatusText(const std::string& text) override { Texts.push_back(text); }
    void ClearStatusText() override { Texts.push_back("(cleared)"); }

    std::vector<std::string> Texts;
};

// A source and a destination folder of their own, and the options and messages recorded
// and put back.
class BatchConversion : public ::testing::Test
{
protected:
    BatchConversion()
    {
        fs::create_directories(Source);
    }
    // The main form is unhooked before the options are restored, so no recorder outlives its test.
    ~BatchConversion() override
    {
        SetMainForm(nullptr);
        GetOptions() = m_savedOptions;
    }

    void Write(const std::string& relative, const std::string& text) const
    {
        const fs::path path = Source + relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    TBatchConversionChoices Choices(std::initializer_list<int32_t> tags, bool subfolders,
                                    const char* format, const std::string& destination) const
    {
        TBatchConversionChoices choices;
        // Type tags are 1-based, so tag 1 sets Types[0]; the Rtf to Txt constants below use the
        // same numbering.
        for (const int32_t tag : tags)
            choices.Types[static_cast<size_t>(tag - 1)] = true;
        choices.SourceFolder = Source;
        choices.IncludeSubfolders = subfolders;
        choices.DestinationIndex = BatchDestinationIndex(format);
        choices.DestinationFolder = destination;
        choices.Initialised = true;
        return choices;
    }

    std::vector<std::string> Relative(const std::vector<std::string>& files) const
    {
        std::vector<std::string> relative;
        for (const std::string& file : files)
            relative.push_back(file.substr(0, Source.size()) == Source ? file.substr(Source.size())
                                                                       : file);
        return relative;
    }

    IsolatedUserFolders Users;
    TRecordedMessages Messages;
    TScriptedSavingPassword Passwords { "Harbour-7x" };
    const std::string Source { Users.Root().File("source") + "/" };
    const std::string Destination { Users.Root().File("converted") + "/" };

private:
    TOptions m_savedOptions { GetOptions() };
};

constexpr int32_t Rtf = 1, Doc = 2, Docx = 3, Cod = 5, Txt = 6;

} // namespace

TEST_F(BatchConversion, CollectsByExactExtensionThroughTheTreeSortedWithoutCase)
{
    // The files mix matches and near misses. A second extension after .rtf does not match, an
    // upper-case extension still counts, and a hidden folder is left out even when subfolders are
    // walked.
    for (const char* file : { "B.rtf", "a.rtf", "c.docx", "d.doc", "e.RTF", "notes.rtf.bak",
                              "sub/x.docx", "sub/deeper/F.doc", "sub/e.rtf", ".hidden/g.rtf" })
        Write(file, "x");
    // A link back up the tree must not make the walk endless.
    fs::create_directory_symlink(Source, Source + "sub/loop");

    struct TCase
    {
        std::initializer_list<int32_t> Tags;
        bool Subfolders;
        std::vector<std::string> Expected;
    };
    // Results are sorted without regard to case over the whole relative path, so a.rtf comes
    // before B.rtf and sub/deeper/F.doc before sub/e.rtf. The loop link adds no entries.
    const TCase cases[] = {
        { { Rtf, Doc }, false, { "a.rtf", "B.rtf", "d.doc", "e.RTF" } },
        { { Rtf, Doc },
          true,
          { "a.rtf", "B.rtf", "d.doc", "e.RTF", "sub/deeper/F.doc", "sub/e.rtf" } },
        { { Docx }, true, { "c.docx", "sub/x.docx" } },
        { { Txt }, true, {} },
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> files =
            CollectBatchFiles(Choices(c.Tags, c.Subfolders, "RTF", Destination));
        EXPECT_EQ(Relative(files), c.Expected) << "subfolders " << c.Subfolders;
    }
}

TEST_F(BatchConversion, OkNeedsATypeAndFilesOfIt)
{
    Write("only.docx", "x");
    struct TCase
    {
        std::initializer_list<int32_t> Tags;
        const char* Message;
    };
    // Choosing no type, or a type with no files, each refuses with its own message; the docx file
    // does not count for the doc type.
    const TCase cases[] = {
        { {}, "Please choose at least one document type to convert." },
        { { Doc },
          "The specified source folder does not contain document files of the requested "
          "type." },
    };
    for (const TCase& c : cases) {
        // Messages are cleared per case so each case sees only its own.
        TRecordedMessages::Clear();
        std::vector<std::string> files;
        EXPECT_FALSE(AcceptBatchChoices(Choices(c.Tags, true, "RTF", Destination), files));
        EXPECT_EQ(TRecordedMessages::Texts(), std::vector<std::string>({ c.Message }));
    }
    std::vector<std::string> files;
    // Accepting also fills the list of files to convert.
    EXPECT_TRUE(AcceptBatchChoices(Choices({ Docx }, false, "RTF", Destination), files));
    EXPECT_EQ(Relative(files), std::vector<std::string>({ "only.docx" }));
}

TEST_F(BatchConversion, ConvertsTheTreeKeepingRelativePaths)
{
    Write("a.rtf", RtfWith("Alpha words"));
    Write("sub/b.rtf", RtfWith("Beta words"));
    struct TCase
    {
        const char* Format;
        const char* Extension;
        bool Rich;
    };
    for (const TCase& c : { TCase { "TXT", ".txt", false }, TCase { "RTF", ".rtf", true } }) {
        TStatusRecorder status;
        SetMainForm(&status);
        const TBatchConversionChoices choices = Choices({ Rtf }, true, c.Format, Destination);
        // The recorder is the main form only during the run, so it sees just what the run reports.
        // That is one line per file with its number, the count and the bare file name, then a
        // final clear.
        const TBatchConversionResult result = RunBatchConversion(choices, CollectBatchFiles(choices));
        SetMainForm(nullptr);

        EXPECT_EQ(result.Converted, 2) << c.Format;
        EXPECT_FALSE(result.Stopped);
        const std::string a = ReadFile(Destination + "a" + c.Extension);
        const std::string b = ReadFile(Destination + "sub/b" + c.Extension);
        EXPECT_NE(a.find("Alpha words"), std::string::npos) << a;
        EXPECT_NE(b.find("Beta words"), std::string::npos) << b;
        // Only the RTF run writes rich text; the TXT run writes the same words as plain text.
        EXPECT_EQ(a.starts_with("{\\rtf"), c.Rich) << a;
        EXPECT_EQ(status.Texts, std::vector<std::string>({
                                    "Converting document 1 of 2 (a.rtf) ...",
                                    "Converting document 2 of 2 (b.rtf) ...",
                                    "(cleared)",
                                }));
        // The run leaves batch mode again and stores its format and the subfolder choice in the
        // options.
        EXPECT_EQ(BatchMode, 0);
        EXPECT_EQ(GetOptions().LoadSave.BatchDestinationFormat, c.Format);
        EXPECT_NE(GetOptions().LoadSave.Flags & TLoadSaveOptions::lsBatchIncludeSubfolders, 0);
    }
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(BatchConversion, NeverWritesOverAnotherFileOfTheRun)
{
    Write("a.rtf", RtfWith("From rich text"));
    Write("a.txt", "Plain original");
    Write("b.rtf", RtfWith("Bee"));

    // Into the source folder: a.rtf's text file would be a.txt, a source of the run; a.txt
    // converted onto itself stays allowed.
    TBatchConversionChoices choices = Choices({ Rtf, Txt }, false, "TXT", Source);
    // Sources come in sorted order: a.rtf, a.txt, b.rtf. a.rtf is skipped because its target is
    // another source, so two of three convert and one message names the skipped file.
    TBatchConversionResult result = RunBatchConversion(choices, CollectBatchFiles(choices));
    EXPECT_EQ(ReadFile(Source + "a.txt").find("From rich text"), std::string::npos);
    EXPECT_NE(ReadFile(Source + "a.txt").find("Plain original"), std::string::npos);
    EXPECT_NE(ReadFile(Source + "b.txt").find("Bee"), std::string::npos);
    EXPECT_EQ(result.Skipped, std::vector<std::string>({ Source + "a.rtf" }));
    EXPECT_EQ(result.Converted, 3 - 1);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_NE(TRecordedMessages::Texts()[0].find(Source + "a.rtf"), std::string::npos);

    // Into another folder: a.rtf and a.txt both make converted/a.txt; the second is left.
    TRecordedMessages::Clear();
    fs::remove(Source + "b.txt");
    choices = Choices({ Rtf, Txt }, false, "TXT", Destination);
    // Now a.rtf converts first and takes converted/a.txt, so a.txt, which would write the same
    // file, is the one skipped.
    result = RunBatchConversion(choices, CollectBatchFiles(choices));
    EXPECT_NE(ReadFile(Destination + "a.txt").find("From rich text"), std::string::npos);
    EXPECT_EQ(result.Skipped, std::vector<std::string>({ Source + "a.txt" }));
    EXPECT_EQ(TRecordedMessages::Texts().size(), 1u);
}

TEST_F(BatchConversion, AsksTheEncryptionPasswordOncePerRun)
{
    Write("a.rtf", RtfWith("Alpha"));
    Write("b.rtf", RtfWith("Beta"));
    for (const bool give : { true, false }) {
        fs::remove_all(Destination);
        // The counter and the answer are static on the scripted password, so they are reset for
        // each pass.
        TScriptedSavingPassword::Asked = 0;
        TScriptedSavingPassword::Give = give;
        const TBatchConversionChoices choices = Choices({ Rtf }, false, "COD", Destination);
        const TBatchConversionResult result =
            RunBatchConversion(choices, CollectBatchFiles(choices));
        // COD asks one password for the whole run. Refusing it stops the run before any file is
        // written, so both reads are empty and neither starts with the expected leading bytes.
        EXPECT_EQ(TScriptedSavingPassword::Asked, 1);
        EXPECT_EQ(result.Stopped, !give);
        EXPECT_EQ(result.Converted, give ? 2 : 0);
        for (const char* name : { "a.cod", "b.cod" }) {
            const std::string written = ReadFile(Destination + name);
            EXPECT_EQ(written.starts_with("987D Ttcad"), give) << name;
            EXPECT_EQ(written.find("Alpha"), std::string::npos);
        }
    }
}

TEST_F(BatchConversion, PassesOverFilesDeletedMeanwhile)
{
    Write("a.rtf", RtfWith("Alpha"));
    Write("c.rtf", RtfWith("Gamma"));
    const TBatchConversionChoices choices = Choices({ Rtf }, false, "TXT", Destination);
    const TBatchConversionResult result =
        RunBatchConversion(choices, { Source + "a.rtf", Source + "b.rtf", Source + "c.rtf" });
    EXPECT_EQ(result.Converted, 2);
    EXPECT_FALSE(result.Stopped);
    EXPECT_FALSE(fs::exists(Destination + "b.txt"));
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(BatchConversion, AnEbookThatCannotBeWrittenStopsTheRunWithAMessage)
{
    Write("a.rtf", RtfWith("Alpha"));
    Write("b.rtf", RtfWith("Beta"));
    const TBatchConversionChoices choices = Choices({ Rtf }, false, "EPUB", Destination);
    // The first e-book that cannot be written stops the run with one message naming its target
    // file, and nothing is counted.
    const TBatchConversionResult result = RunBatchConversion(choices, CollectBatchFiles(choices));
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(result.Converted, 0);
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_NE(TRecordedMessages::Texts()[0].find(Destination + "a.epub"), std::string::npos);
}

TEST_F(BatchConversion, TheDialogStartsFromTheOptionsThenKeepsTheLastChoices)
{
    GetOptions().LoadSave.BatchDestinationFormat = "TXT";
    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsBatchIncludeSubfolders;
    TBatchConversionChoices choices;
    // A fresh object is not yet initialised, so the choices come from the options: the stored
    // format, the subfolder flag, and the current folder as source.
    PrepareBatchChoices(choices);
    EXPECT_EQ(BatchDestinationFormats()[static_cast<size_t>(choices.DestinationIndex)].Name,
              std::string("TXT"));
    EXPECT_TRUE(choices.IncludeSubfolders);
    EXPECT_EQ(choices.SourceFolder, GetCurrentFolder());

    // Later uses keep what is there and replace folders that are gone.
    choices.SourceFolder = Source;
    choices.DestinationFolder = Users.Root().File("gone");
    choices.DestinationIndex = 1;
    // Prepared choices keep their source and format index. Only the destination, which does not
    // exist, is replaced by the documents folder.
    PrepareBatchChoices(choices);
    EXPECT_EQ(choices.SourceFolder, Source);
    EXPECT_EQ(choices.DestinationFolder, GetDocumentsFolder());
    EXPECT_EQ(choices.DestinationIndex, 1);

    EXPECT_EQ(BatchDestinationIndex("no such format"), 0);
}

// The list offers the formats that can be written and the e-book, nothing else; a stored
// choice of a format that cannot be written falls back to the first entry.
TEST_F(BatchConversion, OffersOnlyTheFormatsThatCanBeWritten)
{
    std::vector<std::string> offered;
    for (const TBatchDestinationFormat& format : BatchDestinationFormats()) {
        offered.emplace_back(format.Name);
        // Every listed format must be writable, except the e-book entry, which has its own code.
        EXPECT_TRUE(format.Code == BatchEbookFormat || CanWriteFormat(format.Code)) << format.Name;
    }
    for (const char* name : { "RTF", "COD", "TXT", "EPUB" })
        EXPECT_NE(std::find(offered.begin(), offered.end(), name), offered.end()) << name;
    for (const char* name : { "DOC", "DOCX" }) {
        // Whether DOC and DOCX appear follows CanWriteFormat. When they cannot be written, a
        // stored name for them maps to entry 0.
        const bool writable = CanWriteFormat(FormatIndexOfName(name));
        EXPECT_EQ(std::find(offered.begin(), offered.end(), name) != offered.end(), writable)
            << name;
        if (!writable) {
            EXPECT_EQ(BatchDestinationIndex(name), 0) << name;
        }
    }
}

TEST_F(BatchConversion, MakesNoBackupsAndAsksNoQuestions)
{
    const std::string backups = Users.Root().File("backups") + "/";
    const std::string savedFolder = GetOptionsHolder().BackupFolder;
    GetOptionsHolder().BackupFolder = backups;
    // Backups are switched on and pointed at a folder of the test, so any backup the run made
    // would show up there.
    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsCreateBackups;
    Write("a.rtf", RtfWith("Alpha"));
    // Not text in any format: outside a batch the open routine would ask about it.
    Write("b.rtf", std::string("\x01\x02\x00\x03 binary", 11));

    const TBatchConversionChoices choices = Choices({ Rtf }, false, "RTF", Source);
    const TBatchConversionResult result = RunBatchConversion(choices, CollectBatchFiles(choices));
    GetOptionsHolder().BackupFolder = savedFolder;

    EXPECT_EQ(result.Converted, 2);
    // The streamed front() is only evaluated when the expectation fails, that is, when there is a
    // message to show.
    EXPECT_TRUE(TRecordedMessages::Texts().empty()) << TRecordedMessages::Texts().front();
    // Converting a.rtf onto itself must still create no backup; the folder need not even exist.
    EXPECT_TRUE(!fs::exists(backups) || fs::is_empty(backups));
    EXPECT_NE(ReadFile(Source + "a.rtf").find("Alpha"), std::string::npos);
}
