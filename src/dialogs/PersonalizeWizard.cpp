/*
 * Runs the Quick Personalization wizard's logic behind the form: Begin saves the options, toolbar
 * settings, sounds and rulers and switches off what would disturb the demonstration, and each
 * choice then goes straight into the running program through the host. End either keeps the
 * choices or puts the saved settings back, then closes the sample documents. Next and Back move
 * through the page list that Begin built. Tick is meant to be called repeatedly with the time; it
 * blinks the element the current page is about, or types a sample sentence on the Sounds page. The
 * global PersonalizeHighlight() bits are shared with the drawing code through
 * InvalidateHighlighted.
 */
#include "dialogs/PersonalizeWizard.h"

#include "commandbars/ToolbarManager.h"
#include "commands/CommandManager.h"
#include "commands/PersonalizeHighlight.h"
#include "commands/ViewCommands.h"
#include "foundation/CommandNumbers.h"
#include "foundation/ProcessFlags.h"

#include <algorithm>

namespace {

// Values of ActiveViewMode: either draft view is switched to Print Layout for the run, and
// RestoreAfterRun switches back to the one that was saved.
constexpr uint8_t DraftView = 1;
constexpr uint8_t DraftWrappedView = 2;

// A blink changes every second; the sample types a character every 100 ms plus a random
// pause, like a person.
constexpr int64_t BlinkPeriod = 1000;
// Tick types when at least TypingPause plus its random argument has passed; with random 50, that
// is 150 ms after the last character.
constexpr int64_t TypingPause = 100;
// The Document Bar page shows a few documents; the sounds page needs one to type into.
constexpr int32_t DocBarSampleDocuments = 10;
// Once this many documents are open, no sample is created, even on the Sounds page; TypingSample
// then finds none and nothing is typed.
constexpr int32_t MaxDocuments = 100;

// Indexed by page number through PersonalizePageInfo. A HelpContext of 0 means the page has no
// help topic, and ShowMoreInfo then does nothing; each non-zero context has a text in
// PersonalizeHelpText.
const std::array<TPersonalizePageInfo, PersonalizePageCount> PageInfos { {
    { "Toolbars style", 223000 },
    { "Toolbar buttons", 0 },
    { "Toolbars background color", 0 },
    { "Document Bar", 223100 },
    { "Toolbars autohide", 0 },
    { "The Control Board", 222100 },
    { "Rulers", 223200 },
    { "Colors of the document window", 0 },
    { "Sounds", 0 },
    { "Backup Files", 31000 },
} };

// CancelQuestion appends CancelFirstRunText only on a first run; its leading space joins the two
// sentences.
const char* const CancelText =
    "Are you sure that you want to cancel the personalization of Pelorind?";
const char* const CancelFirstRunText =
    " In this case, the default settings of Pelorind will be used.";
const char* const ReopenText =
    "To open the \"Quick Personalization\" dialog again, please choose the \"Tools | Quick "
    "Personalization...\" command of the main menu at the top of the Pelorind window.\r\rFor "
    "more personalization options, please use the \"View\" and \"Tools\" commands of the main "
    "menu. You can also right-click various GUI elements for additional settings.";
// Only a finished first run puts this before ReopenText; the two line breaks start ReopenText as a
// new paragraph.
const char* const ReadyText = "Pelorind Word Processor is ready to be used.\r\r";

void SetBit(uint16_t& flags, uint16_t bit, bool on)
{
    // The cast is needed because | and ~ promote to int. With flags 0x0005, bit 0x0004 and on
    // false, the result is 0x0001.
    flags = static_cast<uint16_t>(on ? flags | bit : flags & ~bit);
}

} // namespace

// Returns string literals, so the view stays valid after the call; any context without a case
// gives an empty view.
std::string_view PersonalizeHelpText(int32_t context)
{
    switch (context) {
    case 223000:
        return "Tool bands group the commands by category. Each band shows as many of its "
               "commands as fit; rest the mouse on a band to see all of them in a panel "
               "below it.\r\rClassic toolbars show the commands in continuous rows across "
               "the window.\r\rYou can change the style later with \"View | Toolbars | "
               "Style\", and choose the commands of the toolbars with \"Tools | Customize | "
               "Toolbars...\".";
    case 223100:
        return "The Document Bar holds a button for each open document. Click a button to "
               "bring its document to the front, drag buttons to put them in another order, "
               "or drag a button off the bar to close its document. Right-click the bar for "
               "its position and its other settings.\r\rYou can show or hide it later with "
               "\"View | Document Bar\".";
    case 222100:
        return "The Control Board is a panel at the side of the window. Its pages show "
               "properties of the active document, such as its styles, lists, sections and "
               "outline, and the clips of the Clip Library.\r\rYou can show or hide it later "
               "with \"View | Control Board\".";
    case 223200:
        return "The horizontal ruler shows the page margins, the indents and tab stops of "
               "the current paragraph and the widths of text columns; drag them to change "
               "them. The vertical ruler shows the top and bottom margins in Print "
               "Layout.\r\rYou can show or hide each ruler later with \"View | Ruler\".";
    case 31000:
        return "With backup files, each save keeps the earlier version of the document in "
               "the backup folder, so that it can be opened again with \"File | Recent "
               "Documents | View Backups...\". \"Customize...\" sets how many versions are "
               "kept and where.";
    default:
        return {};
    }
}

const TPersonalizePageInfo& PersonalizePageInfo(int32_t page)
{
    // An out-of-range page is clamped rather than rejected: -1 gives the first page and 42 gives
    // the last one, Backup Files.
    return PageInfos[static_cast<size_t>(std::clamp(page, 0, PersonalizePageCount - 1))];
}

// The box size grows with the panel width, and the row is centred. With seven colors and a
// 140-pixel panel: size = 140*7/70 = 14, gap = 1, first = (140-98-6)/2 = 18, and box 2 starts at
// 18+2*15 = 48. A negative width gives a size of 0.
TColorBoxPlace PersonalizeColorBox(int32_t panelWidth, int32_t top, int32_t index)
{
    constexpr int32_t boxes = static_cast<int32_t>(PersonalizeToolbarColors.size());
    const int32_t size = std::max(panelWidth, 0) * boxes / 70;
    const int32_t gap = size / 10;
    const int32_t first = (panelWidth - boxes * size - (boxes - 1) * gap) / 2;
    return { first + index * (size + gap), top, size };
}

std::vector<int32_t> PersonalizePageList(bool typewriterSchemeExists,
                                         std::string_view currentSoundScheme)
{
    // The Sounds page is offered only when the typewriter scheme exists and the user has no scheme
    // or already uses it; any other scheme name drops the page from the list.
    const bool sounds = typewriterSchemeExists &&
                        (currentSoundScheme.empty() || currentSoundScheme == TypewriterSchemeName);
    std::vector<int32_t> pages;
    for (int32_t page = 0; page < PersonalizePageCount; ++page) {
        if (page != ppSounds || sounds)
            pages.push_back(page);
    }
    return pages;
}

// Built-in schemes come first and user schemes follow in their stored order, so an index refers to
// a position in this combined list.
std::vector<TColorScheme> PersonalizeColorSchemes(const TColorSchemeOptions& options)
{
    std::vector<TColorScheme> schemes = BuiltInColorSchemes();
    for (const TUserColorScheme& user : options.UserSchemes) {
        TColorScheme scheme;
        scheme.Name = user.Name;
        scheme.SetColorsFromHex(user.Colors);
        schemes.push_back(scheme);
    }
    return schemes;
}

int32_t CurrentColorSchemeIndex(const std::vector<TColorScheme>& schemes,
                                const TColorScheme& current)
{
    // The search runs from the end, so when a user scheme has the same colors as a built-in one,
    // the user scheme's index wins; -1 means no scheme matches.
    for (size_t i = schemes.size(); i-- > 0;) {
        if (SameSchemeColors(schemes[i], current))
            return static_cast<int32_t>(i);
    }
    return -1;
}

TPersonalizeWizard::TPersonalizeWizard(TPersonalizeHost& host, TFirstRun firstRun)
    : m_host(host), m_firstRun(firstRun)
{}

TPersonalizeWizard::~TPersonalizeWizard()
{
    // A wizard that was begun and not ended (an exception left the dialog) still takes its
    // demonstration away; nothing may leave a destructor.
    if (!m_begun)
        return;
    try {
        End(false);
    } catch (...) {
        // Even if End threw, the highlight bits are cleared, so no element stays marked.
        PersonalizeHighlight() = 0;
    }
}

// Full screen and print preview are left through their toggle commands before anything is saved.
// m_begun is set only at the end, so an exception inside Begin leaves the destructor nothing to
// undo.
void TPersonalizeWizard::Begin()
{
    if (m_host.IsFullScreen())
        m_host.ExecuteCommand(cmFullScreenMode);
    if (m_host.InPrintPreview())
        m_host.ExecuteCommand(cmPrintPreview);
    TOptions& options = GetOptions();
    // A full copy taken before any change; RestoreSettings writes it back on cancel, and
    // RestoreAfterRun takes single fields from it.
    m_savedOptions = options;
    // No automatic save of the user's documents while settings change under them.
    options.LoadSave.AutoSaveMinutes = 0;
    m_host.SaveWindowState();
    // Hidden toolbars (0) are shown, because the toolbar pages blink the band only while the
    // toolbars are ToolbarsShown.
    if (options.View.Toolbars == 0)
        options.View.Toolbars = TViewOptions::ToolbarsShown;
    m_host.RequestUpdate();
    // Without a toolbar manager, the saved toolbar settings keep their default values, and
    // RestoreSettings skips them too.
    if (TToolbarManager* toolbars = GetToolbarManager()) {
        m_savedToolBands = toolbars->ToolBandSettings();
        m_savedClassic = toolbars->ClassicSettings();
    }
    m_savedSounds = m_host.Sounds();
    m_savedHorizontalRuler = m_host.RulerShown(false);
    m_savedVerticalRuler = m_host.RulerShown(true);
    // The sample typing must not be underlined or completed.
    SetBit(options.SpellCheck.Flags2, TSpellCheckOptions::scCheckAsYouType, false);
    SetBit(options.Edit.Flags, TEditOptions::efWordCompletion, false);
    options.NewDoc.ViewMode = 0;
    const uint8_t view = m_host.ActiveViewMode();
    if (view == DraftView || view == DraftWrappedView) {
        m_savedDraftView = view;
        m_host.ExecuteCommand(cmPrintLayoutView);
    }
    // Built from the sound scheme saved before the run, so the page list stays fixed while the
    // user changes sounds.
    m_pages = PersonalizePageList(m_host.TypewriterSchemeExists(), m_savedSounds.Scheme);
    m_position = 0;
    m_begun = true;
}

// Clearing m_begun first makes any second call, including the one from the destructor, return at
// once. Highlights are cleared while the samples are still open, because ClearHighlights undoes
// the typing in one of them.
void TPersonalizeWizard::End(bool finished)
{
    if (!m_begun)
        return;
    m_begun = false;
    // With the program's drive gone the settings cannot be kept anyway: nothing is restored.
    const bool restore = !GetProcessFlags().ProgramDriveRemoved;
    if (restore) {
        ClearHighlights();
        if (!finished)
            RestoreSettings();
    }
    PersonalizeHighlight() = 0;
    // Only samples that are still open are closed, since the user may have closed some during the
    // run.
    for (TDoc* sample : m_samples) {
        if (m_host.IsDocumentOpen(sample))
            m_host.CloseDocument(*sample);
    }
    m_samples.clear();
    // Runs on both a finished and a cancelled run, after the samples are closed, so the restored
    // window state is the user's.
    if (restore)
        RestoreAfterRun();
}

void TPersonalizeWizard::RestoreSettings()
{
    // The rulers are switched by their commands, which know the windows; only a ruler
    // that now differs is switched back.
    if (m_host.RulerShown(false) != m_savedHorizontalRuler)
        m_host.ExecuteCommand(HorizontalRulerCommand);
    if (m_host.RulerShown(true) != m_savedVerticalRuler)
        m_host.ExecuteCommand(VerticalRulerCommand);
    // Restoring the whole copy also brings back the spell-check, word-completion and new-document
    // fields that Begin changed.
    GetOptions() = m_savedOptions;
    // Still off until the run is over.
    GetOptions().LoadSave.AutoSaveMinutes = 0;
    if (TToolbarManager* toolbars = GetToolbarManager()) {
        toolbars->ToolBandSettings() = m_savedToolBands;
        toolbars->ClassicSettings() = m_savedClassic;
    }
    m_host.SetSounds(m_savedSounds);
    // The options, toolbar settings and sound scheme are applied only after all the saved copies
    // are back in place.
    m_host.ApplyOptions();
    m_host.ApplyToolbarSettings();
    m_host.LoadSoundScheme();
}

// Puts back only what Begin or the sample documents changed, so on a finished run the user's
// choices stay.
void TPersonalizeWizard::RestoreAfterRun()
{
    TOptions& options = GetOptions();
    options.General.NewDocIndex = m_savedOptions.General.NewDocIndex;
    options.NewDoc.ViewMode = m_savedOptions.NewDoc.ViewMode;
    // Closing the last sample would have it decide how the next new window opens.
    options.NewDoc.Maximize = m_savedOptions.NewDoc.Maximize;
    // The user's document comes back to the front first: the view commands work on the
    // active window, and closing the samples may have left another one there.
    m_host.RestoreWindowState();
    if (m_savedDraftView == DraftView)
        m_host.ExecuteCommand(cmDraftView);
    else if (m_savedDraftView == DraftWrappedView)
        m_host.ExecuteCommand(cmDraftWrappedView);
    // Word completion is only switched back on here; if it was off before the run, the bit Begin
    // cleared stays cleared.
    if (m_savedOptions.Edit.Has(TEditOptions::efWordCompletion))
        SetBit(options.Edit.Flags, TEditOptions::efWordCompletion, true);
    options.SpellCheck.Flags2 = m_savedOptions.SpellCheck.Flags2;
    options.LoadSave.AutoSaveMinutes = m_savedOptions.LoadSave.AutoSaveMinutes;
}

TToolbarSettings* TPersonalizeWizard::CurrentToolbarSettings() const
{
    TToolbarManager* toolbars = GetToolbarManager();
    return toolbars ? &toolbars->CurrentSettings() : nullptr;
}

// Reads the live settings on each call, so the form shows what the program uses right now. Rulers:
// 0 means neither is shown, 1 means both, and 2 means mixed; with only the horizontal ruler shown,
// the value is 2. Without a toolbar manager, the toolbar fields keep their defaults.
TPersonalizePageState TPersonalizeWizard::PageState() const
{
    const TOptions& options = GetOptions();
    const TViewOptions& view = options.View;
    TPersonalizePageState state;
    state.ToolbarStyle = view.ToolbarStyle;
    if (const TToolbarSettings* settings = CurrentToolbarSettings()) {
        state.ButtonSize = settings->ButtonSize;
        state.CompactSpacing = settings->CompactSpacing;
        state.BackgroundColor = settings->BackgroundColor;
    }
    state.DocBar = view.DocBar != 0;
    state.DocBarAlign = view.DocBarAlign;
    state.DocBarHideForOneDoc = view.Has(TViewOptions::vfDocBarHideForOneDoc);
    state.AutoHide = view.Toolbars == TViewOptions::ToolbarsAutoHide;
    state.ControlBoard = view.ControlBoard != 0;
    state.ControlBoardAlign = view.ControlBoardAlign;
    const bool horizontal = m_host.RulerShown(false);
    const bool vertical = m_host.RulerShown(true);
    state.Rulers = horizontal == vertical ? (horizontal ? 1 : 0) : 2;
    state.TypewriterSounds = m_host.HasSound(TypewriterSoundEvent);
    state.CreateBackups = (options.LoadSave.Flags & TLoadSaveOptions::lsCreateBackups) != 0;
    return state;
}

// On the last page, Next returns Finished without moving, and the caller ends the run. Otherwise
// the old page's highlights are cleared before the move, and the new page is prepared.
TPersonalizeWizard::TStep TPersonalizeWizard::Next()
{
    if (IsLastPage())
        return TStep::Finished;
    ClearHighlights();
    ++m_position;
    EnterPage();
    return TStep::Moved;
}

// Unlike Next, Back only moves and clears highlights; it creates no documents.
void TPersonalizeWizard::Back()
{
    if (IsFirstPage())
        return;
    --m_position;
    ClearHighlights();
}

void TPersonalizeWizard::EnterPage()
{
    const int32_t page = CurrentPage();
    if (page == ppDocumentBar || page == ppSounds)
        CreateSampleDocuments();
    if (page == ppSounds)
        BringTypingSampleToFront();
}

void TPersonalizeWizard::BringTypingSampleToFront()
{
    // The user watches the sentence being typed, so it must be typed where they look.
    TDoc* sample = TypingSample();
    if (sample && m_host.ActiveDocument() != sample)
        m_host.ActivateDocument(*sample);
}

void TPersonalizeWizard::CreateSampleDocuments()
{
    const bool needsOne = CurrentPage() == ppSounds;
    // Keeps creating documents until ten are open, and on the Sounds page until at least one
    // sample exists. With 3 user documents on the Document Bar page, 7 samples are made; with 12
    // user documents and no sample on the Sounds page, one is made. The loop stops at MaxDocuments
    // or when NewDocument fails.
    while (
        m_host.OpenDocumentCount() < MaxDocuments &&
        (m_host.OpenDocumentCount() < DocBarSampleDocuments || (needsOne && m_samples.empty()))) {
        TDoc* doc = m_host.NewDocument();
        if (!doc)
            break;
        m_samples.push_back(doc);
    }
}

void TPersonalizeWizard::ToolbarSettingsChanged()
{
    // Marks the current toolbar settings as customized, then applies them.
    if (TToolbarSettings* settings = CurrentToolbarSettings())
        settings->Customized = true;
    m_host.ApplyToolbarSettings();
}

void TPersonalizeWizard::SetToolbarStyle(uint8_t style)
{
    // Style 0 selects tool bands; any other value selects classic toolbars.
    m_host.ExecuteCommand(style == 0 ? cmToolBands : cmClassicToolbars);
}

void TPersonalizeWizard::SetButtonSize(uint8_t size)
{
    if (TToolbarSettings* settings = CurrentToolbarSettings())
        settings->ButtonSize = size;
    ToolbarSettingsChanged();
}

void TPersonalizeWizard::SetCompactSpacing(uint8_t compact)
{
    // Any non-zero value counts as compact.
    if (TToolbarSettings* settings = CurrentToolbarSettings())
        settings->CompactSpacing = compact != 0;
    ToolbarSettingsChanged();
}

void TPersonalizeWizard::SetBackgroundColor(uint32_t color)
{
    if (TToolbarSettings* settings = CurrentToolbarSettings())
        settings->BackgroundColor = color;
    ToolbarSettingsChanged();
}

void TPersonalizeWizard::SetDocBar(bool shown)
{
    GetOptions().View.DocBar = shown ? 1 : 0;
    m_host.RequestUpdate();
}

void TPersonalizeWizard::SetDocBarAlign(uint8_t align)
{
    GetOptions().View.DocBarAlign = align;
    m_host.RequestUpdate();
}

void TPersonalizeWizard::SetDocBarHideForOneDoc(bool hide)
{
    SetBit(GetOptions().View.Flags, TViewOptions::vfDocBarHideForOneDoc, hide);
    m_host.RequestUpdate();
}

void TPersonalizeWizard::SetAutoHide(bool autoHide)
{
    GetOptions().View.Toolbars =
        autoHide ? TViewOptions::ToolbarsAutoHide : TViewOptions::ToolbarsShown;
    m_host.RequestUpdate();
}

void TPersonalizeWizard::SetControlBoard(bool shown)
{
    GetOptions().View.ControlBoard = shown ? 1 : 0;
    m_host.RequestUpdate();
}

void TPersonalizeWizard::SetControlBoardAlign(uint8_t align)
{
    // Any value other than ControlBoardRight becomes ControlBoardLeft.
    GetOptions().View.ControlBoardAlign =
        align == ControlBoardRight ? ControlBoardRight : ControlBoardLeft;
    m_host.RequestUpdate();
}

void TPersonalizeWizard::SetRulers(bool shown)
{
    // Both rulers end up in the same state: each one that differs from shown is toggled by its
    // command.
    if (m_host.RulerShown(false) != shown)
        m_host.ExecuteCommand(HorizontalRulerCommand);
    if (m_host.RulerShown(true) != shown)
        m_host.ExecuteCommand(VerticalRulerCommand);
}

void TPersonalizeWizard::SelectColorScheme(const TColorScheme& scheme)
{
    GetOptions().ColorScheme.Colors = scheme.GetColorsHex();
    m_host.ApplyOptions();
}

void TPersonalizeWizard::SetTypewriterSounds(bool on)
{
    TPersonalizeSounds sounds = m_host.Sounds();
    // Turning sounds off clears only the scheme name and keeps the per-event sounds; turning them
    // on names the typewriter scheme and drops the per-event sounds.
    if (!on) {
        sounds.Scheme.clear();
    } else {
        sounds.Scheme = TypewriterSchemeName;
        sounds.EventSounds.clear();
    }
    m_host.SetSounds(sounds);
    m_host.LoadSoundScheme();
}

void TPersonalizeWizard::SetCreateBackups(bool on)
{
    // Only the option bit changes here; the host is not asked to update.
    SetBit(GetOptions().LoadSave.Flags, TLoadSaveOptions::lsCreateBackups, on);
}

void TPersonalizeWizard::CustomizeBackups()
{
    m_host.ExecuteCommand(cmBackupOptions);
}

void TPersonalizeWizard::ShowMoreInfo()
{
    if (const int32_t context = PersonalizePageInfo(CurrentPage()).HelpContext)
        m_host.ShowHelpTopic(context);
}

void TPersonalizeWizard::Blink(uint8_t bit, bool shown, int64_t now)
{
    // Toggles the bit at most once per BlinkPeriod, and only while the element is shown. With
    // m_lastTick at 5000, a call at 5600 does nothing and a call at 6000 toggles. m_lastTick is
    // shared with the typing.
    if (!shown || now - m_lastTick < BlinkPeriod)
        return;
    PersonalizeHighlight() ^= bit;
    m_host.InvalidateHighlighted(bit);
    m_lastTick = now;
}

void TPersonalizeWizard::Tick(int64_t now, int32_t random)
{
    const TViewOptions& view = GetOptions().View;
    // Pages without a case here (the scheme and backup pages) neither blink nor type.
    switch (CurrentPage()) {
    case ppToolbarStyle:
    case ppToolbarButtons:
    case ppToolbarColor:
    case ppAutoHide:
        Blink(phToolbarBand, view.Toolbars == TViewOptions::ToolbarsShown, now);
        break;
    case ppDocumentBar:
        Blink(phDocBar, view.DocBar != 0, now);
        break;
    case ppControlBoard:
        Blink(phControlBoard, view.ControlBoard != 0, now);
        break;
    case ppRulers:
        Blink(phRulers, m_host.RulerShown(false) || m_host.RulerShown(true), now);
        break;
    case ppSounds:
        if (now - m_lastTick >= TypingPause + random) {
            TypeNextSampleCharacter();
            m_lastTick = now;
        }
        break;
    default:
        break;
    }
}

TDoc* TPersonalizeWizard::TypingSample() const
{
    // Only the wizard's own documents are typed into, never one of the user's: the one in
    // front when it is a sample, else the newest one still open.
    TDoc* active = m_host.ActiveDocument();
    if (active && std::find(m_samples.begin(), m_samples.end(), active) != m_samples.end() &&
        m_host.IsDocumentOpen(active))
        return active;
    for (auto sample = m_samples.rbegin(); sample != m_samples.rend(); ++sample) {
        if (m_host.IsDocumentOpen(*sample))
            return *sample;
    }
    return nullptr;
}

void TPersonalizeWizard::TypeNextSampleCharacter()
{
    TDoc* sample = TypingSample();
    if (!sample)
        return;
    m_host.HideCaret(*sample);
    // m_sampleIndex is the 1-based count of characters typed. For a 5-character text, index 5
    // types the last character; on the next tick index 6 exceeds 5, so the sample is undone and
    // typing restarts with the first character.
    ++m_sampleIndex;
    if (m_sampleIndex > PersonalizeSampleText.size()) {
        m_host.UndoAll(*sample);
        m_sampleIndex = 1;
    }
    m_host.TypeCharacter(*sample,
                         static_cast<unsigned char>(PersonalizeSampleText[m_sampleIndex - 1]));
    m_host.ShowCaret(*sample);
    // This bit tells ClearHighlights that typing has to be undone.
    PersonalizeHighlight() |= phSampleTyping;
}

void TPersonalizeWizard::ClearHighlights()
{
    uint8_t& bits = PersonalizeHighlight();
    const uint8_t was = bits;
    bits = 0;
    // Only elements whose bits were set are invalidated, so they repaint without the highlight.
    for (const uint8_t bit : { phToolbarBand, phControlBoard, phDocBar, phRulers }) {
        if (was & bit)
            m_host.InvalidateHighlighted(bit);
    }
    if (!(was & phSampleTyping))
        return;
    if (TDoc* sample = TypingSample()) {
        m_host.HideCaret(*sample);
        m_host.UndoAll(*sample);
    }
    // Reset so the next typing starts again at the first character.
    m_sampleIndex = 0;
}

std::string TPersonalizeWizard::CancelQuestion() const
{
    std::string text = CancelText;
    if (IsFirstRun())
        text += CancelFirstRunText;
    return text;
}

std::string TPersonalizeWizard::EndNotice(bool finished) const
{
    // Only a first run gets a notice; a finished one puts ReadyText before ReopenText.
    if (!IsFirstRun())
        return {};
    return finished ? std::string(ReadyText) + ReopenText : std::string(ReopenText);
}
