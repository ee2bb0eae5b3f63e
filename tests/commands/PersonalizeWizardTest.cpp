/*
 * Tests the personalization wizard against a fake host that owns its documents, keeps the newest
 * one in front, switches rulers, toolbar style and view modes by command number, and records per
 * document what was typed and undone. The fixture resets the global options, the toolbar manager
 * and the highlight bits before and after each test, so a wizard's changes never reach the next
 * test. The tests cover the page list, what cancel and finish restore, how many sample documents
 * are made for a given number of open documents, the timed sample typing, blinking highlights,
 * help topics and the first-run texts.
 */
#include "dialogs/PersonalizeWizard.h"

#include "commandbars/ToolbarManager.h"
#include "commands/PersonalizeHighlight.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "model/Doc.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The program as the wizard sees it: documents without windows, the newest of them in
// front, rulers and views that their commands switch, and a record of what was typed and
// undone where.
class FakeHost : public TPersonalizeHost
{
public:
    // Records every command before acting on it, so tests can compare host.Commands with an exact
    // sequence. Commands 8100 to 8102 set the active document's view from ViewModes, indexed by
    // the command minus 8100: 8102 gives index 2, view 2. They act only while the active document
    // is still open.
    void ExecuteCommand(int32_t command) override
    {
        Commands.push_back(command);
        if (command == 6060)
            Horizontal = !Horizontal;
        else if (command == 6065)
            Vertical = !Vertical;
        else if (command == 6078 || command == 6079)
            GetOptions().View.ToolbarStyle = command == 6078 ? 0 : 1;
        else if (command >= 8100 && command <= 8102 && IsDocumentOpen(Active))
            Active->ViewMode = ViewModes[static_cast<size_t>(command - 8100)];
    }
    // The wizard reads this state both to decide which ruler commands it must send back on cancel
    // and to decide whether the rulers blink.
    bool RulerShown(bool vertical) const override { return vertical ? Vertical : Horizontal; }
    bool IsFullScreen() const override { return false; }
    bool InPrintPreview() const override { return false; }
    uint8_t ActiveViewMode() const override
    {
        // Reports view 0 when there is no active document or the active one has been closed.
        return IsDocumentOpen(Active) ? Active->ViewMode : 0;
    }
    void RequestUpdate() override {}
    void ApplyOptions() override { ++Applied; }
    void ApplyToolbarSettings() override {}
    void InvalidateHighlighted(uint8_t bit) override { Invalidated.push_back(bit); }
    void ShowHelpTopic(int32_t context) override { Help.push_back(context); }
    // Only the active pointer is saved; RestoreWindowState puts it back only if that document is
    // still open, otherwise Active stays where CloseDocument left it.
    void SaveWindowState() override { Saved = Active; }
    void RestoreWindowState() override
    {
        if (IsDocumentOpen(Saved))
            Active = Saved;
    }

    int32_t OpenDocumentCount() const override { return static_cast<int32_t>(Docs.size()); }
    TDoc* NewDocument() override
    {
        // Returning null lets a test check that the wizard stops making sample documents when
        // creation fails.
        if (FailCreation)
            return nullptr;
        return &OpenUserDocument();
    }
    void CloseDocument(TDoc& doc) override
    {
        // Erasing the unique_ptr destroys the document. If it was in front, the last remaining
        // document, the newest, comes forward, or null when none are left; this is what brings the
        // second document forward in the draft-view test.
        std::erase_if(Docs, [&](const auto& open) { return open.get() == &doc; });
        if (Active == &doc)
            Active = Docs.empty() ? nullptr : Docs.back().get();
    }
    bool IsDocumentOpen(const TDoc* doc) const override
    {
        // Compares addresses only and never dereferences, so a pointer to a document already
        // destroyed can still be asked about.
        return std::any_of(Docs.begin(), Docs.end(),
                           [&](const auto& open) { return open.get() == doc; });
    }
    void TypeCharacter(TDoc& doc, char32_t character) override
    {
        // Narrows each character to char, which is enough for comparing with the sample text;
        // keying by document shows which document received the typing.
        Typed[&doc] += static_cast<char>(character);
    }
    void UndoAll(TDoc& doc) override
    {
        // Counts the calls and empties that document's text, so after typing starts over the
        // string holds only what was typed since.
        ++Undone[&doc];
        Typed[&doc].clear();
    }
    TDoc* ActiveDocument() const override { return Active; }
    void ActivateDocument(TDoc& doc) override { Active = &doc; }
    void HideCaret(TDoc&) override {}
    void ShowCaret(TDoc&) override {}

    bool TypewriterSchemeExists() const override { return SchemeFile; }
    TPersonalizeSounds Sounds() const override { return SoundSettings; }
    void SetSounds(const TPersonalizeSounds& sounds) override { SoundSettings = sounds; }
    // Any sound counts as present exactly when the current scheme is the typewriter scheme.
    bool HasSound(int32_t) const override { return SoundSettings.Scheme == TypewriterSchemeName; }
    void LoadSoundScheme() override {}

    // Stands for a document the user already has open; like a new window it comes to the front.
    TDoc& OpenUserDocument()
    {
        Docs.push_back(std::make_unique<TDoc>());
        Active = Docs.back().get();
        return *Active;
    }

    bool Horizontal { false };
    bool Vertical { false };
    bool SchemeFile { true };
    bool FailCreation { false };
    int Applied { 0 };
    TPersonalizeSounds SoundSettings;
    // The views of the draft, print layout and wrapped draft commands.
    static constexpr std::array<uint8_t, 3> ViewModes { 1, 0, 2 };
    std::vector<std::unique_ptr<TDoc>> Docs;
    TDoc* Active { nullptr };
    TDoc* Saved { nullptr };
    std::vector<int32_t> Commands;
    std::vector<uint8_t> Invalidated;
    std::vector<int32_t> Help;
    // Entries are keyed by document address; tests use contains rather than operator[] to prove
    // the user's document never got an entry.
    std::map<const TDoc*, std::string> Typed;
    std::map<const TDoc*, int> Undone;
};

// The shortest pause between two typed sample characters, milliseconds.
constexpr int64_t ShortestPause = 100;

class PersonalizeWizardTest : public testing::Test
{
protected:
    // Resets all options to their defaults, installs the toolbar manager and clears the highlight
    // bits, so each test starts from the same global state.
    PersonalizeWizardTest()
    {
        GetOptions() = TOptions();
        SetToolbarManager(&toolbars);
        PersonalizeHighlight() = 0;
    }
    ~PersonalizeWizardTest() override
    {
        SetToolbarManager(nullptr);
        GetOptions() = TOptions();
        PersonalizeHighlight() = 0;
    }

    // Walks forward until the page is current.
    void GoTo(TPersonalizeWizard& wizard, int32_t page)
    {
        // Next is called only while the page differs, because the condition is evaluated left to
        // right; the loop also stops when Next no longer moves, on the last page, and the
        // assertion then reports a page that was never reached.
        while (wizard.CurrentPage() != page && wizard.Next() == TPersonalizeWizard::TStep::Moved) {
        }
        ASSERT_EQ(wizard.CurrentPage(), page);
    }

    TToolbarManager toolbars;
    FakeHost host;
};

// The sounds page appears only when the scheme file exists and the current scheme is empty or the
// typewriter scheme; with it there are 10 pages, without it 9, and the page numbers are always in
// ascending order.
TEST(PersonalizePageListTest, SoundsPageOnlyWithTheTypewriterScheme)
{
    struct TCase
    {
        const char* Name;
        bool SchemeExists;
        const char* CurrentScheme;
        size_t Pages;
    };
    const TCase cases[] = {
        { "no scheme file", false, "", 9 },
        { "file, no scheme in use", true, "", 10 },
        { "file, the typewriter scheme in use", true, "Basic.ozn", 10 },
        { "file, another scheme in use", true, "Other.ozn", 9 },
        { "no file, though named", false, "Basic.ozn", 9 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<int32_t> pages = PersonalizePageList(c.SchemeExists, c.CurrentScheme);
        EXPECT_EQ(pages.size(), c.Pages);
        EXPECT_EQ(std::count(pages.begin(), pages.end(), ppSounds), c.Pages == 10 ? 1 : 0);
        EXPECT_TRUE(std::is_sorted(pages.begin(), pages.end()));
    }
}

// Nine pages take eight moves, which end on the backups page, and the ninth Next reports something
// other than Moved.
TEST_F(PersonalizeWizardTest, WithoutTheSchemeFileTheLastOfNinePagesFinishes)
{
    host.SchemeFile = false;
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    ASSERT_EQ(wizard.Pages().size(), 9u);
    int moves = 0;
    while (wizard.Next() == TPersonalizeWizard::TStep::Moved)
        ++moves;
    EXPECT_EQ(moves, 8);
    EXPECT_EQ(wizard.CurrentPage(), ppBackups);
    EXPECT_TRUE(wizard.IsLastPage());
    wizard.End(true);
}

// The horizontal ruler is on before the wizard, so turning both rulers on sends only the vertical
// command, and cancel sends back only 6065. Commands are cleared before End so that only the
// restoring commands are compared. The sound scheme with its one event sound, the colors, the
// toolbar style and both button sizes return, and autosave goes back to 3 from the 0 that Begin
// set.
TEST_F(PersonalizeWizardTest, CancelRestoresStyleColorsSoundsAndOnlyTheRulersThatDiffer)
{
    host.Horizontal = true;
    GetOptions().ColorScheme.Colors = "00FF0000";
    host.SoundSettings = { "Own.ozn", { { 12000, "click.wav" } } };
    const TPersonalizeSounds sounds = host.SoundSettings;
    toolbars.ToolBandSettings().ButtonSize = 0;
    toolbars.ClassicSettings().ButtonSize = 1;
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();

    wizard.SetToolbarStyle(1);
    wizard.SetButtonSize(2);
    wizard.SelectColorScheme(BuiltInColorSchemes().back());
    wizard.SetTypewriterSounds(true);
    // Both rulers on: the horizontal one was on already.
    wizard.SetRulers(true);
    ASSERT_TRUE(host.Horizontal && host.Vertical);
    ASSERT_EQ(GetOptions().View.ToolbarStyle, 1);
    ASSERT_EQ(host.SoundSettings.Scheme, "Basic.ozn");
    ASSERT_TRUE(host.SoundSettings.EventSounds.empty());
    host.Commands.clear();

    wizard.End(false);
    EXPECT_EQ(GetOptions().View.ToolbarStyle, 0);
    EXPECT_EQ(GetOptions().ColorScheme.Colors, "00FF0000");
    EXPECT_EQ(host.SoundSettings, sounds);
    EXPECT_EQ(toolbars.ClassicSettings().ButtonSize, 1);
    EXPECT_EQ(toolbars.ToolBandSettings().ButtonSize, 0);
    // Only the vertical ruler differed.
    EXPECT_EQ(host.Commands, std::vector<int32_t> { 6065 });
    EXPECT_TRUE(host.Horizontal);
    EXPECT_FALSE(host.Vertical);
    EXPECT_EQ(GetOptions().LoadSave.AutoSaveMinutes, 3);
}

// Begin turns off autosave, check-as-you-type and word completion and shows the print layout for
// new documents. Finish keeps the chosen toolbar style but gives back the new-document index (4,
// although the sample documents counted it up to 9), the new-document view 2, the default spelling
// and editing flags and autosave 3, and closes the samples.
TEST_F(PersonalizeWizardTest, FinishKeepsTheChoicesButGivesBackWhatTheDemonstrationSwitchedOff)
{
    GetOptions().General.NewDocIndex = 4;
    GetOptions().NewDoc.ViewMode = 2;
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    EXPECT_EQ(GetOptions().LoadSave.AutoSaveMinutes, 0);
    EXPECT_FALSE(GetOptions().SpellCheck.Flags2 & TSpellCheckOptions::scCheckAsYouType);
    EXPECT_FALSE(GetOptions().Edit.Has(TEditOptions::efWordCompletion));
    EXPECT_EQ(GetOptions().NewDoc.ViewMode, 0);
    wizard.SetToolbarStyle(1);
    GoTo(wizard, ppDocumentBar); // makes sample documents, counting up the names
    GetOptions().General.NewDocIndex = 9;
    wizard.End(true);
    const TOptions defaults;
    EXPECT_EQ(GetOptions().View.ToolbarStyle, 1);
    EXPECT_EQ(GetOptions().General.NewDocIndex, 4);
    EXPECT_EQ(GetOptions().NewDoc.ViewMode, 2);
    EXPECT_EQ(GetOptions().SpellCheck.Flags2, defaults.SpellCheck.Flags2);
    EXPECT_EQ(GetOptions().Edit.Flags, defaults.Edit.Flags);
    EXPECT_EQ(GetOptions().LoadSave.AutoSaveMinutes, 3);
    EXPECT_TRUE(host.Docs.empty()) << "the sample documents are closed";
}

// With none open the Document Bar page makes 10 samples, with 12 open none; the sounds page makes
// one sample with 12 or 99 open and none with 100. Either way, after finish exactly the user's
// documents remain.
TEST_F(PersonalizeWizardTest, SampleDocumentsByOpenDocumentCount)
{
    struct TCase
    {
        const char* Name;
        int Open;
        int32_t Page;
        size_t Samples;
    };
    const TCase cases[] = {
        { "Document Bar page, none open", 0, ppDocumentBar, 10 },
        { "Document Bar page, 12 open", 12, ppDocumentBar, 0 },
        { "sounds page, 12 open", 12, ppSounds, 1 },
        { "sounds page, 99 open", 99, ppSounds, 1 },
        { "sounds page, 100 open", 100, ppSounds, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Docs.clear();
        for (int i = 0; i < c.Open; ++i)
            host.OpenUserDocument();
        TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
        wizard.Begin();
        GoTo(wizard, c.Page);
        EXPECT_EQ(wizard.SampleDocuments().size(), c.Samples);
        wizard.End(true);
        EXPECT_EQ(host.Docs.size(), static_cast<size_t>(c.Open));
    }
    host.Docs.clear();
}

// With creation failing there are no samples, and ticks from 1000 to 4950 milliseconds in 50
// millisecond steps type nothing anywhere.
TEST_F(PersonalizeWizardTest, FailingCreationEndsTheLoop)
{
    host.FailCreation = true;
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    GoTo(wizard, ppSounds);
    EXPECT_TRUE(wizard.SampleDocuments().empty());
    // Nothing to type into: the timer types nowhere.
    for (int64_t t = 1000; t < 5000; t += 50)
        wizard.Tick(t, 0);
    EXPECT_TRUE(host.Typed.empty());
    wizard.End(true);
}

// Twelve user documents leave one sample on the sounds page. 123 ticks 100 milliseconds apart type
// the whole text; a tick after 50 milliseconds types nothing. The next full pause undoes the
// sample and types its first character again, leaving the index at 1.
TEST_F(PersonalizeWizardTest, SampleTypingStartsOverAfterTheLastCharacterOnlyInTheSample)
{
    TDoc& user = host.OpenUserDocument();
    for (int i = 0; i < 11; ++i)
        host.OpenUserDocument();
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    GoTo(wizard, ppSounds);
    ASSERT_EQ(wizard.SampleDocuments().size(), 1u);
    const TDoc* sample = wizard.SampleDocuments().front();
    // The user's document is the active one for all the wizard knows; it is never typed in.
    const size_t length = PersonalizeSampleText.size();
    ASSERT_EQ(length, 123u);
    int64_t now = 1000;
    for (size_t i = 0; i < length; ++i)
        wizard.Tick(now += ShortestPause, 0);
    EXPECT_EQ(host.Typed[sample], PersonalizeSampleText);
    EXPECT_EQ(host.Undone[sample], 0);
    // Too soon for the next character.
    wizard.Tick(now + 50, 0);
    EXPECT_EQ(wizard.SampleIndex(), length);
    wizard.Tick(now += ShortestPause, 0);
    EXPECT_EQ(host.Undone[sample], 1);
    EXPECT_EQ(host.Typed[sample], "L");
    EXPECT_EQ(wizard.SampleIndex(), 1u);
    EXPECT_TRUE(PersonalizeHighlight() & phSampleTyping);

    // Leaving the page takes the typing back, again in the sample only.
    wizard.Back();
    EXPECT_EQ(host.Undone[sample], 2);
    EXPECT_EQ(wizard.SampleIndex(), 0u);
    EXPECT_EQ(PersonalizeHighlight(), 0);
    EXPECT_FALSE(host.Typed.contains(&user));
    EXPECT_FALSE(host.Undone.contains(&user));
    wizard.End(false);
    EXPECT_EQ(host.Docs.size(), 12u);
    EXPECT_TRUE(host.IsDocumentOpen(&user));
    host.Docs.clear();
}

// Whichever sample is in front receives the typing; with the user's document in front the wizard
// brings the last sample, index 8, forward instead. After cancel the user's document is in front
// again.
TEST_F(PersonalizeWizardTest, SampleTypingGoesIntoTheSampleInFront)
{
    // The Document Bar page leaves nine samples, the last one in front.
    struct TCase
    {
        const char* Name;
        // The sample made active before the sounds page, -1 for the user's document, none
        // for leaving the last sample in front.
        std::optional<int> ActiveBefore;
        size_t Typed;
    };
    const TCase cases[] = {
        { "the last sample stays in front", std::nullopt, 8 },
        { "another sample in front", 3, 3 },
        { "the user's document in front", -1, 8 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Docs.clear();
        host.Typed.clear();
        TDoc& user = host.OpenUserDocument();
        TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
        wizard.Begin();
        GoTo(wizard, ppDocumentBar);
        const std::vector<TDoc*> samples = wizard.SampleDocuments();
        ASSERT_EQ(samples.size(), 9u);
        EXPECT_EQ(host.Active, samples.back());
        if (c.ActiveBefore)
            host.Active =
                *c.ActiveBefore < 0 ? &user : samples[static_cast<size_t>(*c.ActiveBefore)];
        GoTo(wizard, ppSounds);
        // Nine existing samples are enough, so the sounds page adds none.
        EXPECT_EQ(wizard.SampleDocuments().size(), 9u) << "the samples are enough to type in";
        EXPECT_EQ(host.Active, samples[c.Typed]);
        int64_t now = 1000;
        for (int i = 0; i < 3; ++i)
            wizard.Tick(now += ShortestPause, 0);
        // Three ticks 100 milliseconds apart type three characters into one document only.
        ASSERT_EQ(host.Typed.size(), 1u);
        EXPECT_EQ(host.Typed.begin()->first, host.Active);
        EXPECT_EQ(host.Typed[host.Active], "Lor");
        wizard.End(false);
        EXPECT_EQ(host.Active, &user);
    }
    host.Docs.clear();
}

// Commands 8100 and 8102 leave the first document in views 1 and 2. Begin switches it to view 0;
// after finish it is back in front with its own view, while the second document, never in a draft
// view, keeps view 0.
TEST_F(PersonalizeWizardTest, TheDraftViewComesBackToTheUsersDocumentInFront)
{
    for (const int32_t command : { 8100, 8102 }) {
        SCOPED_TRACE(command);
        host.Docs.clear();
        TDoc& first = host.OpenUserDocument();
        TDoc& second = host.OpenUserDocument();
        // The first document, in a draft view, is the active one; the second one is last,
        // so it comes to the front as the samples close.
        host.Active = &first;
        host.ExecuteCommand(command);
        const uint8_t draft = first.ViewMode;
        ASSERT_NE(draft, 0);
        TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
        wizard.Begin();
        EXPECT_EQ(first.ViewMode, 0) << "the demonstration shows the print layout";
        GoTo(wizard, ppDocumentBar);
        wizard.End(true);
        EXPECT_EQ(host.Active, &first);
        EXPECT_EQ(first.ViewMode, draft);
        EXPECT_EQ(second.ViewMode, 0);
    }
    host.Docs.clear();
}

// Nothing lights before the first full second; the toolbar band bit is set at 1000, still at 1500
// and off again at 2000.
TEST_F(PersonalizeWizardTest, BlinksOnlyWhatIsShownOncePerSecond)
{
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    wizard.Tick(999, 0);
    EXPECT_EQ(PersonalizeHighlight(), 0);
    wizard.Tick(1000, 0);
    EXPECT_EQ(PersonalizeHighlight(), phToolbarBand);
    wizard.Tick(1500, 0);
    EXPECT_EQ(PersonalizeHighlight(), phToolbarBand);
    wizard.Tick(2000, 0);
    EXPECT_EQ(PersonalizeHighlight(), 0);
    wizard.Tick(3000, 0);
    // Hidden toolbars do not blink.
    wizard.SetAutoHide(true);
    wizard.Tick(5000, 0);
    EXPECT_EQ(PersonalizeHighlight(), phToolbarBand);
    host.Invalidated.clear();
    // Leaving the toolbar page invalidates the toolbar band bit once, so its last blink state gets
    // repainted.
    GoTo(wizard, ppRulers);
    EXPECT_EQ(host.Invalidated, std::vector<uint8_t> { phToolbarBand });
    wizard.Tick(9000, 0);
    EXPECT_EQ(PersonalizeHighlight(), 0) << "no ruler shows";
    host.Vertical = true;
    // Once a ruler shows, the next tick 50 milliseconds later already lights the rulers bit,
    // without waiting for a full second.
    wizard.Tick(9050, 0);
    EXPECT_EQ(PersonalizeHighlight(), phRulers);
    wizard.End(true);
    EXPECT_EQ(PersonalizeHighlight(), 0);
}

// With the program's drive gone, cancel leaves the toolbar style at 1, sends no ruler commands and
// keeps autosave at 0, but still clears the highlight and closes the samples.
TEST_F(PersonalizeWizardTest, WithTheProgramsDriveGoneNothingIsRestored)
{
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    wizard.SetToolbarStyle(1);
    GoTo(wizard, ppDocumentBar);
    wizard.Tick(1000, 0);
    GetProcessFlags().ProgramDriveRemoved = true;
    host.Commands.clear();
    wizard.End(false);
    GetProcessFlags().ProgramDriveRemoved = false;
    EXPECT_EQ(GetOptions().View.ToolbarStyle, 1);
    EXPECT_TRUE(host.Commands.empty());
    EXPECT_EQ(PersonalizeHighlight(), 0);
    EXPECT_EQ(GetOptions().LoadSave.AutoSaveMinutes, 0);
    // The wizard's own documents go all the same.
    EXPECT_TRUE(host.Docs.empty());
}

// Destroying the wizard without End restores the toolbar style and autosave and closes the
// samples, as cancel does.
TEST_F(PersonalizeWizardTest, AWizardLeftWithoutAnEndRestoresAsCancelDoes)
{
    {
        TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
        wizard.Begin();
        wizard.SetToolbarStyle(1);
        GoTo(wizard, ppDocumentBar);
    }
    EXPECT_EQ(GetOptions().View.ToolbarStyle, 0);
    EXPECT_EQ(GetOptions().LoadSave.AutoSaveMinutes, 3);
    EXPECT_TRUE(host.Docs.empty());
}

// The first page opens topic 223000, the buttons page opens nothing and the backups page opens
// 31000, so exactly two topics are recorded.
TEST_F(PersonalizeWizardTest, MoreInfoOpensThePagesHelp)
{
    TPersonalizeWizard wizard(host, TPersonalizeWizard::TFirstRun::No);
    wizard.Begin();
    wizard.ShowMoreInfo();
    wizard.Next();
    wizard.ShowMoreInfo(); // no help for the buttons page
    GoTo(wizard, ppBackups);
    wizard.ShowMoreInfo();
    EXPECT_EQ(host.Help, (std::vector<int32_t> { 223000, 31000 }));
    wizard.End(true);
}

// Only the first-run wizard adds the sentence about default settings to its cancel question and
// has end notices; rfind with position 0 matches only at the start, so each check tests a prefix.
TEST_F(PersonalizeWizardTest, QuestionsAndNoticesFollowTheFirstRun)
{
    TPersonalizeWizard menu(host, TPersonalizeWizard::TFirstRun::No);
    TPersonalizeWizard first(host, TPersonalizeWizard::TFirstRun::Yes);
    EXPECT_EQ(menu.CancelQuestion(),
              "Are you sure that you want to cancel the personalization of Pelorind?");
    EXPECT_EQ(first.CancelQuestion(),
              "Are you sure that you want to cancel the personalization of Pelorind? In this "
              "case, the default settings of Pelorind will be used.");
    EXPECT_TRUE(menu.EndNotice(true).empty());
    EXPECT_TRUE(menu.EndNotice(false).empty());
    EXPECT_EQ(
        first.EndNotice(true).rfind("Pelorind Word Processor is ready to be used.\r\rTo open", 0),
        0u);
    EXPECT_EQ(first.EndNotice(false).rfind("To open the \"Quick Personalization\" dialog again", 0),
              0u);
}

// The user scheme repeats the colors of the second built-in one and is appended last, so the
// lookup returning the last match gives builtIn.size(); colors matching no scheme give -1.
TEST_F(PersonalizeWizardTest, ColorSchemeListSelectsTheLastMatch)
{
    TColorSchemeOptions options;
    const std::vector<TColorScheme>& builtIn = BuiltInColorSchemes();
    options.UserSchemes.push_back({ "Mine", builtIn[1].GetColorsHex() });
    const std::vector<TColorScheme> schemes = PersonalizeColorSchemes(options);
    ASSERT_EQ(schemes.size(), builtIn.size() + 1);
    EXPECT_EQ(schemes.back().Name, "Mine");
    EXPECT_EQ(CurrentColorSchemeIndex(schemes, builtIn[1]), static_cast<int32_t>(builtIn.size()));
    TColorScheme odd;
    odd.Colors.fill(0x123456);
    EXPECT_EQ(CurrentColorSchemeIndex(schemes, odd), -1);
}

} // namespace
