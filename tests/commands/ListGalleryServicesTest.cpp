#include "commands/ListGalleryServices.h"

#include "documents/ClipLibFolder.h"
#include "documents/ClipLibrary.h"
#include "foundation/Options.h"
#include "model/AutoList.h"
#include "support/IsolatedUserFolders.h"
#include "support/PictureFiles.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A clip library of the test's own, and the options the gallery changes, put back.
class ListGalleryServicesTest : public testing::Test
{
protected:
    ListGalleryServicesTest() : m_internal(GetOptions().Internal)
    {
        FreeClipLibrary();
        GetOptions().Internal.DefaultBulletedList = 0;
        GetOptions().ListGalleryRtf.clear();
    }
    ~ListGalleryServicesTest() override
    {
        FreeClipLibrary();
        GetOptions().Internal = m_internal;
        GetOptions().ListGalleryRtf.clear();
    }

    // A file of the library, its folders made as needed.
    static std::string Clip(const std::string& relative, const std::string& bytes)
    {
        const std::string path = GetClipLibraryFolder() + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string PictureClip(const std::string& relative)
    {
        const std::string path = Clip(relative, "");
        WriteTestPng(path, MakeTestBitmap(6, 6, [](int32_t, int32_t) { return 0xCC3366u; }));
        return path;
    }

private:
    IsolatedUserFolders m_folders;
    TInternalOptions m_internal;
};

TEST_F(ListGalleryServicesTest, BulletPicturesComeFromTheLibrarysBulletFolder)
{
    EXPECT_TRUE(BulletPictureFiles().empty()) << "a library without the folder";
    // Another folder's pictures are no bullets; the folder's name may differ in case.
    PictureClip("Images/Arrows/right.png");
    const std::string star = PictureClip("images/bullets/star.png");
    const std::string notes = Clip("images/bullets/notes.txt", "text");
    FreeClipLibrary();
    EXPECT_EQ(BulletPictureFiles(), (std::vector<std::string> { notes, star }));
}

TEST_F(ListGalleryServicesTest, TheSettingFollowsTheProgramsGalleryWhileTheServicesExist)
{
    PictureClip("Images/Bullets/star.png");
    Clip("Images/Bullets/notes.txt", "text");
    {
        TListGalleryServices services { [] { return std::string(); } };
        services.LoadListGallery();
        ASSERT_EQ(services.GalleryListCount(glBulleted), 9);
        EXPECT_NE(services.GalleryList(glBulleted, 8)->Levels[0].PictureBullet, nullptr);
        TListGallery& gallery = ProgramListGallery();
        const std::string loaded = gallery.SaveText();
        EXPECT_EQ(GetOptions().ListGalleryRtf, loaded);

        ASSERT_TRUE(gallery.Move(glBulleted, 8, -1));
        EXPECT_NE(GetOptions().ListGalleryRtf, loaded);
        EXPECT_EQ(GetOptions().ListGalleryRtf, gallery.SaveText());
    }
    // The gallery went with the services; the setting keeps its last text, which loads
    // the moved picture list in its new place.
    EXPECT_FALSE(ProgramListGallery().IsLoaded());
    TListGallery stored;
    stored.Load(GetOptions().ListGalleryRtf);
    ASSERT_EQ(stored.Count(glBulleted), 9);
    EXPECT_NE(stored.List(glBulleted, 7)->Levels[0].PictureBullet, nullptr);
}

} // namespace
