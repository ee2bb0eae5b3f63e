// Pictures of DOC files: inline pictures from the data stream (metafiles after the
// picture header, BLIPs in OfficeArt records) and drawn objects of the drawing data, and
// how damaged ones are taken.

#include "WordFieldsSupport.h"
#include "formats/ReaderLimits.h"
#include "model/DocObjectImage.h"

#include <optional>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

namespace {

constexpr uint16_t EmfBlip = 0xF01A;
constexpr uint16_t EmfInstance = 0x3D4;
constexpr uint16_t WmfBlip = 0xF01B;
constexpr uint16_t WmfInstance = 0x216;
constexpr uint16_t DibBlip = 0xF01F;
constexpr uint16_t DibInstance = 0x7A8;

TWordBytes Bytes(std::string_view text)
{
    return TWordBytes(text.begin(), text.end());
}

TWordBytes Compressed(const TWordBytes& data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    TWordBytes out(size);
    EXPECT_EQ(compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())), Z_OK);
    out.resize(size);
    return out;
}

// The text "a", a picture character, "b" and a mark; the picture's block at offset 0 of
// the data stream.
TWordDocBuilder InlinePictureDocument(const TWordBytes& block, TWordBytes extraSprms = {})
{
    TWordDocBuilder builder = MainDocument(u"a\x01"
                                           u"b\r");
    builder.AddCharRun(1, 2, Join({ SpecialSprm(), PictureLocationSprm(0), extraSprms }));
    builder.SetDataStream(block);
    return builder;
}

// A picture header of mapping mode 100 followed by OfficeArt records: a shape container
// of those properties, then a BLIP store entry of that BLIP (none when empty).
TWordBytes OfficeArtPictureBlock(const TWordBytes& blip,
                                 const std::vector<std::pair<uint16_t, uint32_t>>& props = {})
{
    TWordBytes records = ArtRecord(0xF004, 0, ShapePropertiesRecord(props));
    if (!blip.empty())
        records = Join({ records, BlipStoreEntryRecord(blip) });
    return PictureBlock({}, records);
}

// The document's one picture; nullptr when it has another number of them.
const TDocObject* OnlyPicture(const TWordRead& read)
{
    const std::vector<const TDocObject*> pictures = read.Pictures();
    EXPECT_EQ(pictures.size(), 1u);
    return pictures.size() == 1 ? pictures[0] : nullptr;
}

std::vector<uint8_t> ImageBytes(const TDocObject& picture)
{
    return picture.Image->ReadFileBytes();
}

} // namespace

// --- Inline pictures -------------------------------------------------------------------

TEST(WordPicturesTest, MetafileAfterThePictureHeaderKeepsItsMappingAndExtents)
{
    const TWordBytes metafile = Bytes("old-style metafile records");
    TWordDocBuilder builder = InlinePictureDocument(
        PictureBlock({ .MappingMode = 8, .XExtent = 100, .YExtent = 50 }, metafile));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "a@b|/");
    const TDocObject* picture = OnlyPicture(read);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->Image, nullptr);
    EXPECT_EQ(picture->Image->Kind, pkMetafile);
    EXPECT_EQ(picture->Image->MetafileInfo.MappingMode, 8);
    EXPECT_EQ(picture->Image->MetafileInfo.XExtent, 100);
    EXPECT_EQ(picture->Image->MetafileInfo.YExtent, 50);
    EXPECT_EQ(ImageBytes(*picture), metafile);
    EXPECT_EQ(picture->Format.Width, 1440);
    EXPECT_EQ(picture->Format.Height, 720);
    EXPECT_EQ(picture->Format.HorzScale, 100);
}

TEST(WordPicturesTest, ScalesComeFromTheHeaderWithinTheirBounds)
{
    // The picture-scale property of sprmPicScale: its length, mx, my and four crops.
    const auto scaleProperty = [](uint16_t x, uint16_t y) {
        return Join(
            { WordSprm(0xCE01, { 12 }), LittleEndian(x, 2), LittleEndian(y, 2), TWordBytes(8, 0) });
    };
    struct TCase
    {
        const char* Name;
        uint16_t ScaleX;
        uint16_t ScaleY;
        std::optional<TWordBytes> PieceProperty;
        int32_t Horizontal;
        int32_t Vertical;
    };
    const TCase cases[] = {
        { "as given", 500, 2000, std::nullopt, 50, 200 },
        { "bounded", 50000, 0, std::nullopt, 1000, 1 },
        { "property replaces", 0, 700, scaleProperty(250, 0), 25, 70 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWordDocBuilder builder = InlinePictureDocument(PictureBlock(
            { .MappingMode = 8, .ScaleX = c.ScaleX, .ScaleY = c.ScaleY }, Bytes("wmf")));
        if (c.PieceProperty) {
            builder.AddPropertyBlock(*c.PieceProperty);
            builder.LastPiece().Prm = 1;
        }
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        const TDocObject* picture = OnlyPicture(read);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Format.HorzScale, c.Horizontal);
        EXPECT_EQ(picture->Format.VertScale, c.Vertical);
    }
}

TEST(WordPicturesTest, ZoomFlagOfTheProgramsOwnWriter)
{
    TWordDocBuilder builder =
        InlinePictureDocument(PictureBlock({ .MappingMode = 8, .Flags = 0xF1 }, Bytes("wmf")));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    const TDocObject* picture = OnlyPicture(read);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Format.Scaled, 1);
}

TEST(WordPicturesTest, PictureCharactersThatAreNoPictures)
{
    struct TCase
    {
        const char* Name;
        TWordBytes Sprm;
    };
    const TCase cases[] = {
        // An OLE object's picture of itself is not imported.
        { "OLE object", WordSprm(0x080A, { 1 }) },
        // The data of a hyperlink in its field instruction.
        { "binary data", WordSprm(0x0806, { 1 }) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWordDocBuilder builder =
            InlinePictureDocument(PictureBlock({ .MappingMode = 8 }, Bytes("wmf")), c.Sprm);
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        EXPECT_EQ(WordStoryText(read.Doc, siMainText), "ab|/");
        EXPECT_TRUE(read.Pictures().empty());
    }
}

TEST(WordPicturesTest, PicturesWhoseDataCannotBeReadHaveNoImage)
{
    const TWordBytes pngBlip = BlipRecord(PngBlip, PngInstance, true, Bytes("png data"));
    TWordBytes pastItsBlock = OfficeArtPictureBlock(pngBlip);
    // The entry's record, after the header and a shape container with an empty properties
    // record, claims more than the block holds.
    const size_t entry = 68 + 8 + 8;
    pastItsBlock[entry + 7] = 0x7F;
    struct TCase
    {
        const char* Name;
        TWordBytes Block;
    };
    const TCase cases[] = {
        { "header of 40 bytes", PictureBlock({}, {}, 40) },
        { "block longer than the stream", PictureBlock({ .MappingMode = 8 }, Bytes("wmf"), 5000) },
        { "record past its block", pastItsBlock },
        { "mapping mode 98", PictureBlock({ .MappingMode = 98 }, Bytes("wmf")) },
        { "BLIP of an unknown type",
          OfficeArtPictureBlock(BlipRecord(0xF029, 0x6E4, true, Bytes("tiff"))) },
        { "bitmap that is none",
          OfficeArtPictureBlock(BlipRecord(DibBlip, DibInstance, true, Bytes("dib"))) },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWordDocBuilder builder = InlinePictureDocument(c.Block);
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        EXPECT_EQ(WordStoryText(read.Doc, siMainText), "a@b|/");
        const TDocObject* picture = OnlyPicture(read);
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->Image->HasData());
    }
}

TEST(WordPicturesTest, PictureWithoutDataStreamIsTheReadError)
{
    TWordDocBuilder builder = MainDocument(u"a\x01"
                                           u"b\r");
    builder.AddCharRun(1, 2, Join({ SpecialSprm(), PictureLocationSprm(0) }));
    TWordRead read(builder);
    EXPECT_FALSE(read.Read);
}

TEST(WordPicturesTest, MetafileBlipsAreInflatedWithinTheirStatedSize)
{
    const TWordBytes emf = Bytes(std::string(3000, 'e') + "nhanced metafile");
    const auto emfSize = static_cast<uint32_t>(emf.size());
    struct TCase
    {
        const char* Name;
        TWordBytes Blip;
        std::optional<TWordBytes> Expected;
    };
    const TCase cases[] = {
        { "compressed",
          BlipRecord(EmfBlip, EmfInstance, false, MetafileBlipData(Compressed(emf), emfSize, true)),
          emf },
        { "stored", BlipRecord(EmfBlip, EmfInstance, false, MetafileBlipData(emf, emfSize, false)),
          emf },
        // A header claiming 2 GiB takes no more than the data give.
        { "claims 2 GiB",
          BlipRecord(EmfBlip, EmfInstance, false,
                     MetafileBlipData(Compressed(emf), 0x80000000u, true)),
          emf },
        { "grows past its stated size",
          BlipRecord(EmfBlip, EmfInstance, false, MetafileBlipData(Compressed(emf), 100, true)),
          std::nullopt },
        { "WMF with two identifiers",
          BlipRecord(WmfBlip, WmfInstance, false, MetafileBlipData(emf, emfSize, false), true),
          emf },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWordDocBuilder builder = InlinePictureDocument(OfficeArtPictureBlock(c.Blip));
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        const TDocObject* picture = OnlyPicture(read);
        ASSERT_NE(picture, nullptr);
        if (!c.Expected) {
            EXPECT_FALSE(picture->Image->HasData());
            continue;
        }
        EXPECT_EQ(picture->Image->Kind, pkMetafile);
        EXPECT_EQ(ImageBytes(*picture), *c.Expected);
    }
    static_assert(0x80000000LL > MaxCompressedMetafileSize);
}

TEST(WordPicturesTest, BitmapBlipBecomesAPngPicture)
{
    // Two pixels, 24 bits, bottom-up rows of 8 bytes.
    TWordBytes dib = Join({ LittleEndian(40, 4), LittleEndian(2, 4), LittleEndian(1, 4),
                            LittleEndian(1, 2), LittleEndian(24, 2), TWordBytes(24, 0) });
    dib = Join({ dib, TWordBytes { 0, 0, 255, 0, 255, 0, 0, 0 } });
    TWordDocBuilder builder =
        InlinePictureDocument(OfficeArtPictureBlock(BlipRecord(DibBlip, DibInstance, true, dib)));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    const TDocObject* picture = OnlyPicture(read);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Image->Kind, pkPng);
    const std::vector<uint8_t> png = ImageBytes(*picture);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
}

TEST(WordPicturesTest, ShapePropertiesMakeAHorizontalRule)
{
    TWordDocBuilder builder = InlinePictureDocument(
        OfficeArtPictureBlock({}, { { 948, 1 }, { 385, 0x0000FF }, { 127, 0x00800000 } }));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    const TDocObject* picture = OnlyPicture(read);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsHorizontalRule());
    EXPECT_EQ(picture->Format.GetProp(spFillColor), 0x0000FF);
    // The protection flags leave the aspect ratio free.
    EXPECT_EQ(picture->Format.GetProp(spLockAspectRatio), 0);
    EXPECT_TRUE(picture->Image->HasData());
}

// --- Drawn objects ---------------------------------------------------------------------

namespace {

// Anchors at the CPs of the drawn-object characters of the text.
const TWordBytes PngData = Bytes("\x89PNG-data");

} // namespace

TEST(WordPicturesTest, DrawnObjectsTakeTheirBlipAndTheSizeOfTheirAnchor)
{
    const TWordBytes drawing =
        DrawingData({ BlipStoreEntryRecord(BlipRecord(PngBlip, PngInstance, true, PngData)) },
                    { PictureShape(1026, 1), PictureShape(1027, 2) });
    struct TCase
    {
        const char* Name;
        uint32_t Id;
        bool Picture;
    };
    const TCase cases[] = {
        { "its shape", 1026, true },
        // Header shapes may name their shape by its id in the main drawing.
        { "the id 1024 lower", 1026 + 1024, true },
        { "a BLIP beyond the store", 1027, false },
        { "no such shape", 5000, false },
        { "no shape at all", 0xFFFFFFFF, false },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWordDocBuilder builder =
            DrawnObjectsDocument(u"a\x08z\r", { Anchor(c.Id, 2880, 1440) }, drawing);
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        if (!c.Picture) {
            EXPECT_EQ(WordStoryText(read.Doc, siMainText), "az|/");
            continue;
        }
        EXPECT_EQ(WordStoryText(read.Doc, siMainText), "a@z|/");
        const TDocObject* picture = OnlyPicture(read);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Image->Kind, pkPng);
        EXPECT_EQ(ImageBytes(*picture), PngData);
        EXPECT_EQ(picture->Format.Width, 2880);
        EXPECT_EQ(picture->Format.Height, 1440);
        EXPECT_EQ(picture->Format.HorzScale, 100);
    }
}

TEST(WordPicturesTest, DrawnObjectBlipInTheMainStream)
{
    const TWordBytes blip = BlipRecord(PngBlip, PngInstance, true, PngData);
    const auto build = [&blip](uint32_t delay) {
        return DrawnObjectsDocument(
            u"a\x08z\r", { Anchor(1026) },
            DrawingData({ BlipStoreEntryRecord(blip, delay, static_cast<uint32_t>(blip.size())) },
                        { PictureShape(1026, 1) }));
    };
    TWordDocBuilder probe = build(1);
    const auto offset = static_cast<uint32_t>(probe.Build().Main.size());
    TWordDocBuilder builder = build(offset);
    TWordStreams streams = builder.Build();
    ASSERT_EQ(streams.Main.size(), offset);
    streams.Main.insert(streams.Main.end(), blip.begin(), blip.end());
    TWordRead read(std::move(streams));
    ASSERT_TRUE(read.Read);
    const TDocObject* picture = OnlyPicture(read);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(ImageBytes(*picture), PngData);
}

TEST(WordPicturesTest, ManyDrawnObjectsShareOneReadingOfTheDrawing)
{
    constexpr int count = 1000;
    std::vector<TWordBytes> anchors;
    std::vector<TWordBytes> shapes;
    for (int i = 0; i < count; ++i) {
        anchors.push_back(Anchor(static_cast<uint32_t>(1025 + i)));
        shapes.push_back(PictureShape(static_cast<uint32_t>(1025 + i), 1));
    }
    TWordDocBuilder builder = DrawnObjectsDocument(
        std::u16string(count, u'\x08') + u"\r", anchors,
        DrawingData({ BlipStoreEntryRecord(BlipRecord(PngBlip, PngInstance, true, PngData)) },
                    shapes));
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(read.Pictures().size(), static_cast<size_t>(count));
}

TEST(WordPicturesTest, GroupsNestedTooDeepHideTheirShapes)
{
    TWordBytes nested = PictureShape(1026, 1);
    for (int depth = 0; depth < MaxDrawingGroupNesting + 4; ++depth)
        nested = ArtRecord(0xF003, 0, nested);
    const TWordBytes drawing =
        DrawingData({ BlipStoreEntryRecord(BlipRecord(PngBlip, PngInstance, true, PngData)) },
                    { nested, PictureShape(1027, 1) });
    TWordDocBuilder builder =
        DrawnObjectsDocument(u"\x08\x08\r", { Anchor(1026), Anchor(1027) }, drawing);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    EXPECT_EQ(WordStoryText(read.Doc, siMainText), "@|/");
}

// --- Files of another word processor ---------------------------------------------------

TEST(WordPicturesTest, OfficeSuitePicturesKeepTheirImagesAndSizes)
{
    const TOpenedWordFixture file("libreoffice-picture.doc");
    ASSERT_TRUE(file.Opened);
    EXPECT_EQ(WordStoryText(file.Doc, siMainText), "A picture follows.|/@|/After the picture.|/");
    std::vector<const TDocObject*> pictures;
    for (int32_t id = 1; id <= file.Doc.ObjectTable.LastId(); ++id) {
        if (const TDocObject* object = file.Doc.ObjectById(id))
            pictures.push_back(object);
    }
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->Image->Kind, pkPng);
    EXPECT_TRUE(pictures[0]->Image->HasData());
    EXPECT_EQ(pictures[0]->Format.Width, 720);
    EXPECT_EQ(pictures[0]->Format.Height, 480);
}
