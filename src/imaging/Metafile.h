#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TStream;

// A metafile picture, WMF (placeable, with the 0x9AC6CDD7 header that gives its size,
// or plain) or EMF, kept as the exact bytes it was loaded from so that writing it back
// gives the same file. Loading walks every record once, so that a player never meets
// a record that runs past the data. The picture's size comes from its headers: the
// placeable header's bounding box and units per inch, an EMF's frame, or for a plain
// WMF the window its records set up.
class TMetafile
{
public:
    // Reads the metafile from the stream's position to its end. Bad data (an unknown
    // header, a record size that is too small or runs past the data, a size over the
    // limit) throws EAbort and leaves the metafile as it was.
    void LoadFromStream(TStream& stream);
    // Writes the bytes exactly as they were loaded.
    void SaveToStream(TStream& stream) const;

    bool Empty() const { return m_bytes.empty(); }
    bool IsEnhanced() const { return m_enhanced; }
    // The size in pixels at 96 per inch.
    int32_t Width() const;
    int32_t Height() const;
    // The size in 0.01 mm.
    int32_t MMWidth() const { return m_mmWidth; }
    int32_t MMHeight() const { return m_mmHeight; }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // Where the first record after the headers starts (WMF: after the 18-byte header;
    // EMF: the header record itself).
    size_t FirstRecordOffset() const { return m_firstRecord; }

    // The logical rectangle a WMF is drawn from (the placeable header's bounding box,
    // or the window a plain one sets up): left, top, width and height.
    struct TLogicalFrame
    {
        int32_t Left { 0 };
        int32_t Top { 0 };
        int32_t Width { 0 };
        int32_t Height { 0 };
    };
    const TLogicalFrame& WmfFrame() const { return m_wmfFrame; }

    // An EMF's header: the frame in 0.01 mm and the reference device it was recorded on
    // (its size in pixels and millimetres), which relate record coordinates to the frame.
    struct TEmfHeader
    {
        int32_t FrameLeft { 0 };
        int32_t FrameTop { 0 };
        int32_t FrameRight { 0 };
        int32_t FrameBottom { 0 };
        int32_t BoundsLeft { 0 };
        int32_t BoundsTop { 0 };
        int32_t BoundsRight { 0 };
        int32_t BoundsBottom { 0 };
        int32_t DevicePixelsX { 0 };
        int32_t DevicePixelsY { 0 };
        int32_t DeviceMillimetresX { 0 };
        int32_t DeviceMillimetresY { 0 };
        uint32_t HandleCount { 0 };
    };
    const TEmfHeader& EmfHeader() const { return m_emfHeader; }
    // The number of object slots a WMF's header asks for.
    uint16_t WmfObjectCount() const { return m_wmfObjectCount; }

    // The largest metafile taken: a picture of a document, not an archive.
    static constexpr int64_t MaxBytes = int64_t(256) << 20;

private:
    void ParseWmf();
    void ParseEmf();

    std::vector<uint8_t> m_bytes;
    bool m_enhanced { false };
    size_t m_firstRecord { 0 };
    int32_t m_mmWidth { 0 };
    int32_t m_mmHeight { 0 };
    TLogicalFrame m_wmfFrame;
    TEmfHeader m_emfHeader;
    uint16_t m_wmfObjectCount { 0 };
};
