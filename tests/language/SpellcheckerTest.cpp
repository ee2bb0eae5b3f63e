/*
 * Tests TSpellchecker, which reads its description, takes the fixed and editable lexicons it lists
 * through a shared TLexiconRegistry, and keeps in-memory ignore and autocorrect lexicons after
 * them. Initialize builds LexiconsInUse in search order, Reload rebuilds it while keeping ignored
 * words, and Uninitialize releases the engine and the references. The fixture writes descriptions
 * and word tables into a temporary folder, and Prompts lets a test answer the question asked about
 * an unreadable dictionary. A changed checker writes its typed-word cache back when it is
 * destroyed.
 */
#include "language/Spellchecker.h"

#include "foundation/CodePages.h"
#include "language/LanguageCollation.h"
#include "language/RoduzIdodCache.h"
#include "platform/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

constexpr int32_t EnglishUS = 1033;

class SpellcheckerTest : public ::testing::Test
{
protected:
    std::string Folder() const { return Dir.Path().string() + "/"; }
    std::string Path(const std::string& name) const { return Folder() + name; }
    void Put(const std::string& name, std::string_view bytes) const { WriteFileAtomically(Path(name), bytes); }
    // Words are sorted with SortForWordTable using the US English collator, whose case-switch
    // table is then encoded with them, whatever language the description names.
    void PutTable(const std::string& name, std::vector<std::string> words) const
    {
        const TLocaleCollator& collator = LanguageCollator(EnglishUS);
        SortForWordTable(words, collator);
        Put(name, EncodeWordTable(words, EnglishUS, false, collator.CaseSwitchTable()));
    }
    // Every call overwrites the same test.ozc, so all checkers a test makes share that one
    // description path.
    std::unique_ptr<TSpellchecker> Make(std::string_view description)
    {
        Put("test.ozc", description);
        return std::make_unique<TSpellchecker>(Path("test.ozc"), Folder(), Registry);
    }
    // Each lexicon is reduced to the text after the last '/', or to "(memory)" when it has no file
    // name, as with the ignore and autocorrect lexicons, so the search order compares as a plain
    // list.
    static std::vector<std::string> FilesInUse(const TSpellchecker& checker)
    {
        std::vector<std::string> names;
        for (const TSpellcheckLexicon* lexicon : checker.LexiconsInUse)
            names.push_back(lexicon->FileName.empty() ? "(memory)" : lexicon->FileName.substr(lexicon->FileName.rfind('/') + 1));
        return names;
    }

    TempDir Dir;
    TLexiconRegistry Registry;
};

// one.tlx is listed as a Windows path; it resolves to one.tlx in the test folder.
constexpr std::string_view EnglishDescription = "[General]\r\nLanguage=1033\r\n"
                                                "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=listed.zlx\r\n"
                                                "[Editable Lexicons]\r\nCount=2\r\nLexicon1=C:\\x\\one.tlx\r\n"
                                                "Lexicon2=two.tlx\r\n";

TEST_F(SpellcheckerTest, LexiconsLoadInSearchOrderAndAreReleasedOnce)
{
    PutTable("english.zlx", { "apple", "colour" });
    PutTable("us.zlx", { "color" });
    PutTable("listed.zlx", { "other" });
    Put("one.tlx", "mine\r\n");
    Put("two.tlx", "a phrase of five spaces here\r\n");
    auto checker = Make(EnglishDescription);
    ASSERT_TRUE(checker->Initialize());
    // The default tables of the language replace the listed one; lists load last first.
    EXPECT_EQ(FilesInUse(*checker), (std::vector<std::string> { "us.zlx", "english.zlx", "two.tlx", "one.tlx",
                                                                 "(memory)", "(memory)" }));
    EXPECT_EQ(checker->IgnoreAllLexicon, checker->LexiconsInUse[4]);
    EXPECT_EQ(checker->AutocorrectWordsLexicon, checker->LexiconsInUse[5]);
    EXPECT_EQ(checker->EditableLexicons[0].Lexicon->FileName, Path("one.tlx"));
    // MaxPhraseSpaces is the largest number of spaces in any entry: "a phrase of five spaces here"
    // has five.
    EXPECT_EQ(checker->MaxPhraseSpaces, 5);
    // Only the four file lexicons are registered; the two in-memory ones are not.
    EXPECT_EQ(Registry.Count(), 4);
    // A second initialisation releases the first one's references.
    ASSERT_TRUE(checker->Initialize());
    // A RefCount of 1 rather than 2 shows that the first set of references was released before the
    // second was taken.
    EXPECT_EQ(checker->FixedLexicons[0].Lexicon->RefCount, 1);
    checker.reset();
    // Destroying the checker drops the last references, and the registry empties.
    EXPECT_EQ(Registry.Count(), 0);
}

TEST_F(SpellcheckerTest, IgnoredWordsSurviveAReload)
{
    Put("one.tlx", "mine\r\n");
    auto checker = Make("[General]\r\nLanguage=1031\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=one.tlx\r\n");
    ASSERT_TRUE(checker->Initialize());
    checker->IgnoreAllLexicon->AddWord("Zwiebelkuchen");
    // one.tlx changes on disk after Initialize. Reload rereads it, giving two words, while the
    // ignore list keeps its word and stays last in search order.
    Put("one.tlx", "mine\r\nyours\r\n");
    ASSERT_TRUE(checker->Reload());
    ASSERT_EQ(checker->LexiconsInUse.back(), checker->IgnoreAllLexicon);
    // The lowercase form finds the word that was added capitalised.
    EXPECT_FALSE(checker->IgnoreAllLexicon->FindEqualRun("zwiebelkuchen").Empty());
    EXPECT_EQ(checker->EditableLexicons[0].Lexicon->WordCount(), 2);
    // one.tlx plus the two in-memory lexicons.
    EXPECT_EQ(checker->LexiconsInUse.size(), 3u);
}

TEST_F(SpellcheckerTest, UnreadableDictionaryIsDroppedOrKeptWithoutLosingItsFile)
{
    // A user dictionary that is a folder cannot be read.
    std::filesystem::create_directory(Path("bad.tlx"));
    for (const bool retain : { false, true }) {
        SCOPED_TRACE(retain);
        auto checker = Make("[General]\r\nLanguage=1033\r\n[Editable Lexicons]\r\nCount=1\r\nLexicon1=bad.tlx\r\n");
        std::vector<std::string> asked;
        checker->Prompts.RetainFailedLexicon = [&](const std::string& fileName) {
            asked.push_back(fileName);
            return retain;
        };
        ASSERT_TRUE(checker->Initialize());
        EXPECT_EQ(asked, std::vector<std::string> { Path("bad.tlx") });
        // Refusing to keep the dictionary removes it from the lists, which marks the description
        // changed; keeping it leaves the description as it was.
        EXPECT_EQ(checker->DescriptionChanged, !retain);
        EXPECT_EQ(checker->EditableLexicons.size(), retain ? 1u : 0u);
        if (retain) {
            // A word added to the stand-in list stays in memory: the folder is not replaced.
            checker->EditableLexicons[0].Lexicon->AddWord("word");
            checker->Uninitialize();
            EXPECT_TRUE(std::filesystem::is_directory(Path("bad.tlx")));
        }
        checker->DescriptionChanged = false;
    }
}

TEST_F(SpellcheckerTest, AddingAndRemovingDictionariesChangesTheDescription)
{
    auto checker = Make("[General]\r\nLanguage=1033\r\n");
    ASSERT_TRUE(checker->Initialize());
    // The created file goes into the checker's own folder under its bare name, even though the
    // path given points elsewhere.
    checker->AddDictionary("/somewhere/else/new.tlx", TSpellchecker::dkEditableCreated);
    EXPECT_TRUE(ReadFileStamp(Path("new.tlx")).Exists);
    ASSERT_EQ(checker->EditableLexicons.size(), 1u);
    // The bare name resolves to the file already listed, so no second entry is added.
    checker->AddDictionary("new.tlx", TSpellchecker::dkEditable);
    EXPECT_EQ(checker->EditableLexicons.size(), 1u);
    EXPECT_TRUE(checker->DescriptionChanged);

    checker->EditableLexicons[0].Lexicon->AddWord("zorblax");
    checker->RemoveDictionary(0, true);
    // Removing with true writes the lexicon's words first: the file then holds exactly "zorblax",
    // with no line end.
    EXPECT_EQ(ReadWholeFile(Path("new.tlx")), "zorblax");
    EXPECT_EQ(checker->LexiconsInUse.size(), 2u);
    // An index past the end of the list changes nothing.
    checker->RemoveDictionary(5, true);

    checker->AddDictionary("kept.tlx", TSpellchecker::dkEditableCreated);
    checker->SaveDescription();
    // Saving clears DescriptionChanged, and a fresh checker on the same file lists kept.tlx, so
    // the removal and the addition both reached the file.
    EXPECT_FALSE(checker->DescriptionChanged);
    TSpellchecker again(Path("test.ozc"), Folder(), Registry);
    again.LoadDescription();
    ASSERT_EQ(again.EditableLexicons.size(), 1u);
    EXPECT_EQ(again.EditableLexicons[0].FileName, Path("kept.tlx"));
}

TEST_F(SpellcheckerTest, UnreadableDescriptionNeverInitialisesNorIsOverwritten)
{
    const std::string damaged("[General]\r\nLanguage=1033\0\r\n", 27);
    Put("damaged.ozc", damaged);
    for (const std::string name : { "missing.ozc", "damaged.ozc" }) {
        {
            TSpellchecker checker(Path(name), Folder(), Registry);
            EXPECT_FALSE(checker.Initialize());
            EXPECT_FALSE(checker.Described);
            EXPECT_TRUE(checker.LexiconsInUse.empty());
            // Adding a dictionary to a checker with no description must not write one: missing.ozc
            // stays absent and damaged.ozc keeps its bytes after the checker is destroyed.
            checker.AddDictionary("mine.tlx", TSpellchecker::dkEditable);
        }
        EXPECT_EQ(ReadFileStamp(Path(name)).Exists, name == "damaged.ozc");
    }
    EXPECT_EQ(ReadWholeFile(Path("damaged.ozc")), damaged);
}

TEST_F(SpellcheckerTest, DeterminersStandAloneEachInItsList)
{
    auto french = Make("[General]\r\nLanguage=1036\r\n");
    french->LoadDescription();
    EXPECT_EQ(french->SingularDeterminers.Count(), 95);
    EXPECT_EQ(french->PluralDeterminers.Count(), 79);
    const auto has = [](const TLangStringList& list, std::string_view word) {
        // The lists hold code page 1252 bytes, so the UTF-8 test word is converted before the
        // lookup.
        return list.IndexOf(WideToAnsi(Utf8ToWide(word), 1252)) >= 0;
    };
    for (const std::string_view word : { "cent-une", "mille", "des", "ès", "soixante", "cent", "toutes",
                                         "trillions de", "dizaine de", "vingt-et-une", "trente", "mêmes" })
        EXPECT_TRUE(has(french->PluralDeterminers, word)) << word;
    // Each of these strings joins adjacent entries, and none is found, so each entry stays a
    // separate item rather than running into its neighbour.
    for (const std::string_view word : { "cent-unemille", "desès", "soixantecent", "toutesun",
                                         "trillions dedizaine de", "vingt-et-unetrente" })
        EXPECT_FALSE(has(french->PluralDeterminers, word)) << word;
    EXPECT_TRUE(has(french->SingularDeterminers, "Brève"));

    auto english = Make("[General]\r\nLanguage=2057\r\n");
    english->LoadDescription();
    EXPECT_EQ(english->SingularDeterminers.Count(), 21);
    EXPECT_EQ(english->PluralDeterminers.Count(), 17);
    auto german = Make("[General]\r\nLanguage=1031\r\n");
    german->LoadDescription();
    // A language without determiner lists leaves both empty.
    EXPECT_TRUE(german->SingularDeterminers.IsEmpty());
}

TEST_F(SpellcheckerTest, LettersFollowTheLanguagesCodePage)
{
    const struct
    {
        int32_t Language;
        unsigned char Byte;
        bool Letter;
    } cases[] = {
        { 1033, 0xDF, false }, { 1031, 0xDF, true },  { 1033, 0xF7, false }, { 1033, 0xFF, true },
        { 1033, 0x80, false }, { 1033, '\'', true },  { 1033, '!', false },  { 1045, 0xDE, true },
        { 1045, 0xFF, false }, { 1049, 0x80, true },  { 1049, 0xFF, true },  { 1049, ',', false },
    };
    for (const auto& c : cases) {
        auto checker = Make("[General]\r\nLanguage=" + std::to_string(c.Language) + "\r\n");
        checker->LoadDescription();
        // Letters follows the language's code page: 0xDF is a letter for 1031 but not for 1033,
        // the apostrophe counts as a letter, and for 1049 both 0x80 and 0xFF are letters.
        EXPECT_EQ(checker->Letters.IndexOf(std::string(1, static_cast<char>(c.Byte))) >= 0, c.Letter)
            << c.Language << " " << int(c.Byte);
    }
}


// A Hunspell description runs the engine over its one dictionary, the affix file beside it;
// without both files, or with two dictionaries, it does not initialise.
TEST_F(SpellcheckerTest, HunspellDescriptionsRunTheEngineOverTheirOneDictionary)
{
    // The affix file takes the dictionary's base name, tiny, and sits in the same folder.
    Put("tiny.aff", "SET ISO8859-1\n");
    Put("tiny.dic", "2\nhello\nworld\n");
    auto checker = Make("[General]\r\nLanguage=1033\r\nEngine=hunspell\r\n"
                        "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=tiny.dic\r\n");
    ASSERT_TRUE(checker->Initialize());
    ASSERT_NE(checker->HunspellHandle, nullptr);
    EXPECT_TRUE(checker->HunspellHandle->Spell("hello"));
    EXPECT_FALSE(checker->HunspellHandle->Spell("helo"));
    checker->Uninitialize();
    // Uninitialize closes the engine and clears the handle.
    EXPECT_EQ(checker->HunspellHandle, nullptr);

    std::filesystem::remove(Path("tiny.aff"));
    // Without tiny.aff the same checker no longer initialises, even though it did a moment ago.
    EXPECT_FALSE(checker->Initialize());
    auto pair = Make("[General]\r\nLanguage=1033\r\nEngine=hunspell\r\n"
                     "[Fixed Lexicons]\r\nCount=2\r\nLexicon1=tiny.dic\r\nLexicon2=other.dic\r\n");
    EXPECT_FALSE(pair->Initialize());
}

// The typed words of earlier runs come back from the cache beside the description, and a
// changed description writes them back there.
TEST_F(SpellcheckerTest, TypedWordsComeBackFromTheCacheBesideTheDescription)
{
    TLangStringList words;
    TLangStringList statistics;
    for (TLangStringList* list : { &words, &statistics }) {
        list->SetLanguage(EnglishUS);
        list->SetSorted(true);
    }
    words.Add("meadow", 3);
    statistics.Add("meadow grass", 2);
    // The cache shares the description's base name, so test.ozc, written later by Make, finds
    // test.cache.
    ASSERT_TRUE(SaveRoduzIdodCache(Path("test.cache"), words, statistics));
    const std::string saved = ReadWholeFile(Path("test.cache"));

    {
        auto checker = Make("[General]\r\nLanguage=1033\r\n");
        checker->Initialize();
        // The cache loads in the background; Uninitialize waits for that load, so the counts below
        // are complete.
        checker->Uninitialize(); // waits for the load
        ASSERT_EQ(checker->RoduzIdodWords.Count(), 1);
        EXPECT_EQ(checker->RoduzIdodWords.Object(0), 3);
        ASSERT_EQ(checker->RoduzIdodStatistics.Count(), 1);
        checker->RoduzIdodWords.SetObject(0, 4);
        // Changing the count alone is not enough: marking the description changed is what makes
        // destruction write the cache.
        checker->DescriptionChanged = true;
    }
    EXPECT_NE(ReadWholeFile(Path("test.cache")), saved);
    TLangStringList reread;
    TLangStringList rereadStatistics;
    reread.SetLanguage(EnglishUS);
    rereadStatistics.SetLanguage(EnglishUS);
    // The rewritten cache decodes to the new count, 4, instead of the saved 3.
    ASSERT_TRUE(DecodeRoduzIdodCache(ReadWholeFile(Path("test.cache")), reread, rereadStatistics));
    ASSERT_EQ(reread.Count(), 1);
    EXPECT_EQ(reread.Object(0), 4);
}

} // namespace
