/*
 * Hyphenates words given on the command line and prints each one followed by the break positions
 * HyphenateWord returns. Arguments are read in order: an optional --data FILE, then a positive
 * language number, then the words. Without --data, the shipped data file is looked up beside the
 * running executable and then in the build's program folder. Returns 1 when no data file is found
 * and 2 for a bad command line.
 */
#include "HyphenationProbe.h"

#include "foundation/CodePages.h"
#include "foundation/SettingsStorage.h"
#include "language/HyphManager.h"
#include "language/HyphenateWord.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The data file the program ships, found beside docprobe (a copy beside the program or an
// installation) or beside the program of this build.
std::string ProgramHyphenationData()
{
    const std::string own = std::filesystem::path(GetExecutablePath()).parent_path().string() + "/";
    // The executable's own folder is tried first, so a copy beside docprobe wins over the build's;
    // an error from exists counts as absent.
    for (const std::string& folder : { own, std::string(PELORIND_BUILD_PROGRAM_FOLDER) }) {
        std::error_code error;
        if (std::filesystem::exists(folder + HyphenationFileName, error))
            return folder + HyphenationFileName;
    }
    return {};
}

} // namespace

int RunHyphenationProbe(int argc, char** argv)
{
    int next = 0;
    std::string data;
    if (argc - next >= 2 && std::string(argv[next]) == "--data") {
        data = argv[next + 1];
        next += 2;
    } else {
        data = ProgramHyphenationData();
        if (data.empty()) {
            std::cerr << "docprobe: the program's hyphenation data was not found; name it with --data\n";
            return 1;
        }
    }
    // The language and at least one word must remain; otherwise it returns 2 without a message.
    if (argc - next < 2)
        return 2;
    int32_t language = 0;
    const std::string_view languageText = argv[next];
    const auto [end, error] = std::from_chars(languageText.data(), languageText.data() + languageText.size(), language);
    // The whole text must parse and be positive: "12x" and "0" both fail.
    if (error != std::errc() || end != languageText.data() + languageText.size() || language <= 0) {
        std::cerr << "docprobe: \"" << languageText << "\" is no language number\n";
        return 2;
    }
    ++next;
    // The null store: the breaks do not depend on the user's own words.
    TSettingsStorage noUserWords;
    // The manager reaches user words through this function; the store it returns lives until this
    // function ends, longer than the manager.
    THyphManager manager(data, [&noUserWords]() -> TSettingsStorage& { return noUserWords; });
    const TLangHyphData& hyphenation = manager.GetLangData(language);
    const int32_t codePage = GetLanguageCodePage(language);
    std::vector<int32_t> breaks;
    for (; next < argc; ++next) {
        // Each word is converted from UTF-8 into the language's code page for hyphenating, while
        // the printed word keeps its UTF-8 form.
        HyphenateWord(hyphenation, WideToAnsi(Utf8ToWide(argv[next]), codePage), breaks);
        std::string line = argv[next];
        for (const int32_t at : breaks)
            line += " " + std::to_string(at);
        std::cout << line << '\n';
    }
    return 0;
}
