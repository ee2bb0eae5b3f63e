/*
 * Keeps the defaults that depend on the start-up screen and the constant look-up tables shared by
 * other subsystems. The screen defaults sit in one static record that BuildScreenDefaults fills
 * and the two accessors read, building it on first use if InitStartupTables has not run. The
 * remaining functions are pure look-ups: character codes by switch, localized names by linear
 * search in upper case under the language-neutral rules, and indexes into fixed arrays that yield
 * empty results when out of range.
 */
#include "foundation/StartupTables.h"

#include "foundation/CharClasses.h"
#include "platform/CurrentScreen.h"
#include "platform/Locale.h"
#include "platform/Screen.h"

#include <algorithm>
#include <string>

namespace {

// Bit sets of status-bar panels; the wider-screen sets are OR-ed onto the base set, never
// replacing it.
constexpr int32_t BaseStatusBarPanels = 0x7C075;
constexpr int32_t WideScreenPanels = 0x20A;   // from 1200 pixels at 96 dpi
constexpr int32_t WiderScreenPanels = 0x1A0A; // from 1400
constexpr int32_t LanguageNeutral = 0;        // upper-casing by the root rules
constexpr int32_t PrimaryLanguageMask = 0x3FF;
constexpr int32_t FrenchPrimaryLanguage = 12;
constexpr int32_t EnglishUnitedStates = 1033;

// The cached screen defaults; the initial values stand until Built is set, and BuildScreenDefaults
// overwrites every field.
struct TScreenDefaults
{
    bool Built { false };
    int32_t StatusBarPanels { BaseStatusBarPanels };
    int32_t PathWidth { 300 };
};

TScreenDefaults& ScreenDefaults()
{
    static TScreenDefaults defaults;
    return defaults;
}

// Recomputes every field each time it runs, so a later call reflects the current screen. Example:
// a 1920-pixel screen at 144 dpi gives width96 = 1280, so the wide panels are added but not the
// wider ones, and PathWidth = clamp(960, 300, 800) = 800, taken from the real pixels rather than
// the scaled width.
void BuildScreenDefaults()
{
    TScreenDefaults& defaults = ScreenDefaults();
    const int32_t width = CurrentScreen().Width;
    // A zero or negative reading is raised to 1 so that the division below cannot fail.
    const int32_t dpi = std::max(1, ScreenPixelsPerInch());
    // The panels fit by the screen's width in interface units, not in its own pixels.
    const int64_t width96 = int64_t { width } * 96 / dpi;
    defaults.StatusBarPanels = BaseStatusBarPanels;
    if (width96 >= 1200)
        defaults.StatusBarPanels |= WideScreenPanels;
    if (width96 >= 1400)
        defaults.StatusBarPanels |= WiderScreenPanels;
    defaults.PathWidth = std::clamp(width / 2, 300, 800);
    defaults.Built = true;
}

// The screen is read only on the first call when nothing was built; later calls return the cached
// values.
const TScreenDefaults& BuiltScreenDefaults()
{
    if (!ScreenDefaults().Built)
        BuildScreenDefaults();
    return ScreenDefaults();
}

// One row per switch: the program's name, then its French, German and Spanish spellings, all
// stored in upper case so they compare directly with upper-cased input.
struct TFieldSwitchNames
{
    std::u16string_view Name;
    std::u16string_view French;
    std::u16string_view German;
    std::u16string_view Spanish;
};

constexpr TFieldSwitchNames FieldSwitches[] = {
    { u"ALPHABETIC", u"ALPHABETIQUE", u"ALPHABETISCH", u"ALFABÉTICO" },
    { u"ARABIC", u"ARABE", u"ARABISCH", u"ARÁBIGO" },
    { u"CAPS", u"INITIALESMAJ", u"INITIAL", u"MAYÚSCULAS" },
    { u"CARDTEXT", u"TEXTECARD", u"GRUNDTEXT", u"CARDTEXTO" },
    { u"CHARFORMAT", u"FORMATCAR", u"ZEICHENFORMAT", u"FORMATOCARÁC" },
    { u"DOLLARTEXT", u"TEXTEMONNAIE", u"WÄHRUNGSTEXT", u"TEXTOMONEDA" },
    { u"FIRSTCAP", u"PREMIEREMAJ", u"SATZANFANGGROSS", u"PRIMERAMAYÚS" },
    { u"HEXLOWER", u"HEXMINUSCULE", u"HEXKLEINBUCHSTABEN", u"HEXMINÚS" },
    { u"MERGEFORMAT", u"FUSIONFORMAT", u"FORMATVERBINDEN", u"COMFORMATO" },
    { u"ORDINAL", u"ORDINAL", u"ORDNUNGSZAHL", u"ORDINAL" },
    { u"ORDTEXT", u"TEXTEORD", u"ORDTEXT", u"ORDTEXTO" },
    { u"ROMANUPPER", u"ROMAINMAJUSCULE", u"RÖMISCHGROSSBUCHSTABEN", u"ROMANOMAYÚS" },
};

// The array index is the built-in style type, so entries must not be reordered; the static_assert
// ties the count to the 0-91 range the header promises.
constexpr std::u16string_view FrenchStyleNames[] = {
    u"Normal",
    u"Titre 1",
    u"Titre 2",
    u"Titre 3",
    u"Titre 4",
    u"Titre 5",
    u"Titre 6",
    u"Titre 7",
    u"Titre 8",
    u"Titre 9",
    u"Index 1",
    u"Index 2",
    u"Index 3",
    u"Index 4",
    u"Index 5",
    u"Index 6",
    u"Index 7",
    u"Index 8",
    u"Index 9",
    u"TM 1",
    u"TM 2",
    u"TM 3",
    u"TM 4",
    u"TM 5",
    u"TM 6",
    u"TM 7",
    u"TM 8",
    u"TM 9",
    u"Retrait normal",
    u"Note de bas de page",
    u"Annotation",
    u"En-tête",
    u"Pied de page",
    u"Titre d'index",
    u"Légende",
    u"Table des illustrations",
    u"Adresse destinataire",
    u"Adresse expéditeur",
    u"Appel de note de bas de page",
    u"Appel d'annotation",
    u"Numéro de ligne",
    u"Numéro de page",
    u"Appel de note de fin",
    u"Note de fin",
    u"Table de références juridiques",
    u"Texte de macro",
    u"Titre de table de références",
    u"Liste",
    u"Liste 2",
    u"Liste 3",
    u"Liste 4",
    u"Liste 5",
    u"Liste à puces",
    u"Liste à puces 2",
    u"Liste à puces 3",
    u"Liste à puces 4",
    u"Liste à puces 5",
    u"Liste à numéros",
    u"Liste à numéros 2",
    u"Liste à numéros 3",
    u"Liste à numéros 4",
    u"Liste à numéros 5",
    u"Titre",
    u"Salutations",
    u"Signature",
    u"Police par défaut",
    u"Corps de texte",
    u"Retrait corps de texte",
    u"Liste continue",
    u"Liste continue 2",
    u"Liste continue 3",
    u"Liste continue 4",
    u"Liste continue 5",
    u"En-tête de message",
    u"Sous-titre",
    u"Salutation",
    u"Date",
    u"Retrait corps et 1re ligne",
    u"Retrait corps et 1re ligne 2",
    u"Titre de note",
    u"Corps de texte 2",
    u"Corps de texte 3",
    u"Retrait corps de texte 2",
    u"Retrait corps de texte 3",
    u"Normal centré",
    u"Lien hypertexte",
    u"Lien hypertexte suivi",
    u"Gras",
    u"Italique",
    u"Plan de document",
    u"Texte brut",
    u"Titre TM",
};
static_assert(std::size(FrenchStyleNames) == 92);

// Indexed by picture format; the order fixes which index gives which extension.
constexpr std::string_view PictureExtensions[PictureFormatCount] = { "bmp", "emf", "wmf", "jpg",
                                                                     "gif", "png", "tif", "pcd",
                                                                     "pcx", "tga" };

// Language-neutral rules keep the result independent of the user's locale.
std::u16string Upper(std::u16string_view text)
{
    return ToUpperLocale(text, LanguageNeutral);
}

} // namespace

void InitStartupTables()
{
    BuildScreenDefaults();
    BuildCharClassTables(GetUserDefaultLangId());
}

int32_t DefaultStatusBarPanels()
{
    return BuiltScreenDefaults().StatusBarPanels;
}

int32_t PathDisplayWidth()
{
    return BuiltScreenDefaults().PathWidth;
}

// Any character not listed gives 0, including the other control characters.
uint8_t ControlCharInputCode(uint8_t character)
{
    switch (character) {
    case 9:
        return 9; // tab
    case 11:
        return 7; // line break
    case 12:
        return 8; // page break
    case 15:
        return 6; // column break
    case 16:
        return 13; // no-break hyphen
    case 31:
        return 16; // optional hyphen
    case 150:
        return 15; // en dash
    case 151:
        return 14; // em dash
    case 160:
        return 12; // no-break space
    default:
        return 0;
    }
}

// Both the 8-bit position and the Unicode code point of a dash or hyphen give the same code, e.g.
// 150 and 8211 both give 15.
uint8_t MapSpecialChar(char16_t character)
{
    switch (character) {
    case 9:
        return 9;
    case 150:
    case 8211:
        return 15;
    case 151:
    case 8212:
        return 14;
    case 160:
        return 12;
    case 173:
    case 8209:
        return 13;
    case 8194:
        return 19;
    case 8195:
        return 20;
    case 8197:
        return 21;
    default:
        return 255;
    }
}

// plain holds one letter for each position in AccentedCapitals, so both must stay in step; e.g.
// 'É' is at index 4 and gives plain[4], 'E'.
char16_t FoldAccentedCapital(char16_t character)
{
    constexpr std::u16string_view plain = u"AAAEEEIIIOOOUUU";
    const size_t at = AccentedCapitals.find(character);
    return at == std::u16string_view::npos ? character : plain[at];
}

// Only the three localized columns are compared, and the first matching row wins; "ordinal"
// matches the French and Spanish column and gives "ORDINAL", while "ALPHABETIC" matches none and
// gives empty.
std::u16string_view FieldSwitchFromLocalized(std::u16string_view name)
{
    const std::u16string upper = Upper(name);
    for (const TFieldSwitchNames& names : FieldSwitches) {
        if (upper == names.French || upper == names.German || upper == names.Spanish)
            return names.Name;
    }
    return {};
}

std::u16string_view FrenchBuiltInStyleName(int32_t type)
{
    if (type < 0 || type >= static_cast<int32_t>(std::size(FrenchStyleNames)))
        return {};
    return FrenchStyleNames[type];
}

// Upper-cases each table entry on every call and returns the first type whose name matches.
int32_t FindFrenchBuiltInStyleType(std::u16string_view name)
{
    const std::u16string upper = Upper(name);
    for (size_t type = 0; type < std::size(FrenchStyleNames); ++type) {
        if (Upper(FrenchStyleNames[type]) == upper)
            return static_cast<int32_t>(type);
    }
    return -1;
}

std::string_view PictureExtension(int32_t format)
{
    if (format < 0 || format >= PictureFormatCount)
        return {};
    return PictureExtensions[format];
}

// The primary language is the low 10 bits: 1036 & 0x3FF = 12 gives 2. Only 1033 exactly gives 1,
// so 2057, whose primary language is also English, gives 0.
int32_t DateFormatLangGroup(int32_t langId)
{
    if ((langId & PrimaryLanguageMask) == FrenchPrimaryLanguage)
        return 2;
    return langId == EnglishUnitedStates ? 1 : 0;
}
