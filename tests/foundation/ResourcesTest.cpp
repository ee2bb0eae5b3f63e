/*
 * Checks how resources are looked up, loaded as pictures and saved to files. Resources compiled
 * into the program are found by name and type, ignoring case; the fixture swaps in a small test
 * table for one test and hands over an empty one afterwards, so later tests see the program's own
 * resources. Text resources of type TXT that the table lacks are read from the program's Language
 * folder, or from a share folder when the program runs from a bin folder, and kept once read.
 * Saving a resource writes its bytes over any existing file and leaves nothing behind when it
 * fails.
 */
#include "foundation/Resources.h"

#include "foundation/IndexedTexts.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "imaging/JpegImage.h"
#include "imaging/PictureResources.h"
#include "imaging/PngImage.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::string ReadText(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const uint8_t TinyBytes[] = { 'a', 'b', 'c' };
// These bytes are no valid picture, so both picture loaders must refuse them.
const uint8_t NotAPicture[] = { 0x89, 'P', 'N', 'G', 0, 1, 2, 3 };
// Each entry gives the type first, then the name, the bytes and their count.
const TResourceEntry TestTable[] = {
    { "DATA", "TINY", TinyBytes, sizeof TinyBytes },
    { "PNG", "BROKEN", NotAPicture, sizeof NotAPicture },
    { "JPEG", "BROKEN", NotAPicture, sizeof NotAPicture },
};

// The test's own table instead of the program's, for the span of one test.
class ResourcesWithTestTable : public testing::Test
{
protected:
    void SetUp() override { ReplaceResourceTable(TestTable); }
    void TearDown() override { ReplaceResourceTable({}); }
};

TEST(Resources, TheProgramCarriesItsCompiledResources)
{
    // Each resource must be present with at least four bytes; COMMANDEXTHINTS shares the
    // COMMANDHINTS type.
    for (const auto& [name, type] : { std::pair { "EVENTNAMES", "EVENTNAMES" },
                                      { "COMMANDHINTS", "COMMANDHINTS" },
                                      { "COMMANDEXTHINTS", "COMMANDHINTS" },
                                      { "HELPINDEX", "HELPINDEX" },
                                      { "SHAREDGLYPHS", "PNG" } }) {
        SCOPED_TRACE(name);
        const auto data = LoadResourceData(name, type);
        ASSERT_TRUE(data.has_value());
        EXPECT_GE(data->size(), 4u);
    }
    // Name and type compare ignoring case, but a matching name under another type or an unknown
    // name finds nothing.
    EXPECT_TRUE(LoadResourceData("eventNames", "eventnames").has_value());
    EXPECT_FALSE(LoadResourceData("EVENTNAMES", "PNG").has_value());
    EXPECT_FALSE(LoadResourceData("NOSUCHTHING", "EVENTNAMES").has_value());
}

TEST(Resources, EventNamesListTheSoundEventsInAscendingOrder)
{
    const auto table = LoadResourceData("EVENTNAMES", "EVENTNAMES");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(FindIndexedText(*table, 1000), "Warning message");
    EXPECT_EQ(FindIndexedText(*table, 1001), "Error message");
    EXPECT_EQ(FindIndexedText(*table, 1002), "Information dialog");
    EXPECT_EQ(FindIndexedText(*table, 1003), "Confirmation message");
    EXPECT_EQ(FindIndexedText(*table, 12500), "Typing - \"end of line\" warning");
    std::vector<TIndexedText> names;
    LoadIndexedTexts(*table, names);
    // The table holds 68 names whose ids rise strictly from 200 to 15000.
    ASSERT_EQ(names.size(), 68u);
    EXPECT_EQ(names.front().Id, 200);
    EXPECT_EQ(names.front().Text, "Program start");
    EXPECT_EQ(names.back().Id, 15000);
    EXPECT_EQ(names.back().Text, "Writing target reached");
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1].Id, names[i].Id);
}

TEST(Resources, ThePicturesLoad)
{
    TPNGImage glyphs;
    ASSERT_TRUE(LoadPngResource("SHAREDGLYPHS", glyphs));
    EXPECT_EQ(glyphs.Width(), 631);
    EXPECT_EQ(glyphs.Height(), 16);
    TJPEGImage photo;
    // A picture of another format is not accepted by the JPEG loader.
    EXPECT_FALSE(LoadJpegResource("SHAREDGLYPHS", photo));
}

TEST_F(ResourcesWithTestTable, SavingWritesTheBytesAndReplacesAnOldFile)
{
    const TempDir folder;
    const std::string file = folder.File("out.bin");
    {
        // The old file is longer than the resource, so the check below shows the file is truncated
        // and not just overwritten at the start.
        std::ofstream(file) << "old and longer";
    }
    EXPECT_TRUE(SaveResourceToFile("TINY", "DATA", file));
    EXPECT_EQ(ReadText(file), "abc");
}

TEST_F(ResourcesWithTestTable, SavingAMissingResourceFailsAndWritesNothing)
{
    const TempDir folder;
    const std::string fresh = folder.File("fresh.rtf");
    EXPECT_FALSE(SaveResourceToFile("NORMAL", "TEMPLATE", fresh));
    EXPECT_FALSE(std::filesystem::exists(fresh));

    const std::string kept = folder.File("kept.rtf");
    {
        std::ofstream(kept) << "the user's own";
    }
    EXPECT_FALSE(SaveResourceToFile("NORMAL", "TEMPLATE", kept));
    EXPECT_EQ(ReadText(kept), "the user's own");
    // Only the kept file is left in the folder, so a failed save leaves no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ResourcesWithTestTable, SavingIntoAFolderThatCannotBeWrittenFails)
{
    EXPECT_FALSE(SaveResourceToFile("TINY", "DATA", "/nonexistent-folder/out.bin"));
    // The superuser can write into a read-only folder, so the check would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the administrator writes into any folder";
    const TempDir folder;
    ::chmod(folder.Path().c_str(), 0500);
    // Restoring write permission lets the temporary folder be removed when the test ends.
    const TScopeGuard restore([&] { ::chmod(folder.Path().c_str(), 0700); });
    EXPECT_FALSE(SaveResourceToFile("TINY", "DATA", folder.File("out.bin")));
}

TEST_F(ResourcesWithTestTable, BadPicturesAreRefusedAndLeaveTheImageAsItWas)
{
    TPNGImage png;
    // The image is sized beforehand so the test can see that failed loads leave it as it was.
    png.SetSize(3, 2, TPixelFormat::pf24bit);
    EXPECT_FALSE(LoadPngResource("BROKEN", png));
    EXPECT_FALSE(LoadPngResource("MISSING", png));
    EXPECT_EQ(png.Width(), 3);
    TJPEGImage jpeg;
    EXPECT_FALSE(LoadJpegResource("BROKEN", jpeg));
    // A failed JPEG load leaves the bitmap empty.
    EXPECT_TRUE(jpeg.Bitmap().Empty());
}

TEST_F(ResourcesWithTestTable, TextsTheProgramDoesNotCarryComeFromItsLanguageFolder)
{
    const TProgramPaths saved = GetProgramPaths();
    const TScopeGuard restore([&] { SetProgramPaths(saved); });
    TempDir folder;
    std::filesystem::create_directories(folder.Path() / "Language");
    std::ofstream(folder.File("Language/Words_7.txt"), std::ios::binary) << "eins\nzwei\n";
    std::ofstream(folder.File("Language/TINY.txt"), std::ios::binary) << "from the file";
    std::ofstream(folder.File("secret.txt"), std::ios::binary) << "outside";
    TProgramPaths paths = saved;
    // Only the program folder is changed; the guard above restores all of the paths at the end.
    paths.Folder = folder.Path().string() + "/";
    SetProgramPaths(paths);

    const auto text = [](std::string_view name,
                         std::string_view type) -> std::optional<std::string> {
        const auto data = LoadResourceData(name, type);
        if (!data)
            return std::nullopt;
        return std::string(data->begin(), data->end());
    };
    // Names compare ignoring case, as those of the resources built in do.
    EXPECT_EQ(text("WORDS_7", "TXT"), "eins\nzwei\n");
    // Read once and kept: the bytes stay valid and the same when the file goes.
    std::filesystem::remove(folder.File("Language/Words_7.txt"));
    // The file is removed after the first read, yet the second read, with a different case, still
    // returns the same bytes.
    EXPECT_EQ(text("Words_7", "txt"), "eins\nzwei\n");
    // A resource the program carries wins over a file of its name; other types never
    // look at the folder, and a name never leads out of it.
    EXPECT_EQ(text("TINY", "DATA"), "abc");
    EXPECT_EQ(text("TINY", "TXT"), "from the file");
    EXPECT_EQ(text("Words_7", "DATA"), std::nullopt);
    EXPECT_EQ(text("Nothing_7", "TXT"), std::nullopt);
    // An empty name or any name with a parent step or a slash is refused, so nothing outside the
    // Language folder is read.
    for (const char* name : { "../secret", "../Language/TINY", "", "a/../TINY" })
        EXPECT_EQ(text(name, "TXT"), std::nullopt) << name;

    // An installed program finds them in its share folder.
    TempDir installed;
    std::filesystem::create_directories(installed.Path() / "bin");
    std::filesystem::create_directories(installed.Path() / "share/pelorind/Language");
    // An installed program runs from bin/ and finds its Language folder in share/ beside it.
    std::ofstream(installed.File("share/pelorind/Language/Words_10.txt"), std::ios::binary) << "uno\n";
    paths.Folder = installed.Path().string() + "/bin/";
    SetProgramPaths(paths);
    EXPECT_EQ(text("Words_10", "TXT"), "uno\n");
}

} // namespace
