#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The text of the banner under an opened toolbar: its name, or for some context toolbars a
// count of the objects the selection holds. "\r" breaks the text into lines.

// What the active document's selection holds, for the banner.
struct TBannerCounts
{
    int32_t Hyperlinks { 0 };
    int32_t Pictures { 0 };
    int32_t HorizontalLines { 0 };
    int32_t Footnotes { 0 };
    int32_t Endnotes { 0 };
    // The caret's paragraph belongs to a list with more than one level.
    bool MultiLevelList { false };
};

// counts is null while customizing or without an active document: the name alone.
std::string BannerText(size_t toolbarIndex, const TBannerCounts* counts);

// Whether banners show for a toolbar: they are on, and it is not the one classic toolbar.
bool CanShowBanner(bool showBanners, bool classicLayout, size_t toolbarIndex);
