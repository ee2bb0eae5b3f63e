/*
 * Exercises the Quick Personalization wizard on a real, shown main window with its toolbar band,
 * the File and View command executors and the Tools services, installed as the program wires them.
 * Every message goes to Answer, which logs it and answers confirmations from g_answers. Tests can
 * therefore script the cancel prompts and later count notices by kind with Texts. Run queues a
 * test's steps on a zero-delay timer and then opens the wizard, by command or as a first run, so
 * the steps execute inside the wizard's modal loop. The fixture installs every global in its
 * constructor and removes each one in reverse order, resets the options and deletes any scheme
 * file written.
 */
#include "dialogs/PersonalizeForm.h"

#include "commandbars/CommandBarBand.h"
#include "commandbars/HighlightFrame.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commands/CommandManager.h"
#include "commands/FileCommands.h"
#include "commands/PersonalizeHighlight.h"
#include "commands/ViewCommands.h"
#include "dialogs/PersonalizeWizard.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionLists.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/UiScale.h"
#include "mainwindow/MainForm.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "platform/TickCount.h"
#include "services/SoundManager.h"
#include "services/SoundScheme.h"
#include "support/IsolatedUserFolders.h"
#include "support/TestPictures.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One logged message, kept with its kind so Texts can pick out confirmations or notices.
struct TShownMessage
{
    TMsgDlgType Type;
    std::string Text;
};
std::vector<TShownMessage> g_messages;
// The answers to the next questions, in order; Yes when none is left.
std::deque<int32_t> g_answers;

// Every message is logged before it is answered; only confirmations take an answer from the queue,
// and all others get OK.
int32_t Answer(TMsgDlgType type, const std::string& text, TMsgDlgButtons)
{
    g_messages.push_back({ type, text });
    if (type != mtConfirm)
        return mrOk;
    if (g_answers.empty())
        return mrYes;
    const int32_t answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// The main window with its band and the File and View commands, as the program has them,
// and the Tools services of the program.
class PersonalizeFormTest : public testing::Test
{
protected:
    PersonalizeFormTest()
    {
        // Options are reset first so each test starts from defaults and the wizard's restore
        // checks compare against them.
        GetOptions() = TOptions();
        SetCommandManager(&manager);
        manager.SetExecutor(TCommandRange::File, &files);
        manager.SetExecutor(TCommandRange::View, &views);
        SetToolbarManager(&toolbars);
        SetToolsDialogServices(&PersonalizeToolsServices());
        SetMessagePresenter(Answer);
        g_messages.clear();
        g_answers.clear();
        // Executors and managers are in place before the menus load. The window is then shown and
        // waited on so that grabs and childAt see laid-out widgets; the wait's result is not
        // checked.
        LoadToolbarImages(0, bsNormal);
        form.LoadMenus();
        form.resize(900, 650);
        form.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&form);
        form.UpdateUI();
    }

    ~PersonalizeFormTest() override
    {
        std::error_code error;
        // The error_code overload keeps a missing scheme file from throwing.
        std::filesystem::remove(SchemeFile(), error);
        // Documents are closed before the active one is cleared. The globals are then removed in
        // the reverse order of the constructor, and the highlight bit is reset.
        GetDocDispatcher().CloseAll();
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        SetToolsDialogServices(nullptr);
        SetToolbarManager(nullptr);
        manager.SetExecutor(TCommandRange::View, nullptr);
        manager.SetExecutor(TCommandRange::File, nullptr);
        SetCommandManager(nullptr);
        PersonalizeHighlight() = 0;
        GetOptions() = TOptions();
    }

    static std::filesystem::path SchemeFile()
    {
        // Where the wizard looks for the typewriter scheme; tests that write it create the parent
        // folder first, and the destructor deletes it.
        return std::filesystem::path(GetProgramFolder(4)) / std::string(TypewriterSchemeName);
    }

    // Runs the wizard (by the command or for a first run) and hands the open form to the
    // steps; a form left open afterwards is a failure and is closed.
    void Run(std::function<void(TPersonalizeForm&)> steps, bool firstRun = false)
    {
        // The callback is queued before the wizard opens and fires inside its modal loop, while
        // this call is still running, so the reference captures stay valid. If the steps leave the
        // wizard open, the test fails, and the wizard is cancelled with a queued Yes so the
        // confirmation lets it close and Run returns.
        QTimer::singleShot(0, [&] {
            auto* wizard = qobject_cast<TPersonalizeForm*>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr);
            steps(*wizard);
            if (wizard->isVisible() && QApplication::activeModalWidget() == wizard) {
                ADD_FAILURE() << "the wizard stayed open";
                g_answers.assign(1, mrYes);
                wizard->CancelBtn()->click();
            }
        });
        if (firstRun)
            ShowQuickPersonalization(true);
        else
            manager.ExecuteCommand(cmQuickPersonalization);
    }

    static void Next(TPersonalizeForm& wizard)
    {
        // The short wait lets queued events run so the next page is current before the test reads
        // it.
        wizard.NextBtn()->click();
        QTest::qWait(1);
    }

    std::vector<std::string> Texts(TMsgDlgType type) const
    {
        // Texts of the logged messages of one kind, in the order shown.
        std::vector<std::string> texts;
        for (const TShownMessage& message : g_messages) {
            if (message.Type == type)
                texts.push_back(message.Text);
        }
        return texts;
    }

    // The sounds page depends on a file in the user's documents: each test has its own.
    IsolatedUserFolders folders;
    TCommandManager manager;
    TFileCommands files;
    TViewCommands views;
    TToolbarManager toolbars;
    // Members are built in the order declared and destroyed in reverse, so the form, built after
    // the managers and executors it uses, is destroyed before them.
    TMainForm form;
};

TEST_F(PersonalizeFormTest, OpensFromTheMenuWalksThePagesAndCancelAsksAndRestores)
{
    ASSERT_TRUE(manager.IsCommandEnabled(cmQuickPersonalization));
    // The colors are emptied before the snapshot so the check after Cancel proves that the
    // wizard's change was undone.
    GetOptions().ColorScheme.Colors.clear();
    const TOptions before = GetOptions();
    std::vector<std::string> titles;
    Run([&](TPersonalizeForm& wizard) {
        EXPECT_EQ(wizard.windowTitle(), "Quick Personalization");
        EXPECT_TRUE(wizard.isModal());
        // No typewriter scheme here: nine pages, the sounds page left out.
        EXPECT_EQ(wizard.Wizard().Pages().size(), 9u);
        EXPECT_FALSE(wizard.BackBtn()->isVisible());
        EXPECT_TRUE(wizard.InfoBtn()->isVisible());
        // Start from any radio button, then take the one labelled Classic toolbars; the ASSERT
        // catches a wizard with none.
        auto* classic = wizard.findChild<QRadioButton*>();
        for (QRadioButton* radio : wizard.findChildren<QRadioButton*>()) {
            if (radio->text() == "&Classic toolbars")
                classic = radio;
        }
        ASSERT_NE(classic, nullptr);
        classic->click();
        // Choosing a style changes the options at once, before the wizard ends.
        EXPECT_EQ(GetOptions().View.ToolbarStyle, 1);
        // Exactly one pass per page, with Next skipped on the last, so the loop ends on the last
        // page, where Next reads Finish.
        for (size_t i = 0; i < wizard.Wizard().Pages().size(); ++i) {
            const int32_t page = wizard.Wizard().CurrentPage();
            titles.push_back(PersonalizePageInfo(page).Title);
            EXPECT_EQ(wizard.InfoBtn()->isVisible(), PersonalizePageInfo(page).HelpContext != 0);
            if (page == ppColorScheme) {
                ASSERT_GT(wizard.SchemeList()->count(), 2);
                // Row 2 is applied live: the options get its colors and the color manager's
                // palette matches built-in scheme 2.
                wizard.SchemeList()->setCurrentRow(2);
                EXPECT_FALSE(GetOptions().ColorScheme.Colors.empty());
                // The document window shows the scheme at once.
                EXPECT_EQ(GetColorManager().SchemePalette().Color(psPageBackground),
                          BuiltInColorSchemes()[2].GetColor(psPageBackground));
            }
            SaveTestPicture(wizard, "personalize", QStringLiteral("page-%1.png").arg(page));
            if (!wizard.Wizard().IsLastPage())
                Next(wizard);
        }
        EXPECT_EQ(wizard.NextBtn()->text(), "&Finish");
        EXPECT_TRUE(wizard.BackBtn()->isVisible());
        // No: the wizard stays. Yes: it closes.
        g_answers = { mrNo, mrYes };
        wizard.CancelBtn()->click();
        EXPECT_TRUE(wizard.isVisible());
        wizard.CancelBtn()->click();
    });
    EXPECT_EQ(titles.front(), "Toolbars style");
    EXPECT_EQ(titles.back(), "Backup Files");
    EXPECT_EQ(GetOptions().View.ToolbarStyle, before.View.ToolbarStyle);
    // After Cancel the style, colors and palette are back to how they were before, which here is
    // built-in scheme 0.
    EXPECT_EQ(GetOptions().ColorScheme.Colors, before.ColorScheme.Colors);
    EXPECT_EQ(GetColorManager().SchemePalette().Color(psPageBackground),
              BuiltInColorSchemes()[0].GetColor(psPageBackground));
    // One identical confirmation per Cancel click: first the No, then the Yes.
    EXPECT_EQ(Texts(mtConfirm),
              std::vector<std::string>(
                  2, "Are you sure that you want to cancel the personalization of Pelorind?"));
    // From the menu: no notice at the end; the sample documents of the Document Bar page
    // have gone with the wizard.
    EXPECT_TRUE(Texts(mtInformation).empty());
    EXPECT_TRUE(GetDocDispatcher().Documents.empty());
    EXPECT_EQ(PersonalizeHighlight(), 0);
}

// "More Info..." tells about its page, and the pages speak of no other platform than the
// one the program runs on.
TEST_F(PersonalizeFormTest, MoreInfoExplainsItsPageAndNoTextNamesAnotherPlatform)
{
    std::vector<std::string> expected;
    Run([&](TPersonalizeForm& wizard) {
        // Every QLabel under the wizard is checked once, before any page is stepped through.
        for (QLabel* label : wizard.findChildren<QLabel*>()) {
            for (const char* name : { "Windows", "Taskbar" })
                EXPECT_FALSE(label->text().contains(QString::fromLatin1(name)))
                    << label->text().toStdString();
        }
        for (size_t i = 0; i < wizard.Wizard().Pages().size(); ++i) {
            const int32_t context = PersonalizePageInfo(wizard.Wizard().CurrentPage()).HelpContext;
            // Only pages with a help context show More Info; each click must add exactly one
            // notice, its page's help text, longer than 100 characters.
            if (context != 0) {
                const size_t shown = g_messages.size();
                wizard.InfoBtn()->click();
                ASSERT_EQ(g_messages.size(), shown + 1) << "page " << i;
                EXPECT_EQ(g_messages.back().Type, mtInformation);
                EXPECT_EQ(g_messages.back().Text, PersonalizeHelpText(context));
                EXPECT_GT(g_messages.back().Text.size(), 100u);
                expected.push_back(g_messages.back().Text);
            }
            if (!wizard.Wizard().IsLastPage())
                Next(wizard);
        }
        // On the last page Next finishes the wizard.
        wizard.NextBtn()->click();
    });
    // Toolbars style, Document Bar, Control Board, rulers and backups explain themselves.
    EXPECT_EQ(expected.size(), 5u);
}

TEST_F(PersonalizeFormTest, FirstRunEndsWithANoticeEitherWay)
{
    // Finish.
    Run(
        [&](TPersonalizeForm& wizard) {
            // Steps to the last page and presses Finish there.
            while (!wizard.Wizard().IsLastPage())
                Next(wizard);
            Next(wizard);
        },
        true);
    // Cancel, by the close box: asked with the first-run addition.
    Run(
        [&](TPersonalizeForm& wizard) {
            // Closing by the close box asks as Cancel does; the queued Yes lets it close.
            g_answers = { mrYes };
            wizard.close();
        },
        true);
    const std::vector<std::string> notices = Texts(mtInformation);
    ASSERT_EQ(notices.size(), 2u);
    // rfind with position 0 can only match at the start, so each check is a prefix test: the
    // Finish notice first, then the Cancel one.
    EXPECT_EQ(notices[0].rfind("Pelorind Word Processor is ready to be used.", 0), 0u);
    EXPECT_EQ(notices[1].rfind("To open the \"Quick Personalization\" dialog again", 0), 0u);
    // Only the close asked, and its question carries the first-run sentence about default
    // settings.
    ASSERT_EQ(Texts(mtConfirm).size(), 1u);
    EXPECT_NE(Texts(mtConfirm)[0].find("the default settings of Pelorind will be used."),
              std::string::npos);
}

TEST_F(PersonalizeFormTest, SampleTypingGoesIntoTheWizardsOwnDocumentOnly)
{
    // With the scheme file present the wizard has ten pages, the sounds page included.
    std::filesystem::create_directories(SchemeFile().parent_path());
    std::ofstream(SchemeFile()) << "typewriter";
    TDocDispatcher& dispatcher = GetDocDispatcher();
    ASSERT_TRUE(dispatcher.NewDocument("", 0, false));
    TDoc* user = dispatcher.Documents.back().get();
    // The size of the user document's history, recorded so later checks prove that typing never
    // reaches it.
    const size_t userHistory = user->History.size();
    Run([&](TPersonalizeForm& wizard) {
        ASSERT_EQ(wizard.Wizard().Pages().size(), 10u);
        while (wizard.Wizard().CurrentPage() != ppSounds)
            Next(wizard);
        ASSERT_FALSE(wizard.Wizard().SampleDocuments().empty());
        // The sample typed into is the one in front, where the user sees it.
        TDoc* sample = GetActiveDoc();
        ASSERT_NE(sample, user);
        EXPECT_EQ(sample, wizard.Wizard().SampleDocuments().back());
        // The user's document is made active: the typing still goes to the sample.
        SetActiveDoc(user);
        // The wizard's own timer may have typed a character already on a slow machine.
        wizard.Timer()->stop();
        const size_t typedBefore = wizard.Wizard().SampleIndex();
        // With the timer stopped, the only typing comes from these five Ticks, so SampleIndex must
        // grow by exactly five and only the sample's history gains entries.
        int64_t now = TickCount() + 100'000;
        for (int i = 0; i < 5; ++i)
            wizard.Wizard().Tick(now += 1000, 0);
        EXPECT_EQ(wizard.Wizard().SampleIndex(), typedBefore + 5);
        EXPECT_GT(sample->History.size(), 0u);
        EXPECT_EQ(user->History.size(), userHistory);
        SaveTestPicture(form, "personalize", "sounds-sample.png");
        SaveTestPicture(wizard, "personalize", "page-8.png");
        g_answers = { mrYes };
        wizard.CancelBtn()->click();
    });
    // Cancel removes the wizard's sample documents: the user's document is the only one left,
    // unchanged and active again.
    EXPECT_EQ(user->History.size(), userHistory);
    ASSERT_EQ(dispatcher.Documents.size(), 1u);
    EXPECT_EQ(dispatcher.Documents.front().get(), user);
    EXPECT_EQ(GetActiveDoc(), user);
}

TEST_F(PersonalizeFormTest, TheRulersBoxSwitchesBothRulersAndCancelSwitchesThemBack)
{
    ASSERT_TRUE(GetDocDispatcher().NewDocument("", 0, false));
    // A ruler counts as shown when its View command reads checked.
    auto shown = [&](int32_t command) {
        return manager.GetCommandCheckState(command) == csChecked;
    };
    const bool horizontal = shown(HorizontalRulerCommand);
    const bool vertical = shown(VerticalRulerCommand);
    Run([&](TPersonalizeForm& wizard) {
        while (wizard.Wizard().CurrentPage() != ppRulers)
            Next(wizard);
        auto* box = wizard.findChild<QCheckBox*>();
        for (QCheckBox* check : wizard.findChildren<QCheckBox*>()) {
            if (check->text() == "&Show the rulers")
                box = check;
        }
        ASSERT_NE(box, nullptr);
        // Each of the two clicks flips the box, and both rulers must follow each new state
        // together.
        for (int click = 0; click < 2; ++click) {
            box->click();
            const bool on = box->checkState() == Qt::Checked;
            EXPECT_EQ(shown(HorizontalRulerCommand), on);
            EXPECT_EQ(shown(VerticalRulerCommand), on);
        }
        // After a third click the box must be checked; Cancel must then put both rulers back to
        // their starting states.
        box->click();
        ASSERT_EQ(box->checkState(), Qt::Checked);
        g_answers = { mrYes };
        wizard.CancelBtn()->click();
    });
    EXPECT_EQ(shown(HorizontalRulerCommand), horizontal);
    EXPECT_EQ(shown(VerticalRulerCommand), vertical);
}

TEST_F(PersonalizeFormTest, TheColorBoxesStandByThePageFromItsTop)
{
    Run([&](TPersonalizeForm& wizard) {
        while (wizard.Wizard().CurrentPage() != ppToolbarColor)
            Next(wizard);
        QWidget* page = wizard.ColorBoxes()->parentWidget();
        ASSERT_NE(page, nullptr);
        SaveTestPicture(wizard, "personalize", "color-boxes.png");
        // The outer boxes show a wrong size or place first; the middle of each is clicked
        // where the page's width and top put it.
        for (const int index : { 6, 0, 3 }) {
            SCOPED_TRACE(index);
            // The box's place comes from the page width, a top scaled to the UI font and the
            // index; for example, Left 10 and Size 20 put the middle at x 20.
            const TColorBoxPlace place =
                PersonalizeColorBox(page->width(), ScaleToUiFont(60), index);
            ASSERT_GT(place.Size, 2);
            const QPoint middle(place.Left + place.Size / 2, place.Top + place.Size / 2);
            // childAt proves that the color-box widget covers the computed middle before it is
            // clicked there, in the widget's own coordinates.
            QWidget* target = page->childAt(middle);
            ASSERT_EQ(target, wizard.ColorBoxes());
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(page, middle));
            // The click must select the color at the same index in PersonalizeToolbarColors.
            EXPECT_EQ(wizard.Wizard().PageState().BackgroundColor,
                      PersonalizeToolbarColors[static_cast<size_t>(index)]);
        }
        g_answers = { mrYes };
        wizard.CancelBtn()->click();
    });
}

TEST_F(PersonalizeFormTest, TheBandDrawsItsRedFrameWhileItsBitIsSet)
{
    TCommandBarBand& band = form.ToolbarBand();
    ASSERT_TRUE(band.isVisible());
    const QPoint corner(1, 1);
    // The corner pixel is sampled before the bit is set, for comparison after it is cleared.
    const QColor plain = band.grab().toImage().pixelColor(corner);
    PersonalizeHighlight() = phToolbarBand;
    // The band is invalidated after each change of the bit so the next grab reflects it.
    InvalidateHighlighted(band);
    // The frame shows above the bars that cover the band.
    const QImage framed = band.grab().toImage();
    SaveTestPicture(form, "personalize", "band-framed.png");
    // Red at the corner and at row 2 in the middle of the top edge.
    EXPECT_EQ(framed.pixelColor(corner), QColor(255, 0, 0));
    EXPECT_EQ(framed.pixelColor(band.width() / 2, 2), QColor(255, 0, 0));
    PersonalizeHighlight() = 0;
    InvalidateHighlighted(band);
    EXPECT_EQ(band.grab().toImage().pixelColor(corner), plain);
}

} // namespace

namespace {

// Four bytes, lowest first: Le32(0x01020304) gives the bytes 04 03 02 01.
std::string Le32(uint32_t v)
{
    return { static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
             static_cast<char>(v >> 24) };
}

// A length, a byte 1, the name's length in one byte, the name, then the data. The length counts
// the two single bytes plus the name and data, so Element("WAVE", "") is Le32(6), then bytes 01
// 04, then WAVE.
std::string Element(std::string_view name, std::string_view data)
{
    return Le32(static_cast<uint32_t>(2 + name.size() + data.size())) + '\x01' +
           static_cast<char>(name.size()) + std::string(name) + std::string(data);
}

} // namespace

TEST_F(PersonalizeFormTest, TypewriterSoundsGoIntoTheSoundManagersSettings)
{
    // A scheme with the keystroke's sound only.
    const std::string wave = "RIFF" + Le32(40) + "WAVEfmt " + Le32(16) + "\x01\x00\x01\x00" + Le32(8000) +
                             Le32(8000) + "\x01\x00\x08\x00" + "data" + Le32(4) + "\x80\x90\x80\x70";
    const std::vector<uint8_t> packed = DeflateOptionList(std::vector<uint8_t>(wave.begin(), wave.end()));
    // A SOUND element holding an EVENT name and the packed WAVE, nested with Element.
    const std::string sound = Element("SOUND", Element("EVENT", "TYPE_DEFAULTKEY") +
                                                   Element("WAVE", std::string(packed.begin(), packed.end())));
    std::filesystem::create_directories(SchemeFile().parent_path());
    // The file is the scheme signature followed by that one element, written in binary so no byte
    // is translated.
    std::ofstream(SchemeFile(), std::ios::binary) << Le32(TSoundScheme::Signature) + sound;
    TSoundManager sounds;
    // An override set beforehand, so the test can see that switching the scheme on clears it and
    // Cancel brings it back.
    sounds.Settings.Overrides = { { 12000, "/own/key.wav" } };
    SetSoundManager(&sounds);
    Run([&](TPersonalizeForm& wizard) {
        // Switching on sets the scheme path, drops the overrides and loads the scheme with a
        // sample for 12000; switching off clears the path.
        wizard.Wizard().SetTypewriterSounds(true);
        EXPECT_EQ(sounds.Settings.SchemePath, TypewriterSchemeName);
        EXPECT_TRUE(sounds.Settings.Overrides.empty());
        EXPECT_TRUE(sounds.SchemeLoaded());
        ASSERT_NE(sounds.Scheme(), nullptr);
        EXPECT_TRUE(sounds.Scheme()->HasSample(12000));
        wizard.Wizard().SetTypewriterSounds(false);
        EXPECT_EQ(sounds.Settings.SchemePath, "");
        wizard.Wizard().SetTypewriterSounds(true);
        // Cancel puts the settings back as they were.
        g_answers = { mrYes };
        wizard.CancelBtn()->click();
    });
    // Cancel restores the path and the override list as they were before the wizard.
    EXPECT_EQ(sounds.Settings.SchemePath, "");
    EXPECT_EQ(sounds.Settings.Overrides, (std::vector<TSoundOverride> { { 12000, "/own/key.wav" } }));
    SetSoundManager(nullptr);
}
