/*
 * Checks TSoundsEditor, the sounds dialog's logic, on the fake sound manager fixture. That fixture
 * has a scheme file with samples for copy, paste and the default key. The editor reads and changes
 * the manager's TSoundSettings directly: Overrides holds user files by event id, and
 * DisabledEvents holds the switched-off ids. Tests then check the glyph and state of each event,
 * play through PlayEventSound or the editor, and confirm what the fake device heard.
 * TRecordedMessages captures any message box and supplies its answer.
 */
#include "dialogs/SoundsCore.h"

#include "services/SoundEvents.h"
#include "services/SoundManager.h"
#include "services/SoundScheme.h"

#include "dialogs/core/SoundsTestManager.h"
#include "support/RecordedMessages.h"

#include <gtest/gtest.h>

namespace {

// The event ids the tests list. Keystroke, 12000, also gives the default-key sample in the
// fixture's scheme.
constexpr int32_t Start = 200;
constexpr int32_t Exit = 220;
constexpr int32_t Copy = 2320;
constexpr int32_t Paste = 2340;
constexpr int32_t Keystroke = 12000;
constexpr int32_t Overtyping = 12460;
constexpr int32_t MouseClick = 13000;

// The events shown in the list. DisableAll works on these, and not on every id in the settings.
std::vector<TIndexedText> ListedEvents()
{
    return { { Start, "Program start" },  { Exit, "Program exit" },     { Copy, "Copy of a selection" },
             { Paste, "Pasting from the clipboard" }, { Keystroke, "Keystroke" },
             { Overtyping, "Overtyping text" }, { MouseClick, "Mouse click" } };
}

class SoundsCoreTest : public ::testing::Test
{
protected:
    TSoundsTestManager sounds;
    // The manager's own settings, so changes made through the editor show here at once.
    TSoundSettings& settings = sounds.manager.Settings;
    TRecordedMessages messages;
};

} // namespace

TEST_F(SoundsCoreTest, GlyphsFollowTheFileTheSampleAndTheSwitch)
{
    // Only Exit has a user file. The caption shows the scheme file the fixture wrote.
    settings.Overrides = { { Exit, sounds.WriteSound("bye.wav") } };
    TSoundsEditor editor(sounds.manager, ListedEvents());
    EXPECT_EQ(editor.SchemeCaption(), "typewriter.ozn");
    EXPECT_TRUE(editor.CanRemoveScheme());

    struct TCase
    {
        int32_t Event;
        int32_t Enabled;
        int32_t Disabled;
        int32_t EnabledWithoutScheme;
        int32_t DisabledWithoutScheme;
    };
    // Removing the scheme leaves the user's files their glyphs, and the samples none.
    const TCase cases[] = {
        { Exit, sound_glyph::OwnFile, sound_glyph::OwnFileOff, sound_glyph::OwnFile, sound_glyph::OwnFileOff },
        { Copy, sound_glyph::Sample, sound_glyph::SampleOff, sound_glyph::None, sound_glyph::Silent },
        { Start, sound_glyph::None, sound_glyph::Silent, sound_glyph::None, sound_glyph::Silent },
    };
    // The second pass removes the scheme. The caption becomes "(None)" and removal is no longer
    // offered, yet the manager still reports a scheme as loaded.
    for (bool withScheme : { true, false }) {
        if (!withScheme) {
            editor.RemoveScheme();
            EXPECT_EQ(editor.SchemeCaption(), "(None)");
            EXPECT_FALSE(editor.CanRemoveScheme());
            EXPECT_TRUE(sounds.manager.SchemeLoaded());
        }
        for (const TCase& c : cases) {
            // Clears the switched-off list before each case, so the toggle always starts from an
            // enabled event.
            settings.DisabledEvents.clear();
            EXPECT_EQ(editor.GlyphOf(c.Event), withScheme ? c.Enabled : c.EnabledWithoutScheme)
                << c.Event << " scheme " << withScheme;
            editor.ToggleEnabled(c.Event);
            EXPECT_EQ(editor.GlyphOf(c.Event), withScheme ? c.Disabled : c.DisabledWithoutScheme)
                << c.Event << " scheme " << withScheme;
            EXPECT_FALSE(editor.StateOf(c.Event).Enabled);
        }
    }
    // Only the user's file is left to play.
    EXPECT_TRUE(editor.StateOf(Exit).CanPlay);
    EXPECT_FALSE(editor.StateOf(Copy).CanPlay);
    EXPECT_FALSE(editor.StateOf(Start).CanPlay);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(SoundsCoreTest, AKeystrokeFileSoundsForEveryTypingSoundButShowsOnItsOwnItem)
{
    TSoundsEditor editor(sounds.manager, ListedEvents());
    const std::string key = sounds.WriteSound("key.wav");
    // Each state comparison lists four fields, and the custom file and enabled flag are the ones
    // named in these tests.
    editor.SetCustomFile(Keystroke, key);
    EXPECT_EQ(editor.StateOf(Keystroke), (TSoundEventState { key, true, true, true }));
    EXPECT_EQ(editor.GlyphOf(Keystroke), sound_glyph::OwnFile);
    // "Overtyping text" lies past the typing sounds: neither the file nor its glyph.
    EXPECT_EQ(editor.StateOf(Overtyping), (TSoundEventState { "", false, false, true }));
    EXPECT_EQ(editor.GlyphOf(Overtyping), sound_glyph::None);
    // 12105 is a typing sound without an item of its own.
    EXPECT_TRUE(editor.StateOf(12105).CustomFile.empty());

    // Typing sounds between the keystroke and overtyping ids all play the keystroke's file.
    for (int32_t typing : { 12105, 12300, 12450 }) {
        PlayEventSound(typing);
        EXPECT_TRUE(sounds.LastHeard("key.wav")) << typing;
    }
    // A second file for the keystroke replaces the first, and clearing it brings back the
    // scheme's key.
    const std::string other = sounds.WriteSound("other.wav");
    // A second file replaces the override rather than adding one. Clearing it empties the
    // overrides and falls back to the scheme's default-key sample.
    editor.SetCustomFile(Keystroke, other);
    ASSERT_EQ(settings.Overrides.size(), 1u);
    EXPECT_EQ(editor.StateOf(Keystroke).CustomFile, other);
    editor.ClearCustomFile(Keystroke);
    EXPECT_TRUE(settings.Overrides.empty());
    EXPECT_EQ(editor.StateOf(Keystroke), (TSoundEventState { "", false, true, true }));
    EXPECT_EQ(editor.GlyphOf(Keystroke), sound_glyph::Sample);
    PlayEventSound(Keystroke);
    EXPECT_TRUE(sounds.LastHeard("TYPE_DEFAULTKEY"));
}

TEST_F(SoundsCoreTest, EnableAllDisableAllAndTheToggle)
{
    // 9999 is no listed event. Toggling appends and removes Copy but leaves 9999 alone.
    settings.DisabledEvents = { 9999 };
    TSoundsEditor editor(sounds.manager, ListedEvents());
    editor.ToggleEnabled(Copy);
    EXPECT_EQ(settings.DisabledEvents, (std::vector<int32_t> { 9999, Copy }));
    editor.ToggleEnabled(Copy);
    EXPECT_EQ(settings.DisabledEvents, std::vector<int32_t> { 9999 });
    // DisableAll replaces the list with exactly the listed events, dropping 9999. A disabled event
    // then makes no sound at all.
    editor.DisableAll();
    EXPECT_EQ(settings.DisabledEvents,
              (std::vector<int32_t> { Start, Exit, Copy, Paste, Keystroke, Overtyping, MouseClick }));
    PlayEventSound(Copy);
    EXPECT_TRUE(sounds.device.Sounds().empty());
    editor.EnableAll();
    EXPECT_TRUE(settings.DisabledEvents.empty());
    PlayEventSound(Copy);
    EXPECT_TRUE(sounds.LastHeard("COPY"));
}

TEST_F(SoundsCoreTest, CancelPutsBackTheSettingsAndTheirScheme)
{
    // Snapshots the settings before editing, so Cancel can be compared against them in full.
    const std::string click = sounds.WriteSound("click.wav");
    settings.DisabledEvents = { Paste };
    settings.Overrides = { { MouseClick, click } };
    const TSoundSettings before = settings;
    TSoundsEditor editor(sounds.manager, ListedEvents());

    editor.DisableAll();
    editor.SetCustomFile(Copy, sounds.WriteSound("copy.wav"));
    editor.ClearCustomFile(MouseClick);
    editor.RemoveScheme();
    ASSERT_FALSE(sounds.manager.Scheme()->HasSample(Copy));
    // Cancel restores the settings and reloads the removed scheme, so Copy has its sample again
    // and the disabled Paste shows SampleOff.
    editor.Cancel();
    EXPECT_EQ(settings, before);
    EXPECT_TRUE(sounds.manager.Scheme()->HasSample(Copy));
    EXPECT_EQ(editor.GlyphOf(Paste), sound_glyph::SampleOff);
    PlayEventSound(Copy);
    EXPECT_TRUE(sounds.LastHeard("COPY"));
}

TEST_F(SoundsCoreTest, PlayTakesTheUsersFileThenTheSampleAndReportsWhatCannotPlay)
{
    const std::string copy = sounds.WriteSound("copy.wav");
    // The Exit override names a file that is never written.
    settings.Overrides = { { Copy, copy }, { Exit, sounds.folder.File("deleted.wav") } };
    // A switched-off event still plays here: the user wants to hear what it would sound.
    settings.DisabledEvents = { Copy, Paste };
    TSoundsEditor editor(sounds.manager, ListedEvents());

    EXPECT_EQ(editor.Play(Copy), TSoundsEditor::TPlayResult::Played);
    EXPECT_TRUE(sounds.LastHeard("copy.wav"));
    EXPECT_EQ(editor.Play(Paste), TSoundsEditor::TPlayResult::Played);
    EXPECT_TRUE(sounds.LastHeard("PASTE"));
    // The device's sound count is taken here, so the calls below can be shown to add nothing.
    const size_t started = sounds.device.Sounds().size();
    // A file that is gone fails; an event with nothing to play cannot be played at all.
    EXPECT_TRUE(editor.StateOf(Exit).CanPlay);
    EXPECT_EQ(editor.Play(Exit), TSoundsEditor::TPlayResult::Failed);
    EXPECT_FALSE(editor.StateOf(Start).CanPlay);
    EXPECT_EQ(editor.Play(Start), TSoundsEditor::TPlayResult::NothingToPlay);
    EXPECT_EQ(sounds.device.Sounds().size(), started);
    // The separate file player is never used.
    EXPECT_TRUE(sounds.player.Played.empty());
}

TEST_F(SoundsCoreTest, AnUnreadableSchemeIsForgottenWhenTheUserSaysSo)
{
    // A file that is no scheme makes the reader show a message. The manager then asks whether to
    // keep it, and here it is told No.
    TSoundsEditor editor(sounds.manager, ListedEvents());
    const std::string broken = sounds.Write("broken.ozn", "not a scheme at all");
    messages.Answer() = mrNo;
    editor.SetScheme(broken);
    // The reader says what is wrong, then the manager asks whether to keep the file.
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_NE(messages.Texts().back().find("make another attempt later?"), std::string::npos);
    EXPECT_EQ(editor.SchemeCaption(), "(None)");
    EXPECT_EQ(editor.GlyphOf(Copy), sound_glyph::None);
    // Kept for a later attempt, the file stays named though nothing of it plays.
    messages.Answer() = mrYes;
    // Answering Yes keeps the file named as the scheme, but none of its samples play.
    editor.SetScheme(broken);
    EXPECT_EQ(editor.SchemeCaption(), "broken.ozn");
    EXPECT_FALSE(editor.StateOf(Copy).CanPlay);
}
