/*
 * Draws and drives a grid of characters. TCharMap paints CharMapColumns cells per row next to a
 * vertical TScrollBar95, while m_model holds the codes, the current index, the top row and the
 * rules for selecting. Fonts are raw faces loaded from the platform font's file through
 * CharMapFont and cached by file and pixel size, and the cmap table read with them feeds
 * LoadCharMapCodes. Mouse, keys, wheel and scroll bar all select through the model; ApplySelection
 * then moves the bar, calls OnCurrentChanged and repaints only what moved. While the left button
 * is held, the grid grabs the mouse, hides the pointer, shows an enlarged preview over the current
 * cell and takes the main form's tick for auto-scrolling; EndDrag undoes all of this.
 */
#include "dialogs/CharMap.h"

#include "controls/ScrollBar95.h"
#include "model/MainFormServices.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFocusEvent>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Cell size in the window's logical pixels, which the interface scaling multiplies.
constexpr int32_t CellWidth = 30;
constexpr int32_t CellHeight = 32;
// Point size of the glyphs in the grid cells; PreviewPoints is the size of the enlarged glyph.
constexpr double GridPoints = 16.0;
constexpr double PreviewPoints = 27.0;
// Logical pixels per inch of the window system's coordinates.
constexpr double LogicalDpi = 96.0;

// Hex is lowercase with no prefix: 937 gives "3a9", or "937" in decimal.
QString CodeText(char16_t code, bool hex)
{
    return hex ? QString::number(code, 16) : QString::number(code);
}

} // namespace

QRawFont CharMapFont(const std::string& fontName, double points, std::vector<uint8_t>* cmap)
{
    TLogFont logFont;
    logFont.FaceName = fontName;
    // A negative height asks for the character height in pixels: 16 points at 96 dpi gives
    // -lround(21.33) = -21, and 27 points gives -36.
    logFont.Height = -static_cast<int32_t>(std::lround(points * LogicalDpi / 72.0));
    const std::shared_ptr<TPlatformFont> font = CreateFontIndirect(logFont);
    if (!font) {
        // When no font can be made, the cmap is emptied and an invalid QRawFont is returned, which
        // DrawChar then skips.
        if (cmap)
            cmap->clear();
        return {};
    }
    if (cmap)
        *cmap = font->GetFontData(FontTableTag('c', 'm', 'a', 'p'));
    // Loading parses the whole file: each face and size is loaded once. Painting runs on
    // the user-interface thread only; never destroyed, as Qt's own faces are gone at exit.
    static auto& faces = *new std::map<std::pair<std::string, int32_t>, QRawFont>();
    // The key is the file path and pixel size, so requests that the platform resolves to the same
    // file and size share one face.
    const auto key = std::make_pair(font->File().Path, font->PixelSize());
    auto found = faces.find(key);
    if (found == faces.end())
        found = faces
                    .emplace(key, QRawFont(QString::fromStdString(font->File().Path),
                                           font->PixelSize(), QFont::PreferDefaultHinting))
                    .first;
    return found->second;
}

std::string CharMapFaceName(const std::string& fontName)
{
    TLogFont logFont;
    logFont.FaceName = fontName;
    logFont.Height = -static_cast<int32_t>(std::lround(GridPoints * LogicalDpi / 72.0));
    const std::shared_ptr<TPlatformFont> font = CreateFontIndirect(logFont);
    // Gives the face the platform picks at grid size, or the requested name when no font can be
    // made.
    return font ? font->FaceName() : fontName;
}

// --- TSymbolLargePreviewForm --------------------------------------------------------

TSymbolLargePreviewForm::TSymbolLargePreviewForm(TCharMap& grid)
    : QWidget(&grid, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_grid(grid)
{
    // Shown without being activated, so the grid keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The preview is 5/3 of a cell: 50 by 53 logical pixels.
    setFixedSize(CellWidth * 5 / 3, CellHeight * 5 / 3);
}

void TSymbolLargePreviewForm::SetChar(char16_t code, const QRawFont& font)
{
    m_code = code;
    m_font = font;
    update();
}

void TSymbolLargePreviewForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    // The glyph is drawn through the grid, so centring and clipping match the cells.
    m_grid.DrawChar(painter, rect(), m_code, m_font);
    painter.setPen(Qt::black);
    painter.drawRect(frame);
}

void TSymbolLargePreviewForm::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = m_grid.mapFromGlobal(event->globalPosition().toPoint());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The centre is the middle three fifths of the preview on each axis.
    const QRect centre = rect().adjusted(width() / 5, height() / 5, -width() / 5, -height() / 5);
    // The preview covers the current cell, so presses on it are passed to the grid in grid
    // coordinates. A press within the double-click interval of the grid's last press and inside
    // the centre becomes a double click on the grid.
    if (now - m_grid.m_lastPress <= QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && centre.contains(event->position().toPoint())) {
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), event->globalPosition(),
                                event->button(), event->buttons(), event->modifiers());
        m_grid.mouseDoubleClickEvent(&doubleClick);
        return;
    }
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers());
    m_grid.mousePressEvent(&press);
}

void TSymbolLargePreviewForm::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = m_grid.mapFromGlobal(event->globalPosition().toPoint());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), event->globalPosition(),
                        event->button(), event->buttons(), event->modifiers());
    m_grid.mouseReleaseEvent(&release);
}

void TSymbolLargePreviewForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press path itself decides whether this makes a double click.
    mousePressEvent(event);
}

// --- TCharMap -------------------------------------------------------------------------

TCharMap::TCharMap(int32_t visibleRows, QWidget* parent)
    : QWidget(parent)
    , m_model(visibleRows)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_model.SetCellSize(CellWidth, CellHeight);
    m_scrollBar = new TScrollBar95(Qt::Vertical, this);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    // m_settingBar marks position changes the grid makes itself, so this handler reacts only when
    // the user moves the bar.
    m_scrollBar->OnChange = [this](QObject*) {
        if (m_settingBar)
            return;
        // SetTopRow reports whether the top row changed; only then are the grid and preview
        // redrawn.
        if (m_model.SetTopRow(m_scrollBar->Position())) {
            update();
            PlacePreview();
        }
    };
    m_preview = new TSymbolLargePreviewForm(*this);
    m_preview->hide();
    setFixedSize(sizeHint());
    UpdateScrollBar();
}

TCharMap::~TCharMap()
{
    // Drops the tick subscription, whose callback captures this grid.
    UnsubscribeAutoScroll();
}

QSize TCharMap::sizeHint() const
{
    const int32_t barWidth = m_scrollBar->sizeHint().width();
    // The width is columns times cell width, plus the bar and 3 pixels; the height is rows times
    // cell height, plus 1 for the closing grid line.
    return { CharMapColumns * CellWidth + barWidth + 3, m_model.VisibleRows() * CellHeight + 1 };
}

void TCharMap::resizeEvent(QResizeEvent*)
{
    const int32_t barWidth = m_scrollBar->sizeHint().width();
    m_scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
}

void TCharMap::SetFontName(const std::string& fontName)
{
    m_fontName = fontName;
    RecreateFonts();
}

void TCharMap::SetAllowedCodes(std::vector<char16_t> codes)
{
    m_allowed = std::move(codes);
    // Until a font name is set, the allowed codes are only stored.
    if (!m_fontName.empty())
        LoadCodes();
}

void TCharMap::SetFavourites(std::vector<char16_t> codes, std::vector<std::string> fonts)
{
    // The current code and font are captured before the model changes and selected again
    // afterwards, without the preview.
    const char16_t code = m_model.CurrentCode();
    const std::string font = m_model.CurrentFont();
    m_model.SetCodes(std::move(codes), std::move(fonts));
    UpdateScrollBar();
    SelectChar(code, font, -1, false);
    update();
}

void TCharMap::RecreateFonts()
{
    m_gridFont = CharMapFont(m_fontName, GridPoints, &m_cmap);
    m_previewFont = CharMapFont(m_fontName, PreviewPoints);
    LoadCodes();
}

void TCharMap::LoadCodes()
{
    std::vector<char16_t> codes;
    // The code current before the reload is selected again by code after the list changes, and
    // subset listeners get subsets worked out from the new list.
    m_unicodeMap = LoadCharMapCodes(m_cmap, m_allowed, codes);
    const char16_t code = m_model.CurrentCode();
    m_model.SetCodes(std::move(codes));
    m_subsets = CharMapSubsets(m_model.Codes());
    if (OnSubsetsChanged)
        OnSubsetsChanged(m_subsets);
    UpdateScrollBar();
    SelectChar(code, m_fontName, -1, false);
    update();
}

void TCharMap::UpdateScrollBar()
{
    m_settingBar = true;
    // The bar runs from 0 to TotalRows - 1 with a page of VisibleRows, and is disabled when every
    // row fits.
    const int32_t maxRow = m_model.TotalRows() - 1;
    m_scrollBar->setEnabled(m_model.TotalRows() > m_model.VisibleRows());
    m_scrollBar->SetPageSize(m_model.VisibleRows());
    m_scrollBar->SetLargeChange(m_model.PageStep());
    m_scrollBar->SetSmallChange(1);
    m_scrollBar->SetParams(m_model.TopRow(), 0, maxRow);
    m_settingBar = false;
}

void TCharMap::SelectChar(char16_t code, const std::string& font, int32_t scrollHint,
                          bool preview)
{
    const int32_t oldTop = m_model.TopRow();
    ApplySelection(m_model.SelectChar(code, font, scrollHint, preview), oldTop);
}

void TCharMap::SelectIndex(int32_t index, int32_t scrollHint, bool preview)
{
    const int32_t oldTop = m_model.TopRow();
    ApplySelection(m_model.SelectIndex(index, scrollHint, preview), oldTop);
}

void TCharMap::ApplySelection(const TCharMapSelection& selection, int32_t oldTop)
{
    if (!selection.Changed)
        return;
    m_settingBar = true;
    m_scrollBar->SetPosition(m_model.TopRow());
    m_settingBar = false;
    if (selection.CodeChanged && OnCurrentChanged)
        OnCurrentChanged(m_model.CurrentCode(), CurrentFont());
    // A changed top row repaints the whole grid; otherwise only the old and new selection rows are
    // repainted, and RepaintRow skips any row scrolled out of view.
    if (m_model.TopRow() != oldTop) {
        update();
    } else {
        RepaintRow(selection.OldRow);
        RepaintRow(selection.NewRow);
    }
    PlacePreview();
}

QRect TCharMap::CellRect(int32_t index) const
{
    const int32_t row = index / CharMapColumns - m_model.TopRow();
    const int32_t column = index % CharMapColumns;
    // One pixel larger each way, so the cell covers the right and bottom grid lines it shares with
    // its neighbours; the row is relative to the top row and can be negative.
    return { column * CellWidth, row * CellHeight, CellWidth + 1, CellHeight + 1 };
}

void TCharMap::RepaintRow(int32_t row)
{
    const int32_t visibleRow = row - m_model.TopRow();
    if (visibleRow >= 0 && visibleRow < m_model.VisibleRows())
        update(0, visibleRow * CellHeight, CharMapColumns * CellWidth + 1, CellHeight + 1);
}

const QRawFont& TCharMap::CellFont(int32_t index, bool large) const
{
    // Outside favourites mode, or past the end of the list, the grid's own fonts are used.
    if (!m_model.HasCellFonts() || index < 0 || index >= m_model.Count())
        return large ? m_previewFont : m_gridFont;
    // Favourites are few; their faces are kept by name and size.
    static auto& faces = *new std::map<std::pair<std::string, bool>, QRawFont>();
    const std::string& name = m_model.CellFonts()[static_cast<size_t>(index)];
    auto found = faces.find({ name, large });
    if (found == faces.end())
        found = faces.emplace(std::make_pair(name, large),
                              CharMapFont(name, large ? PreviewPoints : GridPoints))
                    .first;
    return found->second;
}

void TCharMap::DrawChar(QPainter& painter, const QRect& rect, char16_t code,
                        const QRawFont& font) const
{
    // Only the first glyph the font maps is drawn; nothing is drawn for an invalid font, code 0 or
    // an empty glyph list.
    if (!font.isValid() || code == 0)
        return;
    const QList<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
    if (glyphs.isEmpty())
        return;
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    const double advance = advances.isEmpty() ? 0.0 : advances.front().x();
    const double height = font.ascent() + font.descent();
    // The glyph is centred by its advance and by ascent plus descent, with the baseline one ascent
    // below that top: a cell 29 wide and an advance of 11 give x = left + 9.
    const QPointF origin(rect.left() + (rect.width() - advance) / 2.0,
                         rect.top() + (rect.height() - height) / 2.0 + font.ascent());
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({ glyphs.front() });
    run.setPositions({ QPointF(0, 0) });
    painter.save();
    // The clip keeps wide glyphs inside their cell.
    painter.setClipRect(rect);
    painter.drawGlyphRun(origin, run);
    painter.restore();
}

void TCharMap::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    const int32_t gridWidth = CharMapColumns * CellWidth + 1;
    // Fills the strip between the grid's right line and the scroll bar.
    painter.fillRect(QRect(gridWidth, 0, width() - gridWidth - m_scrollBar->width(), height()),
                     colors.color(QPalette::Window));
    // With no IsHighlighted callback the grid counts as highlighted; an unhighlighted grid marks
    // its current cell in the Mid colour.
    const bool highlighted = !IsHighlighted || IsHighlighted();
    const int32_t top = m_model.TopRow();
    for (int32_t row = 0; row < m_model.VisibleRows(); ++row) {
        for (int32_t column = 0; column < CharMapColumns; ++column) {
            const int32_t index = (top + row) * CharMapColumns + column;
            const QRect frame(column * CellWidth, row * CellHeight, CellWidth, CellHeight);
            // Only cells touching the dirty area are drawn, tested with the frame grown by one so
            // shared borders are redrawn.
            if (!event->rect().intersects(frame.adjusted(0, 0, 1, 1)))
                continue;
            const QRect cell = frame.adjusted(1, 1, 0, 0);
            const bool current = index == m_model.CurrentIndex() && index < m_model.Count();
            QColor back = colors.color(QPalette::Base);
            QColor text = colors.color(QPalette::Text);
            if (current) {
                back = colors.color(highlighted ? QPalette::Highlight : QPalette::Mid);
                text = colors.color(highlighted ? QPalette::HighlightedText : QPalette::Text);
            }
            painter.fillRect(cell, back);
            painter.setPen(Qt::black);
            painter.drawRect(frame);
            // Cells past the last code stay framed but empty.
            if (index >= m_model.Count())
                continue;
            painter.setPen(text);
            DrawChar(painter, cell, m_model.Codes()[static_cast<size_t>(index)],
                     CellFont(index, false));
            // The dotted focus box appears only with focus, no drag and no preview covering the
            // cell.
            if (current && !m_model.Preview() && hasFocus() && !m_dragging) {
                painter.setPen(QPen(text, 1, Qt::DotLine));
                painter.drawRect(cell.adjusted(1, 1, -2, -2));
            }
        }
    }
}

void TCharMap::PlacePreview()
{
    const int32_t index = m_model.CurrentIndex();
    const int32_t row = index / CharMapColumns - m_model.TopRow();
    // The preview is hidden when it is off, when the grid is hidden or empty, or when the current
    // row is out of view.
    if (!m_model.Preview() || !isVisible() || m_model.Count() == 0 || row < 0
        || row >= m_model.VisibleRows()) {
        m_preview->hide();
        return;
    }
    m_preview->SetChar(m_model.CurrentCode(), CellFont(index, true));
    const QRect cell = CellRect(index);
    // Moving up and left by a third of a cell, 10 pixels each way, centres the 50 by 53 preview on
    // the 30 by 32 cell.
    m_preview->move(mapToGlobal(cell.topLeft() - QPoint(CellWidth / 3, CellHeight / 3)));
    m_preview->show();
}

void TCharMap::EndDrag()
{
    // Does nothing unless a drag is on, so release, double click, focus loss and hiding can all
    // call it.
    if (!m_dragging)
        return;
    m_dragging = false;
    UnsubscribeAutoScroll();
    releaseMouse();
    unsetCursor();
}

void TCharMap::SubscribeAutoScroll()
{
    TMainFormServices* mainForm = GetMainForm();
    // With no main form there is no tick, so a drag simply does not auto-scroll.
    if (!mainForm)
        return;
    mainForm->SetTickSubscriber([this] { AutoScrollStep(); });
    m_subscribed = true;
}

void TCharMap::UnsubscribeAutoScroll()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->SetTickSubscriber({});
}

void TCharMap::AutoScrollStep()
{
    if (!m_dragging)
        return;
    const int32_t gridHeight = m_model.VisibleRows() * CellHeight;
    // The direction comes from the last pointer y: above the grid steps up, at or below its height
    // steps down, inside does nothing. The model gives the target, and a negative target means
    // none.
    const int32_t dy = m_dragY < 0 ? -1 : (m_dragY >= gridHeight ? 1 : 0);
    const int32_t target = m_model.AutoScrollTarget(dy);
    if (target >= 0)
        SelectIndex(target, -1, true);
}

void TCharMap::mousePressEvent(QMouseEvent* event)
{
    // Any button takes the focus, but only the left one selects and starts a drag.
    setFocus(Qt::MouseFocusReason);
    if (m_model.Count() == 0 || event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    SelectIndex(m_model.CellAt(at.x(), at.y(), true), -1, true);
    if (OnActivated)
        OnActivated();
    m_dragging = true;
    m_dragY = at.y();
    // With the mouse grabbed, moves outside the widget still arrive, and the pointer stays hidden
    // until EndDrag.
    grabMouse(Qt::BlankCursor);
    setCursor(Qt::BlankCursor);
    SubscribeAutoScroll();
    // The press time is kept for the preview's double-click test.
    m_lastPress = QDateTime::currentMSecsSinceEpoch();
    update();
}

void TCharMap::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    QPoint at = event->position().toPoint();
    // The pointer keeps to the grid and a strip of 2 pixels above and below it; the
    // window system moves it back where it can.
    const QRect allowed(0, -2, CharMapColumns * CellWidth, m_model.VisibleRows() * CellHeight + 4);
    const QPoint kept(std::clamp(at.x(), allowed.left(), allowed.right()),
                      std::clamp(at.y(), allowed.top(), allowed.bottom()));
    // Only on xcb is the pointer moved back; elsewhere the point is only clamped here.
    if (kept != at && QGuiApplication::platformName() == QLatin1String("xcb"))
        QCursor::setPos(mapToGlobal(kept));
    at = kept;
    // A y clamped to -2 above the grid makes the next tick scroll up.
    m_dragY = at.y();
    const int32_t index = m_model.CellAt(at.x(), at.y(), false);
    // A negative index means no cell under the point, and the selection stays.
    if (index >= 0)
        SelectIndex(index, -1, true);
}

void TCharMap::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_dragging)
        return;
    EndDrag();
    // The enlarged character shows while the button is held.
    SelectIndex(m_model.CurrentIndex(), -1, false);
    update();
}

void TCharMap::mouseDoubleClickEvent(QMouseEvent*)
{
    // Ends any drag and drops the preview; OnDblClick is called only when the grid has codes.
    EndDrag();
    if (m_model.Count() == 0)
        return;
    SelectIndex(m_model.CurrentIndex(), -1, false);
    update();
    if (OnDblClick)
        OnDblClick();
}

void TCharMap::keyPressEvent(QKeyEvent* event)
{
    TCharMapKey key {};
    switch (event->key()) {
    case Qt::Key_PageUp: key = TCharMapKey::PageUp; break;
    case Qt::Key_PageDown: key = TCharMapKey::PageDown; break;
    case Qt::Key_Home: key = TCharMapKey::Home; break;
    case Qt::Key_End: key = TCharMapKey::End; break;
    case Qt::Key_Left: key = TCharMapKey::Left; break;
    case Qt::Key_Right: key = TCharMapKey::Right; break;
    case Qt::Key_Up: key = TCharMapKey::Up; break;
    case Qt::Key_Down: key = TCharMapKey::Down; break;
    // Keys other than these go to QWidget; the ones handled are accepted even on an empty grid, so
    // they go no further.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    if (m_model.Count() == 0)
        return;
    const int32_t oldTop = m_model.TopRow();
    const int32_t target = m_model.KeyTarget(key);
    if (target < 0)
        return;
    // Keyboard moves select with the preview on.
    ApplySelection(m_model.SelectIndex(target, -1, true), oldTop);
    if (m_model.TopRow() != oldTop)
        update();
}

void TCharMap::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // The model turns the angle delta, Shift and the system's lines per notch into rows; only the
    // view scrolls, and the selection stays.
    const int32_t rows = m_model.WheelRows(event->angleDelta().y(),
                                           event->modifiers().testFlag(Qt::ShiftModifier),
                                           QApplication::wheelScrollLines());
    if (rows != 0 && m_model.SetTopRow(m_model.TopRow() + rows)) {
        m_settingBar = true;
        m_scrollBar->SetPosition(m_model.TopRow());
        m_settingBar = false;
        update();
        PlacePreview();
    }
}

void TCharMap::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (OnActivated)
        OnActivated();
    // Reports the current code on focus, so listeners follow the grid that has it.
    if (OnCurrentChanged && m_model.Count() > 0)
        OnCurrentChanged(m_model.CurrentCode(), CurrentFont());
    update();
}

void TCharMap::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Another window taking the focus mid-drag must not leave the mouse grabbed and the
    // pointer hidden: the drag ends as on release.
    EndDrag();
    // Losing the focus also switches the preview off.
    m_model.SetPreview(false);
    m_preview->hide();
    update();
}

void TCharMap::hideEvent(QHideEvent* event)
{
    EndDrag();
    m_preview->hide();
    QWidget::hideEvent(event);
}

QString TCharMap::CellHint(int32_t index) const
{
    // Hints exist only in favourites mode: face name and code, such as "F (3a9)" with hex codes.
    if (!m_model.HasCellFonts() || index < 0 || index >= m_model.Count())
        return {};
    const auto i = static_cast<size_t>(index);
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromStdString(m_model.CellFonts()[i]),
             CodeText(m_model.Codes()[i], m_hexCodes));
}

bool TCharMap::event(QEvent* event)
{
    // Tool tips are handled here so the hint follows the cell under the pointer; an empty hint
    // hides any tip shown.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = CellHint(m_model.CellAt(help->pos().x(), help->pos().y(), false));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}
