/*
 * Draws the miniature of a list format into an off-screen bitmap of the rectangle's size, then
 * copies it onto the caller's canvas in one step. DrawListPreview handles an empty rectangle, no
 * list and mixed lists itself. Otherwise a TListPreviewPainter collects each level's sample format
 * (LevelSampleFormats), builds one label per row (MakeLabel, through GetLevelDisplayFormat and
 * FitPictureBullet), places the rows with ArrangeRows, paints the visible ones and measures the
 * size a full preview would need. Fonts come from the shared font manager, which is told to forget
 * the temporary canvas once painting ends.
 */
#include "layout/ListPreview.h"

#include "foundation/CodePages.h"
#include "imaging/MetafilePlayer.h"
#include "io/ListGallery.h"
#include "model/AutoList.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/EngineUtils.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/ListFormatDialog.h"
#include "model/ListSupport.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/Fonts.h"
#include "platform/Locale.h"
#include "platform/ServiceBitmap.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Room around the rows: the first row starts this far down, labels and bars stand this far
// from their indents and from the right edge.
constexpr int32_t Margin = 7;
// Thickness in pixels of each bar that stands for a text line; bars are centred in their half of a
// row.
constexpr int32_t BarHeight = 3;
// Indents are drawn at a fifth of their size.
constexpr int32_t IndentScale = 5;
// Labels grow no larger than 18 points.
constexpr int32_t MaxLabelHalfPoints = 36;
// Sizes of the texts the preview writes itself, in half points.
constexpr int32_t LineSampleHalfPoints = 20; // "A" of Arial 10, the least line height
constexpr int32_t StyleNameHalfPoints = 16;
constexpr int32_t SmallMarkHalfPoints = 14;
constexpr int32_t LargeMarkHalfPoints = 16;
// Below this height the default mark is written smaller.
constexpr int32_t LargeMarkMinHeight = 120;
// The default mark's right end stands this far from the right edge, and its top this far down.
constexpr int32_t MarkRightGap = 3;
constexpr int32_t MarkTop = 1;
// Style names stand this far into the first bar, which resumes this far after them.
constexpr int32_t NameInset = 5;
// NameGap separates the names from the bar that resumes after them. NameSpare is what Measure adds
// to the names' width, matching the inset before them and the gap after (5 + 3).
constexpr int32_t NameGap = 3;
constexpr int32_t NameSpare = 8;
// A truncated preview's full size leaves room for the pop-up button.
constexpr int32_t TruncatedWidthSpare = 20;
// Picture bullets: their height in percent of the label font's, and the box they fit.
constexpr int32_t PictureHeightPercent = 85;
// Outside the bullet box a picture fits a square of PictureBoxSide pixels; inside it, this
// percentage of the rectangle's width and height. No fitted side falls below MinPictureSide.
constexpr int32_t PictureBoxSide = 60;
constexpr int32_t BulletBoxPercent = 90;
constexpr int32_t MinPictureSide = 2;
// Colours (0x00BBGGRR).
constexpr int32_t Silver = 0xC0C0C0;
constexpr int32_t Black = 0x000000;
// KindMarkColor picks the first for bulleted lists, the second for numbered ones and the third for
// every other kind.
constexpr int32_t BulletedMarkColor = 0x0000FF;
constexpr int32_t NumberedMarkColor = 0x008000;
constexpr int32_t OutlineMarkColor = 0xFF0000;
// Fields of a label format that a bullet keeps plain unless its level sets them.
constexpr std::array<TCharAttr, 9> PlainBulletAttrs {
    TCharAttr::Bold,         TCharAttr::Italic,      TCharAttr::Strike,
    TCharAttr::DoubleStrike, TCharAttr::SmallCaps,   TCharAttr::AllCaps,
    TCharAttr::VertPosition, TCharAttr::CharSpacing, TCharAttr::KerningThreshold,
};

// Drawn centred in place of a preview when there is no list or the lists are mixed.
constexpr const char16_t* NoListText = u"(No list)";
constexpr const char16_t* MixedListsText = u"(None)";
constexpr const char16_t* DefaultMarkText = u"D";
// Joins the style names of one row in the order of the options' SampleStyles.
constexpr const char16_t* NameSeparator = u", ";

// Used for labels whose colour is automatic or unset, and for the centred placeholder texts.
int32_t SchemeTextColor()
{
    return GetColorManager().SchemePalette().Color(psAutoText);
}

// The font of the format at the pixel height, from the fonts the documents share: a box of
// previews asks for the same few fonts many times over. The painter draws the lines
// itself.
std::shared_ptr<TPlatformFont> PreviewFont(TDeviceContext& dc, TCharFormat format,
                                           int32_t pixelHeight)
{
    // The format arrives by value, so clearing these changes only the copy used for the font
    // lookup.
    format[TCharAttr::Underline] = 0;
    format[TCharAttr::Strike] = 0;
    // The font is not selected into the context here; each drawing step selects it with
    // dc.SelectFont when it writes.
    return GetFontManager()
        .SelectFont(format, pixelHeight, dc, SelectIntoContext::No, RetryMode::Yes)
        .Font;
}

// The preview's own texts: Arial (Times New Roman for the default mark).
std::shared_ptr<TPlatformFont> MakeFont(const TDoc& doc, TDeviceContext& dc,
                                        const TCharFormat& base, int32_t halfPoints,
                                        bool bold = false)
{
    // The base is copied so that bold can be forced on or off without touching the caller's
    // format; the document converts half points to pixels.
    TCharFormat format = base;
    format[TCharAttr::Bold] = bold ? 1 : 0;
    return PreviewFont(dc, format, doc.FontHeightPixels(halfPoints));
}

// The width of the text as TextOutW places it.
int32_t TextWidth(const TPlatformFont& font, std::u16string_view text)
{
    // Sums the width of each character. A high surrogate followed by a low one is measured as one
    // code point, e.g. 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
    // surrogate without its partner is measured as itself.
    int32_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        width += font.GetCharWidthW(c);
    }
    return width;
}

// Serves as the line height and for centring text vertically.
int32_t TextHeight(const TPlatformFont& font)
{
    return font.Metrics().Height;
}

// --- Sample formats ------------------------------------------------------------------------

using TLevelFormats = std::array<TCharFormat, ListLevelCount>;

// In a single-level list every paragraph counts as standing on every level; otherwise the
// paragraph's level in the list must match.
bool OnLevel(const TAutoList& drawn, const TAutoList& list, const TPar& par, int32_t level)
{
    return drawn.SingleLevel || ListLevelOfParagraph(list, par) == level;
}

// The format at the paragraph's length, that is, at its end rather than at its first character.
TCharFormat FormatAtMark(TDoc& doc, int32_t paragraph)
{
    TCharFormat format;
    doc.GetCharFormatInPar(paragraph, doc.Par(paragraph)->Length(), format);
    return format;
}

// From the first paragraph of the options' list on each level, in one pass.
void TakeListParagraphFormats(TDoc& doc, const TAutoList& drawn, const TAutoList& list,
                              TLevelFormats& formats)
{
    // The scan stops once nothing is missing. In a single-level list the first matching paragraph
    // fills every level at once, so one paragraph is enough.
    std::array<bool, ListLevelCount> found {};
    int32_t missing = drawn.SingleLevel ? 1 : ListLevelCount;
    for (int32_t p = 0; p < doc.ParCount() && missing > 0; ++p) {
        const TPar& par = *doc.Par(p);
        if (par.Format[TParAttr::List] != list.Id)
            continue;
        for (int32_t level = 0; level < ListLevelCount; ++level) {
            auto& done = found[static_cast<size_t>(level)];
            if (done || !OnLevel(drawn, list, par, level))
                continue;
            formats[static_cast<size_t>(level)] = FormatAtMark(doc, p);
            done = true;
            --missing;
        }
    }
}

// From the selection: in each range the first paragraph that qualifies, a later range
// over an earlier one.
TCharFormat SelectionFormat(TDoc& doc, const TAutoList& drawn, int32_t level)
{
    // Stays unset when no paragraph qualifies. When the current paragraph format names no single
    // list (0 or NotSet), every selected paragraph qualifies, so the first one of the last span
    // wins.
    TCharFormat format = UnsetCharFormat();
    const int32_t current = doc.CurrentParFormat[TParAttr::List];
    const bool noSingleList = current == 0 || current == NotSet;
    for (const TParagraphSpan& span : SelectedParagraphSpans(doc)) {
        // The bound on ParCount keeps a span that reaches past the document's end from reading
        // missing paragraphs.
        for (int32_t p = span.First; p <= span.Last && p < doc.ParCount(); ++p) {
            const TAutoList* list = ListOfParagraph(doc, p);
            if (noSingleList || (list && OnLevel(drawn, *list, *doc.Par(p), level))) {
                format = FormatAtMark(doc, p);
                break;
            }
        }
    }
    return format;
}

// The effective character format of a style named by the caller (UTF-8).
bool SampleStyleFormat(TDoc& doc, const std::string& name,
                       const TGenerateListPreviewOptions& options, TCharFormat& format)
{
    // The UTF-8 name is widened and turned into the stored form before the lookup by display name.
    // On failure the caller's format is left as it was.
    const std::string stored = StyleNameFromWide(Utf8ToWide(name));
    if (!options.PreviewStyle) {
        const int32_t index = doc.Styles ? doc.Styles->IndexOfDisplayName(stored) : -1;
        const TStyle* style = doc.Styles && index >= 0 ? doc.Styles->Find(index) : nullptr;
        if (!style)
            return false;
        ResolveStyleFormat(*style, &format, nullptr, 0);
        return true;
    }
    // The style being edited speaks for itself, and for a name its list lacks.
    const TStyle* style = options.PreviewStyle;
    // A differently named style of the edited style's own list replaces it. Without an owner, with
    // no match or with a match of the same name, the edited style itself is resolved, so this
    // branch always succeeds.
    if (const TStyleList* owner = style->Owner) {
        const int32_t index = owner->IndexOfDisplayName(stored);
        const TStyle* named = index >= 0 ? owner->Find(index) : nullptr;
        if (named && named->Name != options.PreviewStyle->Name)
            style = named;
    }
    ResolveStyleFormat(*style, &format, nullptr, 0);
    return true;
}

// With a preview list and no edited style, levels start from the default format and take the
// list's paragraphs. Otherwise they start unset and, unless a style is being edited, take the
// selection for each level in use. Sample styles then override, and finally a multi-level list
// fills the gaps.
TLevelFormats LevelSampleFormats(TDoc& doc, const TAutoList& list,
                                 const TGenerateListPreviewOptions& options)
{
    TLevelFormats formats;
    const int32_t levels = list.LevelsInUse();
    if (!options.PreviewStyle && options.PreviewList) {
        formats.fill(DefaultCharFormat());
        TakeListParagraphFormats(doc, list, *options.PreviewList, formats);
    } else {
        formats.fill(UnsetCharFormat());
        if (!options.PreviewStyle) {
            for (int32_t level = 0; level < levels; ++level)
                formats[static_cast<size_t>(level)] = SelectionFormat(doc, list, level);
        }
    }
    for (int32_t level = 0; level < levels; ++level) {
        // Only the first sample style for the level that resolves is applied, so the order of
        // SampleStyles decides.
        for (const auto& [name, styleLevel] : options.SampleStyles) {
            if (styleLevel == level &&
                SampleStyleFormat(doc, name, options, formats[static_cast<size_t>(level)]))
                break;
        }
    }
    // The first level whose font fields are set is copied whole over every level whose font fields
    // are unset. When no level has them set, all stay as they are.
    if (!list.SingleLevel) {
        const auto set = std::find_if(formats.begin(), formats.end(),
                                      [](const TCharFormat& f) { return !IsFontFormatUnset(f); });
        if (set != formats.end()) {
            const TCharFormat first = *set;
            for (TCharFormat& format : formats) {
                if (IsFontFormatUnset(format))
                    format = first;
            }
        }
    }
    return formats;
}

// --- One level's label ------------------------------------------------------------------------

struct TLabel
{
    // One row's label. A picture label has no font, and its Width and Height come from
    // FitPictureBullet. A text label takes them from its font, and they stay zero if the font
    // lookup failed. Follow is what comes after the label, which decides the bar's extra gap.
    std::shared_ptr<TPlatformFont> Font;
    std::u16string Text;
    int32_t Color { 0 };
    TDocObject* Picture { nullptr };
    int32_t Width { 0 };
    int32_t Height { 0 };
    // Preview pixels: the text's indent and the label's.
    int32_t Left { 0 };
    int32_t LabelX { 0 };
    uint8_t Follow { lfTab };
};

// Rejects a missing, deleted or ownerless picture, and one that its owner no longer finds under
// its id.
TDocObject* UsablePicture(const TDoc& doc, const TListLevel& level)
{
    TDocObject* picture = level.PictureBullet;
    if (!picture || picture->IsDeleted() || !picture->Owner)
        return nullptr;
    // A gallery list's picture lives in the gallery's document, a document's in its own.
    return picture->Owner == &doc || picture->Owner->ObjectById(picture->Id) == picture ? picture
                                                                                        : nullptr;
}

// An unset indent counts as zero.
int32_t SetOrZero(int32_t value)
{
    return value == NotSet ? 0 : value;
}

// The level's record is dereferenced, so the list must hold a record for each drawn level (only
// level 0 in a single-level list).
TLabel MakeLabel(TDoc& doc, TDeviceContext& dc, const TAutoList& list, int32_t row,
                 const TCharFormat& sample, int32_t background, bool bulletBox,
                 const TPixelRect& rect)
{
    const int32_t level = list.SingleLevel ? 0 : row;
    const TListLevel& record = *list.Level(level);
    TLabel label;
    label.Follow = record.Follow;
    // Indents go from twips to pixels and are then scaled down. If the conversion gives 48 and -24
    // pixels, Left is 9 and LabelX is 9 + (-4) = 5, since integer division truncates toward zero.
    label.Left =
        doc.TwipsToLayoutPixels(SetOrZero(record.ParFormat[TParAttr::LeftIndent])) / IndentScale;
    label.LabelX =
        label.Left +
        doc.TwipsToLayoutPixels(SetOrZero(record.ParFormat[TParAttr::FirstIndent])) / IndentScale;

    const TCharFormat format = GetLevelDisplayFormat(list, level, sample);
    const int32_t size = format[TCharAttr::Size];
    // A picture level never gets a text label. If the picture cannot be fitted, the label has
    // neither font nor picture and the row shows only its bars.
    if (TDocObject* picture = UsablePicture(doc, record)) {
        if (const auto fitted = FitPictureBullet(doc, *picture, size, bulletBox, rect)) {
            label.Picture = picture;
            label.Width = fitted->Width;
            label.Height = fitted->Height;
        }
        return label;
    }
    // The font is capped at MaxLabelHalfPoints, while a picture bullet above was fitted from the
    // uncapped size.
    label.Font = PreviewFont(dc, format, doc.FontHeightPixels(std::min(size, MaxLabelHalfPoints)));

    // The text is built for the row, not the level, so a single-level list counts on from row to
    // row.
    doc.BuildListLevelText(list, row, label.Text, nullptr);
    // Small caps and all caps show as uppercase text, converted with the user's default language.
    if (format[TCharAttr::SmallCaps] == 1 || format[TCharAttr::AllCaps] == 1)
        label.Text = ToUpperLocale(label.Text, GetUserDefaultLangId());
    const int32_t color = format[TCharAttr::Color];
    // Any other colour is adapted to the background so that it stays visible on it.
    label.Color = color == ColorAuto || color == NotSet ? SchemeTextColor()
                                                        : AdaptColorToBackground(color, background);
    if (label.Font) {
        label.Width = TextWidth(*label.Font, label.Text);
        label.Height = TextHeight(*label.Font);
    }
    return label;
}

// Loaded for the drawing and unloaded again, so that many previews hold no pictures.
void DrawPicture(TDeviceContext& dc, TDocObject& picture, const TPixelRect& rect)
{
    // The image is dereferenced, so the picture must have one. A metafile is played into the
    // rectangle. A bitmap of the right size is drawn as it is; any other is resampled into a
    // 24-bit bitmap of the rectangle's size, and nothing is drawn if that allocation fails.
    TDocObjectImage& image = *picture.Image;
    const bool wasUnloaded = image.Unloaded();
    image.SetUnloaded(false);
    if (image.Metafile) {
        PlayMetafile(*image.Metafile, dc, rect);
    } else {
        TBitmap own;
        if (image.MakeBitmap(own)) {
            if (own.Width() == rect.Width() && own.Height() == rect.Height()) {
                dc.DrawBitmap(rect, own);
            } else {
                TBitmap fitted;
                if (fitted.SetSize(rect.Width(), rect.Height(), TPixelFormat::pf24bit)) {
                    ResampleInto(own, fitted);
                    dc.DrawBitmap(rect, fitted);
                }
            }
        }
    }
    // Restores the unloaded state only if it was set before the drawing.
    if (wasUnloaded)
        image.SetUnloaded(true);
}

// Empty when the options turn style names off or no sample style belongs to the row.
std::u16string JoinedStyleNames(const TGenerateListPreviewOptions& options, const TAutoList& list,
                                int32_t row)
{
    std::u16string names;
    if (options.NoStyleNames)
        return names;
    for (const auto& [name, level] : options.SampleStyles) {
        // A single-level list has one level, which every name belongs to.
        const bool here = list.SingleLevel ? row == 0 : level == row;
        if (!here)
            continue;
        if (!names.empty())
            names += NameSeparator;
        names += Utf8ToWide(name);
    }
    return names;
}

int32_t KindMarkColor(const TAutoList& list)
{
    switch (list.Kind()) {
    case glBulleted:
        return BulletedMarkColor;
    case glNumbered:
        return NumberedMarkColor;
    default:
        return OutlineMarkColor;
    }
}

// --- The layout ------------------------------------------------------------------------------

struct TRows
{
    // Each drawn row is 2 * Half high: the upper half holds the label line and the first bar, the
    // lower half the second bar. Above is the spare space above the line, and Cramped means at
    // most one row fitted.
    int32_t Shown { 1 }; // n
    int32_t First { 0 }; // F
    int32_t Above { 0 }; // spare space above a line
    int32_t Half { 0 };  // R
    int32_t Line { 0 };  // L
    bool Cramped { false };
};

// For example, with a height of 100 and a line of 12: fitting = (100 - 14) / 24 = 3, so 3 rows
// show. spare = (100 - 72 - 14) / 6 = 2, so Above = 1 and below = 1, and Half = 14. With current
// level 4 in a nine-level list, First = min(6, 4 - 1) = 3, centring the current level.
TRows ArrangeRows(const TAutoList& list, int32_t currentLevel, int32_t height, int32_t line,
                  int32_t levelCount)
{
    TRows rows;
    rows.Line = std::max(1, line);
    if (levelCount != ListPreviewAllLevels) {
        // An explicit level count is clamped to the levels that exist and never makes the preview
        // cramped.
        rows.Shown = std::clamp(levelCount, 1, ListLevelCount);
    } else {
        const int32_t fitting = (height - 2 * Margin) / (2 * rows.Line);
        rows.Cramped = fitting <= 1;
        // At least two rows are laid out even when fewer fit.
        rows.Shown = std::min(ListLevelCount, std::max(2, fitting));
    }
    const int32_t spare =
        std::max(0, (height - 2 * rows.Line * rows.Shown - 2 * Margin) / (2 * rows.Shown));
    rows.Above = spare >= 2 ? spare - spare / 2 : spare;
    const int32_t below = spare >= 2 ? spare / 2 : 0;
    rows.Half = rows.Above + rows.Line + below;
    // A cramped preview starts at the current level itself; no level, a level of zero or below, or
    // a single-level list starts at row 0.
    const bool noLevel = currentLevel == ListPreviewNoLevel || currentLevel <= 0;
    if (list.SingleLevel || noLevel)
        rows.First = 0;
    else if (rows.Cramped)
        rows.First = std::min(currentLevel, ListLevelCount - 1);
    else
        rows.First =
            std::min(ListLevelCount - rows.Shown, std::max(0, currentLevel - rows.Shown / 2));
    return rows;
}

// Integer centring; text wider or taller than the box starts at a negative position.
void DrawCentredText(TDeviceContext& dc, const TPlatformFont& font, std::u16string_view text,
                     int32_t width, int32_t height)
{
    dc.TextOutW((width - TextWidth(font, text)) / 2, (height - TextHeight(font)) / 2, text);
}

class TListPreviewPainter
{
public:
    // Holds references only, so the document, canvas, list and options must outlive the painter;
    // DrawListPreview creates and uses it within one call.
    TListPreviewPainter(TDoc& doc, TDeviceContext& dc, const TAutoList& list, int32_t width,
                        int32_t height, int32_t background,
                        const TGenerateListPreviewOptions& options)
        : m_doc(doc), m_dc(dc), m_list(list), m_width(width), m_height(height),
          m_background(background), m_options(options)
    {}

    TListPreviewMetrics Paint(int32_t currentLevel, int32_t levelCount, int32_t flags)
    {
        const bool bulletBox = flags & lpfBulletBox;
        const TPixelRect box { 0, 0, m_width, m_height };
        const TLevelFormats samples = LevelSampleFormats(m_doc, m_list, m_options);
        // A single-level list repeats its one level on every row, counting on.
        constexpr int32_t rowCount = ListLevelCount;
        std::vector<TLabel> labels;
        labels.reserve(static_cast<size_t>(rowCount));
        // Made once before the rows so that PaintRow and Measure share the same font for the style
        // names.
        m_nameFont = MakeFont(m_doc, m_dc, LabelCharFormat(), StyleNameHalfPoints);
        const auto lineFont = MakeFont(m_doc, m_dc, LabelCharFormat(), LineSampleHalfPoints);
        // The line starts at the height of the sample text and grows to the tallest label among
        // the levels in use. Labels for the other rows are still built, for drawing and measuring,
        // but do not widen the line.
        int32_t line = lineFont ? TextHeight(*lineFont) : 0;
        for (int32_t row = 0; row < rowCount; ++row) {
            const int32_t level = m_list.SingleLevel ? 0 : row;
            labels.push_back(MakeLabel(m_doc, m_dc, m_list, row,
                                       samples[static_cast<size_t>(level)], m_background, bulletBox,
                                       box));
            if (row < m_list.LevelsInUse())
                line = std::max(line, labels.back().Height);
        }
        const TRows rows = ArrangeRows(m_list, currentLevel, m_height, line, levelCount);
        // Clamps the last row, since a cramped start near the last level plus at least two rows
        // could run past it.
        const int32_t last = std::min(ListLevelCount - 1, rows.First + rows.Shown - 1);
        for (int32_t row = rows.First; row <= last; ++row)
            PaintRow(labels[static_cast<size_t>(row)], row, rows, currentLevel, bulletBox);
        if (flags & lpfDefaultMark)
            PaintDefaultMark();
        return Measure(labels, rows);
    }

private:
    void PaintRow(const TLabel& label, int32_t row, const TRows& rows, int32_t currentLevel,
                  bool bulletBox)
    {
        // With Half 14 and First 3, row 4 starts at 2 * 14 * 1 + 7 = 35.
        const int32_t top = 2 * rows.Half * (row - rows.First) + Margin;
        const int32_t labelLeft = label.LabelX + Margin;
        if (label.Picture) {
            // In the bullet box the picture is centred in the whole rectangle; otherwise it stands
            // at the label's indent, centred on the line, with the +1 rounding the offset up.
            const int32_t x = bulletBox ? (m_width - label.Width) / 2 : labelLeft;
            const int32_t y = bulletBox ? (m_height - label.Height) / 2
                                        : top + rows.Above + (rows.Line - label.Height + 1) / 2;
            DrawPicture(m_dc, *label.Picture, { x, y, x + label.Width, y + label.Height });
        } else if (label.Font) {
            m_dc.SelectFont(label.Font);
            m_dc.SetTextColor(label.Color);
            if (bulletBox)
                DrawCentredText(m_dc, *label.Font, label.Text, m_width, m_height);
            else
                m_dc.TextOutW(labelLeft, top + rows.Above + (rows.Line - label.Height) / 2,
                              label.Text);
        }
        if (bulletBox)
            return;
        // Only the current level's bars are dark; a single-level list marks no row.
        const bool current = !m_list.SingleLevel && row == currentLevel;
        const int32_t barColor = AdaptColorToBackground(current ? Black : Silver, m_background);
        // The first bar starts after the label and a margin, plus one more margin unless nothing
        // follows the label.
        int32_t barLeft = label.LabelX + label.Width + Margin;
        if (label.Follow != lfNothing)
            barLeft += Margin;
        const int32_t firstBarTop = top + (rows.Half - BarHeight) / 2;
        const std::u16string names = JoinedStyleNames(m_options, m_list, row);
        // The names stand on the first bar's line, centred on it, and the bar resumes after them.
        if (!names.empty() && m_nameFont) {
            const int32_t nameLeft = barLeft + NameInset;
            m_dc.SelectFont(m_nameFont);
            m_dc.SetTextColor(AdaptColorToBackground(Silver, m_background));
            m_dc.TextOutW(nameLeft, firstBarTop + BarHeight / 2 - TextHeight(*m_nameFont) / 2,
                          names);
            barLeft = nameLeft + TextWidth(*m_nameFont, names) + NameGap;
        }
        const int32_t right = m_width - Margin;
        // A bar is drawn only when it starts left of the right margin.
        if (barLeft < right)
            m_dc.FillRect({ barLeft, firstBarTop, right, firstBarTop + BarHeight }, barColor);
        // The second bar, for a wrapped line, starts at the text indent rather than at the label.
        const int32_t secondBarTop = top + rows.Half + (rows.Half - BarHeight) / 2;
        if (label.Left + Margin < right)
            m_dc.FillRect({ label.Left + Margin, secondBarTop, right, secondBarTop + BarHeight },
                          barColor);
    }

    // Writes the default mark in the top-right corner in the kind's colour, smaller on short
    // previews.
    void PaintDefaultMark()
    {
        const auto font = MakeFont(
            m_doc, m_dc, DefaultCharFormat(),
            m_height < LargeMarkMinHeight ? SmallMarkHalfPoints : LargeMarkHalfPoints, true);
        if (!font)
            return;
        m_dc.SelectFont(font);
        m_dc.SetTextColor(AdaptColorToBackground(KindMarkColor(m_list), m_background));
        m_dc.TextOutW(m_width - TextWidth(*font, DefaultMarkText) - MarkRightGap, MarkTop,
                      DefaultMarkText);
    }

    // Widths are measured over every level of a multi-level list (only the shown rows of a
    // single-level one), not just the visible rows. For example, LabelX 5, Width 10 and names 40
    // wide need 5 + 14 + 10 + 40 + 8 = 77 pixels.
    TListPreviewMetrics Measure(const std::vector<TLabel>& labels, const TRows& rows) const
    {
        TListPreviewMetrics metrics;
        metrics.NeededWidth = m_width;
        const int32_t measured = m_list.SingleLevel ? rows.Shown : ListLevelCount;
        for (int32_t row = 0; row < measured && row < static_cast<int32_t>(labels.size()); ++row) {
            const TLabel& label = labels[static_cast<size_t>(row)];
            int32_t needed = label.LabelX + 2 * Margin + label.Width;
            const std::u16string names = JoinedStyleNames(m_options, m_list, row);
            if (!names.empty() && m_nameFont)
                needed += TextWidth(*m_nameFont, names) + NameSpare;
            metrics.NeededWidth = std::max(metrics.NeededWidth, needed);
        }
        const int32_t rowsNeeded = m_list.SingleLevel ? std::max(2, rows.Shown) : ListLevelCount;
        // A single-level list needs at least two rows, a multi-level one all its levels; the
        // result is never below the current height.
        metrics.NeededHeight = std::max(m_height, rowsNeeded * 2 * rows.Half + 2 * Margin);
        // With Half 14 and First 3, the shown rows begin 84 pixels into the full preview.
        metrics.ScrollOffset = 2 * rows.Half * rows.First;
        metrics.Truncated = m_width < metrics.NeededWidth || rows.Cramped ||
                            (!m_list.SingleLevel && rows.Shown < ListLevelCount);
        if (metrics.Truncated)
            metrics.NeededWidth += TruncatedWidthSpare;
        return metrics;
    }

    TDoc& m_doc;
    TDeviceContext& m_dc;
    const TAutoList& m_list;
    int32_t m_width;
    int32_t m_height;
    int32_t m_background;
    const TGenerateListPreviewOptions& m_options;
    std::shared_ptr<TPlatformFont> m_nameFont;
};

} // namespace

// Builds every level's format and returns one; a level outside the range gets the nearest level's.
TCharFormat GetLevelSampleFormat(TDoc& doc, const TAutoList& list, int32_t level,
                                 const TGenerateListPreviewOptions& options)
{
    const TLevelFormats formats = LevelSampleFormats(doc, list, options);
    return formats[static_cast<size_t>(std::clamp(level, 0, ListLevelCount - 1))];
}

// A level without a record starts from an unset format.
TCharFormat GetLevelDisplayFormat(const TAutoList& list, int32_t level, const TCharFormat& sample)
{
    const TListLevel* record = list.Level(level);
    TCharFormat format = record ? record->CharFormat : UnsetCharFormat();
    const bool bullet = list.LevelIsBullet(level);
    // Only unset fields are filled. For a bullet the plain fields become 0; the rest come from the
    // sample and stay unset if the sample's are.
    for (int attr = 0; attr < TCharFormat::Count; ++attr) {
        if (format[attr] != NotSet)
            continue;
        const bool plain =
            bullet && std::find(PlainBulletAttrs.begin(), PlainBulletAttrs.end(),
                                static_cast<TCharAttr>(attr)) != PlainBulletAttrs.end();
        format[attr] = plain ? 0 : sample[attr];
    }
    // Neither the level nor the paragraphs may say which font or size: the default's then.
    for (const TCharAttr attr : { TCharAttr::Font, TCharAttr::Size }) {
        // A size of zero or below counts as missing, like an unset one.
        if (format[attr] == NotSet || (attr == TCharAttr::Size && format[attr] <= 0))
            format[attr] = DefaultCharFormat()[attr];
    }
    return format;
}

std::optional<TPictureBulletSize> FitPictureBullet(const TDoc& doc, const TDocObject& picture,
                                                   int32_t halfPoints, bool bulletBox,
                                                   const TPixelRect& rect)
{
    // The picture's stored width and height give only its proportions; its drawn height comes from
    // the font.
    const int32_t pictureWidth = picture.Format.Width;
    const int32_t pictureHeight = picture.Format.Height;
    if (pictureHeight <= 0 || pictureWidth <= 0)
        return std::nullopt;
    // The sign of FontHeightPixels is flipped here. If the flipped value is 20, the height is 17,
    // and a 200 x 100 picture becomes 34 x 17. The arithmetic is in 64 bits so that the products
    // cannot overflow.
    const int64_t height =
        int64_t { -doc.FontHeightPixels(halfPoints) } * PictureHeightPercent / 100;
    const int64_t width = height * pictureWidth / pictureHeight;
    const int64_t boxWidth =
        bulletBox ? std::max<int64_t>(1, int64_t { rect.Width() } * BulletBoxPercent / 100)
                  : PictureBoxSide;
    const int64_t boxHeight =
        bulletBox ? std::max<int64_t>(1, int64_t { rect.Height() } * BulletBoxPercent / 100)
                  : PictureBoxSide;
    // Shrunk in proportion by the larger of the two overflows, in whole pixels.
    int64_t fittedWidth = width;
    int64_t fittedHeight = height;
    // Cross-multiplying compares width / boxWidth with height / boxHeight. A 400 x 100 picture at
    // height 17 is 68 wide; 68 * 60 >= 17 * 60, so it becomes 60 x (17 * 60 / 68) = 60 x 15.
    if (width > boxWidth && width * boxHeight >= height * boxWidth) {
        fittedWidth = boxWidth;
        fittedHeight = height * boxWidth / width;
    } else if (height > boxHeight) {
        fittedHeight = boxHeight;
        fittedWidth = width * boxHeight / height;
    }
    return TPictureBulletSize {
        std::max(MinPictureSide, static_cast<int32_t>(fittedWidth)),
        std::max(MinPictureSide, static_cast<int32_t>(fittedHeight)),
    };
}

// An empty rectangle draws nothing and reports its size, with negative extents raised to zero,
// keeping the caller's item index.
void DrawListPreview(TPreviewedList list, int32_t currentLevel, TDoc& doc, TDeviceContext& dc,
                     const TPixelRect& rect, int32_t levelCount, int32_t flags,
                     const TGenerateListPreviewOptions& options, TListPreviewMetrics* metrics,
                     int32_t background)
{
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    const int32_t itemIndex = metrics ? metrics->ItemIndex : 0;
    if (rect.IsEmpty()) {
        if (metrics)
            *metrics = { false, std::max(0, width), std::max(0, height), 0, itemIndex };
        return;
    }
    // The bitmap is filled with the background first, so every branch below draws onto it.
    TServiceBitmap bitmap;
    bitmap.Allocate(width, height);
    bitmap.FillRect({ 0, 0, width, height }, background);
    TListPreviewMetrics found { false, width, height, 0, itemIndex };
    {
        // The canvas lives only in this block, so it is flushed and gone before the bitmap is
        // copied out.
        TDeviceContext canvas(bitmap, doc.BaseResolution);
        if (!list.List || list.Mixed) {
            if (const auto font = MakeFont(doc, canvas, LabelCharFormat(), LineSampleHalfPoints)) {
                canvas.SelectFont(font);
                canvas.SetTextColor(SchemeTextColor());
                DrawCentredText(canvas, *font, list.Mixed ? MixedListsText : NoListText, width,
                                height);
            }
        } else {
            TListPreviewPainter painter(doc, canvas, *list.List, width, height, background,
                                        options);
            found = painter.Paint(currentLevel, levelCount, flags);
            // Measure starts from fresh metrics, so the caller's item index is put back.
            found.ItemIndex = itemIndex;
        }
        canvas.Flush();
        // The canvas goes: the shared fonts must not take it for where they are selected.
        GetFontManager().ForgetSelectedContext();
    }
    // The whole bitmap is copied to the rectangle in one step.
    dc.CopyBitmap(rect, bitmap, 0, 0);
    if (metrics)
        *metrics = found;
}
