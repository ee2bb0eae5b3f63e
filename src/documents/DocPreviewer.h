#pragma once

#include "documents/DocPreviews.h"

#include <cstdint>
#include <memory>
#include <string>

class TDoc;
class TServiceBitmap;

// Loads a document file without a window and paints its first page into a bitmap (the
// thumbnails of the clip library, the envelope dialog, the clip pop-up and the table
// menu). It holds at most one document; loading the same unchanged file again keeps it.
class TDocPreviewer
{
public:
    TDocPreviewer() = default;
    TDocPreviewer(const TDocPreviewer&) = delete;
    TDocPreviewer& operator=(const TDocPreviewer&) = delete;
    ~TDocPreviewer();

    // True when the file is loaded (format: a document format code, or 7 to detect it).
    bool LoadFile(const std::string& fileName, int32_t format);
    // Paints the first page. With fit the caller has sized the bitmap and the page's text
    // width is fitted to it; without, the bitmap becomes at least as large as the screen
    // and the page at 100 %, with 20 pixels to spare.
    void DrawToBitmap(TServiceBitmap& bitmap, bool fit);
    void Release();

    bool Loaded() const { return m_doc != nullptr; }
    TDoc* Doc() const { return m_doc.get(); }

private:
    std::unique_ptr<TDoc> m_doc;
    std::string m_fileName;
    int32_t m_format { 0 };
    TFileStamp m_stamp;
};
