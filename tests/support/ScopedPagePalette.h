#pragma once

#include "model/Colors.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

// Paints pages in known colours for as long as it lives: the scheme palette's entries
// given (colours 0x00BBGGRR) are in use, and the user's palette comes back afterwards.
class TScopedPagePalette
{
public:
    explicit TScopedPagePalette(std::initializer_list<std::pair<int, int32_t>> colours)
        : m_saved(GetColorManager().SchemePalette())
    {
        TColorPalette& palette = GetColorManager().SchemePalette();
        for (const auto& [entry, colour] : colours)
            palette.Colors[entry].Color = colour;
        GetColorManager().UseSchemePalette();
    }
    ~TScopedPagePalette() { GetColorManager().SchemePalette() = m_saved; }
    TScopedPagePalette(const TScopedPagePalette&) = delete;
    TScopedPagePalette& operator=(const TScopedPagePalette&) = delete;

private:
    TColorPalette m_saved;
};
