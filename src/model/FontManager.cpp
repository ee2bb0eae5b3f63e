/*
 * Keeps the list of installed font families and the growing list of registered fonts that
 * character formats refer to by index, and links each registered font to the family that serves
 * it. The constructor and Refresh both run EnumFamilies and then MatchRegisteredFonts, because the
 * family indexes stored in registered fonts only mean something for the family list they were
 * linked against. FindFont and FindFontForCharset look up registrations or append new ones, and
 * every entry of one typeface shares a FontId; this file only ever appends entries.
 * GetSubstituteName walks the equivalents table to an installed face, and the font-list and
 * name-validation helpers serve the formatting dialogs.
 */
#include "model/FontManager.h"

#include "foundation/CodePages.h"
#include "foundation/FontNames.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/DocumentHost.h"
#include "model/FontEquivalents.h"
#include "model/Kerning.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace {

// The program's default character set, which a font registered for "any" character
// set takes. A symbol character set would make every font a symbol font.
int32_t DefaultFontCharset()
{
    const uint8_t charset = GetDefaultCharset();
    return charset == csSymbol ? int32_t(csAnsi) : int32_t(charset);
}

// Character sets are bytes; anything else from a document means the default one.
int32_t CheckedCharset(int32_t charset)
{
    // Keeps NotSet and every byte value from 0 to 255; any other number, such as 300 or -5,
    // becomes the program's default set.
    if (charset == NotSet || (charset >= 0 && charset <= 255))
        return charset;
    return DefaultFontCharset();
}

// The name without its last word ("Arial Black" -> "Arial"); empty for one word.
std::string WithoutLastWord(const std::string& name)
{
    // Cuts at the last blank, so "Arial Narrow Bold" gives "Arial Narrow". A single word gives an
    // empty string, which callers take to mean there is no shorter name.
    const size_t blank = name.rfind(' ');
    return blank == std::string::npos ? std::string() : name.substr(0, blank);
}

std::string Quoted(const char* before, const std::string& name, const char* after)
{
    return std::string(before) + name + after;
}

} // namespace

TFontManager::TFontManager()
{
    // Private font files are added first so that the enumeration right after already lists their
    // families.
    AddPrivateFonts();
    EnumFamilies();
    // Registered before any other font so that the default character format's font is
    // index 0, the value a format record starts with.
    TimesNewRomanIndex = FindFont("Times New Roman", DefaultFontCharset(), false);
    ArialIndex = FindFont("Arial", DefaultFontCharset(), false);
    SymbolIndex = FindFont("Symbol", csDefault, false);
    // Links the three fonts above to their families, then registers one entry for each family that
    // still has none.
    MatchRegisteredFonts();
    // Each family's own character set is asked for next. Where one of the three fonts above was
    // registered with a different set than its family's, this appends an entry with the family's
    // set under the same FontId.
    RegisterEnumeratedFonts();
}

TFontManager::~TFontManager()
{
    ClearFontCache();
    RemovePrivateFonts();
}

std::optional<int32_t> TFontManager::FontIdOf(int32_t fontIndex) const
{
    const TRegFont* font = RegFont(fontIndex);
    return font ? std::optional<int32_t>(font->FontId) : std::nullopt;
}

const TRegFont* TFontManager::RegFont(int32_t fontIndex) const
{
    if (fontIndex < 0 || static_cast<size_t>(fontIndex) >= RegisteredFonts.size())
        return nullptr;
    return &RegisteredFonts[static_cast<size_t>(fontIndex)];
}

TRegFont* TFontManager::RegFont(int32_t fontIndex)
{
    // Reuses the const overload's bounds check; the result is writable because this object is not
    // const.
    return const_cast<TRegFont*>(std::as_const(*this).RegFont(fontIndex));
}

const TFontFamily* TFontManager::FamilyOf(const TRegFont& font) const
{
    // A font whose name matched no family keeps Installed false. An index outside the current list
    // gives nullptr rather than a family from another position.
    if (!font.Installed || font.FamilyIndex < 0 ||
        static_cast<size_t>(font.FamilyIndex) >= Families.size())
        return nullptr;
    return &Families[static_cast<size_t>(font.FamilyIndex)];
}

// --- Installed families and linking ----------------------------------------------

void TFontManager::AddPrivateFonts()
{
    // Only the portable program brings its own fonts; otherwise nothing is added, and
    // RemovePrivateFonts then has nothing to remove.
    if (!PortableMode())
        return;
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(GetProgramPaths().Folder);
    // The folder is walked once per extension. Each file's extension is lower-cased first, so
    // "FONT.TTF" counts as ".ttf". An error ends that walk quietly and keeps whatever was found so
    // far; folders that cannot be read are skipped.
    for (const char* extension : { ".otf", ".ttc", ".ttf" }) {
        std::error_code error;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::string found = it->path().extension().string();
            std::transform(found.begin(), found.end(), found.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (found == extension && it->is_regular_file(error))
                PrivateFontFiles.push_back(it->path().string());
        }
    }
    // Files are handed to the font layer only after every walk has finished.
    for (const std::string& file : PrivateFontFiles)
        AddPrivateFontFile(file);
}

void TFontManager::RemovePrivateFonts()
{
    if (!PrivateFontFiles.empty())
        RemovePrivateFontFiles();
}

void TFontManager::EnumFamilies()
{
    Families.clear();
    std::string previous;
    for (const TFontFamilyEntry& entry : EnumFontFamilies()) {
        // Only entries carrying the vector flag become families; all others are ignored.
        if (!(entry.PitchAndFamily & tmpfVector))
            continue;
        std::string face = FontNameFromPlatform(entry.FaceName);
        // Entries of one family come together, one per character set: the first counts.
        if (face == previous || entry.CharSet == csOem)
            continue;
        // An OEM entry does not update previous, so the next entry after it is still compared with
        // the last face that was kept.
        previous = face;
        // Faces for vertical writing carry an at sign.
        if (face.empty() || face.front() == '@')
            continue;
        // Registered starts at 0 for every family on each enumeration, so after a Refresh the flag
        // reflects only the links made by the following MatchRegisteredFonts.
        Families.push_back({ std::move(face), entry.CharSet, entry.PitchAndFamily, 0 });
    }
    // Sorted so that FindFamily can binary-search. The stable sort keeps enumeration order among
    // names that compare equal.
    std::stable_sort(Families.begin(), Families.end(),
                     [](const TFontFamily& a, const TFontFamily& b) {
                         return CompareFontNames(a.Name, b.Name) < 0;
                     });
}

int32_t TFontManager::FindFamily(std::string_view name) const
{
    // Finds the first family that does not sort before the name, then confirms it with
    // SameFontName. Among names equal under the sort's comparison this gives the earliest family,
    // whereas IndexOfFamily scans from the end and gives the latest.
    const auto found = std::lower_bound(Families.begin(), Families.end(), name,
                                        [](const TFontFamily& family, std::string_view n) {
                                            return CompareFontNames(family.Name, n) < 0;
                                        });
    if (found == Families.end() || !SameFontName(found->Name, name))
        return -1;
    return static_cast<int32_t>(found - Families.begin());
}

void TFontManager::LinkToFamily(TRegFont& font, int32_t family)
{
    // Setting Registered on the family tells MatchRegisteredFonts not to add another entry for it.
    font.Installed = true;
    font.FamilyIndex = family;
    Families[static_cast<size_t>(family)].Registered = 1;
}

int32_t TFontManager::Register(TRegFont font)
{
    // Appending is the only way entries enter the list, so the returned index keeps pointing at
    // this entry.
    RegisteredFonts.push_back(std::move(font));
    return static_cast<int32_t>(RegisteredFonts.size() - 1);
}

void TFontManager::MatchRegisteredFonts()
{
    // First pass: an exact family name links the font, and the rest wait for the shortened-name
    // pass.
    std::vector<size_t> unmatched;
    for (size_t i = 0; i < RegisteredFonts.size(); ++i) {
        const int32_t family = FindFamily(RegisteredFonts[i].Name);
        if (family >= 0)
            LinkToFamily(RegisteredFonts[i], family);
        else
            unmatched.push_back(i);
    }
    // A font registered as "Family Style" is served by its family when that is
    // installed.
    std::vector<size_t> stillUnmatched;
    // The second pass drops the last word, so a font registered as "Arial Black" links to an
    // installed "Arial" family when no "Arial Black" family exists.
    for (auto it = unmatched.rbegin(); it != unmatched.rend(); ++it) {
        const std::string shortened = WithoutLastWord(RegisteredFonts[*it].Name);
        const int32_t family = shortened.empty() ? -1 : FindFamily(shortened);
        if (family >= 0)
            LinkToFamily(RegisteredFonts[*it], family);
        else
            stillUnmatched.push_back(*it);
    }
    // Each family that no registered font reached gets an entry of its own, with a fresh FontId
    // and the family's character set.
    for (size_t f = 0; f < Families.size(); ++f) {
        if (Families[f].Registered)
            continue;
        TRegFont font;
        font.FontId = NextFontId++;
        font.Name = Families[f].Name;
        font.Charset = font.LogFontCharset = Families[f].Charset;
        LinkToFamily(font, static_cast<int32_t>(f));
        Register(std::move(font));
    }
    // Fonts that neither pass matched are unlinked here; on a Refresh this also drops a link to a
    // family that has disappeared. The stored indexes stay valid because the loop above only
    // appended.
    for (size_t i : stillUnmatched) {
        RegisteredFonts[i].Installed = false;
        RegisteredFonts[i].FamilyIndex = -1;
    }
}

void TFontManager::RegisterEnumeratedFonts()
{
    for (size_t f = 0; f < Families.size(); ++f)
        FindFont(Families[f].Name, Families[f].Charset, true);
}

// --- Registration -------------------------------------------------------------------

int32_t TFontManager::FindFont(const std::string& name, int32_t charset, bool tryShortened)
{
    // Out-of-range sets become the default before anything is compared, so they cannot create
    // entries of their own.
    charset = CheckedCharset(charset);
    int32_t family = FindFamily(name);
    // With tryShortened, "Arial Black" falls back to the "Arial" family; the entry is still
    // registered under the full name.
    if (family < 0 && tryShortened) {
        const std::string shortened = WithoutLastWord(name);
        if (!shortened.empty())
            family = FindFamily(shortened);
    }

    std::optional<int32_t> fontId;
    if (family >= 0) {
        // When any set is asked for, an installed font that already has this name and family is
        // returned as it is. Only when none exists does the request become one for the default
        // set.
        if (charset == NotSet) {
            for (size_t i = 0; i < RegisteredFonts.size(); ++i) {
                const TRegFont& font = RegisteredFonts[i];
                if (font.Installed && font.FamilyIndex == family && SameFontName(font.Name, name))
                    return static_cast<int32_t>(i);
            }
            charset = DefaultFontCharset();
        }
        // The search runs from the newest entry, and the first entry with the exact set wins.
        // Meanwhile fontId ends up holding the id of the oldest entry of the family, which a new
        // entry will then share.
        for (size_t i = RegisteredFonts.size(); i-- > 0;) {
            const TRegFont& font = RegisteredFonts[i];
            if (!font.Installed || font.FamilyIndex != family)
                continue;
            if (font.Charset == charset)
                return static_cast<int32_t>(i);
            fontId = font.FontId;
        }
        // A symbol family only ever has its own character set, and no other family
        // takes the symbol one. The redirected character set is final, so this
        // recursion ends at once.
        const bool symbolFamily = Families[static_cast<size_t>(family)].Charset == csSymbol;
        if (symbolFamily && charset != csSymbol)
            return FindFont(name, csSymbol, tryShortened);
        if (!symbolFamily && charset == csSymbol)
            return FindFont(name, DefaultFontCharset(), tryShortened);
    } else {
        // Not installed: an uninstalled entry with the same name and the same set (any set for
        // NotSet) is reused. Any other entry with the same name only lends its FontId, and the
        // first one found does so.
        for (size_t i = 0; i < RegisteredFonts.size(); ++i) {
            const TRegFont& font = RegisteredFonts[i];
            if (!SameFontName(font.Name, name))
                continue;
            if (!font.Installed && (charset == NotSet || font.Charset == charset))
                return static_cast<int32_t>(i);
            if (!fontId)
                fontId = font.FontId;
        }
    }

    TRegFont font;
    // A new FontId is taken only when no entry of the same typeface was seen. For NotSet on a name
    // that is not installed, the entry keeps NotSet as its set.
    font.FontId = fontId ? *fontId : NextFontId++;
    font.Name = name;
    font.Charset = font.LogFontCharset = charset;
    if (family >= 0) {
        font.Installed = true;
        font.FamilyIndex = family;
    }
    return Register(std::move(font));
}

int32_t TFontManager::FindFontForCharset(int32_t fontId, int32_t charset)
{
    // The first entry with this id is the model that any new entry copies.
    const auto first =
        std::find_if(RegisteredFonts.begin(), RegisteredFonts.end(),
                     [fontId](const TRegFont& font) { return font.FontId == fontId; });
    if (first == RegisteredFonts.end())
        return -1;
    charset = CheckedCharset(charset);
    // For any set, the first entry of the typeface is enough.
    if (charset == NotSet)
        return static_cast<int32_t>(first - RegisteredFonts.begin());
    if (const TFontFamily* family = FamilyOf(*first)) {
        // Symbol fonts are kept apart: a symbol family answers every request with its own set, and
        // a symbol request to a text family gets that family's set instead.
        if (family->Charset == csSymbol || charset == csSymbol)
            charset = family->Charset;
    }
    // No entry with this id comes before the first one, so the search starts there.
    for (auto it = first; it != RegisteredFonts.end(); ++it) {
        if (it->FontId == fontId && it->Charset == charset)
            return static_cast<int32_t>(it - RegisteredFonts.begin());
    }
    // The coverage is left to be read again for the new entry.
    TRegFont copy { first->Installed, first->FamilyIndex, first->FontId, first->Name, charset,
                    charset };
    return Register(std::move(copy));
}

int32_t TFontManager::IndexOfFamily(std::string_view name) const
{
    // Scans from the end, so among names that SameFontName treats as equal the latest family wins.
    for (size_t i = Families.size(); i-- > 0;) {
        if (SameFontName(Families[i].Name, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t TFontManager::IndexOfFont(std::string_view name) const
{
    // Linear and in registration order: the first entry with this name, whatever its set or
    // installation, gives the index.
    for (size_t i = 0; i < RegisteredFonts.size(); ++i) {
        if (SameFontName(RegisteredFonts[i].Name, name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::string TFontManager::GetFontRefName(int32_t fontIndex) const
{
    const TRegFont* font = RegFont(fontIndex);
    if (!font)
        return {};
    const TFontFamily* family = FamilyOf(*font);
    // The family name wins, so a font linked through a shortened name, such as "Arial Black" to
    // "Arial", is written under the installed family's name.
    return family ? family->Name : font->Name;
}

int32_t TFontManager::GetFontRefCharset(int32_t fontIndex) const
{
    const TRegFont* font = RegFont(fontIndex);
    if (!font)
        return csAnsi;
    // Example: a font registered with NotSet or csDefault on a family whose first entry had the
    // symbol set reports the symbol set; a font without a family reports csAnsi.
    if (font->Charset != csDefault && font->Charset != NotSet)
        return font->Charset;
    const TFontFamily* family = FamilyOf(*font);
    return family ? family->Charset : csAnsi;
}

std::string TFontManager::GetSubstituteName(const std::string& name, bool onlyInstalled) const
{
    // visited starts with the name asked for, so a chain that returns to it stops. Example: "Helv"
    // leads to "Helvetica"; if that is not installed the walk goes on to "Arial", and an installed
    // Arial ends it. For "Courier", with "Courier New" not installed, the walk stops when "Courier
    // New" leads back to "Courier".
    std::vector<std::string_view> visited { name };
    std::string found;
    std::string_view current = name;
    for (;;) {
        const int32_t row = FindFontEquivalentRow(current);
        if (row < 0)
            break;
        const std::string_view equivalent = FontEquivalentOf(row);
        if (std::any_of(visited.begin(), visited.end(),
                        [equivalent](std::string_view v) { return SameFontName(v, equivalent); }))
            break;
        if (FindFamily(equivalent) >= 0) {
            found = equivalent;
            break;
        }
        visited.push_back(equivalent);
        current = equivalent;
    }
    // A walk that ends without an installed face can still be answered, unless onlyInstalled is
    // set, by the recorded substitution for this name, compared with the locale-aware match. The
    // two lists are read only as far as the shorter one goes.
    if (onlyInstalled || !found.empty())
        return found;
    for (size_t i = 0; i < SubstitutionRequested.size() && i < SubstitutionObtained.size(); ++i) {
        if (SameFontNameLocale(SubstitutionRequested[i], name))
            return SubstitutionObtained[i];
    }
    return name;
}

// --- Lists and dialogs ----------------------------------------------------------------

std::vector<TFontListItem> TFontManager::FillFontList() const
{
    std::vector<TFontListItem> list;
    // Favourites come first, in the user's order and with the user's spelling, each listed only if
    // it is installed.
    for (const std::string& favourite : FavouriteFonts) {
        const int32_t family = IndexOfFamily(favourite);
        if (family >= 0)
            list.push_back({ favourite, family });
    }
    // With the favourites-only option the list ends here.
    if (GetOptions().General.Flags & TGeneralOptions::gfFavouriteFonts)
        return list;
    for (size_t f = 0; f < Families.size(); ++f) {
        const std::string& name = Families[f].Name;
        // A family that matches a favourite under the locale-aware comparison is not listed a
        // second time.
        const bool favourite =
            std::any_of(FavouriteFonts.begin(), FavouriteFonts.end(),
                        [&name](const std::string& fav) { return SameFontNameLocale(fav, name); });
        if (!favourite)
            list.push_back({ name, static_cast<int32_t>(f) });
    }
    return list;
}

bool TFontManager::ValidateFontName(int32_t& fontIndex, const std::string& name)
{
    // NotSet means the selection has mixed fonts. A blank name is then allowed and leaves
    // fontIndex unchanged, while a blank name for a single font is refused.
    const bool indexSet = fontIndex != NotSet;
    if (indexSet && name.empty()) {
        ShowInformation("Font name cannot be blank.");
        return false;
    }
    if (name.empty())
        return true;
    // Only a name that no registered font carries raises the question. Answering No rejects the
    // name and leaves fontIndex unchanged.
    if (IndexOfFont(name) < 0) {
        const std::string question =
            Quoted("The \"", name, "\" font is unavailable on this system. Use this font anyway?");
        if (MessageDialog(question, mtConfirm, ButtonSet({ mbYes, mbNo })) == mrNo)
            return false;
    }
    const TRegFont* current = indexSet ? RegFont(fontIndex) : nullptr;
    // The character set of the font being replaced carries over. With mixed fonts, or an index
    // outside the list, set 0 is asked for.
    fontIndex = FindFont(name, current ? current->Charset : 0, true);
    return true;
}

// --- Changes of the installed fonts -------------------------------------------------

void TFontManager::ClearFontCache()
{
    FontCache.clear();
    // The last-selected font and its context are forgotten together with the cache entries.
    m_lastSelected = nullptr;
    m_selectedContext = nullptr;
}

void TFontManager::Refresh()
{
    // The order matters. The new family list may be sorted differently, so every stored
    // FamilyIndex points at old positions until MatchRegisteredFonts relinks them. Documents are
    // reformatted last, once every cache has been emptied.
    EnumFamilies();
    MatchRegisteredFonts();
    ClearFontCache();
    SubstitutionRequested.clear();
    SubstitutionObtained.clear();
    GetKerningManager().Clear();
    GetDocumentHost().ReformatAllDocuments();
}

void TFontManager::SortCacheByUse()
{
    // Stable, so fonts with equal use counts keep their newest-first order.
    std::stable_sort(
        FontCache.begin(), FontCache.end(),
        [](const std::unique_ptr<TSharedFont>& a, const std::unique_ptr<TSharedFont>& b) {
            return a->UseCount > b->UseCount;
        });
}

bool IsSymbolFont(int32_t fontIndex)
{
    // Goes through the process-wide manager; an index outside the list counts as not a symbol
    // font.
    const TRegFont* font = GetFontManager().RegFont(fontIndex);
    return font && font->Charset == csSymbol;
}
