/*
 * Loads and saves the window-related settings: the main window's placement and state, the Find and
 * Replace dialog with its two text histories, the new-document window defaults, and the preview
 * options with the recent fonts and favourite symbols. Each Load/Save pair opens the same section
 * of TSettingsStorage and uses the same keys, moving values between the store and TOptions or
 * TOptionsHolder. Every read passes a default, and integer reads also pass bounds. Main window
 * keys carry the size of the first desktop screen, so each resolution keeps its own placement, and
 * a loaded position that meets no current screen falls back to DefaultMainWindowPlacement.
 */
#include "foundation/CommandLine.h"
#include "foundation/HexText.h"
#include "foundation/OptionKeys.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/SettingsStorage.h"
#include "platform/Screen.h"

#include <algorithm>

namespace {

using TMainWindow = TSavedWindowState::TMainWindow;
using TFindReplace = TSavedWindowState::TFindReplace;

// The main window is never narrower or lower than this.
constexpr int32_t MainWindowMinimumSize = 370;
// The Find and Replace histories keep at most this many entries.
constexpr int32_t MostHistoryEntries = 30;
// A history entry longer than this is cut (four digits per UTF-16 code unit).
constexpr size_t MostHistoryEntryLength = 4096;

// Builds a per-screen key: ScreenKey("cx", a screen of 1920 by 1080) gives "cx_1920x1080". Only
// width and height are used, so two screens of the same size share their keys.
std::string ScreenKey(const char* name, const TScreenRect& screen)
{
    return std::string(name) + "_" + std::to_string(screen.Width) + "x" +
           std::to_string(screen.Height);
}

// True when the window overlaps at least one screen by some area. The tests are strict, so a
// window whose edge only touches a screen's edge does not count. Example: a window at Left 2500
// with Width 800, against one screen starting at 0 and 1920 wide, fails 2500 < 1920 and meets no
// screen.
bool MeetsAScreen(const TMainWindow& window, const std::vector<TScreenRect>& screens)
{
    // The sums are done in 64 bits because positions are read with bounds INT32_MIN..INT32_MAX,
    // and Left + Width could overflow int32.
    const int64_t right = int64_t { window.Left } + window.Width;
    const int64_t bottom = int64_t { window.Top } + window.Height;
    return std::any_of(screens.begin(), screens.end(), [&](const TScreenRect& screen) {
        return window.Left < int64_t { screen.Left } + screen.Width && right > screen.Left &&
               window.Top < int64_t { screen.Top } + screen.Height && bottom > screen.Top;
    });
}

// An entry is stored as WideStringToHex writes it: each UTF-16 unit as four upper-case
// hexadecimal digits, low byte first. Reading stops at the first pair that is no number.
std::u16string DecodeHistoryEntry(std::string text)
{
    // 4096 digits hold 1024 UTF-16 units. The limit is a multiple of four, so the cut never splits
    // a unit.
    if (text.size() > MostHistoryEntryLength)
        text.resize(MostHistoryEntryLength);
    const std::vector<uint8_t> bytes = HexToBytes(text);
    std::u16string entry;
    // Each pair of bytes is combined low byte first, so bytes 0x34 0x12 give the unit 0x1234. A
    // trailing odd byte is ignored.
    for (size_t at = 0; at + 2 <= bytes.size(); at += 2)
        entry += static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
    return entry;
}

// An entry's name is the prefix plus one character counted from 'A': index 0 gives "Find_A" and
// index 2 gives "Find_C".
std::string HistoryName(const char* prefix, int32_t index)
{
    return std::string(prefix) + static_cast<char>('A' + index);
}

std::vector<std::u16string> ReadHistory(const TSettingsStorage& store, const char* countName,
                                        const char* prefix)
{
    // The count is read with bounds 0 and 30 and a default of 0. Entries are then read by name
    // from index 0 up; a missing entry reads as its string default.
    const int32_t count = store.ReadInteger(countName, 0, MostHistoryEntries, 0);
    std::vector<std::u16string> history;
    for (int32_t i = 0; i < count; ++i)
        history.push_back(DecodeHistoryEntry(store.ReadString(HistoryName(prefix, i), "")));
    return history;
}

void WriteHistory(TSettingsStorage& store, const char* countName, const char* prefix,
                  const std::vector<std::u16string>& history)
{
    // Only the first 30 entries of the list are written. Names beyond the new count are left in
    // the store, but ReadHistory reads only up to the count, so older leftovers are never loaded.
    const auto count =
        static_cast<int32_t>(std::min(history.size(), size_t { MostHistoryEntries }));
    store.WriteInteger(countName, count);
    for (int32_t i = 0; i < count; ++i)
        store.WriteString(HistoryName(prefix, i),
                          WideStringToHex(history[static_cast<size_t>(i)]));
}

int32_t ReadWindowPosition(const TSettingsStorage& store, const char* name)
{
    // Any negative value other than NoPosition becomes 0, so a stored -40 reads as 0. NoPosition
    // itself passes through unchanged.
    const int32_t value = store.ReadInteger(name, INT32_MIN, INT32_MAX, TFindReplace::NoPosition);
    return value < 0 && value != TFindReplace::NoPosition ? 0 : value;
}

} // namespace

// Places a window at two thirds of the first screen's size, offset by one sixth on each axis. On
// 1920 by 1080 this gives Left 320, Top 180, Width 1280 and Height 720. On a 480 by 400 screen,
// two thirds is 320 by 266, so both sides rise to the 370 minimum. DesktopScreens must return at
// least one screen, because front() on an empty vector is undefined.
TMainWindow DefaultMainWindowPlacement()
{
    const TScreenRect screen = DesktopScreens().front();
    TMainWindow window;
    window.Left = screen.Width / 6;
    window.Top = screen.Height / 6;
    window.Width = std::max(screen.Width * 4 / 6, MainWindowMinimumSize);
    window.Height = std::max(screen.Height * 4 / 6, MainWindowMinimumSize);
    return window;
}

void LoadMainWindowSection(TSettingsStorage& store, TOptionsHolder& holder)
{
    const std::vector<TScreenRect> screens = DesktopScreens();
    const TScreenRect& screen = screens.front();
    const TMainWindow defaults = DefaultMainWindowPlacement();
    TMainWindow& window = holder.Windows.MainWindow;
    store.OpenSection("Internal\\MainWnd");
    // State is read within 0..2 with a default of 2, and a stored 1 is loaded as 0. The
    // command-line options are checked after the stored value so they override it. clMaximized is
    // checked last, so it wins when clRestored is also given.
    window.State = store.ReadInteger("State", 0, 2, 2);
    if (window.State == 1 || HasCommandLineOption(clRestored))
        window.State = 0;
    if (HasCommandLineOption(clMaximized))
        window.State = 2;
    // The keys are named for the first screen's current size, so after a resolution change the
    // defaults apply until a placement is saved for the new size.
    window.Left = store.ReadInteger(ScreenKey("x", screen), INT32_MIN, INT32_MAX, defaults.Left);
    window.Top = store.ReadInteger(ScreenKey("y", screen), INT32_MIN, INT32_MAX, defaults.Top);
    // On a screen smaller than the window's minimum the minimum wins.
    window.Width = store.ReadInteger(ScreenKey("cx", screen), MainWindowMinimumSize,
                                     std::max(screen.Width, MainWindowMinimumSize), defaults.Width);
    window.Height =
        store.ReadInteger(ScreenKey("cy", screen), MainWindowMinimumSize,
                          std::max(screen.Height, MainWindowMinimumSize), defaults.Height);
    // A placement on a screen that is no longer there would leave the window out of sight.
    if (!MeetsAScreen(window, screens)) {
        // Only the position is reset. The loaded size, already bounded by the screen's width and
        // height, is kept.
        window.Left = defaults.Left;
        window.Top = defaults.Top;
    }
}

void SaveMainWindowSection(TSettingsStorage& store, const TOptionsHolder& holder)
{
    const TScreenRect screen = DesktopScreens().front();
    TMainWindow window = holder.Windows.MainWindow;
    // A zero or negative size is replaced by the default placement. The state is carried over, so
    // a maximized window stays maximized.
    if (window.Width <= 0 || window.Height <= 0) {
        const int32_t state = window.State;
        window = DefaultMainWindowPlacement();
        window.State = state;
    }
    store.OpenSection("Internal\\MainWnd");
    store.WriteInteger("State", window.State);
    // The keys are written under the current first screen's size, pairing with what
    // LoadMainWindowSection reads at that same resolution.
    store.WriteInteger(ScreenKey("x", screen), window.Left);
    store.WriteInteger(ScreenKey("y", screen), window.Top);
    store.WriteInteger(ScreenKey("cx", screen), window.Width);
    store.WriteInteger(ScreenKey("cy", screen), window.Height);
}

void LoadFindReplaceSection(TSettingsStorage& store, TOptionsHolder& holder)
{
    TFindReplace& find = holder.Windows.FindReplace;
    store.OpenSection("Internal\\FindReplace");
    find.Left = ReadWindowPosition(store, "x");
    find.Top = ReadWindowPosition(store, "y");
    // Size is bounded 0..1 and the text flags 0..255, so each value fits one byte before
    // OptionByte.
    find.Size = OptionByte(store.ReadInteger("Size", 0, 1, 0));
    find.TextFlags = OptionByte(store.ReadInteger("FindTextFlags", 0, 255, 0));
    // Each history has its own count key and entry prefix. SaveFindReplaceSection must use the
    // same pair for the lists to be read back.
    find.FindHistory = ReadHistory(store, "StringsToFindW", "Find_");
    find.ReplaceHistory = ReadHistory(store, "StringsToReplaceW", "Replace_");
}

void SaveFindReplaceSection(TSettingsStorage& store, const TOptionsHolder& holder)
{
    const TFindReplace& find = holder.Windows.FindReplace;
    store.OpenSection("Internal\\FindReplace");
    store.WriteInteger("x", find.Left);
    store.WriteInteger("y", find.Top);
    store.WriteInteger("Size", find.Size);
    WriteHistory(store, "StringsToFindW", "Find_", find.FindHistory);
    WriteHistory(store, "StringsToReplaceW", "Replace_", find.ReplaceHistory);
    store.WriteInteger("FindTextFlags", find.TextFlags);
}

void LoadNewDocSection(TSettingsStorage& store, TOptions& options)
{
    store.OpenSection("NewDocParams");
    // Maximize defaults to true; ViewMode is bounded 0..2 with a default of 0.
    options.NewDoc.Maximize = store.ReadBool("Maximize", true);
    options.NewDoc.ViewMode = OptionByte(store.ReadInteger("ViewMode", 0, 2, 0));
}

void SaveNewDocSection(TSettingsStorage& store, const TOptions& options)
{
    // The state of the last document window: the windows keep it here as they are
    // activated and closed.
    store.OpenSection("NewDocParams");
    store.WriteBool("Maximize", options.NewDoc.Maximize != 0);
    store.WriteInteger("ViewMode", options.NewDoc.ViewMode);
}

namespace {

// Used when no FontHistory is stored; it splits into three names.
constexpr char DefaultFontHistory[] = "Arial||Times New Roman||Verdana";
// The recent fonts list never grows beyond this many names, nor a name beyond this length.
constexpr size_t MostRecentFonts = 256;
constexpr size_t LongestFontName = 255;

// Splits the text at each "||" and drops empty pieces. "Arial||||Verdana||" gives "Arial" and
// "Verdana", and an empty text gives no names. A single "|" stays inside a name. The loop ends
// when no further "||" is found, including when the text ends with one.
std::vector<std::string> SplitAtBars(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t bars = text.find("||", start);
        const size_t end = bars == std::string_view::npos ? text.size() : bars;
        if (end > start)
            lines.emplace_back(text.substr(start, end - start));
        if (bars == std::string_view::npos)
            break;
        start = bars + 2;
    }
    return lines;
}

// Reverses SplitAtBars for non-empty names: {"Arial", "Verdana"} gives "Arial||Verdana". No
// separator comes before the first name written.
std::string JoinWithBars(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += "||";
        text += line;
    }
    return text;
}

} // namespace

void LoadPreviewSection(TSettingsStorage& store, TOptions& options, TOptionsHolder& holder)
{
    TPreviewOptions& preview = options.Preview;
    TViewOptionRecord& view = holder.PreviewView;
    store.OpenSection("Preview");
    preview.ZoomFactor = store.ReadInteger("ZoomFactor", 10, 500, 100);
    preview.ZoomKind = OptionByte(store.ReadInteger("ZoomKind", 0, 4, 4));
    view.Ruler = store.ReadBool("Ruler", false);
    view.VerticalRuler = store.ReadBool("VerRuler", false);
    view.ScrollBars = OptionByte(store.ReadInteger("ScrollBars", 0, 3, 2));
    view.StatusBar = store.ReadBool("StatusBar", true);
    view.MouseMode = OptionByte(store.ReadInteger("MouseMode", 0, 6, 3));

    std::vector<std::string> fonts =
        SplitAtBars(store.ReadLongString("FontHistory", DefaultFontHistory));
    // Names longer than 255 characters are dropped before the list is cut to 256 entries. The list
    // is then sorted by byte value, so upper-case names come before lower-case ones and the stored
    // order is not kept.
    std::erase_if(fonts, [](const std::string& name) { return name.size() > LongestFontName; });
    if (fonts.size() > MostRecentFonts)
        fonts.resize(MostRecentFonts);
    std::sort(fonts.begin(), fonts.end());
    holder.FontHistory = std::move(fonts);
    holder.FavoriteSymbols = BarsToLineBreaks(store.ReadLongString("FavSymbols", ""));
}

void SavePreviewSection(TSettingsStorage& store, const TOptions& options,
                        const TOptionsHolder& holder)
{
    const TPreviewOptions& preview = options.Preview;
    const TViewOptionRecord& view = holder.PreviewView;
    store.OpenSection("Preview");
    // Writes the keys that LoadPreviewSection reads, except FontHistory and FavSymbols;
    // SaveFontHistoryAndSymbols writes those two.
    store.WriteInteger("ZoomFactor", preview.ZoomFactor);
    store.WriteInteger("ZoomKind", preview.ZoomKind);
    store.WriteBool("Ruler", view.Ruler != 0);
    store.WriteBool("VerRuler", view.VerticalRuler != 0);
    store.WriteInteger("ScrollBars", view.ScrollBars);
    store.WriteBool("StatusBar", view.StatusBar != 0);
    store.WriteInteger("MouseMode", view.MouseMode);
}

void SaveFontHistoryAndSymbols(TSettingsStorage& store, const TOptionsHolder& holder)
{
    // This function opens no section, so both keys go into whichever section the store last
    // opened. LoadPreviewSection reads them from "Preview", so this call belongs after
    // SavePreviewSection.
    store.WriteLongString("FontHistory", JoinWithBars(holder.FontHistory));
    store.WriteLongString("FavSymbols", LineBreaksToBars(holder.FavoriteSymbols));
}
