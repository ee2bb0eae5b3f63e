// Makes the program's English spellchecker data at build time from Debian's raw SCOWL
// lists: the word tables, the two spellchecker descriptions and the notice the lists'
// licence asks for, all into one folder.
//
//   langdata english SCOWL_FOLDER SCOWL_COPYRIGHT OUTPUT_FOLDER
//   langdata priority SCOWL_FOLDER OUTPUT_FILE

#include "EnglishWordLists.h"
#include "language/FrontCoding.h"
#include "language/WordTableCodec.h"
#include "platform/LocaleCollator.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Lists up to this size: the common words, without the rare ones that mostly hide typing
// errors.
constexpr int EnglishListSize = 60;
constexpr int32_t EnglishUS = 1033;
constexpr int32_t EnglishUK = 2057;
constexpr size_t EnglishPriorityWordCount = 3413;

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Written beside and renamed, so that a failed run leaves no half file for the
    // build to take as made.
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

void WriteTable(const std::filesystem::path& folder, const char* name,
                const std::vector<std::string>& words, int32_t language,
                const TLocaleCollator& collator)
{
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
    const TLocaleCollator collator("en-US", 1252);
    const TEnglishWordTables tables = BuildEnglishWordTables(scowl, EnglishListSize, collator);
    std::printf("langdata: %zu words left out: code page 1252 cannot hold them\n",
                tables.Unconvertible);
    std::filesystem::create_directories(output);
    WriteTable(output, "english.zlx", tables.Common, EnglishUS, collator);
    WriteTable(output, "us.zlx", tables.American, EnglishUS, collator);
    WriteTable(output, "uk.zlx", tables.British, EnglishUK, collator);
    WriteFile(output / "English (United States).ozc", SpellcheckerDescription(EnglishUS, "us.zlx"));
    WriteFile(output / "English (United Kingdom).ozc",
              SpellcheckerDescription(EnglishUK, "uk.zlx"));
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
    const std::vector<std::string> words =
        EnglishPriorityWords(scowl, EnglishMonthAndDayNames(), EnglishPriorityWordCount, collator);
    const std::string text = FrontCodePairs(words);
    WriteFile(output, text);
    std::printf("langdata: %s: %zu words, %zu bytes\n", output.filename().c_str(), words.size(),
                text.size());
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (!(command == "english" && argc == 5) && !(command == "priority" && argc == 4)) {
        std::fprintf(stderr, "usage: langdata english SCOWL_FOLDER SCOWL_COPYRIGHT OUTPUT_FOLDER\n"
                             "       langdata priority SCOWL_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    try {
        if (command == "english")
            MakeEnglish(argv[2], argv[3], argv[4]);
        else
            MakePriorityWords(argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "langdata: %s\n", error.what());
        return 1;
    }
    return 0;
}
