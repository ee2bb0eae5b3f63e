/*
 * Checks TGIFImage reading and writing. It covers round trips at every depth, the bytes written
 * for the global table, palette cutting and colour reduction, fixture files, animation frames and
 * extensions, damaged and truncated input, and sharing between copies. Save and Load pass the
 * image through an in-memory stream. LzwData and TinyGif assemble minimal GIF bytes by hand so
 * that a test can drive the decoder code by code. Offsets used to patch the pattern fixture assume
 * the 13-byte header and screen descriptor followed by a 16-colour, 48-byte global table.
 */
#include "imaging/GifImage.h"

#include "PictureFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Save(TGIFImage& image)
{
    TMemoryStream stream;
    image.SaveToStream(stream);
    // The stream's bytes are taken out whole as the saved file.
    return stream.TakeBytes();
}

void Load(TGIFImage& image, const std::vector<uint8_t>& bytes)
{
    TMemoryStream stream(bytes);
    image.LoadFromStream(stream);
}

// LZW data of the given codes (code, width in bits) in one sub-block.
std::vector<uint8_t> LzwData(uint8_t minimumCodeSize,
                             std::initializer_list<std::pair<uint32_t, int32_t>> codes)
{
    // Packs the codes least significant bit first, each above the bits still pending, and flushes
    // every full byte. For (4,3) (0,3) (1,3) (5,3) the result is { 2, 2, 0x44, 0x0A, 0 }.
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int32_t count = 0;
    for (const auto& [code, width] : codes) {
        bits |= code << count;
        count += width;
        // bits keeps only the fewer than 8 bits that still wait, so a code of up to 24 bits can be
        // shifted in without loss.
        for (; count >= 8; count -= 8, bits >>= 8)
            packed.push_back(static_cast<uint8_t>(bits));
    }
    // Leftover bits go into a final partial byte, with the high bits zero.
    if (count > 0)
        packed.push_back(static_cast<uint8_t>(bits));
    // Layout: minimum code size, then one sub-block length byte, then the packed bytes, then the
    // zero terminator. The length is cast to one byte, so the codes must fit in 255 bytes.
    std::vector<uint8_t> data { minimumCodeSize, static_cast<uint8_t>(packed.size()) };
    data.insert(data.end(), packed.begin(), packed.end());
    data.push_back(0);
    return data;
}

// A GIF of one frame with the LZW data; with the default flags a global table of black and
// white.
std::vector<uint8_t> TinyGif(const std::vector<uint8_t>& lzw, uint16_t width = 2,
                             uint16_t height = 1, uint8_t screenFlags = 0x80)
{
    // Logical screen: width and height as little-endian words, then the flags and two zero bytes
    // for background and aspect.
    std::vector<uint8_t> bytes { 'G', 'I', 'F', '8', '9', 'a' };
    const auto word = [&bytes](uint16_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
    };
    word(width);
    word(height);
    bytes.insert(bytes.end(), { screenFlags, 0, 0 });
    if (screenFlags & 0x80) {
        // A global table holds 3 * 2^(size + 1) bytes, which is 6 << size; with flags 0x80 it has
        // 2 entries, black followed by white at bytes 3 to 5.
        std::vector<uint8_t> table(size_t(6) << (screenFlags & 7), 0);
        std::fill_n(table.begin() + 3, 3, uint8_t(255));
        bytes.insert(bytes.end(), table.begin(), table.end());
    }
    // Image descriptor at (0, 0) with the screen's size and flags 0, so there is no local table
    // and no interlace; the trailer ';' ends the file.
    bytes.push_back(',');
    word(0);
    word(0);
    word(width);
    word(height);
    bytes.push_back(0);
    bytes.insert(bytes.end(), lzw.begin(), lzw.end());
    bytes.push_back(';');
    return bytes;
}

// A palette bitmap whose pixel (x, y) is index(x, y).
template <typename TIndexOf>
TBitmap PaletteBitmap(TPixelFormat format, int32_t width, int32_t height,
                      std::vector<uint32_t> palette, TIndexOf indexOf)
{
    TBitmap bitmap;
    // The palette must be in place before SetSize and SetPixel, which then take indexes into it.
    bitmap.Palette = std::move(palette);
    bitmap.SetSize(width, height, format);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, indexOf(x, y));
    }
    return bitmap;
}

TBitmap TrueColorBitmap(TPixelFormat format, int32_t width, int32_t height,
                        uint32_t (*colorOf)(int32_t, int32_t))
{
    TBitmap bitmap;
    bitmap.SetSize(width, height, format);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, colorOf(x, y));
    }
    return bitmap;
}

std::vector<uint32_t> GreyPalette(size_t size)
{
    std::vector<uint32_t> palette(size);
    for (size_t i = 0; i < size; ++i)
        palette[i] = static_cast<uint32_t>(i * 0x010101 % 0x1000000);
    return palette;
}

TEST(GifImage, RoundTripsBitmapsOfEveryDepth)
{
    struct TCase
    {
        const char* name;
        TBitmap bitmap;
    };
    // Pseudo-random indexes make many LZW codes, so that the string table fills up and
    // starts over several times.
    uint32_t seed = 12345;
    // A linear congruential generator giving indexes 30..229. It shares seed across calls, so the
    // pixels depend on the call order.
    const auto noise = [&seed](int32_t, int32_t) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % 200 + 30;
    };
    const TCase cases[] = {
        { "1-bit", PaletteBitmap(TPixelFormat::pf1bit, 13, 5, { 0x000000, 0xFFFFFF },
                                 [](int32_t x, int32_t y) { return uint32_t(x * y % 3 == 0); }) },
        { "4-bit", PaletteBitmap(TPixelFormat::pf4bit, 7, 6, GreyPalette(16),
                                 [](int32_t x, int32_t y) { return uint32_t(3 + (x + y) % 5); }) },
        { "8-bit", PaletteBitmap(TPixelFormat::pf8bit, 150, 120, GreyPalette(256), noise) },
        { "1 x 1", PaletteBitmap(TPixelFormat::pf8bit, 1, 1, GreyPalette(256),
                                 [](int32_t, int32_t) { return 77u; }) },
        { "24-bit", TrueColorBitmap(TPixelFormat::pf24bit, 9, 4,
                                    [](int32_t x, int32_t y) {
                                        return x < 3 ? 0xFF8000u : y < 2 ? 0x0080FFu : 0x123456u;
                                    }) },
        { "32-bit", TrueColorBitmap(TPixelFormat::pf32bit, 5, 5,
                                    [](int32_t x, int32_t) { return 0x010203u * uint32_t(x); }) },
    };
    for (const TCase& c : cases) {
        TGIFImage image;
        // The bitmap goes through Assign, a save and a load, and must come back with the same
        // pixels and size.
        image.Assign(c.bitmap);
        const std::vector<uint8_t> bytes = Save(image);
        TGIFImage loaded;
        ASSERT_NO_THROW(Load(loaded, bytes)) << c.name;
        ASSERT_EQ(loaded.FrameCount(), 1) << c.name;
        EXPECT_TRUE(SamePixels(loaded.GetFrameBitmap(), c.bitmap)) << c.name;
        EXPECT_EQ(loaded.Width(), c.bitmap.Width());
        EXPECT_EQ(loaded.ScreenHeight(), c.bitmap.Height());
    }
}

TEST(GifImage, ThreeColoursMakeAFourEntryGlobalTable)
{
    TGIFImage image;
    image.Assign(TrueColorBitmap(TPixelFormat::pf24bit, 4, 2, [](int32_t x, int32_t) {
        return x == 0 ? 0xFF0000u : x == 1 ? 0x00FF00u : 0x0000FFu;
    }));
    const std::vector<uint8_t> bytes = Save(image);
    ASSERT_GT(bytes.size(), 36u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF87a");
    // 0x91 sets the global-table bit, a colour resolution field of 1 and a size field of 1, which
    // gives 2^(1+1) = 4 entries for the three colours.
    EXPECT_EQ(bytes[10], 0x91); // a global table of 2 bits
    // 13 bytes of header and screen, plus 4 * 3 table bytes, put the image descriptor at 25.
    EXPECT_EQ(bytes[13 + 12], ',');
    // Descriptor byte 9 is its flags, and byte 10, just after it, is the LZW minimum code size.
    EXPECT_EQ(bytes[13 + 12 + 9], 0);  // no local table
    EXPECT_EQ(bytes[13 + 12 + 10], 2); // minimum code size
    EXPECT_EQ(bytes.back(), ';');
}

TEST(GifImage, UsedColoursMoveToTheFrontOfACutTable)
{
    // Two colours at the end of a 256-entry palette: the written table holds just two
    // entries, so the indexes must become 0 and 1.
    std::vector<uint32_t> palette(256, 0x000000);
    palette[200] = 0xFF0000;
    palette[250] = 0x00FF00;
    const TBitmap bitmap =
        PaletteBitmap(TPixelFormat::pf8bit, 5, 3, palette,
                      [](int32_t x, int32_t y) { return (x + y) % 2 ? 200u : 250u; });
    TGIFImage image;
    image.Assign(bitmap);
    const std::vector<uint8_t> bytes = Save(image);
    // A size field of 0 means 2 entries, so indexes 200 and 250 have to be rewritten as 0 and 1.
    EXPECT_EQ(bytes[10], 0x80); // a table of 2 entries
    TGIFImage loaded;
    Load(loaded, bytes);
    // Two colours load back as a 1-bit bitmap.
    EXPECT_EQ(loaded.GetFrameBitmap().PixelFormat(), TPixelFormat::pf1bit);
    EXPECT_TRUE(SamePixels(loaded.GetFrameBitmap(), bitmap));
}

TEST(GifImage, ManyColoursAreReducedToAPalette)
{
    // Three large areas of one colour each and a corner of 1024 colours: the frequent
    // colours stay exact.
    const TBitmap bitmap = TrueColorBitmap(TPixelFormat::pf24bit, 64, 64, [](int32_t x, int32_t y) {
        // The top-left 32 x 32 corner has 1024 distinct colours; each of the other three quarters
        // is one colour over 1024 pixels.
        if (x < 32 && y < 32)
            return uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x40u;
        return y < 32 ? 0xC03010u : x < 32 ? 0x10C030u : 0x3010C0u;
    });
    TGIFImage image;
    image.Assign(bitmap);
    TGIFImage loaded;
    Load(loaded, Save(image));
    const TBitmap& frame = loaded.GetFrameBitmap();
    ASSERT_EQ(frame.PixelFormat(), TPixelFormat::pf8bit);
    ASSERT_EQ(frame.Width(), 64);
    // One point in each single-colour quarter must keep its exact colour.
    for (const auto& [x, y] : { std::pair { 40, 10 }, std::pair { 10, 40 }, std::pair { 63, 63 } })
        EXPECT_EQ(frame.Pixel(x, y), bitmap.Pixel(x, y));

    // 102,400 colours: channel bits are dropped until at most 2049 remain, then 256 are
    // kept.
    const TBitmap manyColors =
        TrueColorBitmap(TPixelFormat::pf24bit, 320, 320,
                        [](int32_t x, int32_t y) { return uint32_t(y * 320 + x) * 97; });
    image.Assign(manyColors);
    Load(loaded, Save(image));
    std::set<uint32_t> colors;
    for (int32_t y = 0; y < 320; ++y) {
        for (int32_t x = 0; x < 320; ++x)
            colors.insert(loaded.GetFrameBitmap().Pixel(x, y));
    }
    EXPECT_LE(colors.size(), 256u);
    // Between 101 and 256 distinct colours must come back, so the reduction neither overflows the
    // table nor collapses it.
    EXPECT_GT(colors.size(), 100u);
}

TEST(GifImage, ReadsFixturesOfAnotherProgram)
{
    TGIFImage pattern;
    ASSERT_NO_THROW(Load(pattern, ReadPictureFixture("gif-pattern.gif")));
    EXPECT_TRUE(HasPixels(pattern.GetFrameBitmap(), FifteenColorPattern));

    TGIFImage interlaced;
    ASSERT_NO_THROW(Load(interlaced, ReadPictureFixture("gif-interlaced.gif")));
    const uint32_t stripes[] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF };
    // The expected interlaced picture is 11 rows of 6, where pixel (x, y) takes stripe (x + 2y) %
    // 4.
    std::vector<std::vector<uint32_t>> rows(11, std::vector<uint32_t>(6));
    for (size_t y = 0; y < 11; ++y) {
        for (size_t x = 0; x < 6; ++x)
            rows[y][x] = stripes[(x + 2 * y) % 4];
    }
    EXPECT_TRUE(interlaced.Frame(0).Interlaced);
    EXPECT_TRUE(HasPixels(interlaced.GetFrameBitmap(), rows));

    TGIFImage twoFrames;
    ASSERT_NO_THROW(Load(twoFrames, ReadPictureFixture("gif-two-frames.gif")));
    ASSERT_EQ(twoFrames.FrameCount(), 2);
    // The first frame uses the global table and the second carries its own.
    EXPECT_FALSE(twoFrames.Frame(0).HasLocalTable);
    EXPECT_TRUE(twoFrames.Frame(1).HasLocalTable);
    // GetFrameBitmap shows the first frame here, red at (3, 2), while the second frame's own
    // bitmap is blue there.
    EXPECT_EQ(twoFrames.GetFrameBitmap().Pixel(3, 2), 0xFF0000u);
    EXPECT_EQ(twoFrames.Frame(1).Bitmap().Pixel(3, 2), 0x0000FFu);
}

TEST(GifImage, ReadsFramesPlacesAndExtensionsOfAnAnimation)
{
    TGIFImage image;
    ASSERT_NO_THROW(Load(image, ReadPictureFixture("gif-animated.gif")));
    ASSERT_EQ(image.FrameCount(), 3);
    EXPECT_EQ(image.CurrentFrame(), 0);
    EXPECT_EQ(image.ScreenWidth(), 4);
    EXPECT_EQ(image.ScreenHeight(), 4);

    const TGIFFrame& first = image.Frame(0);
    ASSERT_EQ(first.Extensions.size(), 2u);
    EXPECT_EQ(first.Extensions[0].Kind, TExtension::TKind::GraphicControl);
    EXPECT_EQ(first.Extensions[1].Kind, TExtension::TKind::Application);
    // Fixed holds the extension's fixed bytes; skipping the first leaves the 11-character
    // application name.
    const std::vector<uint8_t>& fixed = first.Extensions[1].Fixed;
    EXPECT_EQ(std::string(fixed.begin() + 1, fixed.end()), "NETSCAPE2.0");
    // The single data sub-block is kept as a three-byte string; the explicit length keeps its zero
    // bytes.
    EXPECT_EQ(first.Extensions[1].Texts, (std::vector<std::string> { std::string("\x01\0\0", 3) }));

    TGIFFrame& second = image.Frame(1);
    // The second frame is placed at (1, 1) inside the 4 x 4 screen and holds 2 x 2 green pixels.
    EXPECT_EQ(second.Left, 1);
    EXPECT_EQ(second.Top, 1);
    EXPECT_TRUE(HasPixels(second.Bitmap(), { { 0x00FF00, 0x00FF00 }, { 0x00FF00, 0x00FF00 } }));

    // The transparent magenta shows white.
    TBitmap& third = image.Frame(2).Bitmap();
    EXPECT_EQ(third.Pixel(0, 0), 0x000080u);
    EXPECT_EQ(third.Pixel(3, 3), 0xFFFFFFu);
}

TEST(GifImage, WritesReadFramesBackWithTheirData)
{
    // Each fixture is loaded, saved and loaded again; the raw frame data, interlace flag,
    // placement and pixels must all survive.
    for (const char* name : { "gif-interlaced.gif", "gif-animated.gif", "gif-two-frames.gif" }) {
        TGIFImage original;
        ASSERT_NO_THROW(Load(original, ReadPictureFixture(name)));
        TGIFImage again;
        ASSERT_NO_THROW(Load(again, Save(original))) << name;
        ASSERT_EQ(again.FrameCount(), original.FrameCount()) << name;
        for (int32_t i = 0; i < original.FrameCount(); ++i) {
            TGIFFrame& before = original.Frame(i);
            TGIFFrame& after = again.Frame(i);
            EXPECT_EQ(after.Item().Data, before.Item().Data) << name << " frame " << i;
            EXPECT_EQ(after.Interlaced, before.Interlaced) << name << " frame " << i;
            EXPECT_EQ(after.Left, before.Left);
            EXPECT_TRUE(SamePixels(after.Bitmap(), before.Bitmap())) << name << " frame " << i;
        }
    }
}

TEST(GifImage, ATransparentColourShowsWhiteAlsoAfterSaving)
{
    std::vector<uint8_t> bytes = ReadPictureFixture("gif-pattern.gif");
    TGIFImage plain;
    Load(plain, bytes);
    const std::vector<uint32_t>& palette = plain.GetFrameBitmap().Palette;
    // The index of red in the pattern's palette becomes the transparent index written into the
    // extension below.
    const auto red = std::find(palette.begin(), palette.end(), 0xFF0000u) - palette.begin();
    // The graphic control extension after the global table: flags, delay, index.
    const size_t extension = 13 + 48;
    ASSERT_EQ(bytes.at(extension + 1), 0xF9);
    // A flags byte of 1 sets only the transparent-colour bit.
    bytes[extension + 3] = 1;
    bytes[extension + 6] = static_cast<uint8_t>(red);

    TGIFImage image;
    Load(image, bytes);
    // The red pixel now shows white while green is untouched, and the saved copy must show the
    // same.
    EXPECT_EQ(image.GetFrameBitmap().Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(image.GetFrameBitmap().Pixel(1, 0), 0x00FF00u);
    TGIFImage again;
    Load(again, Save(image));
    EXPECT_EQ(again.GetFrameBitmap().Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(again.GetFrameBitmap().Pixel(1, 0), 0x00FF00u);
}

TEST(GifImage, AFrameWithoutWidthTakesTheScreens)
{
    std::vector<uint8_t> bytes = ReadPictureFixture("gif-pattern.gif");
    // Header, a table of 16 colours, a graphic control extension: the frame's descriptor.
    const size_t descriptor = 13 + 48 + 8;
    ASSERT_EQ(bytes.at(descriptor), ',');
    // Descriptor bytes 5 and 6 are the frame's width; zeroing them must make the frame take the
    // screen width.
    bytes[descriptor + 5] = bytes[descriptor + 6] = 0;
    TGIFImage image;
    ASSERT_NO_THROW(Load(image, bytes));
    EXPECT_TRUE(HasPixels(image.GetFrameBitmap(), FifteenColorPattern));
}

TEST(GifImage, AStrayByteEndsReadingAndKeepsTheFramesBefore)
{
    TGIFImage image;
    image.AddFrame(PaletteBitmap(TPixelFormat::pf1bit, 3, 3, { 0, 0xFFFFFF },
                                 [](int32_t x, int32_t) { return uint32_t(x % 2); }));
    image.AddFrame(PaletteBitmap(TPixelFormat::pf1bit, 3, 3, { 0, 0xFFFFFF },
                                 [](int32_t, int32_t) { return 1u; }));
    std::vector<uint8_t> bytes = Save(image);
    // Header and screen (13), a 2-entry table (6) and the first frame's 10-byte descriptor, plus
    // its data, give the offset of the second descriptor.
    const size_t second = 13 + 6 + 10 + image.Frame(0).Item().Data.size();
    ASSERT_EQ(bytes.at(second), ',');
    // Replacing the separator with a stray byte must end reading quietly, keeping the first frame
    // and throwing nothing.
    bytes[second] = 'X';
    TGIFImage loaded;
    ASSERT_NO_THROW(Load(loaded, bytes));
    EXPECT_EQ(loaded.FrameCount(), 1);
    EXPECT_TRUE(SamePixels(loaded.GetFrameBitmap(), image.Frame(0).Bitmap()));
}

TEST(GifImage, AFrameCutOffInItsDataIsWrittenBackWhole)
{
    // The frame's codes fill it from its first sub-block; a second one claims 200 bytes
    // that the file does not have.
    std::vector<uint8_t> lzw = LzwData(2, { { 4, 3 }, { 0, 3 }, { 1, 3 }, { 5, 3 } });
    // The zero terminator becomes a sub-block length of 200 with nothing behind it but ';'; the
    // first sub-block's codes already fill the 2 x 1 frame.
    lzw.back() = 200;
    const std::vector<uint8_t> cutAtTheEnd = TinyGif(lzw);
    // The same followed by a whole second frame, white and black.
    std::vector<uint8_t> cutBeforeAFrame(cutAtTheEnd.begin(), cutAtTheEnd.end() - 1);
    // Clear, 1, 0 draws white then black.
    const std::vector<uint8_t> second = TinyGif(LzwData(2, { { 4, 3 }, { 1, 3 }, { 0, 3 } }));
    const size_t descriptor = 13 + 6;
    ASSERT_EQ(second.at(descriptor), ',');
    cutBeforeAFrame.insert(cutBeforeAFrame.end(), second.begin() + descriptor, second.end());

    for (const auto& [name, bytes] : { std::pair { "cut at the end", cutAtTheEnd },
                                       std::pair { "cut before a frame", cutBeforeAFrame } }) {
        TGIFImage image;
        ASSERT_NO_THROW(Load(image, bytes)) << name;
        // A frame saved after the cut one must still be read back.
        image.AddFrame(PaletteBitmap(TPixelFormat::pf1bit, 3, 2, { 0, 0xFFFFFF },
                                     [](int32_t x, int32_t) { return uint32_t(x % 2); }));
        TGIFImage again;
        ASSERT_NO_THROW(Load(again, Save(image))) << name;
        ASSERT_EQ(again.FrameCount(), image.FrameCount()) << name;
        for (int32_t i = 0; i < image.FrameCount(); ++i)
            EXPECT_TRUE(SamePixels(again.Frame(i).Bitmap(), image.Frame(i).Bitmap()))
                << name << " frame " << i;
    }
}

TEST(GifImage, DecodesHandMadeCodes)
{
    // Minimum code size 2: clear 4, end 5, codes of 3 bits.
    struct TCase
    {
        const char* name;
        std::vector<uint8_t> lzw;
        uint32_t second; // the colour of pixel (1, 0)
    };
    const TCase cases[] = {
        { "two pixels", LzwData(2, { { 4, 3 }, { 0, 3 }, { 1, 3 }, { 5, 3 } }), 0xFFFFFF },
        { "a string one past the table", LzwData(2, { { 4, 3 }, { 1, 3 }, { 6, 3 }, { 5, 3 } }),
          0xFFFFFF },
        // The frame ends early; the rest stays at index 0.
        { "an early end code", LzwData(2, { { 4, 3 }, { 1, 3 }, { 5, 3 } }), 0x000000 },
        { "no leading clear code", LzwData(2, { { 1, 3 }, { 0, 3 }, { 5, 3 } }), 0x000000 },
    };
    for (const TCase& c : cases) {
        TGIFImage image;
        ASSERT_NO_THROW(Load(image, TinyGif(c.lzw))) << c.name;
        EXPECT_EQ(image.GetFrameBitmap().Pixel(1, 0), c.second) << c.name;
    }
}

TEST(GifImage, RejectsBadFiles)
{
    std::vector<uint8_t> badSignature = TinyGif(LzwData(2, { { 4, 3 }, { 0, 3 }, { 1, 3 } }));
    // Index 2 is the 'F' of the signature.
    badSignature[2] = 'X';
    std::vector<uint8_t> unknownExtension = ReadPictureFixture("gif-pattern.gif");
    // 13 + 48 + 1 is the label byte of the pattern's extension, here turned into a label the
    // reader does not know.
    unknownExtension.at(13 + 48 + 1) = 0x77;
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "a bad signature", badSignature },
        { "an unknown extension", unknownExtension },
        { "a minimum code size of 1", TinyGif(LzwData(1, { { 2, 2 }, { 0, 2 }, { 1, 2 } })) },
        { "a minimum code size of 9", TinyGif(LzwData(9, { { 512, 10 }, { 0, 10 }, { 1, 10 } })) },
        { "a code past the table", TinyGif(LzwData(2, { { 4, 3 }, { 0, 3 }, { 7, 3 } })) },
        { "a table code after a clear code", TinyGif(LzwData(2, { { 4, 3 }, { 6, 3 } })) },
        { "data that ends before the frame is full", TinyGif(LzwData(2, { { 4, 3 }, { 0, 3 } })) },
        { "no sub-blocks at all", TinyGif({ 2, 0 }) },
        // A 2-colour table: 5 is no colour of it.
        { "a pixel past the colour table", TinyGif(LzwData(3, { { 8, 4 }, { 5, 4 }, { 1, 4 } })) },
        { "no colour table", TinyGif(LzwData(2, { { 4, 3 }, { 0, 3 }, { 1, 3 } }), 2, 1, 0) },
        { "a frame its data cannot fill",
          TinyGif(LzwData(2, { { 4, 3 }, { 0, 3 }, { 1, 3 } }), 16384, 16384) },
        { "a frame past the largest picture",
          TinyGif(LzwData(2, { { 4, 3 }, { 0, 3 }, { 1, 3 } }), 65535, 65535) },
    };
    for (const auto& c : cases) {
        TGIFImage image;
        // The image starts with a frame, so Empty afterwards shows that a failed load clears what
        // was there before.
        image.AddFrame(
            PaletteBitmap(TPixelFormat::pf8bit, 1, 1, { 0 }, [](int32_t, int32_t) { return 0u; }));
        EXPECT_THROW(Load(image, c.bytes), EAbort) << c.name;
        EXPECT_TRUE(image.Empty()) << c.name;
    }
}

TEST(GifImage, TruncatedFilesFailOrShowTheWholePicture)
{
    for (const char* name : { "gif-animated.gif", "gif-interlaced.gif", "gif-pattern.gif" }) {
        const std::vector<uint8_t> whole = ReadPictureFixture(name);
        TGIFImage full;
        ASSERT_NO_THROW(Load(full, whole));
        // Every prefix of each fixture, from zero bytes up, must either throw EAbort or give
        // frames that match the whole file's frames.
        for (size_t length = 0; length < whole.size(); ++length) {
            const std::vector<uint8_t> cut(whole.begin(),
                                           whole.begin() + static_cast<ptrdiff_t>(length));
            TGIFImage image;
            try {
                Load(image, cut);
            } catch (const EAbort&) {
                continue;
            }
            for (int32_t i = 0; i < image.FrameCount(); ++i) {
                // Reading a frame's bitmap may itself throw EAbort on a cut file, and that is
                // tolerated as well.
                try {
                    EXPECT_TRUE(SamePixels(image.Frame(i).Bitmap(), full.Frame(i).Bitmap()))
                        << name << " cut at " << length << ", frame " << i;
                } catch (const EAbort&) {
                }
            }
        }
    }
}

TEST(GifImage, CopiesShareFrameDataAndKeepTheirColours)
{
    TGIFImage original;
    ASSERT_NO_THROW(Load(original, ReadPictureFixture("gif-two-frames.gif")));
    TGIFImage copy;
    copy.Assign(original);
    ASSERT_EQ(copy.FrameCount(), 2);
    // After Assign both images hold the same frame item, compared by address, and they save
    // identical bytes.
    EXPECT_EQ(&copy.Frame(1).Item(), &original.Frame(1).Item());
    EXPECT_EQ(Save(copy), Save(original));

    // A frame taken into an image without a global table brings its colours along.
    TGIFImage other;
    other.AddFrame(TBitmap());
    // Frame 0 of the original uses the global table; assigned into an image without one, it gains
    // a local table so that its colours survive a save.
    other.Frame(0).Assign(original.Frame(0));
    EXPECT_TRUE(other.Frame(0).HasLocalTable);
    TGIFImage reloaded;
    Load(reloaded, Save(other));
    EXPECT_TRUE(SamePixels(reloaded.GetFrameBitmap(), original.GetFrameBitmap()));

    TBitmap shown;
    // AssignTo draws the image into a plain bitmap, here the red first pixel of the first frame.
    original.AssignTo(shown);
    EXPECT_EQ(shown.Pixel(0, 0), 0xFF0000u);
}

TEST(GifImage, AnEmptyImageHasNoSizeAndGetsAFrameWhenAsked)
{
    TGIFImage image;
    EXPECT_TRUE(image.Empty());
    EXPECT_TRUE(image.Palette().empty());
    // Asking an empty image for its frame bitmap creates one empty frame, so FrameCount becomes 1
    // while Empty stays true.
    EXPECT_TRUE(image.GetFrameBitmap().Empty());
    EXPECT_EQ(image.FrameCount(), 1);
    EXPECT_TRUE(image.Empty());
    EXPECT_EQ(image.Width(), 0);

    TMemoryStream nothing;
    // An empty stream loads without throwing and leaves no frames at all.
    EXPECT_NO_THROW(image.LoadFromStream(nothing));
    EXPECT_EQ(image.FrameCount(), 0);
}

} // namespace
