#include "support/TestData.h"

#include <filesystem>

// The folder's path is compiled into this file alone: the tests' other files do not depend
// on where the source tree lies, so that a compiler cache serves them to every clone.
std::string TestDataFolder()
{
    return PELORIND_TEST_DATA;
}

std::string HelpPagesFolder()
{
    return PELORIND_HELP_PAGES;
}

std::string TestDataCopy(const std::string& relative)
{
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / "test-data" / relative;
    fs::create_directories(copy.parent_path());
    fs::copy_file(TestDataFolder() + "/" + relative, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}
