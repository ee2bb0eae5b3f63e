/*
 * Puts pictures, horizontal rules and symbol-font characters into the page. WriteObject writes an
 * <hr> for a rule and an <img> for any other picture, whose file PlacePicture names and writes in
 * the picture folder beside the page. WriteGlyph draws a symbol character to a PNG once per format
 * and code and reuses that file for repeats, tracking them in m_glyphs. Every file path is
 * m_pageFolder plus m_inputs.PictureFolder plus a name. Without a page folder no file is written:
 * pictures still get a relative src, and glyphs fall back to text.
 */
#include "foundation/CodePages.h"
#include "foundation/Folders.h"
#include "foundation/Stream.h"
#include "imaging/ColorReduction.h"
#include "imaging/PngImage.h"
#include "io/HtmlWriterFormat.h"
#include "io/HtmlWriterPage.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/FontManager.h"
#include "model/Par.h"
#include "model/SharedFont.h"
#include "platform/CodePageConverter.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {
// An empty export writes nothing and returns false. Otherwise any file of that name is replaced,
// and the result tells whether the stream stayed good.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// An error while checking counts as not existing rather than throwing.
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Twips at the scale as pixels at 96 per inch.
int32_t ScaledPixels(int32_t twips, int32_t percent)
{
    // Computed in 64 bits and truncated: 1440 twips at 100% gives 1440*100*96/144000 = 96 pixels,
    // and 720 twips at 50% gives 24.
    return static_cast<int32_t>(int64_t(twips) * percent * 96 / (100 * 1440));
}
} // namespace

// Returns false without a page folder, so callers write no files. With no picture subfolder the
// page folder is taken as existing; otherwise ForceDirectories decides the result.
bool THtmlWriter::EnsurePictureFolder() const
{
    if (m_pageFolder.empty())
        return false;
    return m_inputs.PictureFolder.empty() ||
           ForceDirectories(m_pageFolder + m_inputs.PictureFolder);
}

std::string THtmlWriter::PictureUrl(const std::string& relativeName) const
{
    if (m_clipboardCopy && !m_pageFolder.empty())
        return "file://" + HtmlUrl(m_pageFolder + relativeName);
    return HtmlUrl(relativeName);
}

// Returns the wanted name when no file of that name is in the picture folder. Otherwise it returns
// the first free "stem_n.ext" counting from n = 2, so a taken "image5.png" gives "image5_2.png".
// It throws when no name up to 99999 is free.
std::string THtmlWriter::FreePictureName(const std::string& wanted) const
{
    const std::string folder = m_pageFolder + m_inputs.PictureFolder;
    if (!Exists(folder + wanted))
        return wanted;
    const std::filesystem::path name(wanted);
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    for (int32_t n = 2; n < 100000; ++n) {
        const std::string candidate = stem + "_" + std::to_string(n) + extension;
        if (!Exists(folder + candidate))
            return candidate;
    }
    throw std::runtime_error("no free picture name beside the page");
}

// JPEG pictures are named .jpg and every other kind .png. The name relative to the page is
// returned whether or not a file was written.
std::string THtmlWriter::PlacePicture(TDocObject& object)
{
    TDocObjectImage& image = *object.Image;
    const char* extension = image.Kind == pkJpeg ? ".jpg" : ".png";
    std::string name;
    const auto named = m_inputs.PictureNames.find(object.Id);
    // A name of the page's own list is kept when the file is already there; a name the
    // writer makes up must not take over someone else's file.
    if (named != m_inputs.PictureNames.end() && !named->second.empty() &&
        named->second.find('/') == std::string::npos &&
        named->second.find("..") == std::string::npos)
        name = named->second;
    else if (!m_pageFolder.empty())
        name = FreePictureName("image" + std::to_string(object.Id) + extension);
    else
        name = "image" + std::to_string(object.Id) + extension;
    // Without a folder, as in a write into memory, the relative name is still returned so the src
    // names the picture.
    const std::string relative = m_inputs.PictureFolder + name;
    if (!EnsurePictureFolder())
        return relative;
    const std::string target = m_pageFolder + relative;
    // An existing file is left untouched: a listed name may already hold this picture, and a
    // made-up name was already chosen free above.
    if (Exists(target))
        return relative;
    WriteBytes(target, image.ExportBytes());
    return relative;
}

void THtmlWriter::WriteRule(TDocObject& object)
{
    const TDocObjFormatParams& format = object.Format;
    std::string width;
    const int32_t perMille = format.GetProp(spPctHR);
    // The percentage is in tenths, so 755 gives "75.5%". Values outside 10..1000 fall back to the
    // width in twips, and a width under 20 twips means full width.
    if (perMille >= 10 && perMille <= 1000) {
        width = HtmlDecimal(perMille, 1) + "%";
    } else {
        int32_t twips = format.GetProp(spWidthHR);
        if (twips == NotSet)
            twips = format.Width;
        width = twips < 20 ? std::string("100%") : HtmlPoints(twips);
    }
    std::string alignment;
    // 0 pins the rule to the left margin and 2 to the right; any other value keeps the default
    // alignment.
    const int32_t align = format.GetProp(spAlignHR);
    if (align == 0)
        alignment = ";text-align:left;margin-left:0";
    else if (align == 2)
        alignment = ";text-align:right;margin-right:0";
    // An unset height, or one outside 2..31680 twips, becomes 30 twips, written as "1.5pt".
    int32_t height = format.GetProp(spHeightHR);
    if (height == NotSet || height < 2 || height > 31680)
        height = 30;
    // An unset fill uses 0x808080; the mask drops the top byte before the colour is named.
    int32_t color = format.GetProp(spFillColor);
    if (color == NotSet)
        color = 0x808080;
    Raw("<hr style=\"width:" + width + ";height:" + HtmlPoints(height) +
        ";background:" + HtmlColorName(color & 0xFFFFFF) + ";border:0" + alignment + "\">");
}

// Objects without an image write nothing. Pending text is flushed before the tag so the page keeps
// the text's order.
void THtmlWriter::WriteObject(int32_t objectId, bool inLabel)
{
    TDocObject* object = m_doc.ObjectById(objectId);
    if (!object || !object->Image)
        return;
    Flush();
    if (object->IsHorizontalRule()) {
        WriteRule(*object);
        return;
    }
    const std::string name = PlacePicture(*object);
    std::string tag = "<img border=\"0\" src=\"" + PictureUrl(name) + "\"";
    // A scaled picture in a table cell fills the cell's width. Elsewhere each axis is the object's
    // twips at its own scale, in pixels, and a picture in a list label uses the label's scale for
    // both axes.
    if (m_inTable && object->Format.Scaled) {
        tag += " style=\"width:100%;max-height:100%\">";
    } else {
        TObjectScale scale = object->GetScale();
        if (inLabel && m_labelPictureScale > 0)
            scale = { m_labelPictureScale, m_labelPictureScale };
        tag += " width=\"" + std::to_string(ScaledPixels(object->Format.Width, scale.X)) +
               "\" height=\"" + std::to_string(ScaledPixels(object->Format.Height, scale.Y)) +
               "\">";
    }
    Raw(tag);
}

namespace {
// Draws one character of a font onto white and returns it as a picture with its colours
// packed; an empty picture when the font gives the character no size.
TPNGImage RenderGlyph(TDoc& doc, const TCharFormat& format, char16_t code)
{
    TPNGImage picture;
    // Fields the key leaves unset are filled from the document's default format before the font is
    // chosen.
    TCharFormat full = doc.DefaultCharFormat;
    for (int32_t attr = 0; attr < TCharFormat::Count; ++attr)
        if (format[attr] != NotSet)
            full[attr] = format[attr];
    TDeviceContext measure;
    // Sizes under 2 are raised to 2 so that the font gets a height.
    const int32_t size = std::max(2, full[TCharAttr::Size]);
    TSharedFont& font = GetFontManager().SelectFont(full, doc.FontHeightPixels(size), measure,
                                                    SelectIntoContext::Yes, RetryMode::No);
    // Codes in 0xF000..0xF0FF are drawn as their low byte, and other codes as one UTF-16
    // character. The extent is measured on the low byte in both cases.
    const bool byteCode = code >= 0xF000 && code <= 0xF0FF;
    const std::string codes(1, static_cast<char>(code & 0xFF));
    const TDeviceContext::TTextExtent extent = measure.GetTextExtent(codes);
    // A character the font draws with no extent still makes a (blank) 1 x 1 picture.
    const int32_t width = std::clamp(extent.Width, 1, 2000);
    const int32_t height = std::clamp(extent.Height, 1, 2000);
    TServiceBitmap bitmap;
    bitmap.Allocate(width, height);
    // The character is drawn onto white, in black when its colour is automatic or unset.
    bitmap.FillRect({ 0, 0, width, height }, 0xFFFFFF);
    {
        TDeviceContext dc(bitmap);
        dc.SelectFont(font.Font);
        const int32_t color = full[TCharAttr::Color];
        dc.SetTextColor(color == ColorAuto || color == NotSet ? 0 : color & 0xFFFFFF);
        if (byteCode)
            dc.TextOut(0, 0, codes);
        else
            dc.TextOutW(0, 0, std::u16string(1, code));
    }
    GetFontManager().ForgetSelectedContext();
    // If the picture cannot be sized it is returned empty, and the caller then writes no file.
    if (!picture.SetSize(width, height, TPixelFormat::pf24bit))
        return picture;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            picture.SetPixel(x, y, bitmap.Pixel(x, y) & 0xFFFFFF);
    PackBitmapColors(picture);
    return picture;
}
} // namespace

void THtmlWriter::WriteGlyph(char16_t code)
{
    // The key holds only font, size, bold, italic and colour. All other fields stay unset, so they
    // never make two otherwise equal glyphs differ.
    TCharFormat key = UnsetCharFormat();
    for (const TCharAttr attr :
         { TCharAttr::Font, TCharAttr::Size, TCharAttr::Bold, TCharAttr::Italic, TCharAttr::Color })
        key[attr] = m_current[attr];
    std::string name;
    for (const TSymbolGlyph& glyph : m_glyphs)
        if (glyph.Code == code && glyph.Font == key)
            name = glyph.FileName;
    if (name.empty()) {
        // Without a folder beside a page (a write into memory) the character stays text.
        if (!EnsurePictureFolder()) {
            // A code in 0xF000..0xF0FF falls back to its low byte read as code page 1252; any
            // other code is written as itself.
            const char byte = static_cast<char>(code & 0xFF);
            AddText(EscapeHtmlText(code >= 0xF000 && code <= 0xF0FF
                                       ? MultiByteToWide(1252, std::string_view(&byte, 1))
                                       : std::u16string(1, code)));
            return;
        }
        // The name adds the glyph count to the tick count, so two glyphs drawn in one tick still
        // differ. FreePictureName then steps past any existing file.
        const std::string wanted =
            "symbol" + std::to_string(TickCount() + static_cast<int64_t>(m_glyphs.size())) + ".png";
        // Glyph pictures go beside the page's own files: never over one that is there.
        const std::string relative = m_inputs.PictureFolder + FreePictureName(wanted);
        const TPNGImage picture = RenderGlyph(m_doc, key, code);
        // When the glyph cannot be drawn, neither a picture nor text is written for it.
        if (picture.Empty())
            return;
        TFileStream out(m_pageFolder + relative, TFileStream::TMode::Create);
        picture.SaveToStream(out);
        // The glyph is recorded only after its file is saved, so a later repeat reuses this file.
        m_glyphs.push_back({ key, code, relative });
        name = relative;
    }
    Flush();
    Raw("<img border=\"0\" src=\"" + PictureUrl(name) + "\">");
}
