/*
 * Reads PNG files into a TBitmap and writes a TBitmap out as PNG. Loading reads every chunk into a
 * TChunkList, keeping only registered types and joining all IDAT data into the first IDAT. It then
 * parses IHDR and calls each chunk's Decode in file order. IDAT's Decode inflates the picture
 * data, unfilters each row and converts it into a 1-, 4-, 8- or 24-bit bitmap, or, through
 * TRowReducer, into a smaller 24-bit one when the picture exceeds the pixel limit. Saving builds
 * IHDR, an optional PLTE, IDAT and IEND chunks, whose Write fills each chunk's data from the
 * source bitmap, choosing a filter per row and deflating. Failures surface as EAbort, and a failed
 * load leaves the picture held before unchanged.
 */
#include "imaging/PngImage.h"

#include "foundation/Abort.h"
#include "foundation/ByteOrder.h"
#include "foundation/Stream.h"
#include "imaging/PictureSize.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>
#include <zlib.h>

namespace {

using TChunkType = std::array<uint8_t, 4>;

// The eight bytes every PNG file opens with; LoadFromStream compares them as a whole with the
// first eight bytes read, and SaveToStream writes them before the first chunk.
constexpr std::array<uint8_t, 8> PngSignature { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };

// PNG keeps chunk lengths below 2^31; a larger one is damage.
constexpr uint32_t MaxChunkLength = 0x7FFFFFFF;
// deflate packs at most 1032 bytes into one byte of its output: compressed data shorter
// than that cannot hold the picture its header claims, and is rejected before the bitmap
// is allocated.
constexpr uint64_t MaxInflateRatio = 1032;
// gAMA values (gamma times 100000) outside 0.01..10 are damage or nonsense; such a chunk
// is ignored rather than turning the picture black or white.
constexpr uint32_t MinGammaValue = 1000;
constexpr uint32_t MaxGammaValue = 1000000;

// Stores value most significant byte first, as PNG lays out lengths, sizes and CRCs: 13 becomes 00
// 00 00 0D.
void PutBigEndian32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

// The IHDR fields the decoder uses, filled by ParseHeader once every chunk has been read; width
// and height then lie between 1 and INT32_MAX, so later casts to int32_t keep their value.
struct TPngHeader
{
    uint32_t Width { 0 };
    uint32_t Height { 0 };
    // Bits per sample, not per pixel: an RGB picture at depth 8 has 24 bits per pixel.
    uint8_t BitDepth { 0 };
    uint8_t ColorType { 0 };
    // 0 for rows in order, 1 for Adam7; ParseHeader rejects any other value.
    uint8_t Interlace { 0 };
};

// Samples per pixel of a colour type; 0 for a type PNG does not define.
int32_t ChannelCount(uint8_t colorType)
{
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

// The depths PNG allows per colour type: palette pictures stop at 8 bits, while RGB and the alpha
// types start at 8. An unknown colour type fails here, so ChannelCount never returns 0 for a
// header that passed ParseHeader.
bool IsAllowedDepth(uint8_t colorType, uint8_t depth)
{
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------
// Chunks

class TChunkList;

// One chunk of a load or save. Through the list it belongs to, Decode and Write reach the header,
// the target or source bitmap and the other chunks.
class TChunk
{
public:
    explicit TChunk(TChunkList& list) : m_list(list) {}
    virtual ~TChunk() = default;
    TChunk(const TChunk&) = delete;
    TChunk& operator=(const TChunk&) = delete;

    // Runs once the whole file has been read, in file order.
    virtual void Decode() {}
    // Frames and writes the chunk; subclasses fill Data from the picture first.
    virtual void Write(TStream& stream);

    // The chunk's data without its length, type or CRC; for IDAT, ReadChunk fills it with the data
    // of every IDAT chunk of the file, joined.
    std::vector<uint8_t> Data;
    // Set from the registry by CreateChunk, so a chunk carries the four letters registered for its
    // class.
    TChunkType Type {};

protected:
    // The list that owns this chunk through a unique_ptr, and so outlives it.
    TChunkList& m_list;
};

using TChunkFactory = std::unique_ptr<TChunk> (*)(TChunkList&);

// Whether a chunk is exactly of that class (not of a class derived from it).
template <class T>
bool IsChunkOf(const TChunk& chunk)
{
    return typeid(chunk) == typeid(T);
}

// The chunk types the codec understands; every other type is skipped when reading.
class TChunkClasses
{
public:
    // Links four letters to a chunk class and to the factory that makes it.
    struct TEntry
    {
        TChunkType Type;
        std::type_index Class;
        TChunkFactory Create;
    };

    // Copies exactly four characters of type, without its terminating zero; both lookups search in
    // registration order.
    void Register(const char* type, std::type_index chunkClass, TChunkFactory create)
    {
        TChunkType t {};
        std::memcpy(t.data(), type, 4);
        m_entries.push_back({ t, chunkClass, create });
    }
    // Linear search; -1 for a type that is not registered, which ReadChunk then skips.
    int32_t IndexOfType(const TChunkType& type) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].Type == type)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    // CreateChunk relies on this to find the entry of its class, so every class it makes must be
    // registered.
    int32_t IndexOfClass(std::type_index chunkClass) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].Class == chunkClass)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    const TEntry& Entry(int32_t index) const { return m_entries[static_cast<size_t>(index)]; }

private:
    std::vector<TEntry> m_entries;
};

const TChunkClasses& ChunkClasses();

// Makes a chunk of class T bound to list and gives it the type registered for T; serves both as
// the factory stored in the registry and for AddChunk.
template <class T>
std::unique_ptr<TChunk> CreateChunk(TChunkList& list)
{
    auto chunk = std::make_unique<T>(list);
    chunk->Type = ChunkClasses().Entry(ChunkClasses().IndexOfClass(typeid(T))).Type;
    return chunk;
}

// The chunks of one load or save, in file order. When reading, Target is the bitmap
// being decoded; when writing, Source is the bitmap being written.
class TChunkList
{
public:
    // Set by LoadFromStream to the bitmap decoded aside; TChunkIDAT::Decode resizes and fills it.
    TBitmap* Target { nullptr };
    // The most pixels the decoded picture may have; a larger one is reduced.
    int64_t MaxPixels { TBitmap::MaxPixels };
    // Set by SaveToStream; always a palette or 24-bit bitmap, converted beforehand when needed.
    const TBitmap* Source { nullptr };
    // Filled by LoadFromStream between reading and decoding, so it is valid inside every Decode
    // but not during ReadChunk.
    TPngHeader Header;

    // Reads one chunk; false after IEND.
    bool ReadChunk(TStream& stream);

    // The list keeps ownership; the reference returned stays valid as more chunks are added, since
    // the vector holds pointers.
    template <class T>
    T& AddChunk()
    {
        m_chunks.push_back(CreateChunk<T>(*this));
        return static_cast<T&>(*m_chunks.back());
    }
    // The last chunk of exactly that class, or -1 / nullptr.
    template <class T>
    int32_t IndexOfClass() const
    {
        // Counts down from the end so that the last match is found; "i-- > 0" stops after index 0
        // without wrapping.
        for (size_t i = m_chunks.size(); i-- > 0;) {
            if (IsChunkOf<T>(*m_chunks[i]))
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    template <class T>
    T* FindChunk() const
    {
        const int32_t index = IndexOfClass<T>();
        return index < 0 ? nullptr : static_cast<T*>(m_chunks[static_cast<size_t>(index)].get());
    }
    // In file order when reading, in the order of AddChunk when writing.
    const std::vector<std::unique_ptr<TChunk>>& Chunks() const { return m_chunks; }

private:
    std::vector<std::unique_ptr<TChunk>> m_chunks;
};

// When read, only its Data is used, by ParseHeader; when written, it fills Data from Source.
class TChunkIHDR : public TChunk
{
public:
    using TChunk::TChunk;
    void Write(TStream& stream) override;
};

class TChunkGAMA : public TChunk
{
public:
    using TChunk::TChunk;
    void Decode() override;
    // The correction table, once a usable gAMA value has been decoded; null otherwise
    // (also when the chunk follows the picture data, which it must precede).
    const uint8_t* Table() const { return m_ready ? m_correction.data() : nullptr; }

private:
    // Maps each 8-bit sample to its corrected value; filled only by Decode.
    std::array<uint8_t, 256> m_correction {};
    bool m_ready { false };
};

// Its Data holds one alpha value per palette entry, read by BuildPalette; it has nothing of its
// own to decode.
class TChunkTRNS : public TChunk
{
public:
    using TChunk::TChunk;
};

class TChunkPLTE : public TChunk
{
public:
    using TChunk::TChunk;
    void Decode() override;
    void Write(TStream& stream) override;
    // The palette (0x00RRGGBB) for a palette picture: through the gamma table when there
    // is one, entries with a tRNS alpha composed onto white.
    std::vector<uint32_t> BuildPalette(const uint8_t* gamma, const TChunkTRNS* transparency) const;
};

// The single IDAT of a loaded list holds the data of every IDAT chunk, so Decode inflates it as
// one zlib stream.
class TChunkIDAT : public TChunk
{
public:
    using TChunk::TChunk;
    void Decode() override;
    void Write(TStream& stream) override;
};

// Ends reading; when written, its empty Data gives a chunk of length zero.
class TChunkIEND : public TChunk
{
public:
    using TChunk::TChunk;
};

const TChunkClasses& ChunkClasses()
{
    // Built once, on first use, as a function-local static, which C++ initialises only once even
    // with concurrent callers.
    static const TChunkClasses classes = [] {
        TChunkClasses c;
        c.Register("IEND", typeid(TChunkIEND), &CreateChunk<TChunkIEND>);
        c.Register("IHDR", typeid(TChunkIHDR), &CreateChunk<TChunkIHDR>);
        c.Register("gAMA", typeid(TChunkGAMA), &CreateChunk<TChunkGAMA>);
        c.Register("IDAT", typeid(TChunkIDAT), &CreateChunk<TChunkIDAT>);
        c.Register("PLTE", typeid(TChunkPLTE), &CreateChunk<TChunkPLTE>);
        c.Register("tRNS", typeid(TChunkTRNS), &CreateChunk<TChunkTRNS>);
        return c;
    }();
    return classes;
}

void TChunk::Write(TStream& stream)
{
    // Lower case in the fourth letter marks a chunk that may not be copied blindly.
    if (Type[3] >= 'a' && Type[3] <= 'z')
        return;
    // Data longer than PNG allows would not fit the four-byte length, so the save aborts instead
    // of writing a damaged file.
    if (Data.size() > MaxChunkLength)
        throw EAbort();
    uint8_t head[8];
    // The frame is the big-endian length, the type, the data, then the CRC over type and data.
    PutBigEndian32(head, static_cast<uint32_t>(Data.size()));
    std::memcpy(head + 4, Type.data(), 4);
    stream.Write(head, 8);
    stream.Write(Data.data(), static_cast<int32_t>(Data.size()));
    uint8_t crc[4];
    PutBigEndian32(crc, PngCrc(Type.data(), Data.data(), Data.size()));
    stream.Write(crc, 4);
}

bool TChunkList::ReadChunk(TStream& stream)
{
    uint8_t head[8];
    stream.ReadExact(head, 8);
    // The length is checked against the stream before anything is allocated: after the 8-byte
    // head, length 100 needs 104 bytes left, and with 103 the load aborts.
    const uint32_t length = GetBE32(head);
    TChunkType type;
    std::memcpy(type.data(), head + 4, 4);
    // The data and the CRC after it must be in the stream.
    if (length > MaxChunkLength || int64_t(length) + 4 > stream.Remaining())
        throw EAbort();
    const int32_t index = ChunkClasses().IndexOfType(type);
    if (index < 0) {
        // Skipping moves past data and CRC without allocating; the check above keeps the seek
        // inside the stream.
        stream.Seek(stream.Position() + length + 4);
        return true;
    }
    std::unique_ptr<TChunk> chunk = ChunkClasses().Entry(index).Create(*this);
    chunk->Data.resize(length);
    stream.ReadExact(chunk->Data.data(), static_cast<int32_t>(length));
    stream.Seek(stream.Position() + 4); // the CRC is not checked
    // The first IDAT is kept as a chunk; any later one, even with other chunks between, only
    // extends its Data, so the list holds at most one IDAT.
    if (auto* idat = FindChunk<TChunkIDAT>(); idat && IsChunkOf<TChunkIDAT>(*chunk)) {
        idat->Data.insert(idat->Data.end(), chunk->Data.begin(), chunk->Data.end());
        return true;
    }
    // IEND is kept, and returning false ends the reading loop in LoadFromStream, so bytes after it
    // are never read.
    const bool end = IsChunkOf<TChunkIEND>(*chunk);
    m_chunks.push_back(std::move(chunk));
    return !end;
}

// ---------------------------------------------------------------------------------
// Decoding

TPngHeader ParseHeader(const TChunk& ihdr)
{
    // Width, height, depth, colour type, compression, filter and interlace make exactly 13 bytes.
    if (ihdr.Data.size() != 13)
        throw EAbort();
    TPngHeader h;
    h.Width = GetBE32(ihdr.Data.data());
    h.Height = GetBE32(ihdr.Data.data() + 4);
    h.BitDepth = ihdr.Data[8];
    h.ColorType = ihdr.Data[9];
    h.Interlace = ihdr.Data[12];
    if (h.Width == 0 || h.Height == 0 || h.Width > INT32_MAX || h.Height > INT32_MAX)
        throw EAbort();
    if (!IsAllowedDepth(h.ColorType, h.BitDepth) || h.Interlace > 1)
        throw EAbort();
    return h;
}

// A value outside the range leaves m_ready false, so the picture is shown uncorrected. The
// exponent combines the file's gamma with a display gamma of 2.2: at 45455 it is almost 1, and the
// table almost the identity; at 100000 it is 1/2.2, and 128 becomes 186.
void TChunkGAMA::Decode()
{
    if (Data.size() != 4)
        return;
    const uint32_t value = GetBE32(Data.data());
    if (value < MinGammaValue || value > MaxGammaValue)
        return;
    const double exponent = 1.0 / (value / 100000.0 * 2.2);
    for (int32_t i = 0; i < 256; ++i) {
        // nearbyint rounds halves to even, as the tables have always been built.
        const double corrected = std::nearbyint(255.0 * std::pow(i / 255.0, exponent));
        m_correction[i] = static_cast<uint8_t>(std::clamp(corrected, 0.0, 255.0));
    }
    m_ready = true;
}

// An entry count that is not whole or exceeds 256 aborts the whole load; an empty palette passes.
void TChunkPLTE::Decode()
{
    if (Data.size() % 3 != 0 || Data.size() > 256 * 3)
        throw EAbort();
}

// Gamma is applied before the colour is composed with its tRNS alpha; entries beyond the tRNS data
// stay opaque. PLTE and tRNS are read whatever their place in the file.
std::vector<uint32_t> TChunkPLTE::BuildPalette(const uint8_t* gamma,
                                               const TChunkTRNS* transparency) const
{
    std::vector<uint32_t> palette(Data.size() / 3);
    for (size_t i = 0; i < palette.size(); ++i) {
        uint8_t r = Data[3 * i];
        uint8_t g = Data[3 * i + 1];
        uint8_t b = Data[3 * i + 2];
        if (gamma) {
            r = gamma[r];
            g = gamma[g];
            b = gamma[b];
        }
        if (transparency && i < transparency->Data.size())
            BlendOnWhite(transparency->Data[i], r, g, b);
        palette[i] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
    return palette;
}

// Reads the inflated bytes of the picture data; a stream that ends early or is damaged
// is rejected.
class TInflater
{
public:
    // Data must outlive the inflater, since Step points zlib into it.
    explicit TInflater(std::span<const uint8_t> data) : m_data(data)
    {
        if (inflateInit(&m_z) != Z_OK)
            throw EAbort();
    }
    ~TInflater() { inflateEnd(&m_z); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // Steps until count bytes are out; reaching the end of the zlib stream before that throws, so
    // a picture missing rows is rejected.
    void Read(uint8_t* buffer, size_t count)
    {
        m_z.next_out = buffer;
        m_z.avail_out = static_cast<uInt>(count);
        while (m_z.avail_out > 0) {
            if (m_ended)
                throw EAbort();
            Step();
        }
    }
    // Reads to the end of the zlib stream, so that its checksum is verified; bytes the
    // picture did not need are passed over.
    void Finish()
    {
        uint8_t scratch[1024];
        while (!m_ended) {
            m_z.next_out = scratch;
            m_z.avail_out = sizeof scratch;
            Step();
        }
    }

private:
    // Feeds input in slices of at most 2^30 bytes, as avail_in is a uInt. Z_BUF_ERROR with no
    // input left only means zlib needs more, which the next Step supplies, or rejects when the
    // data is used up.
    void Step()
    {
        if (m_z.avail_in == 0) {
            if (m_offset == m_data.size())
                throw EAbort();
            const size_t n = std::min<size_t>(m_data.size() - m_offset, size_t(1) << 30);
            m_z.next_in = const_cast<Bytef*>(m_data.data() + m_offset);
            m_z.avail_in = static_cast<uInt>(n);
            m_offset += n;
        }
        const int result = inflate(&m_z, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            m_ended = true;
        else if (result != Z_OK && !(result == Z_BUF_ERROR && m_z.avail_in == 0))
            throw EAbort();
    }

    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator,
    // as inflateInit requires them set.
    z_stream m_z {};
    std::span<const uint8_t> m_data;
    // How much of m_data has been handed to zlib.
    size_t m_offset { 0 };
    bool m_ended { false };
};

// The first row and column and the steps between rows and between columns. ColumnMask has bit 7 -
// x % 8 set when column x belongs to the pass; ExpandPackedPixels uses the mask, and ConvertRow
// uses start and step for other formats.
struct TAdam7Pass
{
    int32_t StartRow;
    int32_t StartColumn;
    int32_t RowStep;
    int32_t ColumnStep;
    uint8_t ColumnMask;
};

// The passes in the order the data holds them; each pixel lies in exactly one pass. The second
// starts at column 4 with step 8, and its mask 0x08 has only bit 3 set, the bit of column 4.
constexpr std::array<TAdam7Pass, 7> Adam7Passes { {
    { 0, 0, 8, 8, 0x80 },
    { 0, 4, 8, 8, 0x08 },
    { 4, 0, 8, 4, 0x88 },
    { 0, 2, 4, 4, 0x22 },
    { 2, 0, 4, 2, 0xAA },
    { 0, 1, 2, 2, 0x55 },
    { 1, 0, 2, 1, 0xFF },
} };
// A plain picture is decoded as one pass over every row and column; its steps of 1 make
// TRowReducer average instead of sample.
constexpr TAdam7Pass WholeImage { 0, 0, 1, 1, 0xFF };

// Undoes a filter in place. Row excludes the filter byte, prior is the previous row of the same
// pass already unfiltered (zeros for the first), and distance is the bytes per pixel, at least 1.
// Sums wrap modulo 256. A filter byte matching none of the five types aborts.
void Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length, size_t distance)
{
    switch (static_cast<TPngFilter>(filter)) {
    case TPngFilter::None:
        return;
    case TPngFilter::Sub:
        for (size_t i = distance; i < length; ++i)
            row[i] = static_cast<uint8_t>(row[i] + row[i - distance]);
        return;
    case TPngFilter::Up:
        for (size_t i = 0; i < length; ++i)
            row[i] = static_cast<uint8_t>(row[i] + prior[i]);
        return;
    case TPngFilter::Average:
        for (size_t i = 0; i < length; ++i) {
            const int32_t left = i >= distance ? row[i - distance] : 0;
            // Summed in int32_t so that up to 510 does not wrap before halving: left 200 and prior
            // 100 predict 150.
            row[i] = static_cast<uint8_t>(row[i] + (left + prior[i]) / 2);
        }
        return;
    case TPngFilter::Paeth:
        for (size_t i = 0; i < length; ++i) {
            const uint8_t left = i >= distance ? row[i - distance] : 0;
            const uint8_t upperLeft = i >= distance ? prior[i - distance] : 0;
            row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(left, prior[i], upperLeft));
        }
        return;
    }
    throw EAbort();
}

// The smallest whole factor that brings a width x height picture within maxPixels
// (1 when it fits already).
int32_t ReductionFor(uint32_t width, uint32_t height, int64_t maxPixels)
{
    // Output sizes round up: factor 3 on width 7 gives 3 columns, the last taken from one source
    // column.
    const auto fits = [&](uint64_t f) {
        return ((width + f - 1) / f) * ((height + f - 1) / f) <= uint64_t(maxPixels);
    };
    if (fits(1))
        return 1;
    // Starts from the square root of the area ratio, at least 2, and steps up until the picture
    // fits. For 20000 x 10000 against 6600 x 6600, the root 2.14 gives 2, whose 10000 x 5000 is
    // too many, so 3 is chosen, giving 6667 x 3334.
    auto factor = static_cast<uint64_t>(
        std::sqrt(double(width) * double(height) / double(std::max<int64_t>(1, maxPixels))));
    factor = std::max<uint64_t>(factor, 2);
    while (!fits(factor))
        ++factor;
    return static_cast<int32_t>(std::min<uint64_t>(factor, INT32_MAX));
}

// Reduces decoded rows, one at a time, into a 24-bit bitmap of a factor's fraction of
// the picture's size, so that the picture is never held at its full size. Rows of a
// plain picture are averaged over factor x factor boxes; an interlaced picture, whose
// rows come in seven passes, keeps the top-left pixel of each box.
class TRowReducer
{
public:
    // M_row is a one-row bitmap of the full width, in the decoded format and palette, so
    // ConvertRow writes into it as into a scan line and Pixel can read its colours. The output is
    // 24-bit, with sizes rounded up.
    TRowReducer(const TPngHeader& header, int32_t factor, TPixelFormat format,
                const std::vector<uint32_t>& palette, TBitmap& image)
        : m_image(image), m_factor(factor), m_width(static_cast<int32_t>(header.Width)),
          m_height(static_cast<int32_t>(header.Height))
    {
        const int32_t width = (m_width + factor - 1) / factor;
        const int32_t height = (m_height + factor - 1) / factor;
        if (!m_row.SetSize(m_width, 1, format) ||
            !image.SetSize(width, height, TPixelFormat::pf24bit))
            throw EAbort();
        // M_colors lets Accumulate look up colours directly, while m_row's palette serves Pixel.
        m_row.Palette = palette;
        m_colors = palette;
        image.Palette.clear();
        // Blue, green and red sums for each output column, in the order 24-bit scan lines hold
        // them.
        m_sums.assign(static_cast<size_t>(width) * 3, 0);
    }

    // The full-width row the decoder writes each row into.
    uint8_t* Row() { return m_row.ScanLine(0); }

    // Takes the row just written for picture row y of the pass.
    void Take(int32_t y, const TAdam7Pass& pass)
    {
        // Only WholeImage has both steps at 1, so plain pictures are averaged and Adam7 passes
        // sampled.
        if (pass.RowStep == 1 && pass.ColumnStep == 1)
            Accumulate(y);
        else
            Sample(y, pass);
    }

private:
    // Adds row y into the box sums, and once factor rows, or the picture's last row, are in,
    // writes output row y / factor with rounded means and clears the sums. With factor 3 and
    // height 7, rows 0 to 2 give output row 0, rows 3 to 5 row 1, and row 6 alone row 2.
    void Accumulate(int32_t y)
    {
        const int32_t depth = m_row.BitsPerPixel();
        const uint8_t* scan = m_row.ScanLine(0);
        // Selects the bits of one palette index: 0x0F at depth 4, 0xFF at depth 8.
        const auto mask = static_cast<uint32_t>((1 << std::min(depth, 8)) - 1);
        for (int32_t x = 0; x < m_width; ++x) {
            uint64_t* sum = &m_sums[static_cast<size_t>(x / m_factor) * 3];
            if (depth == 24) {
                const uint8_t* p = scan + static_cast<size_t>(x) * 3;
                sum[0] += p[0];
                sum[1] += p[1];
                sum[2] += p[2];
            } else {
                // Palette rows: the index's bits, the leftmost pixel in the high bits.
                const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(depth);
                // At depth 4, x = 3 is bit 12: byte 1, shift 0, its low nibble.
                const uint32_t index =
                    scan[bit / 8] >> (8 - static_cast<size_t>(depth) - bit % 8) & mask;
                // An index beyond the palette counts as black.
                const uint32_t c = index < m_colors.size() ? m_colors[index] : 0;
                // C is 0x00RRGGBB, so its low byte, blue, comes first, matching the 24-bit branch.
                sum[0] += c & 0xFF;
                sum[1] += c >> 8 & 0xFF;
                sum[2] += c >> 16 & 0xFF;
            }
        }
        ++m_rows;
        if (m_rows < m_factor && y + 1 < m_height)
            return;
        uint8_t* out = m_image.ScanLine(y / m_factor);
        for (int32_t ox = 0; ox < m_image.Width(); ++ox) {
            // The last box may be narrower: for width 7 and factor 3, ox 2 covers one column, and
            // the count divides by the pixels actually added.
            const int32_t columns = std::min(m_factor, m_width - ox * m_factor);
            const uint64_t count = static_cast<uint64_t>(columns) * static_cast<uint64_t>(m_rows);
            for (size_t k = 0; k < 3; ++k) {
                uint64_t& sum = m_sums[static_cast<size_t>(ox) * 3 + k];
                // Adding half the count rounds to the nearest: a sum of 10 over 4 pixels gives 3.
                out[static_cast<size_t>(ox) * 3 + k] =
                    static_cast<uint8_t>((sum + count / 2) / count);
                sum = 0;
            }
        }
        m_rows = 0;
    }

    // Keeps the top-left pixel of each box: only rows that are multiples of the factor are used,
    // and only columns of this pass, since m_row's other columns hold earlier rows. Each source
    // pixel lies in one pass, so each output pixel is set once, by the pass holding its top-left
    // source pixel.
    void Sample(int32_t y, const TAdam7Pass& pass)
    {
        if (y % m_factor != 0)
            return;
        for (int32_t ox = 0; ox < m_image.Width(); ++ox) {
            const int32_t x = ox * m_factor;
            if (x >= pass.StartColumn && (x - pass.StartColumn) % pass.ColumnStep == 0)
                m_image.SetPixel(ox, y / m_factor, m_row.Pixel(x, 0));
        }
    }

    TBitmap& m_image;
    TBitmap m_row;
    int32_t m_factor;
    int32_t m_width;
    int32_t m_height;
    std::vector<uint32_t> m_colors;
    std::vector<uint64_t> m_sums;
    int32_t m_rows { 0 };
};

// Decodes the inflated rows into the bitmap, whose format and palette are set, or
// through a reducer into its smaller bitmap.
class TRowDecoder
{
public:
    // The distance is the bytes of one whole pixel, 1 below 8 bits: RGBA at 16 bits has 64 bits,
    // so 8 bytes. Both buffers hold a filter byte plus a full-width row, which is enough for every
    // pass.
    TRowDecoder(const TPngHeader& header, TBitmap& image, const uint8_t* gamma,
                TRowReducer* reducer = nullptr)
        : m_header(header), m_image(image), m_gamma(gamma), m_reducer(reducer),
          m_bitsPerPixel(ChannelCount(header.ColorType) * header.BitDepth),
          m_distance(std::max<size_t>(1, static_cast<size_t>(m_bitsPerPixel) / 8))
    {
        const size_t rowLength = RowLength(header.Width);
        m_current.assign(rowLength + 1, 0);
        m_prior.assign(rowLength + 1, 0);
    }

    // Adam7 passes are read one after another from the same inflater, as the data holds them.
    void Run(TInflater& inflater)
    {
        if (m_header.Interlace == 0) {
            DecodePass(inflater, WholeImage);
            return;
        }
        for (const TAdam7Pass& pass : Adam7Passes)
            DecodePass(inflater, pass);
    }

private:
    size_t RowLength(uint32_t pixels) const
    {
        // Rounds up to whole bytes: 5 pixels take 1 byte at 1 bit, 3 at 4 bits.
        return static_cast<size_t>((uint64_t(pixels) * m_bitsPerPixel + 7) / 8);
    }

    void DecodePass(TInflater& inflater, const TAdam7Pass& pass)
    {
        const int32_t width = static_cast<int32_t>(m_header.Width);
        const int32_t height = static_cast<int32_t>(m_header.Height);
        // A pass starting beyond the picture has no rows and no filter bytes in the data: a
        // picture one pixel wide skips the passes that start at columns 4, 2 and 1.
        if (width <= pass.StartColumn || height <= pass.StartRow)
            return;
        // The columns this pass holds: for width 10, start 4 and step 8, only column 4.
        const int32_t pixels = (width - pass.StartColumn + pass.ColumnStep - 1) / pass.ColumnStep;
        const size_t length = RowLength(static_cast<uint32_t>(pixels));
        // Each pass starts with no prior row, like the picture's first row.
        std::fill(m_prior.begin(), m_prior.end(), 0);
        for (int32_t y = pass.StartRow; y < height; y += pass.RowStep) {
            inflater.Read(m_current.data(), length + 1);
            Unfilter(m_current[0], m_current.data() + 1, m_prior.data() + 1, length, m_distance);
            if (m_reducer) {
                ConvertRow(m_current.data() + 1, m_reducer->Row(), pass, pixels);
                m_reducer->Take(y, pass);
            } else {
                ConvertRow(m_current.data() + 1, m_image.ScanLine(y), pass, pixels);
            }
            // The unfiltered row becomes the next row's prior; the swap avoids a copy, and the
            // next Read overwrites m_current.
            std::swap(m_current, m_prior);
        }
    }

    uint8_t Corrected(uint8_t value) const { return m_gamma ? m_gamma[value] : value; }

    // Pass pixels are written at their full-picture columns, so scan is always a full-width row.
    void ConvertRow(const uint8_t* row, uint8_t* scan, const TAdam7Pass& pass, int32_t pixels)
    {
        const uint8_t type = m_header.ColorType;
        const int32_t depth = m_header.BitDepth;
        // Grey and palette rows of up to 8 bits keep their indices, 2-bit ones becoming 4-bit;
        // their gamma lies in the palette instead.
        if ((type == 0 || type == 3) && depth <= 8) {
            ExpandPackedPixels(row, scan, depth, pass.ColumnMask,
                               static_cast<int32_t>(m_header.Width));
            return;
        }
        // 16-bit samples contribute their high byte.
        const size_t sample = static_cast<size_t>(depth / 8);
        for (int32_t i = 0; i < pixels; ++i) {
            const size_t x = static_cast<size_t>(pass.StartColumn + i * pass.ColumnStep);
            const uint8_t* p = row + static_cast<size_t>(i) * ChannelCount(type) * sample;
            if (type == 0) {
                // 16-bit grey keeps its high byte as an index into the 256-entry grey ramp.
                scan[x] = p[0];
            } else if (type == 4) {
                // Grey with alpha stays grey: the grey value composed onto white indexes
                // the plain grey ramp.
                uint8_t g = Corrected(p[0]);
                uint8_t g1 = g;
                uint8_t g2 = g;
                BlendOnWhite(p[sample], g, g1, g2);
                scan[x] = g;
            } else {
                uint8_t r = Corrected(p[0]);
                uint8_t g = Corrected(p[sample]);
                uint8_t b = Corrected(p[2 * sample]);
                if (type == 6)
                    BlendOnWhite(p[3 * sample], r, g, b);
                // 24-bit scan lines hold blue first.
                scan[3 * x] = b;
                scan[3 * x + 1] = g;
                scan[3 * x + 2] = r;
            }
        }
    }

    const TPngHeader& m_header;
    TBitmap& m_image;
    const uint8_t* m_gamma;
    TRowReducer* m_reducer;
    int32_t m_bitsPerPixel;
    size_t m_distance;
    std::vector<uint8_t> m_current;
    std::vector<uint8_t> m_prior;
};

// RGB and RGBA become 24-bit. Grey, grey with alpha and palette pictures go by depth: 2 bits
// become 4-bit, and 16 bits become 8-bit.
TPixelFormat DecodedFormat(const TPngHeader& h)
{
    if (h.ColorType == 2 || h.ColorType == 6)
        return TPixelFormat::pf24bit;
    switch (h.BitDepth) {
    case 1:
        return TPixelFormat::pf1bit;
    case 2:
    case 4:
        return TPixelFormat::pf4bit;
    default:
        return TPixelFormat::pf8bit;
    }
}

// An evenly spaced ramp: depth 1 gives 0 and 255, depth 4 steps of 17, depths 8 and 16 give 256
// entries one apart.
std::vector<uint32_t> GreyPalette(const TPngHeader& h, const uint8_t* gamma)
{
    const int32_t entries = h.BitDepth >= 8 ? 256 : 1 << h.BitDepth;
    std::vector<uint32_t> palette(static_cast<size_t>(entries));
    for (int32_t i = 0; i < entries; ++i) {
        auto v = static_cast<uint8_t>(i * 255 / (entries - 1));
        // Grey with alpha is corrected per sample, before it is composed onto white.
        if (gamma && h.ColorType == 0)
            v = gamma[v];
        palette[static_cast<size_t>(i)] = uint32_t(v) << 16 | uint32_t(v) << 8 | v;
    }
    return palette;
}

// 2-bit pictures become 4-bit bitmaps whose values are 5 times the samples: the palette
// repeats its four entries so that entry 5v shows colour v.
std::vector<uint32_t> FitPalette(std::vector<uint32_t> palette, int32_t depth)
{
    // A sample of 2 becomes 10, and 10 % 4 = 2; entries beyond a short palette are black.
    if (depth == 2) {
        std::vector<uint32_t> repeated(16);
        for (size_t i = 0; i < repeated.size(); ++i)
            repeated[i] = i % 4 < palette.size() ? palette[i % 4] : 0;
        return repeated;
    }
    // Trims to the count the bitmap can index, 256 for 8 and 16 bits; a 24-bit picture's empty
    // palette stays empty.
    const size_t limit = depth >= 8 ? 256 : size_t(1) << depth;
    if (palette.size() > limit)
        palette.resize(limit);
    return palette;
}

// Runs after the Decode of every chunk before it, so gamma applies only when gAMA came first. It
// builds the palette, checks the data against the picture's claimed size, chooses a reduction,
// decodes every row and then reads to the end of the zlib stream.
void TChunkIDAT::Decode()
{
    const TPngHeader& h = m_list.Header;
    TBitmap& image = *m_list.Target;
    const auto* gammaChunk = m_list.FindChunk<TChunkGAMA>();
    const uint8_t* gamma = gammaChunk ? gammaChunk->Table() : nullptr;

    std::vector<uint32_t> palette;
    if (h.ColorType == 3) {
        const auto* plte = m_list.FindChunk<TChunkPLTE>();
        // A palette picture without PLTE aborts.
        if (!plte)
            throw EAbort();
        palette = plte->BuildPalette(gamma, m_list.FindChunk<TChunkTRNS>());
    } else if (h.ColorType == 0 || h.ColorType == 4) {
        palette = GreyPalette(h, gamma);
    }

    // For 10000 x 10000 RGB at 8 bits this is 300,000,000 bytes, which passes only with at least
    // 290,694 bytes of compressed data. Filter bytes and row padding are not counted, so the
    // figure errs low.
    const uint64_t leastBytes =
        uint64_t(h.Width) * h.Height * uint64_t(ChannelCount(h.ColorType) * h.BitDepth) / 8;
    if (leastBytes > uint64_t(Data.size()) * MaxInflateRatio + 4096)
        throw EAbort();
    const int32_t factor = ReductionFor(h.Width, h.Height, m_list.MaxPixels);
    TInflater inflater(Data);
    // When reducing, the reducer sizes the bitmap itself, and the decoder writes into the
    // reducer's full-width row.
    if (factor > 1) {
        TRowReducer reducer(h, factor, DecodedFormat(h), FitPalette(std::move(palette), h.BitDepth),
                            image);
        TRowDecoder decoder(h, image, gamma, &reducer);
        decoder.Run(inflater);
    } else {
        if (!image.SetSize(static_cast<int32_t>(h.Width), static_cast<int32_t>(h.Height),
                           DecodedFormat(h)))
            throw EAbort();
        image.Palette = FitPalette(std::move(palette), h.BitDepth);
        TRowDecoder decoder(h, image, gamma);
        decoder.Run(inflater);
    }
    // A damaged or cut-off tail of the zlib stream rejects the picture even after every row has
    // been read.
    inflater.Finish();
}

// ---------------------------------------------------------------------------------
// Writing

bool IsPaletteFormat(TPixelFormat format)
{
    return format == TPixelFormat::pf1bit || format == TPixelFormat::pf4bit ||
           format == TPixelFormat::pf8bit;
}

// Palette bitmaps are written as colour type 3 at their own bits per pixel, 24-bit ones as RGB at
// 8. The remaining bytes stay zero: compression, filter method and no interlace.
void TChunkIHDR::Write(TStream& stream)
{
    const TBitmap& bmp = *m_list.Source;
    Data.assign(13, 0);
    PutBigEndian32(Data.data(), static_cast<uint32_t>(bmp.Width()));
    PutBigEndian32(Data.data() + 4, static_cast<uint32_t>(bmp.Height()));
    const bool palette = IsPaletteFormat(bmp.PixelFormat());
    Data[8] = static_cast<uint8_t>(palette ? bmp.BitsPerPixel() : 8);
    Data[9] = palette ? 3 : 2;
    TChunk::Write(stream);
}

void TChunkPLTE::Write(TStream& stream)
{
    const TBitmap& bmp = *m_list.Source;
    // A palette picture must carry 1 to 2^depth entries: a bitmap without a palette
    // shows black, and so does its one black entry.
    const size_t limit = size_t(1) << bmp.BitsPerPixel();
    // Entries beyond 2^bpp are dropped: a 4-bit bitmap writes at most 16.
    std::vector<uint32_t> palette(bmp.Palette.begin(),
                                  bmp.Palette.begin() +
                                      static_cast<ptrdiff_t>(std::min(limit, bmp.Palette.size())));
    if (palette.empty())
        palette.push_back(0);
    Data.clear();
    // Each 0x00RRGGBB entry is written red, green, blue.
    for (const uint32_t c : palette) {
        Data.push_back(static_cast<uint8_t>(c >> 16));
        Data.push_back(static_cast<uint8_t>(c >> 8));
        Data.push_back(static_cast<uint8_t>(c));
    }
    TChunk::Write(stream);
}

// Compresses rows into a chunk's data.
class TDeflater
{
public:
    // Level 6, a 32 KiB window and memLevel 8. Output must outlive the deflater, and a failed
    // set-up is reported as bad_alloc.
    explicit TDeflater(std::vector<uint8_t>& output) : m_output(output)
    {
        if (deflateInit2(&m_z, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::bad_alloc();
    }
    ~TDeflater() { deflateEnd(&m_z); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    void Add(std::span<const uint8_t> bytes) { Run(bytes, Z_NO_FLUSH); }
    void Finish() { Run({}, Z_FINISH); }

private:
    // Loops until the input is consumed and deflate leaves room in the buffer, so nothing is
    // pending; with Z_FINISH, until Z_STREAM_END. Each round appends what was produced.
    void Run(std::span<const uint8_t> bytes, int flush)
    {
        m_z.next_in = const_cast<Bytef*>(bytes.data());
        m_z.avail_in = static_cast<uInt>(bytes.size());
        uint8_t buffer[16384];
        for (;;) {
            m_z.next_out = buffer;
            m_z.avail_out = sizeof buffer;
            const int result = deflate(&m_z, flush);
            if (result == Z_STREAM_ERROR)
                throw std::runtime_error("deflate failed");
            m_output.insert(m_output.end(), buffer, buffer + (sizeof buffer - m_z.avail_out));
            if (flush == Z_FINISH ? result == Z_STREAM_END : m_z.avail_in == 0 && m_z.avail_out > 0)
                return;
        }
    }

    z_stream m_z {};
    std::vector<uint8_t>& m_output;
};

// 24-bit rows are swapped from BGR to RGB; palette rows are copied as packed bytes. Each row's
// filter byte leads its filtered bytes into the deflater, and the whole zlib stream is written as
// one IDAT.
void TChunkIDAT::Write(TStream& stream)
{
    const TBitmap& bmp = *m_list.Source;
    const bool rgb = bmp.PixelFormat() == TPixelFormat::pf24bit;
    const auto width = static_cast<size_t>(bmp.Width());
    // Width 10 takes 5 bytes at 4 bits and 30 at 24 bits.
    const size_t length =
        rgb ? width * 3 : (width * static_cast<size_t>(bmp.BitsPerPixel()) + 7) / 8;
    // The bytes per pixel, the filters' distance; 1 for palette rows.
    const int32_t distance = rgb ? 3 : 1;
    std::vector<uint8_t> raw(length);
    std::vector<uint8_t> prior(length, 0);
    std::vector<uint8_t> filtered(length + 1);
    Data.clear();
    TDeflater deflater(Data);
    for (int32_t y = 0; y < bmp.Height(); ++y) {
        const uint8_t* scan = bmp.ScanLine(y);
        if (rgb) {
            for (size_t x = 0; x < width; ++x) {
                raw[3 * x] = scan[3 * x + 2];
                raw[3 * x + 1] = scan[3 * x + 1];
                raw[3 * x + 2] = scan[3 * x];
            }
        } else {
            std::memcpy(raw.data(), scan, length);
        }
        filtered[0] = static_cast<uint8_t>(
            ChooseRowFilter(raw, prior, distance, std::span<uint8_t>(filtered).subspan(1)));
        deflater.Add(filtered);
        // Filters predict from unfiltered bytes, so the raw row becomes the next prior; the next
        // row overwrites raw entirely.
        std::swap(raw, prior);
    }
    deflater.Finish();
    TChunk::Write(stream);
}

// The inverse of Unfilter: each output byte is the row byte minus its prediction, modulo 256, with
// predictions taken from unfiltered bytes. Out must hold at least row.size() bytes.
void ApplyFilter(TPngFilter filter, std::span<const uint8_t> row, std::span<const uint8_t> prior,
                 size_t distance, std::span<uint8_t> out)
{
    for (size_t i = 0; i < row.size(); ++i) {
        const uint8_t left = i >= distance ? row[i - distance] : 0;
        const uint8_t upperLeft = i >= distance ? prior[i - distance] : 0;
        uint8_t predicted = 0;
        switch (filter) {
        case TPngFilter::None:
            break;
        case TPngFilter::Sub:
            predicted = left;
            break;
        case TPngFilter::Up:
            predicted = prior[i];
            break;
        case TPngFilter::Average:
            predicted = static_cast<uint8_t>((left + prior[i]) / 2);
            break;
        case TPngFilter::Paeth:
            predicted = PaethPredictor(left, prior[i], upperLeft);
            break;
        }
        out[i] = static_cast<uint8_t>(row[i] - predicted);
    }
}

// Positions at which the byte and the four before it are equal: a cheap measure of how
// well deflate will pack the row.
int32_t CountRuns(std::span<const uint8_t> bytes)
{
    int32_t count = 0;
    // Starts at 4, since each position compares with the four before it: six equal bytes count 2.
    for (size_t i = 4; i < bytes.size(); ++i) {
        if (bytes[i] == bytes[i - 1] && bytes[i] == bytes[i - 2] && bytes[i] == bytes[i - 3] &&
            bytes[i] == bytes[i - 4])
            ++count;
    }
    return count;
}

} // namespace

// The decode is counted before anything else, so failed loads count too.
void TPNGImage::LoadFromStream(TStream& stream, int64_t maxPixels)
{
    CountPictureDecode();
    try {
        std::array<uint8_t, 8> signature {};
        stream.ReadExact(signature.data(), 8);
        if (signature != PngSignature)
            throw EAbort();
        // Decoded aside, so that a failure leaves the picture held before.
        TBitmap decoded;
        TChunkList list;
        list.Target = &decoded;
        list.MaxPixels = std::clamp<int64_t>(maxPixels, 1, TBitmap::MaxPixels);
        // Reads until IEND or the stream's end; a file without IEND is accepted when IHDR came
        // first and an IDAT was read.
        while (stream.Position() < stream.Size() && list.ReadChunk(stream)) {
        }
        const auto& chunks = list.Chunks();
        if (chunks.empty() || !IsChunkOf<TChunkIHDR>(*chunks.front()) ||
            !list.FindChunk<TChunkIDAT>())
            throw EAbort();
        // Parsed before any Decode, since TChunkIDAT::Decode reads it from the list.
        list.Header = ParseHeader(*chunks.front());
        for (const auto& chunk : chunks)
            chunk->Decode();
        // Only the bitmap part of this picture is replaced, and only after every chunk decoded.
        static_cast<TBitmap&>(*this) = std::move(decoded);
    } catch (const std::bad_alloc&) {
        // Failed allocations and oversized vectors are reported like any other damage.
        throw EAbort();
    } catch (const std::length_error&) {
        throw EAbort();
    }
}

// An empty picture aborts before anything is written. Formats other than palette and 24-bit are
// written from a 24-bit copy, leaving this picture unchanged.
void TPNGImage::SaveToStream(TStream& stream) const
{
    if (Empty())
        throw EAbort();
    const TBitmap* source = this;
    TBitmap converted;
    if (!IsPaletteFormat(PixelFormat()) && PixelFormat() != TPixelFormat::pf24bit) {
        converted = *this;
        converted.ConvertTo(TPixelFormat::pf24bit);
        source = &converted;
    }
    stream.Write(PngSignature.data(), static_cast<int32_t>(PngSignature.size()));
    TChunkList list;
    list.Source = source;
    // Chunks are written in this order, PLTE only for palette bitmaps.
    list.AddChunk<TChunkIHDR>();
    if (IsPaletteFormat(source->PixelFormat()))
        list.AddChunk<TChunkPLTE>();
    list.AddChunk<TChunkIDAT>();
    list.AddChunk<TChunkIEND>();
    // Each Write fills its Data from Source, then frames it.
    for (const auto& chunk : list.Chunks())
        chunk->Write(stream);
}

// The CRC-32 runs over the type, then the data, in slices of at most 2^30 bytes, since crc32 takes
// uInt lengths.
uint32_t PngCrc(const uint8_t type[4], const uint8_t* data, size_t length)
{
    uLong crc = crc32(0, type, 4);
    while (length > 0) {
        const size_t n = std::min<size_t>(length, size_t(1) << 30);
        crc = crc32(crc, data, static_cast<uInt>(n));
        data += n;
        length -= n;
    }
    return static_cast<uint32_t>(crc);
}

// Predicts from the neighbour closest to left + above - upperLeft, with ties going to left, then
// above. For left 10, above 20 and upper-left 15, p is 15, so upper-left wins.
uint8_t PaethPredictor(uint8_t left, uint8_t above, uint8_t upperLeft)
{
    const int32_t p = int32_t(left) + above - upperLeft;
    const int32_t pa = std::abs(p - left);
    const int32_t pb = std::abs(p - above);
    const int32_t pc = std::abs(p - upperLeft);
    if (pa <= pb && pa <= pc)
        return left;
    if (pb <= pc)
        return above;
    return upperLeft;
}

// Alpha 0 gives white, 255 keeps the colour, and 128 over 0 gives 127; the products stay within
// int range.
void BlendOnWhite(uint8_t alpha, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    const auto blend = [alpha](uint8_t c) {
        return static_cast<uint8_t>((alpha * c + 255 * (255 - alpha)) / 255);
    };
    red = blend(red);
    green = blend(green);
    blue = blend(blue);
}

// Walks the picture's columns. Source pixels are taken in order only for columns whose mask bit is
// set, and each goes to its own column of the destination. Values are rescaled to the destination
// depth: identical for 1, 4 and 8 bits, a 2-bit v becoming 5v. The bits of other columns are left
// untouched.
void ExpandPackedPixels(const uint8_t* source, uint8_t* destination, int32_t bitDepth,
                        uint8_t columnMask, int32_t pixelCount)
{
    const int32_t destDepth = bitDepth == 2 ? 4 : bitDepth;
    const uint32_t sourceMax = (1u << bitDepth) - 1;
    const uint32_t destMax = (1u << destDepth) - 1;
    uint8_t mask = 0x80;
    size_t sourceBit = 0;
    for (int32_t x = 0; x < pixelCount; ++x) {
        if (columnMask & mask) {
            const uint8_t byte = source[sourceBit / 8];
            const uint32_t shift = 8 - static_cast<uint32_t>(bitDepth) - sourceBit % 8;
            const uint32_t value = (byte >> shift & sourceMax) * destMax / sourceMax;
            sourceBit += static_cast<size_t>(bitDepth);
            const size_t destBit = static_cast<size_t>(x) * static_cast<size_t>(destDepth);
            const uint32_t destShift = 8 - static_cast<uint32_t>(destDepth) - destBit % 8;
            uint8_t& out = destination[destBit / 8];
            // Clears this pixel's bits, then sets its value.
            out = static_cast<uint8_t>((out & ~(destMax << destShift)) | value << destShift);
        }
        // Rotates the mask right by one, so the pattern repeats every 8 columns.
        mask = static_cast<uint8_t>(mask >> 1 | mask << 7);
    }
}

// Tries None, Sub, Average and Paeth, and keeps the one with most runs, the earlier on a tie.
TPngFilter ChooseRowFilter(std::span<const uint8_t> row, std::span<const uint8_t> prior,
                           int32_t distance, std::span<uint8_t> filtered)
{
    const auto step = static_cast<size_t>(std::max(1, distance));
    TPngFilter best = TPngFilter::None;
    int32_t bestCount = -1;
    for (const TPngFilter candidate :
         { TPngFilter::None, TPngFilter::Sub, TPngFilter::Average, TPngFilter::Paeth }) {
        ApplyFilter(candidate, row, prior, step, filtered);
        const int32_t count = CountRuns(filtered.first(row.size()));
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    // The last trial leaves Paeth's output in filtered, so the winner is applied again.
    ApplyFilter(best, row, prior, step, filtered);
    return best;
}
