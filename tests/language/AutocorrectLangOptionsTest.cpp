/*
 * Tests the per-language AutoCorrect options. Each language starts from small built-in lists held
 * in a swapped-in resource table. The tests then cover saving and reloading through INI files in a
 * temporary folder, lookup of replacement pairs, separator sets, quote styles, ordinals and
 * ligatures. They also cover the manager that caches one options object per primary language and
 * the places that consult it: the options hook, sentence detection and the spellchecker. The
 * fixture installs the table and destroys the manager around every test, so no cached options
 * carry from one test to the next.
 */
#include "language/AutocorrectLangOptions.h"

#include "foundation/CodePages.h"
#include "foundation/HexText.h"
#include "foundation/IniFile.h"
#include "foundation/OptionsHolder.h"
#include "foundation/Resources.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageCollation.h"
#include "language/Spellchecker.h"
#include "model/AbbreviationLists.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Primary language numbers; the manager test expects the full codes 0x0409 and 0x0809 both to give
// one object whose Language equals English.
constexpr int32_t German = 7;
constexpr int32_t English = 9;
constexpr int32_t Spanish = 10;
constexpr int32_t French = 12;

// Key prefix of one language's values: Stored appends the language number and a backslash, so
// English values are read below the "Autocorrect\9\" key. The hand-written INI files below spell
// out the same path as section names, with each list value in a subsection such as "\9\RplcTxt".
const std::string LanguageSection = std::string(SettingsKeyPrefix) + "Autocorrect\\";

// The English ordinals the program carries.
const std::string EnglishOrdinals =
    "0th\n11th\n12th\n13th\n1st\n2nd\n3rd\n4th\n5th\n6th\n7th\n8th\n9th\n";

// The French ordinals: number parts with their four plain suffixes, and 1 with eight.
std::string FrenchOrdinals()
{
    // Builds 19 number endings times 4 suffixes, 76 lines, then eight more for "1", 84 lines in
    // all; the list holds endings, so "101e" later matches through "01" and "e".
    std::string text;
    for (const char* number : { "0", "01", "11", "21", "31", "41", "51", "61", "71", "81", "91",
                                "2", "3", "4", "5", "6", "7", "8", "9" })
        for (const char* suffix : { "e", "es", "\xE8me", "\xE8mes" })
            text += std::string(number) + suffix + "\n";
    // Only "1" takes the masculine and feminine first forms, which is why "1er" yields a
    // two-character suffix in the ordinal test.
    for (const char* suffix : { "e", "es", "er", "ers", "re", "res", "\xE8re", "\xE8res" })
        text += std::string("1") + suffix + "\n";
    return text;
}

// One built-in resource: its name and the bytes the resource table entry points into.
struct TFixtureResource
{
    std::string Name;
    std::string Text;
};

// Small built-in lists: English has every kind, French its ordinals, every other
// language only the common replacements. "acheived" is front-coded on "acheive".
const std::vector<TFixtureResource>& FixtureTexts()
{
    // Static, so that the strings outlive every table entry built from them: FixtureTable keeps
    // only pointers into Text. The name suffix picks the language, _9 English and _12 French, and
    // _DEF serves every language without lists of its own. Each RPLCTXT line is a key, a tab and
    // its replacement; the first test expects the line after "acheive" to give the key "acheived"
    // with "achieved".
    static const std::vector<TFixtureResource> texts {
        { "CAPSENTEX_9", "Dr.\nMr.\netc.\nwell-known.\na.m. b\n" },
        { "OTHEREX_9", "GHz\nKIt\nJ/(kg.K)\n" },
        { "RPLCTXT_9", std::string("acheive\tachieve\n\x13") + "ed\t\x13" +
                           "ed\nadn\tand\nteh\tthe\n(c)\t\xA9\n" },
        { "RPLCTXT_DEF", "(c)\t\xA9\n--\t\x96\n" },
        { "ORDINALS_9", EnglishOrdinals },
        { "ORDINALS_12", FrenchOrdinals() },
        { "OTHEREX_12", std::string("n\xB0\n", 3) },
    };
    return texts;
}

// Turns each fixture text into a "TXT" entry that points into the static strings without copying
// them.
std::vector<TResourceEntry> FixtureTable()
{
    std::vector<TResourceEntry> table;
    for (const TFixtureResource& resource : FixtureTexts())
        table.push_back({ "TXT", resource.Name.c_str(),
                          reinterpret_cast<const uint8_t*>(resource.Text.data()),
                          resource.Text.size() });
    // An all-empty entry closes the table; the fixture passes ReplaceResourceTable a span of
    // size() - 1, which leaves it out.
    table.push_back({});
    return table;
}

class AutocorrectOptionsTest : public ::testing::Test
{
protected:
    // The resource table goes in first, and then the manager is destroyed, so options cached from
    // an earlier table cannot be reused. Table is a member initialised before this body runs, so
    // the span is already filled.
    AutocorrectOptionsTest()
    {
        ReplaceResourceTable({ Table.data(), Table.size() - 1 });
        TAutocorrectManager::Destroy();
    }
    // Runs before the members are destroyed, so the manager and the resource table let go of
    // Table's entries before Table's vector is freed.
    ~AutocorrectOptionsTest() override
    {
        TAutocorrectManager::Destroy();
        ReplaceResourceTable({});
    }

    // A language with nothing stored.
    static std::unique_ptr<TAutocorrectLangOptions> Fresh(int32_t language)
    {
        // Empty storage, so the options hold only the built-in lists and the language defaults.
        TSettingsStorage nothingStored;
        return std::make_unique<TAutocorrectLangOptions>(language, nothingStored);
    }

    std::string Ini(const std::string& name) const { return Dir.File(name); }
    void Save(const TAutocorrectLangOptions& options, const std::string& name) const
    {
        // The prefix roots the written keys where the hand-written INI files put them; Flush must
        // run before the file is read back by Load or Stored.
        TIniFile store(Ini(name), IniFileMode::Write);
        store.KeyPrefix = SettingsKeyPrefix;
        options.SaveSettings(store);
        store.Flush();
    }
    std::unique_ptr<TAutocorrectLangOptions> Load(int32_t language, const std::string& name) const
    {
        TIniFile store(Ini(name), IniFileMode::Read);
        return std::make_unique<TAutocorrectLangOptions>(language, store);
    }
    // A long string as stored below the language's section.
    std::string Stored(int32_t language, const std::string& file, const std::string& value) const
    {
        TIniFile store(Ini(file), IniFileMode::Read);
        store.KeyPrefix = LanguageSection + std::to_string(language) + "\\";
        // "(missing)" tells a value that was never written apart from one stored as an empty
        // string, which the first test checks for both cases.
        return store.ReadLongString(value, "(missing)");
    }
    void PutIni(const std::string& name, std::string_view text) const
    {
        // Writes raw INI text, used to test how hand-edited or partly filled files are read.
        WriteFileAtomically(Ini(name), text);
    }

    static std::vector<std::string> Keys(const TAutocorrectLangOptions& options)
    {
        std::vector<std::string> keys;
        // Walks RplcTxt in stored order, so a comparison of keys checks both the content and the
        // order of the list.
        for (int32_t i = 0; i < options.RplcTxt.Count(); ++i)
            keys.push_back(options.GetReplacePair(i).What);
        return keys;
    }
    static std::vector<std::string> Lines(const TLangStringList& list)
    {
        std::vector<std::string> lines;
        for (const TLangStringList::TItem& item : list.Entries())
            lines.push_back(item.Text);
        return lines;
    }

    std::vector<TResourceEntry> Table = FixtureTable();
    TempDir Dir;
};

// A fresh English object takes every built-in list. MaxKeyLength is 8, the length of "acheived",
// and Ordinals holds the 13 English lines. It saves only empty differences from the built-ins.
TEST_F(AutocorrectOptionsTest, AFreshLanguageHasTheBuiltInListsAndSavesNothingOfItsOwn)
{
    const auto english = Fresh(English);
    EXPECT_EQ(Lines(english->CapSentEx),
              (std::vector<std::string> { "a.m. b", "Dr.", "etc.", "Mr.", "well-known." }));
    EXPECT_EQ(english->OtherEx.Count(), 3);
    EXPECT_EQ(Keys(*english),
              (std::vector<std::string> { "(c)", "acheive", "acheived", "adn", "teh" }));
    EXPECT_EQ(english->GetReplacePair(english->FindReplacement("acheived")).With, u"achieved");
    EXPECT_EQ(english->MaxKeyLength, 8);
    EXPECT_EQ(english->Ordinals.Count(), 13);
    EXPECT_FALSE(english->OrdinalsEditable);

    // A language without lists of its own takes the common replacements.
    const auto german = Fresh(German);
    // German has no _7 resources, so it falls back to RPLCTXT_DEF; the code page byte for "--"
    // arrives as U+2013 in the UTF-16 replacement.
    EXPECT_TRUE(german->CapSentEx.IsEmpty());
    EXPECT_EQ(Keys(*german), (std::vector<std::string> { "--", "(c)" }));
    EXPECT_EQ(german->GetReplacePair(german->FindReplacement("--")).With, u"\u2013");
    EXPECT_TRUE(german->OrdinalsEditable);

    Save(*english, "fresh.ini");
    // Each list is stored as two values, the additions and the _Rmv removals relative to the
    // built-in list; an unchanged list writes both as empty strings.
    for (const char* value :
         { "CapSentEx", "CapSentEx_Rmv", "OtherEx", "OtherEx_Rmv", "RplcTxt", "RplcTxt_Rmv" }) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Stored(English, "fresh.ini", value), "");
    }
    // The built-in ordinals are not the user's to keep.
    EXPECT_EQ(Stored(English, "fresh.ini", "Ordinals"), "(missing)");
    const auto reloaded = Load(English, "fresh.ini");
    EXPECT_EQ(Keys(*reloaded), Keys(*english));
    EXPECT_EQ(Lines(reloaded->CapSentEx), Lines(english->CapSentEx));
}

// Removals and additions are saved as differences from the built-in lists and come back after a
// reload.
TEST_F(AutocorrectOptionsTest, UserChangesToTheListsSurviveASaveAndAReload)
{
    auto english = Fresh(English);
    // Deleting straight from RplcTxt bypasses the first-letter index, so RebuildIndex must run
    // before the next FindReplacement; SetReplacePair keeps the index itself.
    english->RplcTxt.Delete(english->FindReplacement("teh"));
    english->RebuildIndex();
    english->SetReplacePair("wiht", std::string_view("with"));
    english->CapSentEx.Delete(english->CapSentEx.IndexOf("Mr."));
    english->CapSentEx.Add("Prof.");
    Save(*english, "changed.ini");
    // A stored pair is the key, a tab and "^_#U" followed by four hex digits per UTF-16 unit, low
    // byte first: "with" becomes 7700 6900 7400 6800.
    EXPECT_EQ(Stored(English, "changed.ini", "RplcTxt"), "wiht\t^_#U7700690074006800");
    EXPECT_EQ(Stored(English, "changed.ini", "RplcTxt_Rmv"), "teh\t^_#U740068006500");
    EXPECT_EQ(Stored(English, "changed.ini", "CapSentEx"), "Prof.");
    EXPECT_EQ(Stored(English, "changed.ini", "CapSentEx_Rmv"), "Mr.");

    auto reloaded = Load(English, "changed.ini");
    EXPECT_EQ(reloaded->FindReplacement("teh"), -1);
    EXPECT_EQ(reloaded->GetReplacePair(reloaded->FindReplacement("wiht")).With, u"with");
    EXPECT_EQ(reloaded->CapSentEx.IndexOf("Mr."), -1);
    EXPECT_GE(reloaded->CapSentEx.IndexOf("Prof."), 0);

    // Given back, the built-in pair is no longer a removal.
    reloaded->SetReplacePair("teh", std::string_view("the"));
    Save(*reloaded, "again.ini");
    EXPECT_EQ(Stored(English, "again.ini", "RplcTxt_Rmv"), "");
    EXPECT_EQ(Stored(English, "again.ini", "RplcTxt"), "wiht\t^_#U7700690074006800");
}

// A list value uses "||" between lines. The empty pieces before and after the pair are skipped,
// and a plain pair is encoded as it is read, so the stored line reaches RplcTxt in the same form
// SetReplacePair gives.
TEST_F(AutocorrectOptionsTest, StoredListsTolerateEmptyLinesAndPlainPairs)
{
    // A hand-edited file: blank lines, a pair typed without encoding, a bar at the end.
    PutIni("hand.ini", "[\\Software\\Pelorind Word Processor\\Autocorrect\\9\\RplcTxt]\n"
                       "Count=1\n0=||||hte\tthe||||\n");
    const auto english = Load(English, "hand.ini");
    const int32_t found = english->FindReplacement("hte");
    ASSERT_GE(found, 0);
    EXPECT_EQ(english->RplcTxt[found], "hte\t^_#U740068006500");
    // Six entries: the five built-in English pairs plus the hand-typed one.
    EXPECT_EQ(english->RplcTxt.Count(), 6);
}

// Defaults differ per language. French Flags differ from the others in bit 1 only, and Quotes is 0
// for English and Spanish, 1 for French and 2 for German.
TEST_F(AutocorrectOptionsTest, LanguageSettingsHaveTheirDefaultsAndRanges)
{
    struct Case
    {
        int32_t Language;
        uint32_t Flags;
        uint8_t Quotes;
        int32_t FlagsEntry;
    };
    for (const Case& c :
         { Case { English, 0x7FFFFFFF, 0, -1 }, Case { German, 0x7FFFFFFF, 2, -1 },
           Case { French, 0x7FFFFFFD, 1, 0 }, Case { Spanish, 0x7FFFFFFF, 0, 1 } }) {
        SCOPED_TRACE(c.Language);
        const auto options = Fresh(c.Language);
        EXPECT_EQ(options->Flags, c.Flags);
        EXPECT_EQ(options->Quotes, c.Quotes);
        EXPECT_EQ(options->FlagsEntry, c.FlagsEntry);
        EXPECT_TRUE(options->AllowQuotes);
        EXPECT_TRUE(options->TwoSentSpcs);
        EXPECT_TRUE(options->NonbrSpcs);
    }

    // A stored Quotes of 9 is read as 3, the highest style the quote test uses, while Flags is
    // taken as stored; both then survive a further save and load.
    PutIni("values.ini", "[\\Software\\Pelorind Word Processor\\Autocorrect\\7]\n"
                         "Flags=5\nQuotes=9\nAllowQuotes=0\nTwoSentSpcs=0\nNonbrSpcs=0\n");
    auto german = Load(German, "values.ini");
    EXPECT_EQ(german->Flags, 5u);
    EXPECT_EQ(german->Quotes, 3);
    EXPECT_FALSE(german->AllowQuotes);
    EXPECT_FALSE(german->TwoSentSpcs);
    EXPECT_FALSE(german->NonbrSpcs);
    Save(*german, "values-out.ini");
    const auto reloaded = Load(German, "values-out.ini");
    EXPECT_EQ(reloaded->Flags, 5u);
    EXPECT_EQ(reloaded->Quotes, 3);
    EXPECT_FALSE(reloaded->NonbrSpcs);
}

// Missing separator values give the defaults, and stored ones replace them.
TEST_F(AutocorrectOptionsTest, SeparatorSetsComeFromTheStoreOrTheDefaults)
{
    const auto missing = Fresh(English);
    for (uint8_t c : { '(', '[', '$', '\x84', '\x93', ' ', '\t' })
        EXPECT_TRUE(missing->SepL[c]) << int(c);
    for (uint8_t c : { ')', '!', '?', ',', '\x94', '\xBB' })
        EXPECT_TRUE(missing->SepR[c]) << int(c);
    EXPECT_FALSE(missing->SepL['a']);

    // Stored empty: only the codes up to the space stay; stored text: its separators,
    // with the long dash read into its own code.
    PutIni("sets.ini",
           "[\\Software\\Pelorind Word Processor\\Autocorrect\\9]\nSepL=\nSepR=)a\x97\n");
    const auto stored = Load(English, "sets.ini");
    for (size_t c = 0; c < 256; ++c)
        EXPECT_EQ(stored->SepL[c], c <= ' ' && missing->SepL[c]) << c;
    EXPECT_TRUE(stored->SepR[')']);
    // ')' comes through as stored, while the letter 'a' and the raw byte 151 are not set.
    EXPECT_TRUE(stored->SepR[14]);
    EXPECT_FALSE(stored->SepR['a']);
    EXPECT_FALSE(stored->SepR['!']);
    EXPECT_FALSE(stored->SepR[151]);

    // A set goes through a save and a load unchanged, the space and the dashes included.
    auto edited = Fresh(English);
    // Code 15 is switched on and '$' off, so the round trip is checked against a set that differs
    // from the defaults.
    edited->SepL[15] = true;
    edited->SepL['$'] = false;
    Save(*edited, "sets-out.ini");
    const auto reloaded = Load(English, "sets-out.ini");
    EXPECT_EQ(reloaded->SepL, edited->SepL);
    EXPECT_EQ(reloaded->SepR, edited->SepR);

    // French keeps the exclamation mark away from the word before it.
    EXPECT_FALSE(Fresh(French)->SepR['!']);
    EXPECT_FALSE(Fresh(French)->SepL['$']);
}

// FindReplacement first tries the key as typed and falls back to a key that differs only in case.
// It never matches a prefix or a longer key.
TEST_F(AutocorrectOptionsTest, ASearchPrefersTheKeySpeltExactly)
{
    auto options = Fresh(German);
    options->SetReplacePair("teh", u"the");
    EXPECT_EQ(options->GetReplacePair(options->FindReplacement("Teh")).What, "teh");
    EXPECT_EQ(options->GetReplacePair(options->FindReplacement("TEH")).What, "teh");

    options->SetReplacePair("TEH", u"THE");
    options->SetReplacePair("Teh", u"The");
    options->SetReplacePair("t\xE9h", u"th\u00E9");
    // Once all four spellings exist, each finds its own pair, including the key with an accented
    // letter.
    for (std::string key : { "teh", "Teh", "TEH", "t\xE9h" }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(options->GetReplacePair(options->FindReplacement(key)).What, key);
    }
    // Mixed case with no exact pair lands on any one of the case variants; the test accepts all
    // three.
    const std::string other = options->GetReplacePair(options->FindReplacement("tEh")).What;
    EXPECT_TRUE(other == "teh" || other == "Teh" || other == "TEH") << other;
    EXPECT_EQ(options->FindReplacement("te"), -1);
    EXPECT_EQ(options->FindReplacement("tehs"), -1);

    // Setting a key again replaces its pair only.
    options->SetReplacePair("Teh", u"THE!");
    EXPECT_EQ(options->GetReplacePair(options->FindReplacement("Teh")).With, u"THE!");
    EXPECT_EQ(options->GetReplacePair(options->FindReplacement("teh")).With, u"the");
    // Six entries: the two common pairs plus the four keys added; setting "Teh" a second time
    // replaced its pair in place.
    EXPECT_EQ(options->RplcTxt.Count(), 6);
}

// FirstIndex and LastIndex give the first and last position of the keys that start with a given
// byte. Positions are inclusive, so 'a' spans "acheive" to "adn", and a byte with no key holds
// NoReplacementIndex.
TEST_F(AutocorrectOptionsTest, TheReplacementIndexCoversEachFirstLetter)
{
    auto options = Fresh(English);
    const uint8_t t = 't';
    EXPECT_EQ(options->FirstIndex[t], options->FindReplacement("teh"));
    EXPECT_EQ(options->LastIndex[t], options->FindReplacement("teh"));
    EXPECT_EQ(options->FirstIndex['a'], options->FindReplacement("acheive"));
    EXPECT_EQ(options->LastIndex['a'], options->FindReplacement("adn"));
    EXPECT_EQ(options->FirstIndex['z'], NoReplacementIndex);
    options->ReplacementsChanged = false;
    // Adding "Tihs" widens the range under lowercase 't', so the index groups keys by first letter
    // without regard to case. MaxKeyLength stays at the longest key, 8.
    options->SetReplacePair("Tihs", std::string_view("This"));
    EXPECT_TRUE(options->ReplacementsChanged);
    EXPECT_EQ(options->MaxKeyLength, 8);
    EXPECT_NE(options->FirstIndex[t], options->LastIndex[t]);
}

// Encoding works for code page 1252 and can be applied twice with the same result.
TEST_F(AutocorrectOptionsTest, ReplacementsAreEncodedOnceAndDecodedAsFarAsTheyAreValid)
{
    struct EncodeCase
    {
        std::string Line;
        std::string Entry;
    };
    for (const EncodeCase& c : {
             // An already encoded value passes through unchanged, an empty replacement gives
             // "^_#U" with no digits, and a line without a tab is encoded whole, with no key.
             EncodeCase { "(c)\t\xA9", "(c)\t^_#UA900" },
             EncodeCase { "caf\xE9\tcaf\xE9", "caf\xE9\t^_#U630061006600E900" },
             EncodeCase { "x\t", "x\t^_#U" },
             EncodeCase { "alone", "^_#U61006C006F006E006500" },
             EncodeCase { "x\t^_#U4100", "x\t^_#U4100" },
         }) {
        SCOPED_TRACE(c.Line);
        const std::string once = EncodeReplaceEntry(c.Line, 1252);
        EXPECT_EQ(once, c.Entry);
        EXPECT_EQ(EncodeReplaceEntry(once, 1252), once);
    }

    struct DecodeCase
    {
        std::string Hex;
        std::u16string Text;
    };
    // Decoding reads four-digit groups in either case and stops at the first group that is short
    // or not hexadecimal, keeping what came before it; "41 0" therefore gives nothing.
    for (const DecodeCase& c : {
             DecodeCase { "4100AC20", u"A\u20AC" },
             DecodeCase { "4100ac20", u"A\u20AC" },
             DecodeCase { "410042", u"A" },       // an incomplete group
             DecodeCase { "4100ZZ004300", u"A" }, // a group that is no hexadecimal
             DecodeCase { "41 0", u"" },
         }) {
        SCOPED_TRACE(c.Hex);
        EXPECT_EQ(HexToWideString(c.Hex), c.Text);
    }

    // A stored pair whose value is cut short keeps the raw text in RawWith while With holds only
    // the part that decodes: "6F00" gives "o" and the trailing "64" is dropped.
    auto options = Fresh(German);
    options->RplcTxt.Add("odd\t^_#U6F0064");
    const TReplaceText_Pair pair =
        options->GetReplacePair(options->RplcTxt.IndexOf("odd\t^_#U6F0064"));
    EXPECT_EQ(pair.What, "odd");
    EXPECT_EQ(pair.RawWith, "^_#U6F0064");
    EXPECT_EQ(pair.With, u"o");
}

// FindOrdinalSuffix takes the longest listed number ending that the word's number ends with, and
// only that ending's suffixes count. "111st" ends in "11", which is listed only with "th", so it
// gets 0; "12nd" likewise. "Xth" reads X as 10, whose ending "0" takes "th". Roman numerals count
// up to XXX, so "XXXIIe" and "Ce" get 0. Start is the given offset plus the word length minus the
// suffix: "1st" at 100 starts at 101.
TEST_F(AutocorrectOptionsTest, OrdinalsMatchTheLongestNumberAndRomanNumeralsUpToThirty)
{
    struct Case
    {
        int32_t Language;
        std::string Word;
        int32_t SuffixLength;
    };
    for (const Case& c : {
             Case { English, "1st", 2 },    Case { English, "21ST", 2 },
             Case { English, "111th", 2 },  Case { English, "111st", 0 },
             Case { English, "12nd", 0 },   Case { English, "2nd", 2 },
             Case { English, "Xth", 2 },    Case { English, "st", 0 },
             Case { English, "42", 0 },     Case { French, "XIe", 1 },
             Case { French, "XXXIIe", 0 },  Case { French, "XXXe", 1 },
             Case { French, "Ce", 0 },      Case { French, "XIE", 0 },
             Case { French, "1er", 2 },     Case { French, "2\xE8me", 3 },
             Case { French, "2\xC8ME", 0 }, Case { French, "101e", 1 },
             Case { German, "1st", 0 },
         }) {
        SCOPED_TRACE(c.Word);
        auto options = Fresh(c.Language);
        const TOrdinalSuffix suffix = FindOrdinalSuffix(*options, c.Word, 100);
        EXPECT_EQ(suffix.Length, c.SuffixLength);
        if (c.SuffixLength > 0) {
            EXPECT_EQ(suffix.Start, 100 + static_cast<int32_t>(c.Word.size()) - c.SuffixLength);
        }
    }

    // A word the user wants left alone is no ordinal.
    auto english = Fresh(English);
    // An entry in OtherEx stops the word from being taken as an ordinal even though it is in the
    // English list.
    english->OtherEx.Add("3rd");
    EXPECT_EQ(FindOrdinalSuffix(*english, "3rd", 0).Length, 0);

    // Ordinals of a language without built-in ones are the user's.
    PutIni("ordinals.ini",
           "[\\Software\\Pelorind Word Processor\\Autocorrect\\7\\Ordinals]\nCount=1\n0=1.||2.\n");
    auto german = Load(German, "ordinals.ini");
    EXPECT_EQ(Lines(german->Ordinals), (std::vector<std::string> { "1.", "2." }));
    EXPECT_EQ(FindOrdinalSuffix(*german, "21.", 0).Length, 1);
    german->Ordinals.Add("3.");
    Save(*german, "ordinals-out.ini");
    EXPECT_EQ(Stored(German, "ordinals-out.ini", "Ordinals"), "1.||2.||3.");
}

// SplitOrdinal splits the leading number from the suffix; with Roman set it reads a numeral and
// gives its decimal digits, so "IVe" gives "4". Without Roman a numeral fails, with the whole text
// as suffix. Digits with no suffix fail but still give the number.
TEST_F(AutocorrectOptionsTest, SplitOrdinalReadsDigitsOrRomanNumerals)
{
    struct Case
    {
        std::string Text;
        bool Roman;
        bool Ok;
        std::string Number;
        std::string Suffix;
    };
    for (const Case& c :
         { Case { "21st", false, true, "21", "st" }, Case { "XIe", true, true, "11", "e" },
           Case { "XIe", false, false, "", "XIe" }, Case { "IVe", true, true, "4", "e" },
           Case { "21", false, false, "21", "" }, Case { "", true, false, "", "" } }) {
        SCOPED_TRACE(c.Text);
        const TSplitOrdinal split = SplitOrdinal(c.Text, c.Roman);
        EXPECT_EQ(split.Ok, c.Ok);
        EXPECT_EQ(split.Number, c.Number);
        EXPECT_EQ(split.Suffix, c.Suffix);
    }
}

// The quote style decides which of the byte codes 132, 147, 148, 171 and 187 count as opening or
// closing. Styles 0 and 1 agree, style 2 moves 147 to the closing side and style 3 swaps 171 and
// 187. Brackets are delimiters in every style.
TEST_F(AutocorrectOptionsTest, QuotationMarksFollowTheStyle)
{
    auto options = Fresh(English);
    struct Case
    {
        uint8_t Style;
        std::vector<uint8_t> Opening;
        std::vector<uint8_t> Closing;
    };
    for (const Case& c :
         { Case { 0, { 132, 147, 171 }, { 148, 187 } }, Case { 1, { 132, 147, 171 }, { 148, 187 } },
           Case { 2, { 132, 171 }, { 147, 148, 187 } },
           Case { 3, { 132, 147, 187 }, { 148, 171 } } }) {
        SCOPED_TRACE(c.Style);
        options->Quotes = c.Style;
        for (int ch = 0; ch < 256; ++ch) {
            const auto code = static_cast<uint8_t>(ch);
            const bool opening =
                std::find(c.Opening.begin(), c.Opening.end(), code) != c.Opening.end();
            const bool closing =
                std::find(c.Closing.begin(), c.Closing.end(), code) != c.Closing.end();
            EXPECT_EQ(IsOpeningQuoteChar(*options, code), opening) << ch;
            EXPECT_EQ(IsClosingQuoteChar(*options, code), closing) << ch;
        }
        EXPECT_TRUE(IsOpeningDelimiter(*options, '['));
        EXPECT_TRUE(IsClosingDelimiter(*options, '}'));
        EXPECT_FALSE(IsOpeningDelimiter(*options, ')'));
    }
    // TypographicQuote gives the byte code for a style and its two switches; the four calls pin
    // the results the test relies on.
    EXPECT_EQ(TypographicQuote(2, true, true), 132);
    EXPECT_EQ(TypographicQuote(2, true, false), 147);
    EXPECT_EQ(TypographicQuote(3, true, true), 187);
    EXPECT_EQ(TypographicQuote(1, false, false), 146);
}

// French ligatures follow the case of the letters they replace: all capitals give the capital
// ligature, and a capital followed by a small letter gives it too. The listed exceptions,
// including a conjugated form of "coexister", stay as typed.
TEST_F(AutocorrectOptionsTest, FrenchLigaturesFollowTheirSwitchAndSpareTheExceptions)
{
    auto french = Fresh(French);
    struct Case
    {
        std::string Text;
        std::string Ligated;
    };
    // The separate string literals keep a hex escape from swallowing the letter after it: "\xE6c"
    // would be read as one escape.
    for (const Case& c : {
             Case { "oeuvre", "\x9Cuvre" },
             Case { "OEUVRE", "\x8CUVRE" },
             Case { "Oeuvre", "\x8Cuvre" },
             Case { "moelle", "moelle" },
             Case { "coefficient", "coefficient" },
             Case { "coexister", "coexister" },
             Case { "COEXISTER", "COEXISTER" },
             Case { "coexist\xE2mes", "coexist\xE2mes" },
             Case { "loess", "l\x9Css" },
             Case { "ex aequo", "ex \xE6quo" },
             Case { "Caen\tcaecum", "Caen\tc\xE6"
                                    "cum" },
             Case { "ALGAE", "ALG\xC6" },
         }) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ApplyLigatures(*french, c.Text), c.Ligated);
    }

    // The switch is the first flag, the one its caption sets.
    french->Flags = 0x1000;
    EXPECT_EQ(ApplyLigatures(*french, "oeuvre"), "oeuvre");
    french->Flags = FrenchLigatureFlag;
    EXPECT_EQ(ApplyLigatures(*french, "oeuvre"), "\x9Cuvre");

    // Other languages ligate the words they are given (suggestions for a word typed with
    // a ligature) and know no French exceptions.
    EXPECT_EQ(ApplyLigatures(*Fresh(English), "coexister"), "c\x9Cxister");
}

// RemoveLigatures spells each ligature out in the word's case and returns whether anything
// changed. A lone capital ligature gives a capital and a small letter, and two ligatures in a row
// are both spelt out.
TEST_F(AutocorrectOptionsTest, RemovingLigaturesKeepsTheCaseOfTheWord)
{
    const auto french = Fresh(French);
    struct Case
    {
        std::string Word;
        std::string Plain;
    };
    for (const Case& c : { Case { "\x9Cuvre", "oeuvre" }, Case { "\x8Cuvre", "Oeuvre" },
                           Case { "\x8CUVRE", "OEUVRE" },
                           Case { "c\xE6"
                                  "cum",
                                  "caecum" },
                           Case { "\xC6", "Ae" }, Case { "s\x9C\x9Cur", "soeoeur" } }) {
        SCOPED_TRACE(c.Plain);
        std::string word = c.Word;
        EXPECT_TRUE(RemoveLigatures(*french, word));
        EXPECT_EQ(word, c.Plain);
    }
    std::string plain = "word";
    EXPECT_FALSE(RemoveLigatures(*french, plain));
    EXPECT_EQ(plain, "word");
}

// The copy constructor shares no list or separator set with its source. Assign takes the lists and
// separators of another object, rebuilds the first-letter index so the new key can be found at
// once, and marks the replacements as changed.
TEST_F(AutocorrectOptionsTest, ACopyIsDeepAndAssignRebuildsTheIndex)
{
    const auto original = Fresh(English);
    TAutocorrectLangOptions copy(*original);
    copy.SetReplacePair("zz", u"sleep");
    copy.SepL['a'] = true;
    EXPECT_EQ(original->FindReplacement("zz"), -1);
    EXPECT_FALSE(original->SepL['a']);

    auto target = Fresh(English);
    target->ReplacementsChanged = false;
    target->Assign(copy);
    EXPECT_GE(target->FindReplacement("zz"), 0);
    EXPECT_EQ(target->FirstIndex['z'], target->FindReplacement("zz"));
    EXPECT_TRUE(target->SepL['a']);
    EXPECT_TRUE(target->ReplacementsChanged);
}

// The manager maps every full code of a primary language to one cached object. ReplacementOf gives
// an empty string for "TEH", although FindReplacement on the options would fall back to "teh".
// Asking for French creates its object, so the count rises to 2.
TEST_F(AutocorrectOptionsTest, TheManagerKeepsOneObjectPerPrimaryLanguage)
{
    TAutocorrectLangOptions& us = TAutocorrectManager::GetLangOptions(0x0409);
    TAutocorrectLangOptions& uk = TAutocorrectManager::GetLangOptions(0x0809);
    EXPECT_EQ(&us, &uk);
    EXPECT_EQ(us.Language, English);
    EXPECT_EQ(TAutocorrectManager::LanguageCount(), 1);

    TAutocorrectManager::SetReplacePair(0x0809, u"Teh", u"The \u2192");
    EXPECT_EQ(TAutocorrectManager::ReplacementOf(0x0409, u"Teh"), u"The \u2192");
    EXPECT_EQ(TAutocorrectManager::ReplacementOf(0x0409, u"teh"), u"the");
    EXPECT_EQ(TAutocorrectManager::ReplacementOf(0x0409, u"TEH"), u"");
    EXPECT_EQ(TAutocorrectManager::ReplacementOf(0x040C, u"teh"), u"");
    EXPECT_EQ(TAutocorrectManager::LanguageCount(), 2);
}

TEST_F(AutocorrectOptionsTest, SavingEveryStoredLanguageLoadsThoseNotUsedYet)
{
    // The French pair is written plainly, unencoded, and must come back decoded to UTF-16 after
    // the manager saves it.
    PutIni("user.ini",
           "[\\Software\\Pelorind Word Processor\\Autocorrect\\7]\nQuotes=1\n"
           "[\\Software\\Pelorind Word Processor\\Autocorrect\\12]\nAllowQuotes=1\n"
           "[\\Software\\Pelorind Word Processor\\Autocorrect\\12\\RplcTxt]\nCount=1\n0=ca va\t\xE7"
           "a va\n");
    TAutocorrectManager::GetLangOptions(English).SetReplacePair("wiht", u"with");
    TIniFile source(Ini("user.ini"), IniFileMode::Read);
    {
        TIniFile target(Ini("only-loaded.ini"), IniFileMode::Write);
        target.KeyPrefix = SettingsKeyPrefix;
        // Without a source only the languages already loaded are written, so German and French are
        // neither loaded nor saved.
        TAutocorrectManager::SaveSettings(target, nullptr);
        target.Flush();
    }
    EXPECT_EQ(TAutocorrectManager::LanguageCount(), 1);
    {
        TIniFile target(Ini("all.ini"), IniFileMode::Write);
        target.KeyPrefix = SettingsKeyPrefix;
        // With a source, each language stored there that is not yet loaded is loaded from it
        // first, and then every language is written, raising the count to 3.
        TAutocorrectManager::SaveSettings(target, &source);
        target.Flush();
    }
    EXPECT_EQ(TAutocorrectManager::LanguageCount(), 3);

    const auto german = Load(German, "all.ini");
    EXPECT_EQ(german->Quotes, 1);
    const auto french = Load(French, "all.ini");
    EXPECT_EQ(french->GetReplacePair(french->FindReplacement("ca va")).With, u"\u00E7a va");
    const auto english = Load(English, "all.ini");
    EXPECT_GE(english->FindReplacement("wiht"), 0);
    TIniFile loadedOnly(Ini("only-loaded.ini"), IniFileMode::Read);
    EXPECT_FALSE(loadedOnly.SectionExists(LanguageSection + "7"));
    EXPECT_TRUE(loadedOnly.SectionExists(LanguageSection + "9"));
}

// The options hook writes the languages only while the manager exists. Changes made through
// GetLangOptions before Create are still saved once Create has run, and nothing is written after
// Destroy.
TEST_F(AutocorrectOptionsTest, TheOptionsSaveWritesTheLanguagesOnceTheManagerIsCreated)
{
    TAutocorrectManager::GetLangOptions(English).SetReplacePair("wiht", u"with");
    const auto saveTo = [&](const std::string& name) {
        TIniFile target(Ini(name), IniFileMode::Write);
        target.KeyPrefix = SettingsKeyPrefix;
        GetOptionsHolder().RunHookSave(TSettingsHook::AutoCorrectLists, target);
        target.Flush();
        return Stored(English, name, "RplcTxt");
    };
    EXPECT_EQ(saveTo("before.ini"), "(missing)");
    TAutocorrectManager::Create();
    EXPECT_EQ(saveTo("created.ini"), "wiht\t^_#U7700690074006800");
    TAutocorrectManager::Destroy();
    EXPECT_EQ(saveTo("destroyed.ini"), "(missing)");
}

// Sentence detection asks the CapSentEx list of the word's primary language, and only while the
// manager exists. The match ignores case but needs the period, German has no list of its own, and
// INT32_MIN finds nothing.
TEST_F(AutocorrectOptionsTest, SentenceDetectionAsksTheDontCapitalizeList)
{
    EXPECT_FALSE(IsListedAbbreviation(0x0409, u"Dr."));
    TAutocorrectManager::Create();
    struct Case
    {
        int32_t Language;
        std::u16string Word;
        bool Listed;
    };
    for (const Case& c : { Case { 0x0409, u"Dr.", true }, Case { 0x0809, u"dr.", true },
                           Case { 0x0409, u"Smith.", false }, Case { 0x0409, u"Dr", false },
                           Case { 0x0407, u"Dr.", false }, Case { INT32_MIN, u"Dr.", false } }) {
        SCOPED_TRACE(c.Language);
        EXPECT_EQ(IsListedAbbreviation(c.Language, c.Word), c.Listed);
    }
    TAutocorrectManager::Destroy();
    EXPECT_FALSE(IsListedAbbreviation(0x0409, u"Dr."));
}

// A spellchecker set up with no lexicons still builds the AutoCorrect word lexicon from CapSentEx
// and OtherEx. The expected list leaves out "a.m. b" and "J/(kg.K)".
TEST_F(AutocorrectOptionsTest, TheSpellcheckerAcceptsTheExceptionWordsThatAreWords)
{
    const std::string folder = Dir.Path().string() + "/";
    WriteFileAtomically(folder + "test.ozc",
                        "[General]\r\nLanguage=1033\r\n[Fixed Lexicons]\r\nCount=0\r\n"
                        "[Editable Lexicons]\r\nCount=0\r\n");
    TLexiconRegistry registry;
    TSpellchecker checker(folder + "test.ozc", folder, registry);
    ASSERT_TRUE(checker.Initialize());
    ASSERT_NE(checker.AutocorrectWordsLexicon, nullptr);
    EXPECT_EQ(Lines(checker.AutocorrectWordsLexicon->Words),
              (std::vector<std::string> { "Dr.", "etc.", "GHz", "KIt", "Mr.", "well-known." }));
    checker.Uninitialize();
}

} // namespace
