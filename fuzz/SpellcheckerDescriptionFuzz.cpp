// Feeds arbitrary bytes to the spellchecker description reader as a description file in an
// empty spellcheck folder. No input may crash or stall it; what it reads keeps every
// lexicon inside the folder, within the reader's limits, and comes back the same through
// the writer.
#include "FuzzCheck.h"
#include "PluginFile.h"
#include "language/SpellcheckerDescription.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// Far beyond what the reader takes from one list.
constexpr size_t MostLexicons = 1024;

// An empty folder of this process: nothing in it makes the language's own tables replace
// the lexicons the file lists.
const std::string& Folder()
{
    static const std::string folder = [] {
        std::string name = PluginFileName("spellchecker_description_fuzz") + ".d/";
        std::filesystem::create_directories(name);
        return name;
    }();
    return folder;
}

void CheckLexicons(const std::vector<std::string>& paths)
{
    Check(paths.size() <= MostLexicons);
    for (const std::string& path : paths) {
        Check(path.size() > Folder().size() && path.starts_with(Folder()));
        // A bare file name: the description cannot reach out of the folder.
        Check(path.find('/', Folder().size()) == std::string::npos);
        const std::string_view name = std::string_view(path).substr(Folder().size());
        Check(LexiconFileName(path) == name && name != "." && name != "..");
    }
}

bool SameDescription(const TSpellcheckerDescription& a, const TSpellcheckerDescription& b)
{
    return a.Language == b.Language && a.UsesHunspell == b.UsesHunspell &&
           a.RoduzIdodCollectsWords == b.RoduzIdodCollectsWords &&
           a.FixedLexicons == b.FixedLexicons && a.EditableLexicons == b.EditableLexicons;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = Folder() + "input.ozc";
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out)
            return 0;
        std::fwrite(data, 1, size, out);
        if (std::fclose(out) != 0)
            return 0;
    }
    const std::optional<TSpellcheckerDescription> description = ReadSpellcheckerDescription(file, Folder());
    std::remove(file.c_str());
    if (!description)
        return 0;
    Check(description->Language >= 0 && description->Language <= 0xFFFF);
    CheckLexicons(description->FixedLexicons);
    CheckLexicons(description->EditableLexicons);

    const std::string written = Folder() + "written.ozc";
    WriteSpellcheckerDescription(written, *description);
    const std::optional<TSpellcheckerDescription> again = ReadSpellcheckerDescription(written, Folder());
    std::remove(written.c_str());
    Check(again.has_value() && SameDescription(*description, *again));
    return 0;
}
