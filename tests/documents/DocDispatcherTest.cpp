#include "documents/DocDispatcher.h"

#include "FakeDocWindows.h"
#include "documents/DocFormats.h"
#include "documents/DocumentDialogServices.h"
#include "editing/OperationRequests.h"
#include "foundation/Abort.h"
#include "foundation/CommandLine.h"
#include "foundation/IniFile.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ScopeGuard.h"
#include "io/Encryption.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/Par.h"
#include "support/IsolatedUserFolders.h"
#include "support/PictureFiles.h"
#include "support/ScriptedSavingPassword.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_messages;
int32_t g_answer = mrCancel;

int32_t Present(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back(text);
    return g_answer;
}

class DocDispatcherTest : public ::testing::Test
{
protected:
    DocDispatcherTest()
    {
        GetOptions() = TOptions();
        SetMessagePresenter(Present);
        g_messages.clear();
        g_answer = mrCancel;
        dispatcher.WindowFactory = &windows;
        dispatcher.RecentDocs.Paths.clear();
        dispatcher.OpenDocFolders.Paths.clear();
    }
    ~DocDispatcherTest() override
    {
        dispatcher.CloseAll();
        dispatcher.WindowFactory = nullptr;
        dispatcher.OpenedCount = 0;
        dispatcher.Flags = 0;
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
    }

    std::string WriteFile(const std::string& name, const std::string& content)
    {
        const std::string path = folder.File(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    TDoc& Doc(size_t index) { return *dispatcher.Documents.at(index); }
    size_t Count() const { return dispatcher.Documents.size(); }

    TDocDispatcher& dispatcher { GetDocDispatcher() };
    TFakeWindows windows;
    TempDir folder;
};

TEST_F(DocDispatcherTest, OpensFilesEachInAWindowOfItsOwn)
{
    const std::string first = TestDataCopy("io/abiword-formatted.rtf");
    const std::string second = TestDataCopy("io/libreoffice-formatted.rtf");
    ASSERT_TRUE(dispatcher.OpenDocument(first, 7, 0));
    ASSERT_TRUE(dispatcher.OpenFile(second));

    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(Doc(0).FileName, std::filesystem::path(first).lexically_normal().string());
    EXPECT_EQ(Doc(1).FileName, std::filesystem::path(second).lexically_normal().string());
    EXPECT_GT(Doc(0).ParCount(), 1);
    EXPECT_EQ(Doc(1).FormatCode, 0);
    EXPECT_EQ(dispatcher.OpenedCount, 2);
    // Only the first window opens maximized: the second finds an active document.
    ASSERT_EQ(windows.Created.size(), 2u);
    EXPECT_TRUE(windows.Created[0].Flag);
    EXPECT_FALSE(windows.Created[1].Flag);
    EXPECT_EQ(GetActiveDoc(), &Doc(1));
    // Newest first in the recent documents; their folder in the open dialog's history.
    EXPECT_EQ(dispatcher.RecentDocs.Paths.size(), 2u);
    EXPECT_EQ(dispatcher.RecentDocs.Paths.at(0), Doc(1).FileName);
    EXPECT_EQ(dispatcher.OpenDocFolders.Paths.at(0),
              std::filesystem::path(first).remove_filename().lexically_normal().string());
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(DocDispatcherTest, AnOpenDocumentIsOnlyActivatedUnlessTheUserRevertsIt)
{
    const std::string path = WriteFile("Report.rtf", "{\\rtf1 saved text\\par}");
    ASSERT_TRUE(dispatcher.OpenDocument(path, 7, 0));
    TDoc* open = &Doc(0);

    // Unchanged: no question, nothing new.
    EXPECT_FALSE(dispatcher.OpenDocument(path, 7, 0));
    EXPECT_TRUE(g_messages.empty());
    EXPECT_EQ(Count(), 1u);

    // Changed: No keeps the edited instance.
    open->Modified = 1;
    g_answer = mrNo;
    EXPECT_FALSE(dispatcher.OpenDocument(path, 7, 0));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("You are trying to open \"" + path + "\"."), std::string::npos);
    EXPECT_EQ(&Doc(0), open);

    // Yes frees the edited instance before the file is read again, and its claim on the
    // file with it, though the document lives until its window is gone: the file opens
    // as the document's own, not as one in use.
    g_answer = mrYes;
    windows.KeepClosedDocuments = true;
    EXPECT_TRUE(dispatcher.OpenDocument(path, 7, 0));
    ASSERT_EQ(windows.Destroyed.size(), 1u);
    EXPECT_EQ(windows.Destroyed[0].Doc, open);
    EXPECT_TRUE(windows.Destroyed[0].Flag);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Doc(0).Modified, 0);
    EXPECT_FALSE(Doc(0).Flag(dfOpenedFromCopy));
    EXPECT_EQ(g_messages.size(), 2u);
    windows.Closing.clear();

    // While start-up runs nothing is asked.
    Doc(0).Modified = 1;
    g_messages.clear();
    dispatcher.SetFlag(TDocDispatcher::ddStartingUp, true);
    EXPECT_FALSE(dispatcher.OpenDocument(path, 7, 0));
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(DocDispatcherTest, FindDocComparesExactlyAndFindsTheNewest)
{
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    Doc(0).FileName = "/docs/Report.rtf";
    Doc(1).FileName = "/docs/Report.rtf";
    EXPECT_EQ(dispatcher.FindDoc("/docs/Report.rtf"), &Doc(1));
    EXPECT_EQ(dispatcher.FindDoc("/docs/report.rtf"), nullptr);
    EXPECT_EQ(dispatcher.FindDoc("/docs/sub/../Report.rtf", true), &Doc(1));
}

// The engine reaches the open documents through its document host: the dispatcher.
TEST_F(DocDispatcherTest, IsTheEnginesDocumentHost)
{
    TDocumentHost& host = GetDocumentHost();
    EXPECT_EQ(&host, &dispatcher);
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    Doc(0).FileName = "/docs/Report.rtf";
    EXPECT_EQ(host.FindDoc("/docs/Report.rtf"), &Doc(0));
    EXPECT_TRUE(host.IsDocOpen("/docs/Report.rtf"));
}

TEST_F(DocDispatcherTest, NoMoreThanAHundredDocumentsSaveForRestoredCopies)
{
    for (int i = 0; i < TDocDispatcher::MaxDocuments; ++i)
        ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    ASSERT_TRUE(g_messages.empty());
    const std::string path = WriteFile("More.rtf", "{\\rtf1 more\\par}");

    EXPECT_FALSE(dispatcher.NewDocument("", 0, false));
    EXPECT_FALSE(dispatcher.OpenDocument(path, 7, 0));
    EXPECT_FALSE(dispatcher.OpenFile(path));
    ASSERT_EQ(g_messages.size(), 3u);
    EXPECT_NE(g_messages[0].find("no more than 100 documents can be opened together"),
              std::string::npos);
    EXPECT_EQ(Count(), 100u);

    // A safe copy found after a crash must not be lost to the limit.
    EXPECT_TRUE(dispatcher.OpenDocument(path, 7, TDocDispatcher::ofRestoredSafeCopy));
    EXPECT_EQ(Count(), 101u);
    EXPECT_TRUE(Doc(100).Flag(dfRestoredSafeCopy));
}

TEST_F(DocDispatcherTest, AFileItsReaderRefusesIsReportedOnceAndOpensNothing)
{
    // A Windows Write header (128 bytes, the magic words at 0 and 4, the page count at 0x60)
    // and nothing else: the reader finds no text and says so, and nothing more is said.
    std::string write(128, '\0');
    write[0] = '\x31';
    write[1] = '\xBE';
    write[5] = '\xAB';
    write[0x60] = 1;
    const std::string path = WriteFile("old.wri", write);

    EXPECT_FALSE(dispatcher.OpenFile(path));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Error opening document \"" + path + "\".");
    EXPECT_EQ(Count(), 0u);
    EXPECT_TRUE(windows.Created.empty());
    EXPECT_TRUE(dispatcher.RecentDocs.Paths.empty());
    EXPECT_FALSE(dispatcher.Has(TDocDispatcher::ddLoading));

    // No name is no file to open.
    EXPECT_FALSE(dispatcher.OpenDocument("", 7, 0));
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(Count(), 0u);

    // A missing file says so once, through the open routine.
    g_messages.clear();
    EXPECT_FALSE(dispatcher.OpenFile(folder.File("missing.rtf")));
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(Count(), 0u);
}

// A picture file opens as a new document that holds it, unchanged and named after the
// picture in the new document's folder and format; while a document of that name is open,
// the next one keeps its own name.
TEST_F(DocDispatcherTest, APictureOpensAsANewDocumentNamedAfterIt)
{
    const std::string picture = folder.File("photo.png");
    WriteTestPng(picture, MakeTestBitmap(4, 4, [](int32_t, int32_t) { return 0xFF0000u; }));
    const auto holdsPicture = [](const TDoc& doc) {
        const TPar& par = *doc.Par(0);
        for (int32_t at = 0; at < par.Length(); ++at) {
            if (par.CodeAt(at) == ccPicture)
                return true;
        }
        return false;
    };

    ASSERT_TRUE(dispatcher.OpenFile(picture));
    ASSERT_EQ(Count(), 1u);
    EXPECT_TRUE(holdsPicture(Doc(0)));
    EXPECT_EQ(Doc(0).Modified, 0);
    EXPECT_FALSE(Doc(0).CanUndo());
    EXPECT_EQ(std::filesystem::path(Doc(0).FileName).filename(), "photo.rtf");
    EXPECT_TRUE(g_messages.empty()) << g_messages.front();

    ASSERT_TRUE(dispatcher.OpenFile(picture));
    ASSERT_EQ(Count(), 2u);
    EXPECT_TRUE(holdsPicture(Doc(1)));
    EXPECT_NE(Doc(1).FileName, Doc(0).FileName);
}

TEST_F(DocDispatcherTest, ANewDocumentComesFromTheTemplateUntitledAndUnchanged)
{
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    ASSERT_TRUE(dispatcher.NewDocument("", 6, false));
    ASSERT_EQ(Count(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        TDoc& doc = Doc(i);
        EXPECT_TRUE(doc.Flag(dfUntitled));
        EXPECT_EQ(doc.Modified, 0);
        EXPECT_TRUE(doc.History.empty());
        EXPECT_EQ(doc.ParCount(), 1);
    }
    EXPECT_TRUE(Doc(0).FileName.ends_with(".rtf"));
    EXPECT_EQ(Doc(1).FormatCode, 6);
    EXPECT_TRUE(Doc(1).FileName.ends_with(".txt"));
    EXPECT_NE(Doc(0).FileName, Doc(1).FileName);
    EXPECT_EQ(dispatcher.OpenedCount, 2);
    // New documents stay out of the recent documents.
    EXPECT_TRUE(dispatcher.RecentDocs.Paths.empty());

    // By its template a document takes the template's format; an encrypted one needs a
    // password first, and without one there is none, quietly.
    GetOptions().General.DefDocTemplates.DefaultFormat = 6;
    ASSERT_TRUE(dispatcher.NewDocument("Normal.rtf", 6, true));
    EXPECT_EQ(Doc(2).FormatCode, 0);
    EXPECT_FALSE(dispatcher.NewDocument("", 4, false));
    EXPECT_EQ(Count(), 3u);
    EXPECT_TRUE(g_messages.empty());
}

// The save dialog of a first save: it picks the name it is given.
class TNamingSaveDialog : public TDocumentDialogServices
{
public:
    explicit TNamingSaveDialog(std::string name) : m_name(std::move(name)) {}
    std::optional<std::string> ShowSaveDialog(const std::string&, const std::string&,
                                              int32_t& filterIndex) override
    {
        Filter = filterIndex;
        return m_name;
    }
    int32_t Filter { 0 };

private:
    std::string m_name;
};

// File > New > Encrypted Document asks for the password when the document is made; its
// first save then writes with it and asks nothing more.
TEST_F(DocDispatcherTest, ANewEncryptedDocumentGetsItsPasswordWhenMade)
{
    const TScriptedSavingPassword password("Lantern-42");
    TScriptedSavingPassword::Give = false;
    EXPECT_FALSE(dispatcher.NewDocument("", fmtEncrypted, false));
    EXPECT_EQ(TScriptedSavingPassword::Asked, 1);
    EXPECT_EQ(Count(), 0u);
    EXPECT_TRUE(g_messages.empty());

    TScriptedSavingPassword::Give = true;
    ASSERT_TRUE(dispatcher.NewDocument("", fmtEncrypted, false));
    ASSERT_EQ(Count(), 1u);
    TDoc& doc = Doc(0);
    EXPECT_EQ(doc.FormatCode, fmtEncrypted);
    EXPECT_TRUE(doc.FileName.ends_with(".cod"));
    EXPECT_EQ(GetEncryptionManager().DecryptString(doc.Password), "Lantern-42");

    TNamingSaveDialog dialog(folder.File("secret.cod"));
    SetDocumentDialogServices(&dialog);
    const TScopeGuard noDialog([] { SetDocumentDialogServices(nullptr); });
    EXPECT_EQ(doc.Save(), TDoc::TSaveResult::Saved);
    EXPECT_EQ(TScriptedSavingPassword::Asked, 2);
    EXPECT_EQ(dialog.Filter, FormatToSaveFilterIndex(fmtEncrypted));
    std::ifstream in(folder.File("secret.cod"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(written.starts_with("987D Ttcad")) << written.substr(0, 16);
    EXPECT_FALSE(doc.Flag(dfUntitled));
    EXPECT_TRUE(g_messages.empty());
}

// The documents open at the end come back at the next start, also those whose paths hold
// the ";" that the stored list separates paths with; a list stored by earlier versions
// still reads.
TEST_F(DocDispatcherTest, TheReopenListKeepsPathsThatHoldSemicolons)
{
    IsolatedUserFolders isolated; // the start-up installs the built-in templates
    const std::string odd = WriteFile("Tom;Jerry.rtf", "{\\rtf1 Tom\\par}");
    const std::string plain = WriteFile("plain.rtf", "{\\rtf1 Plain\\par}");
    ASSERT_TRUE(dispatcher.OpenFile(odd));
    ASSERT_TRUE(dispatcher.OpenFile(plain));
    GetOptions().LoadSave.Flags = TLoadSaveOptions::lsReopenDocuments;
    const std::string settings = folder.File("settings.ini");
    {
        TIniFile writer(settings, IniFileMode::Write);
        SaveLoadSaveSection(writer, GetOptions(), GetOptionsHolder());
        writer.Flush();
    }
    dispatcher.CloseAll();
    TIniFile reader(settings, IniFileMode::Read);
    LoadLoadSaveSection(reader, GetOptions(), GetOptionsHolder());

    EXPECT_FALSE(dispatcher.StartUp({}, clmNoDocuments));
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(Doc(0).FileName, odd);
    EXPECT_EQ(Doc(1).FileName, plain);
    EXPECT_TRUE(g_messages.empty());

    dispatcher.CloseAll();
    GetOptions().LoadSave.DocsToReload = ";" + plain;
    EXPECT_FALSE(dispatcher.StartUp({}, clmNoDocuments));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Doc(0).FileName, plain);
}

TEST_F(DocDispatcherTest, UndoingEveryChangeBringsBackTheSavedState)
{
    const std::string path = WriteFile("Letter.rtf", "{\\rtf1 saved\\par}");
    ASSERT_TRUE(dispatcher.OpenDocument(path, 7, 0));
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    for (size_t i = 0; i < 2; ++i) {
        TDoc& doc = Doc(i);
        SCOPED_TRACE(i == 0 ? "an opened document" : "a new document");
        ASSERT_EQ(doc.Modified, 0);
        for (const char* text : { "one ", "two" }) {
            TMemory typed;
            typed.AppendString(text);
            doc.Perform(TInsertAtCaretRequest { .Text = typed });
        }
        ASSERT_EQ(doc.Modified, 1);

        doc.UndoAll();
        EXPECT_EQ(doc.Modified, 0) << "back where it was read or made";
        doc.Redo();
        EXPECT_EQ(doc.Modified, 1);
        doc.Undo(true);
        EXPECT_EQ(doc.Modified, 0);

        // A save moves the saved state to where the history stands.
        doc.RedoAll();
        doc.FileName = folder.File("saved" + std::to_string(i) + ".rtf");
        TDocSavingOptions options;
        options.Format = fmtRtf;
        options.Range = doc.GetMainTextRange();
        ASSERT_TRUE(doc.SaveToFile(options));
        EXPECT_EQ(doc.Modified, 0);
        doc.UndoAll();
        EXPECT_EQ(doc.Modified, 1);
        doc.RedoAll();
        EXPECT_EQ(doc.Modified, 0);
    }
}

TEST_F(DocDispatcherTest, ClosingFreesTheDocumentAndRemembersTheWindowState)
{
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    TDoc* first = &Doc(0);
    TDoc* second = &Doc(1);

    dispatcher.CloseDoc(*second, false);
    ASSERT_EQ(windows.Destroyed.size(), 1u);
    EXPECT_EQ(windows.Destroyed[0].Doc, second);
    EXPECT_FALSE(windows.Destroyed[0].Flag);
    EXPECT_EQ(GetActiveDoc(), nullptr);

    // A document that is no longer (or never was) in the list is left alone.
    TDoc stranger;
    dispatcher.CloseDoc(stranger, true);
    EXPECT_EQ(windows.Destroyed.size(), 1u);

    // The last window was not maximized: the next first window is not either.
    SetActiveDoc(first);
    windows.Maximized = false;
    dispatcher.CloseDoc(*first, true);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(GetOptions().NewDoc.Maximize, 0);
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    EXPECT_FALSE(windows.Created.back().Flag);
}

// Windows whose steps fail the way a broken window system would, with an error or with a
// silent abort.
class TFailingWindows : public TFakeWindows
{
public:
    enum class TStep
    {
        None,
        AskActive,
        Destroy,
    };

    bool IsActiveWindow(const TDoc& doc) const override
    {
        if (Failing == TStep::AskActive)
            Fail();
        return TFakeWindows::IsActiveWindow(doc);
    }
    void DestroyWindow(std::unique_ptr<TDoc> doc, bool closeWindow) override
    {
        if (Failing == TStep::Destroy)
            Fail();
        TFakeWindows::DestroyWindow(std::move(doc), closeWindow);
    }

    TStep Failing { TStep::None };
    bool Aborts { false };

private:
    void Fail() const
    {
        if (Aborts)
            throw EAbort();
        throw std::runtime_error("the window system failed");
    }
};

TEST_F(DocDispatcherTest, AWindowThatFailsToCloseStillLetsItsDocumentGoAndTheErrorIsShown)
{
    using TStep = TFailingWindows::TStep;
    struct
    {
        const char* Name;
        TStep Failing;
        bool Aborts;
    } cases[] = {
        { "remembering the window state fails", TStep::AskActive, false },
        { "destroying the window fails", TStep::Destroy, false },
        { "destroying the window is aborted", TStep::Destroy, true },
    };
    TFailingWindows failing;
    dispatcher.WindowFactory = &failing;
    const TScopeGuard restore([this] { dispatcher.WindowFactory = &windows; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        g_messages.clear();
        failing.Failing = TStep::None;
        ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
        failing.Failing = c.Failing;
        failing.Aborts = c.Aborts;

        dispatcher.CloseDoc(Doc(0), true);

        // The close runs to its end: nothing is left open or active.
        EXPECT_EQ(Count(), 0u);
        EXPECT_EQ(GetActiveDoc(), nullptr);
        if (c.Aborts) {
            EXPECT_TRUE(g_messages.empty());
        } else {
            ASSERT_EQ(g_messages.size(), 1u);
            EXPECT_NE(g_messages[0].find("the window system failed"), std::string::npos);
        }
    }
}

TEST_F(DocDispatcherTest, TheStartUpDocumentGivesWayToTheFirstFileOnlyWhenUntouched)
{
    const std::string path = WriteFile("Letter.rtf", "{\\rtf1 letter\\par}");
    struct
    {
        const char* Name;
        bool Edited;
        bool OpenedBefore;
        bool Closes;
    } cases[] = {
        { "untouched", false, false, true },
        { "edited", true, false, false },
        { "something opened before", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
        if (c.OpenedBefore) {
            ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
        }
        TDoc* startUp = &Doc(0);
        if (c.Edited)
            startUp->Modified = 1;
        const size_t before = Count();
        ASSERT_TRUE(dispatcher.OpenDocument(path, 7, 0));
        EXPECT_EQ(Count(), c.Closes ? before : before + 1);
        EXPECT_EQ(std::any_of(dispatcher.Documents.begin(), dispatcher.Documents.end(),
                              [startUp](const auto& doc) { return doc.get() == startUp; }),
                  !c.Closes);
        dispatcher.CloseAll();
        dispatcher.OpenedCount = 0;
    }
}

TEST_F(DocDispatcherTest, DroppedFilesOpenInOrderSkippingEmptyNames)
{
    const std::string a = WriteFile("a.rtf", "{\\rtf1 a\\par}");
    const std::string b = WriteFile("b.txt", "plain b");
    dispatcher.HandleDroppedFiles({ a, "", b }, TDocDispatcher::TDropMode::Open);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(Doc(0).FileName, a);
    EXPECT_EQ(Doc(1).FileName, b);
    EXPECT_EQ(Doc(1).FormatCode, 6);
}

TEST_F(DocDispatcherTest, ShutDownAsksAboutEachChangedDocumentNewestFirst)
{
    windows.Logic = true;
    // Outside the temporary folder, where saving in place would be turned into a Save As.
    IsolatedUserFolders isolated;
    const std::string older = isolated.Data() + "/Older.rtf";
    const std::string newer = isolated.Data() + "/Newer.rtf";
    std::ofstream(older, std::ios::binary) << "{\\rtf1 older\\par}";
    std::ofstream(newer, std::ios::binary) << "{\\rtf1 newer\\par}";
    ASSERT_TRUE(dispatcher.OpenDocument(older, 7, 0));
    ASSERT_TRUE(dispatcher.OpenDocument(newer, 7, 0));
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false)); // unchanged: nothing to ask
    Doc(0).Modified = 1;
    Doc(1).Modified = 1;
    const auto modifiedTime = [](const std::string& path) {
        return std::filesystem::last_write_time(path);
    };
    const auto olderTime = modifiedTime(older);

    g_answer = mrCancel;
    EXPECT_FALSE(dispatcher.CloseQueryAll());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Document \"Newer.rtf\" has been modified. Save changes?");

    g_messages.clear();
    g_answer = mrNo;
    EXPECT_TRUE(dispatcher.CloseQueryAll());
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[1], "Document \"Older.rtf\" has been modified. Save changes?");
    EXPECT_EQ(modifiedTime(older), olderTime);

    g_messages.clear();
    g_answer = mrYes;
    EXPECT_TRUE(dispatcher.CloseQueryAll());
    EXPECT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(Doc(0).Modified, 0);
    EXPECT_EQ(Doc(1).Modified, 0);

    dispatcher.CloseAll();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(windows.Destroyed.size(), 3u);
}

} // namespace
