/*
 * Decodes CCITT Modified Huffman, T.4 and T.6 data from one strip or tile into packed bilevel
 * rows, with 1 for white. TFaxBits gives bit access over a copy of the data, always most
 * significant bit first, and TRunTable turns run-length codes into pixel counts. TFaxRowDecoder
 * reads each row either one-dimensionally, as alternating white and black runs, or
 * two-dimensionally, against the previous row's changing elements. It records the colour changes
 * in TChanges, renders them into the caller's row, and keeps them as the reference row for the
 * next call. Because that reference carries over between calls, rows must be read in order from
 * the start of the strip.
 */
#include "imaging/TiffFax.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// One code table entry: the run length it stands for and its bits as a string of '0' and '1'
// characters, leftmost bit first.
struct TRunCode
{
    int16_t Run;
    const char* Bits;
};

// Entries below 64 are terminating codes, which end a run. The others are make-up codes, whose run
// is added to the codes that follow (see ReadRun).
constexpr TRunCode WhiteCodes[] = {
    { 0, "00110101" },     { 1, "000111" },       { 2, "0111" },         { 3, "1000" },
    { 4, "1011" },         { 5, "1100" },         { 6, "1110" },         { 7, "1111" },
    { 8, "10011" },        { 9, "10100" },        { 10, "00111" },       { 11, "01000" },
    { 12, "001000" },      { 13, "000011" },      { 14, "110100" },      { 15, "110101" },
    { 16, "101010" },      { 17, "101011" },      { 18, "0100111" },     { 19, "0001100" },
    { 20, "0001000" },     { 21, "0010111" },     { 22, "0000011" },     { 23, "0000100" },
    { 24, "0101000" },     { 25, "0101011" },     { 26, "0010011" },     { 27, "0100100" },
    { 28, "0011000" },     { 29, "00000010" },    { 30, "00000011" },    { 31, "00011010" },
    { 32, "00011011" },    { 33, "00010010" },    { 34, "00010011" },    { 35, "00010100" },
    { 36, "00010101" },    { 37, "00010110" },    { 38, "00010111" },    { 39, "00101000" },
    { 40, "00101001" },    { 41, "00101010" },    { 42, "00101011" },    { 43, "00101100" },
    { 44, "00101101" },    { 45, "00000100" },    { 46, "00000101" },    { 47, "00001010" },
    { 48, "00001011" },    { 49, "01010010" },    { 50, "01010011" },    { 51, "01010100" },
    { 52, "01010101" },    { 53, "00100100" },    { 54, "00100101" },    { 55, "01011000" },
    { 56, "01011001" },    { 57, "01011010" },    { 58, "01011011" },    { 59, "01001010" },
    { 60, "01001011" },    { 61, "00110010" },    { 62, "00110011" },    { 63, "00110100" },
    { 64, "11011" },       { 128, "10010" },      { 192, "010111" },     { 256, "0110111" },
    { 320, "00110110" },   { 384, "00110111" },   { 448, "01100100" },   { 512, "01100101" },
    { 576, "01101000" },   { 640, "01100111" },   { 704, "011001100" },  { 768, "011001101" },
    { 832, "011010010" },  { 896, "011010011" },  { 960, "011010100" },  { 1024, "011010101" },
    { 1088, "011010110" }, { 1152, "011010111" }, { 1216, "011011000" }, { 1280, "011011001" },
    { 1344, "011011010" }, { 1408, "011011011" }, { 1472, "010011000" }, { 1536, "010011001" },
    { 1600, "010011010" }, { 1664, "011000" },    { 1728, "010011011" },
};

// Read the same way as the white codes. ReadRun tries lengths from 2 bits up, so no entry here may
// be shorter than two bits.
constexpr TRunCode BlackCodes[] = {
    { 0, "0000110111" },
    { 1, "010" },
    { 2, "11" },
    { 3, "10" },
    { 4, "011" },
    { 5, "0011" },
    { 6, "0010" },
    { 7, "00011" },
    { 8, "000101" },
    { 9, "000100" },
    { 10, "0000100" },
    { 11, "0000101" },
    { 12, "0000111" },
    { 13, "00000100" },
    { 14, "00000111" },
    { 15, "000011000" },
    { 16, "0000010111" },
    { 17, "0000011000" },
    { 18, "0000001000" },
    { 19, "00001100111" },
    { 20, "00001101000" },
    { 21, "00001101100" },
    { 22, "00000110111" },
    { 23, "00000101000" },
    { 24, "00000010111" },
    { 25, "00000011000" },
    { 26, "000011001010" },
    { 27, "000011001011" },
    { 28, "000011001100" },
    { 29, "000011001101" },
    { 30, "000001101000" },
    { 31, "000001101001" },
    { 32, "000001101010" },
    { 33, "000001101011" },
    { 34, "000011010010" },
    { 35, "000011010011" },
    { 36, "000011010100" },
    { 37, "000011010101" },
    { 38, "000011010110" },
    { 39, "000011010111" },
    { 40, "000001101100" },
    { 41, "000001101101" },
    { 42, "000011011010" },
    { 43, "000011011011" },
    { 44, "000001010100" },
    { 45, "000001010101" },
    { 46, "000001010110" },
    { 47, "000001010111" },
    { 48, "000001100100" },
    { 49, "000001100101" },
    { 50, "000001010010" },
    { 51, "000001010011" },
    { 52, "000000100100" },
    { 53, "000000110111" },
    { 54, "000000111000" },
    { 55, "000000100111" },
    { 56, "000000101000" },
    { 57, "000001011000" },
    { 58, "000001011001" },
    { 59, "000000101011" },
    { 60, "000000101100" },
    { 61, "000001011010" },
    { 62, "000001100110" },
    { 63, "000001100111" },
    { 64, "0000001111" },
    { 128, "000011001000" },
    { 192, "000011001001" },
    { 256, "000001011011" },
    { 320, "000000110011" },
    { 384, "000000110100" },
    { 448, "000000110101" },
    { 512, "0000001101100" },
    { 576, "0000001101101" },
    { 640, "0000001001010" },
    { 704, "0000001001011" },
    { 768, "0000001001100" },
    { 832, "0000001001101" },
    { 896, "0000001110010" },
    { 960, "0000001110011" },
    { 1024, "0000001110100" },
    { 1088, "0000001110101" },
    { 1152, "0000001110110" },
    { 1216, "0000001110111" },
    { 1280, "0000001010010" },
    { 1344, "0000001010011" },
    { 1408, "0000001010100" },
    { 1472, "0000001010101" },
    { 1536, "0000001011010" },
    { 1600, "0000001011011" },
    { 1664, "0000001100100" },
    { 1728, "0000001100101" },
};

// Make-up codes of long runs, shared by both colours.
constexpr TRunCode ExtendedMakeUpCodes[] = {
    { 1792, "00000001000" },  { 1856, "00000001100" },  { 1920, "00000001101" },
    { 1984, "000000010010" }, { 2048, "000000010011" }, { 2112, "000000010100" },
    { 2176, "000000010101" }, { 2240, "000000010110" }, { 2304, "000000010111" },
    { 2368, "000000011100" }, { 2432, "000000011101" }, { 2496, "000000011110" },
    { 2560, "000000011111" },
};

// The longest code length the lookup handles: it sizes TRunTable's array and bounds ReadRun's
// search.
constexpr int MaxCodeLength = 13;
// An EOL is eleven zeros and a one; fewer zeros never start a valid code.
constexpr int EolZeros = 11;

// Runs by code, indexed by (1 << length) | code so that codes of different lengths
// never collide; -1 where no code ends.
class TRunTable
{
public:
    // Each colour's table holds its own codes plus the shared extended make-up codes.
    TRunTable(std::span<const TRunCode> codes)
    {
        // Filling with -1 first makes any length and bits pair that ends no code read as "no run
        // yet", so ReadRun goes on to the next length.
        m_runs.fill(-1);
        Add(codes);
        Add(ExtendedMakeUpCodes);
    }
    // length must be at most MaxCodeLength and code must have no bits above length; Peek(length)
    // gives exactly that.
    int Run(int length, uint32_t code) const { return m_runs[(1u << length) | code]; }

private:
    void Add(std::span<const TRunCode> codes)
    {
        for (const TRunCode& entry : codes) {
            // The string's length is the code length, and its characters are folded into an
            // integer, most significant first.
            const int length = static_cast<int>(std::strlen(entry.Bits));
            uint32_t code = 0;
            for (int i = 0; i < length; ++i)
                code = code << 1 | uint32_t(entry.Bits[i] == '1');
            // The leading 1 marks the length: a 3-bit code 101 lands at 8 | 5 = 13 and a 4-bit
            // code 0101 at 16 | 5 = 21, so codes that differ only in leading zeros stay apart.
            m_runs[(1u << length) | code] = entry.Run;
        }
    }

    // 1 << 14 entries cover every index up to (1 << 13) | 0x1FFF.
    std::array<int16_t, 1 << (MaxCodeLength + 1)> m_runs {};
};

// Both tables are built once, on first use; function-local statics are initialised thread-safely
// in C++11 and later.
const TRunTable& RunTable(bool black)
{
    static const TRunTable white(WhiteCodes);
    static const TRunTable blackTable(BlackCodes);
    return black ? blackTable : white;
}

// Bytes stored least significant bit first are reversed once, up front, so the rest of the decoder
// never deals with the fill order.
class TFaxBits
{
public:
    TFaxBits(std::span<const uint8_t> data, bool lsbFirst) : m_data(data.begin(), data.end())
    {
        if (lsbFirst) {
            for (uint8_t& byte : m_data)
                byte = ReverseBits(byte);
        }
    }

    // Bits not yet consumed. Callers check it before Skip so that the position never passes the
    // end.
    size_t Left() const { return m_data.size() * 8 - m_position; }
    // The next count bits, zeros past the end.
    uint32_t Peek(int count) const
    {
        uint32_t bits = 0;
        for (int i = 0; i < count; ++i) {
            const size_t at = m_position + size_t(i);
            // Past the data each bit reads as 0, so a code that needs bits beyond the end has to
            // be refused with Left().
            const uint32_t bit = at / 8 < m_data.size() ? (m_data[at / 8] >> (7 - at % 8)) & 1 : 0;
            bits = bits << 1 | bit;
        }
        return bits;
    }
    void Skip(size_t count) { m_position += count; }
    int Read()
    {
        const int bit = static_cast<int>(Peek(1));
        Skip(1);
        return bit;
    }
    // Rounds up to a whole byte: position 9 goes to 16, and 16 stays 16.
    void AlignToByte() { m_position = (m_position + 7) / 8 * 8; }
    // Zeros from the position, up to the first one bit or the end of the data.
    size_t CountZeros() const
    {
        size_t at = m_position;
        while (at / 8 < m_data.size() && ((m_data[at / 8] >> (7 - at % 8)) & 1) == 0)
            ++at;
        return at - m_position;
    }
    // An EOL (with any fill zeros before it) starts at the position.
    bool AtEol() const
    {
        const size_t zeros = CountZeros();
        // A 1 must follow within the data: a run of zeros that reaches the end of the strip is
        // fill, not an EOL.
        return zeros >= EolZeros && zeros < Left();
    }
    // Steps past the zeros and the one bit that closes them.
    void SkipEol() { Skip(CountZeros() + 1); }

private:
    // Swaps the nibbles, then the bit pairs, then neighbouring bits: 0b00000001 becomes
    // 0b00010000, then 0b01000000, then 0b10000000.
    static uint8_t ReverseBits(uint8_t byte)
    {
        byte = static_cast<uint8_t>((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
        byte = static_cast<uint8_t>((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
        return static_cast<uint8_t>((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
    }

    std::vector<uint8_t> m_data;
    size_t m_position { 0 };
};

// The two-dimensional coding modes that ReadMode can return; Invalid means a bit pattern that
// matches no mode code.
enum class TMode : uint8_t
{
    Pass,
    Horizontal,
    Vertical,
    Uncompressed,
    Invalid,
};

// The changing elements of a row: the positions where the colour toggles, strictly
// increasing, the first a change from white to black.
class TChanges
{
public:
    void Clear() { m_positions.clear(); }
    // Adds a toggle; a second toggle at the same place cancels the first.
    bool Toggle(int32_t position)
    {
        // A position left of the last one is rejected, which keeps the list strictly increasing.
        // An equal position comes from a zero-length run: toggles at 5 and again at 5 leave no
        // change at all.
        if (!m_positions.empty() && m_positions.back() >= position) {
            if (m_positions.back() != position)
                return false;
            m_positions.pop_back();
            return true;
        }
        m_positions.push_back(position);
        return true;
    }
    const std::vector<int32_t>& Positions() const { return m_positions; }

private:
    std::vector<int32_t> m_positions;
};

// A new decoder starts against a white reference row; each later row is decoded against the one
// before it.
class TFaxRowDecoder : public TTiffRowDecoder
{
public:
    // m_reference always ends with three copies of Width, so FindB1 and the b2 read right after it
    // stay inside the vector.
    TFaxRowDecoder(std::span<const uint8_t> data, const TFaxOptions& options)
        : m_bits(data, options.LsbFirst), m_options(options)
    {
        // Every strip starts against an all-white reference row.
        m_reference.assign(3, options.Width);
    }

    bool ReadRow(std::span<uint8_t> row) override
    {
        // Each Modified Huffman row starts at a byte boundary, so every row after the first skips
        // the fill bits left by the row before.
        if (m_options.Coding == TFaxCoding::ModifiedHuffman && m_rowsRead > 0)
            m_bits.AlignToByte();
        ++m_rowsRead;
        // T.6 rows are always two-dimensional and Modified Huffman rows always one-dimensional. A
        // two-dimensional T.4 row is read two-dimensionally unless an EOL tag bit says otherwise.
        bool oneDimensional = m_options.Coding != TFaxCoding::T6;
        if (m_options.Coding == TFaxCoding::T4 && m_options.TwoDimensional)
            oneDimensional = false;
        // Skips any number of EOLs in a row, along with their fill. In a two-dimensional T.4
        // stream, the bit after each EOL chooses the coding of the row, with 1 meaning
        // one-dimensional.
        while (m_bits.AtEol()) {
            m_bits.SkipEol();
            if (m_options.Coding == TFaxCoding::T4 && m_options.TwoDimensional) {
                if (m_bits.Left() == 0)
                    return false;
                oneDimensional = m_bits.Read() == 1;
            }
        }
        m_row.Clear();
        if (!(oneDimensional ? DecodeOneDimensional() : DecodeTwoDimensional()))
            return false;
        Render(row);
        const std::vector<int32_t>& positions = m_row.Positions();
        // The decoded row becomes the reference for the next call, followed by its three Width
        // sentinels.
        m_reference.assign(positions.begin(), positions.end());
        m_reference.insert(m_reference.end(), 3, m_options.Width);
        return true;
    }

private:
    // Reads make-up codes and one terminating code of a colour; -1 for a bad code.
    int32_t ReadRun(bool black)
    {
        const TRunTable& table = RunTable(black);
        int32_t total = 0;
        for (;;) {
            int run = -1;
            int length = 2;
            // Tries code lengths from 2 bits up and takes the shortest length at which the peeked
            // bits form a code of this colour.
            for (; length <= MaxCodeLength && run < 0; ++length)
                run = table.Run(length, m_bits.Peek(length));
            // The loop's last ++ overshoots by one, so this restores the length that matched, or
            // 13 when none did.
            --length;
            // A match that needs bits past the end relied on Peek's zero padding, so it is
            // refused.
            if (run < 0 || size_t(length) > m_bits.Left())
                return -1;
            m_bits.Skip(size_t(length));
            total += run;
            // Make-up codes could add up to more than the row; stopping at Width keeps the total
            // and every later position in range.
            if (total > m_options.Width)
                return -1;
            // Runs of 64 and above are make-up codes and need another code after them: a run of
            // 200 comes as a make-up of 192 followed by a terminating 8.
            if (run < 64)
                return total;
        }
    }

    bool DecodeOneDimensional()
    {
        int32_t position = 0;
        bool black = false;
        // Runs alternate, starting with white; a first white run of 0 lets a row begin with black.
        while (position < m_options.Width) {
            if (m_bits.AtEol()) {
                // The row ends early in its current colour; a two-dimensional stream
                // needs the EOL to choose the coding of the next row.
                if (!(m_options.Coding == TFaxCoding::T4 && m_options.TwoDimensional))
                    m_bits.SkipEol();
                return true;
            }
            const int32_t run = ReadRun(black);
            if (run < 0)
                return false;
            position += run;
            if (position > m_options.Width)
                return false;
            // A run that ends exactly at Width records no change, because the row simply ends
            // there.
            if (position < m_options.Width && !m_row.Toggle(position))
                return false;
            black = !black;
        }
        return true;
    }

    TMode ReadMode()
    {
        if (m_bits.Left() == 0)
            return TMode::Invalid;
        // A single 1 bit is vertical mode with offset 0, which puts a1 directly under b1.
        if (m_bits.Peek(1) == 1) {
            m_bits.Skip(1);
            m_offset = 0;
            return TMode::Vertical;
        }
        struct TModeCode
        {
            int Length;
            uint32_t Code;
            TMode Mode;
            int Offset;
        };
        static constexpr TModeCode codes[] = {
            { 3, 0b011, TMode::Vertical, 1 },
            { 3, 0b010, TMode::Vertical, -1 },
            { 3, 0b001, TMode::Horizontal, 0 },
            { 4, 0b0001, TMode::Pass, 0 },
            { 6, 0b000011, TMode::Vertical, 2 },
            { 6, 0b000010, TMode::Vertical, -2 },
            { 7, 0b0000011, TMode::Vertical, 3 },
            { 7, 0b0000010, TMode::Vertical, -3 },
            { 10, 0b0000001111, TMode::Uncompressed, 0 },
        };
        // The Left() check keeps a matched code entirely within the data.
        for (const TModeCode& code : codes) {
            if (m_bits.Peek(code.Length) == code.Code && size_t(code.Length) <= m_bits.Left()) {
                m_bits.Skip(size_t(code.Length));
                // m_offset carries the vertical offset over to DecodeTwoDimensional; the other
                // modes set it to 0.
                m_offset = code.Offset;
                return code.Mode;
            }
        }
        return TMode::Invalid;
    }

    // The first changing element of the reference row right of a0 whose colour is the
    // opposite of a0's; the sentinels at the end guarantee one.
    size_t FindB1(int32_t a0, bool black)
    {
        // The index is kept between calls within a row and is stepped back when earlier searches
        // have passed elements that now lie right of a0. Example: for a reference of 3, 8, 10 with
        // a0 = 5 on white, the search gives index 2 (10, even). If a0 then becomes 7 on black, it
        // steps back to index 1 and returns 8.
        size_t& index = m_referenceIndex;
        while (index > 0 && m_reference[index - 1] > a0)
            --index;
        // Even indexes are changes to black and odd ones changes to white, because the list starts
        // with a change from white to black. So b1 has an even index when a0 is white.
        const size_t parity = black ? 1 : 0;
        while (m_reference[index] <= a0 || index % 2 != parity)
            ++index;
        return index;
    }

    bool DecodeTwoDimensional()
    {
        const int32_t width = m_options.Width;
        // a0 starts just left of the row, at -1, so that a changing element at 0 still counts as
        // right of it; start clamps a0 to 0 for run arithmetic.
        int32_t a0 = -1;
        bool black = false;
        m_referenceIndex = 0;
        while (a0 < width) {
            // An EOL inside the row ends it in its current colour and starts the next.
            if (m_bits.AtEol())
                return true;
            const TMode mode = ReadMode();
            const int32_t start = std::max(a0, 0);
            if (mode == TMode::Invalid)
                return false;
            if (mode == TMode::Uncompressed) {
                if (!DecodeUncompressed(a0, black))
                    return false;
                continue;
            }
            const size_t b1Index = FindB1(a0, black);
            const int32_t b1 = m_reference[b1Index];
            const int32_t b2 = m_reference[b1Index + 1];
            // Pass mode moves a0 under b2 with no change of colour and no new changing element.
            if (mode == TMode::Pass) {
                a0 = b2;
                continue;
            }
            // Horizontal mode gives two runs, measured from a0: one in a0's colour, then one in
            // the other colour, so the colour after both is unchanged. For example, a0 = 10 with
            // runs of 4 and 6 records changes at 14 and 20 and leaves a0 = 20.
            if (mode == TMode::Horizontal) {
                const int32_t first = ReadRun(black);
                const int32_t second = first < 0 ? -1 : ReadRun(!black);
                if (second < 0)
                    return false;
                const int32_t a1 = start + first;
                const int32_t a2 = a1 + second;
                if (a2 > width || !ToggleBelow(a1) || !ToggleBelow(a2))
                    return false;
                a0 = a2;
                continue;
            }
            // Vertical modes put a1 at b1 plus an offset of up to three either way; a1 may not
            // fall left of a0 or past the row.
            const int32_t a1 = b1 + m_offset;
            if (a1 < start || a1 > width || !ToggleBelow(a1))
                return false;
            a0 = a1;
            black = !black;
        }
        return true;
    }

    bool ToggleBelow(int32_t position)
    {
        // Changes at or past Width are dropped without error: a run that ends at the row's edge
        // needs no entry, and Render paints the last colour to the end anyway.
        return position >= m_options.Width || m_row.Toggle(position);
    }

    // The uncompressed-mode extension: pixels coded bit by bit until an exit code, which
    // gives the colour of the run that follows.
    bool DecodeUncompressed(int32_t& a0, bool& black)
    {
        // Each code is a count of zeros closed by a one. Zero to four zeros mean that many white
        // pixels and then one black; five zeros mean five white pixels. Six to ten zeros are an
        // exit with zeros - 6 white pixels, followed by a tag bit. For example, 001 gives two
        // white pixels and a black one.
        int32_t position = std::max(a0, 0);
        // emit adds the white pixels and optionally one black pixel at position, records a change
        // only where the colour really switches, and fails once the row is overrun.
        const auto emit = [&](int32_t whites, bool thenBlack) {
            if (whites > 0 && black) {
                if (!ToggleBelow(position))
                    return false;
                black = false;
            }
            position += whites;
            if (thenBlack) {
                if (!black && !ToggleBelow(position))
                    return false;
                black = true;
                ++position;
            }
            return position <= m_options.Width;
        };
        for (;;) {
            const size_t zeros = m_bits.CountZeros();
            // No uncompressed code has more than ten zeros, and zeros that reach the end leave no
            // one bit to close the code.
            if (zeros >= m_bits.Left() || zeros > 10)
                return false;
            m_bits.Skip(zeros + 1);
            if (zeros <= 4) {
                if (!emit(static_cast<int32_t>(zeros), true))
                    return false;
                continue;
            }
            if (zeros == 5) {
                if (!emit(5, false))
                    return false;
                continue;
            }
            if (!emit(static_cast<int32_t>(zeros) - 6, false) || m_bits.Left() == 0)
                return false;
            const bool nextBlack = m_bits.Read() == 1;
            if (nextBlack != black && !ToggleBelow(position))
                return false;
            black = nextBlack;
            // a0 ends on the first pixel after the uncompressed ones, and black is the colour that
            // the tag bit gave.
            a0 = position;
            return true;
        }
    }

    // Starts with every bit set to white, then clears the bits from each change to black up to the
    // next change, or up to Width when the row ends black. Bits past Width in the last byte stay
    // 1. Example: changes at 3 and 5 on a width of 8 give 0b11100111.
    void Render(std::span<uint8_t> row) const
    {
        std::fill(row.begin(), row.end(), uint8_t(0xFF));
        const std::vector<int32_t>& positions = m_row.Positions();
        for (size_t i = 0; i < positions.size(); i += 2) {
            const int32_t end = i + 1 < positions.size() ? positions[i + 1] : m_options.Width;
            for (int32_t x = positions[i]; x < end; ++x)
                row[size_t(x) / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
        }
    }

    TFaxBits m_bits;
    TFaxOptions m_options;
    TChanges m_row;
    // The previous row's changing elements plus three Width sentinels; the first row uses only the
    // sentinels.
    std::vector<int32_t> m_reference;
    // Where FindB1 resumes within the current row; reset at the start of each two-dimensional row.
    size_t m_referenceIndex { 0 };
    int m_offset { 0 };
    // Only compared against 0, to tell the first Modified Huffman row from the ones that need byte
    // alignment.
    int32_t m_rowsRead { 0 };
};

} // namespace

std::unique_ptr<TTiffRowDecoder> MakeFaxRowDecoder(std::span<const uint8_t> data,
                                                   const TFaxOptions& options)
{
    // TFaxBits copies data, so the span need not outlive this call.
    return std::make_unique<TFaxRowDecoder>(data, options);
}
