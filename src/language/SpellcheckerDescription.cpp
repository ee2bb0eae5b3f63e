/*
 * Reads and writes spellchecker description INI files, turning the bare lexicon file names kept in
 * the file into full paths under the spellcheck folder and back. Reading takes language, engine
 * and the word-collecting flag from the general section, then each lexicon section as a count plus
 * numbered entries. Names that are not valid UTF-8 are converted from the language's code page.
 * Where a language has built-in default lexicons and every one is present, they replace the fixed
 * list read from the file.
 */
#include "language/SpellcheckerDescription.h"

#include "foundation/CodePages.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "platform/Files.h"
#include "platform/Utf8Sequence.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr std::string_view GeneralSection = "General";
constexpr std::string_view FixedSection = "Fixed Lexicons";
constexpr std::string_view EditableSection = "Editable Lexicons";
constexpr std::string_view HunspellEngine = "hunspell";
// Far above any real description; a larger count is damage, not a list to walk.
constexpr int32_t MaxLexicons = 1024;

// ranges::equal also fails on a length difference, so "HunSpell" matches but "hunspell " does not;
// only A to Z are folded.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

bool IsValidUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        // The code treats a length of 0 as invalid; advancing by zero would also never end the
        // loop.
        const size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Older descriptions hold names in the language's code page; the file system's are UTF-8.
std::string NameAsUtf8(std::string_view name, int32_t language)
{
    if (IsValidUtf8(name))
        return std::string(name);
    int32_t codePage = GetLanguageCodePage(language);
    // A language with no known code page, reported as 0, falls back to 1252.
    if (codePage == 0)
        codePage = 1252;
    return WideToUtf8(AnsiToWide(name, codePage));
}

std::vector<std::string> ReadLexiconList(TIniFile& ini, std::string_view section,
                                         const std::string& folder, int32_t language)
{
    std::vector<std::string> paths;
    ini.OpenSection(section);
    // The count is read within 0..MaxLexicons, so a damaged value cannot drive a long loop.
    const int32_t count = ini.ReadInteger("Count", 0, MaxLexicons, 0);
    for (int32_t i = 1; i <= count; ++i) {
        const std::string value = ini.ReadString("Lexicon" + std::to_string(i), "");
        // Only the last path component is kept, so a stored "sub/x.tlx" becomes folder + "x.tlx"
        // and a value cannot reach outside the folder.
        const std::string_view name = LexiconFileName(value);
        // "." and ".." name folders, never a lexicon in this one.
        if (!name.empty() && name != "." && name != "..")
            paths.push_back(folder + NameAsUtf8(name, language));
    }
    return paths;
}

void WriteLexiconList(TIniFile& ini, std::string_view section, const std::vector<std::string>& paths)
{
    ini.OpenSection(section);
    // Numbering starts at 1 to match ReadLexiconList, and only each path's file name is stored.
    ini.WriteInteger("Count", static_cast<int32_t>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i)
        ini.WriteString("Lexicon" + std::to_string(i + 1), LexiconFileName(paths[i]));
}

} // namespace

std::string_view LexiconFileName(std::string_view value)
{
    // "C:\dir\a.zlx" gives "a.zlx"; a value ending in a separator gives an empty name, which
    // ReadLexiconList skips.
    const size_t last = value.find_last_of("/\\:");
    return last == std::string_view::npos ? value : value.substr(last + 1);
}

std::vector<std::string> DefaultLexiconNames(int32_t language)
{
    switch (language) {
    case 1033:
        return { "english.zlx", "us.zlx" };
    case 2057:
        return { "english.zlx", "uk.zlx" };
    case 1036:
        return { "fran\xC3\xA7" "ais.zlx" };
    default:
        return {};
    }
}

std::optional<TSpellcheckerDescription> ReadSpellcheckerDescription(const std::string& fileName,
                                                                    const std::string& folder)
{
    // A missing file would read as an empty INI file: a description of nothing.
    if (!ReadFileStamp(fileName).Exists)
        return std::nullopt;
    TIniFile ini(fileName, IniFileMode::Read);
    // A damaged file is treated like a missing one: no description.
    if (ini.Damaged())
        return std::nullopt;

    TSpellcheckerDescription description;
    ini.OpenSection(GeneralSection);
    description.Language = ini.ReadInteger("Language", 0, 0xFFFF, 0);
    // An absent or any other engine value means not Hunspell.
    description.UsesHunspell = EqualsIgnoringAsciiCase(ini.ReadString("Engine", ""), HunspellEngine);
    description.RoduzIdodCollectsWords = ini.ReadBool("RoduzIdodCollectsWords", true);
    description.FixedLexicons = ReadLexiconList(ini, FixedSection, folder, description.Language);
    description.EditableLexicons = ReadLexiconList(ini, EditableSection, folder, description.Language);

    std::vector<std::string> defaults = DefaultLexiconNames(description.Language);
    // The defaults win only when all of them exist in the folder; if any one is missing, the fixed
    // list read from the file stays.
    if (!defaults.empty()
        && std::ranges::all_of(defaults, [&](const std::string& name) {
               return ReadFileStamp(folder + name).Exists;
           })) {
        for (std::string& name : defaults)
            name.insert(0, folder);
        description.FixedLexicons = std::move(defaults);
    }
    return description;
}

void WriteSpellcheckerDescription(const std::string& fileName,
                                  const TSpellcheckerDescription& description)
{
    TIniFile ini(fileName, IniFileMode::Write);
    ini.OpenSection(GeneralSection);
    ini.WriteInteger("Language", description.Language);
    // Omitting the key for other engines reads back the same as any non-Hunspell value.
    if (description.UsesHunspell)
        ini.WriteString("Engine", HunspellEngine);
    ini.WriteBool("RoduzIdodCollectsWords", description.RoduzIdodCollectsWords);
    WriteLexiconList(ini, FixedSection, description.FixedLexicons);
    WriteLexiconList(ini, EditableSection, description.EditableLexicons);
    ini.Flush();
}

std::string NewUserDictionaryName(const std::string& folder)
{
    // Counts up from 1 and returns the first name whose status is not found or cannot be read.
    for (int32_t n = 1;; ++n) {
        std::string name = folder + "My Dictionary " + std::to_string(n) + ".tlx";
        // Anything of that name counts, a folder or a dangling link too: the new
        // dictionary must not land on it. A folder that cannot be looked into ends the
        // search, so that it cannot go on for ever.
        std::error_code error;
        const auto type = std::filesystem::symlink_status(name, error).type();
        if (error || type == std::filesystem::file_type::not_found)
            return name;
    }
}

std::string ShippedSpellcheckFolder(const std::string& programFolder)
{
    // Candidates are tried in order and the first that is a directory wins; a status error counts
    // as not a directory.
    for (const std::string& candidate : ShippedFolderCandidates(programFolder, "Spellcheck")) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error))
            return candidate;
    }
    return {};
}
