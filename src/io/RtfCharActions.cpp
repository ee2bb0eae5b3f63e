// Character formatting words: each sets one attribute of the character format given
// (the current one, whose changes become tags, or a style's or list level's).

#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "io/RtfActionsInternal.h"
#include "io/RtfReader.h"
#include "model/Doc.h"
#include "model/Style.h"
#include "model/StyleList.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr int32_t MaxHorzScale = 600;
constexpr int32_t MinFontSize = 2; // half points
constexpr int32_t MaxFontSize = 2000;
// Raised or lowered text: points, as far as the longest length goes.
constexpr int32_t MaxVertOffset = MaxImportLength / 20;
constexpr int32_t MaxLanguageId = 0xFFFF;

int Attr(TCharAttr attr)
{
    return static_cast<int>(attr);
}

// The on/off words and the attribute each toggles.
std::optional<TCharAttr> ToggleAttr(int32_t index)
{
    switch (index) {
    case rwB:
        return TCharAttr::Bold;
    case rwI:
        return TCharAttr::Italic;
    case rwStrike:
        return TCharAttr::Strike;
    case rwScaps:
        return TCharAttr::SmallCaps;
    case rwCaps:
        return TCharAttr::AllCaps;
    case rwShad:
        return TCharAttr::Shadow;
    case rwOutl:
        return TCharAttr::Outline;
    case rwEmbo:
        return TCharAttr::Emboss;
    case rwImpr:
        return TCharAttr::Engrave;
    default:
        return std::nullopt;
    }
}

// The underline kinds by word; "ul" itself depends on its value.
std::optional<int32_t> UnderlineKind(int32_t index)
{
    switch (index) {
    case rwUlnone:
        return 0;
    case rwUlw:
        return 2;
    case rwUldb:
        return 3;
    case rwUld:
        return 4;
    case rwUlth:
        return 6;
    case rwUldash:
        return 7;
    case rwUldashd:
        return 9;
    case rwUldashdd:
        return 10;
    case rwUlwave:
        return 11;
    case rwUlthd:
        return 20;
    case rwUlthdash:
        return 23;
    case rwUlthdashd:
        return 25;
    case rwUlthdashdd:
        return 26;
    case rwUlhwave:
        return 27;
    case rwUlldash:
        return 39;
    case rwUluldbwave:
        return 43;
    case rwUlthldash:
        return 55;
    default:
        return std::nullopt;
    }
}

// Tables of contents mark their entries with the "Hyperlink" character style; the
// entries' own formatting words that merely repeat what that style sets would pin
// the style's look onto the text, so they are dropped.
bool RepeatsHyperlinkStyle(const TRtfReader& reader, const TCharFormat& format, int attr,
                           int32_t value)
{
    if (!reader.InTocResult || !reader.Open.ReadingStyles)
        return false;
    if (attr == Attr(TCharAttr::CharStyle) || attr == Attr(TCharAttr::Highlight) ||
        attr == Attr(TCharAttr::Language))
        return false;
    const int32_t number = format[TCharAttr::CharStyle];
    if (number == -1)
        return false;
    const TStyleList& styles = *reader.Open.ReadingStyles;
    for (int32_t i = styles.Count() - 1; i >= 0; --i) {
        const TStyle* style = styles.Find(i);
        if (style == nullptr || style->SourceNumber != number)
            continue;
        return style->Name == "Hyperlink" && style->CharDiffs[attr] == value;
    }
    return false;
}

void SetAttr(TRtfReader& reader, TCharFormat& format, int attr, int32_t value)
{
    if (RepeatsHyperlinkStyle(reader, format, attr, value))
        return;
    reader.SetCharAttr(format, attr, value);
}

void SetAttr(TRtfReader& reader, TCharFormat& format, TCharAttr attr, int32_t value)
{
    SetAttr(reader, format, Attr(attr), value);
}

// The registered font of the font-table entry numbered n; a number the table lacks
// takes its lowest-numbered entry.
std::optional<int32_t> RtfFont(const TRtfReader& reader, int32_t n)
{
    const std::vector<TDocFontInfo>& fonts = reader.Fonts;
    if (fonts.empty())
        return std::nullopt;
    const auto at = std::lower_bound(
        fonts.begin(), fonts.end(), n,
        [](const TDocFontInfo& entry, int32_t number) { return entry.Number < number; });
    if (at != fonts.end() && at->Number == n)
        return at->Font;
    return fonts.front().Font;
}

// The scaled spacing words saturate: the product is taken in 64 bits and kept within
// the longest length.
int32_t ScaledSpacing(int32_t n, int32_t factor)
{
    const int64_t twips = static_cast<int64_t>(n) * factor;
    return static_cast<int32_t>(std::clamp<int64_t>(twips, -MaxImportLength, MaxImportLength));
}

void SetLanguage(TRtfReader& reader, const TRtfWordArgs& word, TCharFormat& format)
{
    // Language ids are 16-bit; anything else is no language the program knows.
    if (word.N < 0 || word.N > MaxLanguageId)
        return;
    const int32_t language = NormalizeLanguageId(word.N);
    SetAttr(reader, format, TCharAttr::Language, language);
    if (word.Index == rwDeflang)
        reader.Doc.DefaultCharFormat[TCharAttr::Language] = language;
}

void ResetToPlain(TRtfReader& reader, TCharFormat& format)
{
    const TCharFormat& defaults = reader.Doc.DefaultCharFormat;
    for (int attr = 0; attr < Attr(TCharAttr::Language); ++attr)
        SetAttr(reader, format, attr, defaults[attr]);
    SetAttr(reader, format, TCharAttr::Language, defaults[TCharAttr::Language]);
}

} // namespace

bool DispatchRtfCharWord(TRtfReader& reader, const TRtfWordArgs& word, TCharFormat& format)
{
    if (const std::optional<TCharAttr> toggle = ToggleAttr(word.Index)) {
        SetAttr(reader, format, *toggle, word.V);
        return true;
    }
    if (const std::optional<int32_t> kind = UnderlineKind(word.Index)) {
        SetAttr(reader, format, TCharAttr::Underline, *kind);
        return true;
    }
    const int32_t n = word.N;
    switch (word.Index) {
    case rwUl:
        SetAttr(reader, format, TCharAttr::Underline, word.V == 0 ? 0 : 1);
        return true;
    case rwStriked:
        SetAttr(reader, format, TCharAttr::DoubleStrike, n != 0 ? 1 : 0);
        return true;
    case rwUlc:
        SetAttr(reader, format, TCharAttr::UnderlineColor, RtfColor(reader, n));
        return true;
    case rwCs:
        SetAttr(reader, format, TCharAttr::CharStyle, n);
        return true;
    case rwCf:
        SetAttr(reader, format, TCharAttr::Color, RtfColor(reader, n));
        return true;
    case rwHighlight:
        SetAttr(reader, format, TCharAttr::Highlight, RtfColor(reader, n));
        return true;
    case rwChcbpat:
        // Shading with a pattern or a percentage is no plain highlight.
        if (reader.CharShading == 0 && reader.CharPatternColor == ColorAuto)
            SetAttr(reader, format, TCharAttr::Highlight, RtfColor(reader, n));
        return true;
    case rwChcfpat:
        reader.CharPatternColor = RtfColor(reader, n);
        return true;
    case rwChshdng:
        reader.CharShading = n;
        return true;
    case rwNosupersub:
        SetAttr(reader, format, TCharAttr::VertPosition, 0);
        return true;
    case rwSuper:
        SetAttr(reader, format, TCharAttr::VertPosition, 1);
        return true;
    case rwSub:
        SetAttr(reader, format, TCharAttr::VertPosition, 2);
        return true;
    case rwCharscalex:
        if (n >= 1 && n <= MaxHorzScale)
            SetAttr(reader, format, TCharAttr::HorzScale, n);
        return true;
    case rwExpnd: // quarter points
        SetAttr(reader, format, TCharAttr::CharSpacing, ScaledSpacing(n, 5));
        return true;
    case rwExpndtw:
        SetAttr(reader, format, TCharAttr::CharSpacing, ScaledSpacing(n, 1));
        return true;
    case rwUp: // half points
        SetAttr(reader, format, TCharAttr::VertOffset,
                std::clamp(n / 2, -MaxVertOffset, MaxVertOffset));
        return true;
    case rwDn:
        SetAttr(reader, format, TCharAttr::VertOffset,
                std::clamp(-(n / 2), -MaxVertOffset, MaxVertOffset));
        return true;
    case rwKerning:
        SetAttr(reader, format, TCharAttr::KerningThreshold, std::clamp(n, 0, MaxFontSize));
        return true;
    case rwFs:
        if (n >= MinFontSize && n <= MaxFontSize)
            SetAttr(reader, format, TCharAttr::Size, n);
        return true;
    case rwF:
        if (const std::optional<int32_t> font = RtfFont(reader, n))
            SetAttr(reader, format, TCharAttr::Font, *font);
        return true;
    case rwLang:
    case rwDeflang:
        SetLanguage(reader, word, format);
        return true;
    case rwPlain:
        ResetToPlain(reader, format);
        return true;
    default:
        return false;
    }
}
