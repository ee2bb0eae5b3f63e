#pragma once

#include "commandbars/ToolbarSettings.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "model/Colors.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDoc;

// The pages of Quick Personalization, by number; the page list shows a subset in order.
enum TPersonalizePage : int32_t
{
    ppToolbarStyle = 0,
    ppToolbarButtons = 1,
    ppToolbarColor = 2,
    ppDocumentBar = 3,
    ppAutoHide = 4,
    ppControlBoard = 5,
    ppRulers = 6,
    ppColorScheme = 7,
    ppSounds = 8,
    ppBackups = 9,
};
inline constexpr int32_t PersonalizePageCount = 10;

struct TPersonalizePageInfo
{
    const char* Title;
    // The help context of "More Info..."; 0 hides the button.
    int32_t HelpContext;
};
const TPersonalizePageInfo& PersonalizePageInfo(int32_t page);
// What "More Info..." tells of a page, by its help context: the program's own short
// text while the help pages are not there.
std::string_view PersonalizeHelpText(int32_t context);

// The ruler commands switch a ruler of the active document window; their check state
// tells whether it shows.
inline constexpr int32_t HorizontalRulerCommand = cmHorizontalRuler;
inline constexpr int32_t VerticalRulerCommand = cmVerticalRuler;

// The sides the Control Board docks to ("ControlBoardAlign").
inline constexpr uint8_t ControlBoardLeft = 3;
inline constexpr uint8_t ControlBoardRight = 4;

// The sound scheme whose typewriter sounds the sounds page offers, in the program's
// folder of the user's documents.
inline constexpr std::string_view TypewriterSchemeName = "Basic.ozn";
// The event whose sound tells that the typewriter sounds are on.
inline constexpr int32_t TypewriterSoundEvent = 12000;
// What the sounds page types, one character at a time.
inline constexpr std::string_view PersonalizeSampleText =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
    "incididunt ut labore et dolore magna aliqua.";
// The toolbar background colours the colour page offers (0x00BBGGRR).
inline constexpr std::array<uint32_t, 7> PersonalizeToolbarColors { 0xFFFFFF, 0xFFD0D0, 0xD0FFD0,
                                                                    0xA0FFFF, 0xD0D0FF, 0xFFFFB0,
                                                                    0xC0C0C0 };

// Where colour box index (0-6) of the colour page goes in a panel of that width: seven
// boxes of a tenth of the width each in one centred row, a tenth of a box apart.
struct TColorBoxPlace
{
    int32_t Left { 0 };
    int32_t Top { 0 };
    int32_t Size { 0 };
};
TColorBoxPlace PersonalizeColorBox(int32_t panelWidth, int32_t top, int32_t index);

// Every page in order; the sounds page only while the typewriter scheme is there and the
// user's scheme is none or that one (another scheme of the user's is left alone).
std::vector<int32_t> PersonalizePageList(bool typewriterSchemeExists,
                                         std::string_view currentSoundScheme);

// The schemes of the colour page: the built-in ones, then the user's own.
std::vector<TColorScheme> PersonalizeColorSchemes(const TColorSchemeOptions& options);
// The last scheme of the list with the colours of the current one; -1 when none has.
int32_t CurrentColorSchemeIndex(const std::vector<TColorScheme>& schemes,
                                const TColorScheme& current);

// What the wizard saves of the sound settings and puts back on Cancel.
struct TPersonalizeSounds
{
    std::string Scheme;
    // The user's own sound per event, over the scheme's.
    std::vector<std::pair<int32_t, std::string>> EventSounds;
    bool operator==(const TPersonalizeSounds&) const = default;
};

// What the wizard asks of the running program: the window elements, commands, documents
// and sounds. The program fills it with its main window; tests fill it with fakes.
class TPersonalizeHost
{
public:
    virtual ~TPersonalizeHost() = default;

    virtual void ExecuteCommand(int32_t command) = 0;
    // Whether the active document window shows the ruler.
    virtual bool RulerShown(bool vertical) const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual bool InPrintPreview() const = 0;
    // The view of the active document: 0 print layout, 1 or 2 a draft view.
    virtual uint8_t ActiveViewMode() const = 0;

    // The main window refreshes at idle time.
    virtual void RequestUpdate() = 0;
    // The options are pushed into the running program (the colours with them).
    virtual void ApplyOptions() = 0;
    // The bars are built again for the current toolbar settings.
    virtual void ApplyToolbarSettings() = 0;
    // The element of a blink bit is painted again.
    virtual void InvalidateHighlighted(uint8_t bit) = 0;
    virtual void ShowHelpTopic(int32_t context) = 0;

    // The main window makes room for the wizard and comes back afterwards, the document
    // that was active back in front.
    virtual void SaveWindowState() = 0;
    virtual void RestoreWindowState() = 0;

    // --- documents ---
    virtual int32_t OpenDocumentCount() const = 0;
    // A new document in the default format; nullptr when it could not be made.
    virtual TDoc* NewDocument() = 0;
    virtual void CloseDocument(TDoc& doc) = 0;
    virtual bool IsDocumentOpen(const TDoc* doc) const = 0;
    // The document whose window is in front; nullptr for none.
    virtual TDoc* ActiveDocument() const = 0;
    virtual void ActivateDocument(TDoc& doc) = 0;
    // The character arrives at the document's window as a typed key does, sound included.
    virtual void TypeCharacter(TDoc& doc, char32_t character) = 0;
    virtual void UndoAll(TDoc& doc) = 0;
    virtual void HideCaret(TDoc& doc) = 0;
    virtual void ShowCaret(TDoc& doc) = 0;

    // --- sounds ---
    virtual bool TypewriterSchemeExists() const = 0;
    virtual TPersonalizeSounds Sounds() const = 0;
    virtual void SetSounds(const TPersonalizeSounds& sounds) = 0;
    virtual bool HasSound(int32_t event) const = 0;
    // The sound manager reads the sound settings again.
    virtual void LoadSoundScheme() = 0;
};

// The state a page shows, read from the program each time the page is shown.
struct TPersonalizePageState
{
    uint8_t ToolbarStyle { 0 };
    uint8_t ButtonSize { 0 };
    bool CompactSpacing { false };
    uint32_t BackgroundColor { 0 };
    bool DocBar { false };
    uint8_t DocBarAlign { 0 };
    bool DocBarHideForOneDoc { false };
    bool AutoHide { false };
    bool ControlBoard { false };
    uint8_t ControlBoardAlign { 0 };
    // 0 both rulers off, 1 both on, 2 one of them.
    uint8_t Rulers { 0 };
    bool TypewriterSounds { false };
    bool CreateBackups { false };
};

// The rules of the wizard: which pages, what each control changes, the blinking and the
// sample typing of the timer, and what Cancel puts back. The dialog only shows them.
class TPersonalizeWizard
{
public:
    enum class TFirstRun
    {
        No,
        Yes,
    };
    // Whether the page after the current one ends the wizard.
    enum class TStep
    {
        Moved,
        Finished,
    };

    TPersonalizeWizard(TPersonalizeHost& host, TFirstRun firstRun);
    ~TPersonalizeWizard();
    TPersonalizeWizard(const TPersonalizeWizard&) = delete;
    TPersonalizeWizard& operator=(const TPersonalizeWizard&) = delete;

    // Saves what Cancel puts back, switches off what would disturb the demonstration and
    // makes the page list; the first page of the list is current.
    void Begin();
    // Keeps the settings (finished) or restores the saved ones, closes the sample
    // documents and puts back what Begin switched off. Nothing is restored when the
    // program's drive went away.
    void End(bool finished);

    bool IsFirstRun() const { return m_firstRun == TFirstRun::Yes; }
    const std::vector<int32_t>& Pages() const { return m_pages; }
    int32_t CurrentPage() const { return m_pages.empty() ? -1 : m_pages[m_position]; }
    size_t CurrentPosition() const { return m_position; }
    bool IsFirstPage() const { return m_position == 0; }
    bool IsLastPage() const { return m_position + 1 >= m_pages.size(); }
    TPersonalizePageState PageState() const;

    TStep Next();
    void Back();

    // --- control events ---
    void SetToolbarStyle(uint8_t style);
    void SetButtonSize(uint8_t size);
    // Tag 1 compact, 0 uncondensed.
    void SetCompactSpacing(uint8_t compact);
    void SetBackgroundColor(uint32_t color);
    void SetDocBar(bool shown);
    void SetDocBarAlign(uint8_t align);
    void SetDocBarHideForOneDoc(bool hide);
    void SetAutoHide(bool autoHide);
    void SetControlBoard(bool shown);
    void SetControlBoardAlign(uint8_t align);
    void SetRulers(bool shown);
    void SelectColorScheme(const TColorScheme& scheme);
    void SetTypewriterSounds(bool on);
    void SetCreateBackups(bool on);
    // The backup options dialog.
    void CustomizeBackups();
    void ShowMoreInfo();

    // The work of the 50 ms timer at tick now; random is 0..699 (the typing pause).
    void Tick(int64_t now, int32_t random);
    // Stops every blink and takes back what the sample typing typed.
    void ClearHighlights();

    const std::vector<TDoc*>& SampleDocuments() const { return m_samples; }
    // The position of the last typed sample character, 1-based; 0 before the first.
    size_t SampleIndex() const { return m_sampleIndex; }

    std::string CancelQuestion() const;
    // The notice at the end of a first run; empty after a run from the menu.
    std::string EndNotice(bool finished) const;

private:
    void EnterPage();
    void CreateSampleDocuments();
    void TypeNextSampleCharacter();
    void BringTypingSampleToFront();
    void Blink(uint8_t bit, bool shown, int64_t now);
    void ToolbarSettingsChanged();
    void RestoreSettings();
    void RestoreAfterRun();
    TToolbarSettings* CurrentToolbarSettings() const;
    TDoc* TypingSample() const;

    TPersonalizeHost& m_host;
    TFirstRun m_firstRun;
    std::vector<int32_t> m_pages;
    size_t m_position { 0 };
    std::vector<TDoc*> m_samples;
    size_t m_sampleIndex { 0 };
    int64_t m_lastTick { 0 };
    bool m_begun { false };

    TOptions m_savedOptions;
    TToolbarSettings m_savedToolBands;
    TToolbarSettings m_savedClassic;
    TPersonalizeSounds m_savedSounds;
    bool m_savedHorizontalRuler { false };
    bool m_savedVerticalRuler { false };
    // The draft view (1 or 2) the active document was switched out of; 0 for none.
    uint8_t m_savedDraftView { 0 };
};
