/*
 * Turns font requests into font configuration patterns and reads the matched patterns back as file
 * references and family names. QueryPattern and FallbackPattern build substituted patterns.
 * MatchFonts takes the single best match or the full sort, and MatchOf converts each result.
 * TFallbackCandidates sorts once and keeps each candidate's character map and colour flag,
 * preparing a candidate only when Match asks for it. EnumFontFamilies and ListInstalledFontFiles
 * list outline faces. All of them share one configuration, created on first use, which private
 * font files are added to and cleared from.
 */
#include "platform/FontMatching.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>
#include <set>

namespace {

// These deleters let unique_ptr release each fontconfig object through its own destroy function on
// every return path.
struct TPatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct TFontSetDeleter
{
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct TObjectSetDeleter
{
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct TCharSetDeleter
{
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using TPatternPtr = std::unique_ptr<FcPattern, TPatternDeleter>;
using TFontSetPtr = std::unique_ptr<FcFontSet, TFontSetDeleter>;
using TObjectSetPtr = std::unique_ptr<FcObjectSet, TObjectSetDeleter>;
using TCharSetPtr = std::unique_ptr<FcCharSet, TCharSetDeleter>;

FcConfig* Config()
{
    // A function-local static is initialised once, on the first call, so every query and every
    // private-file call works on this same configuration.
    static FcConfig* const config = [] {
        FcInit();
        return FcConfigGetCurrent();
    }();
    return config;
}

// The pointer is valid only while text lives unmodified; callers pass it straight into the
// fontconfig call.
const FcChar8* Fc(const std::string& text)
{
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// A language whose coverage stands for a character set, to find a face that has it.
const char* LanguageOfCharset(uint8_t charSet)
{
    switch (charSet) {
    case csAnsi:
        return "en";
    case csEastEurope:
        return "pl";
    case csRussian:
        return "ru";
    case csGreek:
        return "el";
    case csTurkish:
        return "tr";
    case csHebrew:
        return "he";
    case csArabic:
        return "ar";
    case csBaltic:
        return "lt";
    case csVietnamese:
        return "vi";
    case csThai:
        return "th";
    case csShiftJis:
        return "ja";
    case csGb2312:
        return "zh-cn";
    case csHangul:
        return "ko";
    case csChineseBig5:
        return "zh-tw";
    default:
        return nullptr;
    }
}

std::string PatternString(const FcPattern* pattern, const char* object, int n = 0)
{
    FcChar8* value = nullptr;
    // Empty when the nth value is absent or not a string; the loops over families stop at the
    // first empty result. The returned string is a copy and outlives the pattern.
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

int PatternInteger(const FcPattern* pattern, const char* object, int fallback)
{
    int value = 0;
    // Only the first value is read; an absent or non-integer value gives fallback.
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

TFontMatch MatchOf(const FcPattern* pattern)
{
    TFontMatch match;
    match.File.Path = PatternString(pattern, FC_FILE);
    match.File.FaceIndex = PatternInteger(pattern, FC_INDEX, 0);
    // Collects family values in pattern order until the first missing one.
    for (int n = 0;; ++n) {
        std::string family = PatternString(pattern, FC_FAMILY, n);
        if (family.empty())
            break;
        match.Families.push_back(std::move(family));
    }
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
        match.Embolden = embolden != FcFalse;
    FcMatrix* matrix = nullptr;
    // Embolden and Oblique change only when the pattern carries them; a nonzero xy term shears x
    // by y, which is read as a slant.
    if (FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix)
        match.Oblique = matrix->xy != 0;
    return match;
}

TPatternPtr QueryPattern(const TFontQuery& query)
{
    TPatternPtr pattern(FcPatternCreate());
    if (!query.Family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, Fc(query.Family));
    // Bitmap-only and colour faces cannot be measured at any pixel size.
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern.get(), FC_COLOR, FcFalse);
    // The clamp keeps the value in the OpenType range before conversion, so a Weight of 0 becomes
    // 1 and 5000 becomes 1000.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        FcWeightFromOpenType(std::clamp(query.Weight, 1, 1000)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, query.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The language is added only for character sets that LanguageOfCharset knows; csDefault adds
    // nothing.
    if (const char* language = LanguageOfCharset(query.CharSet))
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    // Configuration rules run before defaults are filled in, so the defaults cannot override what
    // the rules set. Both steps must happen before matching or sorting.
    FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

bool IsOutline(const FcPattern* pattern)
{
    FcBool outline = FcFalse;
    // A missing property counts as not outline.
    return FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

// The family names a listed face is known by: those in English (or without a
// language), else its first.
std::vector<std::string> EnglishFamilies(const FcPattern* pattern)
{
    std::vector<std::string> families;
    // FC_FAMILYLANG index n describes family n. For example, families "A" and "B" with languages
    // "ja" and "en" give just ["B"]. If no name qualifies, the first is used.
    for (int n = 0;; ++n) {
        std::string family = PatternString(pattern, FC_FAMILY, n);
        if (family.empty())
            break;
        const std::string language = PatternString(pattern, FC_FAMILYLANG, n);
        if (language.empty() || language == "en")
            families.push_back(std::move(family));
    }
    if (families.empty()) {
        std::string first = PatternString(pattern, FC_FAMILY, 0);
        if (!first.empty())
            families.push_back(std::move(first));
    }
    return families;
}

// How far a face is from the regular upright one of its family: the family's
// character sets are taken from the nearest.
int DistanceFromRegular(const FcPattern* pattern)
{
    const int weight = PatternInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    const int slant = PatternInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    const int width = PatternInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // For example, a bold upright face of normal width gives |200-80| + 0 + 0 = 120, while a
    // regular italic gives 1000, so a slant outweighs ordinary weight and width differences.
    return std::abs(weight - FC_WEIGHT_REGULAR) + (slant != FC_SLANT_ROMAN ? 1000 : 0) +
           std::abs(width - FC_WIDTH_NORMAL);
}

TFontSetPtr ListOutlineFonts(FcObjectSet* objects)
{
    TPatternPtr pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Listing applies no substitution: each installed outline face appears once, carrying only the
    // requested objects.
    return TFontSetPtr(FcFontList(Config(), pattern.get(), objects));
}

// The family, weight and slant alone: any kind of face may show a missing character.
TPatternPtr FallbackPattern(const TFontQuery& query)
{
    // Unlike QueryPattern, this pattern has no outline, scalable, colour or language constraint.
    TPatternPtr pattern(FcPatternCreate());
    if (!query.Family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, Fc(query.Family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        FcWeightFromOpenType(std::clamp(query.Weight, 1, 1000)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, query.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(Config(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

} // namespace

// Pattern is kept because Match prepares candidates against it. CharSets point into Sorted's
// patterns, and because members are destroyed in reverse order, the pointers go before Sorted
// does.
struct TFallbackCandidates::TImpl
{
    TPatternPtr Pattern;
    TFontSetPtr Sorted;
    TCharSetPtr Coverage;
    // Each candidate's characters, owned by its pattern in Sorted.
    std::vector<const FcCharSet*> CharSets;
    std::vector<bool> Color;
};

TFallbackCandidates::TFallbackCandidates(const TFontQuery& query)
    : m_impl(std::make_unique<TImpl>())
{
    m_impl->Pattern = FallbackPattern(query);
    FcCharSet* coverage = nullptr;
    FcResult result = FcResultNoMatch;
    // Trimmed: a face that covers nothing the faces before it do not is left out.
    m_impl->Sorted.reset(FcFontSort(Config(), m_impl->Pattern.get(), FcTrue, &coverage, &result));
    // Coverage is the union of the trimmed set and is owned here.
    m_impl->Coverage.reset(coverage);
    // If the sort fails, Count is zero and every query below answers false or empty.
    if (!m_impl->Sorted)
        return;
    for (int i = 0; i < m_impl->Sorted->nfont; ++i) {
        const FcPattern* font = m_impl->Sorted->fonts[i];
        FcCharSet* charSet = nullptr;
        // A candidate without a character map stays in the list as null, so indices keep matching
        // Sorted; Covers answers false for it.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charSet) != FcResultMatch)
            charSet = nullptr;
        FcBool color = FcFalse;
        // The result is ignored: color stays FcFalse when the property is absent.
        FcPatternGetBool(font, FC_COLOR, 0, &color);
        m_impl->CharSets.push_back(charSet);
        m_impl->Color.push_back(color != FcFalse);
    }
}

TFallbackCandidates::~TFallbackCandidates() = default;

size_t TFallbackCandidates::Count() const
{
    return m_impl->CharSets.size();
}

bool TFallbackCandidates::AnyCovers(char32_t c) const
{
    // A single lookup in the union lets callers skip scanning each candidate.
    return m_impl->Coverage && FcCharSetHasChar(m_impl->Coverage.get(), c);
}

bool TFallbackCandidates::Covers(size_t index, char32_t c) const
{
    // An out-of-range index counts as not covering.
    const FcCharSet* charSet = index < Count() ? m_impl->CharSets[index] : nullptr;
    return charSet && FcCharSetHasChar(charSet, c);
}

bool TFallbackCandidates::IsColor(size_t index) const
{
    return index < Count() && m_impl->Color[index];
}

TFontMatch TFallbackCandidates::Match(size_t index) const
{
    if (index >= Count())
        return {};
    // Preparation merges the query pattern into the candidate, bringing in the emboldening and
    // matrix for the requested style. If it fails, the bare candidate is used without them.
    TPatternPtr prepared(FcFontRenderPrepare(Config(), m_impl->Pattern.get(),
                                             m_impl->Sorted->fonts[static_cast<int>(index)]));
    return prepared ? MatchOf(prepared.get())
                    : MatchOf(m_impl->Sorted->fonts[static_cast<int>(index)]);
}

std::vector<TFontMatch> MatchFonts(const TFontQuery& query, MatchScope scope)
{
    TPatternPtr pattern = QueryPattern(query);
    std::vector<TFontMatch> matches;
    FcResult result = FcResultNoMatch;
    if (scope == MatchScope::Best) {
        TPatternPtr best(FcFontMatch(Config(), pattern.get(), &result));
        // A best match without a file path gives an empty result.
        if (best && !PatternString(best.get(), FC_FILE).empty())
            matches.push_back(MatchOf(best.get()));
        return matches;
    }
    // The sort is untrimmed, so every face appears. Each face is prepared, and those that are not
    // outlines or have no file are dropped.
    TFontSetPtr sorted(FcFontSort(Config(), pattern.get(), FcFalse, nullptr, &result));
    if (!sorted)
        return matches;
    for (int i = 0; i < sorted->nfont; ++i) {
        TPatternPtr prepared(FcFontRenderPrepare(Config(), pattern.get(), sorted->fonts[i]));
        if (prepared && IsOutline(prepared.get()) &&
            !PatternString(prepared.get(), FC_FILE).empty())
            matches.push_back(MatchOf(prepared.get()));
    }
    return matches;
}

std::vector<TFontFamilyEntry> EnumFontFamilies()
{
    // Only the properties read below are requested.
    TObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT,
                                           FC_SLANT, FC_WIDTH, nullptr));
    TFontSetPtr fonts = ListOutlineFonts(objects.get());
    if (!fonts)
        return {};

    struct TCandidate
    {
        TFontFileRef File;
        int Distance { 0 };
    };
    std::vector<std::string> order;
    // The map finds a family's nearest face, while order keeps families in first-seen order.
    std::map<std::string, TCandidate> nearest;
    for (int i = 0; i < fonts->nfont; ++i) {
        const FcPattern* font = fonts->fonts[i];
        TCandidate candidate { { PatternString(font, FC_FILE), PatternInteger(font, FC_INDEX, 0) },
                               DistanceFromRegular(font) };
        if (candidate.File.Path.empty())
            continue;
        for (std::string& family : EnglishFamilies(font)) {
            // A new family takes this face. Later faces replace it only when strictly nearer, so
            // ties go to the face listed earlier.
            auto [entry, added] = nearest.try_emplace(family, candidate);
            if (added)
                order.push_back(std::move(family));
            else if (candidate.Distance < entry->second.Distance)
                entry->second = candidate;
        }
    }

    std::vector<TFontFamilyEntry> entries;
    for (const std::string& family : order) {
        // The family is described by its nearest face alone. An unusable face drops the family; a
        // usable one gives one entry per character set, so a face with three sets yields three
        // entries.
        const TFaceInfo& info = QueryFaceInfo(nearest[family].File);
        if (!info.Usable)
            continue;
        for (uint8_t charSet : info.CharSets)
            entries.push_back({ family, charSet, info.PitchAndFamily });
    }
    return entries;
}

std::vector<std::string> ListInstalledFontFiles()
{
    TObjectSetPtr objects(FcObjectSetBuild(FC_FILE, nullptr));
    TFontSetPtr fonts = ListOutlineFonts(objects.get());
    // The set removes duplicate paths, such as faces sharing one collection file, and returns the
    // paths sorted.
    std::set<std::string> files;
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            std::string file = PatternString(fonts->fonts[i], FC_FILE);
            if (!file.empty())
                files.insert(std::move(file));
        }
    }
    return { files.begin(), files.end() };
}

bool AddPrivateFontFile(const std::string& path)
{
    // The file joins the application fonts of the shared configuration, so later matches and
    // listings can find it; the result is true on success.
    return FcConfigAppFontAddFile(Config(), Fc(path)) != FcFalse;
}

void RemovePrivateFontFiles()
{
    // This removes every file added through AddPrivateFontFile at once.
    FcConfigAppFontClear(Config());
}
