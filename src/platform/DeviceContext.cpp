#include "platform/DeviceContext.h"

#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ColorRef.h"
#include "platform/Fonts.h"
#include "platform/RegionImpl.h"
#include "platform/ServiceBitmap.h"
#include "platform/ServiceBitmapImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

namespace {

// The slant of an italic that the face lacks, as x per unit of height above the baseline.
constexpr double SyntheticSlant = 0.2;

// Faces loaded for drawing, by file and pixel size: loading parses the whole file.
// Painting runs on the user-interface thread only. Never destroyed: a face released
// after Qt's own teardown at exit would crash.
const QRawFont& RawFontFor(const TPlatformFont& font)
{
    static auto& faces = *new std::map<std::pair<std::string, int32_t>, QRawFont>();
    const auto key = std::make_pair(font.File().Path, font.PixelSize());
    auto found = faces.find(key);
    if (found == faces.end()) {
        // Collections hold several faces; drawing takes the file's first one, which
        // is the one the installed fonts' files give for every face we match.
        QRawFont raw(QString::fromStdString(font.File().Path), font.PixelSize(),
                     QFont::PreferDefaultHinting);
        found = faces.emplace(key, std::move(raw)).first;
    }
    return found->second;
}

// The face of the drawn one as the font database gives it: its font engine knows the
// file, which a face loaded from the file's data does not.
QRawFont DatabaseRawFontLike(const QRawFont& drawn)
{
    QFont request(drawn.familyName());
    request.setStyleName(drawn.styleName());
    // The face's own weight and slant, so that nothing is emboldened or slanted for it.
    request.setWeight(static_cast<QFont::Weight>(drawn.weight()));
    request.setStyle(drawn.style());
    request.setPixelSize(static_cast<int>(drawn.pixelSize()));
    request.setHintingPreference(QFont::PreferDefaultHinting);
    request.setStyleStrategy(QFont::NoFontMerging);
    return QRawFont::fromFont(request);
}

// The head table holds the checksum of the whole file, and the name table tells the
// faces of a collection apart (they may share every other table).
bool IsSameFace(const QRawFont& found, const QRawFont& drawn)
{
    return found.isValid() && found.fontTable("head") == drawn.fontTable("head") &&
           found.fontTable("name") == drawn.fontTable("name");
}

// Faces for drawing into a PDF (Qt's PDF engine serves both print-to-file and the
// system's printers), by file and pixel size like RawFontFor's. That engine embeds a
// face only when its font engine knows the file by name; for any other it writes every
// glyph as a path, which leaves the PDF without text, large and slow to print. So the
// same face is taken from the font database (the file is registered there when it does
// not give it yet), and where the database gives another face, or the face is variable
// (its instances share the file's tables), the face drawn on screen serves.
const QRawFont& EmbeddableRawFontFor(const TPlatformFont& font)
{
    static auto& faces = *new std::map<std::pair<std::string, int32_t>, QRawFont>();
    static auto& registeredFiles = *new std::set<std::string>();
    const auto key = std::make_pair(font.File().Path, font.PixelSize());
    auto found = faces.find(key);
    if (found != faces.end())
        return found->second;
    const QRawFont& drawn = RawFontFor(font);
    QRawFont embeddable;
    if (drawn.isValid() && drawn.fontTable("fvar").isEmpty()) {
        embeddable = DatabaseRawFontLike(drawn);
        if (!IsSameFace(embeddable, drawn) && registeredFiles.insert(font.File().Path).second) {
            QFontDatabase::addApplicationFont(QString::fromStdString(font.File().Path));
            embeddable = DatabaseRawFontLike(drawn);
        }
    }
    found = faces.emplace(key, IsSameFace(embeddable, drawn) ? embeddable : drawn).first;
    return found->second;
}

bool DrawsIntoPdf(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

// The pictures of colour glyphs scaled to the font's size, by face, size and glyph:
// decoding and scaling a picture costs far more than drawing it.
struct TColorImageKey
{
    std::string Path;
    int32_t FaceIndex { 0 };
    int32_t PixelSize { 0 };
    double HorizontalScale { 1.0 };
    uint32_t Glyph { 0 };

    bool operator<(const TColorImageKey& other) const
    {
        return std::tie(Path, FaceIndex, PixelSize, HorizontalScale, Glyph) <
               std::tie(other.Path, other.FaceIndex, other.PixelSize, other.HorizontalScale,
                        other.Glyph);
    }
};

struct TColorImage
{
    QImage Image;   // null: the glyph has no picture
    QPointF Offset; // of the top-left corner from the glyph's origin on the baseline
};

// Enough for the pictographs of any page at a few sizes; past that the cache starts afresh.
constexpr size_t MaxColorImages = 1024;

const TColorImage& ColorImageFor(const TPlatformFont& font, uint32_t glyph)
{
    static auto& images = *new std::map<TColorImageKey, TColorImage>();
    TColorImageKey key { font.File().Path, font.File().FaceIndex, font.PixelSize(),
                         font.HorizontalScale(), glyph };
    const auto found = images.find(key);
    if (found != images.end())
        return found->second;
    if (images.size() >= MaxColorImages)
        images.clear();
    TColorImage image;
    TColorGlyph picture;
    if (font.GetColorGlyph(glyph, picture)) {
        const QImage strike(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width,
                            picture.Height, picture.Width * 4, QImage::Format_ARGB32_Premultiplied);
        const int width =
            std::max(1, static_cast<int>(std::lround(picture.Width * picture.ScaleX)));
        const int height =
            std::max(1, static_cast<int>(std::lround(picture.Height * picture.ScaleY)));
        // scaled() may share the pixels, which picture owns only for now.
        image.Image =
            strike.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).copy();
        image.Offset = QPointF(std::round(picture.Left * picture.ScaleX),
                               -std::round(picture.Top * picture.ScaleY));
    }
    return images.emplace(std::move(key), std::move(image)).first->second;
}

// A glyph of a run with its x from the run's start and the room it has, device pixels.
struct TPlacedGlyph
{
    TCharGlyph Glyph;
    double X { 0 };
    double Advance { 0 };
};

} // namespace

// Where the drawing goes: a painter of our own on the bitmap's image, begun when the
// first drawing call comes and ended by Flush, or the caller's painter.
struct TDeviceContext::TSurface
{
    QImage* Image { nullptr };
    QPainter OwnPainter;
    QPainter* External { nullptr };

    QPainter* Painter(const std::optional<TRegion>& clip)
    {
        if (External)
            return External;
        if (!OwnPainter.isActive()) {
            if (!Image || Image->isNull() || !OwnPainter.begin(Image))
                return nullptr;
            ApplyTurn(OwnPainter, QuarterTurnOrigin);
            ApplyClip(OwnPainter, clip);
        }
        return &OwnPainter;
    }

    // The turn goes first: a clip set after it is read in the turned coordinates.
    static void ApplyTurn(QPainter& painter, const std::optional<TPixelPoint>& origin)
    {
        QTransform transform;
        if (origin)
            transform.translate(origin->X, origin->Y).rotate(-90);
        painter.setWorldTransform(transform);
    }

    std::optional<TPixelPoint> QuarterTurnOrigin;

    static void ApplyClip(QPainter& painter, const std::optional<TRegion>& clip)
    {
        if (clip)
            painter.setClipRegion(clip->Impl().Region);
        else
            painter.setClipping(false);
    }
};

TDeviceContext::TDeviceContext(int32_t xResolution, int32_t yResolution)
    : m_xResolution(xResolution > 0 ? xResolution : 96),
      m_yResolution(yResolution > 0 ? yResolution : 96)
{}

TDeviceContext::TDeviceContext(TServiceBitmap& bitmap, int32_t resolution)
    : TDeviceContext(resolution, resolution)
{
    m_bitmap = &bitmap;
    m_surface = std::make_unique<TSurface>();
    m_surface->Image = &bitmap.Surface().Image;
}

TDeviceContext::TDeviceContext(QPainter& painter, int32_t xResolution, int32_t yResolution)
    : TDeviceContext(xResolution, yResolution)
{
    m_externalPainter = &painter;
    m_surface = std::make_unique<TSurface>();
    m_surface->External = &painter;
    painter.save();
}

TDeviceContext::~TDeviceContext()
{
    if (m_externalPainter)
        m_externalPainter->restore();
}

bool TDeviceContext::CanDraw() const
{
    return m_surface != nullptr;
}

TDeviceContext::TSurface* TDeviceContext::Surface()
{
    return m_surface.get();
}

std::shared_ptr<TPlatformFont> TDeviceContext::SelectFont(std::shared_ptr<TPlatformFont> font)
{
    return std::exchange(m_font, std::move(font));
}

namespace {

constexpr double TenthsPerDegree = 10.0;

// Outline glyphs of one font, from the baseline's start, imitating what the face lacks: a
// wider set for a horizontally scaled font, a slant, a second pass one pixel right.
void DrawOutlineGlyphs(QPainter& painter, const TPlatformFont& font,
                       std::span<const TPlacedGlyph> glyphs)
{
    const QRawFont& raw = DrawsIntoPdf(painter) ? EmbeddableRawFontFor(font) : RawFontFor(font);
    if (!raw.isValid())
        return;
    const double scale = font.HorizontalScale() > 0 ? font.HorizontalScale() : 1.0;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(glyphs.size()));
    positions.reserve(static_cast<qsizetype>(glyphs.size()));
    for (const TPlacedGlyph& glyph : glyphs) {
        indexes.append(glyph.Glyph.Glyph);
        positions.append(QPointF(glyph.X / scale, 0));
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);

    painter.save();
    QTransform transform;
    if (scale != 1.0)
        transform.scale(scale, 1.0);
    if (font.SyntheticItalic())
        transform.shear(-SyntheticSlant, 0);
    painter.setTransform(transform, true);
    painter.drawGlyphRun(QPointF(0, 0), run);
    if (font.SyntheticBold())
        painter.drawGlyphRun(QPointF(1.0 / scale, 0), run);
    painter.restore();
}

void DrawColorGlyphs(QPainter& painter, const TPlatformFont& font,
                     std::span<const TPlacedGlyph> glyphs)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TPlacedGlyph& glyph : glyphs) {
        const TColorImage& image = ColorImageFor(font, glyph.Glyph.Glyph);
        if (!image.Image.isNull())
            painter.drawImage(QPointF(std::round(glyph.X), 0) + image.Offset, image.Image);
    }
    painter.restore();
}

// In place of a missing glyph that the face leaves empty: a box in the glyph's room, as
// tall as capitals, so that a character no face has is seen to be there.
void DrawMissingGlyphBoxes(QPainter& painter, const TPlatformFont& font,
                           std::span<const TPlacedGlyph> glyphs)
{
    const QColor color = painter.pen().color();
    const double em = font.PixelSize();
    const double height = std::max(3.0, std::round(em * 0.7));
    const double stroke = std::max(1.0, std::round(em / 16));
    for (const TPlacedGlyph& glyph : glyphs) {
        const double inset = std::round(glyph.Advance * 0.15);
        const double left = std::round(glyph.X) + inset;
        const double width = std::max(3.0, std::round(glyph.Advance) - 2 * inset);
        const QRectF box(left, -height, width, height);
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), stroke), color);
        painter.fillRect(QRectF(box.left(), box.bottom() - stroke, box.width(), stroke), color);
        painter.fillRect(QRectF(box.left(), box.top(), stroke, box.height()), color);
        painter.fillRect(QRectF(box.right() - stroke, box.top(), stroke, box.height()), color);
    }
}

bool IsMissingBox(const TCharGlyph& glyph)
{
    return glyph.Glyph == 0 && glyph.Font->BlankMissingGlyph();
}

// Draws the glyphs with the base font's cell top at (x, y), the base line turned
// counter-clockwise by the escapement; each stretch of glyphs from one face in its own way.
void DrawGlyphs(QPainter& painter, const TPlatformFont& base, int32_t x, int32_t y,
                std::span<const TPlacedGlyph> glyphs, int32_t color, int32_t escapement)
{
    if (glyphs.empty() || !EnsureDrawingApplication())
        return;
    painter.save();
    painter.setPen(ColorRefToQColor(color));
    QTransform transform;
    transform.translate(x, y);
    // Screen y grows downwards: a counter-clockwise turn is a negative angle to Qt.
    if (escapement != 0)
        transform.rotate(-escapement / TenthsPerDegree);
    transform.translate(0, base.Metrics().Ascent);
    painter.setTransform(transform, true);
    for (size_t start = 0; start < glyphs.size();) {
        const TCharGlyph& first = glyphs[start].Glyph;
        const bool box = IsMissingBox(first);
        size_t end = start + 1;
        while (end < glyphs.size() && glyphs[end].Glyph.Font == first.Font &&
               IsMissingBox(glyphs[end].Glyph) == box)
            ++end;
        const std::span<const TPlacedGlyph> run = glyphs.subspan(start, end - start);
        if (box)
            DrawMissingGlyphBoxes(painter, *first.Font, run);
        else if (first.Font->HasColorGlyphs())
            DrawColorGlyphs(painter, *first.Font, run);
        else
            DrawOutlineGlyphs(painter, *first.Font, run);
        start = end;
    }
    painter.restore();
}

// The glyphs of a text being drawn; drawing happens on the user-interface thread only.
std::vector<TPlacedGlyph>& GlyphScratch()
{
    static std::vector<TPlacedGlyph> glyphs;
    glyphs.clear();
    return glyphs;
}

} // namespace

void TDeviceContext::TextOut(int32_t x, int32_t y, std::string_view codes,
                             std::span<const int32_t> advances)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || !m_font || codes.empty())
        return;
    std::vector<TPlacedGlyph>& glyphs = GlyphScratch();
    int64_t penX = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const TCharGlyph glyph = m_font->GlyphOfCode(static_cast<uint8_t>(codes[i]));
        const int32_t advance =
            i < advances.size() ? advances[i] : TPlatformFont::GlyphWidth(glyph);
        if (glyph.Font)
            glyphs.push_back({ glyph, static_cast<double>(penX), static_cast<double>(advance) });
        penX += advance;
    }
    DrawGlyphs(*painter, *m_font, x, y, glyphs, m_textColor, m_escapement);
}

void TDeviceContext::TextOutW(int32_t x, int32_t y, std::u16string_view text,
                              std::span<const int32_t> advances)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || !m_font || text.empty())
        return;
    // One glyph per character; a surrogate pair's glyph takes both units' advances.
    std::vector<TPlacedGlyph>& glyphs = GlyphScratch();
    int64_t penX = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        int64_t advance = i < advances.size() ? advances[i] : -1;
        const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        if (pair) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            if (advance >= 0 && i + 1 < advances.size())
                advance += advances[i + 1];
            ++i;
        }
        const TCharGlyph glyph = m_font->GlyphOfChar(c);
        if (advance < 0)
            advance = TPlatformFont::GlyphWidth(glyph);
        if (glyph.Font)
            glyphs.push_back({ glyph, static_cast<double>(penX), static_cast<double>(advance) });
        penX += advance;
    }
    DrawGlyphs(*painter, *m_font, x, y, glyphs, m_textColor, m_escapement);
}

TDeviceContext::TTextExtent TDeviceContext::GetTextExtent(std::string_view codes) const
{
    TTextExtent extent;
    if (!m_font)
        return extent;
    for (const char code : codes) {
        int32_t width = 0;
        const auto byte = static_cast<uint8_t>(code);
        m_font->GetCharWidths(byte, byte, std::span<int32_t>(&width, 1));
        extent.Width += width;
    }
    extent.Height = m_font->Metrics().Height;
    return extent;
}

void TDeviceContext::FillRect(const TPixelRect& rect, int32_t color)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (painter && !rect.IsEmpty())
        painter->fillRect(ToQRect(rect), ColorRefToQColor(color));
}

void TDeviceContext::FrameRect(const TPixelRect& rect, int32_t color)
{
    if (rect.IsEmpty())
        return;
    FillRect({ rect.Left, rect.Top, rect.Right, rect.Top + 1 }, color);
    FillRect({ rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom }, color);
    FillRect({ rect.Left, rect.Top + 1, rect.Left + 1, rect.Bottom - 1 }, color);
    FillRect({ rect.Right - 1, rect.Top + 1, rect.Right, rect.Bottom - 1 }, color);
}

void TDeviceContext::InvertRect(const TPixelRect& rect)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || rect.IsEmpty())
        return;
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter->fillRect(ToQRect(rect), Qt::white);
    painter->restore();
}

void TDeviceContext::DrawFocusRect(const TPixelRect& rect)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || rect.IsEmpty())
        return;
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every second pixel of the frame, counted round from the top-left corner, so that
    // drawing the frame twice takes it away again.
    auto dot = [&](int32_t x, int32_t y) {
        if ((x + y) % 2 == 0)
            painter->fillRect(QRect(x, y, 1, 1), Qt::white);
    };
    for (int32_t x = rect.Left; x < rect.Right; ++x) {
        dot(x, rect.Top);
        if (rect.Bottom - 1 > rect.Top)
            dot(x, rect.Bottom - 1);
    }
    for (int32_t y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        dot(rect.Left, y);
        if (rect.Right - 1 > rect.Left)
            dot(rect.Right - 1, y);
    }
    painter->restore();
}

void TDeviceContext::SetPixel(int32_t x, int32_t y, int32_t color)
{
    FillRect({ x, y, x + 1, y + 1 }, color);
}

void TDeviceContext::Polyline(std::span<const TPixelPoint> points, int32_t penWidth, int32_t color)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || points.size() < 2)
        return;
    QList<QPoint> path;
    path.reserve(static_cast<qsizetype>(points.size()));
    for (const TPixelPoint& point : points)
        path.append(QPoint(point.X, point.Y));
    painter->save();
    QPen pen(ColorRefToQColor(color));
    pen.setWidth(std::max(penWidth, 1));
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(penWidth > 1 ? Qt::RoundCap : Qt::FlatCap);
    painter->setPen(pen);
    painter->drawPolyline(path.constData(), static_cast<int>(path.size()));
    painter->restore();
}

namespace {

Qt::BrushStyle ToQtHatch(int32_t hatch)
{
    switch (hatch) {
    case TDeviceContext::hsHorizontal:
        return Qt::HorPattern;
    case TDeviceContext::hsVertical:
        return Qt::VerPattern;
    case TDeviceContext::hsForwardDiagonal:
        return Qt::FDiagPattern;
    case TDeviceContext::hsBackwardDiagonal:
        return Qt::BDiagPattern;
    case TDeviceContext::hsCross:
        return Qt::CrossPattern;
    case TDeviceContext::hsDiagonalCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

void ApplyShapeStyle(QPainter& painter, const TDeviceContext::TShapeStyle& style)
{
    if (style.PenColor < 0) {
        painter.setPen(Qt::NoPen);
    } else {
        QPen pen(ColorRefToQColor(style.PenColor));
        pen.setWidth(std::max(style.PenWidth, 1));
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    }
    if (style.BrushColor < 0)
        painter.setBrush(Qt::NoBrush);
    else
        painter.setBrush(QBrush(ColorRefToQColor(style.BrushColor), ToQtHatch(style.BrushHatch)));
}

} // namespace

void TDeviceContext::Polygons(std::span<const std::vector<TPixelPoint>> polygons,
                              const TShapeStyle& style)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || polygons.empty())
        return;
    QPainterPath path;
    path.setFillRule(style.Winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const std::vector<TPixelPoint>& polygon : polygons) {
        if (polygon.empty())
            continue;
        QPolygon shape;
        shape.reserve(static_cast<qsizetype>(polygon.size()));
        for (const TPixelPoint& point : polygon)
            shape.append(QPoint(point.X, point.Y));
        path.addPolygon(shape);
        path.closeSubpath();
    }
    painter->save();
    ApplyShapeStyle(*painter, style);
    painter->drawPath(path);
    painter->restore();
}

void TDeviceContext::Ellipse(const TPixelRect& bounds, const TShapeStyle& style)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || bounds.IsEmpty())
        return;
    painter->save();
    ApplyShapeStyle(*painter, style);
    // An outline covers the pixel right of and below the edge it follows, so the path
    // stops half a pixel short to end on the rectangle's last column and row. Drawn as a
    // path: the painter's own ellipse routine lets a few pixels past the clip.
    QPainterPath path;
    path.addEllipse(QRectF(bounds.Left, bounds.Top, bounds.Width() - 0.5, bounds.Height() - 0.5));
    painter->drawPath(path);
    painter->restore();
}

void TDeviceContext::SetClipRegion(const std::optional<TRegion>& region)
{
    m_clip = region;
    if (m_externalPainter) {
        TSurface::ApplyClip(*m_externalPainter, m_clip);
        return;
    }
    if (m_surface && m_surface->OwnPainter.isActive())
        TSurface::ApplyClip(m_surface->OwnPainter, m_clip);
}

void TDeviceContext::SetQuarterTurn(int32_t originX, int32_t originY)
{
    m_quarterTurnOrigin = TPixelPoint { originX, originY };
    ApplyQuarterTurn();
}

void TDeviceContext::ClearQuarterTurn()
{
    m_quarterTurnOrigin.reset();
    ApplyQuarterTurn();
}

void TDeviceContext::ApplyQuarterTurn()
{
    if (!m_surface)
        return;
    m_surface->QuarterTurnOrigin = m_quarterTurnOrigin;
    QPainter* painter = m_externalPainter ? m_externalPainter : &m_surface->OwnPainter;
    if (!painter->isActive())
        return;
    TSurface::ApplyTurn(*painter, m_quarterTurnOrigin);
    if (m_clip)
        TSurface::ApplyClip(*painter, m_clip);
}

void TDeviceContext::IntersectClipRect(const TPixelRect& rect)
{
    TRegion clip = m_clip ? *m_clip : TRegion(rect);
    clip.IntersectRect(rect);
    SetClipRegion(clip);
}

void TDeviceContext::CopyBitmap(const TPixelRect& destination, const TServiceBitmap& source,
                                int32_t sourceX, int32_t sourceY)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    const QImage& image = source.Surface().Image;
    if (!painter || destination.IsEmpty() || image.isNull())
        return;
    painter->drawImage(QPoint(destination.Left, destination.Top), image,
                       QRect(sourceX, sourceY, destination.Width(), destination.Height()));
}

void TDeviceContext::DrawBitmap(const TPixelRect& destination, const TBitmap& bitmap)
{
    TSurface* surface = Surface();
    QPainter* painter = surface ? surface->Painter(m_clip) : nullptr;
    if (!painter || destination.IsEmpty() || bitmap.Empty())
        return;
    const QImage image = BitmapToImage(bitmap);
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(
        QRect(destination.Left, destination.Top, destination.Width(), destination.Height()), image);
}

void TDeviceContext::Flush()
{
    if (m_surface && m_surface->OwnPainter.isActive())
        m_surface->OwnPainter.end();
}
