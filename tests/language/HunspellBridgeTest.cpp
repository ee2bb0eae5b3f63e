/*
 * Tests THunspellDictionary against small dictionaries written into temporary folders and against
 * the system English one. Each .aff names the dictionary's character set with SET. Spell and
 * Suggest take and return words in a Windows code page, so the dictionary converts between the
 * two. THunspellLibrary loads the engine library once for every dictionary that shares it and
 * counts loads and open handles; the tests check those counts after opening, releasing, reopening
 * and failing. Failures come back as TOpenResult values: BadDictionary for unusable files or an
 * unknown set, and NoEngine when the library or its entry points are absent.
 */
#include "language/HunspellBridge.h"

#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using TOpenResult = THunspellDictionary::TOpenResult;

// Name of the engine library given to THunspellLibrary in the tests that count loads and handles.
constexpr const char* EngineLibrary = "libhunspell-1.7.so.0";

struct TDictionaryFiles
{
    std::string Aff;
    std::string Dic;
};

// Writes a dictionary of the given words (bytes in the dictionary's character set).
TDictionaryFiles WriteDictionary(const TempDir& folder, const std::string& name,
                                 const std::string& aff, const std::vector<std::string>& words)
{
    // The .dic file starts with the word count on its own line, followed by one word per line;
    // words are written unchanged, so they must already be in the SET named in aff.
    TDictionaryFiles files{folder.File(name + ".aff"), folder.File(name + ".dic")};
    std::string dic = std::to_string(words.size()) + "\n";
    for (const std::string& word : words)
        dic += word + "\n";
    WriteFileAtomically(files.Aff, aff);
    WriteFileAtomically(files.Dic, dic);
    return files;
}

bool Contains(const std::vector<std::string>& list, const std::string& word)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

TEST(HunspellBridge, WordsTravelInTheDictionarysCharacterSet)
{
    struct TCase
    {
        const char* Charset;
        std::string StoredWord;  // in the dictionary's character set
        int32_t CodePage;        // the language's code page
        std::string Word;        // the same word in that code page
        std::string Misspelling; // in that code page
    };
    // Each case gives the word once as stored and once as the program sends it; in the KOI8-R case
    // the two byte strings differ and still match after conversion.
    const TCase cases[] = {
        {"ISO8859-1", "caf\xE9", 1252, "caf\xE9", "caff\xE9"},
        {"UTF-8", "caf\xC3\xA9", 1252, "caf\xE9", "cafe"},
        {"microsoft-cp1252", "na\xEFve", 1252, "na\xEFve", "naive"},
        // "дом" (house): KOI8-R in the dictionary, windows-1251 in the program.
        {"KOI8-R", "\xC4\xCF\xCD", 1251, "\xE4\xEE\xEC", "\xE4\xEE\xEC\xEC"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Charset);
        TempDir folder;
        const TDictionaryFiles files =
            WriteDictionary(folder, "xx", std::string("SET ") + c.Charset + "\n", {c.StoredWord});
        THunspellDictionary dictionary;
        ASSERT_EQ(dictionary.Create(files.Aff, files.Dic, c.CodePage), TOpenResult::Opened);
        EXPECT_EQ(dictionary.Charset(), c.Charset);
        EXPECT_TRUE(dictionary.Spell(c.Word));
        EXPECT_FALSE(dictionary.Spell(c.Misspelling));
        // An empty word is never reported as correct.
        EXPECT_FALSE(dictionary.Spell(""));
    }
}

TEST(HunspellBridge, WordsTheCharacterSetCannotHoldAreMisspelt)
{
    TempDir folder;
    const TDictionaryFiles files = WriteDictionary(folder, "xx", "SET ISO8859-1\n", {"oeuvre"});
    THunspellDictionary dictionary;
    ASSERT_EQ(dictionary.Create(files.Aff, files.Dic, 1252), TOpenResult::Opened);
    EXPECT_TRUE(dictionary.Spell("oeuvre"));
    // "œuvre": 1252 has "œ" at 0x9C, Latin-1 has no such letter; it must not reach the
    // engine as a substitute.
    EXPECT_FALSE(dictionary.Spell("\x9Cuvre"));
    std::vector<std::string> suggestions;
    dictionary.Suggest("\x9Cuvre", suggestions);
    // A word that cannot be converted gets no suggestions either.
    EXPECT_TRUE(suggestions.empty());
}

TEST(HunspellBridge, SuggestionsComeBackInTheCodePage)
{
    TempDir folder;
    // "café" and "cafē": windows-1252 holds the first only.
    const TDictionaryFiles files = WriteDictionary(
        folder, "xx", "SET UTF-8\nTRY \xC3\xA9\xC4\x93\n", {"caf\xC3\xA9", "caf\xC4\x93"});
    THunspellDictionary dictionary;
    ASSERT_EQ(dictionary.Create(files.Aff, files.Dic, 1252), TOpenResult::Opened);
    // Suggest appends to the vector rather than clearing it, so "kept" must stay first.
    std::vector<std::string> suggestions{"kept"};
    dictionary.Suggest("cafe", suggestions);
    ASSERT_GE(suggestions.size(), 2u);
    EXPECT_EQ(suggestions.front(), "kept");
    EXPECT_TRUE(Contains(suggestions, "caf\xE9"));
    // A suggestion the code page cannot hold is dropped, never returned with a question mark in
    // place of the letter.
    for (const std::string& suggestion : suggestions)
        EXPECT_EQ(suggestion.find('?'), std::string::npos) << suggestion;
}

TEST(HunspellBridge, SystemEnglishDictionary)
{
    // Reads the en_US dictionary from the system hunspell folder, so this test needs that
    // dictionary installed.
    THunspellDictionary dictionary;
    ASSERT_EQ(dictionary.Create("/usr/share/hunspell/en_US.aff", "/usr/share/hunspell/en_US.dic",
                                1252),
              TOpenResult::Opened);
    EXPECT_TRUE(dictionary.Spell("color"));
    EXPECT_FALSE(dictionary.Spell("colour"));
    // The system dictionary is UTF-8, while the program uses code page 1252.
    EXPECT_EQ(dictionary.Charset(), "UTF-8");
    // Words of a dictionary with affixes: "cafe/SM" gives the plural.
    EXPECT_TRUE(dictionary.Spell("cafes"));
    std::vector<std::string> suggestions;
    dictionary.Suggest("colour", suggestions);
    EXPECT_TRUE(Contains(suggestions, "color"));
}

TEST(HunspellBridge, DictionariesShareOneLoadOfTheLibrary)
{
    THunspellLibrary library(EngineLibrary);
    TempDir first;
    TempDir second;
    const TDictionaryFiles one = WriteDictionary(first, "aa", "SET UTF-8\n", {"alpha"});
    const TDictionaryFiles two = WriteDictionary(second, "bb", "SET UTF-8\n", {"beta"});
    THunspellDictionary a(library);
    THunspellDictionary b(library);
    ASSERT_EQ(a.Create(one.Aff, one.Dic, 1252), TOpenResult::Opened);
    ASSERT_EQ(b.Create(two.Aff, two.Dic, 1252), TOpenResult::Opened);
    // Two dictionaries opened through one THunspellLibrary load it once and hold two handles.
    EXPECT_EQ(library.LoadCount(), 1);
    EXPECT_EQ(library.OpenDictionaries(), 2);
    EXPECT_TRUE(a.Spell("alpha"));
    EXPECT_FALSE(a.Spell("beta"));
    EXPECT_TRUE(b.Spell("beta"));

    // Releasing and creating again gives a fresh handle; the library stays loaded.
    a.Release();
    EXPECT_FALSE(a.IsOpen());
    // A released dictionary spells nothing.
    EXPECT_FALSE(a.Spell("alpha"));
    EXPECT_EQ(library.OpenDictionaries(), 1);
    EXPECT_TRUE(library.IsLoaded());
    ASSERT_EQ(a.Create(two.Aff, two.Dic, 1252), TOpenResult::Opened);
    EXPECT_TRUE(a.Spell("beta"));
    EXPECT_FALSE(a.Spell("alpha"));
    // Creating over an open dictionary releases the old handle.
    ASSERT_EQ(a.Create(one.Aff, one.Dic, 1252), TOpenResult::Opened);
    // The count stays at 2 because a's old handle was released before the new one opened.
    EXPECT_EQ(library.OpenDictionaries(), 2);
    EXPECT_EQ(library.LoadCount(), 1);
}

TEST(HunspellBridge, UnusableDictionaryFilesFailCleanly)
{
    TempDir folder;
    const TDictionaryFiles good = WriteDictionary(folder, "good", "SET UTF-8\n", {"word"});
    WriteFileAtomically(folder.File("empty.aff"), "");
    WriteFileAtomically(folder.File("empty.dic"), "");
    // A directory with a .dic name is a path that exists but cannot be read as a file.
    std::filesystem::create_directory(folder.File("folder.dic"));
    const struct
    {
        std::string Aff;
        std::string Dic;
    } cases[] = {
        {folder.File("missing.aff"), good.Dic},
        {good.Aff, folder.File("missing.dic")},
        {folder.File("empty.aff"), good.Dic},
        {good.Aff, folder.File("empty.dic")},
        {good.Aff, folder.File("folder.dic")},
        {"", ""},
    };
    THunspellLibrary library(EngineLibrary);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Aff + " " + c.Dic);
        THunspellDictionary dictionary(library);
        // Each unusable pair, including two empty paths, gives BadDictionary and leaves the
        // dictionary closed, spelling nothing and suggesting nothing.
        EXPECT_EQ(dictionary.Create(c.Aff, c.Dic, 1252), TOpenResult::BadDictionary);
        EXPECT_FALSE(dictionary.IsOpen());
        EXPECT_FALSE(dictionary.Spell("word"));
        std::vector<std::string> suggestions;
        dictionary.Suggest("wrod", suggestions);
        EXPECT_TRUE(suggestions.empty());
    }
    // No failed Create leaves a handle counted as open.
    EXPECT_EQ(library.OpenDictionaries(), 0);
}

TEST(HunspellBridge, ACharacterSetWithoutConverterFails)
{
    TempDir folder;
    const TDictionaryFiles files =
        WriteDictionary(folder, "xx", "SET NO-SUCH-CHARSET\n", {"word"});
    THunspellLibrary library(EngineLibrary);
    THunspellDictionary dictionary(library);
    // An unknown SET name is reported as a bad dictionary, not as a missing engine, and it opens
    // no handle.
    EXPECT_EQ(dictionary.Create(files.Aff, files.Dic, 1252), TOpenResult::BadDictionary);
    EXPECT_EQ(library.OpenDictionaries(), 0);
}

TEST(HunspellBridge, WithoutTheLibraryThereIsNoEngine)
{
    TempDir folder;
    const TDictionaryFiles files = WriteDictionary(folder, "xx", "SET UTF-8\n", {"word"});
    // A library that is absent, and one that loads but lacks the engine's entry points.
    for (const char* name : {"libpelorind-no-such-engine.so.0", "libz.so.1"}) {
        SCOPED_TRACE(name);
        // libz.so.1 loads but lacks the engine's functions, so the library must count as not
        // loaded, with a load count of 0.
        THunspellLibrary library(name);
        THunspellDictionary dictionary(library);
        EXPECT_EQ(dictionary.Create(files.Aff, files.Dic, 1252), TOpenResult::NoEngine);
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_EQ(library.LoadCount(), 0);
        EXPECT_FALSE(dictionary.Spell("word"));
        // Asked again, it tries again and still answers the same.
        EXPECT_EQ(dictionary.Create(files.Aff, files.Dic, 1252), TOpenResult::NoEngine);
    }
}

} // namespace
