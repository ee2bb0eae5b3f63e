/*
 * Builds WMF and EMF files in memory with TWmfBuilder and TEmfBuilder, then loads them into
 * TMetafile. The first tests check loading and saving: bytes are written back exactly, sizes come
 * from the headers, and damaged files throw EAbort while the metafile keeps what it held. The
 * MetafilePlayerTest fixture plays each file through PlayMetafile into a device context over a
 * white 120 x 120 TServiceBitmap. The tests then read pixels or the bounding box of non-white
 * pixels. The last tests convert bitmaps to metafiles and back.
 */
#include "imaging/Metafile.h"

#include "PictureFixtures.h"
#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "imaging/MetafilePlayer.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/ServiceBitmap.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Colour references (0x00BBGGRR) and the pixels they give (0x00RRGGBB).
constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Blue = 0xFF0000;
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t RedPixel = 0xFF0000;
constexpr uint32_t BluePixel = 0x0000FF;
constexpr uint32_t GreenPixel = 0x00FF00;
constexpr uint32_t WhitePixel = 0xFFFFFF;
constexpr uint32_t BlackPixel = 0x000000;

// A bottom-up 24-bit DIB (BITMAPINFOHEADER and rows) of rows given top-down, 0x00RRGGBB.
std::vector<uint8_t> MakeDib(const std::vector<std::vector<uint32_t>>& rows)
{
    // Expects at least one row. Each row is padded to a multiple of 4 bytes: width 2 gives 6, so
    // 8.
    const auto width = static_cast<uint32_t>(rows[0].size());
    const auto height = static_cast<uint32_t>(rows.size());
    const uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> dib;
    for (const uint32_t value : { 40u, width, height })
        PutLE32(dib, value);
    PutLE16(dib, 1);
    PutLE16(dib, 24);
    // Compression 0 and the image size, then resolutions and colour counts left at 0.
    for (const uint32_t value : { 0u, rowBytes * height, 0u, 0u, 0u, 0u })
        PutLE32(dib, value);
    // Rows go in last-first because a positive height means bottom-up. Each pixel is written blue,
    // green, red.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (const uint32_t pixel : *row) {
            dib.push_back(static_cast<uint8_t>(pixel));
            dib.push_back(static_cast<uint8_t>(pixel >> 8));
            dib.push_back(static_cast<uint8_t>(pixel >> 16));
        }
        dib.resize(dib.size() + rowBytes - width * 3);
    }
    return dib;
}

// WMF files made record by record: parameters are 16-bit words.
class TWmfBuilder
{
public:
    TWmfBuilder& Record(uint16_t function, std::initializer_list<uint16_t> words,
                        const std::vector<uint8_t>& tail = {})
    {
        // Size in 16-bit words: 3 for the size and function, one per parameter, and the tail
        // rounded up. Four parameters and a 16-byte tail give 3 + 4 + 8 = 15.
        PutLE32(m_records, static_cast<uint32_t>(3 + words.size() + (tail.size() + 1) / 2));
        PutLE16(m_records, function);
        for (const uint16_t word : words)
            PutLE16(m_records, word);
        m_records.insert(m_records.end(), tail.begin(), tail.end());
        // An odd tail is padded so the next record starts on a whole word.
        if (tail.size() % 2 != 0)
            m_records.push_back(0);
        return *this;
    }
    // A placeable file of the bounding box (0, 0, width, height) at unitsPerInch, or a
    // plain one when width is 0.
    std::vector<uint8_t> Bytes(int16_t width, int16_t height, uint16_t unitsPerInch = 96) const
    {
        std::vector<uint8_t> out;
        if (width != 0) {
            // The 22-byte placeable header: key, handle, bounding box (left, top, right, bottom),
            // units per inch, reserved and checksum.
            PutLE32(out, 0x9AC6CDD7);
            for (const uint16_t word :
                 { uint16_t(0), uint16_t(0), uint16_t(0), static_cast<uint16_t>(width),
                   static_cast<uint16_t>(height), unitsPerInch })
                PutLE16(out, word);
            PutLE32(out, 0);
            PutLE16(out, 0); // checksum: not checked
        }
        // The 18-byte standard header: memory file, 9 header words, version 0x0300, total words, 4
        // objects, largest record 0 and a zero member count. The total counts these 9 words, the
        // records and the 3-word end record, not the placeable header.
        PutLE16(out, 1);
        PutLE16(out, 9);
        PutLE16(out, 0x0300);
        PutLE32(out, static_cast<uint32_t>(9 + m_records.size() / 2 + 3));
        PutLE16(out, 4);
        PutLE32(out, 0);
        PutLE16(out, 0);
        out.insert(out.end(), m_records.begin(), m_records.end());
        // End record: 3 words, function 0.
        PutLE32(out, 3);
        PutLE16(out, 0);
        return out;
    }

private:
    std::vector<uint8_t> m_records;
};

// EMF files: the header (reference device of 4 pixels a millimetre, frame in 0.01 mm),
// records of 32-bit parameters, and the end record.
class TEmfBuilder
{
public:
    explicit TEmfBuilder(int32_t frameWidth = 2500, int32_t frameHeight = 2500)
        : m_frameWidth(frameWidth), m_frameHeight(frameHeight)
    {}
    TEmfBuilder& Record(uint32_t type, std::initializer_list<uint32_t> values,
                        const std::vector<uint8_t>& tail = {})
    {
        PutLE32(m_records, type);
        // Size in bytes, with the tail padded to 4: three values and a 6-byte tail give 8 + 12 + 8
        // = 28.
        PutLE32(m_records, static_cast<uint32_t>(8 + 4 * values.size() + (tail.size() + 3) / 4 * 4));
        for (const uint32_t value : values)
            PutLE32(m_records, value);
        m_records.insert(m_records.end(), tail.begin(), tail.end());
        // Padding keeps every record on a multiple of 4 bytes.
        m_records.resize((m_records.size() + 3) / 4 * 4);
        ++m_count;
        return *this;
    }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        // The 88-byte header, the records and the 20-byte end record. The count m_count + 2 adds
        // the header and end records.
        const auto total = static_cast<uint32_t>(88 + m_records.size() + 20);
        // Type 1, size 88, bounds (0, 0, 99, 99), the frame (0, 0, width, height), the signature,
        // version, total bytes and record count.
        for (const uint32_t value :
             { 1u, 88u, 0u, 0u, 99u, 99u, 0u, 0u, static_cast<uint32_t>(m_frameWidth),
               static_cast<uint32_t>(m_frameHeight), 0x464D4520u, 0x10000u, total, m_count + 2 })
            PutLE32(out, value);
        PutLE16(out, 8); // handles
        PutLE16(out, 0);
        // No description or palette, then a reference device of 1000 x 1000 pixels over 250 x 250
        // mm. That is 4 pixels a millimetre, so the default frame of 2500 (25 mm) is 100 reference
        // pixels.
        for (const uint32_t value : { 0u, 0u, 0u, 1000u, 1000u, 250u, 250u })
            PutLE32(out, value);
        out.insert(out.end(), m_records.begin(), m_records.end());
        // End record: type 14, 20 bytes, no palette entries, their offset 16 and the record size
        // again.
        for (const uint32_t value : { 14u, 20u, 0u, 16u, 20u })
            PutLE32(out, value);
        return out;
    }

private:
    int32_t m_frameWidth;
    int32_t m_frameHeight;
    std::vector<uint8_t> m_records;
    uint32_t m_count { 0 };
};

// Keeps the two's-complement bits, so W(-40) is 0xFFD8 and reads back as -40 from a signed 16-bit
// field.
uint16_t W(int32_t value)
{
    return static_cast<uint16_t>(value);
}
uint32_t L(int32_t value)
{
    return static_cast<uint32_t>(value);
}

// The font the text tests ask for, as a WMF font record ends (8-bit, zero-terminated) and
// as an EMF one holds it (32 UTF-16 units).
const std::vector<uint8_t> WmfFaceName { 'L', 'i', 'b', 'e', 'r', 'a', 't', 'i',
                                         'o', 'n', ' ', 'S', 'a', 'n', 's', 0 };
std::vector<uint8_t> EmfFaceName()
{
    std::vector<uint8_t> bytes;
    // The loop takes in the literal's terminating zero, and resize pads with zeros to 32 units.
    for (const char16_t c : u"Liberation Sans")
        PutLE16(bytes, c);
    bytes.resize(64);
    return bytes;
}

TMetafile LoadMetafile(const std::vector<uint8_t>& bytes)
{
    TMetafile metafile;
    TMemoryStream stream(bytes);
    EXPECT_NO_THROW(metafile.LoadFromStream(stream));
    return metafile;
}

// WMF record functions and EMF record types the tests use.
enum : uint16_t
{
    metaSaveDc = 0x001E,
    metaSetBkMode = 0x0102,
    metaRestoreDc = 0x0127,
    metaSelectObject = 0x012D,
    metaCreatePalette = 0x00F7,
    metaDeleteObject = 0x01F0,
    metaSetTextColor = 0x0209,
    metaSetWindowOrg = 0x020B,
    metaSetWindowExt = 0x020C,
    metaCreatePenIndirect = 0x02FA,
    metaCreateFontIndirect = 0x02FB,
    metaCreateBrushIndirect = 0x02FC,
    metaEllipse = 0x0418,
    metaRectangle = 0x041B,
    metaTextOut = 0x0521,
};
enum : uint32_t
{
    emrSetWindowExtEx = 9,
    emrSetViewportExtEx = 11,
    emrSetMapMode = 17,
    emrSetTextAlign = 22,
    emrSelectObject = 37,
    emrCreatePen = 38,
    emrCreateBrushIndirect = 39,
    emrRectangle = 43,
    emrStretchDiBits = 81,
    emrExtCreateFontIndirectW = 82,
    emrExtTextOutW = 84,
    emrPolygon16 = 86,
    emrPolyPolygon16 = 91,
};

// A red pen one pixel wide at any scale and a blue brush, selected (slots 0 and 1).
TWmfBuilder& RedPenBlueBrush(TWmfBuilder& wmf)
{
    // Pen: style 0, width 0 (one pixel at any scale), colour as low and high words. Brush: style
    // 0, the colour and hatch 0. They are created into slots 0 and 1 in that order, then both
    // selected.
    return wmf.Record(metaCreatePenIndirect, { 0, 0, 0, W(Red & 0xFFFF), W(Red >> 16) })
        .Record(metaCreateBrushIndirect, { 0, W(Blue & 0xFFFF), W(Blue >> 16), 0 })
        .Record(metaSelectObject, { 0 })
        .Record(metaSelectObject, { 1 });
}

// --- Keeping and sizing ------------------------------------------------------------

TEST(Metafile, WritesBackTheExactBytes)
{
    TWmfBuilder wmf;
    RedPenBlueBrush(wmf).Record(metaRectangle, { 40, 50, 10, 10 });
    std::vector<uint8_t> withTail = wmf.Bytes(100, 100);
    withTail.push_back(0x5A); // bytes after the end record are kept too
    const std::vector<std::vector<uint8_t>> files {
        withTail,
        wmf.Bytes(0, 0),
        TEmfBuilder().Record(emrRectangle, { 1, 2, 3, 4 }).Bytes(),
    };
    for (const std::vector<uint8_t>& bytes : files) {
        const TMetafile metafile = LoadMetafile(bytes);
        TMemoryStream out;
        metafile.SaveToStream(out);
        // Saving must reproduce the loaded bytes, including the placeable header or its absence
        // and the byte after the end record.
        EXPECT_EQ(out.TakeBytes(), bytes);
    }
}

TEST(Metafile, SizesComeFromTheHeaders)
{
    struct TCase
    {
        std::string Name;
        std::vector<uint8_t> Bytes;
        bool Enhanced;
        int32_t Width, Height, MMWidth, MMHeight;
    };
    // Placeable: 2880 x 1440 units at 1440 an inch are 2 x 1 inches, 192 x 96 pixels at 96 an inch
    // and 5080 x 2540 hundredths of a millimetre. SetWindowExt takes height first, so {50, 300} is
    // 300 wide: 300 / 96 * 2540 = 7937.5 gives 7937, and 50 gives 1322. The EMF frame of 50.8 x
    // 25.4 mm is 192 x 96 pixels.
    const TCase cases[] = {
        // 1440 units per inch: 2 x 1 inches.
        { "placeable WMF", TWmfBuilder().Bytes(2880, 1440, 1440), false, 192, 96, 5080, 2540 },
        // Without a placeable header the window the records set gives the size (pixels).
        { "plain WMF",
          TWmfBuilder()
              .Record(metaSetWindowOrg, { 0, 0 })
              .Record(metaSetWindowExt, { 50, 300 })
              .Bytes(0, 0),
          false, 300, 50, 7937, 1322 },
        { "EMF", TEmfBuilder(5080, 2540).Bytes(), true, 192, 96, 5080, 2540 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TMetafile metafile = LoadMetafile(c.Bytes);
        EXPECT_EQ(metafile.IsEnhanced(), c.Enhanced);
        EXPECT_EQ(metafile.Width(), c.Width);
        EXPECT_EQ(metafile.Height(), c.Height);
        EXPECT_EQ(metafile.MMWidth(), c.MMWidth);
        EXPECT_EQ(metafile.MMHeight(), c.MMHeight);
    }
}

TEST(Metafile, RejectsDamagedFilesAndKeepsWhatItHeld)
{
    TWmfBuilder wmfRecords;
    RedPenBlueBrush(wmfRecords).Record(metaRectangle, { 40, 50, 10, 10 });
    const std::vector<uint8_t> wmf = wmfRecords.Bytes(100, 100);
    const std::vector<uint8_t> emf = TEmfBuilder().Record(emrRectangle, { 1, 2, 3, 4 }).Bytes();
    // Returns a copy with bytes overwritten at an offset; the source vector is taken by value and
    // left alone.
    auto changed = [](std::vector<uint8_t> bytes, size_t at, std::initializer_list<uint8_t> with) {
        std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return bytes;
    };
    // The 22-byte placeable header, then the 18-byte standard one.
    const size_t firstWmfRecord = 22 + 18;
    // EMF records follow the 88-byte header.
    const size_t firstEmfRecord = 88;
    // WMF offset 10 is the box's right edge and 22 the standard header's type. EMF offset 4 is the
    // header size and 48 the total bytes, set to 0x10000. Record sizes: 0xFFFF words runs past the
    // file, and 0xFFFFFFFF words would be twice that in bytes, more than 32 bits hold. An EMF size
    // of 27 is not a multiple of 4, and 0x01000000 runs past the file.
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> cases {
        { "empty", {} },
        { "not a metafile", { 'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "WMF cut inside a record", Cut(wmf, firstWmfRecord + 8) },
        { "WMF header only, declared longer", Cut(wmf, firstWmfRecord) },
        { "WMF record of size 0", changed(wmf, firstWmfRecord, { 0, 0, 0, 0 }) },
        { "WMF record past the end", changed(wmf, firstWmfRecord, { 0xFF, 0xFF, 0, 0 }) },
        { "WMF record size overflowing", changed(wmf, firstWmfRecord, { 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "WMF placeable box of no width", changed(wmf, 10, { 0, 0 }) },
        { "WMF unknown header kind", changed(wmf, 22, { 7, 0 }) },
        { "EMF header size too small", changed(emf, 4, { 40, 0, 0, 0 }) },
        { "EMF declared longer than the data", changed(emf, 48, { 0, 0, 1, 0 }) },
        { "EMF record size not a multiple of 4",
          changed(emf, firstEmfRecord + 4, { 27, 0, 0, 0 }) },
        { "EMF record past the end", changed(emf, firstEmfRecord + 4, { 0, 0, 0, 1 }) },
        { "EMF cut inside a record", Cut(emf, firstEmfRecord + 12) },
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Each case starts from the loaded EMF, so the checks show that a failed load leaves both
        // the kind and the bytes unchanged.
        TMetafile metafile = LoadMetafile(emf);
        TMemoryStream stream(bytes);
        EXPECT_THROW(metafile.LoadFromStream(stream), EAbort);
        EXPECT_TRUE(metafile.IsEnhanced());
        EXPECT_EQ(metafile.Bytes(), emf);
    }
}

// --- Playing -------------------------------------------------------------------------

class MetafilePlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The 20-pixel margin outside the default 100 x 100 play rectangle shows any drawing that
        // strays.
        Canvas.Allocate(120, 120);
        Canvas.FillRect({ 0, 0, 120, 120 }, 0xFFFFFF);
    }

    void Play(const std::vector<uint8_t>& bytes, const TPixelRect& rect = { 0, 0, 100, 100 })
    {
        const TMetafile metafile = LoadMetafile(bytes);
        TDeviceContext dc(Canvas);
        PlayMetafile(metafile, dc, rect);
        // Flushed while the context is still alive, before the test reads Canvas.
        dc.Flush();
    }
    // Drops the top byte so comparisons see colour only.
    uint32_t At(int32_t x, int32_t y) const { return Canvas.Pixel(x, y) & 0xFFFFFF; }
    bool IsWhite(const TPixelRect& area) const
    {
        for (int32_t y = area.Top; y < area.Bottom; ++y) {
            for (int32_t x = area.Left; x < area.Right; ++x) {
                if (At(x, y) != WhitePixel)
                    return false;
            }
        }
        return true;
    }
    // The smallest rectangle holding every pixel that is not white.
    TPixelRect Drawn() const
    {
        // Starts inverted so the first non-white pixel sets all four edges. With none, the box
        // stays inverted, right left of left.
        TPixelRect box { 1000, 1000, -1, -1 };
        for (int32_t y = 0; y < Canvas.Height(); ++y) {
            for (int32_t x = 0; x < Canvas.Width(); ++x) {
                if (At(x, y) != WhitePixel)
                    box = { std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                            std::max(box.Bottom, y + 1) };
            }
        }
        return box;
    }

    TServiceBitmap Canvas;
};

TEST_F(MetafilePlayerTest, RectangleHasItsPenOutlineAndBrushInside)
{
    TWmfBuilder wmf;
    RedPenBlueBrush(wmf).Record(metaRectangle, { 40, 50, 10, 10 }); // bottom, right, top, left
    Play(wmf.Bytes(100, 100));
    // GDI's rectangles leave out their right and bottom edges.
    EXPECT_EQ(Drawn(), (TPixelRect { 10, 10, 50, 40 }));
    // Corners and edges carry the pen. (49, 39) is the last pixel inside the excluded right and
    // bottom edges.
    EXPECT_EQ(At(10, 10), RedPixel);
    EXPECT_EQ(At(49, 39), RedPixel);
    EXPECT_EQ(At(30, 10), RedPixel);
    EXPECT_EQ(At(30, 25), BluePixel);
    EXPECT_EQ(At(11, 38), BluePixel);
}

TEST_F(MetafilePlayerTest, WindowIsMappedOntoTheRectangle)
{
    // A window of 50 x 50 units from (100, 100) played into 100 x 100 pixels at (10, 10):
    // every unit is two pixels.
    TWmfBuilder wmf;
    RedPenBlueBrush(wmf)
        .Record(metaSetWindowOrg, { 100, 100 })
        .Record(metaSetWindowExt, { 50, 50 })
        .Record(metaRectangle, { 120, 140, 110, 105 });
    Play(wmf.Bytes(100, 100), { 10, 10, 110, 110 });
    // The rectangle is given as bottom, right, top, left. Left (105 - 100) * 2 + 10 = 20, top (110
    // - 100) * 2 + 10 = 30, right (140 - 100) * 2 + 10 = 90, bottom (120 - 100) * 2 + 10 = 50.
    EXPECT_EQ(Drawn(), (TPixelRect { 20, 30, 90, 50 }));
}

TEST_F(MetafilePlayerTest, EnhancedMappingGoesThroughViewportAndFrame)
{
    // The frame is 25 mm on a reference device of 4 pixels a millimetre: 100 reference
    // pixels onto 100 pixels. The anisotropic window of 10 units spans 100 of them.
    const std::vector<uint8_t> emf = TEmfBuilder()
                                         .Record(emrSetMapMode, { 8 })
                                         .Record(emrSetWindowExtEx, { 10, 10 })
                                         .Record(emrSetViewportExtEx, { 100, 100 })
                                         .Record(emrCreateBrushIndirect, { 1, 0, Green, 0 })
                                         .Record(emrSelectObject, { 1 })
                                         .Record(emrSelectObject, { 0x80000008 }) // no pen
                                         .Record(emrRectangle, { 2, 3, 5, 7 })
                                         .Bytes();
    Play(emf);
    // Map mode 8 is MM_ANISOTROPIC. Left 2 and top 3 map to 20 and 30. With no pen, the fill stops
    // one pixel short of the ends at 50 and 70, so the last drawn pixels are 48 and 68.
    EXPECT_EQ(Drawn(), (TPixelRect { 20, 30, 49, 69 }));
    EXPECT_EQ(At(30, 40), GreenPixel);
}

TEST_F(MetafilePlayerTest, PolygonsFillAlternatelyLeavingAHole)
{
    // Two nested squares in one PolyPolygon: the inner one is a hole.
    auto points = [](std::initializer_list<int16_t> xy) {
        std::vector<uint8_t> bytes;
        for (const int16_t value : xy)
            PutLE16(bytes, static_cast<uint16_t>(value));
        return bytes;
    };
    // The brush record holds slot 1, style 0, the colour and hatch 0. PolyPolygon16 holds bounds,
    // 2 polygons, 8 points and counts of 4 and 4. Polygon16 holds bounds and 3 points.
    const std::vector<uint8_t> emf =
        TEmfBuilder()
            .Record(emrCreateBrushIndirect, { 1, 0, Red, 0 })
            .Record(emrSelectObject, { 1 })
            .Record(emrSelectObject, { 0x80000008 })
            .Record(emrPolyPolygon16, { 0, 0, 0, 0, 2, 8, 4, 4 },
                    points({ 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70 }))
            .Record(emrCreateBrushIndirect, { 2, 0, Blue, 0 })
            .Record(emrSelectObject, { 2 })
            .Record(emrPolygon16, { 0, 0, 0, 0, 3 }, points({ 95, 0, 119, 0, 95, 24 }))
            .Bytes();
    Play(emf, { 0, 0, 100, 100 });
    EXPECT_EQ(At(20, 20), RedPixel);
    // (50, 50) lies inside both squares, so the alternate rule leaves it unfilled.
    EXPECT_EQ(At(50, 50), WhitePixel);
    EXPECT_EQ(At(80, 50), RedPixel);
    // (97, 2) is inside the triangle since 97 + 2 is under 119, while (98, 23) sums to 121.
    EXPECT_EQ(At(97, 2), BluePixel);
    EXPECT_EQ(At(98, 23), WhitePixel); // beyond the triangle's slanted side
}

TEST_F(MetafilePlayerTest, EllipseFillsItsBoxButNotTheCorners)
{
    TWmfBuilder wmf;
    // The box (10, 10)-(90, 90), given as bottom, right, top, left.
    RedPenBlueBrush(wmf).Record(metaEllipse, { 90, 90, 10, 10 });
    Play(wmf.Bytes(100, 100));
    EXPECT_EQ(Drawn(), (TPixelRect { 10, 10, 90, 90 }));
    EXPECT_EQ(At(50, 50), BluePixel);
    EXPECT_EQ(At(50, 10), RedPixel);
    EXPECT_EQ(At(10, 50), RedPixel);
    // The 10 x 10 corner squares lie outside the ellipse's curve.
    EXPECT_TRUE(IsWhite({ 10, 10, 20, 20 }));
    EXPECT_TRUE(IsWhite({ 80, 80, 90, 90 }));
}

TEST_F(MetafilePlayerTest, DrawingStaysInsideTheRectangle)
{
    // Shapes reaching past the rectangle's edges.
    TWmfBuilder wmf;
    // An ellipse from (0, 64) to (90, 90) and a rectangle from (-20, 90) to (130, 130), both past
    // the 100-unit picture. That picture is squeezed onto 56 x 40 pixels at (4, 4).
    RedPenBlueBrush(wmf)
        .Record(metaEllipse, { 90, 90, 64, 0 })
        .Record(metaRectangle, { 130, 130, 90, W(-20) });
    Play(wmf.Bytes(100, 100), { 4, 4, 60, 44 });
    const TPixelRect drawn = Drawn();
    EXPECT_GE(drawn.Left, 4);
    EXPECT_GE(drawn.Top, 4);
    EXPECT_LE(drawn.Right, 60);
    EXPECT_LE(drawn.Bottom, 44);
}

TEST_F(MetafilePlayerTest, WmfTextIsDrawnInTheSelectedFontAndColour)
{
    // Font fields: height -40, width 0, escapement, orientation, weight 700, then the italic,
    // underline, strike-out and character-set words at 0, followed by the face name.
    TWmfBuilder wmf;
    // A 40-unit font (20 pixels: the window is twice the rectangle), red, transparent.
    wmf.Record(metaCreateFontIndirect, { W(-40), 0, 0, 0, 700, 0, 0, 0, 0 }, WmfFaceName)
        .Record(metaSelectObject, { 0 })
        .Record(metaSetTextColor, { W(Red & 0xFFFF), W(Red >> 16) })
        .Record(metaSetBkMode, { 1 })
        .Record(metaTextOut, { 2, 'H' | 'H' << 8, 20, 20 }); // length, "HH", y, x
    // Background mode 1 is TRANSPARENT, so no box is filled behind the text. The characters are
    // packed low byte first, and (20, 20) in a 200-unit window over 100 pixels is pixel (10, 10).
    Play(wmf.Bytes(200, 200));
    const TPixelRect drawn = Drawn();
    // The cell's top is at (10, 10); two bold capitals of a 20-pixel font.
    EXPECT_GE(drawn.Left, 10);
    EXPECT_LE(drawn.Left, 13);
    EXPECT_GE(drawn.Top, 10);
    // These bounds leave room for font metrics: the cell at most 24 high, at least 12 high and 20
    // wide for two capitals, and no more than 36 wide.
    EXPECT_LE(drawn.Bottom, 10 + 24);
    EXPECT_GE(drawn.Height(), 12);
    EXPECT_GE(drawn.Width(), 20);
    EXPECT_LE(drawn.Right, 10 + 36);
    bool red = false;
    for (int32_t y = drawn.Top; y < drawn.Bottom; ++y) {
        for (int32_t x = drawn.Left; x < drawn.Right; ++x)
            red = red || At(x, y) == RedPixel;
    }
    EXPECT_TRUE(red);
}

TEST_F(MetafilePlayerTest, EmfTextFillsItsOpaqueBoxAndUsesTheGivenAdvances)
{
    std::vector<uint8_t> textTail;
    PutLE16(textTail, 'I');
    PutLE16(textTail, 'I');
    for (const uint32_t dx : { 40u, 10u })
        PutLE32(textTail, dx);
    // The 8-byte record header and 17 values put the string at byte 76. Two UTF-16 units take 4
    // bytes, so the advances start at 80.
    const uint32_t offString = 76;
    const uint32_t offDx = 80;
    const std::vector<uint8_t> emf =
        TEmfBuilder()
            .Record(emrExtCreateFontIndirectW, { 1, L(-20), 0, 0, 0, 400, 0 }, EmfFaceName())
            .Record(emrSelectObject, { 1 })
            // bounds, graphics mode, scales, reference (10, 20), 2 characters, ETO_OPAQUE,
            // the box (5, 15)-(95, 50) and the advances.
            .Record(emrExtTextOutW,
                    { 0, 0, 0, 0, 1, 0, 0, 10, 20, 2, offString, 2, 5, 15, 95, 50, offDx },
                    textTail)
            .Bytes();
    Play(emf);
    // The opaque box is white (the default background), so only the two letters show:
    // the second one 40 pixels right of the first.
    const TPixelRect drawn = Drawn();
    // The first letter starts near 10 and the second 40 pixels on, near 50. The right edge
    // therefore falls between 50 and 55, and the gap after the first letter is white.
    EXPECT_GE(drawn.Left, 10);
    EXPECT_LE(drawn.Left, 14);
    EXPECT_GE(drawn.Right, 50);
    EXPECT_LE(drawn.Right, 55);
    EXPECT_TRUE(IsWhite({ drawn.Left + 6, drawn.Top, 49, drawn.Bottom }));
    auto hasDark = [&](int32_t left, int32_t right) {
        for (int32_t y = drawn.Top; y < drawn.Bottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                // Tests the blue byte only: a value under 0x40 counts as part of a letter.
                if ((At(x, y) & 0xFF) < 0x40)
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasDark(drawn.Left, drawn.Left + 6));
    EXPECT_TRUE(hasDark(drawn.Right - 6, drawn.Right));
}

// A character beyond the first plane comes as two units; without given advances it takes
// its own width once: text aligned right of its reference point ends there.
TEST_F(MetafilePlayerTest, EmfTextMeasuresACharacterOfTwoUnitsOnce)
{
    TLogFont logFont;
    logFont.FaceName = "Liberation Sans";
    logFont.Height = -20;
    const std::shared_ptr<TPlatformFont> font = CreateFontIndirect(logFont);
    ASSERT_NE(font, nullptr);
    // Skips unless some face, the chosen one or another, gives a glyph for the character.
    if (!font->GlyphOfChar(U'\U0001F600').Font || font->GlyphOfChar(U'\U0001F600').Glyph == 0)
        GTEST_SKIP() << "no installed face shows U+1F600 (fonts-noto-color-emoji)";
    std::vector<uint8_t> textTail;
    // The view leaves out the terminator: 'I' and a surrogate pair are the 3 units the record
    // counts.
    for (const char16_t unit : std::u16string_view(u"I\U0001F600"))
        PutLE16(textTail, unit);
    constexpr uint32_t TaRight = 2;
    const std::vector<uint8_t> emf =
        TEmfBuilder()
            .Record(emrExtCreateFontIndirectW, { 1, L(-20), 0, 0, 0, 400, 0 }, EmfFaceName())
            .Record(emrSelectObject, { 1 })
            .Record(emrSetTextAlign, { TaRight })
            // Three units ending at (90, 20), no options, no box, no advances.
            .Record(emrExtTextOutW, { 0, 0, 0, 0, 1, 0, 0, 90, 20, 3, 76, 0, 0, 0, 0, 0, 0 },
                    textTail)
            .Bytes();
    Play(emf);
    // The picture fills its room but for a pixel or so on either side.
    const TPixelRect drawn = Drawn();
    // Counting the pair's advance twice would move the start left by one advance, so the glyphs
    // would end about one advance short of 90.
    EXPECT_GE(drawn.Right, 90 - 2);
    EXPECT_LE(drawn.Right, 90);
}

TEST_F(MetafilePlayerTest, FontsOfExtremeWidthDrawBoundedGlyphs)
{
    // Font records asking for an average character width of 29696 units: glyphs up to a
    // thousand times wider than high (a one-pixel font in a window of 2000 units), which
    // the font engine cannot render.
    std::vector<uint8_t> emfText;
    PutLE16(emfText, 'H');
    PutLE16(emfText, 'i');
    constexpr int32_t Wide = 29696;
    struct TCase
    {
        int32_t Height;
        int32_t Units; // logical units across the 100 pixels
    };
    for (const TCase& c : { TCase { -20, 100 }, TCase { 20, 100 }, TCase { 0, 100 },
                            TCase { -20, 500 }, TCase { -100, 500 }, TCase { -20, 2000 } }) {
        SCOPED_TRACE(testing::Message() << c.Height << " in " << c.Units);
        // A tenth and four tenths of the units across, pixel (10, 40) once scaled onto 100 pixels.
        // For example, 2000 units gives (200, 800).
        const int32_t x = c.Units / 10;
        const int32_t y = c.Units * 4 / 10;
        TWmfBuilder wmf;
        wmf.Record(metaCreateFontIndirect, { W(c.Height), W(Wide), 0, 0, 400, 0, 0, 0, 0 },
                   WmfFaceName)
            .Record(metaSelectObject, { 0 })
            .Record(metaSetBkMode, { 1 })
            .Record(metaTextOut, { 2, 'H' | 'i' << 8, W(y), W(x) }); // length, "Hi", y, x
        // The same font and text in an EMF whose frame spans the units.
        const std::vector<uint8_t> emf =
            TEmfBuilder(c.Units * 25, c.Units * 25)
                .Record(emrExtCreateFontIndirectW, { 1, L(c.Height), L(Wide), 0, 0, 400, 0 },
                        EmfFaceName())
                .Record(emrSelectObject, { 1 })
                .Record(emrExtTextOutW,
                        { 0, 0, 0, 0, 1, 0, 0, L(x), L(y), 2, 76, 0, 0, 0, 0, 0, 0 }, emfText)
                .Bytes();
        // A frame of Units * 25 hundredths of a millimetre is Units reference pixels at 4 a
        // millimetre, so Units logical units span the 100 pixels.
        for (const std::vector<uint8_t>& bytes : { wmf.Bytes(W(c.Units), W(c.Units)), emf }) {
            // Cleared before each play so Drawn sees one file's drawing only.
            Canvas.FillRect({ 0, 0, 120, 120 }, 0xFFFFFF);
            Play(bytes);
            // The text shows, inside the rectangle, at about the height it asked for.
            const TPixelRect drawn = Drawn();
            EXPECT_FALSE(drawn.IsEmpty());
            // An empty box's edges mean nothing, so the bounds are skipped once the failure is
            // recorded.
            if (drawn.IsEmpty())
                continue;
            EXPECT_GE(drawn.Left, 10);
            // The text's top edge sits at y = 40, so a drawn top of 38 or more and a bottom of at
            // most 64 leave room for a cell up to 24 high.
            EXPECT_GE(drawn.Top, 38);
            EXPECT_LE(drawn.Right, 100);
            EXPECT_LE(drawn.Bottom, 40 + 24);
        }
    }
}

TEST_F(MetafilePlayerTest, StretchDibitsDrawsRowsTheRightWayUp)
{
    // A 2 x 2 bitmap stretched to 40 x 40 at (20, 30) in reference pixels.
    const std::vector<uint8_t> dib =
        MakeDib({ { RedPixel, GreenPixel }, { BluePixel, BlackPixel } });
    // The 8-byte record header and 18 values put the BITMAPINFO at byte 80, and the bits follow
    // its 40 bytes at 120.
    const uint32_t infoOffset = 80;
    const uint32_t bitsOffset = infoOffset + 40;
    // Values: bounds, destination (20, 30), source (0, 0) of 2 x 2, info offset and size, bits
    // offset and size, usage 0, raster operation SRCCOPY, destination 40 x 40.
    const std::vector<uint8_t> emf =
        TEmfBuilder()
            .Record(emrStretchDiBits,
                    { 0, 0, 0, 0, 20, 30, 0, 0, 2, 2, infoOffset, 40, bitsOffset,
                      static_cast<uint32_t>(dib.size() - 40), 0, 0x00CC0020, 40, 40 },
                    dib)
            .Bytes();
    Play(emf);
    // Each source pixel covers 20 x 20, so the top row (red, green) lands at y 30 to 50 though the
    // DIB stores it last.
    EXPECT_EQ(Drawn(), (TPixelRect { 20, 30, 60, 70 }));
    EXPECT_EQ(At(25, 35), RedPixel);
    EXPECT_EQ(At(55, 35), GreenPixel);
    EXPECT_EQ(At(25, 65), BluePixel);
    EXPECT_EQ(At(55, 65), BlackPixel);
}

TEST_F(MetafilePlayerTest, StretchDibitsSourceRowsCountFromTheBottom)
{
    // The source (1, 0) of 1 x 1 of a bottom-up DIB is its bottom-right pixel.
    const std::vector<uint8_t> dib =
        MakeDib({ { RedPixel, GreenPixel }, { BluePixel, BlackPixel } });
    // Source (1, 0), 1 x 1, stretched to 20 x 20 at (10, 10). Source y = 0 counts from the stored
    // bottom row (blue, black), so the pixel is black.
    const std::vector<uint8_t> emf =
        TEmfBuilder()
            .Record(emrStretchDiBits,
                    { 0, 0, 0, 0, 10, 10, 1, 0, 1, 1, 80, 40, 120,
                      static_cast<uint32_t>(dib.size() - 40), 0, 0x00CC0020, 20, 20 },
                    dib)
            .Bytes();
    Play(emf);
    EXPECT_EQ(Drawn(), (TPixelRect { 10, 10, 30, 30 }));
    EXPECT_EQ(At(20, 20), BlackPixel);
}

TEST_F(MetafilePlayerTest, RecordsItDoesNotKnowOrThatAreTooShortDrawNothing)
{
    // A bitmap header claiming to be longer than the record that holds it.
    std::vector<uint8_t> overlong = MakeDib({ { RedPixel, RedPixel }, { RedPixel, RedPixel } });
    // The header size becomes 200, more than the 40-byte header and bits the record holds.
    overlong[0] = 200;
    TWmfBuilder wmf;
    // 0x0F43 is StretchDIB: raster operation in two words, usage 0, source 2 x 2 at (0, 0),
    // destination 20 x 20 at (0, 0).
    RedPenBlueBrush(wmf)
        .Record(0x0F43, { 0x20, 0xCC, 0, 2, 2, 0, 0, 20, 20, 0, 0 }, overlong)
        .Record(0x0817, { 1, 2, 3, 4, 5, 6, 7, 8 }) // an arc: not played
        .Record(metaRectangle, { 40, 50 })          // two of its four values
        .Record(metaEllipse, {})
        .Record(0x0F43, { 0, 0, 0 })                // a StretchDIB without its bitmap
        .Record(metaRectangle, { 80, 80, 70, 70 }); // still played after them
    Play(wmf.Bytes(100, 100));
    // Only the last rectangle shows, 70 to 80 each way, so the records before it were skipped
    // without ending playback.
    EXPECT_EQ(Drawn(), (TPixelRect { 70, 70, 80, 80 }));

    // Type 200 is unknown, and the rectangle has two of its four values. The StretchDIBits offsets
    // of 80 lie past its 64-byte record, and its sizes of 4000 are larger still.
    const std::vector<uint8_t> emf =
        TEmfBuilder()
            .Record(200, { 1, 2, 3, 4 })
            .Record(emrRectangle, { 10, 10 })
            .Record(emrStretchDiBits, { 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 80, 4000, 80, 4000 })
            .Bytes();
    Canvas.FillRect({ 0, 0, 120, 120 }, 0xFFFFFF);
    Play(emf);
    EXPECT_TRUE(IsWhite({ 0, 0, 120, 120 }));
}

TEST_F(MetafilePlayerTest, ObjectsTakeTheLowestFreeSlot)
{
    // A palette holds slot 0, so the pen goes to 1; after deleting the palette the brush
    // takes slot 0.
    TWmfBuilder wmf;
    // The red outline and green fill appear only if slots were assigned as the comment above says:
    // selecting 1 picks the pen and 0 the brush.
    wmf.Record(metaCreatePalette, { 0x300, 0 })
        .Record(metaCreatePenIndirect, { 0, 1, 0, W(Red & 0xFFFF), W(Red >> 16) })
        .Record(metaDeleteObject, { 0 })
        .Record(metaCreateBrushIndirect, { 0, W(Green & 0xFFFF), W(Green >> 16), 0 })
        .Record(metaSelectObject, { 1 })
        .Record(metaSelectObject, { 0 })
        .Record(metaRectangle, { 40, 40, 10, 10 });
    Play(wmf.Bytes(100, 100));
    EXPECT_EQ(At(10, 10), RedPixel);
    EXPECT_EQ(At(25, 25), GreenPixel);
}

TEST_F(MetafilePlayerTest, RestoreDcBringsBackObjectsAndMapping)
{
    TWmfBuilder wmf;
    wmf.Record(metaSaveDc, {});
    // -1 restores the most recently saved state, undoing the pen, brush and window set after
    // SaveDc.
    RedPenBlueBrush(wmf)
        .Record(metaSetWindowExt, { 10, 10 })
        .Record(metaRestoreDc, { W(-1) })
        .Record(metaRectangle, { 40, 40, 10, 10 });
    Play(wmf.Bytes(100, 100));
    // The default black pen and white brush, in the placeable header's window.
    EXPECT_EQ(Drawn(), (TPixelRect { 10, 10, 40, 40 }));
    EXPECT_EQ(At(10, 10), BlackPixel);
    EXPECT_EQ(At(25, 25), WhitePixel);
}

// --- Bitmaps to and from metafiles ---------------------------------------------------

TEST(MetafileBitmaps, BitmapToMetafilePlaysBackAsTheBitmap)
{
    TBitmap colour;
    colour.SetSize(5, 3, TPixelFormat::pf24bit);
    for (int32_t y = 0; y < 3; ++y) {
        // Channels never carry into each other: x = 4, y = 2 gives 0x5090F0 + 0x0A0000 = 0x5A90F0.
        for (int32_t x = 0; x < 5; ++x)
            colour.SetPixel(x, y, static_cast<uint32_t>(0x102030 * (x + 1) + 0x050000 * y));
    }
    TBitmap palette;
    palette.Palette = { 0x000000, 0xFF8000, 0x00FF00 };
    palette.SetSize(4, 2, TPixelFormat::pf8bit);
    for (int32_t x = 0; x < 4; ++x) {
        // Palette indices 0 to 2 cycle along each row, shifted by one in the second row.
        palette.SetPixel(x, 0, static_cast<uint32_t>(x % 3));
        palette.SetPixel(x, 1, static_cast<uint32_t>((x + 1) % 3));
    }
    TBitmap mono;
    mono.Palette = { 0x000000, 0xFFFFFF };
    mono.SetSize(9, 2, TPixelFormat::pf1bit);
    mono.SetPixel(0, 0, 1);
    // Width 9 again puts the last pixel in a second byte of its row.
    mono.SetPixel(8, 1, 1);

    for (const TBitmap* source : { &colour, &palette, &mono }) {
        SCOPED_TRACE(source->BitsPerPixel());
        const TMetafile metafile = BitmapToMetafile(*source);
        ASSERT_FALSE(metafile.Empty());
        EXPECT_FALSE(metafile.IsEnhanced());
        EXPECT_EQ(metafile.Width(), source->Width());
        EXPECT_EQ(metafile.Height(), source->Height());
        TBitmap played;
        // With 0, 0 the result takes the metafile's own size, which the asserts check equals the
        // source's.
        MetafileToBitmap(metafile, played, 0, 0);
        ASSERT_EQ(played.Width(), source->Width());
        ASSERT_EQ(played.Height(), source->Height());
        for (int32_t y = 0; y < source->Height(); ++y) {
            for (int32_t x = 0; x < source->Width(); ++x)
                EXPECT_EQ(played.Pixel(x, y), source->Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST(MetafileBitmaps, TransparentColourBecomesWhite)
{
    TBitmap bitmap;
    bitmap.SetSize(2, 1, TPixelFormat::pf24bit);
    bitmap.SetPixel(0, 0, 0x00FF00);
    bitmap.SetPixel(1, 0, 0x123456);
    // Pixels of the transparent colour come back white; the others keep their value.
    bitmap.Transparent = true;
    bitmap.TransparentColor = 0x00FF00;
    TBitmap played;
    MetafileToBitmap(BitmapToMetafile(bitmap), played, 0, 0);
    ASSERT_EQ(played.Width(), 2);
    EXPECT_EQ(played.Pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(played.Pixel(1, 0), 0x123456u);
}

TEST(MetafileBitmaps, MetafileToBitmapRendersOnWhiteAtTheAskedSize)
{
    TWmfBuilder wmf;
    RedPenBlueBrush(wmf).Record(metaRectangle, { 100, 50, 0, 0 });
    TBitmap bitmap;
    // The rectangle {100, 50, 0, 0} covers the left half of the 100-unit picture. At 20 x 10 that
    // is x 0 to 10, so (5, 5) is in the blue fill and (15, 5) outside it.
    MetafileToBitmap(LoadMetafile(wmf.Bytes(100, 100)), bitmap, 20, 10);
    ASSERT_EQ(bitmap.Width(), 20);
    ASSERT_EQ(bitmap.Height(), 10);
    EXPECT_EQ(bitmap.Pixel(5, 5), BluePixel);
    EXPECT_EQ(bitmap.Pixel(15, 5), WhitePixel);
    // Three colours: packed into a palette bitmap.
    EXPECT_LE(bitmap.BitsPerPixel(), 8);
}

} // namespace

TEST_F(MetafilePlayerTest, WideBitfieldMasksGiveFullChannels)
{
    // A 1 x 1 32-bit DIB whose red takes 28 bits: its full value is full red.
    std::vector<uint8_t> dib;
    // Header: 40 bytes, 1 x 1, one plane, 32 bits, compression 3 (bit fields), image size 4.
    for (const uint32_t value : { 40u, 1u, 1u })
        PutLE32(dib, value);
    PutLE16(dib, 1);
    PutLE16(dib, 32);
    for (const uint32_t value : { 3u /* bit fields */, 4u, 0u, 0u, 0u, 0u })
        PutLE32(dib, value);
    // Red takes the top 28 bits, green 2 and blue 2. The masks follow the 40-byte header, making
    // the 52 bytes of info.
    for (const uint32_t mask : { 0xFFFFFFF0u, 0x0000000Cu, 0x00000003u })
        PutLE32(dib, mask);
    // The pixel sets every red bit and no green or blue one, so 28 bits of red scaled to 8 must
    // read 0xFF.
    PutLE32(dib, 0xFFFFFFF0u);
    const uint32_t infoOffset = 80;
    const uint32_t infoSize = 52;
    const std::vector<uint8_t> emf =
        TEmfBuilder()
            .Record(emrStretchDiBits,
                    { 0, 0, 0, 0, 20, 30, 0, 0, 1, 1, infoOffset, infoSize, infoOffset + infoSize,
                      4, 0, 0x00CC0020, 10, 10 },
                    dib)
            .Bytes();
    Play(emf);
    EXPECT_EQ(At(25, 35), RedPixel);
}
