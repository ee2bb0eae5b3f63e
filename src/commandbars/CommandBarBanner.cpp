/*
 * Builds the text of a toolbar's banner from the toolbar's index and the selection's counts. By
 * default the text is the toolbar's name. For the counting context toolbars, a count replaces the
 * name once the selection holds at least MinCountShown objects. The two list toolbars get an
 * outline wording when the caret's list has several levels. CanShowBanner decides separately
 * whether any banner appears.
 */
#include "commandbars/CommandBarBanner.h"

#include "commandbars/ToolbarSettings.h"

#include <cstdio>

namespace {

// Context toolbars whose banner counts what the selection holds.
enum : size_t
{
    tbHyperlinks = 11,
    tbBulletedList = 16,
    tbNumberedList = 17,
    tbPictures = 20,
    tbHorizontalLines = 21,
    tbFootnotes = 22,
    tbEndnotes = 23,
    tbNotes = 24,
};

// A count shows only when the selection holds more than one object.
constexpr int32_t MinCountShown = 2;

std::string Formatted(const char* format, int32_t count)
{
    char text[64];
    // The count is formatted into a 64-character buffer; snprintf cuts off any longer result
    // instead of overrunning it.
    std::snprintf(text, sizeof text, format, static_cast<int>(count));
    return text;
}

std::string CountedOrName(const char* format, int32_t count, size_t toolbarIndex)
{
    // For example, Pictures with a count of 3 gives "Pictures (3)", while a count of 1 or 0 falls
    // back to the toolbar's name.
    if (count >= MinCountShown)
        return Formatted(format, count);
    return std::string(ToolbarName(toolbarIndex));
}

} // namespace

std::string BannerText(size_t toolbarIndex, const TBannerCounts* counts)
{
    if (!counts)
        return std::string(ToolbarName(toolbarIndex));
    switch (toolbarIndex) {
    case tbHyperlinks:
        return CountedOrName("Hyperlinks (%d)", counts->Hyperlinks, toolbarIndex);
    case tbBulletedList:
        if (counts->MultiLevelList)
            return "Bulleted\rOutline List";
        // A single-level list leaves the switch and ends with the plain name below.
        break;
    case tbNumberedList:
        if (counts->MultiLevelList)
            return "Numbered\rOutline List";
        break;
    case tbPictures:
        return CountedOrName("Pictures (%d)", counts->Pictures, toolbarIndex);
    case tbHorizontalLines:
        return CountedOrName("Horizontal\rLines (%d)", counts->HorizontalLines, toolbarIndex);
    case tbFootnotes:
        return CountedOrName("Footnotes (%d)", counts->Footnotes, toolbarIndex);
    case tbEndnotes:
        return CountedOrName("Endnotes (%d)", counts->Endnotes, toolbarIndex);
    // This toolbar always shows both counts, even at zero, without the MinCountShown threshold the
    // others use.
    case tbNotes: {
        char text[96];
        std::snprintf(text, sizeof text, "Footnotes (%d) &\rEndnotes (%d)",
                      static_cast<int>(counts->Footnotes), static_cast<int>(counts->Endnotes));
        return text;
    }
    default:
        break;
    }
    return std::string(ToolbarName(toolbarIndex));
}

bool CanShowBanner(bool showBanners, bool classicLayout, size_t toolbarIndex)
{
    // Banners are hidden only for tbCustom1 and only in the classic layout, and never when banners
    // are off.
    return showBanners && !(classicLayout && toolbarIndex == tbCustom1);
}
