// Pictures and horizontal rules of a DOCX package: a picture's bytes become a media part
// of the package, shown by an inline DrawingML picture in the text or by a VML shape for a
// picture bullet; a horizontal rule is a VML rectangle with no media part.

#include "formats/DocxPackage.h"
#include "foundation/MulDiv.h"
#include "io/DocxWriter.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view DrawingMainNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr std::string_view DrawingPictureNamespace =
    "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr int32_t TwipsPerPoint = 20;
constexpr int32_t EmuPerPoint = 12700;
// Significant digits of a length in points, as "%g" prints them.
constexpr int PointDigits = 6;
constexpr int32_t RuleAlignCentre = 1;
constexpr int32_t RuleAlignRight = 2;

// The size in twips a picture is shown at: its natural size at its scales, both axes at
// the fitted scale while it is zoomed to fit the page.
struct TDisplayedSize
{
    int32_t Width { 0 };
    int32_t Height { 0 };
};

TDisplayedSize DisplayedSize(const TDocObject& object)
{
    const TDocObjFormatParams& format = object.Format;
    const bool fitted = format.Scaled != 0 && format.UniformScale != 0;
    const int32_t horzScale = fitted ? format.UniformScale : format.HorzScale;
    const int32_t vertScale = fitted ? format.UniformScale : format.VertScale;
    // A damaged size or scale must not give a negative extent, which no reader accepts.
    return { std::max(0, PercentOf(format.Width, horzScale)),
             std::max(0, PercentOf(format.Height, vertScale)) };
}

int32_t TwipsToEmu(int32_t twips)
{
    return MulDiv(twips, EmuPerPoint, TwipsPerPoint);
}

// A VML length: twips as points ("1.5pt"), printed like "%g" with a full stop whatever
// the locale.
std::string VmlPoints(int32_t twips)
{
    std::array<char, 32> text {};
    const double points = static_cast<double>(twips) / TwipsPerPoint;
    const auto result = std::to_chars(text.data(), text.data() + text.size(), points,
                                      std::chars_format::general, PointDigits);
    return std::string(text.data(), result.ptr) + "pt";
}

std::string_view RuleAlignment(int32_t align)
{
    switch (align) {
    case RuleAlignCentre:
        return "center";
    case RuleAlignRight:
        return "right";
    default:
        return "left";
    }
}

// "width:...pt;height:...pt" of the rule's stored sizes; empty when neither is stored.
std::string RuleStyle(const TDocObjFormatParams& format)
{
    std::string style;
    const int32_t width = format.GetProp(spWidthHR);
    if (width > 0)
        style = "width:" + VmlPoints(width);
    const int32_t height = format.GetProp(spHeightHR);
    if (height > 0) {
        if (!style.empty())
            style += ';';
        style += "height:" + VmlPoints(height);
    }
    return style;
}

void WriteHorizontalRule(const TDocObject& object, TXML& run)
{
    const TDocObjFormatParams& format = object.Format;
    TXML& rect = run.AddChildW("pict").AddChild("v:rect");
    const std::string style = RuleStyle(format);
    if (!style.empty())
        rect.AddAttr("style", style);
    const int32_t perMille = format.GetProp(spPctHR);
    if (perMille >= 0)
        rect.AddAttr("o:hrpct", std::to_string(perMille));
    rect.AddAttr("o:hralign", RuleAlignment(format.GetProp(spAlignHR)));
    rect.AddAttr("o:hrstd", "t");
    rect.AddAttr("o:hrnoshade", "t");
    rect.AddAttr("o:hr", "t");
    // A fill colour is always six digits: an automatic one has none to give.
    rect.AddAttr("fillcolor", "#" + DocxColorHex(format.GetProp(spFillColor) & 0xFFFFFF));
    rect.AddAttr("stroked", "f");
}

void AddExtent(TXML& element, const TDisplayedSize& size)
{
    element.AddAttr("cx", std::to_string(TwipsToEmu(size.Width)));
    element.AddAttr("cy", std::to_string(TwipsToEmu(size.Height)));
}

void WritePictureProperties(const TDocObject& object, TXML& picture)
{
    TXML& properties = picture.AddChild("pic:nvPicPr");
    TXML& drawingProperties = properties.AddChild("pic:cNvPr");
    drawingProperties.AddAttr("id", "0");
    drawingProperties.AddAttr("name", "");
    TXML& locks = properties.AddChild("pic:cNvPicPr").AddChild("a:picLocks");
    locks.AddAttr("noChangeAspect", object.Format.GetProp(spLockAspectRatio) != 0 ? "1" : "0");
}

void WritePictureFill(std::string_view relationshipId, TXML& picture)
{
    TXML& fill = picture.AddChild("pic:blipFill");
    fill.AddChild("a:blip").AddAttr("r:embed", relationshipId);
    fill.AddChild("a:srcRect");
    fill.AddChild("a:stretch").AddChild("a:fillRect");
}

void WritePictureShape(const TDisplayedSize& size, TXML& picture)
{
    TXML& shape = picture.AddChild("pic:spPr");
    shape.AddAttr("bwMode", "auto");
    TXML& transform = shape.AddChild("a:xfrm");
    TXML& offset = transform.AddChild("a:off");
    offset.AddAttr("x", "0");
    offset.AddAttr("y", "0");
    AddExtent(transform.AddChild("a:ext"), size);
    TXML& geometry = shape.AddChild("a:prstGeom");
    geometry.AddAttr("prst", "rect");
    geometry.AddChild("a:avLst");
    shape.AddChild("a:noFill");
}

void WriteInlinePicture(TDocxWriter& writer, TDocObject& object, TXML& run)
{
    const std::string relationshipId = WriteDocxMediaFile(writer, object);
    // A picture whose bytes cannot be read has nothing to show.
    if (relationshipId.empty())
        return;
    const TDisplayedSize size = DisplayedSize(object);
    TXML& frame = run.AddChildW("drawing").AddChild("wp:inline");
    AddExtent(frame.AddChild("wp:extent"), size);
    // Drawing ids must be unique in the document.
    const int32_t drawingId = ++writer.DrawingCounter;
    TXML& drawingProperties = frame.AddChild("wp:docPr");
    drawingProperties.AddAttr("id", std::to_string(drawingId));
    drawingProperties.AddAttr("name", "Picture " + std::to_string(drawingId));

    TXML& graphic = frame.AddChild("a:graphic");
    graphic.AddAttr("xmlns:a", DrawingMainNamespace);
    TXML& data = graphic.AddChild("a:graphicData");
    data.AddAttr("uri", DrawingPictureNamespace);
    TXML& picture = data.AddChild("pic:pic");
    picture.AddAttr("xmlns:pic", DrawingPictureNamespace);
    WritePictureProperties(object, picture);
    WritePictureFill(relationshipId, picture);
    WritePictureShape(size, picture);

    if (object.Format.Scaled != 0)
        TDocxWriter::AddExtension(frame, "zoomToFitPage", 1);
}

} // namespace

std::string WriteDocxMediaFile(TDocxWriter& writer, TDocObject& object)
{
    TDocObjectImage& image = *object.Image;
    std::vector<uint8_t> bytes = image.ExportBytes();
    // An empty member would be a broken picture to every reader.
    if (bytes.empty())
        return {};
    const bool jpeg = image.Kind == pkJpeg;
    writer.AddDefaultContentType(jpeg ? TDocxWriter::dtJpeg : TDocxWriter::dtPng);
    const std::string name =
        "image" + std::to_string(++writer.PictureCounter) + (jpeg ? ".jpeg" : ".png");
    writer.AddMediaPart("word/media/" + name, std::move(bytes));
    const TXML& source = writer.CurrentPart != nullptr ? *writer.CurrentPart : writer.Document();
    return writer.AddRelationship(source, DocxOfficeRelationship("image"), "media/" + name);
}

void WriteDocxVmlPicture(TDocxWriter& writer, TDocObject& object, TXML& parent)
{
    const TDisplayedSize size = DisplayedSize(object);
    TXML& shape = parent.AddChildW("pict").AddChild("v:shape");
    shape.AddAttr("style", "width:" + VmlPoints(size.Width) + ";height:" + VmlPoints(size.Height));
    // Without its bytes the bullet keeps its shape, which a picture bullet cannot go without.
    const std::string relationshipId = WriteDocxMediaFile(writer, object);
    if (!relationshipId.empty()) {
        TXML& imageData = shape.AddChild("v:imagedata");
        imageData.AddAttr("r:id", relationshipId);
        imageData.AddAttr("o:title", "");
    }
    if (object.Format.GetProp(spLockAspectRatio) != 0) {
        TXML& lock = shape.AddChild("o:lock");
        lock.AddAttr("v:ext", "edit");
        lock.AddAttr("aspectratio", "t");
    }
}

void WriteDocxDrawing(TDocxWriter& writer, TDocObject& object, TXML& run)
{
    if (object.IsHorizontalRule())
        WriteHorizontalRule(object, run);
    else
        WriteInlinePicture(writer, object, run);
}
