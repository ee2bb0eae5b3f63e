#include "model/DocObjectImage.h"

#include "documents/DocDispatcher.h"
#include "foundation/HexText.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/Stream.h"
#include "foundation/TempFiles.h"
#include "imaging/JpegImage.h"
#include "imaging/Metafile.h"
#include "imaging/MetafilePlayer.h"
#include "imaging/PictureSize.h"
#include "imaging/PngImage.h"
#include "io/DocumentIoSupport.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Pictures.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"
#include "support/IsolatedUserFolders.h"
#include "support/PictureFiles.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

constexpr int32_t Paper = 0x00FFFFFF;

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

bool IsPngFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = FileBytes(path);
    return bytes.size() > 8 && bytes[0] == 137 && bytes[1] == 'P' && bytes[2] == 'N';
}

class PictureTest : public testing::Test
{
protected:
    PictureTest()
        : m_savedViewFlags(GetOptions().View.Flags),
          m_savedLimit(GetDocDispatcher().PictureMemoryLimit)
    {
        GetOptions().View.Flags &= static_cast<uint16_t>(~TViewOptions::vfPicturePlaceholders);
        bitmap.Allocate(400, 300);
        bitmap.FillRect({ 0, 0, 400, 300 }, Paper);
    }
    ~PictureTest() override
    {
        GetOptions().View.Flags = m_savedViewFlags;
        GetDocDispatcher().PictureMemoryLimit = m_savedLimit;
    }

    // A picture of the document loaded from a PNG file of that bitmap.
    TDocPicture* LoadPng(const std::string& name, const TBitmap& picture, int32_t flags = plQuiet)
    {
        const std::string path = dir.File(name);
        WriteTestPng(path, picture);
        return doc.LoadPictureFile(path, pfUnknown, flags);
    }

    TDocPicture* LoadRed(const std::string& name, int32_t width, int32_t height)
    {
        return LoadPng(name, MakeTestBitmap(width, height, [](int, int) { return 0xFF0000u; }));
    }

    void Paint(TDocObject& object, const TPixelRect& rect, bool selected = false)
    {
        TObjectPaintContext context;
        context.Dc = &dc;
        context.Rect = rect;
        context.Selected = selected;
        object.Paint(context);
        dc.Flush();
    }

    uint32_t Pixel(int32_t x, int32_t y) const { return bitmap.Pixel(x, y) & 0xFFFFFF; }

    TempDir dir;
    TDoc doc;
    // The program's own bitmap: the selection region is kept within it.
    TServiceBitmap& bitmap { GetServiceBitmap() };
    TDeviceContext dc { bitmap };

private:
    uint16_t m_savedViewFlags;
    int64_t m_savedLimit;
};

// --- Format and size ------------------------------------------------------------------------

TEST(DocObjectFormat, OnlyNamedPropertiesAreWrittenAsRtf)
{
    TDocObjFormatParams format;
    format.SetProp(spShapeType, 1);
    format.SetProp(700, 5); // no name: not written
    format.SetProp(spFillColor, 0x0000FF);
    format.SetProp(spPctHR, 1000);
    EXPECT_EQ(format.GetShapePropsRtf(), "{\\sp{\\sn shapeType}{\\sv 1}}"
                                         "{\\sp{\\sn fillColor}{\\sv 255}}"
                                         "{\\sp{\\sn pctHR}{\\sv 1000}}");
    // Without a reader of RTF the properties cannot be read back: nothing changes.
    TDocObjFormatParams read = format;
    read.ReadPicPropRtf("{\\sp{\\sn shapeType}{\\sv 75}}");
    EXPECT_EQ(read, format);
}

TEST(DocObjectFormat, PixelSizeFollowsTheLayoutResolutionUpTo4000)
{
    TDoc doc;
    const struct
    {
        int32_t Twips;
        int32_t Pixels;
    } cases[] = { { 0, 0 }, { 1440, 96 }, { 60000, 4000 }, { 10000000, 4000 } };
    for (const auto& c : cases) {
        TDocObject object(&doc);
        object.Format.Width = c.Twips;
        object.Format.Height = 720;
        EXPECT_EQ(object.GetPixelSize().Width, c.Pixels) << c.Twips;
        EXPECT_EQ(object.GetPixelSize().Height, 48);
    }
}

// --- Painting --------------------------------------------------------------------------------

TEST_F(PictureTest, HorizontalRuleIsABarBelowItsTopAtLeastOnePixelHigh)
{
    TDocObject& rule = *doc.AddObject(std::make_unique<TDocObject>(&doc));
    rule.Format.SetProp(spHorizRule, 1);
    rule.Format.SetProp(spFillColor, 0x0000FF); // red as a colour reference
    const int32_t inset = doc.TwipsToPixelsVert(50);
    const int32_t rest = doc.TwipsToPixelsVert(100);
    for (const int32_t height : { 2, rest, rest + 10 }) {
        SCOPED_TRACE(height);
        bitmap.FillRect({ 0, 0, 400, 300 }, Paper);
        Paint(rule, { 10, 10, 110, 10 + height });
        const int32_t bar = std::max(1, height - rest);
        EXPECT_EQ(Pixel(50, 10 + inset - 1), 0xFFFFFFu);
        EXPECT_EQ(Pixel(50, 10 + inset), 0xFF0000u);
        EXPECT_EQ(Pixel(50, 10 + inset + bar - 1), 0xFF0000u);
        EXPECT_EQ(Pixel(50, 10 + inset + bar), 0xFFFFFFu);
    }
}

TEST_F(PictureTest, RuleImageIsAOnePixelPngOfItsFillColour)
{
    TDocObject& rule = *doc.AddObject(std::make_unique<TDocObject>(&doc));
    rule.Format.SetProp(spHorizRule, 1);
    rule.Format.SetProp(spFillColor, 0x00FF00); // green
    rule.MakeHorizontalRuleImage();
    TDocObjectImage& image = *rule.Image;
    ASSERT_FALSE(image.FilePath.empty());
    EXPECT_EQ(image.Kind, pkPng);
    image.SetUnloaded(false);
    ASSERT_TRUE(image.Png);
    EXPECT_EQ(image.Png->Width(), 1);
    EXPECT_EQ(image.Png->Pixel(0, 0), 0x00FF00u);

    // Made again in the same file, with the new colour.
    const std::string path = image.FilePath;
    rule.Format.SetProp(spFillColor, 0x0000FF);
    rule.MakeHorizontalRuleImage();
    EXPECT_EQ(image.FilePath, path);
    EXPECT_TRUE(image.Unloaded());
    image.SetUnloaded(false);
    EXPECT_EQ(image.Png->Pixel(0, 0), 0xFF0000u);
    doc.RemoveObject(&rule);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PictureTest, PlaceholdersFrameTheObjectUnlessPicturesAreDrawnForPrinting)
{
    GetOptions().View.Flags |= TViewOptions::vfPicturePlaceholders;
    const std::string path = dir.File("red.png");
    WriteTestPng(path, MakeTestBitmap(40, 20, [](int, int) { return 0xFF0000u; }));
    auto ole = std::make_unique<TDocOLEObject>(&doc);
    ASSERT_TRUE(ole->Image->SetData(path));
    ole->Image->Kind = pkPng;
    TDocObject& object = *doc.AddObject(std::move(ole));
    const TPixelRect rect { 20, 20, 220, 80 };
    const uint32_t frame =
        static_cast<uint32_t>(GetColorManager().ActivePalette().Color(psPageBorder));
    const uint32_t frameRgb = (frame & 0xFF) << 16 | (frame & 0xFF00) | (frame >> 16 & 0xFF);

    Paint(object, rect);
    EXPECT_EQ(Pixel(20, 50), frameRgb);
    EXPECT_EQ(Pixel(219, 79), frameRgb);
    int32_t textPixels = 0;
    for (int32_t y = 22; y < 78; ++y)
        for (int32_t x = 22; x < 218; ++x)
            textPixels += Pixel(x, y) != 0xFFFFFFu && Pixel(x, y) != 0xFF0000u;
    EXPECT_GT(textPixels, 20);             // "OLE Object" in the middle
    EXPECT_TRUE(object.Image->Unloaded()); // a placeholder needs no picture

    // Printing shows the picture whatever the option says.
    bitmap.FillRect({ 0, 0, 400, 300 }, Paper);
    doc.SetFlag(dfDirectOutput, true);
    Paint(object, rect);
    doc.SetFlag(dfDirectOutput, false);
    EXPECT_EQ(Pixel(120, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(20, 20), 0xFF0000u);
}

TEST_F(PictureTest, SelectedObjectAddsItsFrameAndHandlesToTheSelection)
{
    TDocPicture& picture = *LoadRed("red.png", 40, 20);
    doc.SelectionRegion = TRegion();
    Paint(picture, { 100, 100, 200, 150 }, true);
    const TRegion& region = doc.SelectionRegion;
    EXPECT_TRUE(region.Contains(99, 125));   // the frame
    EXPECT_TRUE(region.Contains(97, 97));    // a corner handle
    EXPECT_TRUE(region.Contains(150, 153));  // the bottom midpoint handle
    EXPECT_FALSE(region.Contains(150, 125)); // the picture itself
    EXPECT_EQ(Pixel(150, 125), 0xFF0000u);

    picture.Format.Scaled = 1; // a fitted picture gets a thicker frame and no handles
    doc.SelectionRegion = TRegion();
    Paint(picture, { 100, 100, 200, 150 }, true);
    EXPECT_TRUE(doc.SelectionRegion.Contains(98, 125));
    EXPECT_FALSE(doc.SelectionRegion.Contains(96, 96));
}

TEST_F(PictureTest, ScaledPictureIsDrawnFromACacheFromTheTenthPaintAtOneSize)
{
    TDocPicture& picture =
        *LoadPng("stripes.png",
                 MakeTestBitmap(40, 20, [](int x, int) { return x < 20 ? 0xFF0000u : 0x0000FFu; }));
    picture.Format.HorzScale = picture.Format.VertScale = 500; // 200 x 100 pixels
    const TPixelRect rect { 0, 0, 200, 100 };
    for (int32_t paint = 1; paint <= 9; ++paint) {
        Paint(picture, rect);
        EXPECT_FALSE(picture.Image->Cache) << paint;
    }
    Paint(picture, rect);
    ASSERT_TRUE(picture.Image->Cache);
    EXPECT_EQ(picture.Image->Cache->Width(), 200);
    EXPECT_EQ(Pixel(10, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(190, 50), 0x0000FFu);

    // Another size starts counting again; small areas are never cached.
    for (int32_t paint = 1; paint <= 12; ++paint)
        Paint(picture, { 0, 0, 100, 50 });
    EXPECT_FALSE(picture.Image->Cache);
}

// --- The memory budget ------------------------------------------------------------------------

TEST_F(PictureTest, BudgetUnloadsTheLeastUsedPictureAndPaintingLoadsItAgain)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const int64_t before = dispatcher.PictureMemory;
    TDocPicture& a = *LoadRed("a.png", 100, 100); // 30,000 bytes each when loaded
    TDocPicture& b = *LoadRed("b.png", 100, 100);
    EXPECT_EQ(dispatcher.PictureMemory, before + 60000);
    a.Image->SetUnloaded(true);
    b.Image->SetUnloaded(true);
    EXPECT_EQ(dispatcher.PictureMemory, before);
    dispatcher.PictureMemoryLimit = before + 40000;

    Paint(a, { 0, 0, 100, 100 });
    EXPECT_FALSE(a.Image->Unloaded());
    // b is used no more often than a, which was painted last: b gives way itself.
    Paint(b, { 0, 0, 100, 100 });
    EXPECT_TRUE(b.Image->Unloaded());
    EXPECT_FALSE(a.Image->Unloaded());
    EXPECT_EQ(Pixel(50, 50), 0xFF0000u); // it was drawn before it went
    // Painted last now, b makes a go.
    Paint(b, { 0, 0, 100, 100 });
    EXPECT_FALSE(b.Image->Unloaded());
    EXPECT_TRUE(a.Image->Unloaded());
    EXPECT_EQ(dispatcher.PictureMemory, before + 30000);

    doc.RemoveObject(&b);
    EXPECT_EQ(dispatcher.PictureMemory, before);
}

TEST_F(PictureTest, PicturesOfAClosedDocumentLeaveTheBudget)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const int64_t before = dispatcher.PictureMemory;
    std::string file;
    {
        TDoc other;
        const std::string path = dir.File("red.png");
        WriteTestPng(path, MakeTestBitmap(10, 10, [](int, int) { return 0xFF0000u; }));
        TDocPicture* picture = other.LoadPictureFile(path, pfPng, plQuiet);
        ASSERT_NE(picture, nullptr);
        file = picture->Image->FilePath;
        EXPECT_EQ(dispatcher.PictureMemory, before + 300);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    EXPECT_EQ(dispatcher.PictureMemory, before);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PictureTest, DamagedPictureFileStaysUnloadedAndPaintsNothing)
{
    TDocPicture& picture = *LoadRed("red.png", 10, 10);
    picture.Image->SetUnloaded(true);
    std::ofstream(picture.Image->FilePath, std::ios::trunc) << "not a picture any more";
    Paint(picture, { 0, 0, 50, 50 });
    EXPECT_TRUE(picture.Image->Unloaded());
    EXPECT_EQ(Pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(picture.Image->CountColors(), 0);
}

// --- Registry ---------------------------------------------------------------------------------

TEST_F(PictureTest, CopiedObjectHasItsOwnFileWithTheSamePicture)
{
    TDocPicture& source = *LoadRed("red.png", 10, 10);
    source.Format.HorzScale = 70;
    TDocObject& copy = *doc.CopyObject(source);
    EXPECT_TRUE(source.Image->Unloaded());
    EXPECT_TRUE(copy.Image->Unloaded());
    EXPECT_EQ(copy.Format, source.Format);
    EXPECT_NE(copy.Image->FilePath, source.Image->FilePath);
    EXPECT_EQ(copy.Image->Kind, pkPng);
    EXPECT_TRUE(SameObjectPicture(copy, source));
    EXPECT_EQ(doc.ObjectById(copy.Id), &copy);

    TDocPicture& other = *LoadRed("other.png", 10, 11);
    EXPECT_FALSE(SameObjectPicture(copy, other));
}

TEST_F(PictureTest, OldestObjectIsTheLeastUsedLoadedOneAndTheLaterOnTies)
{
    TDocPicture& a = *LoadRed("a.png", 4, 4);
    TDocPicture& b = *LoadRed("b.png", 4, 4);
    TDocPicture& c = *LoadRed("c.png", 4, 4);
    a.Image->UseCount = 3;
    b.Image->UseCount = 1;
    c.Image->UseCount = 1;
    EXPECT_EQ(doc.GetOldestObject(nullptr), &c);
    EXPECT_EQ(doc.GetOldestObject(&c), &b);
    c.Image->SetUnloaded(true);
    b.Image->SetUnloaded(true);
    EXPECT_EQ(doc.GetOldestObject(nullptr), &a);
    EXPECT_EQ(doc.GetOldestObject(&a), nullptr);
}

// --- Loading picture files ----------------------------------------------------------------------

TEST_F(PictureTest, PictureFilesAreFoundByTheirBytesAndStoredAsPngOrAsTheyAre)
{
    const TBitmap picture =
        MakeTestBitmap(30, 15, [](int x, int y) { return (x * 8) << 16 | y * 16; });
    WriteTestPng(dir.File("really-png.jpg"), picture);
    WriteTestPng(dir.File("plain.png"), picture);
    WriteTestBmp(dir.File("picture.bmp"), picture);
    const struct
    {
        const char* Name;
        int32_t Format;
    } cases[] = {
        { "really-png.jpg", pfUnknown }, // the signature wins over the name
        { "plain.png", pfBmp },          // the announced format fails, PNG is tried later
        { "picture.bmp", pfUnknown },    // by its name, converted to PNG
        { "picture.bmp", pfGif },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.File(c.Name);
        TDocPicture* loaded = doc.LoadPictureFile(path, c.Format, plQuiet);
        ASSERT_NE(loaded, nullptr);
        const TDocObjectImage& image = *loaded->Image;
        EXPECT_EQ(image.Kind, pkPng);
        EXPECT_FALSE(image.Unloaded());
        EXPECT_EQ(loaded->Format.Width, 30 * 15); // twips at 96 pixels per inch
        EXPECT_EQ(loaded->Format.Height, 15 * 15);
        EXPECT_NE(image.FilePath, path); // a copy of its own
        EXPECT_TRUE(IsPngFile(image.FilePath));
        ASSERT_TRUE(image.Png);
        EXPECT_EQ(image.Png->Pixel(29, 14), picture.Pixel(29, 14));
    }
}

TEST_F(PictureTest, JpegAndMetafileFilesAreKeptAsTheyCame)
{
    const TBitmap red = MakeTestBitmap(32, 16, [](int, int) { return 0xFF0000u; });
    {
        TJPEGImage jpeg;
        jpeg.Assign(red);
        TFileStream file(dir.File("photo.jpg"), TFileStream::TMode::Create);
        jpeg.SaveToStream(file);
    }
    {
        const TMetafile metafile = BitmapToMetafile(red);
        TFileStream file(dir.File("drawing.wmf"), TFileStream::TMode::Create);
        metafile.SaveToStream(file);
    }
    const struct
    {
        const char* Name;
        int32_t Flags;
        uint8_t Kind;
        bool Loaded;
    } cases[] = {
        { "photo.jpg", plQuiet, pkJpeg, true },
        { "photo.jpg", plQuiet | plFast, pkJpeg, false }, // not kept in memory
        { "drawing.wmf", plQuiet, pkMetafile, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir.File(c.Name);
        TDocPicture* picture = doc.LoadPictureFile(path, pfUnknown, c.Flags);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Image->Kind, c.Kind);
        EXPECT_EQ(!picture->Image->Unloaded(), c.Loaded);
        EXPECT_EQ(picture->Format.Width, 480);
        EXPECT_EQ(picture->Format.Height, 240);
        EXPECT_EQ(FileBytes(picture->Image->FilePath), FileBytes(path));
        bitmap.FillRect({ 0, 0, 400, 300 }, Paper);
        Paint(*picture, { 0, 0, 64, 32 });
        EXPECT_EQ(Pixel(40, 20) & 0xF0F0F0, 0xF00000u);
    }

    // Writers that need a PNG of the drawing get one at its pixel size.
    TDocPicture& drawing = *doc.LoadPictureFile(dir.File("drawing.wmf"), pfWmf, plQuiet);
    drawing.Image->SetUnloaded(true);
    drawing.Image->CachePng();
    const std::vector<uint8_t>& bytes = drawing.Image->PngBytes;
    const auto png = LoadPngFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(png->Width(), 32);
    EXPECT_EQ(png->Pixel(20, 10) & 0xF0F0F0, 0xF00000u);
}

TEST_F(PictureTest, FastPngIsTakenWithoutDecoding)
{
    TDocPicture* picture = LoadPng(
        "fast.png", MakeTestBitmap(48, 24, [](int, int) { return 0x00FF00u; }), plQuiet | plFast);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Image->Unloaded());
    EXPECT_EQ(picture->Format.Width, 720);
    EXPECT_EQ(picture->Format.Height, 360);
    EXPECT_EQ(picture->Image->CountColors(), 1);
}

TEST_F(PictureTest, UnreadablePictureFilesAreReportedUnlessQuiet)
{
    TRecordedMessages log;
    const std::string missing = dir.File("missing.png");
    const std::string garbage = dir.File("garbage.png");
    std::ofstream(garbage) << "GIF? no, this is only text and not any kind of picture";
    const int32_t lastId = doc.ObjectTable.LastId();

    EXPECT_EQ(doc.LoadPictureFile(missing, pfUnknown, 0), nullptr);
    EXPECT_EQ(doc.LoadPictureFile(garbage, pfUnknown, 0), nullptr);
    EXPECT_EQ(doc.LoadPictureFile(garbage, pfUnknown, plQuiet), nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string> {
                               "Cannot open file \"" + missing + "\".",
                               "Error opening picture \"" + garbage + "\".",
                           }));
    EXPECT_EQ(doc.ObjectTable.LastId(), lastId);
}

TEST_F(PictureTest, ColoursAreCountedOnceUpTo257)
{
    TDocPicture& two = *LoadPng(
        "two.png", MakeTestBitmap(8, 8, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; }));
    TDocPicture& many = *LoadPng("many.png", MakeTestBitmap(40, 40, [](int x, int y) {
                                     return static_cast<uint32_t>(x * 40 + y) * 97;
                                 }));
    EXPECT_EQ(two.Image->CountColors(), 2);
    EXPECT_EQ(many.Image->CountColors(), 257);
}

TEST(PngBytes, ArePassedToTheCodecOrRejected)
{
    const std::vector<uint8_t> bytes =
        PngFileBytes(MakeTestBitmap(3, 2, [](int, int) { return 0x123456u; }));
    const auto loaded = LoadPngFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Pixel(2, 1), 0x123456u);
    EXPECT_ANY_THROW(LoadPngFromBytes(bytes.data(), 20));
    EXPECT_ANY_THROW(LoadPngFromBytes(nullptr, 0));
}

// --- Many pictures ------------------------------------------------------------------------------

// Lowers the soft limit of open files (never raises it) while it lives.
class TOpenFileLimit
{
public:
    explicit TOpenFileLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min(lowered.rlim_cur, limit);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~TOpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    TOpenFileLimit(const TOpenFileLimit&) = delete;
    TOpenFileLimit& operator=(const TOpenFileLimit&) = delete;

private:
    rlimit m_saved {};
};

// An RTF document of that many one-pixel red PNG pictures, each in a paragraph of its own.
std::string RtfWithRedPictures(int32_t count)
{
    const std::string picture =
        RtfPngPicture(MakeTestBitmap(1, 1, [](int, int) { return 0xFF0000u; }), 300, 300);
    std::string rtf = "{\\rtf1\\ansi ";
    for (int32_t i = 0; i < count; ++i)
        rtf += picture + "\\par ";
    return rtf + "}";
}

bool OpenRtf(TDoc& doc, const std::string& rtf, const std::string& name = {})
{
    TDocOpeningOptions options;
    options.Source = TDocOpeningOptions::osMemory;
    options.Format = fmtRtf;
    options.FileName = name;
    options.Data = reinterpret_cast<const uint8_t*>(rtf.data());
    options.Length = rtf.size();
    return doc.OpenDocument(options);
}

std::vector<TDocObject*> Pictures(const TDoc& doc)
{
    std::vector<TDocObject*> pictures;
    for (int32_t id = 1; id <= doc.ObjectTable.LastId(); ++id) {
        if (TDocObject* object = doc.ObjectTable.Find(id); object && !object->IsOleObject())
            pictures.push_back(object);
    }
    return pictures;
}

TEST_F(PictureTest, ThousandsOfPicturesOpenDrawAndSaveWithinTheOpenFileLimit)
{
    constexpr int32_t Count = 2000;
    TRecordedMessages log;
    const std::string rtf = RtfWithRedPictures(Count);
    TOpenFileLimit limit(1024);

    ASSERT_TRUE(OpenRtf(doc, rtf));
    const std::vector<TDocObject*> pictures = Pictures(doc);
    ASSERT_EQ(pictures.size(), size_t { Count });
    int32_t drawn = 0;
    for (TDocObject* picture : pictures) {
        bitmap.FillRect({ 0, 0, 20, 20 }, Paper);
        Paint(*picture, { 0, 0, 20, 20 });
        drawn += Pixel(10, 10) == 0xFF0000u;
    }
    EXPECT_EQ(drawn, Count);

    // What is saved holds every picture's data: read back, they are all there.
    TDoc reopened;
    ASSERT_TRUE(OpenRtf(reopened, SaveToMemory(doc)));
    EXPECT_EQ(Pictures(reopened).size(), size_t { Count });
    EXPECT_TRUE(log.Texts().empty());
}

// --- What pictures cost ----------------------------------------------------------------------

// A picture larger than one picture may be decoded at is sized from its header and
// saved with its bytes as they came; one whose rows are not there is refused when it is
// drawn, before anything is allocated, and shows its placeholder. Claims beyond what any
// bitmap can hold (60000 x 60000) and claims a bitmap could hold but the budget does not
// (7000 x 7000, 147 MB at 24 bits) go the same way.
TEST_F(PictureTest, PictureLargerThanTheBudgetWithoutItsRowsDrawsAsItsPlaceholder)
{
    for (const uint32_t side : { 60000u, 7000u }) {
        TDoc opened;
        const std::vector<uint8_t> png = PngClaiming(side, side);
        const int64_t decodedBefore = PicturesDecoded();
        ASSERT_TRUE(
            OpenRtf(opened, "{\\rtf1\\ansi a{\\pict\\pngblip " + BytesToHex(png) + "}b\\par}"));
        const std::vector<TDocObject*> pictures = Pictures(opened);
        ASSERT_EQ(pictures.size(), 1u) << side;
        TDocObject& picture = *pictures[0];
        EXPECT_EQ(picture.Format.Width,
                  std::min(opened.ScreenPixelsToTwips(static_cast<int32_t>(side)), 31680 * 4));
        EXPECT_EQ(PicturesDecoded(), decodedBefore) << side;

        picture.Format.Width = picture.Format.Height = 1500; // 100 x 100 pixels
        Paint(picture, { 0, 0, 100, 100 });
        EXPECT_EQ(PicturesDecoded(), decodedBefore + 1) << side;
        EXPECT_TRUE(picture.Image->Unloaded());
        EXPECT_EQ(Pixel(0, 50),
                  static_cast<uint32_t>(GetColorManager().ActivePalette().Color(psPageBorder)))
            << side;

        TDoc reopened;
        ASSERT_TRUE(OpenRtf(reopened, SaveToMemory(opened)));
        ASSERT_EQ(Pictures(reopened).size(), 1u);
        EXPECT_EQ(Pictures(reopened)[0]->Image->ReadFileBytes(), png);
    }
}

// A PNG over the budget whose rows are there is drawn from a copy decoded row by row at a
// reduced size, never at its full size, and is saved with its own bytes, not the reduced
// copy.
TEST_F(PictureTest, PngLargerThanTheBudgetIsDrawnScaledDown)
{
    constexpr int32_t side = 7000;
    // Red on the left, blue on the right, 8-bit RGB rows of filter None.
    ASSERT_GT(int64_t { side } * side, MaxDecodedPicturePixels);
    std::vector<uint8_t> row(1 + 3 * side);
    for (int32_t x = 0; x < side; ++x) {
        const bool red = x < side / 2;
        row[1 + 3 * x] = red ? 0xFF : 0;
        row[3 + 3 * x] = red ? 0 : 0xFF;
    }
    // Packed row by row: the test holds no picture of full size either.
    const std::vector<uint8_t> packed = DeflateRepeatedRow(row, side);
    ASSERT_FALSE(packed.empty());
    std::vector<uint8_t> png = PngClaiming(side, side);
    png.resize(33); // signature and header, whose CRC the decoder does not check
    const auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<uint8_t>(data.size() >> shift));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        const uint32_t crc =
            PngCrc(reinterpret_cast<const uint8_t*>(type), data.data(), data.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            png.push_back(static_cast<uint8_t>(crc >> shift));
    };
    chunk("IDAT", packed);
    chunk("IEND", {});

    TDoc opened;
    ASSERT_TRUE(OpenRtf(opened, "{\\rtf1\\ansi a{\\pict\\pngblip " + BytesToHex(png) + "}b\\par}"));
    ASSERT_EQ(Pictures(opened).size(), 1u);
    TDocObject& picture = *Pictures(opened)[0];
    picture.Format.Width = picture.Format.Height = 1500; // 100 x 100 pixels
    Paint(picture, { 0, 0, 100, 100 });
    ASSERT_FALSE(picture.Image->Unloaded());
    ASSERT_TRUE(picture.Image->Png);
    EXPECT_EQ(picture.Image->Png->Width(), 100); // held at the size drawn
    EXPECT_EQ(picture.Image->Png->Height(), 100);
    EXPECT_EQ(Pixel(10, 50), 0xFF0000u);
    EXPECT_EQ(Pixel(90, 50), 0x0000FFu);
    EXPECT_TRUE(picture.Image->TooLargeToDecode());
    // Loaded for anything else, it is as large as the budget allows: half its size.
    TBitmap whole;
    picture.Image->SetUnloaded(false);
    ASSERT_TRUE(picture.Image->MakeBitmap(whole));
    EXPECT_EQ(whole.Width(), side / 2);
    EXPECT_EQ(whole.Height(), side / 2);

    TDoc reopened;
    ASSERT_TRUE(OpenRtf(reopened, SaveToMemory(opened)));
    ASSERT_EQ(Pictures(reopened).size(), 1u);
    EXPECT_EQ(Pictures(reopened)[0]->Image->ReadFileBytes(), png);
}

// Reading a document (for its text, say) decodes none of its pictures, even where the size
// has to come from the picture; drawing decodes each picture it shows, once.
TEST_F(PictureTest, OpeningADocumentDecodesNoPictureAndDrawingDecodesWhatItShows)
{
    std::string rtf = "{\\rtf1\\ansi ";
    for (int32_t i = 0; i < 300; ++i) {
        const std::vector<uint8_t> png =
            PngFileBytes(MakeTestBitmap(3 + i % 5, 2, [](int, int) { return 0xFF0000u; }));
        rtf += "{\\pict\\pngblip " + BytesToHex(png) + "}x\\par ";
    }
    rtf += "}";
    const int64_t decodedBefore = PicturesDecoded();
    ASSERT_TRUE(OpenRtf(doc, rtf));
    const std::vector<TDocObject*> pictures = Pictures(doc);
    ASSERT_EQ(pictures.size(), 300u);
    EXPECT_EQ(PicturesDecoded(), decodedBefore);
    EXPECT_EQ(pictures[4]->Format.Width, doc.ScreenPixelsToTwips(7));
    EXPECT_EQ(pictures[4]->Format.Height, doc.ScreenPixelsToTwips(2));

    Paint(*pictures[0], { 0, 0, 20, 20 });
    Paint(*pictures[0], { 0, 0, 20, 20 });
    EXPECT_EQ(PicturesDecoded(), decodedBefore + 1);
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
}

// However many pictures are drawn, the decoded ones stay within the budget: the least
// used give way.
TEST_F(PictureTest, DecodedPicturesStayWithinTheBudgetWhileManyAreDrawn)
{
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const int64_t before = dispatcher.PictureMemory;
    ASSERT_TRUE(OpenRtf(doc, RtfWithRedPictures(400)));
    const std::vector<TDocObject*> pictures = Pictures(doc);
    ASSERT_EQ(pictures.size(), 400u);
    EXPECT_EQ(dispatcher.PictureMemory, before);
    dispatcher.PictureMemoryLimit = before + 3 * 50; // fifty 1-pixel pictures
    int64_t most = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (TDocObject* picture : pictures) {
            Paint(*picture, { 0, 0, 10, 10 });
            most = std::max(most, dispatcher.PictureMemory - before);
        }
    }
    EXPECT_LE(most, 3 * 50);
    EXPECT_GT(most, 0);
    EXPECT_LE(std::count_if(pictures.begin(), pictures.end(),
                            [](const TDocObject* p) { return !p->Image->Unloaded(); }),
              50);
}

// Painting decodes each picture at the size it is drawn, so that the budget holds many
// pictures drawn small: 400 pictures of 200 x 200 pixels drawn at 10 x 10 each hold 300
// bytes, and never more than the budget together. Drawn larger, a picture is decoded
// again at the new size; anyone else loading it (a writer, say) gets it in full.
TEST_F(PictureTest, PicturesAreHeldAtTheSizeDrawnWithinTheBudget)
{
    const std::vector<uint8_t> png = PngFileBytes(
        MakeTestBitmap(200, 200, [](int x, int) { return x < 100 ? 0xFF0000u : 0x0000FFu; }));
    std::string rtf = "{\\rtf1\\ansi ";
    for (int32_t i = 0; i < 400; ++i)
        rtf += "{\\pict\\pngblip " + BytesToHex(png) + "}x\\par ";
    rtf += "}";
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const int64_t before = dispatcher.PictureMemory;
    ASSERT_TRUE(OpenRtf(doc, rtf));
    const std::vector<TDocObject*> pictures = Pictures(doc);
    ASSERT_EQ(pictures.size(), 400u);
    constexpr int64_t heldEach = 10 * 10 * 3;
    dispatcher.PictureMemoryLimit = before + 50 * heldEach;
    int64_t most = 0;
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (TDocObject* picture : pictures) {
            Paint(*picture, { 0, 0, 10, 10 });
            most = std::max(most, dispatcher.PictureMemory - before);
            if (!picture->Image->Unloaded()) {
                ASSERT_TRUE(picture->Image->Png);
                EXPECT_EQ(picture->Image->Png->Width(), 10);
                EXPECT_EQ(picture->Image->Png->Height(), 10);
            }
        }
    }
    EXPECT_LE(most, 50 * heldEach);
    EXPECT_GE(std::count_if(pictures.begin(), pictures.end(),
                            [](const TDocObject* p) { return !p->Image->Unloaded(); }),
              40);
    EXPECT_EQ(Pixel(2, 5), 0xFF0000u);
    EXPECT_EQ(Pixel(7, 5), 0x0000FFu);

    dispatcher.PictureMemoryLimit = before + (int64_t { 1 } << 30);
    TDocObject& one = *pictures.back();
    Paint(one, { 0, 0, 70, 30 }); // 200 / 70: reduced by 2, 100 x 100
    ASSERT_TRUE(one.Image->Png);
    EXPECT_EQ(one.Image->Png->Width(), 100);
    EXPECT_EQ(Pixel(60, 15), 0x0000FFu);
    TBitmap full;
    one.Image->SetUnloaded(false);
    ASSERT_TRUE(one.Image->MakeBitmap(full));
    EXPECT_EQ(full.Width(), 200);
    EXPECT_EQ(full.Height(), 200);
}

// The pictures a document's reader meets share their temporary files instead of making
// one each: opening thousands of pictures made and deleted thousands of files. A copy
// reads the same bytes and keeps them after its source went; the file goes with the last
// picture reading from it.
TEST_F(PictureTest, PicturesReadFromADocumentShareATemporaryFile)
{
    IsolatedUserFolders folders;
    ClearTempFolderCache();
    const auto filesInTemp = [] {
        const auto entries = std::filesystem::directory_iterator(GetTempFolder());
        return std::count_if(begin(entries), end(entries),
                             [](const auto& entry) { return entry.path().extension() == ".tmp"; });
    };
    const auto before = filesInTemp();
    {
        TDoc opened;
        ASSERT_TRUE(OpenRtf(opened, RtfWithRedPictures(500)));
        const std::vector<TDocObject*> pictures = Pictures(opened);
        ASSERT_EQ(pictures.size(), 500u);
        EXPECT_EQ(filesInTemp(), before + 1);
        EXPECT_TRUE(pictures[0]->Image->FilePath.empty());

        TDocObject& copy = *doc.CopyObject(*pictures[7]);
        EXPECT_TRUE(SameObjectPicture(copy, *pictures[7]));
        EXPECT_EQ(filesInTemp(), before + 1);
        opened.RemoveObject(pictures[7]);
        Paint(copy, { 0, 0, 20, 20 });
        EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    }
    EXPECT_EQ(filesInTemp(), before + 1); // the copy still reads from it
    doc.RemoveObject(Pictures(doc).front());
    EXPECT_EQ(filesInTemp(), before);
}

// Drawing decodes a picture but never changes what is saved: the bytes go out as they came,
// down to a chunk no decoder reads, from the shared file as from a file of their own.
TEST_F(PictureTest, DrawnPicturesAreSavedWithTheirOwnBytes)
{
    std::vector<uint8_t> bytes = PngFileBytes(
        MakeTestBitmap(6, 4, [](int x, int) { return x < 3 ? 0xFF0000u : 0x00FF00u; }));
    // A text chunk before the end chunk: re-encoding would drop it.
    const std::vector<uint8_t> text = { 0, 0,   0,   5,   't',  'E',  'X',  't', 'a',
                                        0, 'b', 'c', 'd', 0x9A, 0xBC, 0xDE, 0xF0 };
    bytes.insert(bytes.end() - 12, text.begin(), text.end());

    ASSERT_TRUE(OpenRtf(doc, "{\\rtf1\\ansi a{\\pict\\pngblip " + BytesToHex(bytes) + "}b\\par}"));
    ASSERT_EQ(Pictures(doc).size(), 1u);
    TDocObject& picture = *Pictures(doc)[0];
    Paint(picture, { 0, 0, 60, 40 });
    EXPECT_EQ(Pixel(5, 20), 0xFF0000u);
    EXPECT_EQ(Pixel(55, 20), 0x00FF00u);

    uint16_t& flags = GetOptions().LoadSave.Flags;
    const uint16_t savedFlags = flags;
    flags |= TLoadSaveOptions::lsCompactSave; // pictures as they are, not as metafiles
    const std::string saved = SaveToMemory(doc);
    flags = savedFlags;
    TDoc reopened;
    ASSERT_TRUE(OpenRtf(reopened, saved));
    ASSERT_EQ(Pictures(reopened).size(), 1u);
    EXPECT_EQ(Pictures(reopened)[0]->Image->ReadFileBytes(), bytes);
    EXPECT_EQ(Pictures(reopened)[0]->Format.Width, doc.ScreenPixelsToTwips(6));
}

TEST_F(PictureTest, PicturesWithoutATemporaryFileAreReportedWhenTheDocumentOpens)
{
    TRecordedMessages log;
    {
        IsolatedUserFolders folders;
        ClearTempFolderCache();
        // The temporary folder vanishes after it was settled: no picture file can be made.
        std::filesystem::remove_all(GetTempFolder());
        for (const std::string name : { "letter.rtf", "" }) {
            TDoc opened;
            ASSERT_TRUE(OpenRtf(opened, RtfWithRedPictures(3), name));
            EXPECT_EQ(opened.ParCount(), 3);
        }
    }
    ClearTempFolderCache();
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string> {
                  "3 picture(s) of document \"letter.rtf\" could not be stored in the temporary "
                  "folder and are missing.",
                  "3 picture(s) could not be stored in the temporary folder and are missing.",
              }));
}

} // namespace
