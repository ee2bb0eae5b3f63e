/*
 * Holds the program's standard character and paragraph records and the attribute-by-attribute
 * operations on them. One lazily built TStandardFormats keeps every record, and the accessors
 * return references into it. Setting the fonts or language rebuilds the character records in
 * place, so references taken earlier see the new values. Accessors for records that name a font
 * make the font manager first, since making it sets the fonts. The character operations match
 * fonts of one face through SameFace, and the paragraph strip keeps the indent and line-spacing
 * pairs together.
 */
#include "model/Formats.h"

#include "model/FontManager.h"

namespace {

// United States English: the default language until start-up sets the user's.
constexpr int32_t InitialDefaultLanguage = 1033;

// Gives a record with every attribute NotSet, the value the operations read as no difference.
template <typename TFormat>
TFormat AllNotSet()
{
    TFormat format;
    format.Values.fill(NotSet);
    return format;
}

// Storage for every standard record; the fonts start at index 0 and the language at 1033 until
// start-up sets them.
struct TStandardFormats
{
    // UnsetChar is built only here, since BuildCharFormats, which the setters rerun, never touches
    // it; paragraph records depend on neither font nor language.
    TStandardFormats()
    {
        UnsetChar = AllNotSet<TCharFormat>();
        BuildParFormats();
        BuildCharFormats();
    }

    // Every record that holds a font or the language is derived here, so setting
    // either keeps them consistent.
    void BuildCharFormats()
    {
        TCharFormat& d = DefaultChar;
        // Resetting to zeros first turns off every attribute not assigned below, such as Bold, and
        // drops values from an earlier build.
        d = TCharFormat {};
        d[TCharAttr::Font] = DefaultFont;
        d[TCharAttr::Size] = 24;
        d[TCharAttr::UnderlineColor] = ColorAuto;
        d[TCharAttr::CharStyle] = -1;
        d[TCharAttr::Color] = ColorAuto;
        d[TCharAttr::Highlight] = ColorAuto;
        d[TCharAttr::HorzScale] = 100;
        d[TCharAttr::Language] = Language;

        WritersChar = d;
        WritersChar[TCharAttr::Font] = NotSet;
        WritersChar[TCharAttr::Size] = NotSet;

        LabelChar = d;
        LabelChar[TCharAttr::Font] = LabelFont;
        LabelBoldChar = LabelChar;
        LabelBoldChar[TCharAttr::Bold] = 1;
    }

    void BuildParFormats()
    {
        TParFormat& d = DefaultPar;
        // 240 with LineSpacingMultiple 1 is single spacing; every other attribute keeps the zero
        // from the member's initialiser, as this runs once.
        d[TParAttr::LineSpacing] = 240;
        d[TParAttr::LineSpacingMultiple] = 1;
        d[TParAttr::OutlineLevel] = 9;
        d[TParAttr::TabTable] = -1;

        UnsetPar = AllNotSet<TParFormat>();

        RtfWritersPar = d;
        // Left NotSet, so a style's set indents and alignment never match this baseline when
        // stripped against it.
        for (TParAttr a : { TParAttr::FirstIndent, TParAttr::LeftIndent, TParAttr::RightIndent,
                            TParAttr::Alignment })
            RtfWritersPar[a] = NotSet;
        RtfWritersPar[TParAttr::WidowControl] = 0;
        WordWritersPar = RtfWritersPar;
        WordWritersPar[TParAttr::WidowControl] = 1;

        TablePar = d;
        TablePar[TParAttr::InTable] = 1;
    }

    int32_t DefaultFont { 0 };
    int32_t LabelFont { 0 };
    int32_t Language { InitialDefaultLanguage };

    TCharFormat DefaultChar;
    TCharFormat UnsetChar;
    TCharFormat WritersChar;
    TCharFormat LabelChar;
    TCharFormat LabelBoldChar;
    TParFormat DefaultPar;
    TParFormat UnsetPar;
    TParFormat RtfWritersPar;
    TParFormat WordWritersPar;
    TParFormat TablePar;
};

// A function-local static, so the records are built on the first call to any accessor and shared
// afterwards.
TStandardFormats& Standard()
{
    static TStandardFormats formats;
    return formats;
}

// Whether two font attributes name one face: equal values, or two set values whose
// registered fonts share a font id. An index outside the registered list has no id.
bool SameFace(int32_t a, int32_t b)
{
    if (a == b)
        return true;
    if (a == NotSet || b == NotSet)
        return false;
    const TFontManager& fonts = GetFontManager();
    const std::optional<int32_t> idA = fonts.FontIdOf(a);
    const std::optional<int32_t> idB = fonts.FontIdOf(b);
    return idA && idB && *idA == *idB;
}

constexpr int FontAttr = static_cast<int>(TCharAttr::Font);

// The records that name a font are only right once the font manager has registered
// those fonts; making it sets them.
void EnsureFontsSet()
{
    GetFontManager();
}

} // namespace

const TCharFormat& DefaultCharFormat()
{
    // Making the font manager first means DefaultFont has been set before the reference is handed
    // out.
    EnsureFontsSet();
    return Standard().DefaultChar;
}

const TCharFormat& UnsetCharFormat()
{
    return Standard().UnsetChar;
}

const TCharFormat& WritersCharBaseline()
{
    return Standard().WritersChar;
}

const TCharFormat& LabelCharFormat()
{
    EnsureFontsSet();
    return Standard().LabelChar;
}

const TCharFormat& LabelBoldCharFormat()
{
    EnsureFontsSet();
    return Standard().LabelBoldChar;
}

const TParFormat& DefaultParFormat()
{
    return Standard().DefaultPar;
}

const TParFormat& UnsetParFormat()
{
    return Standard().UnsetPar;
}

const TParFormat& RtfWritersParBaseline()
{
    return Standard().RtfWritersPar;
}

const TParFormat& WordWritersParBaseline()
{
    return Standard().WordWritersPar;
}

const TParFormat& DefaultTableParFormat()
{
    return Standard().TablePar;
}

// Only the character records are rebuilt; the paragraph records and UnsetChar keep their contents.
void SetStandardFormatFonts(int32_t defaultFont, int32_t labelFont)
{
    TStandardFormats& formats = Standard();
    formats.DefaultFont = defaultFont;
    formats.LabelFont = labelFont;
    formats.BuildCharFormats();
}

int32_t ProgramDefaultLanguage()
{
    return Standard().Language;
}

void SetStandardFormatLanguage(int32_t language)
{
    TStandardFormats& formats = Standard();
    formats.Language = language;
    formats.BuildCharFormats();
}

// Only the font may differ in value and still match: fonts 3 and 7 registered for one face with
// one font id compare equal.
bool CharFormatsEqual(const TCharFormat& a, const TCharFormat& b)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (a[i] == b[i])
            continue;
        if (i != FontAttr || !SameFace(a[i], b[i]))
            return false;
    }
    return true;
}

void IntersectCharFormats(TCharFormat& a, const TCharFormat& b)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (a[i] == b[i])
            continue;
        // Fonts of one face count as shared; a keeps its own entry.
        if (i == FontAttr && SameFace(a[i], b[i]))
            continue;
        a[i] = NotSet;
    }
}

void FillUnsetCharFormat(TCharFormat& a, const TCharFormat& base)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (a[i] == NotSet)
            a[i] = base[i];
    }
}

// A font of base's face is stripped too, so a record differing only in a second registration of
// that face becomes all NotSet.
void StripEqualCharFormat(TCharFormat& a, const TCharFormat& base)
{
    for (int i = 0; i < TCharFormat::Count; ++i) {
        if (a[i] == base[i] || (i == FontAttr && SameFace(a[i], base[i])))
            a[i] = NotSet;
    }
}

// Unlike the character version, fonts get no face matching; any differing value becomes NotSet.
void IntersectParFormats(TParFormat& a, const TParFormat& b)
{
    for (int i = 0; i < TParFormat::Count; ++i) {
        if (a[i] != b[i])
            a[i] = NotSet;
    }
}

void FillUnsetParFormat(TParFormat& a, const TParFormat& base)
{
    for (int i = 0; i < TParFormat::Count; ++i) {
        if (a[i] == NotSet)
            a[i] = base[i];
    }
}

void StripEqualParFormat(TParFormat& a, const TParFormat& base)
{
    // The displayed left indent depends on both indents, and a line-spacing value
    // means nothing without its rule: such pairs are stripped together or not at all.
    const bool firstEqual = a[TParAttr::FirstIndent] == base[TParAttr::FirstIndent];
    const bool leftEqual = a[TParAttr::LeftIndent] == base[TParAttr::LeftIndent];
    if (firstEqual && leftEqual) {
        a[TParAttr::FirstIndent] = NotSet;
        a[TParAttr::LeftIndent] = NotSet;
    } else if (a[TParAttr::FirstIndent] == 0 && base[TParAttr::FirstIndent] == 0) {
        a[TParAttr::FirstIndent] = NotSet;
    }

    if (a[TParAttr::LineSpacing] == base[TParAttr::LineSpacing] &&
        a[TParAttr::LineSpacingMultiple] == base[TParAttr::LineSpacingMultiple]) {
        a[TParAttr::LineSpacing] = NotSet;
        a[TParAttr::LineSpacingMultiple] = NotSet;
    }

    // Starts at RightIndent because the four attributes before it in TParAttr were handled above;
    // this relies on that enum order.
    for (int i = static_cast<int>(TParAttr::RightIndent); i < TParFormat::Count; ++i) {
        if (a[i] == base[i])
            a[i] = NotSet;
    }
}
