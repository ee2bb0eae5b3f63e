/*
 * Reads GIF files into a list of frames, decodes a frame's LZW data into a bitmap on demand, and
 * encodes and writes bitmaps back as GIF. Loading copies the whole input into memory and walks the
 * header, the global colour table, the extensions and the image descriptors. Each frame keeps its
 * raw data in a shared item and decodes it only when its bitmap is first asked for. Saving first
 * LZW-encodes each frame that has a bitmap but no data, then writes a GIF87a header, the global
 * table and every frame that has data. Frames hold a pointer back to their image and ask it to
 * recompute the logical screen size when they change.
 */
#include "imaging/GifImage.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"
#include "imaging/ColorReduction.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <new>
#include <span>
#include <utility>

namespace {

// GIF codes are at most 12 bits wide, so the code table has 4096 entries.
constexpr int32_t MaxLzwCodes = 4096;
// Screen and frame sizes are stored in 16-bit words, so 65535 is the largest value that can be
// written.
constexpr int32_t MaxScreenSize = 0xFFFF;
// Packed RGB grey given to palette entries that no colour of the file fills.
constexpr uint32_t UnusedEntryColor = 0x808080;

// Reads the bytes of a GIF held in memory; running past their end is a bad file.
class TByteReader
{
public:
    // The reader only views the bytes; the buffer must outlive it.
    explicit TByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_position >= m_bytes.size(); }
    size_t Remaining() const { return m_bytes.size() - m_position; }

    // Throwing here means every parse step either gets its byte or aborts the whole load.
    uint8_t Byte()
    {
        if (AtEnd())
            throw EAbort();
        return m_bytes[m_position++];
    }

    uint16_t Word()
    {
        // The low byte is read into its own variable first, because the two reads in one
        // expression would be unsequenced. Bytes 0x34 0x12 give 0x1234.
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }

    // Returns a view into the buffer without copying, after checking that the count fits in what
    // is left.
    std::span<const uint8_t> Take(size_t count)
    {
        if (count > Remaining())
            throw EAbort();
        const auto taken = m_bytes.subspan(m_position, count);
        m_position += count;
        return taken;
    }

    // The next byte, or fallback at the end.
    uint8_t ByteOr(uint8_t fallback) { return AtEnd() ? fallback : m_bytes[m_position++]; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position { 0 };
};

// Count comes from a 3-bit size field, so it is 2 to 256 and at most 768 bytes are copied; entries
// past count keep what they held.
void ReadColorTable(TByteReader& reader, int32_t count, std::array<uint8_t, 768>& colors)
{
    const auto bytes = reader.Take(static_cast<size_t>(count) * 3);
    std::copy(bytes.begin(), bytes.end(), colors.begin());
}

// Reads sub-blocks (length byte, bytes) up to a 0 length or the end of the data.
std::vector<std::string> ReadSubBlockTexts(TByteReader& reader)
{
    std::vector<std::string> texts;
    while (!reader.AtEnd()) {
        // Each sub-block becomes one string. Running out of data ends the loop quietly, but a
        // length longer than what is left throws from Take.
        const uint8_t length = reader.Byte();
        if (length == 0)
            break;
        const auto bytes = reader.Take(length);
        texts.emplace_back(bytes.begin(), bytes.end());
    }
    return texts;
}

// Called after the '!' introducer; reads the label. The fixed part includes its block size byte: a
// graphic control has size 4, flags, a 2-byte delay, the transparent index and its own terminator
// (6 bytes); plain text has 1+12 bytes and application 1+11. Comments have no fixed part, and an
// unknown label aborts.
TExtension ReadExtension(TByteReader& reader)
{
    TExtension extension;
    size_t fixed = 0;
    switch (reader.Byte()) {
    case 0xF9:
        extension.Kind = TExtension::TKind::GraphicControl;
        fixed = 6;
        break;
    case 0x01:
        extension.Kind = TExtension::TKind::PlainText;
        fixed = 13;
        break;
    case 0xFF:
        extension.Kind = TExtension::TKind::Application;
        fixed = 12;
        break;
    case 0xFE:
        extension.Kind = TExtension::TKind::Comment;
        break;
    default:
        throw EAbort();
    }
    const auto bytes = reader.Take(fixed);
    extension.Fixed.assign(bytes.begin(), bytes.end());
    // The graphic control's 6 bytes already end in its terminator, so only the other kinds are
    // followed by sub-blocks.
    if (extension.Kind != TExtension::TKind::GraphicControl)
        extension.Texts = ReadSubBlockTexts(reader);
    return extension;
}

// Copies the minimum code size byte and the data sub-blocks up to and including the 0
// terminator; a sub-block cut off by the end of the file is left out. The copy always
// ends in a terminator, so that it is written back as a whole frame.
std::vector<uint8_t> ReadFrameData(TByteReader& reader)
{
    // Starts with the minimum code size byte; a file that ends right after the descriptor throws
    // here.
    std::vector<uint8_t> data { reader.Byte() };
    while (!reader.AtEnd()) {
        const uint8_t length = reader.Byte();
        // A length that runs past the end stops the copy instead of throwing, so a truncated last
        // frame still loads with what it has.
        if (length == 0 || length > reader.Remaining())
            break;
        data.push_back(length);
        const auto bytes = reader.Take(length);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    data.push_back(0);
    return data;
}

// The minimum code size byte and the whole sub-blocks that follow it, without the
// terminator: what of a frame's data can be written.
std::span<const uint8_t> WholeSubBlocks(std::span<const uint8_t> data)
{
    // Starts after the code size byte, or at 0 for empty data, and steps over length-prefixed
    // blocks. For {2, 3, a, b, c, 0}: data[1] = 3 < 5, so end becomes 5; data[5] is 0, so the
    // first 5 bytes are returned. A block is taken only if its length is less than the bytes left
    // from its length byte on.
    size_t end = std::min<size_t>(data.size(), 1);
    while (end < data.size() && data[end] != 0 && data[end] < data.size() - end)
        end += size_t(data[end]) + 1;
    return data.first(end);
}

// Maps 2..256 to 1..8. Any other count throws, including 0, so a frame without a local table in a
// file without a global table fails to load.
uint8_t Log2OfPowerOfTwo(int32_t count)
{
    for (uint8_t bits = 1; bits <= 8; ++bits) {
        if (count == 1 << bits)
            return bits;
    }
    throw EAbort();
}

// The first graphic control extension that names a transparent colour of the table turns
// that colour white, as transparent parts show.
void WhitenTransparentColor(const std::vector<TExtension>& extensions, TGIFItem& item)
{
    // In the fixed part, byte 1 holds the flags, whose bit 0 marks a transparent colour, and byte
    // 4 holds the colour's index. The item's table is its own array copy, so the global table is
    // not changed.
    for (const TExtension& extension : extensions) {
        if (extension.Kind != TExtension::TKind::GraphicControl)
            continue;
        const uint8_t flags = extension.Fixed[1];
        const uint8_t index = extension.Fixed[4];
        if ((flags & 1) == 0 || index >= item.ColorCount)
            continue;
        std::fill_n(item.Colors.begin() + index * 3, 3, uint8_t(255));
        return;
    }
}

// Reads an image descriptor, its colour table and its LZW data: the frame's position and
// flags, and its item.
std::shared_ptr<TGIFItem> ReadFrame(TByteReader& reader, const TGIFData& global,
                                    int32_t screenWidth, int32_t screenHeight,
                                    std::vector<TExtension> extensions, TGIFFrame& frame)
{
    // Reads the descriptor that follows the ',' introducer. Flag bit 0x40 marks interlacing, 0x80
    // a local table, and the low 3 bits give its size: flags 0x87 give a local table of 2^8 = 256
    // colours.
    auto item = std::make_shared<TGIFItem>();
    frame.Left = reader.Word();
    frame.Top = reader.Word();
    item->Width = reader.Word();
    item->Height = reader.Word();
    item->Flags = reader.Byte();
    frame.Interlaced = (item->Flags & 0x40) != 0;
    frame.HasLocalTable = (item->Flags & 0x80) != 0;
    if (frame.HasLocalTable) {
        item->Bits = static_cast<uint8_t>((item->Flags & 7) + 1);
        item->ColorCount = 1 << item->Bits;
        ReadColorTable(reader, item->ColorCount, item->Colors);
    } else {
        // Without a local table, the frame copies the global table and takes its bit count from
        // the global count.
        item->Bits = Log2OfPowerOfTwo(global.ColorCount);
        item->ColorCount = global.ColorCount;
        item->Colors = global.Colors;
    }
    item->Data = ReadFrameData(reader);
    // A zero width or height is replaced by the screen's, after the data has been read.
    if (item->Width == 0)
        item->Width = screenWidth;
    if (item->Height == 0)
        item->Height = screenHeight;
    WhitenTransparentColor(extensions, *item);
    frame.Extensions = std::move(extensions);
    return item;
}

// --- Decoding -------------------------------------------------------------------------

// Codes read least significant bit first across the data sub-blocks.
class TCodeReader
{
public:
    // The span starts after the code size byte: length-prefixed sub-blocks, ending at a 0 length.
    explicit TCodeReader(std::span<const uint8_t> blocks) : m_blocks(blocks) {}

    // The next code, or -1 when the data has run out.
    int32_t Read(int32_t width)
    {
        // Bytes are added above the bits left over. With width at most 12, fewer than 12 bits are
        // held before a byte is added, so at most 19 bits are in use. Width 3 and byte 0b10110101
        // give code 5 and leave 0b10110.
        while (m_bitCount < width) {
            const int32_t byte = NextByte();
            if (byte < 0)
                return -1;
            m_bits |= static_cast<uint32_t>(byte) << m_bitCount;
            m_bitCount += 8;
        }
        const auto code = static_cast<int32_t>(m_bits & ((1u << width) - 1));
        m_bits >>= width;
        m_bitCount -= width;
        return code;
    }

private:
    int32_t NextByte()
    {
        // An exhausted sub-block moves on to the next length byte; a 0 length or the end of the
        // data gives -1.
        while (m_blockLeft == 0) {
            if (m_position >= m_blocks.size() || m_blocks[m_position] == 0)
                return -1;
            m_blockLeft = m_blocks[m_position++];
        }
        // Guards a block whose length runs past the end of the data.
        if (m_position >= m_blocks.size())
            return -1;
        --m_blockLeft;
        return m_blocks[m_position++];
    }

    std::span<const uint8_t> m_blocks;
    size_t m_position { 0 };
    size_t m_blockLeft { 0 };
    uint32_t m_bits { 0 };
    int32_t m_bitCount { 0 };
};

// Puts decoded pixels in place, row by row or in the four passes of an interlaced frame.
class TPixelWriter
{
public:
    TPixelWriter(TBitmap& bitmap, bool interlaced)
        : m_bitmap(bitmap), m_interlaced(interlaced), m_limit(1u << bitmap.BitsPerPixel())
    {}

    // The row is set to -1 once the last row is done.
    bool Filled() const { return m_row < 0; }

    void Write(uint32_t value)
    {
        // A value the frame's bitmap cannot hold is no colour of its table.
        if (value >= m_limit)
            throw EAbort();
        m_bitmap.SetPixel(m_x, m_row, value);
        if (++m_x < m_bitmap.Width())
            return;
        m_x = 0;
        NextRow();
    }

private:
    void NextRow()
    {
        if (!m_interlaced) {
            if (++m_row >= m_bitmap.Height())
                m_row = -1;
            return;
        }
        // Interlaced passes start at rows 0, 4, 2, 1 and step by 8, 8, 4, 2. For height 5 the
        // order is 0, 4, 2, 1, 3. The loop skips passes whose start row is already past the
        // height, as every pass after the first does at height 1.
        static constexpr std::array<int32_t, 4> Start { 0, 4, 2, 1 };
        static constexpr std::array<int32_t, 4> Step { 8, 8, 4, 2 };
        m_row += Step[m_pass];
        while (m_row >= m_bitmap.Height()) {
            if (++m_pass == 4) {
                m_row = -1;
                return;
            }
            m_row = Start[m_pass];
        }
    }

    TBitmap& m_bitmap;
    bool m_interlaced { false };
    uint32_t m_limit { 0 };
    int32_t m_x { 0 };
    int32_t m_row { 0 };
    size_t m_pass { 0 };
};

// The number of data bytes in the sub-blocks.
size_t PayloadSize(std::span<const uint8_t> blocks)
{
    size_t size = 0;
    // A block cut off by the end counts only the bytes that are there: {3, a, b, c, 5, d, e} gives
    // 3 + 2 = 5.
    for (size_t position = 0; position < blocks.size() && blocks[position] != 0;) {
        const size_t length = blocks[position];
        size += std::min(length, blocks.size() - position - 1);
        position += length + 1;
    }
    return size;
}

// LZW decoding of the GIF kind. Every code is checked against the table, so bad data is
// rejected rather than read past; data that ends before the frame is full is a truncated
// file. An end code may come early: the rest of the frame stays at index 0.
void GifLzwDecode(std::span<const uint8_t> data, TBitmap& bitmap, bool interlaced)
{
    // The caller has checked that the data is not empty and that the code size is 2 to 8.
    const int32_t minimumCodeSize = data[0];
    const std::span<const uint8_t> blocks = data.subspan(1);

    const int32_t clear = 1 << minimumCodeSize;
    const int32_t end = clear + 1;
    // Each entry is stored as its prefix code, its last pixel (suffix), its first pixel and its
    // length; codes below clear are single pixels.
    std::array<uint16_t, MaxLzwCodes> prefix {};
    std::array<uint8_t, MaxLzwCodes> suffix {};
    std::array<uint8_t, MaxLzwCodes> first {};
    std::array<uint16_t, MaxLzwCodes> length {};
    for (int32_t code = 0; code < clear; ++code) {
        suffix[code] = first[code] = static_cast<uint8_t>(code);
        length[code] = 1;
    }
    std::array<uint8_t, MaxLzwCodes> string {};

    TCodeReader reader(blocks);
    TPixelWriter writer(bitmap, interlaced);
    // With minimum size 2, clear is 4, end is 5, the first new entry is 6 and codes start 3 bits
    // wide.
    int32_t width = minimumCodeSize + 1;
    int32_t next = clear + 2;
    // A negative previous code marks the start of the data or the code just after a clear, when no
    // entry is added.
    int32_t previous = -1;
    while (!writer.Filled()) {
        const int32_t code = reader.Read(width);
        if (code < 0)
            throw EAbort();
        if (code == clear) {
            width = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            return;
        if (previous < 0) {
            // The first code after a clear must be a single pixel, because no other entry exists
            // then.
            if (code > clear)
                throw EAbort();
            writer.Write(static_cast<uint32_t>(code));
            previous = code;
            continue;
        }
        // A code is valid if it is in the table or is the next one to be added; once the table is
        // full, the next code cannot be used.
        if (code > next || (code == next && next >= MaxLzwCodes))
            throw EAbort();
        // A code one past the table is the previous string plus its own first pixel.
        const uint8_t head = code == next ? first[previous] : first[code];
        // A full table adds no more entries and keeps 12-bit codes until a clear comes.
        if (next < MaxLzwCodes) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = head;
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(length[previous] + 1);
            ++next;
            // Codes widen once the next entry needs another bit: with width 3, adding entry 7
            // makes next 8 = 2^3, so codes become 4 bits wide.
            if (next == 1 << width && width < 12)
                ++width;
        }
        const size_t count = length[code];
        int32_t walk = code;
        // The prefix chain gives the pixels last to first, so the string is filled back to front.
        for (size_t i = count; i-- > 0;) {
            string[i] = suffix[walk];
            walk = prefix[walk];
        }
        // Pixels past the end of the frame are dropped.
        for (size_t i = 0; i < count && !writer.Filled(); ++i)
            writer.Write(string[i]);
        previous = code;
    }
}

// Refuses a minimum code size outside 2..8, and a frame larger than its data could
// describe (one code gives at most 4096 pixels) before its bitmap is allocated.
void CheckFrameData(std::span<const uint8_t> data, int32_t width, int32_t height)
{
    const int32_t minimumCodeSize = data[0];
    if (minimumCodeSize < 2 || minimumCodeSize > 8)
        throw EAbort();
    // The payload can hold at most its bits divided by the narrowest code width, and each code
    // gives at most 4096 pixels. 10 bytes at minimum size 2 give 80 / 3 = 26 codes, so at most
    // 106496 pixels. A negative size counts as 0.
    const uint64_t maxCodes = uint64_t(PayloadSize(data.subspan(1))) * 8 / (minimumCodeSize + 1);
    if (uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) > maxCodes * MaxLzwCodes)
        throw EAbort();
}

TBitmap DecodeItem(const TGIFItem& item, bool interlaced)
{
    TBitmap bitmap;
    // An item without data, as a new or cleared frame has, decodes to an empty bitmap.
    if (item.Data.empty())
        return bitmap;
    if (item.Bits < 1 || item.Bits > 8)
        throw EAbort();
    CheckFrameData(item.Data, item.Width, item.Height);
    // 1 bit gives a 1-bit bitmap, 2 to 4 bits a 4-bit one, and 5 to 8 bits an 8-bit one.
    const TPixelFormat format = item.Bits == 1   ? TPixelFormat::pf1bit
                                : item.Bits <= 4 ? TPixelFormat::pf4bit
                                                 : TPixelFormat::pf8bit;
    if (!bitmap.SetSize(item.Width, item.Height, format))
        throw EAbort();
    // The palette covers every value the bitmap can hold: 3 bits give a 4-bit bitmap with 16
    // entries, 8 from the table and the rest grey.
    bitmap.Palette.assign(size_t(1) << bitmap.BitsPerPixel(), UnusedEntryColor);
    for (int32_t i = 0; i < item.ColorCount && i < 256; ++i)
        bitmap.Palette[static_cast<size_t>(i)] = GetRGB(&item.Colors[static_cast<size_t>(i) * 3]);
    GifLzwDecode(item.Data, bitmap, interlaced);
    return bitmap;
}

// --- Encoding -------------------------------------------------------------------------

// Packs codes least significant bit first into sub-blocks of 255 bytes.
class TCodeWriter
{
public:
    explicit TCodeWriter(std::vector<uint8_t>& out) : m_out(out) {}

    // The code must fit in width bits. Complete bytes are moved out at once, so fewer than 8 bits
    // are held between calls.
    void Write(int32_t code, int32_t width)
    {
        m_bits |= static_cast<uint32_t>(code) << m_bitCount;
        m_bitCount += width;
        while (m_bitCount >= 8) {
            Put(static_cast<uint8_t>(m_bits));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }

    void Finish()
    {
        // Leftover bits are written as a last byte whose high bits are zero, then the partial
        // block goes out with its length, then the terminator.
        if (m_bitCount > 0)
            Put(static_cast<uint8_t>(m_bits));
        if (!m_block.empty()) {
            m_out.push_back(static_cast<uint8_t>(m_block.size()));
            m_out.insert(m_out.end(), m_block.begin(), m_block.end());
        }
        m_out.push_back(0);
    }

private:
    void Put(uint8_t byte)
    {
        // A block goes out as soon as it holds 255 bytes, preceded by its length.
        m_block.push_back(byte);
        if (m_block.size() < 255)
            return;
        m_out.push_back(255);
        m_out.insert(m_out.end(), m_block.begin(), m_block.end());
        m_block.clear();
    }

    std::vector<uint8_t>& m_out;
    std::vector<uint8_t> m_block;
    uint32_t m_bits { 0 };
    int32_t m_bitCount { 0 };
};

// The strings met so far, found by hashing (prefix code, pixel).
class TStringTable
{
public:
    // Far more slots than codes: the encoder starts over before it has 4096 entries, so probing
    // always meets an empty slot.
    static constexpr int64_t Slots = 17777;

    TStringTable() : m_slots(Slots) {}

    void Clear() { std::fill(m_slots.begin(), m_slots.end(), TSlot {}); }

    // The slot of (prefix, pixel): the entry's own, or the empty one where it would go.
    size_t Find(int64_t hash, int32_t prefix, uint8_t pixel) const
    {
        // Linear probing: it walks from the hashed slot until it finds the entry or an empty slot,
        // marked by code -1.
        size_t slot = static_cast<size_t>(hash % Slots);
        while (m_slots[slot].Code >= 0 &&
               (m_slots[slot].Prefix != prefix || m_slots[slot].Pixel != pixel))
            slot = (slot + 1) % Slots;
        return slot;
    }

    int32_t Code(size_t slot) const { return m_slots[slot].Code; }
    void Set(size_t slot, int32_t prefix, uint8_t pixel, int32_t code)
    {
        // Codes and prefixes are below 4096, so they fit in 16 bits.
        m_slots[slot] = { static_cast<int16_t>(code), static_cast<int16_t>(prefix), pixel };
    }

private:
    struct TSlot
    {
        int16_t Code { -1 };
        int16_t Prefix { 0 };
        uint8_t Pixel { 0 };
    };
    std::vector<TSlot> m_slots;
};

// LZW encoding of the GIF kind: the minimum code size byte, the sub-blocks and the
// terminator. The table starts over before its codes run out.
std::vector<uint8_t> GifLzwEncode(const std::vector<uint8_t>& pixels, int32_t bits)
{
    // GIF needs a minimum code size of at least 2, so 1-bit pictures are coded as 2-bit. The
    // pixels must not be empty, because the first one is read unchecked.
    const int32_t minimumCodeSize = std::max(bits, 2);
    const int32_t clear = 1 << minimumCodeSize;
    const int32_t end = clear + 1;
    std::vector<uint8_t> data { static_cast<uint8_t>(minimumCodeSize) };
    TCodeWriter writer(data);
    TStringTable table;
    int32_t width = minimumCodeSize + 1;
    int32_t next = clear + 2;
    writer.Write(clear, width);

    int32_t string = pixels[0];
    // Hash of the current string, built from its pixels in order; a string met again gets the same
    // hash, and Find tells apart strings that share one by comparing prefix and pixel.
    int64_t hash = 301 * int64_t(pixels[0]) + 903;
    int64_t length = 1;
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint8_t pixel = pixels[i];
        ++length;
        const int64_t extended = (pixel + length + 4) * hash % TStringTable::Slots;
        const size_t slot = table.Find(extended, string, pixel);
        // The current string plus this pixel is known: it is kept and grown instead of being
        // written.
        if (table.Code(slot) >= 0) {
            string = table.Code(slot);
            hash = extended;
            continue;
        }
        // The longest known string is written, and the string plus this pixel is added as the next
        // code.
        writer.Write(string, width);
        table.Set(slot, string, pixel, next);
        const int32_t added = next++;
        // The decoder adds each entry one code later than the encoder, so it widens one entry
        // earlier. With minimum size 2, codes go out 3 bits wide while entries 6, 7 and 8 are
        // added, and 4 bits wide after 8.
        if (added == 1 << width) {
            ++width;
        } else if (added > MaxLzwCodes - 3) {
            writer.Write(clear, width);
            table.Clear();
            width = minimumCodeSize + 1;
            next = clear + 2;
        }
        // The new string starts with the pixel that did not match.
        string = pixel;
        hash = 301 * int64_t(pixel) + 903;
        length = 1;
    }
    writer.Write(string, width);
    // The decoder adds an entry for the last code before it reads the end code, and may
    // widen its codes for it.
    if (next == 1 << width && width < 12)
        ++width;
    writer.Write(end, width);
    writer.Finish();
    return data;
}

// A masked colour and how often it occurs, in the order first met.
struct TCountedColor
{
    uint32_t Color { 0 };
    uint32_t Count { 0 };
    int32_t Order { 0 };
};

// Counts masked colours in an open-addressed table; false when there are more than 2049.
bool CountMaskedColors(const TBitmap& bitmap, uint32_t mask, std::vector<int32_t>& slots,
                       std::vector<TCountedColor>& colors)
{
    // Open addressing with linear probing; 2049 colours fill less than half of the 5191 slots, so
    // probing always meets an empty slot.
    constexpr size_t Slots = 5191;
    slots.assign(Slots, -1);
    colors.clear();
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const uint32_t color = bitmap.Pixel(x, y) & mask;
            const uint32_t r = color >> 16 & 0xFF;
            const uint32_t g = color >> 8 & 0xFF;
            const uint32_t b = color & 0xFF;
            // The hash mixes the three channels, so any order of the same values lands in the same
            // slot and is told apart by the colour compare.
            size_t slot = static_cast<size_t>(uint64_t(r + g) * (b + g) * (r + b) % Slots);
            while (slots[slot] >= 0 && colors[static_cast<size_t>(slots[slot])].Color != color)
                slot = (slot + 1) % Slots;
            if (slots[slot] >= 0) {
                ++colors[static_cast<size_t>(slots[slot])].Count;
                continue;
            }
            // Meeting a 2050th distinct colour stops the count; the caller drops a channel bit and
            // counts again.
            if (colors.size() == 2049)
                return false;
            slots[slot] = static_cast<int32_t>(colors.size());
            // Order is the colour's index in colors, the same value the slot holds.
            colors.push_back({ color, 1, static_cast<int32_t>(colors.size()) });
        }
    }
    return true;
}

// A 24- or 32-bit picture as an 8-bit one: channels lose low bits in turn (blue, red,
// green) until at most 2049 colours remain; the 256 most frequent become the palette and
// the others take their nearest entry.
TBitmap QuantizeByHistogram(const TBitmap& bitmap)
{
    uint32_t redMask = 0xFF;
    uint32_t greenMask = 0xFF;
    uint32_t blueMask = 0xFF;
    std::vector<int32_t> slots;
    std::vector<TCountedColor> colors;
    while (!CountMaskedColors(bitmap, redMask << 16 | greenMask << 8 | blueMask, slots, colors)) {
        // Starting from equal masks, the first pass drops a blue bit, the next a red bit, the next
        // a green bit, and so on. Each step shifts a mask left within 8 bits, clearing one more
        // low bit. When every mask is 0 there is a single colour, so the loop ends.
        if (redMask < greenMask)
            greenMask = greenMask << 1 & 0xFF;
        else if (blueMask < redMask)
            redMask = redMask << 1 & 0xFF;
        else
            blueMask = blueMask << 1 & 0xFF;
    }
    const uint32_t mask = redMask << 16 | greenMask << 8 | blueMask;

    std::vector<TCountedColor> byCount = colors;
    // The sort is stable, so colours of equal count keep the order they were first met in.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.Count > b.Count; });
    TBitmap result;
    result.Palette.assign(256, UnusedEntryColor);
    const size_t chosen = std::min<size_t>(byCount.size(), 256);
    // Maps each counted colour, by its first-met index, to its palette entry.
    std::vector<uint8_t> indexOf(colors.size(), 0);
    for (size_t i = 0; i < chosen; ++i) {
        result.Palette[i] = byCount[i].Color;
        indexOf[static_cast<size_t>(byCount[i].Order)] = static_cast<uint8_t>(i);
    }
    for (size_t i = chosen; i < byCount.size(); ++i) {
        const uint32_t color = byCount[i].Color;
        int64_t bestDistance = std::numeric_limits<int64_t>::max();
        // Nearest is by squared RGB distance; the strict compare gives ties to the lower entry.
        for (size_t entry = 0; entry < chosen; ++entry) {
            const uint32_t other = result.Palette[entry];
            int64_t distance = 0;
            for (const int shift : { 0, 8, 16 }) {
                const int64_t d = int64_t(color >> shift & 0xFF) - int64_t(other >> shift & 0xFF);
                distance += d * d;
            }
            if (distance < bestDistance) {
                bestDistance = distance;
                indexOf[static_cast<size_t>(byCount[i].Order)] = static_cast<uint8_t>(entry);
            }
        }
    }

    result.SetSize(bitmap.Width(), bitmap.Height(), TPixelFormat::pf8bit);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = result.ScanLine(y);
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const uint32_t color = bitmap.Pixel(x, y) & mask;
            const uint32_t r = color >> 16 & 0xFF;
            const uint32_t g = color >> 8 & 0xFF;
            const uint32_t b = color & 0xFF;
            // The same hash and table size as in the count, so the search walks the same probe
            // chain. Every masked colour of the picture was counted in the last pass, so the loop
            // always finds it.
            size_t slot = static_cast<size_t>(uint64_t(r + g) * (b + g) * (r + b) % slots.size());
            while (colors[static_cast<size_t>(slots[slot])].Color != color)
                slot = (slot + 1) % slots.size();
            row[x] = indexOf[static_cast<size_t>(slots[slot])];
        }
    }
    return result;
}

// The pixels of a palette bitmap as indexes into a table of just the colours they use,
// in the order of their old indexes: a table cut to the colours' number then holds every
// pixel's colour.
struct TIndexedPixels
{
    std::vector<uint8_t> Pixels;
    std::vector<uint32_t> Table;
};

TIndexedPixels CompactIndexes(const TBitmap& bitmap)
{
    // Marks every palette index that some pixel uses.
    std::array<bool, 256> used {};
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            used[bitmap.PaletteIndex(x, y)] = true;
    }
    TIndexedPixels result;
    std::array<uint8_t, 256> remap {};
    // Used indexes keep their order: a picture using only indexes 3 and 200 gets a 2-entry table
    // and pixels 0 and 1.
    for (size_t index = 0; index < used.size(); ++index) {
        if (!used[index])
            continue;
        remap[index] = static_cast<uint8_t>(result.Table.size());
        // Only the low 24 bits are kept; an index past the palette's end gets black.
        result.Table.push_back(index < bitmap.Palette.size() ? bitmap.Palette[index] & 0xFFFFFF
                                                             : 0);
    }
    result.Pixels.reserve(static_cast<size_t>(bitmap.Width()) * bitmap.Height());
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            result.Pixels.push_back(remap[bitmap.PaletteIndex(x, y)]);
    }
    return result;
}

void WriteWord(TStream& stream, int32_t value)
{
    // Values are clamped to 0..65535 and written low byte first.
    const auto clamped = static_cast<uint16_t>(std::clamp(value, 0, MaxScreenSize));
    const uint8_t bytes[2] = { static_cast<uint8_t>(clamped), static_cast<uint8_t>(clamped >> 8) };
    stream.Write(bytes, 2);
}

void WriteByte(TStream& stream, uint8_t value)
{
    stream.Write(&value, 1);
}

void WriteBytes(TStream& stream, std::span<const uint8_t> bytes)
{
    if (!bytes.empty())
        stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Writes a colour table of 2^bits entries, zeros after the given ones.
void WriteColorTable(TStream& stream, const std::array<uint8_t, 768>& colors, int32_t count,
                     uint8_t bits)
{
    // A table of 3 << bits bytes, so 3 bits give 24 bytes; entries past the given count are zero
    // and colours past the table's size are dropped.
    std::vector<uint8_t> table(size_t(3) << bits, 0);
    std::copy_n(colors.begin(), std::min<size_t>(table.size(), size_t(count) * 3), table.begin());
    WriteBytes(stream, table);
}

// How far a frame reaches on the logical screen, whose sizes are 16-bit.
int32_t ScreenExtent(int32_t position, int32_t size)
{
    // The sum is taken in 64 bits so it cannot overflow before the clamp.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(position) + size, 0, MaxScreenSize));
}

bool SameColors(const TGIFItem& item, const TGIFData& global)
{
    // Only the bytes of the item's own colours are compared; the count is clamped so the compare
    // stays within the 768-byte arrays.
    const auto bytes = static_cast<ptrdiff_t>(std::clamp(item.ColorCount, 0, 256) * 3);
    return item.ColorCount == global.ColorCount &&
           std::equal(item.Colors.begin(), item.Colors.begin() + bytes, global.Colors.begin());
}

uint8_t BitsFor(int32_t count)
{
    // The smallest bit count from 1 to 8 whose table holds count entries: 0 to 2 give 1, 3 gives
    // 2, 200 gives 8, and anything over 256 still gives 8.
    uint8_t bits = 1;
    while (bits < 8 && 1 << bits < count)
        ++bits;
    return bits;
}

} // namespace

// --- TGIFFrame --------------------------------------------------------------------------

TGIFFrame::TGIFFrame(TGIFImage* image) : m_image(image), m_item(std::make_shared<TGIFItem>()) {}

void TGIFFrame::Assign(const TGIFFrame& source)
{
    if (&source == this)
        return;
    // The item is shared with the source, while the decoded bitmap is copied.
    m_item = source.m_item;
    Left = source.Left;
    Top = source.Top;
    Interlaced = source.Interlaced;
    m_bitmap = source.m_bitmap ? std::make_unique<TBitmap>(*source.m_bitmap) : nullptr;
    // A table that was global in another image is this image's frame's own.
    HasLocalTable = source.m_image == m_image ? source.HasLocalTable : true;
    // Frames of a detached frame have no image to update.
    if (m_image)
        m_image->UpdateScreenSize();
}

void TGIFFrame::Assign(const TBitmap& bitmap)
{
    if (bitmap.Empty()) {
        Clear();
        return;
    }
    // A fresh item has no data, so SaveToStream encodes this bitmap before writing.
    m_item = std::make_shared<TGIFItem>();
    m_bitmap = std::make_unique<TBitmap>(bitmap);
    if (m_image)
        m_image->UpdateScreenSize();
}

void TGIFFrame::Clear()
{
    // A frame with an empty item and no bitmap is skipped when saving and counts as empty.
    m_item = std::make_shared<TGIFItem>();
    m_bitmap.reset();
    if (m_image)
        m_image->UpdateScreenSize();
}

TBitmap& TGIFFrame::Bitmap()
{
    // Decoding may throw EAbort; the bitmap then stays unset and the next call tries again.
    if (!m_bitmap)
        m_bitmap = std::make_unique<TBitmap>(DecodeItem(*m_item, Interlaced));
    return *m_bitmap;
}

int32_t TGIFFrame::Width() const
{
    // A bitmap, once present, gives the size; before decoding, the item's stored size is used.
    return m_bitmap ? m_bitmap->Width() : m_item->Width;
}

int32_t TGIFFrame::Height() const
{
    return m_bitmap ? m_bitmap->Height() : m_item->Height;
}

// --- TGIFImage: reading -----------------------------------------------------------------

TGIFImage::TGIFImage() : m_data(std::make_shared<TGIFData>()) {}

TGIFImage::~TGIFImage() = default;

void TGIFImage::LoadFromStream(TStream& stream)
{
    // Reads everything left in the stream as one GIF.
    ReadImage(stream, stream.Remaining());
}

void TGIFImage::ReadData(TStream& stream)
{
    // The image is preceded by a 32-bit size read with GetLE32; a size larger than what the stream
    // has left aborts before anything is allocated.
    uint8_t count[4];
    stream.ReadExact(count, 4);
    const uint32_t size = GetLE32(count);
    if (size > stream.Remaining())
        throw EAbort();
    ReadImage(stream, size);
}

void TGIFImage::ReadImage(TStream& stream, int64_t count)
{
    // Clearing first means a failed load leaves an empty image rather than a mix of old and new
    // frames.
    Clear();
    if (count <= 0)
        return;
    // ReadExact takes a 32-bit count, so larger inputs are refused.
    if (count > std::numeric_limits<int32_t>::max())
        throw EAbort();
    try {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        stream.ReadExact(bytes.data(), static_cast<int32_t>(count));
        TByteReader reader(bytes);

        const auto signature = reader.Take(3);
        // The signature is compared without case, and the 3 version bytes after it are skipped
        // unchecked.
        if (std::toupper(signature[0]) != 'G' || std::toupper(signature[1]) != 'I' ||
            std::toupper(signature[2]) != 'F')
            throw EAbort();
        reader.Take(3);

        m_screenWidth = reader.Word();
        m_screenHeight = reader.Word();
        // Bit 7 marks a global table and the low 3 bits give its size; the 2 bytes skipped next
        // are the background index and the aspect ratio.
        const uint8_t flags = reader.Byte();
        reader.Take(2);
        m_data->Bits = static_cast<uint8_t>((flags & 7) + 1);
        if (flags & 0x80) {
            m_data->ColorCount = 1 << m_data->Bits;
            ReadColorTable(reader, m_data->ColorCount, m_data->Colors);
        }

        std::vector<TExtension> extensions;
        // A missing byte is read as the trailer, so data that ends between blocks loads without
        // error.
        uint8_t introducer = reader.ByteOr(';');
        while (introducer != 0 && introducer != ';') {
            // Extensions are collected and handed to the next frame; any left after the last frame
            // are dropped.
            while (introducer == '!') {
                extensions.push_back(ReadExtension(reader));
                introducer = reader.ByteOr(';');
            }
            // Anything other than an image descriptor after extensions ends the parse.
            if (introducer != ',')
                break;
            TGIFFrame& frame = *m_frames.emplace_back(std::make_unique<TGIFFrame>(this));
            frame.m_item = ReadFrame(reader, *m_data, m_screenWidth, m_screenHeight,
                                     std::move(extensions), frame);
            extensions.clear();
            // Zero bytes between blocks are skipped, and an unknown introducer becomes 0, which
            // ends the loop.
            do
                introducer = reader.ByteOr(';');
            while (introducer == 0);
            if (introducer != '!' && introducer != ',' && introducer != ';')
                introducer = 0;
        }

        // The first frame is decoded at once, so a load fails when that frame cannot be decoded;
        // later frames are decoded only when asked for.
        if (!m_frames.empty()) {
            m_currentFrame = 0;
            m_frames[0]->Bitmap();
        }
    } catch (const std::bad_alloc&) {
        Clear();
        // Running out of memory on a huge or hostile file is reported like any other bad file.
        throw EAbort();
    } catch (...) {
        Clear();
        throw;
    }
}

// --- TGIFImage: writing -----------------------------------------------------------------

void TGIFImage::EncodeFrame(TGIFFrame& frame)
{
    // Callers must only call this for a frame that has a bitmap.
    const TBitmap& bitmap = *frame.m_bitmap;
    if (bitmap.Width() > MaxScreenSize || bitmap.Height() > MaxScreenSize)
        throw EAbort();
    const bool indexed = bitmap.PixelFormat() == TPixelFormat::pf1bit ||
                         bitmap.PixelFormat() == TPixelFormat::pf4bit ||
                         bitmap.PixelFormat() == TPixelFormat::pf8bit;
    // Palette bitmaps keep their colours; any other format is first reduced to 256 colours.
    const TIndexedPixels pixels = CompactIndexes(indexed ? bitmap : QuantizeByHistogram(bitmap));

    auto item = std::make_shared<TGIFItem>();
    item->Width = bitmap.Width();
    item->Height = bitmap.Height();
    item->Bits = BitsFor(static_cast<int32_t>(pixels.Table.size()));
    // The count is rounded up to a power of two; colours past the used ones keep the array's prior
    // contents.
    item->ColorCount = 1 << item->Bits;
    for (size_t i = 0; i < pixels.Table.size(); ++i) {
        item->Colors[i * 3] = static_cast<uint8_t>(pixels.Table[i] >> 16);
        item->Colors[i * 3 + 1] = static_cast<uint8_t>(pixels.Table[i] >> 8);
        item->Colors[i * 3 + 2] = static_cast<uint8_t>(pixels.Table[i]);
    }
    item->Data = GifLzwEncode(pixels.Pixels, item->Bits);

    // When the image has no global table yet, this frame's table becomes the global one; otherwise
    // the frame gets its own table.
    frame.HasLocalTable = m_data->ColorCount != 0;
    if (!frame.HasLocalTable) {
        // Copies made by Assign share the data: they keep theirs.
        m_data = std::make_shared<TGIFData>(*m_data);
        m_data->Bits = item->Bits;
        m_data->ColorCount = item->ColorCount;
        m_data->Colors = item->Colors;
    }
    frame.m_item = std::move(item);
    // The screen only grows here, to hold the newly encoded frame.
    m_screenWidth = std::max(m_screenWidth, ScreenExtent(frame.Left, frame.Width()));
    m_screenHeight = std::max(m_screenHeight, ScreenExtent(frame.Top, frame.Height()));
}

void TGIFImage::SaveToStream(TStream& stream)
{
    try {
        for (const auto& frame : m_frames) {
            // Only frames with a bitmap but no data are encoded; frames that were loaded and not
            // changed keep their read data.
            if (frame->m_item->Data.empty() && frame->m_bitmap && !frame->m_bitmap->Empty())
                EncodeFrame(*frame);
        }
    } catch (const std::bad_alloc&) {
        throw EAbort();
    }

    WriteBytes(stream, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("GIF87a"), 6));
    // The screen size is computed from the frames that will be written, not taken from the stored
    // screen size.
    int32_t width = 0;
    int32_t height = 0;
    for (const auto& frame : m_frames) {
        if (frame->m_item->Data.empty())
            continue;
        width = std::max(width, ScreenExtent(frame->Left, frame->m_item->Width));
        height = std::max(height, ScreenExtent(frame->Top, frame->m_item->Height));
    }
    WriteWord(stream, width);
    WriteWord(stream, height);
    const TGIFData& global = *m_data;
    const uint8_t globalBits = BitsFor(global.ColorCount);
    // Bit 7 marks the global table, the table's bits minus 1 go in both the colour resolution
    // (bits 4 to 6) and the size (bits 0 to 2): 8 bits give 0x80 + 0x70 + 7 = 0xF7.
    WriteByte(stream, global.ColorCount == 0
                          ? 0
                          : static_cast<uint8_t>(0x80 + 16 * (globalBits - 1) + (globalBits - 1)));
    // Background colour index and aspect ratio, both 0.
    WriteByte(stream, 0);
    WriteByte(stream, 0);
    if (global.ColorCount != 0)
        WriteColorTable(stream, global.Colors, global.ColorCount, globalBits);

    for (const auto& frame : m_frames) {
        const TGIFItem& item = *frame->m_item;
        // A frame without picture has nothing to write.
        if (item.Data.empty())
            continue;
        WriteByte(stream, ',');
        WriteWord(stream, frame->Left);
        WriteWord(stream, frame->Top);
        WriteWord(stream, item.Width);
        WriteWord(stream, item.Height);
        // A frame whose colours differ from the global table (its transparent colour was
        // made white) takes its own, so that it shows as it did here.
        const bool localTable = frame->HasLocalTable || !SameColors(item, global);
        const uint8_t bits = BitsFor(item.ColorCount);
        uint8_t flags = localTable ? static_cast<uint8_t>(0x80 + bits - 1) : 0;
        // The interlace bit comes from the flags read with the frame, so interlaced data from a
        // file is written back in the order it was coded.
        if (item.Flags & 0x40)
            flags |= 0x40;
        WriteByte(stream, flags);
        if (localTable)
            WriteColorTable(stream, item.Colors, item.ColorCount, bits);
        // Only whole sub-blocks and a terminator: a reader would otherwise take what
        // follows for more of the frame.
        WriteBytes(stream, WholeSubBlocks(item.Data));
        WriteByte(stream, 0);
    }
    WriteByte(stream, ';');
}

// --- TGIFImage: frames and showing ------------------------------------------------------

int32_t TGIFImage::AddFrame(const TBitmap& bitmap)
{
    // The new frame becomes the current one before its bitmap is assigned.
    m_frames.push_back(std::make_unique<TGIFFrame>(this));
    m_currentFrame = FrameCount() - 1;
    m_frames.back()->Assign(bitmap);
    return m_currentFrame;
}

void TGIFImage::Clear()
{
    // A new data object, not a reset one, so images that share the old one through Assign keep it.
    m_data = std::make_shared<TGIFData>();
    m_frames.clear();
    m_currentFrame = -1;
    m_screenWidth = 0;
    m_screenHeight = 0;
}

void TGIFImage::Assign(const TGIFImage& source)
{
    if (&source == this)
        return;
    // Global data and frame items are shared with the source; decoded bitmaps are copied.
    m_data = source.m_data;
    m_frames.clear();
    for (const auto& sourceFrame : source.m_frames) {
        auto frame = std::make_unique<TGIFFrame>(this);
        frame->m_item = sourceFrame->m_item;
        if (sourceFrame->m_bitmap)
            frame->m_bitmap = std::make_unique<TBitmap>(*sourceFrame->m_bitmap);
        frame->Left = sourceFrame->Left;
        frame->Top = sourceFrame->Top;
        frame->Interlaced = sourceFrame->Interlaced;
        frame->HasLocalTable = sourceFrame->HasLocalTable;
        m_frames.push_back(std::move(frame));
    }
    m_screenWidth = source.m_screenWidth;
    m_screenHeight = source.m_screenHeight;
    m_currentFrame = source.m_currentFrame;
}

void TGIFImage::Assign(const TBitmap& bitmap)
{
    Clear();
    AddFrame(bitmap);
}

TGIFFrame* TGIFImage::ShownFrame() const
{
    if (m_frames.empty())
        return nullptr;
    const bool inRange = m_currentFrame >= 0 && m_currentFrame < FrameCount();
    // An out-of-range current frame falls back to the first frame.
    return m_frames[inRange ? static_cast<size_t>(m_currentFrame) : 0].get();
}

void TGIFImage::AssignTo(TBitmap& destination)
{
    if (Empty()) {
        destination = TBitmap();
        return;
    }
    // Copies the shown frame's decoded bitmap; decoding may throw.
    destination = ShownFrame()->Bitmap();
}

TBitmap& TGIFImage::GetFrameBitmap()
{
    // A frame is added first so that a reference to a bitmap can always be returned.
    if (m_frames.empty())
        AddFrame(TBitmap());
    return ShownFrame()->Bitmap();
}

void TGIFImage::Draw(TDeviceContext& dc, const TPixelRect& rect)
{
    // Unlike ShownFrame, an out-of-range current frame draws nothing instead of falling back.
    if (m_currentFrame < 0 || m_currentFrame >= FrameCount())
        return;
    try {
        const TBitmap& bitmap = Frame(m_currentFrame).Bitmap();
        if (!bitmap.Empty())
            dc.DrawBitmap(rect, bitmap);
    } catch (const EAbort&) {
        // A frame that cannot be decoded shows nothing.
    }
}

bool TGIFImage::Empty() const
{
    const TGIFFrame* frame = ShownFrame();
    if (!frame)
        return true;
    const bool hasBitmap = frame->m_bitmap && !frame->m_bitmap->Empty();
    // A frame counts as empty only when it has neither a non-empty bitmap nor data.
    return !hasBitmap && frame->m_item->Data.empty();
}

int32_t TGIFImage::Width() const
{
    if (Empty() || m_currentFrame < 0 || m_currentFrame >= FrameCount())
        return 0;
    // Does not decode: before decoding, the size stored with the frame's data is used.
    return Frame(m_currentFrame).Width();
}

int32_t TGIFImage::Height() const
{
    if (Empty() || m_currentFrame < 0 || m_currentFrame >= FrameCount())
        return 0;
    return Frame(m_currentFrame).Height();
}

std::vector<uint32_t> TGIFImage::Palette()
{
    if (m_frames.empty())
        return {};
    // Asking for the palette decodes the shown frame if it is not decoded yet.
    return GetFrameBitmap().Palette;
}

void TGIFImage::UpdateScreenSize()
{
    int32_t width = 0;
    int32_t height = 0;
    // Unlike SaveToStream, frames without data also count here.
    for (const auto& frame : m_frames) {
        width = std::max(width, ScreenExtent(frame->Left, frame->Width()));
        height = std::max(height, ScreenExtent(frame->Top, frame->Height()));
    }
    m_screenWidth = width;
    m_screenHeight = height;
}
