#include "documents/ClipLibFolder.h"

#include "ClipLibSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ClipLibFolderTest : public ClipLibFixture
{
protected:
    static std::vector<std::string> SubfolderNames(const TClipLibFolder& folder)
    {
        std::vector<std::string> names;
        for (const auto& sub : folder.Subfolders)
            names.push_back(sub->Name);
        return names;
    }

    static std::vector<std::string> FileNames(const TClipLibFolder& folder)
    {
        std::vector<std::string> names;
        for (const auto& file : folder.Files)
            names.push_back(file.Name);
        return names;
    }

    TClipLibFolder& Root() { return *GetClipLibrary().Root; }
};

TEST_F(ClipLibFolderTest, TheRootListsItsFoldersByNameWithImagesAndSymbolsLast)
{
    for (const char* folder : { "Tables", "Symbols", "animals", "Zoo" })
        fs::create_directories(Library() + folder);
    Clip("b.rtf");
    Clip("A.rtf");
    Clip("a.rtf");
    Clip(".hidden.rtf");
    Clip(".Hidden folder/x.rtf");
    ASSERT_EQ(::mkfifo((Library() + "pipe").c_str(), 0600), 0);

    EXPECT_EQ(GetClipLibrary().Rescan(), TClipLibrary::rrStructureChanged);

    // "Images" is made when missing.
    EXPECT_EQ(SubfolderNames(Root()),
              (std::vector<std::string> { "animals", "Tables", "Zoo", "Images", "Symbols" }));
    EXPECT_EQ(FileNames(Root()), (std::vector<std::string> { "A.rtf", "a.rtf", "b.rtf" }));
    EXPECT_EQ(Root().Name, "Clip Library");
    EXPECT_EQ(Root().Path, Library());
    EXPECT_EQ(Root().Subfolders[0]->Path, Library() + "animals/");
    EXPECT_EQ(Root().Subfolders[0]->Parent, &Root());
}

TEST_F(ClipLibFolderTest, ARescanKeepsTheOldFoldersUnlessTheStructureChanged)
{
    const std::string first = Clip("Letters/first.rtf");
    Clip("Letters/Old/x.rtf");
    TClipLibrary& library = GetClipLibrary();
    ASSERT_EQ(library.Rescan(), TClipLibrary::rrStructureChanged);
    TClipLibFolder* root = library.Root.get();
    TClipLibFolder* letters = FindClipFolder(root, Library() + "Letters/");
    ASSERT_NE(letters, nullptr);

    EXPECT_EQ(library.Rescan(), TClipLibrary::rrUnchanged);
    EXPECT_EQ(library.Root.get(), root);

    Clip("Letters/second.rtf");
    EXPECT_EQ(library.Rescan(), TClipLibrary::rrFilesChanged);
    EXPECT_EQ(library.Root.get(), root);
    EXPECT_EQ(FindClipFolder(root, Library() + "Letters/"), letters);
    EXPECT_EQ(FileNames(*letters), (std::vector<std::string> { "first.rtf", "second.rtf" }));

    // Rewritten files count as changes by their whole time stamp and size: the same time
    // of day on another day, and the same time with another size.
    const auto written = fs::last_write_time(first);
    fs::last_write_time(first, written + std::chrono::hours(24));
    EXPECT_EQ(library.Rescan(), TClipLibrary::rrFilesChanged);
    Clip("Letters/first.rtf", "longer clip");
    fs::last_write_time(first, written + std::chrono::hours(24));
    EXPECT_EQ(library.Rescan(), TClipLibrary::rrFilesChanged);
    EXPECT_EQ(library.Rescan(), TClipLibrary::rrUnchanged);

    // A folder renamed, even only in case, is a new structure.
    fs::rename(Library() + "Letters/Old", Library() + "Letters/old");
    EXPECT_EQ(library.Rescan(), TClipLibrary::rrStructureChanged);
    EXPECT_NE(FindClipFolder(library.Root.get(), Library() + "Letters/old/"), nullptr);
    EXPECT_EQ(FindClipFolder(library.Root.get(), Library() + "Letters/Old/"), nullptr);
}

TEST_F(ClipLibFolderTest, FolderLinksThatLeadBackAreNotFollowed)
{
    Clip("Loop/a.rtf");
    fs::create_directory_symlink(Library(), Library() + "Loop/back");
    fs::create_directory_symlink(Library() + "Loop", Library() + "Loop/self");

    ASSERT_EQ(GetClipLibrary().Rescan(), TClipLibrary::rrStructureChanged);

    const TClipLibFolder* loop = FindClipFolder(&Root(), Library() + "Loop/");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(FileNames(*loop), (std::vector<std::string> { "a.rtf" }));
    for (const auto& link : loop->Subfolders)
        EXPECT_TRUE(link->Subfolders.empty() && link->Files.empty()) << link->Name;
}

TEST_F(ClipLibFolderTest, SpecialFoldersAreTheTopLevelOnesAndWhatLiesUnderThem)
{
    for (const char* folder : { "images/Flags", "Symbols", "Tables/Wide", "Other/Images" })
        fs::create_directories(Library() + folder);
    GetClipLibrary().Rescan();
    const auto folder = [this](const std::string& relative) {
        return FindClipFolder(&Root(), Library() + relative);
    };
    struct TCase
    {
        const char* Folder;
        bool Images, Symbols, Tables;
    };
    for (const TCase& c : {
             TCase { "", false, false, false },
             TCase { "images/", true, false, false },
             TCase { "images/Flags/", true, false, false },
             TCase { "Symbols/", false, true, false },
             TCase { "Tables/Wide/", false, false, true },
             TCase { "Other/Images/", false, false, false },
         }) {
        const TClipLibFolder* found = folder(c.Folder);
        ASSERT_NE(found, nullptr) << c.Folder;
        EXPECT_EQ(IsImagesClipFolder(found), c.Images) << c.Folder;
        EXPECT_EQ(IsSymbolsClipFolder(found), c.Symbols) << c.Folder;
        EXPECT_EQ(IsTablesClipFolder(found), c.Tables) << c.Folder;
    }
    EXPECT_EQ(folder("IMAGES/"), nullptr);
    EXPECT_EQ(folder("Other/Images"), nullptr);
}

TEST_F(ClipLibFolderTest, CollectingMatchesNamesWithoutExtensionByTheirBeginning)
{
    Clip("Dear Sir.rtf");
    Clip("dear madam.rtf");
    Clip("Other.rtf");
    Clip("Letters/Dear all.txt");
    Clip("Letters/Yours.rtf");
    fs::create_directories(Library() + "Deals");
    GetClipLibrary().Rescan();
    const auto collect = [this](const std::string& prefix, uint8_t mode,
                                const std::string& current = {}) {
        std::vector<TClipMatch> list;
        CollectClipFiles(Root(), prefix, mode, current, list);
        std::vector<std::string> paths;
        for (const TClipMatch& match : list)
            paths.push_back(match.Path.substr(Library().size()));
        return paths;
    };

    EXPECT_EQ(
        collect("DEAR", cfAnyClip),
        (std::vector<std::string> { "Dear Sir.rtf", "dear madam.rtf", "Letters/Dear all.txt" }));
    EXPECT_EQ(collect("de", cfFolder), (std::vector<std::string> { "Deals/" }));
    EXPECT_EQ(collect("", 0).size(), Root().Subfolders.size() + 1);
    // The current folder's own clips: neither its parent's nor, from the root, any.
    EXPECT_EQ(collect("dear", cfCurrentFolderClip, Library() + "Letters/"),
              (std::vector<std::string> { "Letters/Dear all.txt" }));
    EXPECT_EQ(collect("dear", cfCurrentFolderClip, Library()),
              (std::vector<std::string> { "Dear Sir.rtf", "dear madam.rtf" }));
    EXPECT_TRUE(collect("dear", cfCurrentFolderClip).empty());
    EXPECT_TRUE(collect("rtf", cfAnyClip).empty());
}

} // namespace
