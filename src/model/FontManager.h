#pragma once

#include "model/Formats.h"
#include "model/SharedFont.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TDeviceContext;

// One installed family, as enumeration found it.
struct TFontFamily
{
    std::string Name;
    // The character set of the family's first enumerated entry; 2 = a symbol font.
    int32_t Charset { 0 };
    int32_t PitchAndFamily { 0 };
    // A registered font has been linked to the family.
    uint8_t Registered { 0 };
};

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
    // The characters of the font's Unicode map, filled by the painter when it first
    // needs them (ReadFontUnicodeRanges).
    std::optional<std::vector<char16_t>> Coverage {};
};

// An entry of a font list box: a name and the index of its installed family.
struct TFontListItem
{
    std::string Name;
    int32_t FamilyIndex { -1 };
    bool operator==(const TFontListItem&) const = default;
};

// The process-wide keeper of typefaces: the installed families, the registered fonts
// that character formats refer to, the substitutions of missing faces, the user's
// favourite fonts and the cache of fonts that layout and painting select.
class TFontManager
{
public:
    // Adds the portable program's own fonts, lists the installed families and
    // registers them, then "Times New Roman", "Arial" and "Symbol".
    TFontManager();
    TFontManager(const TFontManager&) = delete;
    TFontManager& operator=(const TFontManager&) = delete;
    ~TFontManager();

    // The font id of a registered font; none for an index outside the list.
    std::optional<int32_t> FontIdOf(int32_t fontIndex) const;
    // The registered font at an index; nullptr outside the list.
    const TRegFont* RegFont(int32_t fontIndex) const;
    TRegFont* RegFont(int32_t fontIndex);
    // The installed family of a registered font; nullptr when it is not installed.
    const TFontFamily* FamilyOf(const TRegFont& font) const;

    // The index of the registered font for a name and character set (NotSet: any
    // registered one), registering one when missing. With tryShortened a name that is
    // not installed may match the family named by all but its last word.
    int32_t FindFont(const std::string& name, int32_t charset, bool tryShortened);
    // The registered font of that typeface in another character set, registered when
    // missing; -1 for an id that no registered font has.
    int32_t FindFontForCharset(int32_t fontId, int32_t charset);
    // The installed family of that name, -1 when not installed.
    int32_t IndexOfFamily(std::string_view name) const;
    // The first registered font of that name, -1 when none.
    int32_t IndexOfFont(std::string_view name) const;
    // The name a document writes for a registered font: the installed family's, else
    // the registered name; empty for an index outside the list.
    std::string GetFontRefName(int32_t fontIndex) const;
    // The character set a document writes for a registered font: its own, or its installed
    // family's when it was registered for any set or the default one (csAnsi for a font
    // without a family and for an index outside the list).
    int32_t GetFontRefCharset(int32_t fontIndex) const;
    // An installed face that can stand in for a missing one, following the table of
    // equivalents; empty when the walk finds none or runs in a circle. Unless
    // onlyInstalled, a failed walk gives the face last obtained for the name instead,
    // or the name itself.
    std::string GetSubstituteName(const std::string& name, bool onlyInstalled) const;
    // The installed favourites, then (unless the user wants favourites only) every
    // other installed family.
    std::vector<TFontListItem> FillFontList() const;
    // For the font boxes of the formatting dialogs: checks a typed name and makes
    // fontIndex (NotSet: the selection has mixed fonts) the font to apply. Returns
    // false when the name must not be taken.
    bool ValidateFontName(int32_t& fontIndex, const std::string& name);

    // Makes the cached font for the format at the device height current, creating it
    // when missing; with SelectIntoContext::Yes it is also selected into dc. Repeating
    // the last request costs one key comparison.
    TSharedFont& SelectFont(const TCharFormat& format, int32_t deviceHeight, TDeviceContext& dc,
                            SelectIntoContext select, RetryMode retry);
    TSharedFont* LastSelectedFont() const { return m_lastSelected; }
    // The context the last selected font was selected into; nullptr when not known.
    TDeviceContext* SelectedContext() const { return m_selectedContext; }
    // Code that selects another font into a context must say so.
    void ForgetSelectedContext() { m_selectedContext = nullptr; }

    // After the installed fonts changed: lists the families again, links the
    // registered fonts anew and drops every cached font, kerning table and substitution.
    void Refresh();
    // Most used first, so that the fonts in use are found early.
    void SortCacheByUse();

    // The program's own font files, added for this process (portable mode only).
    std::vector<std::string> PrivateFontFiles;
    // Newest first.
    std::vector<std::unique_ptr<TSharedFont>> FontCache;
    // A face asked for and, at the same index, the face the font layer delivered.
    std::vector<std::string> SubstitutionRequested;
    std::vector<std::string> SubstitutionObtained;
    int32_t NextFontId { 0 };
    int32_t ArialIndex { -1 };
    int32_t TimesNewRomanIndex { -1 };
    int32_t SymbolIndex { -1 };
    // In the user's order.
    std::vector<std::string> FavouriteFonts { "Arial", "Times New Roman", "Verdana" };
    // Sorted by name, ignoring ASCII case.
    std::vector<TFontFamily> Families;
    std::vector<TRegFont> RegisteredFonts;

private:
    void AddPrivateFonts();
    void RemovePrivateFonts();
    void EnumFamilies();
    void MatchRegisteredFonts();
    void RegisterEnumeratedFonts();
    void ClearFontCache();
    // Binary search over the sorted families; -1 when none has the name.
    int32_t FindFamily(std::string_view name) const;
    void LinkToFamily(TRegFont& font, int32_t family);
    int32_t Register(TRegFont font);

    TSharedFont* m_lastSelected { nullptr };
    TDeviceContext* m_selectedContext { nullptr };
};

// Whether a registered font is a symbol font (its characters are not text).
bool IsSymbolFont(int32_t fontIndex);

// The one font manager of the process, made on first use. Making it sets the fonts of
// the standard character formats.
TFontManager& GetFontManager();
