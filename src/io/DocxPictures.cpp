// Pictures (DrawingML and VML) and horizontal rules of a DOCX package.

#include "formats/ReaderLimits.h"
#include "foundation/CodePages.h"
#include "foundation/HexText.h"
#include "foundation/ScopeGuard.h"
#include "foundation/TempFiles.h"
#include "io/DocxReader.h"
#include "io/OpenState.h"
#include "io/ReaderRoutines.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Par.h"
#include "model/Pictures.h"
#include "platform/Files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double DocxEmuPerTwip = 635.0;
constexpr uint8_t IncludePictureFieldType = 67;
constexpr int32_t StandardRuleGrey = 0xA0A0A0;

// The scale in percent at which a picture of that natural size (twips) takes that many
// EMU; none for a length or a natural size that is not positive.
std::optional<int32_t> DocxPictureScale(double emu, int32_t naturalTwips)
{
    if (!(emu > 0) || naturalTwips <= 0)
        return std::nullopt;
    const double percent = std::round(emu * 100.0 / (DocxEmuPerTwip * naturalTwips));
    return static_cast<int32_t>(
        std::clamp(percent, double { MinImportPictureScale }, double { MaxImportPictureScale }));
}

int32_t VmlEmuToTwips(double emu)
{
    const double twips = std::round(emu / DocxEmuPerTwip);
    return static_cast<int32_t>(std::clamp(twips, 0.0, double { MaxImportLength }));
}

// A DrawingML extent ("cx", "cy"): 0 when it is not a number.
double ReadDrawingExtent(const TXML& extent, std::string_view name)
{
    const std::string_view text = extent.Attr(name);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? static_cast<double>(value)
                                                                    : 0.0;
}

std::string_view TrimVmlBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

struct TVmlUnit
{
    std::string_view Name;
    double Emu;
};

// EMU per unit; a pixel is a 96th of an inch.
constexpr TVmlUnit VmlUnits[] = {
    { "pt", 12700.0 }, { "in", 914400.0 }, { "cm", 360000.0 },
    { "mm", 36000.0 }, { "pc", 152400.0 }, { "px", 9525.0 },
};

// A VML style length in EMU. The number is read the same way whatever the locale; a
// unit the table does not know counts as points, as do bare numbers.
std::optional<double> ParseVmlLength(std::string_view text)
{
    text = TrimVmlBlanks(text);
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || !std::isfinite(number))
        return std::nullopt;
    const std::string_view unit =
        TrimVmlBlanks(text.substr(static_cast<size_t>(end - text.data())));
    double perUnit = VmlUnits[0].Emu;
    for (const TVmlUnit& known : VmlUnits) {
        if (unit.size() == 2 &&
            std::tolower(static_cast<unsigned char>(unit[0])) == known.Name[0] &&
            std::tolower(static_cast<unsigned char>(unit[1])) == known.Name[1])
            perUnit = known.Emu;
    }
    return number * perUnit;
}

// Width and height of one shape's "style" attribute, EMU.
struct TVmlExtent
{
    std::optional<double> Width;
    std::optional<double> Height;
};

TVmlExtent ReadVmlStyle(std::string_view style)
{
    TVmlExtent extent;
    while (!style.empty()) {
        const size_t semicolon = style.find(';');
        const std::string_view property = style.substr(0, semicolon);
        style =
            semicolon == std::string_view::npos ? std::string_view() : style.substr(semicolon + 1);
        const size_t colon = property.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view name = TrimVmlBlanks(property.substr(0, colon));
        const std::string_view value = property.substr(colon + 1);
        if (name == "width") {
            if (const std::optional<double> length = ParseVmlLength(value))
                extent.Width = length;
        } else if (name == "height") {
            if (const std::optional<double> length = ParseVmlLength(value))
                extent.Height = length;
        }
    }
    return extent;
}

// "#RRGGBB" or a VML colour name; none when it is neither.
std::optional<int32_t> ReadVmlColor(std::string_view text)
{
    text = TrimVmlBlanks(text.substr(0, text.find(' ')));
    if (text.size() == 7 && text[0] == '#') {
        const int32_t rgb = ParseHexNumber(text.substr(1));
        if (rgb == NotSet)
            return std::nullopt;
        return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
    const int32_t named = VmlColorByName(text);
    if (named == NotSet)
        return std::nullopt;
    return named;
}

} // namespace

void TDocxReader::AppendDocxPicture(const TDocPicture& picture)
{
    AppendItem(tkPicture, picture.Id, ccPicture);
}

void TDocxReader::ReadDocxRunObject(const TXML& child)
{
    const std::string_view name = child.Name();
    if (name == "w:drawing") {
        ReadDocxDrawing(child);
    } else if (name == "w:pict" || name == "w:object") {
        if (TDocPicture* picture = ReadVmlPicture(child))
            AppendDocxPicture(*picture);
    } else {
        ReadDocxElement(child);
    }
}

// Inline and anchored pictures alike stand in the text where they are anchored.
void TDocxReader::ReadDocxDrawing(const TXML& drawing)
{
    const TXML* frame = &drawing.FindChild("wp:inline");
    if (frame->IsEmpty())
        frame = &drawing.FindChild("wp:anchor");
    if (frame->IsEmpty())
        return;
    const TXML& extent = frame->FindChild("wp:extent");
    const double cx = ReadDrawingExtent(extent, "cx");
    const double cy = ReadDrawingExtent(extent, "cy");
    const TXML& blip = frame->FindChild("a:graphic")
                           .FindChild("a:graphicData")
                           .FindChild("pic:pic")
                           .FindChild("pic:blipFill")
                           .FindChild("a:blip");
    TDocPicture* picture = LoadDocxPicture(blip);
    if (picture == nullptr)
        return;
    TDocObjFormatParams& format = picture->Format;
    if (const std::optional<int32_t> scale = DocxPictureScale(cx, format.Width))
        format.HorzScale = *scale;
    if (const std::optional<int32_t> scale = DocxPictureScale(cy, format.Height))
        format.VertScale = *scale;
    if (!frame->FindChild("qvx:zoomToFitPage").IsEmpty())
        format.Scaled = 1;
    AppendDocxPicture(*picture);
}

TDocPicture* TDocxReader::LoadDocxPicture(const TXML& element)
{
    std::string_view relId;
    if (element.Name() == "a:blip") {
        relId = element.Attr("r:embed");
        if (relId.empty())
            relId = element.Attr("r:link");
    } else if (element.Name() == "v:imagedata") {
        relId = element.Attr("r:id");
    }
    if (relId.empty() || m_currentPart == nullptr)
        return nullptr;
    const std::string external = m_package.ExternalTarget(*m_currentPart, relId);
    if (!external.empty()) {
        AppendIncludePictureField(external);
        return nullptr;
    }
    const std::string path = m_package.RelTargetPath(*m_currentPart, relId);
    std::vector<uint8_t> bytes;
    if (path.empty() || !m_package.ReadPartBytes(path, bytes) || bytes.empty())
        return nullptr;

    return LoadReadPicture(m_state, path, bytes);
}

// A picture the package only links to: the open routine fetches it after the read.
void TDocxReader::AppendIncludePictureField(std::string_view target)
{
    std::u16string path = Utf8ToWide(target);
    for (size_t at = path.find(u"%20"); at != std::u16string::npos; at = path.find(u"%20", at + 1))
        path.replace(at, 3, u" ");
    const std::u16string instruction = u"INCLUDEPICTURE \"" + EscapeFieldArgument(path) + u"\"";
    TField* field = BeginImportedField(m_state, instruction, IncludePictureFieldType, false);
    if (field == nullptr)
        return;
    AppendCharacters(" ");
    AppendZeroWidthTag(tkFieldEnd, field->Id);
    const auto open = std::find(m_state.OpenFields.rbegin(), m_state.OpenFields.rend(), field);
    if (open != m_state.OpenFields.rend())
        m_state.OpenFields.erase(std::next(open).base());
}

TDocPicture* TDocxReader::ReadVmlPicture(const TXML& element)
{
    const TXML* shape = &element.FindChild("v:shape");
    if (shape->IsEmpty())
        shape = &element.FindChild("v:rect");
    // Each shape has its own size: nothing carries over from an earlier one.
    const TVmlExtent extent = ReadVmlStyle(shape->Attr("style"));
    TDocPicture* picture = LoadDocxPicture(shape->FindChild("v:imagedata"));
    if (picture == nullptr) {
        if (shape->Attr("o:hr") == "t")
            return ReadVmlHorizontalRule(*shape, extent.Width, extent.Height);
        return nullptr;
    }
    TDocObjFormatParams& format = picture->Format;
    if (extent.Width) {
        const std::optional<int32_t> horizontal = DocxPictureScale(*extent.Width, format.Width);
        // Without a height the picture keeps its proportions.
        const std::optional<int32_t> vertical =
            extent.Height ? DocxPictureScale(*extent.Height, format.Height) : horizontal;
        if (horizontal)
            format.HorzScale = *horizontal;
        if (vertical)
            format.VertScale = *vertical;
    }
    format.SetProp(spLockAspectRatio,
                   shape->FindChild("o:lock").Attr("aspectratio") == "t" ? 1 : 0);
    return picture;
}

TDocPicture* TDocxReader::ReadVmlHorizontalRule(const TXML& shape, std::optional<double> width,
                                                std::optional<double> height)
{
    auto rule = std::make_unique<TDocPicture>(&m_doc);
    TDocObjFormatParams& format = rule->Format;
    format.SetProp(spHorizRule, 1);
    if (width)
        format.SetProp(spWidthHR, VmlEmuToTwips(*width));
    if (height)
        format.SetProp(spHeightHR, VmlEmuToTwips(*height));
    // The share of the text width, per mille; the whole width when the file says none.
    int32_t perMille = 1000;
    if (shape.HasAttr("o:hrpct")) {
        const std::string_view text = shape.Attr("o:hrpct");
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        perMille = error == std::errc() && std::isfinite(value)
                       ? static_cast<int32_t>(std::clamp(std::round(value), 0.0, 1000.0))
                       : NotSet;
    }
    if (perMille != NotSet)
        format.SetProp(spPctHR, perMille);
    if (shape.HasAttr("o:hralign")) {
        const std::string_view align = shape.Attr("o:hralign");
        format.SetProp(spAlignHR, align == "center" ? 1 : align == "right" ? 2 : 0);
    }
    // Without a colour of its own a rule is the grey of the standard rule: the holder's
    // default, white, would not show on the page.
    format.SetProp(spFillColor, ReadVmlColor(shape.Attr("fillcolor")).value_or(StandardRuleGrey));
    rule->MakeHorizontalRuleImage();
    return static_cast<TDocPicture*>(m_doc.AddObject(std::move(rule)));
}
