/*
 * Computes the status bar's panel texts, hints and layout from plain inputs, without any window. A
 * table indexed by panel number holds each panel's name, minimum width and clickability. The text
 * and hint functions switch on the panel and read only the TStatusInfo given. The layout helpers
 * decide which panels to hide and how many progress cells to fill. Every text is built through a
 * fixed-size printf helper.
 */
#include "commands/StatusBarModel.h"

#include "foundation/MulDiv.h"
#include "foundation/TextHelpers.h"

#include <algorithm>
#include <cstdio>

namespace {

struct TPanelEntry
{
    std::string_view Name;
    int32_t MinWidth;
    bool Clickable;
};

// Entries must stay in TStatusPanel order, since a panel's number is its index here.
constexpr std::array<TPanelEntry, StatusPanelCount> PanelTable { {
    { "Caret position (page and section)", 40, true },
    { "Caret position (line and column)", 40, true },
    { "Modified", 40, true },
    { "Insert/Overwrite mode", 20, true },
    { "Status icons", 53, false },
    { "Current language", 50, true },
    { "Spellcheck status", 33, true },
    { "Characters without spaces", 30, true },
    { "Characters with spaces", 30, true },
    { "Words", 30, true },
    { "File size", 30, true },
    { "Writing time", 50, false },
    { "Writing speed", 50, false },
    { "Writing target", 100, true },
    { "Draft View", 24, true },
    { "Draft View (wrap to window)", 24, true },
    { "Print Layout View", 24, true },
    { "Zoom slider", 150, false },
    { "Zoom", 40, true },
} };

// Guards every table lookup; spNone (255) and negative values fail it.
bool ValidPanel(int32_t panel) { return panel >= 0 && panel < StatusPanelCount; }

template <typename... TArgs>
std::string Printf(const char* format, TArgs... args)
{
    // Output longer than 159 characters is cut. snprintf returns the length it wanted, so min caps
    // the copy to what the buffer holds.
    char buffer[160];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    // An error or empty output gives an empty string.
    return n <= 0 ? std::string() : std::string(buffer, std::min<size_t>(n, sizeof buffer - 1));
}

std::string PageCountText(const TStatusInfo& info)
{
    // The trailing space keeps "Page 3/1000+ " apart from the following "Sec" text.
    if (info.PageCountOpen)
        return "1000+ ";
    return std::to_string(info.PageCount);
}

std::string TargetText(const TStatusInfo& info)
{
    if (info.TargetAmount <= 0)
        return {};
    // A reached target shows its full amount, and negative progress shows as 0. For example,
    // amount 500 with progress -20 gives "0 of 500 words".
    const int32_t progress = info.TargetReached ? info.TargetAmount
                                                : std::max(0, info.TargetProgress);
    return Printf(info.TargetInWords ? "   %d of %d words   " : "   %d of %d chars   ",
                  progress, info.TargetAmount);
}

constexpr std::string_view DocumentStatisticsClick = ".\r\rClick to open the Document Statistics dialog.";
constexpr std::string_view RightClickOptions = ".\r\rRight-click for options.";

} // namespace

std::string_view StatusPanelName(int32_t panel)
{
    return ValidPanel(panel) ? PanelTable[static_cast<size_t>(panel)].Name : std::string_view();
}

int32_t StatusPanelMinWidth(int32_t panel)
{
    return ValidPanel(panel) ? PanelTable[static_cast<size_t>(panel)].MinWidth : 0;
}

bool IsStatusPanelClickable(int32_t panel)
{
    return ValidPanel(panel) && PanelTable[static_cast<size_t>(panel)].Clickable;
}

std::string StatusPanelText(int32_t panel, const TStatusInfo& info)
{
    // ViewMode 0 is print layout; both draft modes drop the page and the vertical position.
    const bool printLayout = info.ViewMode == 0;
    switch (panel) {
    case spPosition:
        if (!printLayout)
            return Printf("Sec %d/%d", info.Section, info.SectionCount);
        // For example, page 2 of 7 in section 1 of 3 gives "Page 2/7   Sec 1/3".
        return Printf("Page %d/%s   Sec %d/%d", info.Page, PageCountText(info).c_str(),
                      info.Section, info.SectionCount);
    case spLine:
        if (!printLayout)
            return Printf("Line %d   Col %d", info.Line, info.Column);
        return Printf("At %s  Line %d  Col %d", info.VerticalPosition.c_str(), info.Line,
                      info.Column);
    case spModified:
        return info.Modified ? "Modified" : "";
    case spInsertMode:
        return info.Overwrite ? "Ovr" : "Ins";
    case spLanguage:
        return info.LanguageName;
    case spCharsNoSpaces:
        return "Chars: " + GroupThousands(info.CharsWithoutSpaces);
    case spCharsWithSpaces:
        return "Chars: " + GroupThousands(info.CharsWithSpaces);
    case spWords:
        return "Words: " + GroupThousands(info.Words);
    case spFileSize:
        // -1 (no file, or a save in progress) leaves the panel empty.
        return info.FileSize < 0 ? std::string() : GroupThousands(info.FileSize) + " bytes";
    case spWritingTime:
        return FormatWritingTime(info.WritingTime);
    case spWritingSpeed: {
        const int64_t speed = WritingSpeed(info.CharsTyped, info.WritingTime);
        // A -1 speed leaves the panel empty until enough was typed.
        return speed < 0 ? std::string() : Printf("%lld chars/min", static_cast<long long>(speed));
    }
    case spWritingTarget:
        return TargetText(info);
    case spZoom:
        return std::to_string(info.Zoom) + "%";
    default:
        return {};
    }
}

std::string_view SpellStateText(int32_t state)
{
    static constexpr std::array<std::string_view, 6> Texts {
        "Automatic spellchecking disabled",
        "Click to start automatic spellchecking",
        "Automatic spellchecking complete. No misspelling to report",
        "Automatic spellchecking complete. Some words have no identifiable language (<none> "
        "marking)\ror belong to a language with no installed spellchecker.\r\rClick to move on "
        "to the next item",
        "Automatic spellchecking complete. Potential misspellings detected.\r\rClick to move on "
        "to the next item",
        "Automatic spellchecking in progress",
    };
    // Indexes outside 0..5 give an empty text.
    return state >= 0 && state < 6 ? Texts[static_cast<size_t>(state)] : std::string_view();
}

int32_t SpellIconState(const TStatusInfo& info)
{
    // Off wins over everything. A running check shows 5, and stored states above 4 are clamped to
    // 4.
    if (info.SpellState == 0)
        return 0;
    if (info.SpellChecking)
        return 5;
    return std::min<int32_t>(info.SpellState, 4);
}

std::string StatusPanelHint(int32_t panel, const TStatusInfo& info)
{
    switch (panel) {
    case spPosition:
    case spLine: {
        std::string hint = "Caret position in document.\r\rClick to go to another document location.";
        if (info.HasBookmarks)
            hint += "\r\rRight-click to go to a bookmarked location.";
        return hint;
    }
    case spModified:
        return info.Modified ? "Modified/Unmodified.\r\rClick to save changes." : "Modified/Unmodified";
    case spInsertMode:
        return "Insert/Overwrite mode.\r\rClick to toggle.";
    case spLanguage:
        return "Current language.\r\rClick to change.\r\rRight-click for options.";
    case spSpelling:
        if (info.PrintPreview)
            return {};
        return std::string(SpellStateText(SpellIconState(info))) + std::string(RightClickOptions);
    case spCharsNoSpaces:
    case spCharsWithSpaces:
    case spWords: {
        static constexpr std::array<std::string_view, 3> What {
            "Number of characters (without spaces) in ", "Number of characters (with spaces) in ",
            "Number of words in " };
        // The index relies on panels 7, 8 and 9 being consecutive and in this order.
        return std::string(What[static_cast<size_t>(panel - spCharsNoSpaces)])
               + (info.HasSelection ? "selection" : "document")
               + std::string(DocumentStatisticsClick);
    }
    case spFileSize:
        return "Document file size" + std::string(DocumentStatisticsClick);
    case spWritingTime:
        return "Writing time (Hours:Minutes:Seconds)" + std::string(RightClickOptions);
    case spWritingSpeed:
        // With no speed yet, the hint asks for more typing instead of offering options.
        if (WritingSpeed(info.CharsTyped, info.WritingTime) < 0)
            return "Writing speed.\r\rType more text to make this information available";
        return "Writing speed" + std::string(RightClickOptions);
    case spWritingTarget: {
        std::string hint = "Writing target.\r\rClick to specify the amount of words or characters "
                           "that you want to add to this document.";
        // The note appears only while a target is set, not yet reached and the progress is
        // negative.
        if (info.TargetAmount > 0 && !info.TargetReached && info.TargetProgress < 0)
            hint += "\r\rNote: after setting the writing target, you removed more text than added.";
        return hint;
    }
    case spZoom:
        return "Zoom level.\r\rClick to open the Zoom dialog.";
    default:
        return {};
    }
}

int64_t WritingSpeed(int64_t charsTyped, int64_t writingTimeMs)
{
    // The product needs 64 bits: in 32 it overflowed after about 35 800 typed characters.
    if (charsTyped <= 0 || writingTimeMs < 15000)
        return -1;
    // Past this count the multiplication would overflow, so the result is capped at INT64_MAX
    // divided by the time.
    if (charsTyped > INT64_MAX / 60000)
        return INT64_MAX / writingTimeMs;
    return charsTyped * 60000 / writingTimeMs;
}

std::string FormatWritingTime(int64_t milliseconds)
{
    // Negative times count as 0. For example, 3723500 ms gives 3723 s, which prints as "01:02:03";
    // the precision pads to two digits and does not truncate hours above 99.
    const int64_t seconds = std::max<int64_t>(0, milliseconds) / 1000;
    return Printf("%.2lld:%.2lld:%.2lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
}

uint32_t ComputeHiddenStatusPanels(const std::array<int32_t, StatusPanelCount>& widths,
                                   uint32_t shown, int32_t barWidth)
{
    // Each shown panel adds its width, and each index 0..14 adds one pixel whether shown or not.
    int64_t sum = 0;
    for (int32_t i = 0; i < StatusPanelCount; ++i) {
        if ((shown & (1u << i)) != 0)
            sum += widths[static_cast<size_t>(i)];
        if (i <= FirstFixedStatusPanel)
            ++sum;
    }
    uint32_t hidden = 0;
    // Hides shown panels from 13 downwards until the sum fits. Hidden panels give back their width
    // plus the one pixel, and unshown panels are skipped. For example, with a sum of 520 and a bar
    // width of 500, hiding a 30-pixel panel 13 leaves 489 and stops.
    for (int32_t i = FirstFixedStatusPanel - 1; i >= 0 && sum > barWidth; --i) {
        if ((shown & (1u << i)) == 0)
            continue;
        hidden |= 1u << i;
        sum -= widths[static_cast<size_t>(i)] + 1;
    }
    return hidden;
}

int32_t FilledProgressCells(int32_t position, int32_t maximum)
{
    if (maximum <= 0)
        return 0;
    // The position is clamped into 0..maximum first, so position 15 against a maximum of 10 fills
    // all 20 cells, and 5 of 10 fills 10.
    return MulDiv(std::clamp(position, 0, maximum), ProgressCellCount, maximum);
}

int32_t ProgressCellSize(int32_t barHeight)
{
    // For example, height 20 gives (60 - 3) / 10 + 1 = 6, and height 21 gives (63 - 3) / 10 + 0 =
    // 6.
    return (3 * barHeight - 3) / 10 + (barHeight % 2 == 0 ? 1 : 0);
}
