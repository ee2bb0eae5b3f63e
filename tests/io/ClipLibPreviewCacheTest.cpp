#include "documents/ClipLibPreviewCache.h"

#include "ClipLibSupport.h"
#include "documents/ClipLibIconCache.h"
#include "platform/ServiceBitmap.h"
#include "support/PictureFiles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t Red = 0xFF0000;
constexpr uint32_t WhitePixel = 0xFFFFFF;

class ClipLibPreviewCacheTest : public ClipLibFixture
{
protected:
    // A PNG clip of one colour.
    std::string PngClip(const std::string& relative, int32_t width, int32_t height)
    {
        const std::vector<uint8_t> bytes =
            PngFileBytes(MakeTestBitmap(width, height, [](int32_t, int32_t) { return Red; }));
        return Clip(relative, std::string(bytes.begin(), bytes.end()));
    }

    TClipLibFolder* Folder(const std::string& relative)
    {
        TClipLibrary& library = GetClipLibrary();
        library.Rescan();
        return FindClipFolder(library.Root.get(), Library() + relative);
    }

    static uint32_t Pixel(const TServiceBitmap& bitmap, int32_t x, int32_t y)
    {
        return bitmap.Pixel(x, y) & 0xFFFFFF;
    }

    // The rows and columns that are not white.
    static TPixelRect Drawn(const TServiceBitmap& bitmap)
    {
        TPixelRect drawn { bitmap.Width(), bitmap.Height(), 0, 0 };
        for (int32_t y = 0; y < bitmap.Height(); ++y)
            for (int32_t x = 0; x < bitmap.Width(); ++x)
                if (Pixel(bitmap, x, y) != WhitePixel)
                    drawn = { std::min(drawn.Left, x), std::min(drawn.Top, y),
                              std::max(drawn.Right, x + 1), std::max(drawn.Bottom, y + 1) };
        return drawn;
    }

    static bool AllWhite(const TServiceBitmap& bitmap) { return Drawn(bitmap).IsEmpty(); }
};

TEST_F(ClipLibPreviewCacheTest, PicturesShrinkToTheThumbnailCentredAndSymbolsKeepAMargin)
{
    struct TCase
    {
        int32_t Dpi;
        const char* Folder;
        int32_t Size;
        TPixelRect Picture;
    };
    for (const TCase& c : {
             TCase { 96, "Images/", 40, { 0, 15, 40, 25 } },
             TCase { 96, "Symbols/", 40, { 5, 16, 35, 24 } },
             TCase { 120, "Images/", 50, { 0, 18, 50, 31 } },
             TCase { 120, "Symbols/", 50, { 5, 20, 45, 30 } },
         }) {
        const std::string clip = PngClip(std::string(c.Folder) + "wide.png", 400, 100);
        TInlinePreviewCache cache(ClipThumbnailSize(c.Dpi));
        TServiceBitmap thumbnail;
        cache.GetThumbnail(clip, Folder(c.Folder), thumbnail);
        ASSERT_EQ(thumbnail.Width(), c.Size) << c.Folder << c.Dpi;
        ASSERT_EQ(thumbnail.Height(), c.Size);
        const TPixelRect drawn = Drawn(thumbnail);
        EXPECT_EQ(drawn.Left, c.Picture.Left) << c.Folder << c.Dpi;
        EXPECT_EQ(drawn.Top, c.Picture.Top) << c.Folder << c.Dpi;
        EXPECT_EQ(drawn.Right, c.Picture.Right) << c.Folder << c.Dpi;
        EXPECT_EQ(drawn.Bottom, c.Picture.Bottom) << c.Folder << c.Dpi;
        EXPECT_EQ(Pixel(thumbnail, c.Size / 2, c.Size / 2), Red);
    }
}

TEST_F(ClipLibPreviewCacheTest, ASmallPictureKeepsItsSizeAndTheHintGivesWidthByHeight)
{
    const std::string clip = PngClip("Images/dot.png", 6, 4);
    TInlinePreviewCache cache(ClipThumbnailSize(96));
    EXPECT_EQ(cache.GetHint(clip), "");
    TServiceBitmap thumbnail;
    cache.GetThumbnail(clip, Folder("Images/"), thumbnail);

    const TPixelRect drawn = Drawn(thumbnail);
    EXPECT_EQ(drawn.Width(), 6);
    EXPECT_EQ(drawn.Height(), 4);
    EXPECT_EQ(cache.GetHint(clip), "dot.png\rSize: 6x4 pixels");
}

TEST_F(ClipLibPreviewCacheTest, ThumbnailsAreMadeAgainOnlyAfterTheirFileChanged)
{
    const std::string first = PngClip("Images/first.png", 8, 8);
    const std::string second = PngClip("Images/second.png", 8, 8);
    TInlinePreviewCache& cache = GetInlinePreviewCache();
    TServiceBitmap thumbnail;
    TClipLibFolder* images = Folder("Images/");
    cache.GetThumbnail(first, images, thumbnail);
    cache.GetThumbnail(second, images, thumbnail);
    ASSERT_EQ(cache.Count(), 2u);

    // A cached thumbnail is drawn from the cache, even when the file is gone.
    fs::rename(first, first + ".away");
    cache.GetThumbnail(first, images, thumbnail);
    EXPECT_EQ(Pixel(thumbnail, 20, 20), Red);
    fs::rename(first + ".away", first);

    EXPECT_EQ(GetClipLibrary().Rescan(), TClipLibrary::rrUnchanged);
    EXPECT_EQ(cache.Count(), 2u);

    // The same time of day on another day is a change.
    fs::last_write_time(first, fs::last_write_time(first) + std::chrono::hours(24));
    EXPECT_EQ(GetClipLibrary().Rescan(), TClipLibrary::rrFilesChanged);
    EXPECT_FALSE(cache.IsCached(first));
    EXPECT_TRUE(cache.IsCached(second));

    // So is another size at the same time.
    const auto written = fs::last_write_time(second);
    const auto size = fs::file_size(second);
    PngClip("Images/second.png", 30, 20);
    ASSERT_NE(fs::file_size(second), size);
    fs::last_write_time(second, written);
    EXPECT_EQ(GetClipLibrary().Rescan(), TClipLibrary::rrFilesChanged);
    EXPECT_FALSE(cache.IsCached(second));

    cache.GetThumbnail(second, images, thumbnail);
    EXPECT_EQ(cache.GetHint(second), "second.png\rSize: 30x20 pixels");
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
}

TEST_F(ClipLibPreviewCacheTest, ADocumentClipShowsItsFirstCharacterAndAnEmptyOneAWhiteSquare)
{
    const std::string smiley =
        Clip("Symbols/smile.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}"
                                  "\\f0\\fs20 \\u9786?\\par}");
    const std::string empty = Clip("Symbols/empty.rtf", "{\\rtf1\\ansi\\par}");
    const std::string broken = Clip("Images/broken.png", "no picture at all");
    TInlinePreviewCache cache(ClipThumbnailSize(96));
    TServiceBitmap thumbnail;

    cache.GetThumbnail(smiley, Folder("Symbols/"), thumbnail);
    ASSERT_EQ(thumbnail.Width(), 40);
    const TPixelRect drawn = Drawn(thumbnail);
    EXPECT_FALSE(drawn.IsEmpty());
    // 18 points at 96 dots per inch: far taller than the 10 points of the clip's text.
    EXPECT_GE(drawn.Height(), 14);
    EXPECT_TRUE(cache.IsCached(smiley));

    for (const std::string& unusable : { empty, broken }) {
        cache.GetThumbnail(unusable, Folder("Symbols/"), thumbnail);
        EXPECT_EQ(thumbnail.Width(), 40) << unusable;
        EXPECT_TRUE(AllWhite(thumbnail)) << unusable;
        EXPECT_FALSE(cache.IsCached(unusable)) << unusable;
    }
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST(ClipIconCacheTest, IconFilesHaveTheirOwnIconsAndOtherFilesOnePerType)
{
    std::vector<std::string> asked;
    TClipIconCache cache([&asked](const std::string& path) {
        asked.push_back(path);
        return TClipIconCache::MakeClipFileIcon(path);
    });
    const TBitmap& png = cache.GetIcon("/clips/a.png");
    EXPECT_EQ(&cache.GetIcon("/clips/b.PNG"), &png);
    const TBitmap& firstIco = cache.GetIcon("/clips/a.ico");
    EXPECT_NE(&cache.GetIcon("/clips/b.ico"), &firstIco);
    EXPECT_EQ(&cache.GetIcon("/clips/a.png"), &png);
    EXPECT_EQ(asked, (std::vector<std::string> { "/clips/a.png", "/clips/a.ico", "/clips/b.ico" }));
    EXPECT_EQ(png.Width(), TClipIconCache::ClipIconSize);
    EXPECT_EQ(png.Height(), TClipIconCache::ClipIconSize);
}

} // namespace
