#include "SpellProbe.h"

#include "foundation/CodePages.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "language/SpellcheckerDescription.h"
#include "language/WordCheck.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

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

int RunSpellProbe(int argc, char** argv)
{
    int next = 0;
    bool suggest = false;
    if (argc - next >= 1 && std::string(argv[next]) == "--suggest") {
        suggest = true;
        ++next;
    }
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
    // The spellchecker the program would take for the language, a related variety's
    // included (English (Australia) is checked by the British one).
    TSpellcheckManager manager;
    manager.LoadSpellcheckers(folder);
    // A tool asks nothing: a dictionary that cannot be loaded is kept for another attempt.
    for (const auto& spellchecker : manager.Spellcheckers())
        spellchecker->Prompts = {};
    TSpellchecker* checker = manager.FindSpellchecker(language, true);
    if (!checker) {
        std::string name = WideToUtf8(GetLocaleLanguageName(language));
        if (name.empty())
            name = std::to_string(language);
        std::cerr << "No spellchecker is installed for language " << name << ".\n";
        return 1;
    }
    const int32_t codePage = GetLanguageCodePage(language);
    for (; next < argc; ++next) {
        const std::string word = WideToAnsi(Utf8ToWide(argv[next]), codePage);
        bool right = checker->CheckWord(word, nullptr, language) == TSpellchecker::crCorrect;
        // As in a document: a word that fails is checked again without its possessive or
        // contracted ending ("keeper's", "John'll").
        if (const std::string stem = NormalizeWordForCheck(word, language, true); !right && stem != word)
            right = checker->CheckWord(stem, nullptr, language) == TSpellchecker::crCorrect;
        std::cout << argv[next] << ' ' << (right ? "right" : "wrong");
        if (suggest && !right) {
            std::vector<std::string> suggestions;
            checker->CheckWord(word, &suggestions, language);
            for (const std::string& suggestion : suggestions)
                std::cout << " | " << WideToUtf8(AnsiToWide(suggestion, codePage));
        }
        std::cout << '\n';
    }
    return 0;
}
