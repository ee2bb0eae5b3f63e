/*
 * Reads a WMF or EMF whole into memory, tells the two apart by the EMF header record's type and
 * signature, and walks every record to check its size. ParseWmf reads the optional placeable
 * header, the 18-byte header and the first window records; ParseEmf reads the header record's
 * rectangles and reference device. Both leave the size in 0.01 mm, which Width and Height turn
 * into pixels at 96 per inch. Loading fills a separate object and moves it into this one only
 * after parsing succeeds, so a throw leaves the old picture in place.
 */
#include "imaging/Metafile.h"

#include "foundation/Abort.h"
#include "foundation/Stream.h"
#include "foundation/ByteOrder.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace {

// The first four bytes of a placeable WMF, read little-endian.
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr size_t PlaceableHeaderSize = 22;
constexpr size_t WmfHeaderSize = 18;
constexpr size_t WmfRecordHeaderSize = 6;
constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"
constexpr size_t EmfHeaderMinSize = 88;
// EMF record types: the header record that must come first, and the end-of-file record that stops
// the walk.
constexpr uint32_t EmrHeader = 1;
constexpr uint32_t EmrEof = 14;

constexpr uint16_t MetaSetMapMode = 0x0103;
constexpr uint16_t MetaSetWindowOrg = 0x020B;
constexpr uint16_t MetaSetWindowExt = 0x020C;

uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return GetLE16(b.data() + at);
}
int16_t I16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int16_t>(U16(b, at));
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return GetLE32(b.data() + at);
}
int32_t I32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(U32(b, at));
}

// Negative values become 0 and values above INT32_MAX become INT32_MAX, so sizes are never
// negative.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// Logical units per inch of a fixed mapping mode; the others count pixels.
int32_t UnitsPerInchOfMapMode(uint16_t mapMode)
{
    switch (mapMode) {
    case 2: // 0.1 mm
        return 254;
    case 3: // 0.01 mm
        return 2540;
    case 4: // 0.01 inch
        return 100;
    case 5: // 0.001 inch
        return 1000;
    case 6: // twips
        return 1440;
    default:
        return 96;
    }
}

} // namespace

void TMetafile::LoadFromStream(TStream& stream)
{
    const int64_t remaining = stream.Remaining();
    // Checked before allocating; MaxBytes also keeps the count within the int32 that ReadExact
    // takes.
    if (remaining <= 0 || remaining > MaxBytes)
        throw EAbort();
    TMetafile loaded;
    try {
        loaded.m_bytes.resize(static_cast<size_t>(remaining));
    } catch (const std::bad_alloc&) {
        throw EAbort();
    }
    stream.ReadExact(loaded.m_bytes.data(), static_cast<int32_t>(remaining));
    // An EMF begins with record type 1 and has its signature at byte 40, so at least 44 bytes are
    // needed to test it; anything else goes to ParseWmf, which throws on an unknown header.
    if (loaded.m_bytes.size() >= 4 + 40 && U32(loaded.m_bytes, 0) == EmrHeader &&
        U32(loaded.m_bytes, 40) == EmfSignature)
        loaded.ParseEmf();
    else
        loaded.ParseWmf();
    *this = std::move(loaded);
}

void TMetafile::SaveToStream(TStream& stream) const
{
    size_t written = 0;
    while (written < m_bytes.size()) {
        // Write takes an int32 count, so the bytes go out in pieces of at most INT32_MAX.
        const auto count = static_cast<int32_t>(
            std::min<size_t>(m_bytes.size() - written, std::numeric_limits<int32_t>::max()));
        stream.Write(m_bytes.data() + written, count);
        written += static_cast<size_t>(count);
    }
}

int32_t TMetafile::Width() const
{
    // Rounds 0.01 mm to the nearest pixel: one inch, 2540, gives (243840 + 1270) / 2540 = 96.
    return ClampToInt32((static_cast<int64_t>(m_mmWidth) * 96 + 1270) / 2540);
}

int32_t TMetafile::Height() const
{
    return ClampToInt32((static_cast<int64_t>(m_mmHeight) * 96 + 1270) / 2540);
}

void TMetafile::ParseWmf()
{
    const std::vector<uint8_t>& b = m_bytes;
    size_t header = 0;
    int32_t unitsPerInch = 0;
    if (b.size() >= PlaceableHeaderSize && U32(b, 0) == PlaceableKey) {
        header = PlaceableHeaderSize;
        m_wmfFrame.Left = I16(b, 6);
        m_wmfFrame.Top = I16(b, 8);
        m_wmfFrame.Width = I16(b, 10) - m_wmfFrame.Left;
        m_wmfFrame.Height = I16(b, 12) - m_wmfFrame.Top;
        unitsPerInch = U16(b, 14);
        // A zero unit count would divide by zero below; a zero-sized box is refused.
        if (unitsPerInch == 0 || m_wmfFrame.Width == 0 || m_wmfFrame.Height == 0)
            throw EAbort();
    }
    if (b.size() < header + WmfHeaderSize)
        throw EAbort();
    const uint16_t type = U16(b, header);
    const uint16_t headerWords = U16(b, header + 2);
    const uint16_t version = U16(b, header + 4);
    // Only the two file types, a 9-word header and versions 0x0100 and 0x0300 are taken.
    if ((type != 1 && type != 2) || headerWords != WmfHeaderSize / 2 ||
        (version != 0x0100 && version != 0x0300))
        throw EAbort();
    // The declared size counts 16-bit words from the header on; a file shorter than
    // that was cut off.
    const uint64_t declared = static_cast<uint64_t>(U32(b, header + 6)) * 2;
    // The earlier size check guarantees that b.size() - header cannot wrap.
    if (declared > b.size() - header)
        throw EAbort();
    m_wmfObjectCount = U16(b, header + 10);
    m_firstRecord = header + WmfHeaderSize;

    // Every record must lie within the data; a plain WMF takes its frame from the
    // first window its records set.
    bool haveOrigin = false;
    bool haveExtent = false;
    uint16_t mapMode = 1;
    TLogicalFrame window;
    size_t at = m_firstRecord;
    while (b.size() - at >= WmfRecordHeaderSize) {
        const uint64_t size = static_cast<uint64_t>(U32(b, at)) * 2;
        const uint16_t function = U16(b, at + 4);
        // A size below 6 bytes would stop the walk from advancing (a size of 0 would loop
        // forever); one running past the data would reach beyond the bytes.
        if (size < WmfRecordHeaderSize || size > b.size() - at)
            throw EAbort();
        // Function 0 is the end-of-file record.
        if (function == 0)
            break;
        if (function == MetaSetMapMode && size >= 8)
            mapMode = U16(b, at + 6);
        if (function == MetaSetWindowOrg && size >= 10 && !haveOrigin) {
            // These records store y before x, so Top and Height come first.
            window.Top = I16(b, at + 6);
            window.Left = I16(b, at + 8);
            haveOrigin = true;
        }
        if (function == MetaSetWindowExt && size >= 10 && !haveExtent) {
            window.Height = I16(b, at + 6);
            window.Width = I16(b, at + 8);
            haveExtent = true;
        }
        at += static_cast<size_t>(size);
    }
    // Without a window extent the frame stays 0 wide and tall, giving a size of 0; map mode 1, the
    // default, counts pixels at 96 per inch.
    if (header == 0) {
        m_wmfFrame = window;
        unitsPerInch = UnitsPerInchOfMapMode(mapMode);
    }
    // For example, 1440 twips at 1440 per inch give 1440 * 2540 / 1440 = 2540, one inch.
    m_mmWidth =
        ClampToInt32(std::llabs(static_cast<int64_t>(m_wmfFrame.Width)) * 2540 / unitsPerInch);
    m_mmHeight =
        ClampToInt32(std::llabs(static_cast<int64_t>(m_wmfFrame.Height)) * 2540 / unitsPerInch);
}

void TMetafile::ParseEmf()
{
    const std::vector<uint8_t>& b = m_bytes;
    const uint32_t headerSize = U32(b, 4);
    // With headerSize of at least 88 and within the data, every field read below, up to byte 88,
    // lies inside the bytes.
    if (headerSize < EmfHeaderMinSize || headerSize > b.size() || headerSize % 4 != 0)
        throw EAbort();
    // The total size the header declares at byte 48 may not exceed the data.
    if (U32(b, 48) > b.size())
        throw EAbort();
    m_enhanced = true;
    m_firstRecord = 0;
    TEmfHeader& h = m_emfHeader;
    h.BoundsLeft = I32(b, 8);
    h.BoundsTop = I32(b, 12);
    h.BoundsRight = I32(b, 16);
    h.BoundsBottom = I32(b, 20);
    h.FrameLeft = I32(b, 24);
    h.FrameTop = I32(b, 28);
    h.FrameRight = I32(b, 32);
    h.FrameBottom = I32(b, 36);
    h.HandleCount = U16(b, 56);
    h.DevicePixelsX = I32(b, 72);
    h.DevicePixelsY = I32(b, 76);
    h.DeviceMillimetresX = I32(b, 80);
    h.DeviceMillimetresY = I32(b, 84);

    size_t at = 0;
    // The walk starts at the header record itself and stops at the first end-of-file record.
    while (b.size() - at >= 8) {
        const uint32_t type = U32(b, at);
        const uint32_t size = U32(b, at + 4);
        if (size < 8 || size % 4 != 0 || size > b.size() - at)
            throw EAbort();
        if (type == EmrEof)
            break;
        at += size;
    }
    // The frame is already in 0.01 mm; the subtraction is done in 64 bits and made positive so
    // that a reversed frame still gives its size.
    m_mmWidth = ClampToInt32(std::llabs(static_cast<int64_t>(h.FrameRight) - h.FrameLeft));
    m_mmHeight = ClampToInt32(std::llabs(static_cast<int64_t>(h.FrameBottom) - h.FrameTop));
}
