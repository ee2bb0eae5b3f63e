#pragma once

#include "platform/Bitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDeviceContext;
class TGIFImage;
class TStream;
struct TPixelRect;

// The image-wide data of a GIF, shared by the copies Assign makes.
struct TGIFData
{
    // Bits of the global colour table (1 to 8), and its number of entries (0: none).
    uint8_t Bits { 1 };
    int32_t ColorCount { 0 };
    std::array<uint8_t, 768> Colors {}; // red, green, blue
};

// The data of one frame as the file holds it, shared between copies of the frame: an
// unchanged frame is written back with the LZW data it was read with.
struct TGIFItem
{
    // The LZW minimum code size byte, the data sub-blocks and the 0 terminator.
    std::vector<uint8_t> Data;
    int32_t Width { 0 };
    int32_t Height { 0 };
    // The image descriptor's packed flags (bit 6: the data is interlaced).
    uint8_t Flags { 0 };
    uint8_t Bits { 1 };
    int32_t ColorCount { 0 };
    std::array<uint8_t, 768> Colors {};
};

// An extension block that preceded a frame. Kept, never written.
struct TExtension
{
    enum class TKind : uint8_t
    {
        GraphicControl,
        PlainText,
        Application,
        Comment,
    };
    TKind Kind { TKind::GraphicControl };
    // The bytes that follow the label (6 for a graphic control extension: block size,
    // packed flags, delay, transparent index, terminator).
    std::vector<uint8_t> Fixed;
    // The data sub-blocks (plain text, application and comment extensions).
    std::vector<std::string> Texts;
};

// One picture of a GIF, decoded into a 1-, 4- or 8-bit bitmap on its first use.
class TGIFFrame
{
public:
    explicit TGIFFrame(TGIFImage* image);

    // Another frame's picture: its item is shared. The local-table flag is kept only
    // between frames of the same image.
    void Assign(const TGIFFrame& source);
    // A copy of the bitmap, encoded when the image is saved; an empty bitmap clears the
    // frame.
    void Assign(const TBitmap& bitmap);
    // No picture: a new empty item.
    void Clear();

    // The frame's bitmap, decoded on demand; throws EAbort when the data is bad.
    TBitmap& Bitmap();
    bool HasBitmap() const { return m_bitmap != nullptr; }
    const TGIFItem& Item() const { return *m_item; }
    int32_t Width() const;
    int32_t Height() const;

    int32_t Left { 0 };
    int32_t Top { 0 };
    bool Interlaced { false };
    bool HasLocalTable { false };
    std::vector<TExtension> Extensions;

private:
    friend class TGIFImage;

    TGIFImage* m_image { nullptr };
    std::unique_ptr<TBitmap> m_bitmap;
    std::shared_ptr<TGIFItem> m_item;
};

// A GIF picture: one or more frames, of which the current one is shown. Reading keeps
// every frame's LZW data; frames that come from bitmaps are reduced to at most 256
// colours and encoded when the image is saved. Every failure to read throws EAbort.
class TGIFImage
{
public:
    TGIFImage();
    ~TGIFImage();
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    // Reads a GIF from the position to the stream's end; an empty stream gives an empty
    // image.
    void LoadFromStream(TStream& stream);
    // Reads a 32-bit byte count and then that many bytes of GIF, as stored properties
    // hold a picture.
    void ReadData(TStream& stream);
    // Writes a GIF87a of all frames, encoding the frames that have no LZW data yet.
    void SaveToStream(TStream& stream);

    // Appends a frame made from the bitmap, makes it current, returns its index.
    int32_t AddFrame(const TBitmap& bitmap);
    // Nothing: an image without frames.
    void Clear();
    // A copy sharing the source's data and frame items.
    void Assign(const TGIFImage& source);
    // One frame made from the bitmap.
    void Assign(const TBitmap& bitmap);
    // The current frame's bitmap (the first frame's when none is current); an empty
    // bitmap when the image is empty.
    void AssignTo(TBitmap& destination);

    // The current frame's bitmap (frame 0 when the index is out of range); an image
    // without frames first gets a frame of an empty bitmap.
    TBitmap& GetFrameBitmap();
    // Stretches the current frame into the rectangle.
    void Draw(TDeviceContext& dc, const TPixelRect& rect);

    bool Empty() const;
    int32_t Width() const;
    int32_t Height() const;
    // The palette of the current frame's bitmap; empty without frames.
    std::vector<uint32_t> Palette();

    int32_t FrameCount() const { return static_cast<int32_t>(m_frames.size()); }
    TGIFFrame& Frame(int32_t index) { return *m_frames[static_cast<size_t>(index)]; }
    const TGIFFrame& Frame(int32_t index) const { return *m_frames[static_cast<size_t>(index)]; }
    int32_t CurrentFrame() const { return m_currentFrame; }
    const TGIFData& Data() const { return *m_data; }
    int32_t ScreenWidth() const { return m_screenWidth; }
    int32_t ScreenHeight() const { return m_screenHeight; }

private:
    friend class TGIFFrame;

    void ReadImage(TStream& stream, int64_t count);
    TGIFFrame* ShownFrame() const;
    // The logical screen covers every frame.
    void UpdateScreenSize();
    void EncodeFrame(TGIFFrame& frame);

    std::shared_ptr<TGIFData> m_data;
    std::vector<std::unique_ptr<TGIFFrame>> m_frames;
    int32_t m_currentFrame { -1 };
    int32_t m_screenWidth { 0 };
    int32_t m_screenHeight { 0 };
};
