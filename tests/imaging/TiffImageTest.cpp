/*
 * Loads TIFF fixture files and hand-built TIFF byte streams through TTiffImage, then checks the
 * decoded pixels, palette and pixel format, or checks that loading is refused. BuildTiff assembles
 * a one-directory little-endian file from a list of entries and image bytes. BilevelTiff and
 * SmallRgbTiff supply entries for a one-strip bilevel picture and a 2 x 2 RGB picture, and the
 * damage tests patch those bytes afterwards. IsGradient and IsFaxPattern rebuild the expected
 * picture in memory and compare it pixel by pixel. The round-trip tests write bitmaps through
 * SaveTiff, read them back, and inspect the saved directory byte by byte.
 */
#include "imaging/TiffImage.h"

#include "PictureFixtures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <random>

namespace {

::testing::AssertionResult IsGradient(const TBitmap& bitmap)
{
    // The expected picture is fixed at 40 x 20, with rows indexed [y][x] and each pixel taken from
    // GradientPixel(x, y).
    std::vector<std::vector<uint32_t>> rows(20, std::vector<uint32_t>(40));
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 40; ++x)
            rows[y][x] = GradientPixel(x, y);
    }
    return HasPixels(bitmap, rows);
}

// The bilevel picture of the fax fixtures, true for black: runs alternate from white,
// their lengths from a small generator that the fixture script shares.
std::vector<std::vector<bool>> FaxPattern(int32_t width, int32_t height)
{
    std::vector<std::vector<bool>> rows;
    for (int32_t y = 0; y < height; ++y) {
        // Each row reseeds the generator from its own index, so any row can be rebuilt alone: row
        // 0 starts from state 1, row 1 from 7920.
        uint64_t state = uint64_t(y) * 7919 + 1;
        std::vector<bool> row;
        bool black = false;
        // k counts the runs and black flips after each one, so even-numbered runs are white; the
        // loop stops once the row holds width pixels.
        for (int k = 0; int32_t(row.size()) < width; ++k, black = !black) {
            // A linear congruential step kept to 31 bits; from state 1 it gives 1103527590, which
            // is already below 2^31.
            state = (state * 1103515245 + 12345) % (uint64_t(1) << 31);
            // Every ninth run (k = 8, 17, ...) is long: a multiple of 64 up to 2560 plus up to 63
            // more. The other runs are 0 to 99 pixels. A run of 0 inserts nothing and only flips
            // the colour.
            uint64_t run = k % 9 == 8 ? 64 * (state % 41) + state % 64 : state % 100;
            // The last run is cut to the pixels still missing, so every row ends at exactly width
            // pixels.
            run = std::min<uint64_t>(run, width - row.size());
            row.insert(row.end(), run, black);
        }
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult IsFaxPattern(const TBitmap& bitmap, int32_t width, int32_t height)
{
    // The fax pictures must stay 1-bit; a decoder that widened them to 24-bit fails here even with
    // the right colours.
    if (bitmap.PixelFormat() != TPixelFormat::pf1bit)
        return ::testing::AssertionFailure() << "not a 1-bit bitmap";
    if (bitmap.Width() != width || bitmap.Height() != height)
        return ::testing::AssertionFailure()
               << "size " << bitmap.Width() << " x " << bitmap.Height();
    const auto pattern = FaxPattern(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // Black (true) must read back as 0 and white as 0xFFFFFF; both the miniswhite and the
            // minisblack files go through this same check.
            if (bitmap.Pixel(x, y) != (pattern[y][x] ? 0u : 0xFFFFFFu))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A little-endian TIFF of one directory built by hand, for layouts no tool writes and for
// damaged files. The image data sits at offset 8.
struct TTestEntry
{
    uint16_t Tag;
    uint16_t Type; // 3 SHORT or 4 LONG
    // Each value is written in 2 or 4 bytes according to Type. The entry's count field is
    // Values.size(), so an empty list gives a count of 0 and writes no value.
    std::vector<uint32_t> Values;
};

// Writes the low size bytes of value at position at, least significant first; bytes must already
// hold at + size elements.
void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Lays out the header, the image data from offset 8, every value list longer than four bytes, then
// the directory. For SmallRgbTiff, the 12 data bytes end at 20, the 6-byte bits-per-sample list
// goes at 20, the directory starts at 26, and the file is 26 + 2 + 7 * 12 + 4 = 116 bytes.
std::vector<uint8_t> BuildTiff(std::vector<TTestEntry> entries, const std::vector<uint8_t>& data)
{
    // Sorting makes the directory list tags in ascending order; entries is taken by value, so the
    // caller's vector keeps its order.
    std::sort(entries.begin(), entries.end(),
              [](const TTestEntry& a, const TTestEntry& b) { return a.Tag < b.Tag; });
    // Bytes 4 to 7 stay zero here and receive the directory offset once its position is known.
    constexpr std::array<uint8_t, 8> header = { 'I', 'I', 42, 0, 0, 0, 0, 0 };
    std::vector<uint8_t> bytes(header.size() + data.size());
    std::copy(data.begin(), data.end(), std::copy(header.begin(), header.end(), bytes.begin()));
    std::map<uint16_t, uint32_t> outOfLine;
    for (const TTestEntry& entry : entries) {
        const int size = entry.Type == 3 ? 2 : 4;
        // Lists of up to four bytes, such as one or two SHORTs or one LONG, stay inside the entry
        // and get no space of their own.
        if (entry.Values.size() * size <= 4)
            continue;
        // Each out-of-line list starts at an even offset, with one zero byte of padding when
        // needed.
        bytes.resize((bytes.size() + 1) / 2 * 2);
        outOfLine[entry.Tag] = static_cast<uint32_t>(bytes.size());
        for (uint32_t value : entry.Values) {
            bytes.resize(bytes.size() + size);
            PutLittle(bytes, bytes.size() - size, value, size);
        }
    }
    // The directory also starts at an even offset.
    bytes.resize((bytes.size() + 1) / 2 * 2);
    const size_t directory = bytes.size();
    PutLittle(bytes, 4, static_cast<uint32_t>(directory), 4);
    // Room for the 2-byte count, 12 bytes per entry and the 4-byte next-directory offset; resize
    // zero-fills that offset, so the chain ends after this directory.
    bytes.resize(directory + 2 + entries.size() * 12 + 4);
    PutLittle(bytes, directory, static_cast<uint32_t>(entries.size()), 2);
    size_t at = directory + 2;
    for (const TTestEntry& entry : entries) {
        const int size = entry.Type == 3 ? 2 : 4;
        PutLittle(bytes, at, entry.Tag, 2);
        PutLittle(bytes, at + 2, entry.Type, 2);
        PutLittle(bytes, at + 4, static_cast<uint32_t>(entry.Values.size()), 4);
        // Out-of-line lists store their offset. Other lists are packed into the 4-byte value field
        // from its start, so a single SHORT sits in its low two bytes.
        if (outOfLine.count(entry.Tag)) {
            PutLittle(bytes, at + 8, outOfLine[entry.Tag], 4);
        } else {
            for (size_t i = 0; i < entry.Values.size(); ++i)
                PutLittle(bytes, at + 8 + i * size, entry.Values[i], size);
        }
        at += 12;
    }
    return bytes;
}

// A bilevel picture of one strip at offset 8.
std::vector<uint8_t> BilevelTiff(uint32_t width, uint32_t height, uint32_t compression,
                                 const std::vector<uint8_t>& data)
{
    // One strip at offset 8, where BuildTiff places the data, with data.size() as its byte count;
    // the tests below pass compression 2 or 4.
    return BuildTiff({ { 256, 4, { width } },
                       { 257, 4, { height } },
                       { 259, 3, { compression } },
                       { 262, 3, { 0 } },
                       { 273, 4, { 8 } },
                       { 279, 4, { static_cast<uint32_t>(data.size()) } } },
                     data);
}

// A 2 x 2 RGB picture of one uncompressed strip, plus extra or replacing entries.
std::vector<uint8_t> SmallRgbTiff(const std::vector<TTestEntry>& changes)
{
    // Three 8-bit samples for each of the 2 x 2 pixels make 12 bytes, which matches the strip byte
    // count given.
    std::vector<TTestEntry> entries = { { 256, 4, { 2 } },       { 257, 4, { 2 } },
                                        { 258, 3, { 8, 8, 8 } }, { 262, 3, { 2 } },
                                        { 273, 4, { 8 } },       { 277, 3, { 3 } },
                                        { 279, 4, { 12 } } };
    // A change whose tag is already present replaces that whole entry, values included; a new tag
    // is appended and BuildTiff sorts it into place.
    for (const TTestEntry& change : changes) {
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const TTestEntry& e) { return e.Tag == change.Tag; });
        if (same != entries.end())
            *same = change;
        else
            entries.push_back(change);
    }
    // Pixels red, green, blue and 0x090909 in row order, as the expectations below use them.
    return BuildTiff(entries, { 255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9 });
}

std::vector<uint8_t> SaveTiff(const TBitmap& bitmap)
{
    TTiffImage image;
    // Assigns through the TBitmap base, so the picture to be saved is the given bitmap.
    static_cast<TBitmap&>(image) = bitmap;
    TMemoryStream stream;
    image.SaveToStream(stream);
    return stream.TakeBytes();
}

uint32_t Channel(uint32_t color, int shift)
{
    // Shift 16 gives the top byte of a 0xRRGGBB colour, which the red check in the Lab test reads.
    return color >> shift & 0xFF;
}

bool Near(uint32_t a, uint32_t b, uint32_t tolerance)
{
    // Compares the three low bytes one at a time; max minus min keeps the unsigned difference from
    // wrapping. For example, 0x0A and 0x0C differ by 2, so they count as near with tolerance 2 but
    // not with tolerance 1.
    for (int shift : { 0, 8, 16 }) {
        if (std::max(Channel(a, shift), Channel(b, shift)) -
                std::min(Channel(a, shift), Channel(b, shift)) >
            tolerance)
            return false;
    }
    return true;
}

} // namespace

// Every listed file must decode to 24-bit and to the same fifteen-colour picture, whatever its
// compression, byte order, sample layout or palette.
TEST(TiffImage, ReadsTheFifteenColoursFromEveryRgbAndPaletteLayout)
{
    for (const char* name :
         { "tiff-rgb-lzw.tif", "tiff-rgb-lzw-predictor.tif", "tiff-rgb-packbits.tif",
           "tiff-rgb-bigendian.tif", "tiff-rgb-planar.tif", "tiff-rgb16-bigendian.tif",
           "tiff-palette8.tif" }) {
        SCOPED_TRACE(name);
        const auto image = LoadPicture<TTiffImage>(ReadPictureFixture(name));
        EXPECT_EQ(image.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_TRUE(HasPixels(image, FifteenColorPattern));
    }
}

TEST(TiffImage, ReadsThreePixelTwoBitPaletteRow)
{
    // Three 2-bit pixels take only 6 bits, so the row ends partway through its byte.
    const auto image = LoadPicture<TTiffImage>(ReadPictureFixture("tiff-palette2.tif"));
    EXPECT_TRUE(HasPixels(image, { { 0xFF0000, 0x00FF00, 0x0000FF } }));
}

// The 8-bit file is the reference: its pixels must be pure grey, and the 16-bit and 4-bit versions
// must match it within 1 and within 17.
TEST(TiffImage, ReadsGreyOfFourEightAndSixteenBits)
{
    const auto grey8 = LoadPicture<TTiffImage>(ReadPictureFixture("tiff-grey8.tif"));
    const auto grey4 = LoadPicture<TTiffImage>(ReadPictureFixture("tiff-grey4.tif"));
    const auto grey16 = LoadPicture<TTiffImage>(ReadPictureFixture("tiff-grey16.tif"));
    ASSERT_EQ(grey8.Width(), 5);
    ASSERT_EQ(grey4.Width(), 5);
    ASSERT_EQ(grey16.Width(), 5);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            // Multiplying the blue byte by 0x010101 copies it into all three channels; for
            // example, 0x80 gives 0x808080.
            const uint32_t v = grey8.Pixel(x, y) & 0xFF;
            EXPECT_EQ(grey8.Pixel(x, y), v * 0x010101) << x << ", " << y;
            EXPECT_TRUE(Near(grey16.Pixel(x, y), grey8.Pixel(x, y), 1)) << x << ", " << y;
            // Four-bit levels spread over the whole range: 15 is white, not light grey.
            EXPECT_EQ((grey4.Pixel(x, y) & 0xFF) % 17, 0u) << x << ", " << y;
            EXPECT_TRUE(Near(grey4.Pixel(x, y), grey8.Pixel(x, y), 17)) << x << ", " << y;
        }
    }
    // The 4-bit extremes must reach full white and full black, not levels just short of them.
    EXPECT_EQ(grey4.Pixel(3, 0), 0xFFFFFFu);
    EXPECT_EQ(grey4.Pixel(4, 0), 0x000000u);
}

TEST(TiffImage, ReadsCmykAndLabNearTheirColours)
{
    // CMYK must come within 2 of the reference colours in every channel.
    const auto cmyk = LoadPicture<TTiffImage>(ReadPictureFixture("tiff-cmyk.tif"));
    ASSERT_EQ(cmyk.Width(), 5);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_TRUE(Near(cmyk.Pixel(x, y), FifteenColorPattern[y][x], 2)) << x << ", " << y;
    }
    // The L*a*b* conversion is an approximation; white, black and the hue must hold.
    const auto lab = LoadPicture<TTiffImage>(ReadPictureFixture("tiff-lab.tif"));
    ASSERT_EQ(lab.Width(), 5);
    EXPECT_TRUE(Near(lab.Pixel(3, 0), 0xFFFFFF, 3));
    EXPECT_TRUE(Near(lab.Pixel(4, 0), 0x000000, 5));
    const uint32_t red = lab.Pixel(0, 0);
    // Pixel (0, 0) must be clearly red: red above 200, green and blue below 100.
    EXPECT_GT(Channel(red, 16), 200u);
    EXPECT_LT(Channel(red, 8), 100u);
    EXPECT_LT(Channel(red, 0), 100u);
}

TEST(TiffImage, PlacesStripsAndTilesAndShowsTheLastPage)
{
    // 40 x 20 in 16 x 16 tiles: three tiles a row, the right and bottom ones cut.
    for (const char* name :
         { "tiff-tiled.tif", "tiff-strips.tif", "tiff-gradient-lzw.tif", "tiff-two-pages.tif" }) {
        // Tiled, stripped, compressed and two-page files must all give the same gradient; for the
        // two-page file, that is the picture of its last page.
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsGradient(LoadPicture<TTiffImage>(ReadPictureFixture(name))));
    }
}

TEST(TiffImage, ReadsBilevelPictures)
{
    // CCITT T.4 (1-D, 2-D, byte-aligned EOLs, reversed bit order) and T.6 of a picture
    // whose runs need every code table, long make-up codes included.
    for (const char* name : { "tiff-fax-g4.tif", "tiff-fax-g3.tif", "tiff-fax-g3-2d-lsb.tif",
                              "tiff-fax-g3-fill.tif" }) {
        SCOPED_TRACE(name);
        const auto image = LoadPicture<TTiffImage>(ReadPictureFixture(name));
        // The 2600-pixel width leaves room for FaxPattern's long runs of up to 2623 pixels, cut to
        // the row.
        EXPECT_TRUE(IsFaxPattern(image, 2600, 24));
        // The palette order is checked too: index 0 is black and index 1 is white.
        EXPECT_EQ(image.Palette, (std::vector<uint32_t> { 0x000000, 0xFFFFFF }));
    }
    for (const char* name : { "tiff-bilevel-miniswhite.tif", "tiff-bilevel-minisblack.tif" }) {
        SCOPED_TRACE(name);
        // The uncompressed bilevel files hold a smaller 64 x 6 picture of the same pattern.
        EXPECT_TRUE(IsFaxPattern(LoadPicture<TTiffImage>(ReadPictureFixture(name)), 64, 6));
    }
}

TEST(TiffImage, DecodesHandMadeCcittRows)
{
    // Modified Huffman, 8 pixels a row, each row from a byte boundary: 3 white 5 black;
    // 0 white 8 black; 8 white.
    const auto mh = LoadPicture<TTiffImage>(BilevelTiff(8, 3, 2, { 0x83, 0x35, 0x14, 0x98 }));
    EXPECT_TRUE(HasPixels(mh, { { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0, 0 },
                                { 0, 0, 0, 0, 0, 0, 0, 0 },
                                { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF } }));

    // T.6 with the uncompressed-mode extension: its entry code, "1" (black), "001"
    // (white white black), and the exit code with four whites, then white.
    const auto t6 = LoadPicture<TTiffImage>(BilevelTiff(8, 1, 4, { 0x03, 0xE4, 0x00, 0x80 }));
    const uint32_t w = 0xFFFFFF;
    EXPECT_TRUE(HasPixels(t6, { { 0, w, w, 0, w, w, w, w } }));
}

TEST(TiffImage, MultiPageChainThatLoopsEndsAtTheRepeatedDirectory)
{
    std::vector<uint8_t> bytes = SmallRgbTiff({});
    // Only the low two bytes of the offset are read; the directory sits at 26 here.
    const uint32_t directory = bytes[4] | bytes[5] << 8;
    // The next-directory offset follows the 2-byte count and the seven 12-byte entries: 26 + 2 +
    // 84 = 112. Pointing it back at the directory itself makes a loop that loading must stop.
    const size_t next = directory + 2 + 7 * 12;
    PutLittle(bytes, next, directory, 4);
    const auto image = LoadPicture<TTiffImage>(bytes);
    EXPECT_TRUE(HasPixels(image, { { 0xFF0000, 0x00FF00 }, { 0x0000FF, 0x090909 } }));
}

TEST(TiffImage, RejectsUnsupportedAndDamagedFiles)
{
    EXPECT_TRUE(Rejects<TTiffImage>(ReadPictureFixture("tiff-jpeg.tif")));
    // An empty stream, and a header whose byte-order mark is wrong.
    EXPECT_TRUE(Rejects<TTiffImage>({}));
    EXPECT_TRUE(Rejects<TTiffImage>({ 'X', 'X', 42, 0, 8, 0, 0, 0 }));

    const struct
    {
        const char* What;
        std::vector<TTestEntry> Changes;
    } cases[] = {
        { "strip past the end", { { 273, 4, { 5000 } } } },
        { "byte count past the end", { { 279, 4, { 5000 } } } },
        { "strip too short for its rows", { { 279, 4, { 11 } } } },
        { "empty strip offsets", { { 273, 4, {} } } },
        { "too few strips for the rows", { { 278, 4, { 1 } } } },
        { "unequal bits per sample", { { 258, 3, { 8, 8, 4 } } } },
        { "width 0", { { 256, 4, { 0 } } } },
        { "more pixels than a bitmap takes",
          { { 256, 4, { 1u << 20 } }, { 257, 4, { 1u << 20 } } } },
        { "deflate compression", { { 259, 3, { 8 } } } },
        { "YCbCr", { { 262, 3, { 6 } } } },
        { "grey with alpha", { { 262, 3, { 1 } }, { 277, 3, { 2 } }, { 258, 3, { 8, 8 } } } },
        { "palette without colour map",
          { { 262, 3, { 3 } }, { 277, 3, { 1 } }, { 258, 3, { 8 } } } },
        { "palette with a short colour map",
          { { 262, 3, { 3 } },
            { 277, 3, { 1 } },
            { 258, 3, { 8 } },
            { 320, 3, std::vector<uint32_t>(3 * 16, 0) } } },
        { "CCITT on colour", { { 259, 3, { 4 } } } },
        { "floating-point predictor", { { 259, 3, { 5 } }, { 317, 3, { 3 } } } },
        { "planar tiles",
          { { 284, 3, { 2 } }, { 322, 4, { 16 } }, { 323, 4, { 16 } }, { 324, 4, { 8 } } } },
        { "tiles without offsets", { { 322, 4, { 16 } }, { 323, 4, { 16 } } } },
        { "colour map offset past the end", { { 320, 3, std::vector<uint32_t>(3 * 256, 0) } } },
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = SmallRgbTiff(c.Changes);
        // This case needs a bad offset rather than bad values, so its entry is patched after the
        // file is built.
        if (std::string(c.What) == "colour map offset past the end") {
            // Point the colour map's values past the file.
            const uint32_t directory = bytes[4] | bytes[5] << 8;
            // Walks the 12-byte entries while they fit in the file, and rewrites the value offset
            // of the entry the case added.
            for (size_t at = directory + 2; at + 12 <= bytes.size(); at += 12) {
                if ((bytes[at] | bytes[at + 1] << 8) == 320)
                    PutLittle(bytes, at + 8, 0x7FFFFFF0, 4);
            }
        }
        EXPECT_TRUE(Rejects<TTiffImage>(bytes)) << c.What;
    }
    // The same small file loads as it is, so the cases above fail for their change.
    EXPECT_TRUE(HasPixels(LoadPicture<TTiffImage>(SmallRgbTiff({})),
                          { { 0xFF0000, 0x00FF00 }, { 0x0000FF, 0x090909 } }));
}

TEST(TiffImage, RejectsTruncatedAndCorruptedData)
{
    for (const char* name : { "tiff-rgb-lzw-predictor.tif", "tiff-fax-g4.tif",
                              "tiff-fax-g3-2d-lsb.tif", "tiff-strips.tif", "tiff-tiled.tif" }) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = ReadPictureFixture(name);
        // Cutting loses the directory or part of the image data.
        for (size_t length : { size_t(4), size_t(8), whole.size() / 2 })
            EXPECT_TRUE(Rejects<TTiffImage>({ whole.begin(), whole.begin() + length })) << length;
    }
    // Raw bytes read as LZW: the first code, 510, refers to a table entry not made yet.
    EXPECT_TRUE(Rejects<TTiffImage>(SmallRgbTiff({ { 259, 3, { 5 } } })));
    // CCITT rows whose codes run past the row's width.
    EXPECT_TRUE(Rejects<TTiffImage>(BilevelTiff(4, 1, 2, { 0x98 })));
}

TEST(TiffImage, SavedPictureReadsBackWithTheSamePixels)
{
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(7);
    TBitmap noisy;
    noisy.SetSize(120, 90, TPixelFormat::pf24bit);
    for (int32_t y = 0; y < noisy.Height(); ++y) {
        for (int32_t x = 0; x < noisy.Width(); ++x)
            noisy.SetPixel(x, y, random() & 0xFFFFFF);
    }
    TBitmap smooth;
    smooth.SetSize(300, 200, TPixelFormat::pf32bit);
    for (int32_t y = 0; y < smooth.Height(); ++y) {
        for (int32_t x = 0; x < smooth.Width(); ++x)
            smooth.SetPixel(x, y, GradientPixel(x, y));
    }
    TBitmap bilevel;
    // A width of 13 is not a multiple of 8, so each row ends partway through a byte.
    bilevel.SetSize(13, 3, TPixelFormat::pf1bit);
    bilevel.Palette = { 0x102030, 0xF0E0D0 };
    bilevel.SetPixel(5, 1, 1);
    // Noise fills the LZW table many times over; the gradient keeps long strings.
    for (const TBitmap* source : { &noisy, &smooth, &bilevel }) {
        const std::vector<uint8_t> bytes = SaveTiff(*source);
        const auto image = LoadPicture<TTiffImage>(bytes);
        ASSERT_EQ(image.Width(), source->Width());
        ASSERT_EQ(image.Height(), source->Height());
        EXPECT_EQ(image.PixelFormat(), TPixelFormat::pf24bit);
        // One flag for the whole picture stops a mismatch from reporting thousands of separate
        // failures.
        bool same = true;
        for (int32_t y = 0; y < image.Height(); ++y) {
            for (int32_t x = 0; x < image.Width(); ++x)
                same = same && image.Pixel(x, y) == source->Pixel(x, y);
        }
        EXPECT_TRUE(same) << source->Width() << " x " << source->Height();
    }
}

// Saves a 3 x 1 picture and checks its layout: the header, an even directory offset, 15 entries
// with ascending tags, and the directory as the last thing in the file.
TEST(TiffImage, SavedFileHasItsDirectoryAtAnEvenOffsetWithAscendingTags)
{
    TBitmap bitmap;
    bitmap.SetSize(3, 1, TPixelFormat::pf24bit);
    const std::vector<uint8_t> bytes = SaveTiff(bitmap);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("II*\0", 4));
    // The top byte is widened to uint32_t before the shift by 24, so the shift cannot overflow a
    // signed int.
    const uint32_t directory = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    EXPECT_EQ(directory % 2, 0u);
    // The directory and its 4-byte next offset must end the file exactly: 2 + 15 * 12 + 4 = 186
    // bytes after its start.
    ASSERT_EQ(directory + 2 + 15 * 12 + 4, bytes.size());
    EXPECT_EQ(bytes[directory] | bytes[directory + 1] << 8, 15);
    const uint16_t expected[] = { 256, 257, 258, 259, 262, 273, 277, 278,
                                  279, 282, 283, 286, 287, 296, 317 };
    for (size_t i = 0; i < 15; ++i) {
        const size_t at = directory + 2 + i * 12;
        EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, expected[i]);
    }
    // Bits per sample at 8, the strip right after at 14.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 14),
              (std::vector<uint8_t> { 8, 0, 8, 0, 8, 0 }));
    // An empty bitmap cannot be saved; SaveTiff lets the EAbort through.
    EXPECT_THROW(SaveTiff(TBitmap()), EAbort);
}
