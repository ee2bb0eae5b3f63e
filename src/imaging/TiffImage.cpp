/*
 * Reads a TIFF picture into a bitmap and writes a bitmap as a TIFF. Loading goes in order:
 * ReadDirectory takes the last directory in the chain into TTIFFVars, and CheckVariant rejects
 * layouts it cannot show and sets Kind. DecodeTiff then sizes the bitmap and fills it through
 * ReadStrips or ReadTiles. For each strip or tile, a TChunkReader decompresses rows, undoes the
 * LZW predictor and expands small depths, and TRowConverter turns each row into 24-bit blue,
 * green, red pixels or packed 1-bit ones. Every rejection throws EAbort. Saving writes a
 * little-endian file holding one LZW strip of horizontally differenced RGB.
 */
#include "imaging/TiffImage.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"
#include "imaging/TiffCodecs.h"
#include "imaging/TiffFax.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// Tag codes that the reader acts on or the writer emits; ApplyEntry skips entries with any other
// tag.
enum TTag : uint16_t
{
    tagImageWidth = 256,
    tagImageLength = 257,
    tagBitsPerSample = 258,
    tagCompression = 259,
    tagPhotometric = 262,
    tagFillOrder = 266,
    tagStripOffsets = 273,
    tagSamplesPerPixel = 277,
    tagRowsPerStrip = 278,
    tagStripByteCounts = 279,
    tagXResolution = 282,
    tagYResolution = 283,
    tagPlanarConfiguration = 284,
    tagXPosition = 286,
    tagYPosition = 287,
    tagT4Options = 292,
    tagResolutionUnit = 296,
    tagPredictor = 317,
    tagColorMap = 320,
    tagTileWidth = 322,
    tagTileLength = 323,
    tagTileOffsets = 324,
    tagTileByteCounts = 325,
};

// The reader accepts only BYTE, SHORT and LONG values; RATIONAL is used only when writing.
enum TFieldType : uint16_t
{
    ftByte = 1,
    ftShort = 3,
    ftLong = 4,
    ftRational = 5,
};

// CheckVariant rejects every compression value not listed here.
enum TCompression : uint32_t
{
    cmpNone = 1,
    cmpModifiedHuffman = 2,
    cmpT4 = 3,
    cmpT6 = 4,
    cmpLzw = 5,
    cmpPackBits = 32773,
};

// A photometric value not listed here fails in ChooseRowKind.
enum TPhotometric : uint32_t
{
    phWhiteIsZero = 0,
    phBlackIsZero = 1,
    phRgb = 2,
    phPalette = 3,
    phSeparated = 5,
    phCieLab = 8,
};

// Guards against absurd directories; real files stay far below.
constexpr uint32_t MaxDirectories = 4096;
// Largest tile side accepted; it also keeps tile sides within int32_t in ReadTiles.
constexpr uint32_t MaxTileSide = 1 << 16;
// Largest packed row a chunk reader allocates, 64 MiB; for one 8-bit sample, that is a row of up
// to 67,108,864 pixels.
constexpr int64_t MaxRowBytes = int64_t(1) << 26;

// How a decoded row becomes pixels of the bitmap.
enum class TRowKind : uint8_t
{
    Rgb8,
    Rgb16,
    Rgb555,
    Palette,
    Grey,
    Bilevel,
    Cmyk,
    Lab,
    // 16-bit grey, accepted only when the data is uncompressed.
    Grey16,
};

// The decoding state of one image, from its directory.
struct TTIFFVars
{
    uint32_t ImageWidth { 0 };
    uint32_t ImageLength { 0 };
    uint32_t SamplesPerPixel { 1 };
    uint32_t BitsPerSample { 1 };
    // All ones means one strip for the whole image; ReadStrips treats 0, or any value above the
    // height, the same way.
    uint32_t RowsPerStrip { 0xFFFFFFFF };
    // -1 marks an untiled image; DecodeTiff treats the image as tiled when either side is above 0.
    int64_t TileWidth { -1 };
    int64_t TileLength { -1 };
    // Used when the directory has no photometric entry.
    uint32_t Photometric { phRgb };
    uint32_t PlanarConfiguration { 1 };
    uint32_t Compression { cmpNone };
    uint32_t Predictor { 1 };
    uint32_t T4Options { 0 };
    // 2 means bits are stored least significant first; only the fax decoders use it.
    uint32_t FillOrder { 1 };
    std::vector<uint32_t> StripOffsets;
    std::vector<uint32_t> StripByteCounts;
    std::vector<uint32_t> TileOffsets;
    std::vector<uint32_t> TileByteCounts;
    // 0x00RRGGBB entries.
    std::vector<uint32_t> ColorMap;
    // The file's byte order, still needed after the directory is read, for 16-bit samples.
    bool BigEndian { false };

    // Set by CheckVariant; everything after it relies on the layout it names.
    TRowKind Kind { TRowKind::Rgb8 };
};

// LoadFromStream also turns allocation and length errors into the same EAbort.
[[noreturn]] void Fail()
{
    throw EAbort();
}

bool IsFax(uint32_t compression)
{
    return compression == cmpModifiedHuffman || compression == cmpT4 || compression == cmpT6;
}

// Reads the file through bounds-checked offsets relative to the start of the TIFF data.
class TTiffFile
{
public:
    // Offsets count from the stream's position when reading starts, so a TIFF inside a larger
    // stream still reads; the size is whatever lies after that position.
    explicit TTiffFile(TStream& stream)
        : m_stream(stream), m_base(stream.Position()), m_size(stream.Size() - m_base)
    {}

    int64_t Size() const { return m_size; }
    // ReadDirectory sets this from the header before U16 or U32 reads any value.
    bool BigEndian { false };

    void Read(int64_t offset, void* buffer, int64_t count) const
    {
        // The checks never compute offset + count, so huge values cannot overflow. count is also
        // capped to fit ReadExact's int32_t.
        if (offset < 0 || count < 0 || count > INT32_MAX || offset > m_size ||
            count > m_size - offset)
            Fail();
        m_stream.Seek(m_base + offset);
        m_stream.ReadExact(buffer, static_cast<int32_t>(count));
    }
    std::vector<uint8_t> ReadBytes(int64_t offset, int64_t count) const
    {
        // Checked before allocating, so a count larger than the file fails instead of allocating a
        // huge buffer.
        if (offset < 0 || count < 0 || offset > m_size || count > m_size - offset)
            Fail();
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        Read(offset, bytes.data(), count);
        return bytes;
    }
    uint16_t U16(const uint8_t* p) const { return BigEndian ? GetBE16(p) : GetLE16(p); }
    uint32_t U32(const uint8_t* p) const { return BigEndian ? GetBE32(p) : GetLE32(p); }

private:
    TStream& m_stream;
    int64_t m_base;
    int64_t m_size;
};

// One 12-byte directory entry. Value keeps the raw four bytes, which hold the values themselves
// when they fit and otherwise the offset where they start.
struct TEntry
{
    uint16_t Tag { 0 };
    uint16_t Type { 0 };
    uint32_t Count { 0 };
    uint8_t Value[4] {};
};

// The values of a BYTE, SHORT or LONG entry, read in place or at their offset.
std::vector<uint32_t> ReadValues(const TTiffFile& file, const TEntry& entry)
{
    int64_t size = 0;
    switch (entry.Type) {
    case ftByte:
        size = 1;
        break;
    case ftShort:
        size = 2;
        break;
    case ftLong:
        size = 4;
        break;
    default:
        Fail();
    }
    // size * Count fits in int64_t for any 32-bit count, and capping it at the file size comes
    // before any allocation.
    const int64_t total = size * entry.Count;
    // A zero count fails, so ReadValue and the callers can take front() without checking.
    if (entry.Count == 0 || total > file.Size())
        Fail();
    std::vector<uint8_t> bytes(entry.Value, entry.Value + 4);
    // Up to four bytes sit in the entry itself: two SHORTs (4 bytes) are read in place, while
    // three SHORTs (6 bytes) are read at the offset held in Value.
    if (total > 4)
        bytes = file.ReadBytes(file.U32(entry.Value), total);
    std::vector<uint32_t> values(entry.Count);
    for (uint32_t i = 0; i < entry.Count; ++i) {
        const uint8_t* p = bytes.data() + i * size;
        values[i] = size == 1 ? *p : size == 2 ? file.U16(p) : file.U32(p);
    }
    return values;
}

uint32_t ReadValue(const TTiffFile& file, const TEntry& entry)
{
    return ReadValues(file, entry).front();
}

std::vector<uint32_t> ReadColorMap(const TTiffFile& file, const TEntry& entry)
{
    // The map must be SHORTs in three equal parts: all reds, then all greens, then all blues.
    if (entry.Type != ftShort || entry.Count % 3 != 0)
        Fail();
    const std::vector<uint32_t> values = ReadValues(file, entry);
    const size_t entries = values.size() / 3;
    std::vector<uint32_t> map(entries);
    // Red values first, then green, then blue; each keeps its high byte.
    for (size_t i = 0; i < entries; ++i) {
        // Only the high byte of each channel is kept: a red of 0xFF00, a green of 0x8000 and a
        // blue of 0 give 0xFF8000.
        map[i] = (values[i] >> 8 & 0xFF) << 16 | (values[entries + i] >> 8 & 0xFF) << 8 |
                 (values[2 * entries + i] >> 8 & 0xFF);
    }
    return map;
}

void ApplyEntry(const TTiffFile& file, const TEntry& entry, TTIFFVars& vars)
{
    // When a tag appears twice, the last entry wins. Only the tags handled here are read at all,
    // so an unsupported field type fails only on these tags.
    switch (entry.Tag) {
    case tagImageWidth:
        vars.ImageWidth = ReadValue(file, entry);
        break;
    case tagImageLength:
        vars.ImageLength = ReadValue(file, entry);
        break;
    case tagBitsPerSample: {
        const std::vector<uint32_t> bits = ReadValues(file, entry);
        // Every sample must have the same depth: 8, 8, 8 passes, while 8, 8, 16 fails.
        if (std::adjacent_find(bits.begin(), bits.end(), std::not_equal_to<>()) != bits.end())
            Fail();
        vars.BitsPerSample = bits.front();
        break;
    }
    case tagCompression:
        vars.Compression = ReadValue(file, entry);
        break;
    case tagPhotometric:
        vars.Photometric = ReadValue(file, entry);
        break;
    case tagFillOrder:
        vars.FillOrder = ReadValue(file, entry);
        break;
    case tagStripOffsets:
        vars.StripOffsets = ReadValues(file, entry);
        break;
    case tagSamplesPerPixel:
        vars.SamplesPerPixel = ReadValue(file, entry);
        break;
    case tagRowsPerStrip:
        vars.RowsPerStrip = ReadValue(file, entry);
        break;
    case tagStripByteCounts:
        vars.StripByteCounts = ReadValues(file, entry);
        break;
    case tagPlanarConfiguration:
        vars.PlanarConfiguration = ReadValue(file, entry);
        break;
    case tagT4Options:
        vars.T4Options = ReadValue(file, entry);
        break;
    case tagPredictor:
        vars.Predictor = ReadValue(file, entry);
        break;
    case tagColorMap:
        vars.ColorMap = ReadColorMap(file, entry);
        break;
    case tagTileWidth:
        vars.TileWidth = ReadValue(file, entry);
        break;
    case tagTileLength:
        vars.TileLength = ReadValue(file, entry);
        break;
    case tagTileOffsets:
        vars.TileOffsets = ReadValues(file, entry);
        break;
    case tagTileByteCounts:
        vars.TileByteCounts = ReadValues(file, entry);
        break;
    default:
        // The other tags (names, resolution, orientation, ...) do not change the picture.
        break;
    }
}

// The offset of the last directory of the chain, which holds the image shown.
uint32_t FindLastDirectory(const TTiffFile& file, uint32_t first)
{
    // visited ends the walk at a directory already seen, so a chain that loops back stops at its
    // last new directory instead of running forever.
    std::set<uint32_t> visited;
    uint32_t offset = first;
    uint32_t last = 0;
    while (offset != 0 && visited.insert(offset).second) {
        if (visited.size() > MaxDirectories)
            Fail();
        uint8_t count[2];
        file.Read(offset, count, 2);
        const int64_t entries = file.U16(count);
        uint8_t next[4];
        // The next-directory offset follows the entries, at offset + 2 + 12 * count, and is
        // bounds-checked like any read.
        file.Read(int64_t(offset) + 2 + entries * 12, next, 4);
        last = offset;
        offset = file.U32(next);
    }
    // A first-directory offset of 0 leaves no directory to read.
    if (last == 0)
        Fail();
    return last;
}

TTIFFVars ReadDirectory(TTiffFile& file)
{
    uint8_t header[8];
    file.Read(0, header, 8);
    // The byte order has to be known before the first-directory offset, in bytes 4 to 7, can be
    // read.
    if (header[0] == 'I' && header[1] == 'I')
        file.BigEndian = false;
    else if (header[0] == 'M' && header[1] == 'M')
        file.BigEndian = true;
    else
        Fail();
    const uint32_t offset = FindLastDirectory(file, file.U32(header + 4));
    uint8_t count[2];
    file.Read(offset, count, 2);
    const uint16_t entries = file.U16(count);
    // All entries are read in one bounds-checked block and then parsed from memory.
    const std::vector<uint8_t> bytes = file.ReadBytes(int64_t(offset) + 2, int64_t(entries) * 12);
    TTIFFVars vars;
    vars.BigEndian = file.BigEndian;
    for (uint16_t i = 0; i < entries; ++i) {
        const uint8_t* p = bytes.data() + size_t(i) * 12;
        TEntry entry { file.U16(p), file.U16(p + 2), file.U32(p + 4), {} };
        std::memcpy(entry.Value, p + 8, 4);
        ApplyEntry(file, entry, vars);
    }
    return vars;
}

// Picks the row conversion for the sample layout, rejecting every layout it cannot
// show faithfully.
TRowKind ChooseRowKind(const TTIFFVars& vars)
{
    const uint32_t samples = vars.SamplesPerPixel;
    const uint32_t bits = vars.BitsPerSample;
    const bool grey = vars.Photometric == phWhiteIsZero || vars.Photometric == phBlackIsZero;
    switch (vars.Photometric) {
    case phRgb:
        // With four samples, the converter steps over the fourth sample but does not show it.
        if ((samples == 3 || samples == 4) && bits == 8)
            return TRowKind::Rgb8;
        if ((samples == 3 || samples == 4) && bits == 16)
            return TRowKind::Rgb16;
        // One 16-bit sample per pixel is read as 5 bits each of red, green and blue.
        if (samples == 1 && bits == 16)
            return TRowKind::Rgb555;
        break;
    case phPalette:
        // The map must have an entry for every possible index, so no sample can index past its
        // end: 4-bit data needs at least 16 entries.
        if (samples == 1 && bits >= 2 && bits <= 8 && vars.ColorMap.size() >= (1u << bits))
            return TRowKind::Palette;
        break;
    case phSeparated:
        if (samples == 4 && bits == 8)
            return TRowKind::Cmyk;
        break;
    case phCieLab:
        if (samples == 3 && bits == 8)
            return TRowKind::Lab;
        break;
    default:
        break;
    }
    // Grey photometrics reach this point through the switch's default case.
    if (grey && samples == 1) {
        if (bits == 1)
            return TRowKind::Bilevel;
        if (bits == 4 || bits == 8)
            return TRowKind::Grey;
        if (bits == 16 && vars.Compression == cmpNone)
            return TRowKind::Grey16;
    }
    Fail();
}

void CheckVariant(TTIFFVars& vars)
{
    // Zero samples per pixel would give empty rows.
    if (vars.ImageWidth == 0 || vars.ImageLength == 0 || vars.SamplesPerPixel == 0)
        Fail();
    // Bilevel RGB is how some writers label fax images: white is zero there.
    if (vars.SamplesPerPixel == 1 && vars.BitsPerSample == 1 && vars.Photometric == phRgb &&
        vars.Compression >= cmpNone && vars.Compression <= cmpT6)
        vars.Photometric = phWhiteIsZero;
    switch (vars.Compression) {
    case cmpNone:
    case cmpLzw:
    case cmpPackBits:
        break;
    case cmpModifiedHuffman:
    case cmpT4:
    case cmpT6:
        // The fax decoders produce only rows of one 1-bit sample.
        if (vars.SamplesPerPixel != 1 || vars.BitsPerSample != 1)
            Fail();
        break;
    default:
        // JPEG and every other compression is not decoded: an unreadable picture beats a
        // blank one.
        Fail();
    }
    // Kind has to be known before the planar check below.
    vars.Kind = ChooseRowKind(vars);
    // Separate planes are accepted only for 8-bit RGB; ReadStrips then reads three planes.
    if (vars.PlanarConfiguration == 2 && vars.Kind != TRowKind::Rgb8)
        Fail();
    if (vars.PlanarConfiguration != 1 && vars.PlanarConfiguration != 2)
        Fail();
    // NextRow undoes the predictor only after LZW, and only for byte samples or 16-bit RGB, so
    // those are the only predictor layouts accepted.
    if (vars.Compression == cmpLzw && vars.Predictor == 2) {
        const bool bytes =
            vars.BitsPerSample == 8 &&
            (vars.SamplesPerPixel == 1 || vars.SamplesPerPixel == 3 || vars.SamplesPerPixel == 4);
        const bool words = vars.BitsPerSample == 16 && vars.SamplesPerPixel == 3;
        if (!bytes && !words)
            Fail();
    } else if (vars.Compression == cmpLzw && vars.Predictor != 1) {
        Fail();
    }
}

// The pixels of one row into the bitmap, from a row of one byte per sample (depths below
// 8 expanded) or of 16-bit samples.
class TRowConverter
{
public:
    // Keeps a reference, so vars must outlive the converter.
    explicit TRowConverter(const TTIFFVars& vars) : m_vars(vars) {}

    // target receives three bytes per pixel, or packed bits for bilevel rows. source is laid out
    // as NextRow prepares it for Kind.
    void Convert(const uint8_t* source, uint8_t* target, int32_t pixels) const
    {
        const int32_t samples = static_cast<int32_t>(m_vars.SamplesPerPixel);
        switch (m_vars.Kind) {
        case TRowKind::Rgb8:
            for (int32_t x = 0; x < pixels; ++x, source += samples)
                Put(target, x, source[0], source[1], source[2]);
            break;
        case TRowKind::Rgb16:
            for (int32_t x = 0; x < pixels; ++x, source += 2 * samples)
                Put(target, x, High(source), High(source + 2), High(source + 4));
            break;
        case TRowKind::Rgb555:
            for (int32_t x = 0; x < pixels; ++x, source += 2) {
                const uint32_t v = Word(source);
                // Each 5-bit value is multiplied by 8: 31 becomes 248 and 16 becomes 128.
                Put(target, x, (v >> 10 & 31) * 8, (v >> 5 & 31) * 8, (v & 31) * 8);
            }
            break;
        case TRowKind::Palette:
            for (int32_t x = 0; x < pixels; ++x) {
                // After expansion there is one index per byte, and ChooseRowKind has made sure the
                // map covers every index.
                const uint32_t c = m_vars.ColorMap[source[x]];
                Put(target, x, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
            }
            break;
        case TRowKind::Grey:
            for (int32_t x = 0; x < pixels; ++x) {
                // Multiplying by 17 spreads 4-bit values 0 to 15 over 0 to 255: 15 becomes 255 and
                // 8 becomes 136.
                uint32_t v = m_vars.BitsPerSample == 4 ? source[x] * 17u : source[x];
                if (m_vars.Photometric == phWhiteIsZero)
                    v = 255 - v;
                Put(target, x, v, v, v);
            }
            break;
        case TRowKind::Grey16:
            for (int32_t x = 0; x < pixels; ++x, source += 2) {
                uint32_t v = Word(source);
                if (m_vars.Photometric == phWhiteIsZero)
                    v = 65535 - v;
                // Keeps the high byte after any inversion: 0x1234 gives 0x12.
                Put(target, x, v >> 8, v >> 8, v >> 8);
            }
            break;
        case TRowKind::Bilevel: {
            // The fax decoder already writes 1 for white, and the bitmap's palette has white at
            // index 1, so only white-is-zero data from other compressions needs inverting.
            const bool invert = m_vars.Photometric == phWhiteIsZero && !IsFax(m_vars.Compression);
            for (int32_t i = 0; i < (pixels + 7) / 8; ++i)
                target[i] = invert ? static_cast<uint8_t>(~source[i]) : source[i];
            break;
        }
        case TRowKind::Cmyk:
            for (int32_t x = 0; x < pixels; ++x, source += 4) {
                // k is the light left after the black ink, and each channel is (255 - C) * k /
                // 255. For example, C = 0 with K = 128 gives 255 * 127 / 255 = 127.
                const uint32_t k = 255 - source[3];
                Put(target, x, (255 - source[0]) * k / 255, (255 - source[1]) * k / 255,
                    (255 - source[2]) * k / 255);
            }
            break;
        case TRowKind::Lab:
            for (int32_t x = 0; x < pixels; ++x, source += 3)
                PutLab(target, x, source);
            break;
        }
    }

private:
    // Bitmap pixels are stored blue, green, red.
    static void Put(uint8_t* target, int32_t x, uint32_t red, uint32_t green, uint32_t blue)
    {
        uint8_t* p = target + size_t(x) * 3;
        p[0] = static_cast<uint8_t>(blue);
        p[1] = static_cast<uint8_t>(green);
        p[2] = static_cast<uint8_t>(red);
    }
    uint32_t Word(const uint8_t* p) const { return m_vars.BigEndian ? GetBE16(p) : GetLE16(p); }
    // In big-endian files the high byte comes first, in little-endian files second.
    uint32_t High(const uint8_t* p) const { return m_vars.BigEndian ? p[0] : p[1]; }

    // L is scaled from its byte to 0 to 100, and a and b are taken from signed bytes and scaled to
    // -100 to 100. These go through a cube (or, for dark L, a linear formula), then a 3x3 matrix,
    // then a square root per channel, with each result clamped to 0 to 255.
    static void PutLab(uint8_t* target, int32_t x, const uint8_t* source)
    {
        const double l = source[0] * 100.0 / 255.0;
        const auto chroma = [](uint8_t byte) {
            int v = static_cast<int8_t>(byte);
            if (v == -128)
                v = 128;
            return (v + 127) / 255.0 * 200.0 - 100.0;
        };
        const double a = chroma(source[1]);
        const double b = chroma(source[2]);
        double cx, cy, cz;
        if (l >= 7.9996) {
            const double fy = (l + 16.0) / 116.0;
            const double fx = fy + a / 500.0;
            const double fz = fy - b / 200.0;
            cx = fx * fx * fx;
            cy = fy * fy * fy;
            cz = fz * fz * fz;
        } else {
            cy = l / 903.3;
            cx = cy + a / 3893.5;
            cz = cy - b / 1557.4;
        }
        const auto channel = [](double v) -> uint32_t {
            if (v <= 0)
                return 0;
            if (v >= 1)
                return 255;
            return std::min<uint32_t>(255, static_cast<uint32_t>(std::sqrt(v) * 256.0));
        };
        Put(target, x, channel(2.69 * cx - 1.276 * cy - 0.414 * cz),
            channel(-1.022 * cx + 1.978 * cy + 0.044 * cz),
            channel(0.061 * cx - 0.224 * cy + 1.163 * cz));
    }

    const TTIFFVars& m_vars;
};

// Decodes the rows of one strip or tile and prepares each for the converter.
class TChunkReader
{
public:
    TChunkReader(const TTIFFVars& vars, std::vector<uint8_t> data, int32_t width, int32_t samples)
        : m_vars(vars), m_data(std::move(data)), m_width(width), m_samples(samples)
    {
        // For example, 10 pixels of one 4-bit sample pack into (40 + 7) / 8 = 5 bytes, which then
        // expand into 10.
        const int64_t packed = (int64_t(width) * samples * vars.BitsPerSample + 7) / 8;
        if (packed > MaxRowBytes)
            Fail();
        m_packed.resize(static_cast<size_t>(packed));
        // Depths below 8 are expanded to one byte per sample, except bilevel rows, which the
        // converter copies as packed bits.
        if (vars.BitsPerSample < 8 && vars.Kind != TRowKind::Bilevel)
            m_expanded.resize(size_t(width) * samples);
        // The decoder is made last, once m_data holds the chunk's bytes.
        m_decoder = MakeDecoder();
    }

    // The next row: packed bits for bilevel images, else a byte per sample or 16-bit
    // samples.
    const uint8_t* NextRow()
    {
        // A short or corrupt row fails the whole picture.
        if (!m_decoder->ReadRow(m_packed))
            Fail();
        // The predictor works on the packed bytes, before any expansion.
        if (m_vars.Compression == cmpLzw && m_vars.Predictor == 2)
            UndoPredictor();
        if (m_expanded.empty())
            return m_packed.data();
        Expand();
        return m_expanded.data();
    }

private:
    std::unique_ptr<TTiffRowDecoder> MakeDecoder() const
    {
        switch (m_vars.Compression) {
        case cmpLzw:
            return MakeLzwRowDecoder(m_data);
        case cmpPackBits:
            return MakePackBitsRowDecoder(m_data);
        case cmpModifiedHuffman:
        case cmpT4:
        case cmpT6: {
            TFaxOptions options;
            options.Coding = m_vars.Compression == cmpModifiedHuffman ? TFaxCoding::ModifiedHuffman
                             : m_vars.Compression == cmpT4            ? TFaxCoding::T4
                                                                      : TFaxCoding::T6;
            options.Width = m_width;
            options.TwoDimensional = (m_vars.T4Options & 1) != 0;
            options.LsbFirst = m_vars.FillOrder == 2;
            return MakeFaxRowDecoder(m_data, options);
        }
        default:
            return MakeRawRowDecoder(m_data);
        }
    }

    void UndoPredictor()
    {
        const size_t count = size_t(m_width) * m_samples;
        if (m_vars.BitsPerSample == 8) {
            // Runs left to right, so each sample adds its already restored left neighbour. With
            // three samples, red deltas of 10, 2 and 3 become 10, 12 and 15. Sums wrap modulo 256.
            for (size_t i = m_samples; i < count; ++i)
                m_packed[i] = static_cast<uint8_t>(m_packed[i] + m_packed[i - m_samples]);
            return;
        }
        // hi is the index of the high byte within each 16-bit sample; sums wrap modulo 65536 when
        // they are written back.
        const size_t hi = m_vars.BigEndian ? 0 : 1;
        for (size_t i = m_samples; i < count; ++i) {
            uint8_t* p = &m_packed[i * 2];
            const uint8_t* left = &m_packed[(i - m_samples) * 2];
            const uint32_t sum =
                (uint32_t(p[hi]) << 8 | p[1 - hi]) + (uint32_t(left[hi]) << 8 | left[1 - hi]);
            p[hi] = static_cast<uint8_t>(sum >> 8);
            p[1 - hi] = static_cast<uint8_t>(sum);
        }
    }

    void Expand()
    {
        const uint32_t bits = m_vars.BitsPerSample;
        const uint32_t mask = (1u << bits) - 1;
        size_t bit = 0;
        // Reads each sample's bits most significant first, so with 4 bits the byte 0xA3 gives 10
        // and then 3.
        for (uint8_t& sample : m_expanded) {
            // Samples may straddle bytes at 3, 5, 6 and 7 bits.
            uint32_t value = 0;
            for (uint32_t i = 0; i < bits; ++i, ++bit)
                value = value << 1 | ((m_packed[bit / 8] >> (7 - bit % 8)) & 1);
            sample = static_cast<uint8_t>(value & mask);
        }
    }

    const TTIFFVars& m_vars;
    std::vector<uint8_t> m_data;
    int32_t m_width;
    int32_t m_samples;
    std::vector<uint8_t> m_packed;
    std::vector<uint8_t> m_expanded;
    std::unique_ptr<TTiffRowDecoder> m_decoder;
};

// The bytes of strip or tile i; a missing or zero byte count means the rest of the file.
std::vector<uint8_t> ReadChunk(const TTiffFile& file, const std::vector<uint32_t>& offsets,
                               const std::vector<uint32_t>& counts, size_t i)
{
    // The caller has checked that i is within offsets; the count list may be shorter.
    const int64_t offset = offsets[i];
    if (offset >= file.Size())
        Fail();
    int64_t count = i < counts.size() ? counts[i] : 0;
    // For example, an offset of 1000 in a 5000-byte file with no count reads 4000 bytes.
    if (count == 0)
        count = file.Size() - offset;
    return file.ReadBytes(offset, count);
}

void ReadStrips(const TTiffFile& file, const TTIFFVars& vars, TBitmap& bitmap)
{
    const int32_t height = bitmap.Height();
    const int64_t rowsPerStrip =
        vars.RowsPerStrip == 0 || vars.RowsPerStrip > uint32_t(height) ? height : vars.RowsPerStrip;
    // For example, 100 rows at 30 per strip make 4 strips, the last one holding 10 rows.
    const size_t strips = static_cast<size_t>((height + rowsPerStrip - 1) / rowsPerStrip);
    const size_t planes = vars.PlanarConfiguration == 2 ? 3 : 1;
    // Separate planes store all the red strips, then all the green, then all the blue, so plane p
    // of strip s is at index s + p * strips.
    if (vars.StripOffsets.size() < strips * planes)
        Fail();
    const TRowConverter converter(vars);
    // With separate planes, each plane has one sample per pixel.
    const int32_t samples = planes == 3 ? 1 : static_cast<int32_t>(vars.SamplesPerPixel);
    std::vector<uint8_t> interleaved(planes == 3 ? size_t(bitmap.Width()) * 3 : 0);
    for (size_t strip = 0; strip < strips; ++strip) {
        // New readers for each strip, so every strip's decoding starts fresh.
        std::vector<std::unique_ptr<TChunkReader>> readers;
        for (size_t plane = 0; plane < planes; ++plane) {
            readers.push_back(std::make_unique<TChunkReader>(
                vars,
                ReadChunk(file, vars.StripOffsets, vars.StripByteCounts, strip + plane * strips),
                bitmap.Width(), samples));
        }
        const int32_t first = static_cast<int32_t>(strip * rowsPerStrip);
        const int32_t last = static_cast<int32_t>(std::min<int64_t>(first + rowsPerStrip, height));
        for (int32_t y = first; y < last; ++y) {
            if (planes == 1) {
                converter.Convert(readers[0]->NextRow(), bitmap.ScanLine(y), bitmap.Width());
                continue;
            }
            for (size_t plane = 0; plane < 3; ++plane) {
                const uint8_t* row = readers[plane]->NextRow();
                // Interleaves the three planes into red, green, blue triples for the Rgb8
                // converter.
                for (int32_t x = 0; x < bitmap.Width(); ++x)
                    interleaved[size_t(x) * 3 + plane] = row[x];
            }
            converter.Convert(interleaved.data(), bitmap.ScanLine(y), bitmap.Width());
        }
    }
}

void ReadTiles(const TTiffFile& file, const TTIFFVars& vars, TBitmap& bitmap)
{
    if (vars.PlanarConfiguration != 1 || vars.TileWidth <= 0 || vars.TileLength <= 0 ||
        vars.TileWidth > MaxTileSide || vars.TileLength > MaxTileSide)
        Fail();
    const bool bilevel = vars.Kind == TRowKind::Bilevel;
    // Tiles of a 1-bit picture must start on whole bytes of the scan line.
    if (bilevel && vars.TileWidth % 8 != 0)
        Fail();
    const auto tileWidth = static_cast<int32_t>(vars.TileWidth);
    const auto tileLength = static_cast<int32_t>(vars.TileLength);
    // For example, a width of 100 with 64-pixel tiles needs 2 tiles across; the second starts at x
    // = 64 and shows 36 pixels.
    const int64_t across = (bitmap.Width() + int64_t(tileWidth) - 1) / tileWidth;
    const int64_t down = (bitmap.Height() + int64_t(tileLength) - 1) / tileLength;
    if (int64_t(vars.TileOffsets.size()) < across * down)
        Fail();
    const TRowConverter converter(vars);
    // Holds one converted row of a whole tile; only the part inside the bitmap is copied out.
    std::vector<uint8_t> line(bilevel ? size_t(tileWidth + 7) / 8 : size_t(tileWidth) * 3);
    // Tiles go left to right, then top to bottom.
    for (int64_t tile = 0; tile < across * down; ++tile) {
        TChunkReader reader(vars,
                            ReadChunk(file, vars.TileOffsets, vars.TileByteCounts, size_t(tile)),
                            tileWidth, static_cast<int32_t>(vars.SamplesPerPixel));
        const auto x = static_cast<int32_t>(tile % across * tileWidth);
        const auto top = static_cast<int32_t>(tile / across * tileLength);
        const int32_t visible = std::min(tileWidth, bitmap.Width() - x);
        const int32_t rows = std::min(tileLength, bitmap.Height() - top);
        // Rows of an edge tile that fall below the image are never decoded.
        for (int32_t r = 0; r < rows; ++r) {
            converter.Convert(reader.NextRow(), line.data(), tileWidth);
            uint8_t* target = bitmap.ScanLine(top + r);
            if (bilevel)
                std::memcpy(target + x / 8, line.data(), size_t(visible + 7) / 8);
            else
                std::memcpy(target + size_t(x) * 3, line.data(), size_t(visible) * 3);
        }
    }
}

TBitmap DecodeTiff(TStream& stream)
{
    TTiffFile file(stream);
    TTIFFVars vars = ReadDirectory(file);
    CheckVariant(vars);
    // The bitmap takes its width and height as int32_t.
    if (vars.ImageWidth > uint32_t(INT32_MAX) || vars.ImageLength > uint32_t(INT32_MAX))
        Fail();
    TBitmap bitmap;
    const bool bilevel = vars.Kind == TRowKind::Bilevel;
    if (!bitmap.SetSize(static_cast<int32_t>(vars.ImageWidth),
                        static_cast<int32_t>(vars.ImageLength),
                        bilevel ? TPixelFormat::pf1bit : TPixelFormat::pf24bit))
        Fail();
    // Index 0 is black and index 1 white, which matches the 1-for-white rows from the decoders.
    if (bilevel)
        bitmap.Palette = { 0x000000, 0xFFFFFF };
    // Either tile tag makes the image tiled, and ReadTiles then requires both sides.
    const bool tiled = vars.TileWidth > 0 || vars.TileLength > 0;
    if (tiled) {
        if (vars.TileOffsets.empty())
            Fail();
        ReadTiles(file, vars, bitmap);
    } else {
        if (vars.StripOffsets.empty())
            Fail();
        ReadStrips(file, vars, bitmap);
    }
    return bitmap;
}

class TTiffWriter
{
public:
    explicit TTiffWriter(TStream& stream) : m_stream(stream), m_start(stream.Position()) {}

    // Offsets count from where writing started, the same way TTiffFile reads them.
    uint32_t Offset() const { return static_cast<uint32_t>(m_stream.Position() - m_start); }
    void Bytes(const void* data, size_t count)
    {
        if (count > size_t(INT32_MAX))
            throw std::length_error("TIFF data too large");
        m_stream.Write(data, static_cast<int32_t>(count));
    }
    // Writes low byte first, matching the II header.
    void U16(uint32_t value)
    {
        const uint8_t bytes[2] = { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8) };
        Bytes(bytes, 2);
    }
    void U32(uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        U16(tag);
        U16(type);
        U32(count);
        // A single SHORT sits in the first two bytes of the value field.
        if (type == ftShort && count == 1) {
            U16(value);
            U16(0);
        } else {
            U32(value);
        }
    }
    void SeekToStart() { m_stream.Seek(m_start); }
    void SeekTo(uint32_t offset) { m_stream.Seek(m_start + offset); }

private:
    TStream& m_stream;
    int64_t m_start;
};

// The rows from the top in red, green, blue order, each byte minus the same byte of the
// pixel to its left.
std::vector<uint8_t> DifferencedRows(const TBitmap& bitmap)
{
    const size_t rowBytes = size_t(bitmap.Width()) * 3;
    std::vector<uint8_t> data(rowBytes * size_t(bitmap.Height()));
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* source = bitmap.ScanLine(y);
        uint8_t* target = data.data() + size_t(y) * rowBytes;
        for (size_t i = 0; i < rowBytes; i += 3) {
            // Bitmap rows are blue, green, red; this reorders them to red, green, blue.
            target[i] = source[i + 2];
            target[i + 1] = source[i + 1];
            target[i + 2] = source[i];
        }
        // Runs right to left, so each byte subtracts its left neighbour before that neighbour is
        // itself differenced; the first pixel stays as it is. Reds of 10, 12 and 15 become 10, 2
        // and 3, the reverse of UndoPredictor.
        for (size_t i = rowBytes; i-- > 3;)
            target[i] = static_cast<uint8_t>(target[i] - target[i - 3]);
    }
    return data;
}

} // namespace

void TTiffImage::LoadFromStream(TStream& stream)
{
    try {
        // The image is replaced only after a whole picture has decoded, so a failure leaves it
        // unchanged.
        static_cast<TBitmap&>(*this) = DecodeTiff(stream);
    } catch (const std::bad_alloc&) {
        // Memory and size failures are reported with the same EAbort as a bad file.
        throw EAbort();
    } catch (const std::length_error&) {
        throw EAbort();
    }
}

void TTiffImage::SaveToStream(TStream& stream) const
{
    if (Empty())
        throw EAbort();
    // Works on a 24-bit copy, so this image keeps its own format.
    TBitmap bitmap = *this;
    bitmap.ConvertTo(TPixelFormat::pf24bit);
    // The whole strip is compressed before anything is written.
    const std::vector<uint8_t> strip = EncodeTiffLzw(DifferencedRows(bitmap));

    TTiffWriter out(stream);
    // Reserves 8 bytes for the header, which needs the directory offset that is known only at the
    // end.
    const uint8_t room[8] = {};
    out.Bytes(room, sizeof room);
    // Three SHORT 8s at offset 8; the BitsPerSample entry, with its count of 3, points here.
    for (int i = 0; i < 3; ++i)
        out.U16(8);
    // The strip starts at 14: 8 header bytes plus three SHORTs.
    const uint32_t stripOffset = out.Offset();
    out.Bytes(strip.data(), strip.size());
    const uint32_t resolutionOffset = out.Offset();
    // Four RATIONALs of 8 bytes each: X and Y resolution of dpi/1, then X and Y position of
    // 0/10000. The entries below point at resolutionOffset plus 0, 8, 16 and 24.
    const uint32_t dpi = static_cast<uint32_t>(std::max(1, ScreenPixelsPerInch()));
    for (int i = 0; i < 2; ++i) {
        out.U32(dpi);
        out.U32(1);
    }
    for (int i = 0; i < 2; ++i) {
        out.U32(0);
        out.U32(10000);
    }
    // Keeps the directory at an even offset.
    if (out.Offset() % 2 != 0) {
        const uint8_t pad = 0;
        out.Bytes(&pad, 1);
    }
    const uint32_t directory = out.Offset();

    // Goes back to fill in the header now that the directory offset is known, then returns to the
    // end to write the directory.
    out.SeekToStart();
    out.Bytes("II", 2);
    out.U16(42);
    out.U32(directory);
    out.SeekTo(directory);

    const auto width = static_cast<uint32_t>(bitmap.Width());
    const auto height = static_cast<uint32_t>(bitmap.Height());
    // Fifteen entries, in ascending tag order; this count must match the entries written below.
    out.U16(15);
    out.Entry(tagImageWidth, ftLong, 1, width);
    out.Entry(tagImageLength, ftLong, 1, height);
    // With a count of three SHORTs, the value is offset 8, where those values were written
    // earlier.
    out.Entry(tagBitsPerSample, ftShort, 3, 8);
    out.Entry(tagCompression, ftShort, 1, cmpLzw);
    out.Entry(tagPhotometric, ftShort, 1, phRgb);
    out.Entry(tagStripOffsets, ftLong, 1, stripOffset);
    out.Entry(tagSamplesPerPixel, ftShort, 1, 3);
    // All rows go in the one strip.
    out.Entry(tagRowsPerStrip, ftLong, 1, height);
    out.Entry(tagStripByteCounts, ftLong, 1, static_cast<uint32_t>(strip.size()));
    out.Entry(tagXResolution, ftRational, 1, resolutionOffset);
    out.Entry(tagYResolution, ftRational, 1, resolutionOffset + 8);
    out.Entry(tagXPosition, ftRational, 1, resolutionOffset + 16);
    out.Entry(tagYPosition, ftRational, 1, resolutionOffset + 24);
    out.Entry(tagResolutionUnit, ftShort, 1, 2);
    // Horizontal differencing, which matches what DifferencedRows did to the data.
    out.Entry(tagPredictor, ftShort, 1, 2);
    // A next-directory offset of 0 ends the chain.
    out.U32(0);
}
