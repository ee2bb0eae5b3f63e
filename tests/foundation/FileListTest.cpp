/*
 * Tests TFileList, the list of recent files or folders: Add puts a path at the front and trims to
 * the DocsToKeep option, Trim keeps a prefix, RemoveMissing drops paths that are gone, and Load
 * and Save go through any TSettingsStorage. TMemoryStore keeps one section's values in a map, so a
 * saved list can be compared name by name, and the last test saves through TRegistryEx instead.
 * The fixture copies DocsToKeep when it is built and restores it when it is destroyed, because the
 * tests change that global option.
 */
#include "foundation/FileList.h"

#include "ProgramEnvironment.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/RegistryEx.h"
#include "foundation/SettingsStorage.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One section of values in memory, as the settings stores keep them.
class TMemoryStore : public TSettingsStorage
{
public:
    bool ReadBool(std::string_view name, bool defaultValue) const override
    {
        const auto it = Values.find(std::string(name));
        // A stored bool is true only when its text is exactly "1", which is what WriteBool writes;
        // any other text reads as false.
        return it == Values.end() ? defaultValue : it->second == "1";
    }
    int32_t ReadInteger(std::string_view name, int32_t min, int32_t max,
                        int32_t defaultValue) const override
    {
        const auto it = Values.find(std::string(name));
        if (it == Values.end())
            return defaultValue;
        int32_t value = defaultValue;
        // from_chars leaves value untouched when the text is not a number or is out of range, so
        // such text gives defaultValue, which is still clamped into [min, max].
        std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
        return std::clamp(value, min, max);
    }
    std::string ReadString(std::string_view name, std::string_view defaultValue) const override
    {
        const auto it = Values.find(std::string(name));
        return it == Values.end() ? std::string(defaultValue) : it->second;
    }
    void WriteBool(std::string_view name, bool value) override
    {
        Values[std::string(name)] = value ? "1" : "0";
    }
    void WriteInteger(std::string_view name, int32_t value) override
    {
        Values[std::string(name)] = std::to_string(value);
    }
    void WriteString(std::string_view name, std::string_view value) override
    {
        Values[std::string(name)] = std::string(value);
    }

    // Keyed by entry name; std::map keeps the names sorted, so two whole stores compare with one
    // EXPECT_EQ.
    std::map<std::string, std::string> Values;
};

class FileListTest : public ProgramEnvironmentTest
{
protected:
    // Copies the global option before any test changes it, so the destructor can put it back for
    // the tests that follow.
    FileListTest() : m_savedDocsToKeep(GetOptions().General.DocsToKeep) {}
    ~FileListTest() override { GetOptions().General.DocsToKeep = m_savedDocsToKeep; }

    static void KeepDocs(int32_t count) { GetOptions().General.DocsToKeep = count; }

    // Gives /docs/0.rtf, /docs/1.rtf and so on, so entry i is the i-th newest when the vector is
    // used as a recent list.
    static std::vector<std::string> Numbered(int32_t count)
    {
        std::vector<std::string> paths;
        for (int32_t i = 0; i < count; ++i)
            paths.push_back("/docs/" + std::to_string(i) + ".rtf");
        return paths;
    }

private:
    int32_t m_savedDocsToKeep;
};

} // namespace

TEST_F(FileListTest, AddMovesAKnownPathToTheFrontComparingCaseExactly)
{
    KeepDocs(10);
    TFileList list(TFileListKind::Files);
    list.Paths = { "/docs/a.rtf", "/docs/b.rtf", "/docs/Report.rtf", "/docs/d.rtf" };
    // Report.rtf is third; Add takes it out there and puts it at the front rather than adding a
    // second copy, and the other three keep their order.
    list.Add("/docs/Report.rtf");
    EXPECT_EQ(list.Paths, (std::vector<std::string> { "/docs/Report.rtf", "/docs/a.rtf",
                                                      "/docs/b.rtf", "/docs/d.rtf" }));
    // Names that differ in case are different files here: both stay in the list.
    list.Add("/docs/REPORT.rtf");
    EXPECT_EQ(list.Paths,
              (std::vector<std::string> { "/docs/REPORT.rtf", "/docs/Report.rtf", "/docs/a.rtf",
                                          "/docs/b.rtf", "/docs/d.rtf" }));
}

TEST_F(FileListTest, AddKeepsTheListWithinDocsToKeep)
{
    const struct
    {
        const char* Name;
        int32_t DocsToKeep;
        int32_t Before;
        size_t After;
    } cases[] = {
        { "a full list drops its oldest", 10, 10, 10 },
        { "a list longer than allowed is cut", 3, 10, 3 },
        { "a short list grows", 10, 4, 5 },
        { "keeping none empties the list", 0, 4, 0 },
    };
    // For "a short list grows", 4 old entries plus the new one give 5, so the last entry is
    // Numbered(4)[3], that is, After - 2. For "a full list", 11 entries are cut to 10, and the
    // last kept is old index 8.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        KeepDocs(c.DocsToKeep);
        TFileList list(TFileListKind::Files);
        list.Paths = Numbered(c.Before);
        list.Add("/docs/new.rtf");
        ASSERT_EQ(list.Paths.size(), c.After);
        // With nothing kept there is no front or back to check, and After - 2 would wrap around
        // below zero as a size_t.
        if (c.After == 0)
            continue;
        EXPECT_EQ(list.Paths.front(), "/docs/new.rtf");
        // What stays is the newest of the old entries, in their order.
        EXPECT_EQ(list.Paths.back(), Numbered(c.Before)[c.After - 2]);
    }
}

// Trim(n) keeps the first n of the four entries: an n above the size keeps all four, and zero or a
// negative n empties the list.
TEST_F(FileListTest, TrimKeepsTheFirstEntries)
{
    const struct
    {
        int32_t N;
        size_t After;
    } cases[] = { { 2, 2 }, { 10, 4 }, { 0, 0 }, { -1, 0 } };
    for (const auto& c : cases) {
        TFileList list(TFileListKind::Files);
        list.Paths = Numbered(4);
        list.Trim(c.N);
        std::vector<std::string> expected = Numbered(4);
        expected.resize(c.After);
        EXPECT_EQ(list.Paths, expected) << c.N;
    }
}

TEST_F(FileListTest, LockedFolderListIgnoresAddAndTrimButNotRemoveMissing)
{
    KeepDocs(10);
    // The names end in a slash, as folder entries do; only kept is created on disk, so gone is the
    // entry RemoveMissing must drop despite the lock.
    const std::string kept = m_folders.Root().File("kept/");
    std::filesystem::create_directories(kept);
    TFileList list(TFileListKind::Folders);
    list.Paths = { m_folders.Root().File("gone/"), kept };
    list.Locked = true;

    list.Add(m_folders.Root().File("new/"));
    list.Trim(0);
    EXPECT_EQ(list.Paths.size(), 2u);

    list.RemoveMissing();
    EXPECT_EQ(list.Paths, std::vector<std::string> { kept });
}

TEST_F(FileListTest, RemoveMissingDropsFilesThatAreGone)
{
    const std::string present = m_folders.Root().File("present.rtf");
    // Writes a minimal RTF body so that present exists as a regular file.
    std::ofstream(present) << "{\\rtf1}";
    TFileList list(TFileListKind::Files);
    // A folder of the same name is no file.
    list.Paths = { m_folders.Root().File("missing.rtf"), present, m_folders.Root().Path() };
    list.RemoveMissing();
    EXPECT_EQ(list.Paths, std::vector<std::string> { present });
}

// Entries are stored under Count and one letter per index, starting at A. Load skips the empty B,
// and Save numbers the remaining entries again from A and writes the new Count.
TEST_F(FileListTest, LoadSkipsEmptyEntriesAndSaveClosesThemUp)
{
    TMemoryStore store;
    store.Values = {
        { "Count", "3" }, { "A", "/docs/first.rtf" }, { "B", "" }, { "C", "/docs/third.rtf" }
    };
    TFileList list(TFileListKind::Files);
    list.Load(store);
    EXPECT_EQ(list.Paths, (std::vector<std::string> { "/docs/first.rtf", "/docs/third.rtf" }));

    TMemoryStore saved;
    list.Save(saved);
    EXPECT_EQ(saved.Values,
              (std::map<std::string, std::string> {
                  { "Count", "2" }, { "A", "/docs/first.rtf" }, { "B", "/docs/third.rtf" } }));
}

TEST_F(FileListTest, LoadClampsTheCountAndFolderListsKeepTheirLock)
{
    TMemoryStore store;
    store.Values["Count"] = "99";
    // 'Z' + 10 runs the names past Z into the characters that follow it, giving 36 names. Count 99
    // is clamped to 30, so only the first thirty are read.
    for (char name = 'A'; name <= 'Z' + 10; ++name)
        store.Values[std::string(1, name)] = std::string("/f/") + name;
    // Locked is read back only into a folder list; a file list ignores it on Load and writes no
    // Locked value on Save.
    store.Values["Locked"] = "1";

    TFileList folders(TFileListKind::Folders);
    folders.Load(store);
    EXPECT_EQ(folders.Paths.size(), 30u);
    EXPECT_EQ(folders.Paths.back(), "/f/^"); // the thirtieth name
    EXPECT_TRUE(folders.Locked);

    TFileList files(TFileListKind::Files);
    files.Load(store);
    EXPECT_FALSE(files.Locked);
    TMemoryStore saved;
    files.Save(saved);
    EXPECT_EQ(saved.Values.count("Locked"), 0u);
}

// A path under the folder returned by GetProgramFolder(4) is saved as % followed by the rest of
// the path, and Load expands it back to the full path; paths elsewhere are saved as they are.
TEST_F(FileListTest, PathsInTheUserDataFolderAreStoredRelativeToIt)
{
    const std::string inside = GetProgramFolder(4) + "Letters/a.rtf";
    TFileList list(TFileListKind::Files);
    list.Paths = { inside, "/elsewhere/b.rtf" };
    TMemoryStore store;
    list.Save(store);
    EXPECT_EQ(store.Values["A"], "%Letters/a.rtf");
    EXPECT_EQ(store.Values["B"], "/elsewhere/b.rtf");

    TFileList loaded(TFileListKind::Files);
    loaded.Load(store);
    EXPECT_EQ(loaded.Paths, list.Paths);
}

// The second, shorter save must remove the B and C values written by the first save, and not only
// lower Count.
TEST_F(FileListTest, RegistrySaveForgetsTheEntriesOfALongerEarlierList)
{
    TRegistryEx registry;
    registry.OpenSection("RecentDocs");
    TFileList list(TFileListKind::Files);
    list.Paths = Numbered(3);
    list.Save(registry);
    list.Paths.resize(1);
    list.Save(registry);

    EXPECT_EQ(registry.ReadInteger("Count", 0, 30, -1), 1);
    EXPECT_EQ(registry.ReadString("A", "none"), Numbered(1)[0]);
    EXPECT_EQ(registry.ReadString("B", "none"), "none");
    EXPECT_EQ(registry.ReadString("C", "none"), "none");
}
