/*
 * Draws and caches the square thumbnails of library clips and the size hints of picture clips. On
 * a miss, GetThumbnail draws one of two kinds of thumbnail. A document clip shows its first
 * character in that character's font, and a picture clip is scaled into the square. Only a
 * successful drawing is cached. Each entry keeps the file stamp read before drawing, and Refresh,
 * called from TClipLibrary::Rescan, drops entries whose file now has another stamp.
 */
#include "documents/ClipLibPreviewCache.h"

#include "documents/ClipLibFolder.h"
#include "documents/DocDispatcher.h"
#include "foundation/MessageDialog.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "io/Encryption.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentFormat.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

namespace {

constexpr int32_t White = 0x00FFFFFF;
constexpr int32_t SymbolPoints = 18;
constexpr int32_t PointsPerInch = 72;
constexpr int32_t BaseDpi = 96;
constexpr int32_t BoldWeight = 700;
constexpr int32_t NormalWeight = 400;
// A scaled picture keeps at least this many pixels each way.
constexpr int32_t MinScaledSide = 2;
// PackedSize keeps the width in its low 16 bits and the height in its high 16 bits.
constexpr uint32_t SizeFieldMask = 0xFFFF;
constexpr int32_t Utf16UnitMask = 0xFFFF;
constexpr int32_t LargestCharset = 255;
constexpr int32_t HeightShift = 16;
constexpr char32_t Blank = U' ';
constexpr char32_t FirstPrintable = 32;
// Characters from here on are drawn as UTF-16; those below as codes of the font's charset.
constexpr char32_t FirstWideCharacter = 256;

std::unique_ptr<TInlinePreviewCache> g_previewCache;

// An encrypted document would ask for its password while a list is being painted.
bool IsEncryptedDocumentFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A file shorter than the signature, or one that cannot be opened, reads fewer bytes and
    // counts as not encrypted.
    std::string head(EncryptedSignature.size(), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    return file.gcount() == static_cast<std::streamsize>(head.size()) && head == EncryptedSignature;
}

void CopyPixels(const TServiceBitmap& from, TServiceBitmap& to)
{
    // The target takes the source's size, and the pixels go across as one block of 32-bit values;
    // an empty bitmap copies nothing.
    to.Allocate(from.Width(), from.Height());
    const size_t count = static_cast<size_t>(from.Width()) * static_cast<size_t>(from.Height());
    if (count > 0)
        std::memcpy(to.Bits(), from.Bits(), count * sizeof(uint32_t));
}

void MakeWhiteSquare(TServiceBitmap& bitmap, int32_t size)
{
    bitmap.Allocate(size, size);
    bitmap.FillRect({ 0, 0, size, size }, White);
}

// The character a document clip shows first: the first character of its first paragraph
// as the document displays it, special characters below 32 as a blank; objects, fields
// and other tags are passed over.
char32_t FirstShownCharacter(TDoc& doc)
{
    const TPar& par = *doc.Par(0);
    // Stops at the first item that shows a character. A run gives its first byte, a Unicode tag
    // the low 16 bits of its value, and a special character the text the document shows for it.
    for (const TStreamItem& item : TStreamItems(par, TRuns::ByCharacter)) {
        if (item.IsRun())
            return item.Bytes[0];
        if (item.Tag.Kind == tkUnicodeChar)
            return static_cast<char32_t>(item.Tag.Value & Utf16UnitMask);
        if (item.Tag.Kind != tkSpecialChar)
            continue;
        const std::u16string shown = doc.GetSpanTextW({ { 0, item.Position }, 1 }, 0);
        if (shown.empty() || shown.front() < FirstPrintable)
            return Blank;
        return shown.front();
    }
    return Blank;
}

int32_t SchemeColor(int32_t slot)
{
    return GetColorManager().SchemePalette().Color(slot);
}

// The font of the clip's first character at SymbolPoints in the resolution.
std::shared_ptr<TPlatformFont> SymbolFont(const TCharFormat& format, char32_t character,
                                          int32_t dpi)
{
    TLogFont request;
    // Negative, as a LOGFONT height for the character itself: 18 points at 96 dpi is MulDiv(18,
    // 96, 72) = 24, so -24.
    request.Height = -MulDiv(SymbolPoints, dpi, PointsPerInch);
    request.Weight = format[TCharAttr::Bold] > 0 ? BoldWeight : NormalWeight;
    request.Italic = format[TCharAttr::Italic] > 0 ? 1 : 0;
    request.Underline = format[TCharAttr::Underline] > 0 ? 1 : 0;
    request.CharSet = csDefault;
    if (const TRegFont* font = GetFontManager().RegFont(format[TCharAttr::Font])) {
        request.FaceName = GetFontManager().GetFontRefName(format[TCharAttr::Font]);
        // An 8-bit character is a code of the font's own character set.
        const int32_t charset = font->LogFontCharset;
        // A character from 256 on, or a font whose charset is outside 0 to 255, keeps csDefault.
        if (character < FirstWideCharacter && charset >= 0 && charset <= LargestCharset)
            request.CharSet = static_cast<uint8_t>(charset);
    }
    return CreateFontIndirect(request);
}

// A picture of size (width, height) within a square of side size: its own size when it
// fits the limit, else shrunk in proportion to it.
TPixelRect CentredPictureRect(int32_t width, int32_t height, int32_t limit, int32_t size)
{
    // With limit and size 48, a 300x150 picture has longer = 300 and becomes 48x24, placed at {0,
    // 12, 48, 36}. For 1000x10 the height MulDiv(10, 48, 1000) = 0 is raised to MinScaledSide. A
    // picture within the limit is centred at its own size, never enlarged.
    if (width > limit || height > limit) {
        const int32_t longer = std::max(width, height);
        width = std::max(MinScaledSide, MulDiv(width, limit, longer));
        height = std::max(MinScaledSide, MulDiv(height, limit, longer));
    }
    const int32_t left = (size - width) / 2;
    const int32_t top = (size - height) / 2;
    return { left, top, left + width, top + height };
}

} // namespace

TInlinePreviewCache::TInlinePreviewCache(int32_t thumbnailSize) : m_thumbnailSize(thumbnailSize) {}

const TInlinePreviewCache::TEntry* TInlinePreviewCache::Find(const std::string& path) const
{
    // Paths are compared exactly: two clips whose names differ in case are two files here.
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&path](const TEntry& e) { return e.Path == path; });
    return entry == m_entries.end() ? nullptr : &*entry;
}

void TInlinePreviewCache::GetThumbnail(const std::string& path, const TClipLibFolder* folder,
                                       TServiceBitmap& bitmap)
{
    if (const TEntry* cached = Find(path)) {
        CopyPixels(*cached->Image, bitmap);
        return;
    }
    // The stamp is read before the file: a change while it is read makes the entry stale.
    const TFileStamp stamp = ReadFileStamp(path);
    // Starts white, so a failed or partial drawing still leaves a blank tile.
    MakeWhiteSquare(bitmap, m_thumbnailSize);
    bool drawn = false;
    uint32_t packedSize = 0;
    try {
        if (!IsPictureClip(path)) {
            drawn = DrawDocumentClip(path, bitmap);
        } else {
            // Pictures under Symbols get a smaller limit, leaving SymbolMargin white pixels in
            // all, split by the centring between opposite sides.
            const int32_t limit =
                IsSymbolsClipFolder(folder) ? m_thumbnailSize - SymbolMargin : m_thumbnailSize;
            drawn = DrawPictureClip(path, limit, bitmap, packedSize);
        }
    } catch (...) {
        drawn = false;
    }
    // A failed clip is repainted white and is not cached, so the next request draws it again.
    if (!drawn) {
        MakeWhiteSquare(bitmap, m_thumbnailSize);
        return;
    }
    // Document clips are cached with a packedSize of 0.
    Add(path, stamp, packedSize, bitmap);
}

bool TInlinePreviewCache::DrawDocumentClip(const std::string& path, TServiceBitmap& bitmap) const
{
    if (IsEncryptedDocumentFile(path))
        return false;
    // The guard restores the earlier message setting on every way out, exceptions included.
    const bool quiet = SetMessagesSuppressed(true);
    const TScopeGuard restoreMessages([quiet] { SetMessagesSuppressed(quiet); });
    const std::unique_ptr<TDoc> doc = OpenPreviewDocument(path, DetectFormat, PreviewerOpenFlags);
    // No document, no paragraphs, or a first paragraph of length 0 or 1 gives no thumbnail.
    if (!doc || doc->ParCount() == 0 || doc->Par(0)->Length() <= 1)
        return false;
    const char32_t character = FirstShownCharacter(*doc);
    TCharFormat format;
    doc->GetCharFormatInPar(0, 0, format);
    // Scales 96 dpi by this cache's size over the 96-dpi thumbnail size, so the 18-point character
    // grows with the thumbnail. With a size twice the 96-dpi one, dpi is 192.
    const int32_t dpi = MulDiv(BaseDpi, m_thumbnailSize, ClipThumbnailSize(BaseDpi));
    std::shared_ptr<TPlatformFont> font = SymbolFont(format, character, dpi);
    if (!font)
        return false;
    bitmap.FillRect({ 0, 0, m_thumbnailSize, m_thumbnailSize }, SchemeColor(psPageBackground));
    TDeviceContext dc(bitmap, dpi);
    dc.SelectFont(font);
    const int32_t color = format[TCharAttr::Color];
    dc.SetTextColor(color == ColorAuto ? SchemeColor(psAutoText) : color);
    // The font's full height is centred vertically; each branch below centres the width it
    // measures.
    const int32_t top = (m_thumbnailSize - font->Metrics().Height) / 2;
    // Below 256 the character goes out as one byte, a code of the charset SymbolFont chose.
    // Otherwise it goes out as one UTF-16 unit.
    if (character < FirstWideCharacter) {
        const std::string code(1, static_cast<char>(character));
        dc.TextOut((m_thumbnailSize - dc.GetTextExtent(code).Width) / 2, top, code);
    } else {
        const std::u16string text(1, static_cast<char16_t>(character));
        dc.TextOutW((m_thumbnailSize - font->GetCharWidthW(character)) / 2, top, text);
    }
    // Flushed so the drawn pixels are in bitmap before GetThumbnail copies it into the cache.
    dc.Flush();
    return true;
}

bool LoadPictureClipPixels(const std::string& path, TBitmap& pixels)
{
    // The flag stays raised only while keepFile is in scope.
    const TRaisedBits<uint32_t> keepFile(GetDocDispatcher().Flags,
                                         TDocDispatcher::ddKeepPictureFile);
    TDoc holder(TDocVisibility::Hidden);
    // The picture belongs to holder, so its bitmap is made before holder is destroyed on return.
    TDocPicture* picture = holder.LoadPictureFile(path, pfUnknown, plQuiet);
    return picture && picture->Image->MakeBitmap(pixels);
}

bool TInlinePreviewCache::DrawPictureClip(const std::string& path, int32_t limit,
                                          TServiceBitmap& bitmap, uint32_t& packedSize) const
{
    TBitmap pixels;
    if (!LoadPictureClipPixels(path, pixels))
        return false;
    const int32_t width = pixels.Width();
    const int32_t height = pixels.Height();
    TDeviceContext dc(bitmap);
    dc.DrawBitmap(CentredPictureRect(width, height, limit, m_thumbnailSize), pixels);
    dc.Flush();
    // For 640x480: 640 = 0x280 and 480 = 0x1E0, so packedSize is 0x01E00280. A side above 65535
    // keeps only its low 16 bits.
    packedSize = (static_cast<uint32_t>(width) & SizeFieldMask) |
                 ((static_cast<uint32_t>(height) & SizeFieldMask) << HeightShift);
    return true;
}

void TInlinePreviewCache::Add(const std::string& path, const TFileStamp& stamp, uint32_t packedSize,
                              const TServiceBitmap& bitmap)
{
    auto image = std::make_unique<TServiceBitmap>();
    CopyPixels(bitmap, *image);
    m_entries.push_back({ path, stamp, packedSize, std::move(image) });
}

std::string TInlinePreviewCache::GetHint(const std::string& path) const
{
    const TEntry* entry = Find(path);
    if (!entry)
        return {};
    const uint32_t width = entry->PackedSize & SizeFieldMask;
    const uint32_t height = entry->PackedSize >> HeightShift;
    // The sizes go in first, so that a "%d" in the file name stays as it is.
    std::string hint = FillPlaceholder("%s\rSize: %dx%d pixels", "%d", std::to_string(width));
    hint = FillPlaceholder(std::move(hint), "%d", std::to_string(height));
    // For "a.png" at 640x480 the result is "a.png\rSize: 640x480 pixels".
    return FillPlaceholder(std::move(hint), "%s", ExtractFileName(path));
}

void TInlinePreviewCache::Refresh(const TClipLibFolder& root)
{
    RefreshFolder(root);
}

void TInlinePreviewCache::RefreshFolder(const TClipLibFolder& folder)
{
    for (const auto& sub : folder.Subfolders)
        RefreshFolder(*sub);
    // Drops only entries of files still in the tree whose stamp differs; entries of files no
    // longer listed stay.
    for (const TClipLibFolder::TClipFile& file : folder.Files) {
        const std::string path = folder.FilePath(file);
        std::erase_if(m_entries,
                      [&](const TEntry& e) { return e.Path == path && e.Stamp != file.Stamp; });
    }
}

TInlinePreviewCache& GetInlinePreviewCache()
{
    // The thumbnail size is fixed from the screen resolution at first use and is kept until
    // FreeInlinePreviewCache.
    if (!g_previewCache)
        g_previewCache =
            std::make_unique<TInlinePreviewCache>(ClipThumbnailSize(ScreenPixelsPerInch()));
    return *g_previewCache;
}

void FreeInlinePreviewCache()
{
    g_previewCache.reset();
}
