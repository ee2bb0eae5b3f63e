#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The keyboard layouts the system offers, in place of GetKeyboardLayoutList and
// GetKeyboardLayout. Layouts are named as XKB names them ("us", "de" with variant
// "nodeadkeys").

struct TXkbLayoutName
{
    std::string Layout;
    std::string Variant;

    bool operator==(const TXkbLayoutName&) const = default;
};

struct TInstalledXkbLayouts
{
    std::vector<TXkbLayoutName> Layouts; // in the system's order of groups
    int32_t Active { 0 };                // index into Layouts
};

// The X server's XKB groups and the active group when an X display is there; else the
// layouts of XKB_DEFAULT_LAYOUT (with XKB_DEFAULT_VARIANT), the first one active. No
// layouts when neither tells (Wayland offers no query): the caller then picks one.
TInstalledXkbLayouts ReadInstalledXkbLayouts();

// Makes the installed layout at the index (into ReadInstalledXkbLayouts' list) the active
// one on the X server, in place of ActivateKeyboardLayout; false without an X server that
// takes it (Wayland offers no such request).
bool ActivateXkbLayout(int32_t index);

// The layouts of XKB's comma-separated lists ("us,ru" with ",phonetic"); a missing
// variant is empty, empty layout names are skipped.
std::vector<TXkbLayoutName> SplitXkbLayoutNames(std::string_view layouts,
                                                std::string_view variants);
