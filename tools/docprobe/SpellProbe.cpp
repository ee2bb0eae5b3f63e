#include "SpellProbe.h"

#include "foundation/CodePages.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "language/WordCheck.h"
#include "platform/FileSystem.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// The description file of the language in the folder; empty when none describes it.
std::string FindDescription(const std::string& folder, int32_t language)
{
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        if (item.path().extension() != ".ozc")
            continue;
        const auto description = ReadSpellcheckerDescription(item.path().string(), folder);
        if (description && description->Language == language)
            return item.path().string();
    }
    return {};
}

// The spellcheck folder the program ships, found as the program finds it from its own
// folder: first as if docprobe were that program (a copy beside it or an installation),
// then from the program of this build.
std::string ProgramSpellcheckFolder()
{
    const std::string own = std::filesystem::path(GetExecutablePath()).parent_path().string() + "/";
    std::string folder = ShippedSpellcheckFolder(own);
    if (folder.empty())
        folder = ShippedSpellcheckFolder(PELORIND_BUILD_PROGRAM_FOLDER);
    return folder;
}

} // namespace

int RunSpellProbe(int argc, char** argv)
{
    int next = 0;
    std::string folder;
    if (argc - next >= 2 && std::string(argv[next]) == "--folder") {
        folder = argv[next + 1];
        next += 2;
    } else {
        folder = ProgramSpellcheckFolder();
        if (folder.empty()) {
            std::cerr << "docprobe: the program's spellcheck folder was not found; name one with --folder\n";
            return 1;
        }
    }
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    int32_t language = 0;
    if (argc - next < 2)
        return 2;
    const std::string_view languageText = argv[next];
    const auto [end, error] = std::from_chars(languageText.data(), languageText.data() + languageText.size(), language);
    if (error != std::errc() || end != languageText.data() + languageText.size() || language <= 0) {
        std::cerr << "docprobe: \"" << languageText << "\" is no language number\n";
        return 2;
    }
    ++next;
    const std::string description = FindDescription(folder, language);
    if (description.empty()) {
        std::cerr << "docprobe: no spellchecker for language " << language << " in \"" << folder << "\"\n";
        return 1;
    }
    TLexiconRegistry registry;
    TSpellchecker checker(description, folder, registry);
    if (!checker.Initialize()) {
        std::cerr << "docprobe: the spellchecker of \"" << description << "\" cannot start\n";
        return 1;
    }
    const int32_t codePage = GetLanguageCodePage(language);
    for (; next < argc; ++next) {
        const std::string word = WideToAnsi(Utf8ToWide(argv[next]), codePage);
        bool right = checker.CheckWord(word, nullptr, language) == TSpellchecker::crCorrect;
        // As in a document: a word that fails is checked again without its possessive or
        // contracted ending ("keeper's", "John'll").
        if (const std::string stem = NormalizeWordForCheck(word, language, true); !right && stem != word)
            right = checker.CheckWord(stem, nullptr, language) == TSpellchecker::crCorrect;
        std::cout << argv[next] << ' ' << (right ? "right" : "wrong") << '\n';
    }
    return 0;
}
