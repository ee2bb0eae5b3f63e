/*
 * Tests how TOptionsHolder reads, limits, writes and round-trips the program settings through two
 * stores: the registry store behind TRegistryEx and an INI file. Each test either fills a fresh
 * store with chosen keys through the fixture's LoadFrom, or saves a populated writer holder and
 * reloads it with RoundTrip. It then checks the global options from GetOptions, the holder's own
 * window and view records and the document dispatcher's file lists. Load is pointed at a store by
 * command-line switches that the fixture sets just before it, so those switches must be in place
 * before each Load. The options, the dispatcher lists, the fake screens and the folder cache are
 * shared by the whole process, which is why SetUp and TearDown reset each of them.
 */
#include "commands/CommandManager.h"
#include "commands/ProgramHooks.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandLine.h"
#include "foundation/DocumentSettings.h"
#include "foundation/IniFile.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RegistryEx.h"
#include "foundation/ScopeGuard.h"
#include "platform/Screen.h"
#include "support/IsolatedUserFolders.h"
#include "support/TestData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Put before every section name. It is the key prefix given to TRegistryEx and the start of every
// INI section header, as the header searches in the later tests show.
constexpr char Prefix[] = "\\Software\\Pelorind Word Processor\\";

// The two stores that every loading and round-trip test is run against.
enum class Backend
{
    Registry,
    Ini,
};

// Label used in failure messages to tell which store a failing expectation came from.
const char* BackendName(Backend backend)
{
    return backend == Backend::Registry ? "registry" : "INI";
}

// One stored value: integers go into the registry as numbers, everything into INI as text.
struct TStored
{
    std::string Section;
    std::string Name;
    std::string Value;
    // Defaults to true, so the three-field brace form used in most tables stores an integer. Text
    // values must pass false, and for the registry an integer value must parse with std::stoi.
    bool IsInteger { true };
};

// Reads the whole file in binary mode so the "\r\n" line ends stay as written and can be searched
// for exactly.
std::string ReadFileText(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Settings in a folder of their own, a fixed 1920 x 1080 screen at 96 dots per inch, and
// empty recent-file lists.
class OptionKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current folder is saved here and restored in TearDown, so a test that changes it
        // cannot affect later tests.
        m_savedFolder = std::filesystem::current_path();
        // Cleared before and after each test so that folders resolved for one test's paths are not
        // reused by the next.
        ClearProgramFolderCache();
        // Tests that need other screens call this again before loading. On this screen the
        // placement keys carry the suffix "_1920x1080".
        SetDesktopScreensForTesting({ { 0, 0, 1920, 1080 } }, 96);
        GetOptions() = TOptions {};
        ClearDispatcherLists();
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_savedFolder);
        // The fake screens, the arguments and the command manager are cleared so that no test's
        // setup reaches the next.
        SetDesktopScreensForTesting({});
        SetCommandLineArguments({});
        SetCommandManager(nullptr);
        ClearDispatcherLists();
        GetOptions() = TOptions {};
        ClearProgramFolderCache();
    }

    // Empties all six dispatcher lists and also unlocks them. A list left locked by one test would
    // keep its paths through Apply's cutting in the next test.
    static void ClearDispatcherLists()
    {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        for (TFileList* list :
             { &dispatcher.RecentDocs, &dispatcher.OpenDocFolders, &dispatcher.SaveDocAsFolders,
               &dispatcher.InsertDocFiles, &dispatcher.InsertPictureFolders,
               &dispatcher.InsertPictureFiles }) {
            list->Paths.clear();
            list->Locked = false;
        }
    }

    // The INI file lives in the isolated home folder, so each test writes its own copy.
    std::string IniFileName() const { return m_folders.Home() + "/settings.ini"; }

    // Puts the values into a fresh store of the back end and loads the options from it.
    void LoadFrom(Backend backend, const std::vector<TStored>& values, TOptionsHolder& holder)
    {
        // Options and lists are reset first, so each check sees only what Load produced from the
        // values given, not leftovers of an earlier case.
        GetOptions() = TOptions {};
        ClearDispatcherLists();
        // Both stores' files are removed, so each load sees only the values passed in, and a key
        // left out is really absent.
        const std::string registryFile = m_folders.Config() + "/Pelorind/Registry.txt";
        std::filesystem::remove(registryFile);
        std::filesystem::remove(IniFileName());
        if (backend == Backend::Registry) {
            TRegistryEx registry;
            // Sections opened below are placed under Prefix, which matches the keys Load reads.
            registry.KeyPrefix = Prefix;
            for (const TStored& value : values) {
                registry.OpenSection(value.Section);
                if (value.IsInteger)
                    registry.WriteInteger(value.Name, std::stoi(value.Value));
                else
                    registry.WriteString(value.Name, value.Value);
            }
            // Flush puts the written values into the file before Load reads them through its own
            // store.
            registry.Flush();
            // "-lsr" here, and "-lsi" with "-sfn" and the file name below, are what point Load at
            // the registry or at this INI file.
            SetCommandLineArguments({ "-lsr" });
        } else {
            std::string text;
            // Each value gets its own section header, even when several values share a section.
            // The four MainWnd values in the placement test depend on a repeated header being read
            // as the same section.
            for (const TStored& value : values)
                text += "[" + std::string(Prefix) + value.Section + "]\r\n" + value.Name + "=" +
                        value.Value + "\r\n";
            // The temporary stream is closed at the end of this statement, so the file is complete
            // before Load opens it.
            std::ofstream(IniFileName(), std::ios::binary) << text;
            SetCommandLineArguments({ "-lsi", "-sfn", IniFileName() });
        }
        holder.Load();
    }

    // Saves through the back end and loads the result into a fresh holder and options.
    void RoundTrip(Backend backend, TOptionsHolder& writer, TOptionsHolder& reader)
    {
        if (backend == Backend::Registry) {
            // The registry file is removed first, so the reader sees only what this save wrote.
            std::filesystem::remove(m_folders.Config() + "/Pelorind/Registry.txt");
            writer.SaveToRegistry();
            SetCommandLineArguments({ "-lsr" });
        } else {
            writer.SaveToIni(IniFileName());
            SetCommandLineArguments({ "-lsi", "-sfn", IniFileName() });
        }
        // The global options and lists are reset after saving and before loading, so any value the
        // reader shows must have come through the store. The writer's own fields stay untouched
        // for comparison.
        GetOptions() = TOptions {};
        ClearDispatcherLists();
        reader.Load();
    }

    // Gives each test its own home and config folders, from which every file path in these tests
    // is built.
    IsolatedUserFolders m_folders;
    std::filesystem::path m_savedFolder;
};

constexpr Backend Backends[] = { Backend::Registry, Backend::Ini };

// Short accessor for the global options, used inside the case lambdas, which capture nothing.
TOptions& O()
{
    return GetOptions();
}

} // namespace

TEST_F(OptionKeysTest, StoredValuesAreClampedAndAbsentOnesTakeTheirDefaults)
{
    // One stored key: its value, or nullptr to leave it absent; a getter that reads the result
    // from the options or from the holder; and the value expected after loading.
    struct Case
    {
        const char* section;
        const char* name;
        const char* stored; // nullptr: absent
        std::function<int64_t(const TOptionsHolder&)> value;
        int64_t expected;
    };
    // Each case loads one key alone. SavePict_Digits 11 comes back as 10, and InsTableRows 20000
    // as 16384. A FindReplace x of -5 is raised to 0, while -2147483648 is kept as INT32_MIN.
    // DocDefFmt is stored as text, so "ODT" reads as 0 and "DOCX" as 2.
    const Case cases[] = {
        { "Internal", "SavePict_Digits", "11", [](auto&) { return O().Internal.SavePictureDigits; },
          10 },
        { "Internal", "SavePict_Digits", nullptr,
          [](auto&) { return O().Internal.SavePictureDigits; }, 3 },
        { "Internal", "InsTableRows", "20000", [](auto&) { return O().Internal.InsertTableRows; },
          16384 },
        { "Internal", "OpenDlgSize", "9999999", [](auto&) { return O().Internal.OpenDialogSize; },
          6226015 },
        { "Internal", "NoteKind", "1", [](auto&) { return O().Internal.NoteKind; }, 2 },
        { "Internal", "NoteKind", nullptr, [](auto&) { return O().Internal.NoteKind; }, 1 },
        { "Internal", "HiliteCol", nullptr, [](auto&) { return O().Internal.HighlightColor; },
          65535 },
        { "Internal", "OpenDlg_ViewMode", "1", [](auto& h) { return h.Windows.FileDialogViewMode; },
          28713 },
        { "Internal", "OpenDocDlgFilter", nullptr,
          [](auto& h) { return h.Windows.OpenDocDialogFilter; }, 8 },
        // Older layouts: without "Flags" the bits come from values of their own.
        { "Internal", "BkmkSort", "0", [](auto&) { return O().Internal.Flags; },
          80368 | TInternalOptions::ifBookmarksByPosition },
        { "Internal", "ChkForUpdts", "0", [](auto&) { return O().Internal.Flags; },
          80368 & ~TInternalOptions::ifCheckForUpdates },
        { "Internal", "SideBySide_Orientation", "0", [](auto&) { return O().Internal.Flags; },
          80368 | TInternalOptions::ifSideBySideVertical },
        { "Internal\\TOC", "Levels", "0", [](auto&) { return O().Internal.Toc.Levels; }, 1 },
        { "Internal\\TOC", "TabLeader", "-1", [](auto&) { return O().Internal.Toc.Leader; }, 255 },
        { "Internal\\Envelopes", "DA_Top", "100",
          [](auto&) { return O().Internal.Envelopes.DeliveryTop; }, 4000 },
        { "Internal\\Envelopes", "Width", nullptr,
          [](auto&) { return O().Internal.Envelopes.Width; }, 9360 },
        { "Internal\\MainWnd", "State", "1", [](auto& h) { return h.Windows.MainWindow.State; },
          0 },
        { "Internal\\MainWnd", "cx_1920x1080", "100",
          [](auto& h) { return h.Windows.MainWindow.Width; }, 370 },
        { "Internal\\MainWnd", "cy_1920x1080", "5000",
          [](auto& h) { return h.Windows.MainWindow.Height; }, 1080 },
        { "Internal\\FindReplace", "x", "-5", [](auto& h) { return h.Windows.FindReplace.Left; },
          0 },
        { "Internal\\FindReplace", "x", "-2147483648",
          [](auto& h) { return h.Windows.FindReplace.Left; }, INT32_MIN },
        { "Internal\\FindReplace", "Size", "3", [](auto& h) { return h.Windows.FindReplace.Size; },
          1 },
        { "Internal\\FindReplace", "StringsToFindW", "40",
          [](auto& h) { return h.Windows.FindReplace.FindHistory.size(); }, 30 },
        { "NewDocParams", "ViewMode", "7", [](auto&) { return O().NewDoc.ViewMode; }, 2 },
        { "NewDocParams", "Maximize", nullptr, [](auto&) { return O().NewDoc.Maximize; }, 1 },
        { "Preview", "ZoomFactor", "5", [](auto&) { return O().Preview.ZoomFactor; }, 10 },
        { "Preview", "MouseMode", nullptr, [](auto& h) { return h.PreviewView.MouseMode; }, 3 },
        { "General", "DocsToKeep", "40", [](auto&) { return O().General.DocsToKeep; }, 30 },
        { "DefDocTemplates", "DefDocFmt", "ODT",
          [](auto&) { return O().General.DefDocTemplates.DefaultFormat; }, 0 },
        { "DefDocTemplates", "DefDocFmt", "DOCX",
          [](auto&) { return O().General.DefDocTemplates.DefaultFormat; }, 2 },
        { "View", "DefZoom", "5", [](auto&) { return O().View.DefaultZoom; }, 0 },
        { "View", "DefZoom", "-4", [](auto&) { return O().View.DefaultZoom; }, -4 },
        { "View", "DocBarWidth", "2000", [](auto&) { return O().View.DocBarWidth; }, 640 },
        { "View", "DocBarWidth", nullptr, [](auto&) { return O().View.DocBarWidth; }, 170 },
        // As narrow as the side bar lets itself be made, and no narrower.
        { "View", "DocBarWidth", "70", [](auto&) { return O().View.DocBarWidth; }, 70 },
        { "View", "DocBarWidth", "20", [](auto&) { return O().View.DocBarWidth; }, 60 },
        { "View", "ControlBoardTab", "7", [](auto&) { return O().View.ControlBoardPage; }, 2 },
        { "View", "ControlBoardTab", "2", [](auto&) { return O().View.ControlBoardPage; }, 3 },
        { "View", "DisabledControlBoardTabs", "512",
          [](auto&) { return O().View.HiddenControlBoardPages; }, 64 },
        { "View", "DisabledControlBoardTabs", "1023",
          [](auto&) { return O().View.HiddenControlBoardPages; }, 1022 },
        { "View", "SpotlightH", "10", [](auto&) { return O().View.SpotlightHeight; }, 0 },
        { "View", "SpotlightH", "5000", [](auto&) { return O().View.SpotlightHeight; }, 1080 },
        { "View", "ScrollBars", "1", [](auto&) { return O().View.ScrollBars; }, 1 },
        { "View", "CenteredDraft", "0", [](auto&) { return O().View.Flags; },
          806 & ~TViewOptions::vfCenteredDraft },
        { "Edit", "RoduzIdod_SuggAddedLength", "50",
          [](auto&) { return O().Edit.SuggestionAddedLength; }, 20 },
        { "Edit", "RoduzIdod", "0", [](auto&) { return O().Edit.Flags; },
          38335 & ~TEditOptions::efWordCompletion },
        { "Edit", "HLinkColor", nullptr, [](auto&) { return O().Edit.HLinkColor; }, 16711680 },
    };
    // Every case runs against both stores with a new holder, so a value read differently by one
    // store shows up in a message that names that store.
    for (Backend backend : Backends) {
        for (const Case& c : cases) {
            std::vector<TStored> values;
            if (c.stored) {
                // Only strings made of digits and minus signs, such as "-2147483648", go into the
                // registry as integers. "ODT" and "DOCX" are written there as strings, and the INI
                // store writes text either way.
                const bool number =
                    std::string(c.stored).find_first_not_of("-0123456789") == std::string::npos;
                values.push_back({ c.section, c.name, c.stored, number });
            }
            TOptionsHolder holder;
            LoadFrom(backend, values, holder);
            EXPECT_EQ(c.value(holder), c.expected)
                << BackendName(backend) << ": " << c.section << " " << c.name << " = "
                << (c.stored ? c.stored : "(absent)");
        }
    }
}

TEST_F(OptionKeysTest, EverySectionSurvivesASaveAndALoadThroughBothStores)
{
    for (Backend backend : Backends) {
        // Names the store in every failure from this pass of the loop.
        SCOPED_TRACE(BackendName(backend));
        GetOptions() = TOptions {};
        TOptions& options = GetOptions();
        TOptionsHolder writer;
        // These values differ from the defaults and include non-ASCII text, a string with line
        // breaks, a font name of more than 700 characters and 60 bytes of answers, so any
        // truncation or re-encoding by a store shows below.
        options.Internal.Flags = 0x1fffff;
        options.Internal.SavePictureTemplate = "Pic%s.%s";
        options.Internal.InsertSymbol = { "Dingbats", 9731 };
        options.Internal.IndexInstruction = u"INDEX \\c \"2\" \u00e9";
        options.Internal.LastBulletPicture = m_folders.Home() + "/bullet.png";
        options.Internal.NoteKind = 2;
        options.Internal.OptionalMessageAnswers = std::vector<uint8_t>(60, 0x81);
        options.Internal.HorizontalRuleProperties = "{\\sp{\\sn x}{\\sv 1}}";
        options.Internal.Toc.Leader = 255;
        options.Internal.Toc.Title = u"Contents \u00fc";
        options.Internal.Envelopes.CsvNames = "Name\r\nStreet\r\nTown";
        options.Internal.Envelopes.AddressFont = std::string(700, 'f') + " x";
        options.Internal.Envelopes.DeliveryTop = 6000;
        options.NewDoc = { 0, 1 };
        options.Preview.ZoomFactor = 75;
        options.General.DefDocTemplates.DefaultFormat = 4;
        options.General.DefDocTemplates.Templates[1] = "Letter.rtf";
        options.View.Flags = 0x3ff;
        options.View.ControlBoardPage = 6;
        options.View.HiddenControlBoardPages = 0b1000000100;
        options.View.DefaultZoom = -2;
        options.Edit.Flags = 0x1234;
        options.Edit.SuggestionAddedLength = 5;
        // The fields, as compared below, are State, Left, Top, Width and Height.
        writer.Windows.MainWindow = { 0, 100, 50, 800, 600 };
        writer.Windows.FindReplace.Left = 40;
        writer.Windows.FindReplace.TextFlags = 9;
        writer.Windows.FindReplace.FindHistory = { u"one", u"\u0100 two" };
        // A single empty entry, which must come back as one empty entry rather than as none.
        writer.Windows.FindReplace.ReplaceHistory = { u"" };
        writer.Windows.OpenPictureDialogFilter = 3;
        writer.NormalView = { 1, 1, 2, 0, 0 };
        writer.PreviewView = { 1, 0, 1, 0, 5 };
        writer.FontHistory = { "Courier", "Gentium" };
        writer.FavoriteSymbols = "Symbol\t65\r\nSymbol\t66";
        GetDocDispatcher().RecentDocs.Paths = { "/docs/b.rtf", "/docs/a.rtf" };
        GetDocDispatcher().SaveDocAsFolders.Paths = { "/docs/" };
        GetDocDispatcher().SaveDocAsFolders.Locked = true;
        // The copy is taken now because RoundTrip replaces the global options before loading.
        const TOptions written = options;

        TOptionsHolder reader;
        RoundTrip(backend, writer, reader);
        const TOptions& read = GetOptions();
        // After one load the run count reads 1 and the version is the program's own, whatever the
        // writer held.
        EXPECT_EQ(read.Internal.RunCount, 1);
        EXPECT_EQ(read.Internal.SettingsVersion, ProgramSettingsVersion);
        EXPECT_EQ(read.Internal.Flags, written.Internal.Flags);
        EXPECT_EQ(read.Internal.SavePictureTemplate, "Pic%s.%s");
        EXPECT_EQ(read.Internal.InsertSymbol.FontName, "Dingbats");
        EXPECT_EQ(read.Internal.InsertSymbol.Symbol, 9731);
        EXPECT_EQ(read.Internal.IndexInstruction, written.Internal.IndexInstruction);
        EXPECT_EQ(read.Internal.LastBulletPicture, written.Internal.LastBulletPicture);
        EXPECT_EQ(read.Internal.NoteKind, 2);
        EXPECT_EQ(read.Internal.OptionalMessageAnswers, written.Internal.OptionalMessageAnswers);
        EXPECT_EQ(read.Internal.HorizontalRuleProperties,
                  written.Internal.HorizontalRuleProperties);
        EXPECT_EQ(read.Internal.Toc.Leader, 255);
        EXPECT_EQ(read.Internal.Toc.Title, written.Internal.Toc.Title);
        EXPECT_EQ(read.Internal.Envelopes.CsvNames, written.Internal.Envelopes.CsvNames);
        EXPECT_EQ(read.Internal.Envelopes.AddressFont, written.Internal.Envelopes.AddressFont);
        EXPECT_EQ(read.Internal.Envelopes.DeliveryTop, 6000);
        EXPECT_EQ(read.NewDoc.Maximize, 0);
        EXPECT_EQ(read.NewDoc.ViewMode, 1);
        EXPECT_EQ(read.Preview.ZoomFactor, 75);
        EXPECT_EQ(read.General.DefDocTemplates.DefaultFormat, 4);
        EXPECT_EQ(read.General.DefDocTemplates.Templates,
                  written.General.DefDocTemplates.Templates);
        EXPECT_EQ(read.View.Flags, 0x3ff);
        EXPECT_EQ(read.View.ControlBoardPage, 6);
        EXPECT_EQ(read.View.HiddenControlBoardPages, 0b1000000100u);
        EXPECT_EQ(read.View.DefaultZoom, -2);
        EXPECT_EQ(read.Edit.Flags, 0x1234);
        EXPECT_EQ(read.Edit.SuggestionAddedLength, 5);
        const auto& window = reader.Windows.MainWindow;
        EXPECT_EQ((std::vector<int32_t> { window.State, window.Left, window.Top, window.Width,
                                          window.Height }),
                  (std::vector<int32_t> { 0, 100, 50, 800, 600 }));
        EXPECT_EQ(reader.Windows.FindReplace.Left, 40);
        // Top was never set on the writer and reads back as INT32_MIN.
        EXPECT_EQ(reader.Windows.FindReplace.Top, INT32_MIN);
        EXPECT_EQ(reader.Windows.FindReplace.TextFlags, 9);
        EXPECT_EQ(reader.Windows.FindReplace.FindHistory, writer.Windows.FindReplace.FindHistory);
        EXPECT_EQ(reader.Windows.FindReplace.ReplaceHistory,
                  writer.Windows.FindReplace.ReplaceHistory);
        EXPECT_EQ(reader.Windows.OpenPictureDialogFilter, 3);
        EXPECT_EQ(reader.NormalView, (TViewOptionRecord { 1, 1, 2, 0, 0 }));
        EXPECT_EQ(read.View.Ruler, 1); // the normal view's record is applied at once
        EXPECT_EQ(reader.PreviewView, writer.PreviewView);
        EXPECT_EQ(reader.FontHistory, writer.FontHistory);
        EXPECT_EQ(reader.FavoriteSymbols, writer.FavoriteSymbols);
        EXPECT_EQ(GetDocDispatcher().RecentDocs.Paths,
                  (std::vector<std::string> { "/docs/b.rtf", "/docs/a.rtf" }));
        EXPECT_EQ(GetDocDispatcher().SaveDocAsFolders.Paths,
                  (std::vector<std::string> { "/docs/" }));
        // The lock flag survives along with the paths.
        EXPECT_TRUE(GetDocDispatcher().SaveDocAsFolders.Locked);
    }
}

TEST_F(OptionKeysTest, MainWindowPlacementIsKeptPerScreenSizeAndStaysOnAScreen)
{
    // The screens present during the load, the placement keys stored for them, and the placement
    // expected.
    struct Case
    {
        std::vector<TScreenRect> screens;
        std::vector<TStored> stored;
        TSavedWindowState::TMainWindow expected;
    };
    const TScreenRect fullHd { 0, 0, 1920, 1080 };
    const TScreenRect secondMonitor { 1920, 0, 1920, 1080 };
    const std::vector<TStored> onSecondMonitor = {
        { "Internal\\MainWnd", "x_1920x1080", "2200" },
        { "Internal\\MainWnd", "y_1920x1080", "100" },
        { "Internal\\MainWnd", "cx_1920x1080", "800" },
        { "Internal\\MainWnd", "cy_1920x1080", "600" },
    };
    // Worked values: on 1920 x 1080, 1920 / 6 = 320 and 1080 / 6 = 180, and two thirds give 1280 x
    // 720. On 1280 x 1024 the results are truncated: 213.3 gives 213, 170.7 gives 170, and two
    // thirds give 853 x 682, while the stored 1920x1080 keys are ignored. On 320 x 240 the sixths
    // are 53 and 40, but the size becomes 370 x 370, larger than the screen.
    const Case cases[] = {
        // Nothing stored: a sixth in from the corner, two thirds of the screen, maximized.
        { { fullHd }, {}, { 2, 320, 180, 1280, 720 } },
        // Another screen size has placements of its own.
        { { { 0, 0, 1280, 1024 } }, onSecondMonitor, { 2, 213, 170, 853, 682 } },
        { { fullHd, secondMonitor }, onSecondMonitor, { 2, 2200, 100, 800, 600 } },
        // The second monitor is gone: back onto the primary screen, keeping the size.
        { { fullHd }, onSecondMonitor, { 2, 320, 180, 800, 600 } },
        // A screen smaller than the window's minimum size.
        { { { 0, 0, 320, 240 } },
          { { "Internal\\MainWnd", "cx_320x240", "5000" } },
          { 2, 53, 40, 370, 370 } },
    };
    for (Backend backend : Backends) {
        for (const Case& c : cases) {
            // The screens are set before LoadFrom because the placement is decided during Load
            // against the screens present then.
            SetDesktopScreensForTesting(c.screens, 96);
            TOptionsHolder holder;
            LoadFrom(backend, c.stored, holder);
            const auto& window = holder.Windows.MainWindow;
            EXPECT_EQ((std::vector<int32_t> { window.State, window.Left, window.Top, window.Width,
                                              window.Height }),
                      (std::vector<int32_t> { c.expected.State, c.expected.Left, c.expected.Top,
                                              c.expected.Width, c.expected.Height }))
                << BackendName(backend) << " on " << c.screens.front().Width << "x"
                << c.screens.front().Height << " with " << c.screens.size() << " screens";
        }
    }
}

TEST_F(OptionKeysTest, OlderProgramsRulesDoNotFireOnOurOwnVersion)
{
    struct Case
    {
        const char* version; // "LastRunVer"; nullptr: absent
        TScreenRect screen;
        bool bulletPictureKept;
        // Expected values of the two View keys. The comments give the values stored in every case.
        uint8_t toolbars;    // stored 0
        uint8_t docBarAlign; // stored 3
    };
    const TScreenRect low { 0, 0, 1024, 600 };
    const TScreenRect wide { 0, 0, 1920, 1080 };
    // Every case stores Flags 0, a bullet picture, Toolbars 0 and DocBarAlign 3, then a version or
    // none. With "25000000" the picture is dropped; Toolbars becomes 2 on the low screen, while on
    // the wide screen DocBarAlign becomes 0 instead. "10402001" and "30002000" leave all three
    // values as stored.
    const Case cases[] = {
        { "10402001", low, true, 0, 3 },
        { "10402001", wide, true, 0, 3 },
        { "25000000", low, false, 2, 3 },  // not wider than 1300 at 96 dpi
        { "25000000", wide, false, 0, 0 }, // not lower than 768
        { "30001000", wide, true, 0, 0 },
        { "30002000", wide, true, 0, 3 },
        { "5000000", low, false, 2, 3 },
        // No version stored: the rules that name "below" a version apply.
        { nullptr, low, true, 2, 3 },
        { nullptr, wide, true, 0, 0 },
    };
    const std::string picture = m_folders.Home() + "/dot.png";
    for (Backend backend : Backends) {
        for (const Case& c : cases) {
            SetDesktopScreensForTesting({ c.screen }, 96);
            std::vector<TStored> stored = {
                { "Internal", "Flags", "0" },
                { "Internal", "LastBulPic", picture, false },
                { "View", "Toolbars", "0" },
                { "View", "DocBarAlign", "3" },
            };
            // When there is no version, the key is left out rather than stored empty.
            if (c.version)
                stored.push_back({ "Internal", "LastRunVer", c.version });
            TOptionsHolder holder;
            LoadFrom(backend, stored, holder);
            const std::string what = std::string(BackendName(backend)) + " version " +
                                     (c.version ? c.version : "absent") + " screen " +
                                     std::to_string(c.screen.Width);
            // When the picture is dropped, Flags, stored as 0, gains only ifListGalleryModified.
            // When the picture is kept, Flags stays 0.
            EXPECT_EQ(O().Internal.LastBulletPicture, c.bulletPictureKept ? picture : "") << what;
            EXPECT_EQ(O().Internal.Flags,
                      c.bulletPictureKept ? 0u : TInternalOptions::ifListGalleryModified)
                << what;
            EXPECT_EQ(O().View.Toolbars, c.toolbars) << what;
            EXPECT_EQ(O().View.DocBarAlign, c.docBarAlign) << what;
        }
    }
}

TEST_F(OptionKeysTest, OptionalMessageAnswersArePaddedToTheWholeTable)
{
    struct Case
    {
        const char* stored;
        std::vector<uint8_t> start; // then zeros
        size_t size;
    };
    // Each hexadecimal pair gives one byte, so "81FF" gives 0x81 and 0xFF followed by zeros up to
    // 54 bytes. An absent key gives 54 zeros. With "01x1" only 01 is read and the table stays one
    // byte long, with no padding.
    const Case cases[] = {
        { nullptr, {}, 54 },
        { "0101", { 1, 1 }, 54 },
        { "81FF", { 0x81, 0xff }, 54 },
        { "01x1", { 1 }, 1 }, // decoding stops at the first digit that is not hexadecimal
    };
    for (Backend backend : Backends) {
        for (const Case& c : cases) {
            std::vector<TStored> stored;
            if (c.stored)
                stored.push_back({ "Internal", "OptMsgs", c.stored, false });
            TOptionsHolder holder;
            LoadFrom(backend, stored, holder);
            std::vector<uint8_t> expected = c.start;
            expected.resize(c.size, 0);
            EXPECT_EQ(O().Internal.OptionalMessageAnswers, expected)
                << BackendName(backend) << " " << (c.stored ? c.stored : "(absent)");
        }
    }
    // A stored table longer than any the program keeps is cut.
    TOptionsHolder holder;
    // Only the INI store is tried here. The 100000 characters come back as a table of 1024 bytes.
    LoadFrom(Backend::Ini, { { "Internal", "OptMsgs", std::string(100000, '1'), false } }, holder);
    EXPECT_EQ(O().Internal.OptionalMessageAnswers.size(), 1024u);
}

TEST_F(OptionKeysTest, FindHistoriesKeepTheirOrderAndEveryCodeUnit)
{
    // Each group of four hexadecimal digits is one UTF-16 code unit, low byte first: "4100" gives
    // 0x0041, "A", and "00014200" gives 0x0100 then 0x0042. The empty Find_C becomes an empty
    // entry, which fills the stored count of 3.
    const std::vector<TStored> stored = {
        { "Internal\\FindReplace", "StringsToFindW", "3" },
        { "Internal\\FindReplace", "Find_A", "4100", false },
        { "Internal\\FindReplace", "Find_B", "00014200", false },
        { "Internal\\FindReplace", "Find_C", "", false },
    };
    for (Backend backend : Backends) {
        TOptionsHolder holder;
        LoadFrom(backend, stored, holder);
        EXPECT_EQ(holder.Windows.FindReplace.FindHistory,
                  (std::vector<std::u16string> { u"A", u"\u0100B", u"" }))
            << BackendName(backend);
    }
}

TEST_F(OptionKeysTest, ThirtyRecentEntriesSurviveAnIniFile)
{
    // DocsToKeep is set to 30 before adding, and the assertion below checks that all 30 entries
    // were kept.
    GetOptions().General.DocsToKeep = 30;
    TFileList& recent = GetDocDispatcher().RecentDocs;
    // Added from 30 down to 1. The paths are then compared in whatever order Add leaves them.
    for (int i = 30; i >= 1; --i)
        recent.Add("/docs/file" + std::to_string(i) + ".rtf");
    const std::vector<std::string> written = recent.Paths;
    ASSERT_EQ(written.size(), 30u);

    for (Backend backend : Backends) {
        // Restored before each store because the previous round trip's load replaced the list.
        recent.Paths = written;
        TOptionsHolder writer;
        TOptionsHolder reader;
        RoundTrip(backend, writer, reader);
        EXPECT_EQ(GetDocDispatcher().RecentDocs.Paths, written) << BackendName(backend);
    }
    // The entries past "Z" keep their names; the one named "[" is a value line, not a header.
    const std::string text = ReadFileText(IniFileName());
    EXPECT_NE(text.find("Z=/docs/file26.rtf\r\n[=/docs/file27.rtf\r\n\\=/docs/file28.rtf\r\n"
                        "]=/docs/file29.rtf\r\n^=/docs/file30.rtf\r\n"),
              std::string::npos);
}

TEST_F(OptionKeysTest, ValuesOfWindowsNotShownAreWrittenBackToAnIniFile)
{
    const std::vector<TStored> stored = {
        { "Internal", "InsSymbol_Font", "Dingbats", false },
        { "Internal", "InsSymbol_Symbol", "9731" },
        { "Internal\\FindReplace", "x", "250" },
        { "Internal\\FindReplace", "y", "90" },
    };
    TOptionsHolder holder;
    // None of these windows is opened, yet SaveToIni writes the values as they were loaded, in
    // their own sections under Prefix.
    LoadFrom(Backend::Ini, stored, holder);
    const std::string copy = m_folders.Home() + "/copy.ini";
    // Saved to a separate file so the check cannot pass on the loaded file itself.
    holder.SaveToIni(copy);
    const std::string text = ReadFileText(copy);
    EXPECT_NE(text.find("InsSymbol_Font=Dingbats\r\nInsSymbol_Symbol=9731\r\n"), std::string::npos);
    EXPECT_NE(
        text.find(
            "[\\Software\\Pelorind Word Processor\\Internal\\FindReplace]\r\nx=250\r\ny=90\r\n"),
        std::string::npos);
}

TEST_F(OptionKeysTest, OldPlainTemplateNameBecomesTheNewOneUnlessItsFileExists)
{
    const std::string templates = m_folders.Home() + "/Templates/";
    std::filesystem::create_directories(templates);
    // TemplatesFolder is not reset by TearDown, so it is cleared at the end of this test.
    GetDocDispatcher().TemplatesFolder = templates;
    // Both spellings of the old name are replaced, so the match ignores case, as long as no file
    // of that name exists in the templates folder.
    for (const char* stored : { "Brouillon.rtf", "BROUILLON.RTF" }) {
        TOptionsHolder holder;
        LoadFrom(Backend::Ini, { { "DefDocTemplates", "Template_TXT", stored, false } }, holder);
        EXPECT_EQ(O().General.DefDocTemplates.Templates[4], "Plain.rtf") << stored;
    }
    // Once a file with the old name exists in the templates folder, the stored name is kept.
    std::ofstream(templates + "Brouillon.rtf") << "{\\rtf1}";
    TOptionsHolder holder;
    LoadFrom(Backend::Ini, { { "DefDocTemplates", "Template_TXT", "Brouillon.rtf", false } },
             holder);
    EXPECT_EQ(O().General.DefDocTemplates.Templates[4], "Brouillon.rtf");
    GetDocDispatcher().TemplatesFolder.clear();
}

namespace {

// A command manager that only records, in order, each command id it is asked to execute, so tests
// can check which commands ran without running them.
class TRecordingCommands : public TCommandManager
{
public:
    void ExecuteCommand(int32_t commandId) override { Executed.push_back(commandId); }
    std::vector<int32_t> Executed;
};

} // namespace

TEST_F(OptionKeysTest, ApplyCutsListsAndHistoriesToDocsToKeep)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    dispatcher.RecentDocs.Paths = { "/a", "/b", "/c" };
    dispatcher.OpenDocFolders.Paths = { "/x/", "/y/" };
    dispatcher.OpenDocFolders.Locked = true;
    TOptionsHolder holder;
    holder.Windows.FindReplace.FindHistory = { u"1", u"2", u"3" };
    holder.Windows.FindReplace.ReplaceHistory = { u"r" };

    // With DocsToKeep 2, the first two entries are kept both in the recent list and in the find
    // history. The one-entry replace history is untouched.
    GetOptions().General.DocsToKeep = 2;
    holder.Apply();
    EXPECT_EQ(dispatcher.RecentDocs.Paths, (std::vector<std::string> { "/a", "/b" }));
    EXPECT_EQ(holder.Windows.FindReplace.FindHistory, (std::vector<std::u16string> { u"1", u"2" }));

    // DocsToKeep 0 empties every unlocked list and both histories.
    GetOptions().General.DocsToKeep = 0;
    holder.Apply();
    EXPECT_TRUE(dispatcher.RecentDocs.Paths.empty());
    EXPECT_EQ(dispatcher.OpenDocFolders.Paths.size(), 2u); // locked
    EXPECT_TRUE(holder.Windows.FindReplace.FindHistory.empty());
    EXPECT_TRUE(holder.Windows.FindReplace.ReplaceHistory.empty());
}

TEST_F(OptionKeysTest, WithoutTheDocumentPartsTheirSettingsAreLeftAlone)
{
    SetDocumentSettings(nullptr);
    // Reinstalls the program hooks when the test body ends, however it ends, so later tests have
    // their document settings again.
    const TScopeGuard restore([] { InstallProgramHooks(); });
    GetDocDispatcher().RecentDocs.Paths = { "/docs/a.rtf" };
    // Reopening documents is switched on, yet the saved reload keys checked below are empty.
    GetOptions().LoadSave.Flags |= TLoadSaveOptions::lsReopenDocuments;
    TOptionsHolder holder;
    holder.SaveToIni(IniFileName());
    const std::string text = ReadFileText(IniFileName());
    EXPECT_EQ(text.find("RecentDocs"), std::string::npos);
    EXPECT_NE(text.find("\r\nDocsToReload=\r\nReloadDoc_ToActivate=\r\n"), std::string::npos);

    // Loading a stored recent list leaves the dispatcher list empty, while the renaming of the old
    // template name still takes place.
    LoadFrom(Backend::Ini,
             { { "RecentDocs", "Count", "1" },
               { "RecentDocs", "A", "/docs/b.rtf", false },
               { "DefDocTemplates", "Template_TXT", "Brouillon.rtf", false } },
             holder);
    EXPECT_TRUE(GetDocDispatcher().RecentDocs.Paths.empty());
    EXPECT_EQ(GetOptions().General.DefDocTemplates.Templates[4], "Plain.rtf");
}

TEST_F(OptionKeysTest, SetViewOptionsSwitchesTheMouseModeOnlyWhenItChanges)
{
    TRecordingCommands commands;
    SetCommandManager(&commands);
    TOptionsHolder holder;
    // The last fields are 3, 3 and 0, and only two commands are recorded, one for each call in
    // which that field changed.
    holder.SetViewOptions({ 1, 0, 2, 0, 3 });
    holder.SetViewOptions({ 0, 1, 1, 1, 3 });
    holder.SetViewOptions({ 0, 0, 3, 1, 0 });
    EXPECT_EQ(commands.Executed, (std::vector<int32_t> { 703, 700 }));
    // The last call's other values stay in the options: ScrollBars 3 and StatusBar 1.
    EXPECT_EQ(GetOptions().View.ScrollBars, 3);
    EXPECT_EQ(GetOptions().View.StatusBar, 1);
}

TEST_F(OptionKeysTest, HooksWriteInTheirFixedPlaces)
{
    TOptionsHolder holder;
    std::vector<std::string> order;
    // Hooks are set in the order FormatPalette, Toolbars, HotKeys. Each writes a section of its
    // own with a single key.
    for (auto [hook, name] : { std::pair { TSettingsHook::FormatPalette, "FormatPalette" },
                               std::pair { TSettingsHook::Toolbars, "Toolbars" },
                               std::pair { TSettingsHook::HotKeys, "HotKeys" } }) {
        holder.SetHook(hook, { {}, [name](TSettingsStorage& store) {
                                  store.OpenSection(name);
                                  store.WriteInteger("Here", 1);
                              } });
    }
    holder.SaveToIni(IniFileName());
    const std::string text = ReadFileText(IniFileName());
    const auto at = [&](const std::string& section) {
        return text.find("[" + std::string(Prefix) + section + "]");
    };
    // The sections land by hook kind, not by the order in which the hooks were set: Toolbars
    // between Internal and Internal\TOC, and HotKeys after FavSymbols and before FormatPalette.
    EXPECT_LT(at("Internal"), at("Toolbars"));
    EXPECT_LT(at("Toolbars"), at("Internal\\TOC"));
    EXPECT_LT(at("FavSymbols"), at("HotKeys"));
    EXPECT_LT(at("HotKeys"), at("FormatPalette"));
}

// The order and the defaults of the whole settings file. With PELORIND_UPDATE_GOLDEN=1 the
// file is written anew instead of compared.
TEST_F(OptionKeysTest, DefaultSettingsFileMatchesTheGoldenFile)
{
    // Created before loading, so Load finds this folder in place.
    std::filesystem::create_directories(GetProgramFolder(4) + "Documents");
    SetCommandLineArguments({ "-dls" });
    TOptionsHolder holder;
    holder.Load();
    // What depends on the day, the user and the locale.
    TOptions& options = GetOptions();
    options.Internal.LastCheckForUpdates = 737000;
    options.General.UserName = "Tester";
    options.SaveAsWeb.Author = "Tester";
    options.General.Measurements = 0;
    options.View.StatusBarPanels = 255;
    options.View.SpotlightHeight = 72;
    // Compared byte for byte below, so the order of keys, their defaults and the "\r\n" line ends
    // must all match.
    holder.SaveToIni(IniFileName());
    const std::string written = ReadFileText(IniFileName());

    const std::string golden = TestDataFolder() + "/foundation/DefaultSettings.ini";
    const char* update = std::getenv("PELORIND_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the golden file. The test is then skipped rather than
    // passed against the file it just wrote.
    if (update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << written;
        GTEST_SKIP() << "golden file written";
    }
    EXPECT_EQ(written, ReadFileText(golden));
}

TEST_F(OptionKeysTest, WithoutNumberingAcrossRunsDocumentsAndPicturesCountFromOne)
{
    // With NewDocsContNum 0, both stored indices, 5 and 7, are discarded and read back as 1.
    const std::vector<TStored> stored = {
        { "Internal", "SavePict_Index", "7" },
        { "General", "NewDocsContNum", "0" },
        { "General", "NewDoc_Index", "5" },
    };
    for (Backend backend : Backends) {
        TOptionsHolder holder;
        LoadFrom(backend, stored, holder);
        EXPECT_EQ(O().General.NewDocIndex, 1) << BackendName(backend);
        EXPECT_EQ(O().Internal.SavePictureIndex, 1) << BackendName(backend);
    }
}

TEST_F(OptionKeysTest, PortableModeWithoutASettingsFileLoadsTheRegistryAndSavesTheFile)
{
    // The current paths are copied here and restored at the end, with the folder cache cleared
    // each time, so that folders resolved in portable mode do not stay cached.
    const TProgramPaths saved = GetProgramPaths();
    TProgramPaths portable = saved;
    portable.Portable = true;
    SetProgramPaths(portable);
    ClearProgramFolderCache();
    SetCommandLineArguments({});
    const std::string iniFile = ResolveSettingsPath(DefaultSettingsFileName);
    // Removed so the holder starts in portable mode with no settings file.
    std::filesystem::remove(iniFile);

    TOptionsHolder holder;
    // Without the file, Storage is the registry store.
    EXPECT_NE(dynamic_cast<TRegistryEx*>(&holder.Storage()), nullptr);
    holder.Save();
    // Saving then creates the settings file where the registry was read from before.
    EXPECT_TRUE(std::filesystem::is_regular_file(iniFile));

    SetProgramPaths(saved);
    ClearProgramFolderCache();
}

TEST_F(OptionKeysTest, OverlongStoredNamesAreDropped)
{
    const std::string longName(5000, 'x');
    // A 5000-character recent path and a 5000-character font name are stored among normal values.
    const std::vector<TStored> stored = {
        { "RecentDocs", "Count", "2" },
        { "RecentDocs", "A", "/" + longName, false },
        { "RecentDocs", "B", "/docs/a.rtf", false },
        { "FontHistory", "Count", "1" },
        { "FontHistory", "0", "Verdana||" + longName + "||Arial", false },
    };
    for (Backend backend : Backends) {
        TOptionsHolder holder;
        LoadFrom(backend, stored, holder);
        // The overlong path is dropped and the next one kept, so the list holds a single entry.
        EXPECT_EQ(GetDocDispatcher().RecentDocs.Paths, (std::vector<std::string> { "/docs/a.rtf" }))
            << BackendName(backend);
        // The font value is split at "||". The overlong name is dropped, and the other two come
        // back as Arial then Verdana, not in the stored order.
        EXPECT_EQ(holder.FontHistory, (std::vector<std::string> { "Arial", "Verdana" }))
            << BackendName(backend);
    }
}
