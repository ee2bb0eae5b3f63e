// Makes the program's English spellchecker data at build time from Debian's raw SCOWL
// lists: the word tables, the two spellchecker descriptions and the notice the lists'
// licence asks for, all into one folder.
//
//   langdata english SCOWL_FOLDER SCOWL_COPYRIGHT OUTPUT_FOLDER
//   langdata priority SCOWL_FOLDER OUTPUT_FILE
//
// and the AutoCorrect lists, each written as "<resource name>.txt" into the output folder:
//
//   langdata builtin SOURCE_FOLDER OUTPUT_FOLDER
//   langdata autocorrect-english SCOWL_FOLDER EN_GB_DIC SOURCE_FOLDER OUTPUT_FOLDER
//   langdata autocorrect LANGUAGE WORD_LIST DOTTED_DIC|- SOURCE_FOLDER OUTPUT_FOLDER
//   langdata language-notice OUTPUT_FILE COPYRIGHT_FILE...
//
// and the hyphenation data file with its notice, one section per language from the hyphen
// library's patterns and a word list (a SCOWL folder for English), and the hyphen
// library's breaks of the words read from the input, one a line, for comparisons:
//
//   langdata hyphenation OUTPUT_FOLDER (LANGUAGE DIC DIC_COPYRIGHT WORDS WORDS_COPYRIGHT)...
//   langdata hyphen-breaks DIC
//
// and the English word groups of the overused-words tools (the resources
// "INFLECTEDFORMS_9.txt" and "HOMOPHONES_9.txt" in the output folder, and the notice of
// their sources), and the table of English word endings printed once for the source:
//
//   langdata word-groups SCOWL_FOLDER WORDNET_FOLDER CMUDICT OUTPUT_FOLDER NOTICE_FILE
//       COPYRIGHT_FILE...
//   langdata suffixes SCOWL_FOLDER

#include "AutocorrectLists.h"
#include "EnglishWordLists.h"
#include "HyphenationData.h"
#include "OverusedWordsData.h"
#include "language/FrontCoding.h"
#include "language/WordTableCodec.h"
#include "platform/LocaleCollator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Lists up to this size: the common words, without the rare ones that mostly hide typing
// errors.
constexpr int EnglishListSize = 60;
// The language id of english.zlx, us.zlx and the US description; only uk.zlx and its description
// carry EnglishUK.
constexpr int32_t EnglishUS = 1033;
constexpr int32_t EnglishUK = 2057;
// The word count asked of EnglishPriorityWords.
constexpr size_t EnglishPriorityWordCount = 3413;

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Written beside and renamed, so that a failed run leaves no half file for the
    // build to take as made.
    std::filesystem::path temporary = path;
    // The name appends ".part" to the full path, so "us.zlx" becomes "us.zlx.part" in the same
    // folder.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    // Renames the finished file into place; an existing file of that name is replaced.
    std::filesystem::rename(temporary, path);
}

void WriteTable(const std::filesystem::path& folder, const char* name,
                const std::vector<std::string>& words, int32_t language,
                const TLocaleCollator& collator)
{
    // Each table is encoded with the collator's case-switch table, so a collator built for another
    // code page would give other bytes.
    const std::string file = EncodeWordTable(words, language, false, collator.CaseSwitchTable());
    WriteFile(folder / name, file);
    std::printf("langdata: %s: %zu words, %zu bytes\n", name, words.size(), file.size());
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void MakeEnglish(const std::filesystem::path& scowl, const std::filesystem::path& copyright,
                 const std::filesystem::path& output)
{
    // The tables are built before the output folder is made, so a failing SCOWL read creates
    // nothing.
    const TLocaleCollator collator("en-US", 1252);
    const TEnglishWordTables tables = BuildEnglishWordTables(scowl, EnglishListSize, collator);
    std::printf("langdata: %zu words left out: code page 1252 cannot hold them\n",
                tables.Unconvertible);
    std::filesystem::create_directories(output);
    // The common words take the US id, while the British table has its own.
    WriteTable(output, "english.zlx", tables.Common, EnglishUS, collator);
    WriteTable(output, "us.zlx", tables.American, EnglishUS, collator);
    WriteTable(output, "uk.zlx", tables.British, EnglishUK, collator);
    WriteFile(output / "English (United States).ozc", SpellcheckerDescription(EnglishUS, "us.zlx"));
    WriteFile(output / "English (United Kingdom).ozc",
              SpellcheckerDescription(EnglishUK, "uk.zlx"));
    // The notice says "size 60" as literal text, the value EnglishListSize holds.
    WriteFile(output / "NOTICE",
              "english.zlx, us.zlx and uk.zlx are made from the word lists of size 60 and\n"
              "below of Debian's \"scowl\" package (SCOWL, Spell Checker Oriented Word Lists):\n"
              "converted to code page 1252, possessives left out, sorted and compressed.\n"
              "The package's copyright and permission notice follows.\n\n" +
                  ReadFile(copyright));
}

// The words preferred among the suggestions, front-coded lines for the resources.
void MakePriorityWords(const std::filesystem::path& scowl, const std::filesystem::path& output)
{
    const TLocaleCollator collator("en-US", 1252);
    // The SCOWL words plus the English month and day names go in; the result is front-coded and
    // written to one file. No parent folder is created, so the output's folder must exist.
    const std::vector<std::string> words =
        EnglishPriorityWords(scowl, EnglishMonthAndDayNames(), EnglishPriorityWordCount, collator);
    const std::string text = FrontCodePairs(words);
    WriteFile(output, text);
    std::printf("langdata: %s: %zu words, %zu bytes\n", output.filename().c_str(), words.size(),
                text.size());
}

// The code page of every language below.
constexpr int32_t Latin1CodePage = 1252;

void WriteResource(const std::filesystem::path& folder, const std::string& name,
                   const std::string& text, size_t count)
{
    std::filesystem::create_directories(folder);
    // Always appends ".txt". count only feeds the log line.
    WriteFile(folder / (name + ".txt"), text);
    std::printf("langdata: %s: %zu lines, %zu bytes\n", name.c_str(), count, text.size());
}

TCodePageLines ReadSource(const std::filesystem::path& file, const TLocaleCollator& collator)
{
    // Stricter than ReadLinesInCodePage: any hand-written source line that code page 1252 cannot
    // hold throws, whereas dictionary reads elsewhere only count their drops.
    TCodePageLines lines = ReadLinesInCodePage(file, collator);
    if (lines.Dropped > 0)
        throw std::runtime_error(file.string() + ": " + std::to_string(lines.Dropped) +
                                 " lines that code page 1252 cannot hold");
    return lines;
}

void RequireCount(const std::string& name, size_t made, size_t wanted)
{
    // The counts are fixed in code, so adding or removing a line in a source file needs the
    // matching number changed in the table below, or the run fails.
    if (made != wanted)
        throw std::runtime_error(name + " holds " + std::to_string(made) + " lines, not " +
                                 std::to_string(wanted));
}

// The lists written by hand: the words no rule changes, the ordinals and the replacements
// of languages without their own.
void MakeBuiltinLists(const std::filesystem::path& sources, const std::filesystem::path& output)
{
    const TLocaleCollator collator("en-US", Latin1CodePage);
    // The words no rule changes and the ordinals, one a line as written.
    const struct
    {
        const char* Name;
        size_t Count;
    } lists[] = { { "OtherEx_7", 11 },  { "OtherEx_9", 15 },  { "OtherEx_10", 10 },
                  { "OtherEx_12", 24 }, { "Ordinals_9", 13 }, { "Ordinals_12", 84 } };
    // Each list is copied line by line after conversion, ending every line with "\n", including
    // the last.
    for (const auto& list : lists) {
        const TCodePageLines lines =
            ReadSource(sources / (std::string(list.Name) + ".txt"), collator);
        RequireCount(list.Name, lines.Lines.size(), list.Count);
        std::string text;
        for (const std::string& line : lines.Lines)
            text += line + "\n";
        WriteResource(output, list.Name, text, lines.Lines.size());
    }
    const std::filesystem::path defaults = sources / "RplcTxt_Def.txt";
    const std::vector<TReplacementPair> pairs =
        FirstPairsByKey(SplitPairs(ReadSource(defaults, collator).Lines, defaults), SIZE_MAX);
    RequireCount("RplcTxt_Def", pairs.size(), 8);
    WriteResource(output, "RplcTxt_Def", ReplacementText(pairs, collator), pairs.size());
}

std::vector<TReplacementPair> FixedRows(const std::filesystem::path& sources, int32_t language,
                                        const TLocaleCollator& collator)
{
    std::vector<TReplacementPair> rows;
    // The language's own rows come before those of RplcTxt_Def, and both files must exist; English
    // passes 9 and reads RplcTxtRows_9.txt.
    for (const std::string& name :
         { "RplcTxtRows_" + std::to_string(language), std::string("RplcTxt_Def") }) {
        const std::filesystem::path file = sources / (name + ".txt");
        for (TReplacementPair& pair : SplitPairs(ReadSource(file, collator).Lines, file))
            rows.push_back(std::move(pair));
    }
    return rows;
}

constexpr size_t EnglishCapitalizationCount = 128;
constexpr size_t EnglishReplacementCount = 3212;

void MakeEnglishAutocorrect(const std::filesystem::path& scowl,
                            const std::filesystem::path& britishDic,
                            const std::filesystem::path& sources,
                            const std::filesystem::path& output)
{
    const TLocaleCollator collator("en-US", Latin1CodePage);
    // The British dictionary path goes only to the capitalisation exceptions; the replacements use
    // the SCOWL folder and the fixed rows.
    const std::vector<std::string> exceptions =
        EnglishCapitalizationExceptions(scowl, britishDic, EnglishCapitalizationCount, collator);
    WriteResource(output, "CapSentEx_9", CapitalizationExceptionText(exceptions, collator),
                  exceptions.size());
    const std::vector<TReplacementPair> pairs = EnglishReplacements(
        scowl, FixedRows(sources, 9, collator), EnglishReplacementCount, collator);
    WriteResource(output, "RplcTxt_9", ReplacementText(pairs, collator), pairs.size());
}

// One row per language that MakeAutocorrect handles. Language is the number in file names and on
// the command line, LanguageId picks the date names, GermanSpelling goes to AccentOmissions, and
// the two counts are each list's cap and target.
struct TLanguageLists
{
    int32_t Language;
    const char* Locale;
    int32_t LanguageId; // for the names of months and days
    bool GermanSpelling;
    size_t CapitalizationCount;
    size_t ReplacementCount;
};

// Only these three languages are accepted; any other number, including the 0 that atoi gives for
// non-numeric text, throws.
constexpr TLanguageLists OtherLanguages[] = {
    { 7, "de-DE", 1031, true, 134, 402 },
    { 10, "es-ES", 3082, false, 44, 1155 },
    { 12, "fr-FR", 1036, false, 319, 1216 },
};

// Without word frequencies for these languages, the counts are what the lists aim at: a
// list the sources cannot fill is written shorter, with a warning.
void WarnWhenShort(const std::string& name, size_t made, size_t wanted)
{
    if (made < wanted)
        std::printf("langdata: warning: %s holds %zu lines; its sources cannot reach %zu\n",
                    name.c_str(), made, wanted);
}

void MakeAutocorrect(int32_t language, const std::filesystem::path& wordList,
                     const std::string& dottedDic, const std::filesystem::path& sources,
                     const std::filesystem::path& output)
{
    const TLanguageLists* lists = nullptr;
    for (const TLanguageLists& candidate : OtherLanguages) {
        if (candidate.Language == language)
            lists = &candidate;
    }
    if (!lists)
        throw std::runtime_error("no AutoCorrect lists are made for language " +
                                 std::to_string(language));
    const TLocaleCollator collator(lists->Locale, Latin1CodePage);
    const std::string id = std::to_string(language);

    // The abbreviations: the names of months and days, the dictionary's, the word list's,
    // then our own.
    size_t dropped = 0;
    // The sources go in ranking order: date names, the dotted dictionary, the word list's dotted
    // entries, then the seed file.
    std::vector<std::vector<std::string>> ranked { AbbreviatedDateNames(lists->LanguageId, false,
                                                                        collator) };
    // "-" skips the dotted dictionary; the word list is still read for abbreviations.
    if (dottedDic != "-")
        ranked.push_back(DottedDictionaryEntries(dottedDic, collator, dropped));
    ranked.push_back(DottedDictionaryEntries(wordList, collator, dropped));
    ranked.push_back(ReadSource(sources / ("CapSentExSeed_" + id + ".txt"), collator).Lines);
    const std::vector<std::string> exceptions =
        RankCapitalizationExceptions(ranked, lists->CapitalizationCount, collator);
    WarnWhenShort("CapSentEx_" + id, exceptions.size(), lists->CapitalizationCount);
    WriteResource(output, "CapSentEx_" + id, CapitalizationExceptionText(exceptions, collator),
                  exceptions.size());

    // The replacements: the fixed rows, then the words typed without their accents.
    const TCodePageLines words = ReadLinesInCodePage(wordList, collator);
    dropped += words.Dropped;
    std::vector<TReplacementPair> pairs = FixedRows(sources, language, collator);
    for (TReplacementPair& pair : AccentOmissions(words.Lines, lists->GermanSpelling, collator))
        pairs.push_back(std::move(pair));
    // Fixed rows come before the accent pairs, so FirstPairsByKey meets them first when it cuts to
    // the count.
    pairs = FirstPairsByKey(pairs, lists->ReplacementCount);
    WarnWhenShort("RplcTxt_" + id, pairs.size(), lists->ReplacementCount);
    WriteResource(output, "RplcTxt_" + id, ReplacementText(pairs, collator), pairs.size());
    std::printf("langdata: language %s: %zu words left out: code page 1252 cannot hold them\n",
                id.c_str(), dropped);
}

void MakeLanguageNotice(const std::filesystem::path& output,
                        const std::vector<std::filesystem::path>& copyrights)
{
    std::string text =
        "The files of this folder are AutoCorrect lists the program reads as it starts a\n"
        "language. They are kept out of the program because their sources ask for it.\n\n"
        "CapSentEx_7.txt: abbreviations (entries ending in \".\") of the German Hunspell\n"
        "dictionary de_DE.dic of Debian's \"hunspell-de-de\" package (GPL-2 or GPL-3), after\n"
        "the abbreviated German names of months and days, then the program's own list.\n"
        "RplcTxt_7.txt: the program's own rows, then the words of Debian's \"wngerman\"\n"
        "package (GPL-2+) written with umlauts or the sharp s whose spelling with \"ae\",\n"
        "\"oe\", \"ue\" or \"ss\" is no word, paired with that spelling.\n"
        "CapSentEx_12.txt: the abbreviated French names of months and days, the\n"
        "abbreviations of Debian's \"wfrench\" package (GPL-2+), then the program's own list.\n"
        "RplcTxt_12.txt: the program's own rows, then the words of the \"wfrench\" package\n"
        "written with accents whose spelling without them is no word, paired with it.\n\n"
        "All are converted to code page 1252 (words it cannot hold are left out), ranked\n"
        "(the words by length), cut at the list's size and front-coded. Each line is a word,\n"
        "or the text to replace, a TAB and its replacement. The copyright files of the\n"
        "packages follow.\n";
    for (const std::filesystem::path& copyright : copyrights)
        text += "\n==== " + copyright.string() + "\n\n" + ReadFile(copyright);
    // The output is a file path, so only its parent folder is created.
    std::filesystem::create_directories(output.parent_path());
    WriteFile(output, text);
}

// One entry per five-argument group after the output folder.
struct THyphenationInput
{
    int32_t Language;
    std::filesystem::path Dic;
    std::filesystem::path DicCopyright;
    std::filesystem::path Words;
    std::filesystem::path WordsCopyright;
};

// A list file's words, or for a SCOWL folder the words American English writes.
std::vector<std::string> HyphenationWordList(const std::filesystem::path& words,
                                             const TLocaleCollator& collator)
{
    std::vector<std::string> list;
    // A folder is treated as SCOWL and gives the common and American tables, not the British one.
    if (std::filesystem::is_directory(words)) {
        // The tables hold code-page words; the reference wants UTF-8 again.
        const TEnglishWordTables tables = BuildEnglishWordTables(words, EnglishListSize, collator);
        for (const auto* table : { &tables.Common, &tables.American }) {
            for (const std::string& word : *table)
                list.push_back(CodePageToUtf8(word, collator));
        }
        return list;
    }
    std::ifstream in(words, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + words.string());
    // A plain list keeps every line, empty ones included, with a CRLF "\r" removed.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        list.push_back(std::move(line));
    }
    return list;
}

void MakeHyphenation(const std::filesystem::path& output,
                     const std::vector<THyphenationInput>& inputs)
{
    const TLocaleCollator collator("en-US", Latin1CodePage);
    std::vector<std::pair<uint32_t, std::string>> sections;
    std::string notice =
        "Hyphenation.dat holds, per language, the hyphenation patterns of the hyphen\n"
        "library's pattern file named below (converted to code page 1252, keyword and\n"
        "comment lines and the non-standard parts of patterns left out), and the words of\n"
        "the word list named below whose breaks the program's rule over those patterns\n"
        "does not find, with the breaks the hyphen library gives them. It is kept out of\n"
        "the program because its sources ask for it. The copyright files follow.\n";
    // Each language reads its patterns and builds its hyphen reference from the same DIC file,
    // then keeps as exceptions the words those patterns break differently.
    for (const THyphenationInput& input : inputs) {
        const THyphenDic dic = ReadHyphenDic(input.Dic, collator);
        const THyphenReference reference(input.Dic);
        const std::vector<TListWord> words =
            ExceptionCandidates(HyphenationWordList(input.Words, collator), collator);
        const THyphenationSection section =
            BuildHyphenationSection(input.Language, dic, reference, words);
        // Sections are keyed by language number and written together after the loop, so an error
        // in any language writes neither file.
        sections.emplace_back(static_cast<uint32_t>(input.Language),
                              EncodeHyphenationSection(section));
        std::printf("langdata: hyphenation %d: %zu patterns (%zu left out), %zu of %zu words "
                    "exceptions, %zu bytes\n",
                    input.Language, section.Patterns.size(), dic.Dropped,
                    section.Exceptions.size(), words.size(), sections.back().second.size());
        notice += "\n==== language " + std::to_string(input.Language) + ": patterns " +
                  input.Dic.string() + "\n\n" + ReadFile(input.DicCopyright) +
                  "\n==== language " + std::to_string(input.Language) + ": words " +
                  input.Words.string() + "\n\n" + ReadFile(input.WordsCopyright);
    }
    std::filesystem::create_directories(output);
    WriteFile(output / "Hyphenation.dat", EncodeHyphenationFile(sections));
    WriteFile(output / "Hyphenation.NOTICE", notice);
}

// The hyphen library's breaks of each UTF-8 word of the input: the word, then its breaks.
void PrintHyphenBreaks(const std::filesystem::path& dic)
{
    const THyphenReference reference(dic);
    // Reads until end of input. Each output line is the word followed by its break positions,
    // space-separated; a word with no breaks prints alone.
    for (std::string word; std::getline(std::cin, word);) {
        std::string line = word;
        for (const int32_t at : reference.Breaks(word))
            line += " " + std::to_string(at);
        std::puts(line.c_str());
    }
}

// Lists up to these sizes: the inflected forms cover the words the spellchecker knows,
// the homophones only the common ones.
constexpr int InflectionListSize = 60;
// Homophones use the smaller list, while inflections come from the size-60 list, so homophone
// groups made only of one lemma's forms are still recognised.
constexpr int HomophoneListSize = 50;

void MakeWordGroups(const std::filesystem::path& scowl, const std::filesystem::path& wordNet,
                    const std::filesystem::path& cmudict, const std::filesystem::path& output,
                    const std::filesystem::path& noticeFile,
                    const std::vector<std::filesystem::path>& copyrights)
{
    const std::map<std::string, int> words = EnglishWordSizes(scowl, InflectionListSize);
    // Inflections are found first because both group builders use them; the homophone step reads
    // the CMU file and SCOWL again.
    const TInflections inflections = FindInflections(words, ReadWordNet(wordNet));
    const std::vector<std::string> inflected =
        InflectedGroupLines(inflections, words, InflectedGroupCount);
    const std::vector<std::string> homophones =
        HomophoneGroupLines(ReadPronunciations(cmudict), EnglishWordSizes(scowl, HomophoneListSize),
                            inflections, HomophoneGroupCount);
    // Both resources are front-coded comma lists, and the line counts in the log are the ranked
    // lines kept.
    WriteResource(output, "INFLECTEDFORMS_9", FrontCodeCommaLists(inflected), inflected.size());
    WriteResource(output, "HOMOPHONES_9", FrontCodeCommaLists(homophones), homophones.size());
    std::string notice =
        "The program's English word groups (INFLECTEDFORMS_9, HOMOPHONES_9) are made from\n"
        "the word lists of size 60 and below of Debian's \"scowl\" package, the lemmas and\n"
        "irregular forms of its \"wordnet-base\" package (WordNet 3.0) and the pronunciations\n"
        "of its \"festlex-cmu\" package (the CMU pronouncing dictionary as Festival carries\n"
        "it): words grouped by their lemma, and by their pronunciation with the unstressed\n"
        "vowels made one. The copyright files follow.\n";
    for (const std::filesystem::path& copyright : copyrights)
        notice += "\n==== " + copyright.string() + "\n\n" + ReadFile(copyright);
    // The notice goes to its own path rather than into the output folder.
    WriteFile(noticeFile, notice);
}

// The endings the word-forms rules strip, as C++ rows for the program's table.
void PrintSuffixes(const std::filesystem::path& scowl)
{
    // The target total of endings, the named ones included.
    constexpr size_t SuffixCount = 437;
    static const std::vector<std::string> named {
        "'",    "ic",   "istic", "'d",   "ed",  "arity", "ivity", "alty", "ance",
        "ence", "like", "able",  "ible", "ure", "ise",   "ize",   "ing",  "ish",
        "al",   "ful",  "ism",   "ian",  "ion", "tion",  "ation", "hood", "ship",
        "er",   "or",   "s",     "'s",   "es",  "less",  "ness",  "ment", "est",
        "ist",  "ous",  "cy",    "ify",  "ly",  "ary",   "ory",   "ty",   "ity",
    };
    const std::vector<std::string> suffixes =
        EnglishSuffixes(EnglishWordSizes(scowl, InflectionListSize, true), named, SuffixCount);
    std::string row;
    for (const std::string& suffix : suffixes) {
        const std::string item = "\"" + suffix + "\", ";
        // Rows wrap before 92 characters of items, with four spaces of indent. Each item ends in
        // ", ", so the last row's trailing comma sits in the C++ list the output is pasted into.
        if (row.size() + item.size() > 92) {
            std::printf("    %s\n", row.c_str());
            row.clear();
        }
        row += item;
    }
    std::printf("    %s\n", row.c_str());
    // The count goes to stderr so that stdout holds only the rows.
    std::fprintf(stderr, "langdata: %zu endings\n", suffixes.size());
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    const bool valid =
        (command == "english" && argc == 5) || (command == "priority" && argc == 4) ||
        (command == "builtin" && argc == 4) || (command == "autocorrect-english" && argc == 6) ||
        (command == "autocorrect" && argc == 7) || (command == "language-notice" && argc >= 3) ||
        (command == "hyphenation" && argc >= 8 && (argc - 3) % 5 == 0) ||
        (command == "hyphen-breaks" && argc == 3) || (command == "word-groups" && argc >= 7) ||
        (command == "suffixes" && argc == 3);
    if (!valid) {
        std::fprintf(stderr,
                     "usage: langdata english SCOWL_FOLDER SCOWL_COPYRIGHT OUTPUT_FOLDER\n"
                     "       langdata priority SCOWL_FOLDER OUTPUT_FILE\n"
                     "       langdata builtin SOURCE_FOLDER OUTPUT_FOLDER\n"
                     "       langdata autocorrect-english SCOWL_FOLDER EN_GB_DIC SOURCE_FOLDER "
                     "OUTPUT_FOLDER\n"
                     "       langdata autocorrect LANGUAGE WORD_LIST DOTTED_DIC|- SOURCE_FOLDER "
                     "OUTPUT_FOLDER\n"
                     "       langdata language-notice OUTPUT_FILE COPYRIGHT_FILE...\n"
                     "       langdata hyphenation OUTPUT_FOLDER (LANGUAGE DIC DIC_COPYRIGHT "
                     "WORDS WORDS_COPYRIGHT)...\n"
                     "       langdata hyphen-breaks DIC\n"
                     "       langdata word-groups SCOWL_FOLDER WORDNET_FOLDER CMUDICT "
                     "OUTPUT_FOLDER NOTICE_FILE COPYRIGHT_FILE...\n"
                     "       langdata suffixes SCOWL_FOLDER\n");
        // Exit code 2 marks a usage error, 1 a failure thrown while building, and 0 success.
        return 2;
    }
    try {
        if (command == "english")
            MakeEnglish(argv[2], argv[3], argv[4]);
        else if (command == "priority")
            MakePriorityWords(argv[2], argv[3]);
        else if (command == "builtin")
            MakeBuiltinLists(argv[2], argv[3]);
        else if (command == "autocorrect-english")
            MakeEnglishAutocorrect(argv[2], argv[3], argv[4], argv[5]);
        else if (command == "autocorrect")
            MakeAutocorrect(std::atoi(argv[2]), argv[3], argv[4], argv[5], argv[6]);
        else if (command == "hyphenation") {
            std::vector<THyphenationInput> inputs;
            // The argument check above guarantees complete groups, so i + 4 < argc stops exactly
            // after the last one.
            for (int i = 3; i + 4 < argc; i += 5)
                inputs.push_back(
                    { std::atoi(argv[i]), argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4] });
            MakeHyphenation(argv[2], inputs);
        } else if (command == "hyphen-breaks")
            PrintHyphenBreaks(argv[2]);
        else if (command == "word-groups")
            MakeWordGroups(argv[2], argv[3], argv[4], argv[5], argv[6],
                           std::vector<std::filesystem::path>(argv + 7, argv + argc));
        else if (command == "suffixes")
            PrintSuffixes(argv[2]);
        else
            MakeLanguageNotice(argv[2], std::vector<std::filesystem::path>(argv + 3, argv + argc));
    } catch (const std::exception& error) {
        // Every failure of the builders, whether unreadable input, count mismatches or unknown
        // languages, ends here with its message.
        std::fprintf(stderr, "langdata: %s\n", error.what());
        return 1;
    }
    return 0;
}
