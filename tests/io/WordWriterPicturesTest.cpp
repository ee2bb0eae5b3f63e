// Picture blocks of the DOC writer, read back through the DOC reader's picture code, and
// the fixed layouts of the header and the image records.

#include "io/WordWriterPictures.h"

#include "WordFieldsSupport.h"
#include "model/DocObjectImage.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
           static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

class WordWriterPicturesTest : public ::testing::Test
{
protected:
    // A picture of the kind with those bytes, 1440 x 720 twips.
    TDocObject& Picture(uint8_t kind, const std::vector<uint8_t>& bytes)
    {
        m_object.Image->Kind = kind;
        EXPECT_TRUE(
            m_object.Image->SetStoredData(bytes.data(), static_cast<int32_t>(bytes.size())));
        m_object.Format.Width = 1440;
        m_object.Format.Height = 720;
        return m_object;
    }
    TDocObject& Rule()
    {
        SetHorizontalLineDefaults(m_object.Format);
        return m_object;
    }

    // The text "a", the picture character and a mark, its block where data puts it.
    static TWordDocBuilder Document(const std::vector<uint8_t>& data, uint32_t location)
    {
        TWordDocBuilder builder = MainDocument(u"a\x01\r");
        builder.AddCharRun(1, 2, Join({ SpecialSprm(), PictureLocationSprm(location) }));
        builder.SetDataStream(data);
        return builder;
    }

    TDoc m_doc { TDocVisibility::Hidden };
    TDocObject m_object { &m_doc };
};

} // namespace

TEST_F(WordWriterPicturesTest, PicturesComeBackWithTheirImageSizeAndProperties)
{
    const std::vector<uint8_t> png = Bytes("\x89PNG-the-image-bytes");
    const std::vector<uint8_t> jpeg = Bytes("\xFF\xD8\xFF-a-jpeg");
    struct TCase
    {
        const char* Name;
        uint8_t Kind;
        const std::vector<uint8_t>& Bytes;
    };
    for (const TCase& c : { TCase { "PNG", pkPng, png }, TCase { "JPEG", pkJpeg, jpeg } }) {
        SCOPED_TRACE(c.Name);
        TDocObject& object = Picture(c.Kind, c.Bytes);
        object.Format.HorzScale = 50;
        object.Format.VertScale = 200;
        object.Format.SetProp(spLockAspectRatio, 0);
        object.Format.SetProp(spFillColor, 0x00FF00);
        // Something before the block: the location is where the block starts.
        std::vector<uint8_t> data(10, 0xEE);
        const uint32_t location = BuildPictureData(object, data);
        EXPECT_EQ(location, 10u);
        EXPECT_EQ(LongAt(data, location), data.size() - location);

        TWordDocBuilder builder = Document(data, location);
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        const std::vector<const TDocObject*> pictures = read.Pictures();
        ASSERT_EQ(pictures.size(), 1u);
        const TDocObject& back = *pictures[0];
        EXPECT_EQ(back.Image->Kind, c.Kind);
        EXPECT_EQ(back.Image->ReadFileBytes(), c.Bytes);
        EXPECT_EQ(back.Format.Width, 1440);
        EXPECT_EQ(back.Format.Height, 720);
        EXPECT_EQ(back.Format.HorzScale, 50);
        EXPECT_EQ(back.Format.VertScale, 200);
        EXPECT_EQ(back.Format.Scaled, 0);
        EXPECT_EQ(back.Format.GetProp(spLockAspectRatio), 0);
        EXPECT_EQ(back.Format.GetProp(spFillColor), 0x00FF00);
        EXPECT_FALSE(back.IsHorizontalRule());
    }
}

TEST_F(WordWriterPicturesTest, ImageRecordsCountTheirIdentifierAndTag)
{
    const std::vector<uint8_t> jpeg = Bytes("\xFF\xD8\xFF-a-jpeg-file");
    std::vector<uint8_t> data;
    BuildPictureData(Picture(pkJpeg, jpeg), data);
    // Header, shape container (its length + 8), then the store entry.
    const size_t entry = 68 + 8 + LongAt(data, 68 + 4);
    EXPECT_EQ(WordAt(data, entry), 5 << 4 | 2);
    EXPECT_EQ(WordAt(data, entry + 2), 0xF007);
    EXPECT_EQ(LongAt(data, entry + 4), jpeg.size() + 61);
    EXPECT_EQ(data.at(entry + 8), 5); // btWin32
    EXPECT_EQ(data.at(entry + 9), 5); // btMacOS
    EXPECT_EQ(LongAt(data, entry + 28), jpeg.size() + 25);
    const size_t blip = entry + 8 + 36;
    EXPECT_EQ(WordAt(data, blip), 0x46A0);
    EXPECT_EQ(WordAt(data, blip + 2), 0xF01D);
    EXPECT_EQ(LongAt(data, blip + 4), jpeg.size() + 17);
    EXPECT_EQ(std::vector<uint8_t>(data.end() - static_cast<ptrdiff_t>(jpeg.size()), data.end()),
              jpeg);
    EXPECT_EQ(blip + 8 + 17 + jpeg.size(), data.size());
}

TEST_F(WordWriterPicturesTest, HeaderHoldsSizeScalesAndTheZoomFlag)
{
    TDocObject& object = Picture(pkPng, Bytes("png"));
    object.Format.Scaled = 1;
    object.Format.UniformScale = 75;
    object.Format.HorzScale = 10;
    std::vector<uint8_t> data;
    BuildPictureData(object, data);
    EXPECT_EQ(WordAt(data, 4), 68);  // cbHeader
    EXPECT_EQ(WordAt(data, 6), 100); // records follow
    EXPECT_EQ(WordAt(data, 28), 1440);
    EXPECT_EQ(WordAt(data, 30), 720);
    EXPECT_EQ(WordAt(data, 32), 750); // both scales are the fit scale
    EXPECT_EQ(WordAt(data, 34), 750);
    EXPECT_EQ(WordAt(data, 44), 1);

    TWordDocBuilder builder = Document(data, 0);
    TWordRead read(builder);
    ASSERT_TRUE(read.Read);
    ASSERT_EQ(read.Pictures().size(), 1u);
    EXPECT_EQ(read.Pictures()[0]->Format.Scaled, 1);
}

TEST_F(WordWriterPicturesTest, HorizontalRulesHaveNoImageAndABoundedHeight)
{
    struct TCase
    {
        const char* Name;
        int32_t Height; // NotSet: none stored
        uint16_t Goal;
    };
    const TCase cases[] = {
        { "no height", NotSet, 30 },
        { "in range", 100, 100 },
        { "too high", 40000, 30 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDocObject& rule = Rule();
        rule.Format.Width = 2000;
        rule.Format.SetProp(spHeightHR, c.Height);
        rule.Format.SetProp(spPctHR, 500);
        rule.Format.SetProp(spFillColor, 0x0000FF);
        ASSERT_TRUE(rule.IsHorizontalRule());
        std::vector<uint8_t> data;
        BuildPictureData(rule, data);
        EXPECT_EQ(WordAt(data, 30), c.Goal);
        // Shape container, then the rectangle shape.
        EXPECT_EQ(WordAt(data, 68 + 8), 0x0012);
        // The block ends with the anchor that marks a rule: no image follows.
        EXPECT_EQ(LongAt(data, data.size() - 4), 0x80000000u);
        EXPECT_EQ(LongAt(data, 0), data.size());

        TWordDocBuilder builder = Document(data, 0);
        TWordRead read(builder);
        ASSERT_TRUE(read.Read);
        ASSERT_EQ(read.Pictures().size(), 1u);
        const TDocObject& back = *read.Pictures()[0];
        EXPECT_TRUE(back.IsHorizontalRule());
        EXPECT_EQ(back.Format.GetProp(spFillColor), 0x0000FF);
        EXPECT_EQ(back.Format.GetProp(spPctHR), 500);
        EXPECT_EQ(back.Format.GetProp(spHeightHR), c.Height);
    }
}
