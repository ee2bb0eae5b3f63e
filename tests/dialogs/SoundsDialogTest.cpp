/*
 * Tests the Sounds settings form against a test sound manager. It covers the event list and its
 * per-event glyphs, the scheme and custom-file controls, enabling and disabling events, playing,
 * and how Cancel, Escape and OK treat settings the form edits in place. The form writes into the
 * manager's Settings while it is open. Cancel and Escape put back the values held when it opened
 * and reload the scheme, while OK keeps them. Choosers are replaceable hooks, and played sounds
 * and warnings are captured by the test manager's device and the recorded messages.
 */
#include "dialogs/SoundsDialog.h"

#include "commands/CommandManager.h"
#include "commands/FileCommands.h"
#include "commands/PreferencesDialogServices.h"
#include "controls/DlgButtons.h"
#include "foundation/CommandNumbers.h"
#include "foundation/MessageDialog.h"
#include "services/SoundManager.h"
#include "services/SoundScheme.h"

#include "dialogs/core/SoundsTestManager.h"
#include "support/RecordedMessages.h"
#include "support/TestPictures.h"

#include <optional>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int32_t Exit = 220;
constexpr int32_t Copy = 2320;
constexpr int32_t Keystroke = 12000;

// The program's preferences table with nothing but the Sounds dialog.
class TSoundsOnlyTable final : public TPreferencesDialogServices
{
public:
    // Reporting the dialog as present is what makes TFileCommands handle cmSounds once this table
    // is installed.
    bool HasSoundsDialog() const override { return true; }
    void ShowSoundsDialog() override { ::ShowSoundsDialog(); }
};

class SoundsDialogTest : public ::testing::Test
{
protected:
    // Picks the row whose UserRole data holds the event id. FAIL returns only from this helper, so
    // the calling test goes on with the old selection.
    static void Select(TSoundSettingsForm& form, int32_t event)
    {
        QListWidget& list = *form.EventLstBx();
        for (int row = 0; row < list.count(); ++row) {
            if (list.item(row)->data(Qt::UserRole).toInt() == event) {
                list.setCurrentRow(row);
                return;
            }
        }
        FAIL() << "no item for " << event;
    }
    // A double click as the user makes it: the view acts only on the item the first press
    // of the two hit.
    static void DoubleClick(QListWidget& list)
    {
        // Uses the current item's rectangle, so Select must run first.
        const QPoint at = list.visualItemRect(list.currentItem()).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    // Returns the event's row text, or an empty string when no row carries the id.
    static QString Text(const QListWidget& list, int32_t event)
    {
        for (int row = 0; row < list.count(); ++row)
            if (list.item(row)->data(Qt::UserRole).toInt() == event)
                return list.item(row)->text();
        return {};
    }
    // Whether the controls under the list show the file and allow what they should.
    static void ExpectState(const TSoundSettingsForm& form, const QString& file, bool play, bool enabled)
    {
        EXPECT_EQ(form.CustSndEdt()->text(), file);
        // The clear button is expected enabled exactly when a file is shown.
        EXPECT_EQ(form.CustSndClearBtn()->isEnabled(), !file.isEmpty());
        EXPECT_EQ(form.PlayBtn()->isEnabled(), play);
        EXPECT_EQ(form.EnableChkBx()->isChecked(), enabled);
    }

    TSoundsTestManager sounds;
    // A reference into the manager's settings, so edits made by the form are visible here and
    // values set here reach forms built later.
    TSoundSettings& settings = sounds.manager.Settings;
    TRecordedMessages messages;
};

} // namespace

TEST_F(SoundsDialogTest, ListsEveryEventAndShowsTheFirstOnesState)
{
    // Set before the form is built because the form reads the settings on construction.
    settings.Overrides = { { Exit, sounds.WriteSound("bye.wav") } };
    TSoundSettingsForm form(sounds.manager);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Sounds");
    EXPECT_EQ(form.HelpTopic(), 23000);
    EXPECT_EQ(form.SchemeEdt()->text(), "typewriter.ozn");
    EXPECT_TRUE(form.RmvBtn()->isEnabled());
    const QListWidget& list = *form.EventLstBx();
    // All 68 events are listed, in a fixed order starting with program start.
    ASSERT_EQ(list.count(), 68);
    EXPECT_EQ(list.item(0)->text(), "Program start");
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(Text(list, 12500), "Typing - \"end of line\" warning");
    EXPECT_EQ(Text(list, 15000), "Writing target reached");
    ExpectState(form, "", false, true);
    // None marks an event with nothing to play, OwnFile one with a user file, and Sample one
    // served by the scheme.
    EXPECT_EQ(form.GlyphOf(200), sound_glyph::None);
    EXPECT_EQ(form.GlyphOf(Exit), sound_glyph::OwnFile);
    EXPECT_EQ(form.GlyphOf(Copy), sound_glyph::Sample);
    // The file field stays disabled on the first event and is enabled once Exit is selected.
    EXPECT_FALSE(form.CustSndEdt()->isEnabled());
    Select(form, Exit);
    ExpectState(form, QString::fromStdString(settings.Overrides[0].FileName), true, true);
    EXPECT_TRUE(form.CustSndEdt()->isEnabled());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SoundsDialogTest, RemovingTheSchemeLeavesOnlyTheUsersFiles)
{
    settings.Overrides = { { Exit, sounds.WriteSound("bye.wav") } };
    settings.DisabledEvents = { Exit, Copy, 200 };
    TSoundSettingsForm form(sounds.manager);
    form.show();
    // A disabled event with a scheme sample shows SampleOff.
    EXPECT_EQ(form.GlyphOf(Copy), sound_glyph::SampleOff);
    // Removing the scheme clears SchemePath at once. Disabled events without a file become Silent,
    // the disabled Exit keeps OwnFileOff, and an enabled event with nothing stays None.
    form.RmvBtn()->click();
    EXPECT_TRUE(settings.SchemePath.empty());
    EXPECT_EQ(form.SchemeEdt()->text(), "(None)");
    EXPECT_FALSE(form.RmvBtn()->isEnabled());
    EXPECT_EQ(form.GlyphOf(Exit), sound_glyph::OwnFileOff);
    EXPECT_EQ(form.GlyphOf(Copy), sound_glyph::Silent);
    EXPECT_EQ(form.GlyphOf(200), sound_glyph::Silent);
    EXPECT_EQ(form.GlyphOf(2340), sound_glyph::None);
    Select(form, Copy);
    // Copy is disabled and has nothing left to play, so Play is off and Enable is unchecked.
    ExpectState(form, "", false, false);
    Select(form, Exit);
    // Exit still plays its own file although the event is disabled.
    EXPECT_TRUE(form.PlayBtn()->isEnabled());

    // Browsing for a scheme starts in the user's folder and brings its samples back.
    std::string shownFolder;
    form.ChooseScheme = [&](const std::string& folder) -> std::optional<std::string> {
        shownFolder = folder;
        return sounds.SchemePath;
    };
    form.SchemeBrowseBtn()->click();
    // Only checks that some folder was passed to the chooser.
    EXPECT_FALSE(shownFolder.empty());
    EXPECT_EQ(form.SchemeEdt()->text(), "typewriter.ozn");
    EXPECT_EQ(form.GlyphOf(Copy), sound_glyph::SampleOff);
    // A cancelled choice changes nothing.
    form.ChooseScheme = [](const std::string&) { return std::optional<std::string>(); };
    // The scheme is removed first, so an unchanged "(None)" shows that the cancelled browse left
    // it removed.
    form.RmvBtn()->click();
    form.SchemeBrowseBtn()->click();
    EXPECT_EQ(form.SchemeEdt()->text(), "(None)");
}

TEST_F(SoundsDialogTest, AKeystrokeFileShowsOnlyOnItsItemAndClears)
{
    TSoundSettingsForm form(sounds.manager);
    form.show();
    const std::string key = sounds.WriteSound("key.wav");
    form.ChooseSoundFile = [&] { return std::optional<std::string>(key); };
    Select(form, Keystroke);
    form.CustSndBrowseBtn()->click();
    ExpectState(form, QString::fromStdString(key), true, true);
    EXPECT_EQ(form.GlyphOf(Keystroke), sound_glyph::OwnFile);
    // Another event shows no file, so the custom path belongs to the keystroke event only.
    Select(form, 12460);
    ExpectState(form, "", false, true);
    // PlayEventSound goes through the manager rather than the form, and the test expects key.wav
    // for id 12110.
    PlayEventSound(12110);
    EXPECT_TRUE(sounds.LastHeard("key.wav"));

    Select(form, Keystroke);
    form.CustSndClearBtn()->click();
    // Play stays on after clearing because the scheme has a sample for the keystroke event.
    ExpectState(form, "", true, true);
    EXPECT_TRUE(settings.Overrides.empty());
    EXPECT_EQ(form.GlyphOf(Keystroke), sound_glyph::Sample);
}

TEST_F(SoundsDialogTest, DisableAllThenCancelRestoresAndReloadsTheScheme)
{
    settings.DisabledEvents = { 2340 };
    // Copied so the settings can be compared whole after Cancel.
    const TSoundSettings before = settings;
    TSoundSettingsForm form(sounds.manager);
    form.show();
    Select(form, Copy);
    form.DisableAllBtn()->click();
    // Disable all puts every one of the 68 events into DisabledEvents.
    EXPECT_EQ(settings.DisabledEvents.size(), 68u);
    EXPECT_FALSE(form.EnableChkBx()->isChecked());
    EXPECT_EQ(form.GlyphOf(Copy), sound_glyph::SampleOff);
    form.EnableAllBtn()->click();
    EXPECT_TRUE(settings.DisabledEvents.empty());
    EXPECT_TRUE(form.EnableChkBx()->isChecked());
    // A real mouse click toggles the box through the user path, so only the selected Copy event is
    // disabled.
    QTest::mouseClick(form.EnableChkBx(), Qt::LeftButton);
    EXPECT_EQ(settings.DisabledEvents, std::vector<int32_t> { Copy });
    form.DisableAllBtn()->click();
    form.RmvBtn()->click();

    // Cancel restores the snapshot and reloads the scheme, so the removal and mass disable both
    // vanish and Copy's sample is back.
    form.DlgButtons().RowButtons()[bkCancel]->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(settings, before);
    ASSERT_NE(sounds.manager.Scheme(), nullptr);
    EXPECT_TRUE(sounds.manager.Scheme()->HasSample(Copy));
}

TEST_F(SoundsDialogTest, EscapeCancelsAndOkKeepsTheChanges)
{
    const TSoundSettings before = settings;
    {
        TSoundSettingsForm form(sounds.manager);
        form.show();
        form.DisableAllBtn()->click();
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(settings, before);
    }
    TSoundSettingsForm form(sounds.manager);
    form.show();
    form.DisableAllBtn()->click();
    form.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(settings.DisabledEvents.size(), 68u);
}

TEST_F(SoundsDialogTest, PlaySoundsTheEventAndWarnsWhenItCannot)
{
    const std::string gone = sounds.folder.File("gone.wav");
    // This path is never written, so playing Exit fails and produces the warning.
    settings.Overrides = { { Exit, gone } };
    TSoundSettingsForm form(sounds.manager);
    form.show();
    Select(form, Copy);
    form.PlayBtn()->click();
    EXPECT_TRUE(sounds.LastHeard("COPY"));
    // A double click on an item plays it too.
    Select(form, 2340);
    QListWidget& list = *form.EventLstBx();
    DoubleClick(list);
    EXPECT_TRUE(sounds.LastHeard("PASTE"));
    EXPECT_TRUE(messages.Texts().empty());

    Select(form, Exit);
    ASSERT_TRUE(form.PlayBtn()->isEnabled());
    form.PlayBtn()->click();
    EXPECT_EQ(messages.Texts(), std::vector<std::string> { "Unable to play sound." });
    EXPECT_EQ(messages.Types(), std::vector<TMsgDlgType> { mtWarning });
    // Nothing to play: the button is off, and a double click stays silent.
    Select(form, 200);
    EXPECT_FALSE(form.PlayBtn()->isEnabled());
    // Counts the sounds started so far, so the silent double click can be shown to add none.
    const size_t started = sounds.device.Sounds().size();
    DoubleClick(list);
    EXPECT_EQ(sounds.device.Sounds().size(), started);
    // Still only the earlier warning, so the double click added no message either.
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(SoundsDialogTest, TheSoundsCommandRunsTheDialogOnTheProgramsManager)
{
    TFileCommands commands;
    TCommandManager manager;
    // Without a preferences table the command is not handled.
    EXPECT_FALSE(commands.Handles(cmSounds));
    TSoundsOnlyTable table;
    SetPreferencesDialogServices(&table);
    ASSERT_TRUE(commands.Handles(cmSounds));
    bool shown = false;
    // The command runs the form modally, so a zero-delay timer queued beforehand drives the form
    // from inside the modal loop.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TSoundSettingsForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        shown = true;
        EXPECT_EQ(form->SchemeEdt()->text(), "typewriter.ozn");
        form->RmvBtn()->click();
        form->DlgButtons().RowButtons()[bkOk]->click();
    });
    commands.Execute(manager, cmSounds);
    // Uninstalled here so the global pointer does not outlive the table on this stack frame.
    SetPreferencesDialogServices(nullptr);
    EXPECT_TRUE(shown);
    // The removal made through the command's form shows up in the fixture's settings, so the
    // command ran on this manager.
    EXPECT_TRUE(settings.SchemePath.empty());
}

TEST_F(SoundsDialogTest, Pictures)
{
    settings.Overrides = { { Exit, sounds.WriteSound("bye.wav") }, { 2300, sounds.WriteSound("del.wav") } };
    settings.DisabledEvents = { 2300, 2340, 1000 };
    TSoundSettingsForm form(sounds.manager);
    form.show();
    Select(form, Exit);
    // Every control keeps at least the size it asks for: nothing is cut.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        // Only visible push buttons are measured.
        if (!control->isVisible() || qobject_cast<QPushButton*>(control) == nullptr)
            continue;
        EXPECT_GE(control->width(), control->sizeHint().width())
            << qobject_cast<QPushButton*>(control)->text().toStdString();
    }
    // The picture name carries the pixel ratio as a percentage, so a ratio of 1.5 gives
    // sounds-150.png.
    const qreal ratio = form.devicePixelRatioF();
    SaveTestPicture(form, "sounds", QStringLiteral("sounds-%1.png").arg(qRound(ratio * 100)));
}
