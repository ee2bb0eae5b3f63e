#pragma once

#include "model/StyleList.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The standard style names of the word-processing formats; a style's built-in type is
// its index here. Types 0-90 are the Word formats' standard style identifiers.
inline constexpr int32_t BuiltInStyleTypeCount = 92;

// The stored name of a built-in type ("Heading 1"); empty outside the table.
std::string_view BuiltInStyleName(int32_t type);
// The name shown for a built-in type; the same texts as the stored names.
std::string_view BuiltInStyleDisplayName(int32_t type);
// The built-in type of a name, compared ASCII case-insensitively; -1 when none.
int32_t FindBuiltInStyleType(std::string_view name);

// The one keeper of the built-in style set, from which new documents take "Normal"
// and the style dialogs add missing standard styles.
class TStyleManager
{
public:
    // Builds the built-in set; "Normal" registers its font with the font manager.
    TStyleManager();
    TStyleManager(const TStyleManager&) = delete;
    TStyleManager& operator=(const TStyleManager&) = delete;
    ~TStyleManager();

    const TStyleList& BuiltInStyles() const { return *m_builtIn; }

    // Gives every style of the list its built-in type (-1 for none); recognised styles
    // take the standard spelling of their names, headings their outline level.
    void IdentifyBuiltInStyles(TStyleList& list) const;
    // Adds the built-in "Normal" unless the list holds a style of that name.
    void EnsureNormalStyle(TStyleList& list) const;

    // While set, IdentifyBuiltInStyles does nothing: the format palette sets it while
    // it opens its own style document.
    uint8_t SuspendIdentification { 0 };

private:
    std::unique_ptr<TStyleList> m_builtIn;
};

// The one style manager of the process.
TStyleManager& GetStyleManager();
