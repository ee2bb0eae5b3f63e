#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Something clipboard data can be read from: the system clipboard, or the data of a drag
// and drop while it is over a window. It speaks the program's format numbers
// (ClipboardFormats.h); the bytes of each format are:
// - CF_UNICODETEXT: UTF-16 little-endian, no terminating zero;
// - CF_TEXT: the same text in the system's ANSI code page, no terminating zero;
// - RtfClipFormat: the RTF text, no terminating zero;
// - HtmlClipFormat: the HTML document in UTF-8 behind the header of byte offsets
//   ("Version:0.9\r\nStartHTML:..."), with a "SourceURL:" line when the source names the
//   page it came from; a source without such a header gets one made for it;
// - CF_DIB: a bitmap file's content (PNG, BMP, JPEG, GIF or TIFF), to be decoded by the
//   program's own codecs; CF_BITMAP reads the same;
// - CF_ENHMETAFILE, CF_METAFILEPICT: the metafile bytes;
// - CF_HDROP: the local file paths, each ended by a zero byte;
// - FileGroupDescriptorClipFormat: the one address of a dragged web link (drops only);
// - the marker formats: one byte.
class TClipboardSource
{
public:
    virtual ~TClipboardSource() = default;

    // The formats offered, in the source's order, each once.
    virtual std::vector<int32_t> Formats() const = 0;
    // The bytes of one format; nothing when it is not offered or gives no data.
    virtual std::optional<std::string> Read(int32_t format) const = 0;
};

// A source whose data come as MIME types (the desktop's clipboard, a drop's data): the
// format numbers and their bytes are made from the MIME data through the format table.
class TMimeClipboardSource : public TClipboardSource
{
public:
    std::vector<int32_t> Formats() const override;
    std::optional<std::string> Read(int32_t format) const override;

    // The MIME types offered, in the source's order.
    virtual std::vector<std::string> MimeTypes() const = 0;
    // The bytes of one MIME type; nothing when it is not offered.
    virtual std::optional<std::string> ReadMime(std::string_view type) const = 0;
    // A drop accepts a single dragged web link as text; the clipboard does not.
    virtual bool IsDrop() const { return false; }

private:
    // The text of the first plain-text type the program can decode.
    std::optional<std::u16string> PlainText() const;
    // The local files of a file list; empty when it names none.
    std::vector<std::string> FilePaths() const;
    // The address of a drag of one link that is not a file; empty otherwise.
    std::string DraggedLink() const;
    // The "HTML Format" block of the offered HTML.
    std::optional<std::string> Html() const;
};
