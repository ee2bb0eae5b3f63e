/*
 * Tests TFontManager: start-up registration of fonts and families, lookup by name and character
 * set, and substitution of missing faces with its records. It also covers the font cache and
 * selection into device contexts, the favourites-first font list, checking of typed names,
 * Refresh, and the private fonts of a portable install. FindFont registers a name and character
 * set on first use and returns the same index afterwards. SelectFont turns a format and a height
 * into a cached TSharedFont. Tests that change global options, program paths or the message
 * presenter put them back at the end.
 */
#include "model/FontManager.h"

#include "foundation/CodePages.h"
#include "foundation/FontNames.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "model/Doc.h"
#include "model/Kerning.h"
#include "platform/DeviceContext.h"
#include "support/TempDir.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

// A manager of its own per test, over the fonts the test setup installs (Liberation,
// DejaVu); on this system "Times New Roman" and "Arial" are not installed families but
// names the font configuration resolves to Liberation faces.

namespace {

class FontManagerTest : public testing::Test
{
protected:
    // EXPECT_GE does not stop the test, so a missing family returns -1 and the later checks fail
    // as well.
    int32_t Installed(const std::string& family) const
    {
        const int32_t index = fonts.IndexOfFont(family);
        EXPECT_GE(index, 0) << family;
        return index;
    }

    TCharFormat Format(int32_t font, int32_t bold = 0, int32_t scale = 100) const
    {
        TCharFormat format = DefaultCharFormat();
        format[TCharAttr::Font] = font;
        format[TCharAttr::Bold] = bold;
        format[TCharAttr::HorzScale] = scale;
        return format;
    }

    TSharedFont& Select(const TCharFormat& format, int32_t height)
    {
        return fonts.SelectFont(format, height, dc, SelectIntoContext::Yes, RetryMode::No);
    }

    // A family list of the given names only, as if those were installed.
    void PretendInstalled(std::initializer_list<const char*> names)
    {
        // Only the family list is replaced; registrations made earlier are left as they were.
        fonts.Families.clear();
        for (const char* name : names)
            fonts.Families.push_back({ name, 0, tmpfVector, 1 });
    }

    TFontManager fonts;
    TDeviceContext dc;
};

} // namespace

TEST(FontManager, FontIdOnlyForRegisteredIndexes)
{
    TFontManager fonts;
    fonts.RegisteredFonts.push_back({ true, 0, 7, "Arial", 0, 0 });
    const int32_t last = static_cast<int32_t>(fonts.RegisteredFonts.size()) - 1;
    // FontIdOf answers only for indexes inside RegisteredFonts; one past the end and -1 both give
    // nullopt.
    EXPECT_EQ(fonts.FontIdOf(last), 7);
    EXPECT_EQ(fonts.FontIdOf(last + 1), std::nullopt);
    EXPECT_EQ(fonts.FontIdOf(-1), std::nullopt);
    // GetFontManager returns the same shared instance on every call.
    EXPECT_EQ(&GetFontManager(), &GetFontManager());
}

TEST(FontManager, DocumentsStartInTheRegisteredTimesNewRoman)
{
    const TFontManager& fonts = GetFontManager();
    TDoc doc;
    const int32_t font = doc.DefaultCharFormat[TCharAttr::Font];
    // A new document's default format points at the shared manager's Times New Roman entry.
    EXPECT_EQ(font, fonts.TimesNewRomanIndex);
    ASSERT_NE(fonts.RegFont(font), nullptr);
    EXPECT_EQ(fonts.RegFont(font)->Name, "Times New Roman");
}

TEST_F(FontManagerTest, StartUpRegistersTheStandardFontsAndEveryFamily)
{
    // Start-up registers the standard fonts first, at the fixed indexes 0, 1 and 2. Arial is
    // registered but not installed, since it only resolves through the font configuration.
    EXPECT_EQ(fonts.TimesNewRomanIndex, 0);
    EXPECT_EQ(fonts.ArialIndex, 1);
    EXPECT_EQ(fonts.SymbolIndex, 2);
    EXPECT_EQ(fonts.RegFont(fonts.SymbolIndex)->Name, "Symbol");
    EXPECT_FALSE(fonts.RegFont(fonts.ArialIndex)->Installed);

    EXPECT_TRUE(std::is_sorted(fonts.Families.begin(), fonts.Families.end(),
                               [](const TFontFamily& a, const TFontFamily& b) {
                                   return CompareFontNames(a.Name, b.Name) < 0;
                               }));
    for (size_t f = 0; f < fonts.Families.size(); ++f) {
        const TFontFamily& family = fonts.Families[f];
        SCOPED_TRACE(family.Name);
        // Each family is registered exactly once, and its entry is installed and linked back to
        // the family's index.
        EXPECT_EQ(family.Registered, 1);
        const TRegFont* font = fonts.RegFont(fonts.IndexOfFont(family.Name));
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(font->Installed);
        EXPECT_EQ(font->FamilyIndex, static_cast<int32_t>(f));
        EXPECT_EQ(fonts.IndexOfFamily(family.Name), static_cast<int32_t>(f));
    }
    EXPECT_GE(fonts.IndexOfFamily("liberation SANS"), 0);
    // IndexOfFamily ignores case but needs the whole name.
    EXPECT_EQ(fonts.IndexOfFamily("Liberation"), -1);
    // Ids are unique per name.
    std::vector<int32_t> ids;
    for (const TRegFont& font : fonts.RegisteredFonts)
        ids.push_back(font.FontId);
    // Sorting puts any repeated id next to its twin, where adjacent_find finds it.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(FontManagerTest, MissingFaceIsSubstitutedAndRecordedOnce)
{
    const TSharedFont& times = Select(Format(fonts.TimesNewRomanIndex), -16);
    ASSERT_TRUE(times.Font);
    const std::string obtained = times.Font->FaceName();
    // rfind at position 0 tests that the obtained face name starts with "Liberation".
    EXPECT_EQ(obtained.rfind("Liberation", 0), 0u) << obtained;
    ASSERT_EQ(fonts.SubstitutionRequested.size(), 1u);
    EXPECT_EQ(fonts.SubstitutionRequested[0], "Times New Roman");
    EXPECT_EQ(fonts.SubstitutionObtained[0], obtained);

    // With false, GetSubstituteName reads the recorded substitutions, ignoring case. With true,
    // the recorded one is not used here and the result is empty.
    EXPECT_EQ(fonts.GetSubstituteName("Times New Roman", false), obtained);
    EXPECT_EQ(fonts.GetSubstituteName("times new roman", false), obtained);
    EXPECT_EQ(fonts.GetSubstituteName("Times New Roman", true), "");
    // The document keeps naming the font it asked for.
    EXPECT_EQ(fonts.GetFontRefName(fonts.TimesNewRomanIndex), "Times New Roman");
    EXPECT_EQ(fonts.GetFontRefName(-1), "");

    // Later sizes ask for the substitute directly: nothing more is recorded.
    Select(Format(fonts.TimesNewRomanIndex), -30);
    Select(Format(fonts.TimesNewRomanIndex, 1), -30);
    EXPECT_EQ(fonts.SubstitutionRequested.size(), 1u);

    // An installed family is what it says.
    const TSharedFont& sans = Select(Format(Installed("Liberation Sans")), -16);
    EXPECT_EQ(sans.Font->FaceName(), "Liberation Sans");
    EXPECT_EQ(fonts.SubstitutionRequested.size(), 1u);

    // A missing face in a character set of its own is retried for any character set.
    const int32_t missing = fonts.FindFont("No Such Font", csRussian, false);
    const uint64_t before = FontCreationCount();
    const std::string other = Select(Format(missing), -16).Font->FaceName();
    // Two creations are made: one for the requested character set, then the retry for any
    // character set.
    EXPECT_EQ(FontCreationCount() - before, 2u);
    ASSERT_EQ(fonts.SubstitutionRequested.size(), 2u);
    EXPECT_EQ(fonts.SubstitutionRequested[1], "No Such Font");
    EXPECT_EQ(fonts.SubstitutionObtained[1], other);
}

// Documents from other systems name faces Linux lacks; the configuration's aliases give their
// metric-compatible faces, so that lines break and pages fall where the author saw them.
TEST_F(FontManagerTest, FacesDocumentsNameButLinuxLacksFallBackToMetricCompatibleOnes)
{
    struct TCase
    {
        const char* Named;
        const char* Obtained;
    };
    for (const TCase& c : { TCase { "Calibri", "Carlito" }, TCase { "Cambria", "Caladea" },
                            TCase { "Times New Roman", "Liberation Serif" },
                            TCase { "Arial", "Liberation Sans" },
                            TCase { "Courier New", "Liberation Mono" } }) {
        SCOPED_TRACE(c.Named);
        // Each name is registered with csAnsi, and the face selected comes from the
        // configuration's aliases.
        const int32_t font = fonts.FindFont(c.Named, csAnsi, false);
        const TSharedFont& selected = Select(Format(font), -16);
        ASSERT_TRUE(selected.Font);
        EXPECT_EQ(selected.Font->FaceName(), c.Obtained);
        // The document keeps naming the face it asked for.
        EXPECT_EQ(fonts.GetFontRefName(font), c.Named);
    }
}

TEST_F(FontManagerTest, QuietRetryRecordsNoSubstitution)
{
    fonts.SelectFont(Format(fonts.TimesNewRomanIndex), -16, dc, SelectIntoContext::Yes,
                     RetryMode::Yes);
    EXPECT_TRUE(fonts.SubstitutionRequested.empty());
    EXPECT_EQ(fonts.GetSubstituteName("Times New Roman", false), "Times New Roman");
}

TEST_F(FontManagerTest, SubstituteWalkFollowsTheEquivalents)
{
    struct TCase
    {
        const char* Name;
        std::initializer_list<const char*> Installed;
        const char* Expected;
    };
    const TCase cases[] = {
        { "Helv", { "Arial" }, "Arial" },                  // Helv -> Helvetica -> Arial
        { "Helv", { "Arial", "Helvetica" }, "Helvetica" }, // stops at the first installed
        { "Helv", {}, "" },                                // Arial -> Helvetica: visited
        { "Times", {}, "" },                               // Times -> Times Roman -> ... -> Times
        { "CG Times", { "Times New Roman" }, "Times New Roman" },
        { "No Such Font", { "Arial" }, "" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The family list is replaced for each case, so each walk sees only that case's installed
        // names.
        PretendInstalled(c.Installed);
        EXPECT_EQ(fonts.GetSubstituteName(c.Name, true), c.Expected);
    }
    PretendInstalled({});
    // With false and no recorded substitution, the name comes back unchanged even though nothing
    // is installed.
    EXPECT_EQ(fonts.GetSubstituteName("No Such Font", false), "No Such Font");
}

TEST_F(FontManagerTest, OneNameInSeveralCharacterSetsSharesAFontId)
{
    const int32_t western = Installed("Liberation Sans");
    const int32_t id = *fonts.FontIdOf(western);
    // A second character set for the same name makes a new registration that shares the first
    // one's id; NotSet returns the first registration.
    const int32_t cyrillic = fonts.FindFont("Liberation Sans", csRussian, false);
    ASSERT_NE(cyrillic, western);
    EXPECT_EQ(fonts.FontIdOf(cyrillic), id);
    EXPECT_TRUE(fonts.RegFont(cyrillic)->Installed);
    EXPECT_EQ(fonts.RegFont(cyrillic)->LogFontCharset, csRussian);
    EXPECT_EQ(fonts.FindFont("LIBERATION SANS", csRussian, false), cyrillic);
    EXPECT_EQ(fonts.FindFont("Liberation Sans", NotSet, false), western);

    // FindFontForCharset finds the registration of an id in a character set and registers one when
    // none exists. The first Greek call adds an entry, and the second returns that entry.
    EXPECT_EQ(fonts.FindFontForCharset(id, csRussian), cyrillic);
    EXPECT_EQ(fonts.FindFontForCharset(id, csAnsi), western);
    const size_t count = fonts.RegisteredFonts.size();
    const int32_t greek = fonts.FindFontForCharset(id, csGreek);
    EXPECT_EQ(fonts.RegisteredFonts.size(), count + 1);
    EXPECT_EQ(fonts.FontIdOf(greek), id);
    EXPECT_EQ(fonts.FindFontForCharset(id, csGreek), greek);
    // An unknown id gives -1.
    EXPECT_EQ(fonts.FindFontForCharset(-5, csGreek), -1);

    // The same for a face that is not installed.
    const int32_t missing = fonts.FindFont("No Such Font", csAnsi, false);
    const int32_t missingEast = fonts.FindFont("No Such Font", csEastEurope, false);
    EXPECT_NE(missing, missingEast);
    EXPECT_EQ(fonts.FontIdOf(missing), fonts.FontIdOf(missingEast));
    EXPECT_FALSE(fonts.RegFont(missingEast)->Installed);
    EXPECT_EQ(fonts.RegFont(missingEast)->FamilyIndex, -1);
    EXPECT_EQ(fonts.FindFont("No Such Font", NotSet, false), missing);
    EXPECT_EQ(fonts.FindFont("No Such Font", csEastEurope, false), missingEast);
    // A character set from a document that is no byte counts as the default one.
    EXPECT_EQ(fonts.FindFont("No Such Font", 4000, false),
              fonts.FindFont("No Such Font", GetDefaultCharset(), false));
}

TEST_F(FontManagerTest, SymbolFamiliesOnlyTakeTheSymbolCharacterSet)
{
    // A family that enumerated as a symbol font, registered as start-up does.
    const int32_t family = fonts.IndexOfFamily("DejaVu Math TeX Gyre");
    ASSERT_GE(family, 0);
    // Both the family and its registration are marked symbol, as start-up does for a font
    // enumerated that way.
    fonts.Families[static_cast<size_t>(family)].Charset = csSymbol;
    TRegFont* registered = fonts.RegFont(fonts.IndexOfFont("DejaVu Math TeX Gyre"));
    registered->Charset = registered->LogFontCharset = csSymbol;

    const size_t count = fonts.RegisteredFonts.size();
    // Any character set asked of a symbol family returns its single symbol registration, so no
    // entries are added.
    const int32_t symbol = fonts.FindFont("DejaVu Math TeX Gyre", csRussian, false);
    EXPECT_EQ(fonts.RegFont(symbol), registered);
    // Shortening the name, with true, reaches the same registration.
    EXPECT_EQ(fonts.FindFont("DejaVu Math TeX Gyre Bold", csRussian, true), symbol);
    EXPECT_EQ(fonts.RegisteredFonts.size(), count);
    EXPECT_EQ(fonts.FindFont("DejaVu Math TeX Gyre", csAnsi, false), symbol);
    EXPECT_EQ(fonts.FindFont("DejaVu Math TeX Gyre", csSymbol, false), symbol);
    EXPECT_EQ(fonts.FindFontForCharset(*fonts.FontIdOf(symbol), csGreek), symbol);

    // No other family takes the symbol character set.
    const int32_t sans = fonts.FindFont("Liberation Sans", csSymbol, false);
    EXPECT_EQ(sans, Installed("Liberation Sans"));
    EXPECT_EQ(fonts.FindFontForCharset(*fonts.FontIdOf(sans), csSymbol), sans);
}

TEST_F(FontManagerTest, InstalledSymbolFontRegistersWithTheSymbolCharacterSet)
{
    const auto symbol = std::find_if(fonts.Families.begin(), fonts.Families.end(),
                                     [](const TFontFamily& f) { return f.Charset == csSymbol; });
    if (symbol == fonts.Families.end())
        GTEST_SKIP() << "no symbol font installed";
    const int32_t font = fonts.FindFont(symbol->Name, csAnsi, false);
    EXPECT_EQ(fonts.RegFont(font)->Charset, csSymbol);
    // The symbol character set reaches the selected font's metrics.
    EXPECT_EQ(Select(Format(font), -20).Metrics.CharSet, csSymbol);
}

TEST_F(FontManagerTest, ShortenedNamesReachTheirFamily)
{
    const int32_t sans = Installed("Liberation Sans");
    // With true, a trailing word is dropped to reach an installed family. With false, the full
    // name stays a separate, uninstalled registration.
    EXPECT_EQ(fonts.FindFont("Liberation Sans Bold", csAnsi, true), sans);
    const int32_t unshortened = fonts.FindFont("Liberation Sans Bold", csAnsi, false);
    EXPECT_NE(unshortened, sans);
    EXPECT_FALSE(fonts.RegFont(unshortened)->Installed);
    // A one-word name has nothing to drop, so it stays uninstalled.
    EXPECT_FALSE(fonts.RegFont(fonts.FindFont("Single", csAnsi, true))->Installed);

    // Linking after a change of the installed fonts serves every such font by its family.
    const int32_t serif = fonts.FindFont("DejaVu Serif Display", csAnsi, false);
    const size_t count = fonts.RegisteredFonts.size();
    // Refresh relinks the existing registrations without adding any. The bold name and "DejaVu
    // Serif Display" are then served by their families, while Times New Roman, which has no family
    // here, stays uninstalled.
    fonts.Refresh();
    EXPECT_EQ(fonts.RegisteredFonts.size(), count);
    EXPECT_EQ(fonts.GetFontRefName(unshortened), "Liberation Sans");
    EXPECT_EQ(fonts.GetFontRefName(serif), "DejaVu Serif");
    EXPECT_TRUE(fonts.RegFont(serif)->Installed);
    EXPECT_FALSE(fonts.RegFont(fonts.TimesNewRomanIndex)->Installed);
}

TEST_F(FontManagerTest, HorizontalScaleOtherThan100CreatesTwice)
{
    const int32_t sans = Installed("Liberation Sans");
    struct TCase
    {
        int32_t Scale;
        uint64_t Creations;
    };
    // The height changes in every case, so no cache entry can serve it and each selection creates
    // fonts anew.
    int32_t height = -20;
    // A scale of 100 takes one creation and any other value takes two, the extremes included.
    for (const TCase& c : { TCase { 100, 1 }, TCase { 150, 2 }, TCase { 50, 2 }, TCase { 0, 2 },
                            TCase { INT32_MIN, 2 }, TCase { INT32_MAX, 2 } }) {
        SCOPED_TRACE(c.Scale);
        const uint64_t before = FontCreationCount();
        const TSharedFont& font = Select(Format(sans, 0, c.Scale), --height);
        EXPECT_EQ(FontCreationCount() - before, c.Creations);
        EXPECT_GT(font.Widths['m'], 0);
    }
    const int32_t normal = Select(Format(sans, 0, 100), -40).TextWidth("Scaled");
    const int32_t wide = Select(Format(sans, 0, 200), -40).TextWidth("Scaled");
    const int32_t narrow = Select(Format(sans, 0, 50), -40).TextWidth("Scaled");
    // Widths follow the scale: 200 gives about twice the width at 100, and 50 about half.
    EXPECT_NEAR(double(wide) / normal, 2.0, 0.2);
    EXPECT_NEAR(double(narrow) / normal, 0.5, 0.1);
}

TEST_F(FontManagerTest, CachedFontsServeRepeatedRequests)
{
    const int32_t sans = Installed("Liberation Sans");
    const uint64_t before = FontCreationCount();
    TSharedFont& regular = Select(Format(sans), -16);
    TSharedFont& bold = Select(Format(sans, 1), -16);
    TCharFormat coloured = Format(sans);
    coloured[TCharAttr::Color] = 0x0000FF;
    coloured[TCharAttr::Size] = 99;
    // Color and Size are not part of the cache key, so this call returns the regular entry.
    EXPECT_EQ(&Select(coloured, -16), &regular);
    EXPECT_EQ(&Select(Format(sans, 1), -16), &bold);
    EXPECT_EQ(FontCreationCount() - before, 2u);
    EXPECT_EQ(fonts.FontCache.size(), 2u);
    EXPECT_EQ(fonts.FontCache.front().get(), &bold); // newest first
    // The first request and the repeat both count, making 2.
    EXPECT_EQ(regular.UseCount, 2);
    EXPECT_EQ(fonts.LastSelectedFont(), &bold);

    EXPECT_GT(bold.TextWidth("Wide text"), regular.TextWidth("Wide text"));
    EXPECT_GT(Select(Format(sans), -32).Metrics.Height, regular.Metrics.Height);
    // Ascent plus Descent covers the height plus the external leading.
    EXPECT_EQ(regular.Ascent + regular.Descent,
              regular.Metrics.Height + regular.Metrics.ExternalLeading);

    // Selection into contexts.
    TDeviceContext other;
    fonts.SelectFont(Format(sans), -16, other, SelectIntoContext::Yes, RetryMode::No);
    EXPECT_EQ(other.Font(), regular.Font.get());
    EXPECT_EQ(fonts.SelectedContext(), &other);
    // With SelectIntoContext::No, the context keeps its font and the manager forgets which context
    // it selected into.
    fonts.SelectFont(Format(sans, 1), -16, other, SelectIntoContext::No, RetryMode::No);
    EXPECT_EQ(other.Font(), regular.Font.get());
    EXPECT_EQ(fonts.SelectedContext(), nullptr);
    // A context that was given another font meanwhile gets the right one back.
    fonts.SelectFont(Format(sans), -16, other, SelectIntoContext::Yes, RetryMode::No);
    other.SelectFont(bold.Font);
    // The manager sees that the context's font has changed and selects regular into it again.
    fonts.SelectFont(Format(sans), -16, other, SelectIntoContext::Yes, RetryMode::No);
    EXPECT_EQ(other.Font(), regular.Font.get());

    // Sorting by use moves regular, the most selected entry, to the front.
    fonts.SortCacheByUse();
    EXPECT_EQ(fonts.FontCache.front().get(), &regular);
}

TEST_F(FontManagerTest, SameFontKeyIgnoresWhatDoesNotChangeTheFont)
{
    const TCharFormat key = Format(3);
    struct TCase
    {
        TCharAttr Attr;
        int32_t Value;
        bool Same;
    };
    for (const TCase& c :
         { TCase { TCharAttr::Color, 0xFF, true }, TCase { TCharAttr::Size, 7, true },
           TCase { TCharAttr::CharSpacing, 40, true }, TCase { TCharAttr::Highlight, 0, true },
           TCase { TCharAttr::Language, 1031, true }, TCase { TCharAttr::Font, 4, false },
           TCase { TCharAttr::Bold, 1, false }, TCase { TCharAttr::Italic, 1, false },
           TCase { TCharAttr::Strike, 1, false }, TCase { TCharAttr::DoubleStrike, 1, false },
           TCase { TCharAttr::Underline, 3, false }, TCase { TCharAttr::HorzScale, 90, false } }) {
        SCOPED_TRACE(static_cast<int>(c.Attr));
        TCharFormat format = key;
        format[c.Attr] = c.Value;
        // Only attributes that change the face or how it is drawn make the keys differ; color,
        // size, spacing, highlight and language do not.
        EXPECT_EQ(SameFontKey(key, 20, format, 20), c.Same);
    }
    // Height always counts, so 20 and 21 differ.
    EXPECT_FALSE(SameFontKey(key, 20, key, 21));
}

TEST_F(FontManagerTest, UnusableValuesFromDocumentsStillGiveAFont)
{
    struct TCase
    {
        int32_t Font;
        int32_t Height;
    };
    // Font 0 with height 0, unregistered or negative indexes, NotSet and extreme heights must each
    // still select a font with a positive height.
    for (const TCase& c :
         { TCase { 0, 0 }, TCase { 99999, -16 }, TCase { -7, 20 }, TCase { NotSet, -16 },
           TCase { 0, INT32_MIN }, TCase { 0, INT32_MAX } }) {
        SCOPED_TRACE(testing::Message() << c.Font << " " << c.Height);
        const TSharedFont& font = Select(Format(c.Font), c.Height);
        ASSERT_TRUE(font.Font);
        EXPECT_GT(font.Metrics.Height, 0);
    }
}

TEST_F(FontManagerTest, FontListPutsInstalledFavouritesFirst)
{
    const uint8_t savedFlags = GetOptions().General.Flags;
    // "No Such Font" is not installed and must be left out, while "dejavu sans" keeps its typed
    // spelling in the list.
    fonts.FavouriteFonts = { "Liberation Serif", "No Such Font", "dejavu sans" };
    const int32_t serif = fonts.IndexOfFamily("Liberation Serif");
    const int32_t sans = fonts.IndexOfFamily("DejaVu Sans");

    // Without the favourites-only flag, every family appears once, with the installed favourites
    // first in their listed order.
    GetOptions().General.Flags &= ~TGeneralOptions::gfFavouriteFonts;
    const std::vector<TFontListItem> all = fonts.FillFontList();
    ASSERT_EQ(all.size(), fonts.Families.size());
    EXPECT_EQ(all[0], (TFontListItem { "Liberation Serif", serif }));
    EXPECT_EQ(all[1], (TFontListItem { "dejavu sans", sans }));
    for (size_t i = 2; i < all.size(); ++i) {
        EXPECT_NE(all[i].FamilyIndex, serif);
        EXPECT_NE(all[i].FamilyIndex, sans);
        EXPECT_EQ(fonts.Families[static_cast<size_t>(all[i].FamilyIndex)].Name, all[i].Name);
    }

    GetOptions().General.Flags |= TGeneralOptions::gfFavouriteFonts;
    // With the flag set, only the installed favourites are listed.
    EXPECT_EQ(fonts.FillFontList(), (std::vector<TFontListItem> { all[0], all[1] }));
    GetOptions().General.Flags = savedFlags;
}

namespace {

std::deque<int32_t> g_answers;
std::vector<std::string> g_shown;

// A scripted message presenter: it records each text shown and returns the next queued answer, or
// mrOk once the queue is empty.
int32_t Answer(TMsgDlgType, const std::string& text, TMsgDlgButtons)
{
    g_shown.push_back(text);
    const int32_t answer = g_answers.empty() ? mrOk : g_answers.front();
    if (!g_answers.empty())
        g_answers.pop_front();
    return answer;
}

} // namespace

TEST_F(FontManagerTest, ValidateFontNameChecksTypedNames)
{
    SetMessagePresenter(Answer);
    const int32_t sans = Installed("Liberation Sans");
    const int32_t sansCyrillic = fonts.FindFont("Liberation Sans", csRussian, false);

    struct TCase
    {
        int32_t Index;
        std::string Name;
        std::deque<int32_t> Answers;
        bool Result;
        size_t Messages;
    };
    // A blank name is refused with a message when a font is set, but accepted silently over mixed
    // fonts (NotSet). A registered name passes silently, and for an unknown name the answer to the
    // question decides.
    const TCase cases[] = {
        { sans, "", {}, false, 1 },           // blank
        { NotSet, "", {}, true, 0 },          // nothing typed over mixed fonts
        { sans, "DejaVu Sans", {}, true, 0 }, // registered
        { NotSet, "No Such Typed Font", { mrNo }, false, 1 },
        { NotSet, "No Such Typed Font", { mrYes }, true, 1 },
        { sansCyrillic, "DejaVu Sans", {}, true, 0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        g_answers = c.Answers;
        g_shown.clear();
        int32_t index = c.Index;
        EXPECT_EQ(fonts.ValidateFontName(index, c.Name), c.Result);
        EXPECT_EQ(g_shown.size(), c.Messages);
        // On refusal, or when nothing was typed, the index must stay as it was passed; otherwise
        // it must name a registration of the typed name.
        if (!c.Result || c.Name.empty()) {
            EXPECT_EQ(index, c.Index);
            continue;
        }
        ASSERT_NE(fonts.RegFont(index), nullptr);
        EXPECT_EQ(fonts.GetFontRefName(index), c.Name);
    }
    int32_t index = sansCyrillic;
    fonts.ValidateFontName(index, "DejaVu Serif");
    EXPECT_EQ(fonts.RegFont(index)->Charset, csRussian); // keeps the character set in use
    index = sans;
    fonts.ValidateFontName(index, "");
    EXPECT_EQ(g_shown, (std::vector<std::string> { "Font name cannot be blank." }));
    // Removing the presenter gives later tests the default one back.
    SetMessagePresenter(nullptr);
}

TEST_F(FontManagerTest, RefreshDropsWhatDependsOnTheInstalledFonts)
{
    // These selections and the kerning call fill the caches that Refresh must empty.
    const int32_t sans = Installed("Liberation Sans");
    Select(Format(fonts.TimesNewRomanIndex), -16);
    Select(Format(sans), -16);
    GetKerningManager().SelectPairs(Format(sans), -16, dc);
    ASSERT_FALSE(fonts.SubstitutionRequested.empty());
    const std::vector<std::string> names = [this] {
        std::vector<std::string> n;
        for (const TRegFont& font : fonts.RegisteredFonts)
            n.push_back(font.Name);
        return n;
    }();

    // Refresh clears the cache, the last selected font and context, the substitution records and
    // the kerning manager's tables.
    fonts.Refresh();
    EXPECT_TRUE(fonts.FontCache.empty());
    EXPECT_EQ(fonts.LastSelectedFont(), nullptr);
    EXPECT_EQ(fonts.SelectedContext(), nullptr);
    EXPECT_TRUE(fonts.SubstitutionRequested.empty());
    EXPECT_TRUE(fonts.SubstitutionObtained.empty());
    EXPECT_TRUE(GetKerningManager().Tables.empty());
    EXPECT_EQ(GetKerningManager().LastUsed(), nullptr);
    // Registered fonts stay where they are.
    ASSERT_EQ(fonts.RegisteredFonts.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(fonts.RegisteredFonts[i].Name, names[i]);
    EXPECT_EQ(fonts.GetFontRefName(sans), "Liberation Sans");
    // Selecting again after Refresh builds a new entry in the emptied cache.
    EXPECT_EQ(Select(Format(sans), -16).Font->FaceName(), "Liberation Sans");
}

TEST(FontManagerPortable, AddsTheProgramsOwnFontsOnlyWhenPortable)
{
    const TProgramPaths saved = GetProgramPaths();
    TempDir folder;
    std::filesystem::create_directories(folder.Path() / "fonts" / "more");
    // Only .ttf, .otf and .ttc files count, in any letter case; notes.txt is skipped.
    for (const char* name : { "fonts/more/a.TTF", "b.otf", "fonts/c.ttc", "notes.txt" })
        std::ofstream(folder.File(name)) << "not really a font";

    TProgramPaths paths = saved;
    paths.Folder = folder.Path().string() + "/";
    paths.Portable = false;
    SetProgramPaths(paths);
    // A manager made while the install is not portable collects no private files.
    EXPECT_TRUE(TFontManager().PrivateFontFiles.empty());

    paths.Portable = true;
    SetProgramPaths(paths);
    {
        TFontManager portable;
        // Files are found in the program folder and under fonts, subfolders included, and are
        // listed sorted by path.
        EXPECT_EQ(portable.PrivateFontFiles,
                  (std::vector<std::string> { folder.File("b.otf"), folder.File("fonts/c.ttc"),
                                              folder.File("fonts/more/a.TTF") }));
        // Files that are not real fonts still leave the installed families usable.
        EXPECT_GE(portable.IndexOfFamily("Liberation Sans"), 0);
    }
    // Program paths are global, so the saved ones are restored.
    SetProgramPaths(saved);
}
