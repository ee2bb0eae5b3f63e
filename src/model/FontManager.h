#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One registered font. Character format attribute 0 holds an index into the
// registered-font list; entries are never removed or reordered while the program
// runs, so an index stays valid for every open document.
struct TRegFont
{
    // The name matched an installed family.
    bool Installed { false };
    // Index into the installed families; -1 when not installed.
    int32_t FamilyIndex { -1 };
    // The typeface regardless of character set: every entry registered under one
    // name shares it.
    int32_t FontId { 0 };
    // The name under which the font was registered (for example the one a document asked for).
    std::string Name;
    // Both set to the requested character set at registration (NotSet: any); the
    // second copy is the one handed to font creation.
    int32_t Charset { 0 };
    int32_t LogFontCharset { 0 };
};

// The process-wide keeper of typefaces: for now only the registered fonts that
// character formats refer to.
class TFontManager
{
public:
    // The font id of a registered font; none for an index outside the list.
    std::optional<int32_t> FontIdOf(int32_t fontIndex) const;

    std::vector<TRegFont> RegisteredFonts;
};

// The one font manager of the process.
TFontManager& GetFontManager();
