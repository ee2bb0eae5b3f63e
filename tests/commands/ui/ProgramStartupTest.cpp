#include "mainwindow/ProgramStartup.h"

#include "commandbars/CommandBarBand.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarSettings.h"
#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "commands/UnbuiltCommands.h"
#include "controls/ColorPal.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "foundation/CommandLine.h"
#include "foundation/HotKeyText.h"
#include "foundation/MenuResources.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "mainwindow/MainForm.h"
#include "model/Doc.h"
#include "platform/AudioOutput.h"
#include "platform/Screen.h"
#include "services/SoundManager.h"
#include "support/FakeAudioOutput.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/WaveImages.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeDatabase>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

int32_t AnswerNo(TMsgDlgType /*type*/, const std::string& /*text*/, TMsgDlgButtons /*buttons*/)
{
    return mrNo;
}

// The command line of one run, with every message answered "No"; both put back after.
class RunArguments
{
public:
    explicit RunArguments(std::vector<std::string> arguments)
    {
        SetMessagePresenter(AnswerNo);
        Apply(std::move(arguments));
    }
    RunArguments(const RunArguments&) = delete;
    RunArguments& operator=(const RunArguments&) = delete;
    ~RunArguments()
    {
        SetMessagePresenter(nullptr);
        Apply({});
    }

private:
    static void Apply(std::vector<std::string> arguments)
    {
        SetCommandLineArguments(std::move(arguments));
        ParseCommandLine();
        ClearProgramFolderCache();
    }
};

// The program's own start-up, with the test's steps in place of the message loop.
class ScriptedRun : public TProgramStartup
{
public:
    std::function<void(TMainForm&)> Script;

    int RunMessageLoop() override
    {
        Script(*MainForm());
        return 0;
    }
};

std::string ReadFile(const std::string& fileName)
{
    std::ifstream file(fileName);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

} // namespace

// The whole run: the command line's file opens in a window, the user types, and at exit
// the settings (with the user's hot keys) are written unless the command line says not to;
// everything is freed at the end.
TEST(ProgramStartupTest, OpensTheCommandLineFileAndWritesTheSettingsAtExit)
{
    TempDir folder;
    const std::string letter = folder.File("letter.txt");
    std::ofstream(letter) << "Dear reader";
    THotKeyManager& keys = GetHotKeyManager();
    const std::vector<uint8_t> savedKeys = keys.OverrideBuffer();
    SetMessagePresenter(AnswerNo);
    TScopeGuard restore([&] {
        keys.SetOverrideBuffer(savedKeys);
        SetMessagePresenter(nullptr);
        SetCommandLineArguments({});
        ParseCommandLine();
        ClearProgramFolderCache();
    });
    const std::vector<uint8_t> overrides = { 0x00, 0x0F, 0, 0, 1, 0, 0, 0, 0x08, 0x5A, 0, 0 };

    for (const bool saveSettings : { true, false }) {
        const std::string ini = folder.File(saveSettings ? "saved.ini" : "unsaved.ini");
        std::vector<std::string> arguments = { "-ssi", "-sfn", ini, letter };
        if (!saveSettings)
            arguments.insert(arguments.begin(), "-dss");
        SetCommandLineArguments(arguments);
        ParseCommandLine();
        ClearProgramFolderCache();

        std::string typed;
        ScriptedRun run;
        run.Script = [&](TMainForm& mainForm) {
            EXPECT_EQ(GetMainForm(), &mainForm);
            EXPECT_TRUE(mainForm.isVisible());
            // The toolbars were made by the refresh before the window showed.
            EXPECT_NE(GetToolbarManager(), nullptr);
            EXPECT_TRUE(mainForm.ToolbarBand().isVisible());
            EXPECT_NE(mainForm.ToolbarBand().Bars.back(), nullptr);
            ASSERT_EQ(GetDocDispatcher().Documents.size(), 1u);
            TDoc& doc = *GetDocDispatcher().Documents[0];
            EXPECT_EQ(doc.FileName, letter);
            auto* form =
                qobject_cast<TDocForm*>(mainForm.DocumentArea().activeSubWindow()
                                            ? mainForm.DocumentArea().activeSubWindow()->widget()
                                            : nullptr);
            ASSERT_NE(form, nullptr);
            form->View()->setFocus();
            QTest::keyClicks(form->View(), QStringLiteral("Hi "));
            typed = StreamText(*doc.Par(0));
            keys.SetOverrideBuffer(overrides);
        };
        EXPECT_EQ(RunProgram(run), 0);
        EXPECT_EQ(typed.substr(0, 14), "Hi Dear reader");
        EXPECT_EQ(GetMainForm(), nullptr);
        EXPECT_EQ(GetToolbarManager(), nullptr);
        EXPECT_TRUE(GetDocDispatcher().Documents.empty());
        EXPECT_EQ(std::filesystem::exists(ini), saveSettings) << ini;
        if (saveSettings) {
            EXPECT_NE(ReadFile(ini).find("HotKeyOverridesEx"), std::string::npos)
                << ReadFile(ini).substr(0, 400);
        }
    }
}

// Shut-down waits for the exit sound to play to its end before the sound manager goes.
TEST(ProgramStartupTest, TheExitSoundPlaysToItsEnd)
{
    TempDir folder;
    const std::string waveFile = folder.File("exit.wav");
    const std::string samples = wave::Pattern(4000); // half a second of 8 kHz mono 8-bit sound
    std::ofstream(waveFile, std::ios::binary) << wave::Pcm(1, 8000, 8, samples);
    TFakeAudioDevice device;
    SetAudioOutputFactory(device.Factory());
    // The device's clock follows the real one, so its refills run while shut-down waits.
    QTimer clock;
    clock.callOnTimeout([&device] { device.Advance(20); });
    clock.start(10);
    SetMessagePresenter(AnswerNo);
    TScopeGuard restore([] {
        SetAudioOutputFactory(nullptr);
        SetMessagePresenter(nullptr);
        SetCommandLineArguments({});
        ParseCommandLine();
        ClearProgramFolderCache();
    });
    SetCommandLineArguments({ "-dss", "-ssi", "-sfn", folder.File("settings.ini") });
    ParseCommandLine();
    ClearProgramFolderCache();

    ScriptedRun run;
    run.Script = [&](TMainForm&) {
        ASSERT_NE(GetSoundManager(), nullptr);
        GetSoundManager()->Settings.Overrides.push_back({ .EventId = 220, .FileName = waveFile });
    };
    EXPECT_EQ(RunProgram(run), 0);
    EXPECT_EQ(GetSoundManager(), nullptr);
    ASSERT_FALSE(device.Sounds().empty());
    const TFakeAudioDevice::TSound& exit = device.Last();
    ASSERT_GE(exit.Heard.size(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), exit.Heard.begin(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
}

// The program's windows carry its own icon: the main window from the application, and a
// document window whose file type the icon theme does not know (no theme at all here).
TEST(ProgramStartupTest, WindowsCarryTheProgramIcon)
{
    const RunArguments arguments({ "-dss" });

    ScriptedRun run;
    run.Script = [&](TMainForm& mainForm) {
        const QPixmap icon = QApplication::windowIcon().pixmap(64, 64);
        ASSERT_FALSE(icon.isNull()) << "the embedded icon did not load";
        // Drawn, not blank: the page's outline darkens some of its pixels.
        const QImage image = icon.toImage();
        EXPECT_LT(qGray(image.pixel(32, 60)), 160);
        icon.save(QStringLiteral("/tmp/pelorind-icon.png"));
        QMdiSubWindow* window = mainForm.DocumentArea().activeSubWindow();
        ASSERT_NE(window, nullptr);
        const QString type =
            QMimeDatabase()
                .mimeTypeForFile(QStringLiteral("new.rtf"), QMimeDatabase::MatchExtension)
                .iconName();
        if (QIcon::hasThemeIcon(type))
            GTEST_SKIP() << "the icon theme has its own icon for " << type.toStdString();
        EXPECT_EQ(window->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        mainForm.grab().save(QStringLiteral("/tmp/pelorind-main-window.png"));
    };
    EXPECT_EQ(RunProgram(run), 0);
}

namespace {

// The commands of the menu's items; not those of separators and of the items that open a
// submenu or hold a generated list's place.
void CollectMenuCommands(const TMenuNode& node, std::set<int32_t>& commands)
{
    if (node.Children.empty() && !node.IsSeparator() && !IsGeneratedListPlaceholder(node.Tag))
        commands.insert(node.Tag);
    for (const TMenuNode& child : node.Children)
        CollectMenuCommands(child, commands);
}

// What the user can reach: the main menu, every menu of the resources, every toolbar's
// buttons and category, and every command a default or user hot key runs.
std::set<int32_t> OfferedCommands(TMainForm& mainForm)
{
    std::set<int32_t> commands;
    CollectMenuCommands(mainForm.MainMenu().Root(), commands);
    for (const char* name :
         { "AUTOCORRECT", "BLIST", "CASE", "CBOARD", "CELLALIGN", "CLIPBRD", "DBLDWRD", "DOCBAR",
           "DOCMAP", "DUVAVEZIDUCOLLECTSDATA", "EMAIL", "ENDNOTE", "FAVORITES", "FIELD",
           "FMTPALEDIT", "FOOTENDNOTE", "FOOTNOTE", "HELP", "HLINK", "HR", "HSCRLBAR", "HYPERBOX",
           "INDEX", "INSERTTABLEITEM", "INSFILE", "INSPIC", "INSSECTBREAK", "LNGHIST", "MSPLTWRD",
           "MSPLTWRD_NOSUGG", "NEW", "NLIST", "NOSPELLCHECKER", "OBJ", "OPEN", "PASTEOPTIONS",
           "REDUCEPICTUREQUALITY", "RULER", "SAVEDOCAS", "SECTBREAK", "SELECT", "SETTINGS",
           "SPACEBEFOREAFTER", "STATBAR", "STATBAR_SPLCHCK", "STATBAR_WRITINGDATA", "SYMBOL",
           "TABLE", "TABLESELECT", "TBAR", "TOC", "TXTFMT", "VERRULER", "VSCRLBAR", "WEB" }) {
        TMenuNode root;
        LoadMenuFromResource(root, name);
        CollectMenuCommands(root, commands);
    }
    for (size_t bar = 0; bar < ToolbarCount; ++bar) {
        for (const int32_t command : DefaultToolbarButtons(bar))
            commands.insert(command);
        for (const int32_t command : ToolbarCategoryCommands(bar))
            commands.insert(command);
    }
    const THotKeyManager& keys = GetHotKeyManager();
    for (uint8_t shift = 0; shift < 8; ++shift)
        for (int32_t key = 1; key < 256; ++key) {
            commands.insert(keys.FindCommandByKey(MakeHotKey(shift, key)));
            for (const uint32_t prefix : keys.PrefixKeys())
                commands.insert(keys.FindCommandByKey(
                    MakeHotKey(HotKeyShiftState(prefix), HotKeyVirtualKey(prefix), key)));
        }
    return commands;
}

std::string Listed(const std::vector<int32_t>& commands)
{
    std::ostringstream text;
    for (const int32_t command : commands)
        text << command << " ";
    return text.str();
}

} // namespace

// In the program as it starts, every command the user can reach runs or is listed as not
// built yet, so that no greyed command stays silent about why; and no listed command runs
// (its work has come, and the list must let it go).
TEST(ProgramStartupTest, EveryReachableCommandRunsOrIsListedAsUnbuilt)
{
    SetMessagePresenter(AnswerNo);
    TScopeGuard restore([] {
        SetMessagePresenter(nullptr);
        SetCommandLineArguments({});
        ParseCommandLine();
        ClearProgramFolderCache();
    });
    SetCommandLineArguments({ "-dss" });
    ParseCommandLine();
    ClearProgramFolderCache();

    ScriptedRun run;
    run.Script = [&](TMainForm& mainForm) {
        TCommandManager& manager = *GetCommandManager();
        const auto runs = [&manager](int32_t command) { return manager.HasExecutorFor(command); };
        // The spelling menu's notes that there is no suggestion or no spell checker: greyed
        // by design, they run nothing.
        const std::set<int32_t> labels { 810, 811 };
        std::vector<int32_t> silent;
        for (const int32_t command : OfferedCommands(mainForm)) {
            if (command <= 0 || IsVarCommand(command) || labels.contains(command))
                continue;
            if (!runs(command) && !IsUnbuiltCommand(command, false))
                silent.push_back(command);
        }
        EXPECT_TRUE(silent.empty()) << "greyed without a word: " << Listed(silent);
        std::vector<int32_t> running;
        for (const TUnbuiltCommand& entry : UnbuiltCommands())
            if (!entry.Placeholder && runs(entry.Id))
                running.push_back(entry.Id);
        EXPECT_TRUE(running.empty()) << "listed as unbuilt, but run: " << Listed(running);
    };
    EXPECT_EQ(RunProgram(run), 0);
}

// The window opens where the settings placed it, and what changes while the program runs
// (a command's setting, the window's place) is in the settings file a few seconds later,
// long before the exit: a crash then loses nothing older.
TEST(ProgramStartupTest, SettingsChangedWhileRunningAreWrittenSoon)
{
    TempDir folder;
    const std::string ini = folder.File("Pelorind.ini");
    const TScreenRect screen = DesktopScreens().front();
    const std::string size = "_" + std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
    std::ofstream(ini) << "[\\Software\\Pelorind Word Processor\\Internal]\r\nRunCount=3\r\n"
                       << "[\\Software\\Pelorind Word Processor\\Internal\\MainWnd]\r\nState=0\r\n"
                       << "x" << size << "=30\r\ny" << size << "=40\r\ncx" << size
                       << "=720\r\ncy" << size << "=520\r\n";
    const RunArguments arguments({ "-lsi", "-ssi", "-sfn", ini });

    ScriptedRun run;
    run.Script = [&](TMainForm& mainForm) {
        EXPECT_EQ(mainForm.geometry(), QRect(30, 40, 720, 520));
        EXPECT_FALSE(mainForm.isMaximized());
        ASSERT_NE(GetCommandManager(), nullptr);
        // View > Status Bar, and the window moved and made larger.
        GetCommandManager()->ExecuteCommand(6140);
        mainForm.setGeometry(50, 60, 760, 540);
        const auto written = [&] {
            const std::string text = ReadFile(ini);
            return text.find("StatusBar=0") != std::string::npos &&
                   text.find("cx" + size + "=760") != std::string::npos;
        };
        EXPECT_TRUE(QTest::qWaitFor(written, 10000)) << ReadFile(ini);
        // The status bar back on: the option outlives the run, and later tests expect it.
        GetCommandManager()->ExecuteCommand(6140);
    };
    EXPECT_EQ(RunProgram(run), 0);
}

// What start-up installs into the lower layers reaches the user: the font colour palette
// names the key the user gave a colour in its hint, and names none once the program is gone.
TEST(ProgramStartupTest, InstalledHooksReachTheWindows)
{
    const RunArguments arguments({ "-dss" });
    THotKeyManager& keys = GetHotKeyManager();
    std::vector<std::string>& colorKeys = keys.ComplexCmdKeys(2);
    const std::vector<std::string> savedColorKeys = colorKeys;
    TScopeGuard restore([&] { colorKeys = savedColorKeys; });
    constexpr uint32_t Red = 0x0000FF;
    const uint32_t key = MakeHotKey(hkCtrl | hkAlt, 'R');
    const auto hintOfRed = [] {
        TColorPal palette;
        palette.CommandId = TColorPal::FontColorCommand;
        palette.Rebuild();
        for (const QToolButton* button : palette.ColorButtons()) {
            if (button->property("color").toUInt() == Red)
                return button->toolTip().toStdString();
        }
        ADD_FAILURE() << "the palette has no red";
        return std::string();
    };

    ScriptedRun run;
    run.Script = [&](TMainForm&) {
        // After start-up has loaded the user's keys.
        keys.AddComplexCmdKey(2, std::to_string(Red), key);
        const std::string hint = hintOfRed();
        EXPECT_NE(hint.find("(" + THotKeyManager::KeyToText(key) + ")"), std::string::npos)
            << hint;
    };
    EXPECT_EQ(RunProgram(run), 0);
    EXPECT_EQ(hintOfRed().find('('), std::string::npos);
}
