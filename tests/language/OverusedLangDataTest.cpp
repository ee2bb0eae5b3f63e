// The overused-words data of a language: its built-in groups and their cache file, the
// user's groups and their merging, and the user's lists in the settings.

#include "language/OverusedLangData.h"

#include "OverusedLangDataFixture.h"
#include "foundation/IniFile.h"
#include "foundation/OptionKeys.h"
#include "foundation/OptionLists.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Resources.h"
#include "platform/Files.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// Primary language number of EnglishUS: 1033 is 0x409, whose low ten bits give 9. This is why
// loading for EnglishUS yields LangId English.
constexpr int32_t English = 9;
constexpr int32_t EnglishUS = 1033;

// Stops at the first zero byte, since a resource may carry trailing padding; a missing resource
// gives an empty string.
std::string ResourceText(const char* name)
{
    const auto data = LoadResourceData(name, "TXT");
    if (!data)
        return {};
    const std::string text(data->begin(), data->end());
    return text.substr(0, text.find('\0'));
}

// Newlines plus one, so "a\nb" counts 2 and an empty text counts 1, matching one loaded group per
// resource line.
size_t LineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// Writes the low byte first: value 0x01020304 at width 4 appends 04 03 02 01; a narrower width
// drops the high bytes.
void Append(std::string& out, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A cache as the program writes it, of the lines given: each word indexed under its line,
// in the order given (callers give sorted words).
std::string CacheContent(uint32_t checksum, const std::vector<std::string>& lines,
                         const std::vector<std::pair<std::string, uint32_t>>& entries)
{
    std::string data;
    Append(data, checksum, 4);
    Append(data, static_cast<uint32_t>(lines.size()), 4);
    for (const std::string& line : lines) {
        Append(data, static_cast<uint32_t>(line.size()), 2);
        data += line;
    }
    Append(data, static_cast<uint32_t>(entries.size()), 4);
    for (const auto& [word, group] : entries) {
        Append(data, static_cast<uint32_t>(word.size()), 1);
        data += word;
        Append(data, group, 4);
    }
    return data;
}

std::string Packed(const std::string& data)
{
    // compressBound gives the worst-case size; the buffer is then shrunk to what zlib actually
    // wrote.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 6);
    packed.resize(size);
    return packed;
}

std::string Unpacked(const std::string& packed)
{
    // A 64 MiB output buffer; uncompress reports an error when the data does not fit, and every
    // failure yields an empty string.
    std::string data(64u << 20, '\0');
    uLongf size = data.size();
    if (uncompress(reinterpret_cast<Bytef*>(data.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK)
        return {};
    data.resize(size);
    return data;
}

uint32_t Checksum(const std::string& text)
{
    // crc32 seeded with 0, computed over the resource text.
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

std::vector<int32_t> GroupsOf(const TLangStringList& index, std::string_view word)
{
    std::vector<int32_t> groups;
    // The index is sorted, so all entries equal to the word form one run [First, End) whose
    // objects are their group numbers.
    const TLangStringList::TRun run = index.FindEqualRun(word);
    for (int32_t i = run.First; i < run.End; ++i)
        groups.push_back(index.Object(i));
    return groups;
}

class OverusedLangDataTest : public OverusedLangDataFixture
{
protected:
    // Cache file for primary language 9 in the program's common data folder.
    std::string CacheFile() const { return GetProgramFolder(0) + "infl9.tmp"; }

    // Read once per test object; empty when the build has no word groups, which the skip macro
    // catches first.
    const std::string Resource = ResourceText("INFLECTEDFORMS_9");
};

TEST_F(OverusedLangDataTest, FirstUseWritesTheCacheAndTheNextRunReadsIt)
{
    SKIP_WITHOUT_WORD_GROUPS();
    const TOverusedWords_LangData& data = GetOverusedLangData(EnglishUS);
    EXPECT_EQ(data.LangId, English);
    // Any language with the same primary number shares one data object.
    EXPECT_EQ(&GetOverusedLangData(English), &data) << "one object per primary language";
    EXPECT_EQ(static_cast<size_t>(data.InflectedGroups.Count()), LineCount(Resource));
    ASSERT_TRUE(std::filesystem::exists(CacheFile()));
    EXPECT_TRUE(data.ShareGroup("went", "GONE", data.InflectedIndex));
    EXPECT_FALSE(data.HomophoneIndex.IsEmpty());

    // The cache holds the resource's checksum and the groups as loaded.
    const std::string cache = Unpacked(ReadWholeFile(CacheFile()));
    ASSERT_GE(cache.size(), 8u);
    uint32_t stored = 0;
    // Reassembles the little-endian checksum written first in the cache.
    for (int i = 3; i >= 0; --i)
        stored = (stored << 8) | static_cast<uint8_t>(cache[static_cast<size_t>(i)]);
    EXPECT_EQ(stored, Checksum(Resource));

    // A sound cache of the present resource is read instead of the resource.
    WriteFileAtomically(CacheFile(), Packed(CacheContent(Checksum(Resource), { "go,went,wended" },
                                                         { { "go", 0 }, { "wended", 0 } })));
    ResetOverusedLangData();
    const TOverusedWords_LangData& again = GetOverusedLangData(EnglishUS);
    ASSERT_EQ(again.InflectedGroups.Count(), 1);
    EXPECT_EQ(again.InflectedGroups[0], "go,went,wended");
    // "Wended" matches the cached "wended", so index lookups ignore case.
    EXPECT_TRUE(again.ShareGroup("Wended", "go", again.InflectedIndex));
}

TEST_F(OverusedLangDataTest, AnUnsoundOrOutdatedCacheIsMadeAgainFromTheResource)
{
    SKIP_WITHOUT_WORD_GROUPS();
    const uint32_t checksum = Checksum(Resource);
    const std::string sound = Packed(CacheContent(checksum, { "go,went" }, { { "go", 0 } }));
    std::string tooLarge = CacheContent(checksum, { "go" }, { { "go", 0 } });
    // Twenty MiB of padding packs into a small file that inflates past the loader's cap.
    tooLarge.resize(20u << 20, 'x');
    const struct
    {
        const char* Case;
        std::string File;
    } cases[] = {
        { "not zlib", "this is no cache" },
        { "cut short", sound.substr(0, sound.size() / 2) },
        { "old cache without checksum", Packed(CacheContent(0, { "go" }, { { "go", 0 } })) },
        { "another resource", Packed(CacheContent(checksum + 1, { "go" }, { { "go", 0 } })) },
        { "group count beyond the data", Packed(CacheContent(checksum, {}, {}).substr(0, 4) +
                                                std::string("\xff\xff\xff\x7f", 4)) },
        { "group number beyond the lines",
          Packed(CacheContent(checksum, { "go" }, { { "go", 1 } })) },
        { "line length beyond the data",
          Packed(CacheContent(checksum, { "go" }, { { "go", 0 } }).substr(0, 9)) },
        { "bytes after the index",
          Packed(CacheContent(checksum, { "go" }, { { "go", 0 } }) + "x") },
        { "no index", Packed(CacheContent(checksum, { "go" }, {})) },
        { "inflates beyond the cap", Packed(tooLarge) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        WriteFileAtomically(CacheFile(), c.File);
        TLangStringList index(English);
        const TLangStringList groups = LoadWordGroups(index, "INFLECTEDFORMS_9", "infl9.tmp");
        EXPECT_EQ(static_cast<size_t>(groups.Count()), LineCount(Resource));
        // Each group holds several words, so the word index has more entries than there are
        // groups.
        EXPECT_GT(index.Count(), groups.Count());
        // Made again, sound and of this resource: the next load takes it as it is.
        TLangStringList reread(English);
        EXPECT_EQ(LoadWordGroups(reread, "INFLECTEDFORMS_9", "infl9.tmp").Count(), groups.Count());
        // The rewritten cache begins with the present resource's checksum.
        EXPECT_EQ(Unpacked(ReadWholeFile(CacheFile())).substr(0, 4),
                  CacheContent(checksum, {}, {}).substr(0, 4));
    }
}

TEST_F(OverusedLangDataTest, ALanguageWithoutResourcesHasOnlyItsUserData)
{
    // A language with no built-in groups still gets an object, keyed by its primary number 7.
    TOverusedWords_LangData& german = GetOverusedLangData(1031);
    EXPECT_EQ(german.LangId, 7);
    EXPECT_TRUE(german.InflectedGroups.IsEmpty());
    EXPECT_TRUE(german.IgnorePairs.IsEmpty());
    // With no resource, no cache file is written.
    EXPECT_FALSE(std::filesystem::exists(GetProgramFolder(0) + "infl7.tmp"));
    german.UserInflectedGroups.SetText("Haus,H\xe4user");
    german.BuildGroupIndex();
    // Matching ignores case outside ASCII too.
    EXPECT_TRUE(german.ShareGroup("haus", "H\xc4USER", german.UserInflectedIndex));
}

TEST_F(OverusedLangDataTest, UserGroupsSharingAWordBecomeOne)
{
    TOverusedWords_LangData data(English);
    data.UserInflectedGroups.SetText("go,went\r\ncat,cats\r\ngo,gone\r\ndog,dogs\r\ncats,kitten");
    data.UserHomophoneGroups.SetText("to,too\r\ntoo,two");
    data.BuildGroupIndex();
    EXPECT_EQ(data.UserInflectedGroups.Text(),
              "go,went,go,gone\r\ncat,cats,cats,kitten\r\ndog,dogs");
    const TLangStringList& index = data.UserInflectedIndex;
    // A word repeated within a merged group is indexed once.
    EXPECT_EQ(GroupsOf(index, "go"), std::vector<int32_t> { 0 }) << "go keeps its first entry";
    EXPECT_EQ(GroupsOf(index, "gone"), std::vector<int32_t> { 0 });
    EXPECT_EQ(GroupsOf(index, "kitten"), std::vector<int32_t> { 1 });
    EXPECT_EQ(GroupsOf(index, "dogs"), std::vector<int32_t> { 2 }) << "numbered after the merge";
    EXPECT_TRUE(data.ShareGroup("went", "gone", index));
    EXPECT_FALSE(data.ShareGroup("went", "dog", index));

    // Homophone groups are indexed as written: "too" stands in both.
    EXPECT_EQ(data.UserHomophoneGroups.Count(), 2);
    // Homophone groups are not merged, so "too" is indexed under both groups and "to" and "two"
    // share none.
    EXPECT_EQ(GroupsOf(data.UserHomophoneIndex, "too"), (std::vector<int32_t> { 0, 1 }));
    EXPECT_TRUE(data.ShareGroup("to", "too", data.UserHomophoneIndex));
    EXPECT_TRUE(data.ShareGroup("two", "TOO", data.UserHomophoneIndex));
    EXPECT_FALSE(data.ShareGroup("to", "two", data.UserHomophoneIndex));
}

TEST_F(OverusedLangDataTest, InflectedFormsOfEveryGroupOfAWord)
{
    TOverusedWords_LangData data(English);
    data.UserInflectedGroups.SetText("saw,sawed,sawing\r\nsee,saw,seen");
    data.BuildGroupIndex();
    TLangStringList forms(English);
    // Adds every word of every group holding the word, matched without case, in group order, each
    // tagged with the number given.
    data.AddInflectedForms("SAW", 7, forms, data.UserInflectedIndex, data.UserInflectedGroups);
    EXPECT_EQ(forms.Text(), "saw\r\nsawed\r\nsawing\r\nsee\r\nsaw\r\nseen");
    EXPECT_EQ(forms.Object(0), 7);
    forms.Clear();
    data.AddInflectedForms("unknown", 7, forms, data.UserInflectedIndex, data.UserInflectedGroups);
    EXPECT_TRUE(forms.IsEmpty());
    // The literal is split because "\xdfe" would be read as one hex escape.
    EXPECT_TRUE(data.SameWord("Stra\xdf"
                              "e",
                              "STRA\xdf"
                              "E"));
    // SameWord ignores case only; it does not match inflections.
    EXPECT_FALSE(data.SameWord("go", "goes"));
}

TEST_F(OverusedLangDataTest, OnlyChangedLanguagesAreSaved)
{
    TOverusedWords_LangData& english = GetOverusedLangData(EnglishUS);
    TOverusedWords_LangData& french = GetOverusedLangData(1036);
    EXPECT_EQ(english.IgnorePairs.Count(), 7);
    int32_t at = 0;
    EXPECT_TRUE(english.IgnorePairs.Find("the,the", at));
    TOverusedWordsOptions& options = GetOptions().OverusedWords;
    StoreOverusedLangData(options);
    // Untouched defaults are not stored, so LangData stays empty.
    EXPECT_TRUE(options.LangData.empty()) << "the default pairs are no user data";

    french.UnwantedWords.Add("tr\xe8s");
    english.IgnorePairs.Delete(0);
    StoreOverusedLangData(options);
    // Only the two changed languages are stored, English first.
    ASSERT_EQ(options.LangData.size(), 2u);
    EXPECT_EQ(options.LangData[0].LangId, English);
    // Lists[2] holds the ignore pairs: six left after deleting the first, each line ending in
    // CRLF.
    EXPECT_EQ(options.LangData[0].Lists[2],
              "a,an\r\nan,an\r\nas,as\r\nof,of\r\nthe,the\r\nto,to\r\n");
    EXPECT_EQ(options.LangData[1].Lists[3], "tr\xe8s\r\n");

    // The options' save gathers them too, and the next run reads them back.
    const std::string ini = Folders.Root().File("settings.ini");
    english.UserInflectedGroups.SetText("go,went");
    {
        TIniFile store(ini, IniFileMode::Write);
        // Saving the whole options holder stores the language data too, including the user groups
        // set just before.
        GetOptionsHolder().SaveTo(store);
    }
    // Reset drops all loaded languages, so what follows comes only from the file.
    Reset();
    {
        TIniFile store(ini, IniFileMode::Read);
        store.KeyPrefix = SettingsKeyPrefix;
        LoadOverusedWordsSection(store, GetOptions());
    }
    const TOverusedWords_LangData& reread = GetOverusedLangData(EnglishUS);
    EXPECT_EQ(reread.UserInflectedGroups.Text(), "go,went");
    EXPECT_EQ(reread.IgnorePairs.Count(), 6);
    // The built-in default text stays attached after reloading, even though the list itself was
    // changed.
    EXPECT_EQ(reread.DefaultIgnoreText, EnglishDefaultIgnorePairs);
    EXPECT_EQ(GetOverusedLangData(1036).UnwantedWords.Text(), "tr\xe8s");
}

TEST_F(OverusedLangDataTest, EmptiedDefaultPairsStayEmpty)
{
    // Clearing every default pair must be stored as user data, or the next load would refill the
    // defaults.
    GetOverusedLangData(EnglishUS).IgnorePairs.Clear();
    const std::string ini = Folders.Root().File("settings.ini");
    {
        TIniFile store(ini, IniFileMode::Write);
        GetOptionsHolder().SaveTo(store);
    }
    Reset();
    {
        TIniFile store(ini, IniFileMode::Read);
        store.KeyPrefix = SettingsKeyPrefix;
        LoadOverusedWordsSection(store, GetOptions());
    }
    EXPECT_TRUE(GetOverusedLangData(EnglishUS).IgnorePairs.IsEmpty());
}

TEST_F(OverusedLangDataTest, FlagsOverrideTheOlderKeys)
{
    const std::string ini = Folders.Root().File("flags.ini");
    // Writes the given keys into the OverusedWords section and reads them into fresh options. It
    // then deletes the file, so each call starts clean.
    const auto load = [&](const std::function<void(TIniFile&)>& write) {
        {
            TIniFile store(ini, IniFileMode::Write);
            store.KeyPrefix = SettingsKeyPrefix;
            store.OpenSection("OverusedWords");
            write(store);
        }
        TIniFile store(ini, IniFileMode::Read);
        store.KeyPrefix = SettingsKeyPrefix;
        TOptions options;
        LoadOverusedWordsSection(store, options);
        std::filesystem::remove(ini);
        return options.OverusedWords.Flags;
    };
    // With no keys the flags take their default.
    EXPECT_EQ(load([](TIniFile&) {}), 0x5B);
    EXPECT_EQ(load([](TIniFile& s) {
                  // A Flags key wins over the older per-report keys.
                  s.WriteInteger("Flags", 0);
                  s.WriteBool("ReportInflected", true);
              }),
              0);
    // Without Flags, the older keys adjust the default: ReportInflected false takes its bit away
    // and ReportNumerals true adds its bit.
    EXPECT_EQ(load([](TIniFile& s) {
                  s.WriteBool("ReportInflected", false);
                  s.WriteBool("ReportNumerals", true);
              }),
              0x5B - TOverusedWordsOptions::owReportInflected +
                  TOverusedWordsOptions::owReportNumerals);
}

} // namespace
