#pragma once

struct TCharFormat;

// The Format Palette: named character formats the user collects and applies.
class TFormatPalManager
{
public:
    // Adds an entry "Format n" holding the format (nullptr: the caret's) and selects it.
    // Stand-in until the Format Palette is built: nothing is added.
    void AddFormat(const TCharFormat* /*format*/) {}
};

inline TFormatPalManager& GetFormatPalManager()
{
    static TFormatPalManager manager;
    return manager;
}
