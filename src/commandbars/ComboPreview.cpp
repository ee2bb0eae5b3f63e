/*
 * Paints the preview window for the highlighted item of a dropped style, font-name or font-size
 * combo. DrawComboItem picks the font and text by the combo's Tag, then shortens the text to the
 * room left on the screen. FitWindow then either posts a resize and DrawComboItem returns without
 * drawing, or the size already fits and the text is drawn centred in the format's colour. The
 * paint that follows a resize draws the text. The format comes from the Format Brush while it is
 * on, else from the active document, else from the defaults.
 */
#include "commandbars/ComboPreview.h"

#include "commandbars/ComboPreviewLayout.h"
#include "commandbars/ComboValues.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/ToolbarManager.h"
#include "commands/FormatBrush.h"
#include "commands/HotKeys.h"
#include "controls/ComboBoxHint.h"
#include "documents/DocDispatcher.h"
#include "foundation/CodePages.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "foundation/TextHelpers.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/Formats.h"
#include "platform/ColorRef.h"
#include "platform/Locale.h"

#include <string>

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Complex-command kinds of the hot keys assigned to a font and to a font size.
constexpr int32_t FontHotKeyKind = 0;
constexpr int32_t SizeHotKeyKind = 1;
// Formats hold sizes in half points, while QFont takes points: 21 half points become 10.5 points.
constexpr qreal HalfPointsPerPoint = 2.0;

// What the preview draws with: the Format Brush's format while that is the mouse tool,
// else the active document's current one.
TCharFormat PreviewFormat()
{
    if (IsFormatBrushOn())
        return FontFormatClipboard().Format;
    if (const TDoc* doc = GetActiveDoc())
        return doc->CurrentCharFormat;
    return DefaultCharFormat();
}

bool IsSet(const TCharFormat& format, TCharAttr attribute)
{
    // Both NotSet and 0 count as off; any other value turns the attribute on.
    const int32_t value = format[attribute];
    return value != NotSet && value != 0;
}

std::string FontNameOf(const TCharFormat& format)
{
    // An unset font falls back to the default format's font.
    const int32_t font = format[TCharAttr::Font] == NotSet ? DefaultCharFormat()[TCharAttr::Font]
                                                           : format[TCharAttr::Font];
    return GetFontManager().GetFontRefName(font);
}

std::string HotKeyText(int32_t kind, const std::string& parameter)
{
    int32_t line = -1;
    // The line found is not used further. A key of 0 means none is assigned, giving an empty text
    // that WithHotKey leaves out.
    const uint32_t key = GetHotKeyManager().FindComplexCmdKey(kind, parameter, line);
    return key == 0 ? std::string() : THotKeyManager::KeyToText(key);
}

// What the font preview shows in the highlighted font: the active document's selected
// text (its part in the first paragraph), or, where formatting without a selection takes
// the caret's word, that word while the caret lies strictly inside it; trimmed.
std::string SampleText()
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return {};
    // Only the first item of the selection supplies the sample.
    if (doc->HasSelection() && doc->Selection->Count() > 0)
        return WideToUtf8(TrimBlanks(doc->GetRangeHeadTextW(doc->Selection->Item(0), 0)));
    // Without the edit option to format without a selection, no word is taken from the caret.
    if ((GetOptions().Edit.Flags & TEditOptions::efFmtWithoutSel) == 0)
        return {};
    const TTextPosition caret = doc->Caret;
    const TTextSpan word = doc->WordAt(caret);
    // The caret must lie strictly inside the word: for a word at offset 4 of length 5, offsets 5
    // to 8 qualify, while 4 and 9 do not.
    const bool inside = word.Length > 0 && word.Start.Paragraph == caret.Paragraph &&
                        word.Start.Offset < caret.Offset &&
                        caret.Offset < word.Start.Offset + word.Length;
    return inside ? WideToUtf8(TrimBlanks(doc->GetSpanTextW(word, 0))) : std::string();
}

QFont PreviewFont(const QFont& base, const std::string& family, int32_t halfPoints,
                  const TCharFormat& format)
{
    QFont font = base;
    font.setFamily(QString::fromStdString(family));
    font.setPointSizeF(halfPoints / HalfPointsPerPoint);
    font.setBold(IsSet(format, TCharAttr::Bold));
    font.setItalic(IsSet(format, TCharAttr::Italic));
    font.setUnderline(IsSet(format, TCharAttr::Underline));
    return font;
}

QColor PreviewColor(const TComboBoxHint& preview, const TCharFormat& format)
{
    const int32_t color = format[TCharAttr::Color];
    // An automatic or unset colour uses the preview window's own text colour.
    if (color == ColorAuto || color == NotSet)
        return preview.palette().color(QPalette::WindowText);
    return ColorRefToQColor(static_cast<uint32_t>(color));
}

// Grows or shrinks the window to the text and keeps it clear of the combo; the paint
// that follows the change draws the text.
bool FitWindow(TComboBoxHint& preview, QSize wanted)
{
    // Returning false tells the caller the size already fits, so it may paint now.
    if (preview.size() == wanted)
        return false;
    // The resize is posted to the event loop rather than done inside the paint; tying it to the
    // preview as context drops it if the preview is destroyed first.
    QTimer::singleShot(0, &preview, [&preview, wanted] {
        const QWidget& combo = preview.Combo();
        const QRect screen = combo.screen() ? combo.screen()->geometry() : QRect();
        const int32_t left =
            PreviewLeft(preview.x(), wanted.width(), combo.mapToGlobal(QPoint()).x(), combo.width(),
                        screen.left(), screen.width());
        preview.setGeometry(left, preview.y(), wanted.width(), wanted.height());
    });
    return true;
}

} // namespace

void DrawComboItem(TComboBoxHint& preview, QPainter& painter, int32_t itemIndex)
{
    const auto* combo = dynamic_cast<const TCommandBarComboBox*>(&preview.Combo());
    // A host that is not a toolbar combo, or an index outside its items, draws nothing.
    if (!combo || itemIndex < 0 || itemIndex >= combo->count())
        return;
    const TToolbarManager* manager = GetToolbarManager();
    const std::string entry = combo->itemText(itemIndex).toStdString();
    const TCharFormat format = PreviewFormat();
    // An unset size uses the default format's size.
    const int32_t currentSize = format[TCharAttr::Size] == NotSet
                                    ? DefaultCharFormat()[TCharAttr::Size]
                                    : format[TCharAttr::Size];
    QFont font;
    std::string text;
    switch (combo->Tag) {
    case vcFontName:
        // Each font name is shown in its own family at the document's size, raised to 16 points
        // when the document's size is below 17 points.
        font = PreviewFont(preview.font(), entry, FontPreviewSize(currentSize), format);
        text = SampleText();
        if (text.empty())
            text = WithHotKey(entry, HotKeyText(FontHotKeyKind, entry));
        break;
    case vcFontSize: {
        // The entry is read as though the brush is off and the size single, so the empty-text
        // cases cannot apply; an invalid or out-of-range entry draws nothing.
        const TComboValue size = ReadFontSizeText(Utf8ToWide(entry), GetUserDecimalSeparator(),
                                                  TBrushTool::Off, TSizeState::Single);
        if (size.Kind != TComboValue::TKind::Apply)
            return;
        // The size entry is drawn in the format's font at the entry's size, capped at 72 points.
        font = PreviewFont(preview.font(), FontNameOf(format), SizePreviewSize(size.Value), format);
        text = WithHotKey(entry, HotKeyText(SizeHotKeyKind, std::to_string(size.Value)));
        break;
    }
    case vcStyle:
        // While the manager marks the style list as changed, nothing is drawn.
        if (manager && manager->StyleListChanged)
            return;
        font = preview.font();
        text = entry;
        break;
    default:
        return;
    }
    const QFontMetrics metrics(font);
    const QRect screen = preview.screen() ? preview.screen()->geometry() : QRect();
    // The room runs from the window's left edge to the screen's last pixel column, less the
    // padding twice; with no screen the rectangle is empty, so the room goes negative and only the
    // dots remain.
    const int32_t room = screen.right() - preview.x() - PreviewPadding - PreviewPadding;
    text = FitPreviewText(text, room, [&metrics](std::string_view part) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(part.data(), static_cast<qsizetype>(part.size())));
    });
    const QString shown = QString::fromStdString(text);
    // The wanted size adds the padding once in each direction, half on each side of the text.
    const QSize wanted(metrics.horizontalAdvance(shown) + PreviewPadding,
                       metrics.height() + PreviewPadding);
    // After a posted resize nothing is drawn here; the repaint at the new size draws the text.
    if (FitWindow(preview, wanted))
        return;
    painter.setFont(font);
    painter.setPen(PreviewColor(preview, format));
    painter.drawText(preview.rect(), Qt::AlignCenter, shown);
}
