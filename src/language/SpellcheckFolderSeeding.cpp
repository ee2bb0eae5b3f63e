#include "language/SpellcheckFolderSeeding.h"

#include "foundation/CodePages.h"
#include "foundation/LanguageCodes.h"
#include "language/SpellcheckerDescription.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The regular files of a folder (links followed), by name.
std::vector<fs::path> FilesOf(const std::string& folder)
{
    std::vector<fs::path> files;
    if (folder.empty())
        return files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (fs::is_regular_file(fs::status(it->path(), statusError)))
            files.push_back(it->path());
    }
    std::ranges::sort(files);
    return files;
}

bool IsLink(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The language of a Hunspell dictionary's name: "en_US", "de_DE_frami" (a variant after the
// region), "fr" (the language's main variety); 0 when the program does not know it.
int32_t HunspellNameLanguage(std::string_view name)
{
    std::string tag(name);
    std::ranges::replace(tag, '_', '-');
    if (const size_t first = tag.find('-'); first != std::string::npos)
        if (const size_t second = tag.find('-', first + 1); second != std::string::npos)
            tag.resize(second);
    if (tag.empty() || tag.front() < 'a' || tag.front() > 'z')
        return 0;
    return LanguageTagToLangId(tag);
}

// Copies the shipped descriptions and links everything else; the languages they serve.
std::set<int32_t> SeedShipped(const std::string& folder, const std::string& shippedFolder)
{
    std::set<int32_t> languages;
    for (const fs::path& source : FilesOf(shippedFolder)) {
        const fs::path target = fs::path(folder) / source.filename();
        if (Exists(target))
            continue;
        std::error_code error;
        if (source.extension() == ".ozc") {
            fs::copy_file(source, target, error);
            if (error)
                continue;
            if (const std::optional<TSpellcheckerDescription> description =
                    ReadSpellcheckerDescription(target.string(), folder))
                languages.insert(description->Language);
        } else {
            fs::create_symlink(fs::absolute(source, error), target, error);
        }
    }
    return languages;
}

void SeedHunspell(const std::string& folder, const std::string& hunspellFolder,
                  std::set<int32_t> languages)
{
    std::vector<fs::path> dictionaries;
    for (const fs::path& file : FilesOf(hunspellFolder))
        if (file.extension() == ".dic")
            dictionaries.push_back(file);
    // A dictionary under its own name goes before the links that give it other names.
    std::stable_partition(dictionaries.begin(), dictionaries.end(),
                          [](const fs::path& file) { return !IsLink(file); });
    std::set<fs::path> taken;
    for (const fs::path& dictionary : dictionaries) {
        const std::string name = dictionary.stem().string();
        const int32_t language = HunspellNameLanguage(name);
        const fs::path affixes = fs::path(dictionary).replace_extension(".aff");
        std::error_code error;
        const fs::path real = fs::canonical(dictionary, error);
        if (language == 0 || GetLanguageCodePage(language) == 0 || languages.contains(language) ||
            error || taken.contains(real) || !fs::is_regular_file(affixes, error))
            continue;
        const fs::path linkedDictionary = fs::path(folder) / (name + ".dic");
        const fs::path linkedAffixes = fs::path(folder) / (name + ".aff");
        const fs::path description = fs::path(folder) / (name + ".ozc");
        if (Exists(linkedDictionary) || Exists(linkedAffixes) || Exists(description))
            continue;
        fs::create_symlink(dictionary, linkedDictionary, error);
        if (!error)
            fs::create_symlink(affixes, linkedAffixes, error);
        if (error)
            continue;
        TSpellcheckerDescription written;
        written.Language = language;
        written.UsesHunspell = true;
        written.FixedLexicons = { linkedDictionary.string() };
        try {
            WriteSpellcheckerDescription(description.string(), written);
        } catch (const std::exception&) {
            continue;
        }
        taken.insert(real);
        languages.insert(language);
    }
}

} // namespace

void SeedSpellcheckFolder(const std::string& folder, const std::string& shippedFolder,
                          const std::string& hunspellFolder)
{
    SeedHunspell(folder, hunspellFolder, SeedShipped(folder, shippedFolder));
}
