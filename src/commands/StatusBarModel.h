#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The status bar's panels, their texts, hints and layout, computed without any window so
// that the main window's refresh and the bar's painting share one set of rules.

inline constexpr int32_t StatusPanelCount = 19;
// Bits 0..18 of the "SBarPanels3" view option; a stored value may carry any others.
inline constexpr uint32_t StatusPanelMask = (1u << StatusPanelCount) - 1;

enum TStatusPanel : uint8_t
{
    spPosition = 0,       // page and section
    spLine = 1,           // line and column
    spModified = 2,
    spInsertMode = 3,
    spIcons = 4,          // safe copy, restored, encrypted
    spLanguage = 5,
    spSpelling = 6,
    spCharsNoSpaces = 7,
    spCharsWithSpaces = 8,
    spWords = 9,
    spFileSize = 10,
    spWritingTime = 11,
    spWritingSpeed = 12,
    spWritingTarget = 13,
    spDraftView = 14,
    spWrapView = 15,
    spPrintLayout = 16,
    spZoomSlider = 17,
    spZoom = 18,
    spNone = 255,
};

// Panels 0..13 may be hidden when the bar is too narrow; the view buttons and the zoom
// always stay at the right edge.
inline constexpr int32_t FirstFixedStatusPanel = spDraftView;

// What the bar shows instead of its panels.
enum class TStatusMessageKind : uint8_t
{
    None = 0,     // the panels
    Progress = 1, // the progress indicator and the message text
    Text = 2,     // the message text only
};

// The name of the panel as the customisation lists it; empty for a bad index.
std::string_view StatusPanelName(int32_t panel);
// The panel's minimum width in unscaled interface pixels; 0 for a bad index.
int32_t StatusPanelMinWidth(int32_t panel);
// Whether a click on the panel does something (panel 2 only while Save is enabled).
bool IsStatusPanelClickable(int32_t panel);

// Everything about the active document that the panel texts and hints read.
struct TStatusInfo
{
    uint8_t ViewMode { 0 }; // 0 print layout, 1 draft, 2 draft wrapped
    bool PrintPreview { false };
    int32_t Page { 1 };
    int32_t PageCount { 1 };
    bool PageCountOpen { false }; // pagination stopped at or past 1000 pages, unfinished
    int32_t Section { 1 };
    int32_t SectionCount { 1 };
    std::string VerticalPosition; // the caret's distance from the page top, with unit
    int32_t Line { 1 };           // on the page (print layout) or from the start (drafts)
    int32_t Column { 1 };
    bool Modified { false };
    bool Overwrite { false };
    bool SafeCopyCreated { false };
    bool RestoredFromSafeCopy { false };
    bool Encrypted { false };
    std::string LanguageName;
    uint8_t SpellState { 0 }; // 0 off, 1..4 the document's state
    bool SpellChecking { false };
    // The step of the in-progress animation while checking (0 to 5).
    int32_t SpellAnimationPhase { 0 };
    bool HasSelection { false };
    int64_t CharsWithoutSpaces { 0 };
    int64_t CharsWithSpaces { 0 };
    int64_t Words { 0 };
    int64_t FileSize { -1 }; // -1: no file, or the file is being saved
    int64_t WritingTime { 0 }; // milliseconds
    int64_t CharsTyped { 0 };
    bool HasBookmarks { false }; // and no header or footer is being edited
    // Writing target: Amount 0 means none.
    int32_t TargetAmount { 0 };
    int32_t TargetProgress { 0 };
    bool TargetReached { false };
    bool TargetInWords { true };
    int32_t Zoom { 100 };
};

// The text of a text panel; empty for the icon, button and slider panels.
std::string StatusPanelText(int32_t panel, const TStatusInfo& info);
// The hint of the panel; the view buttons' and the slider's come from the bar, which
// knows the commands and the point under the cursor.
std::string StatusPanelHint(int32_t panel, const TStatusInfo& info);
// The hint of spell-check state n (0..5, see SpellIconState).
std::string_view SpellStateText(int32_t state);
// 0 when checking as you type is off, else the state 1..4, or 5 while checking runs.
int32_t SpellIconState(const TStatusInfo& info);

// Characters per minute, truncated; -1 while too little was typed or too little time
// passed to say (no character, or under 15 s).
int64_t WritingSpeed(int64_t charsTyped, int64_t writingTimeMs);
// "hh:mm:ss" of whole hours, minutes and seconds.
std::string FormatWritingTime(int64_t milliseconds);

// Which of panels 0..13 do not fit: the sum of the shown panels' widths plus one pixel
// for each of panels 0..14 is brought within the bar's width by hiding panels from 13
// down.
uint32_t ComputeHiddenStatusPanels(const std::array<int32_t, StatusPanelCount>& widths,
                                   uint32_t shown, int32_t barWidth);

inline constexpr int32_t ProgressCellCount = 20;
// How many of the 20 cells the position fills; none while the maximum is 0 or below.
int32_t FilledProgressCells(int32_t position, int32_t maximum);
// The side of one progress cell for a bar of the height.
int32_t ProgressCellSize(int32_t barHeight);

class TDoc;
struct TViewOptions;
class TMainFormServices;

// Whether the main window shows the bar: the "StatusBar" view option is on, the toolbars
// are not being customised, and full screen is off or keeps the bar ("FS_GUI" bit 6).
bool IsStatusBarWanted(const TViewOptions& view, bool customizingToolbars, bool fullScreen);
// Whether the main window's bar is wanted with one of the panels (a bit set of them) shown.
bool IsAnyStatusPanelShown(uint32_t panels, const TMainFormServices* form);

// The panel inputs of the document: only the counts of shown panels are computed, since
// counting walks the whole text. The caller adds what the main window keeps itself
// (overwrite mode). Lays out nothing: positions are those of the current layout.
TStatusInfo GatherStatusInfo(TDoc& doc, uint32_t shownPanels);
