/*
 * Builds the Borders and Shading pages of a table dialog on top of a TTableBorderHost, which owns
 * the row copies and the selection. Read fills both scope lists, then rebuilds the edge model and
 * the common shading from the host's rows. Every edit goes through ApplyChange or
 * ApplyShadingColor: preset buttons, clicks on the preview, border pastes from the menu and
 * shading colours. These change the host's rows and then call ReadSelection to refresh. The
 * preview lays out a hidden document holding a table built from the model and paints its first
 * page into m_bitmap. From the page's cell area it derives one hit strip per edge, used for
 * hovering, tinting, hints, clicks and the context menu. m_ready keeps handlers from acting while
 * Read reloads the controls.
 */
#include "dialogs/TableBorderPages.h"

#include "commandbars/ToolbarImageStrip.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/DrawnItemComboBox.h"
#include "documents/DocPreviews.h"
#include "editing/OperationRequests.h"
#include "editing/TableDefaults.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "layout/Box.h"
#include "layout/BoxQueries.h"
#include "layout/Page.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/OpenDocument.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <string>

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int32_t PreviewHeight = 145;
constexpr int32_t PreviewMinimumWidth = 200;
constexpr int32_t PresetButtonSide = 25;
constexpr int32_t PresetGap = 10; // between the preview and its buttons
constexpr int32_t TwipsPerInch = 1440;
constexpr int32_t LayoutPixelsPerInch = 96;
constexpr int32_t WidthItemHeight = 28;
constexpr int32_t WidthItemsOpen = 9;
constexpr int32_t WidthLabelGap = 5;
constexpr int32_t WidthBarGap = 15;
constexpr int32_t WidthBarEndGap = 10;
// The grid shows the palette while it is this small; a larger one drops down.
constexpr int32_t PaletteGridLimit = 50;
constexpr int32_t ShadingListWidth = 160;
// Given as both coordinates when the pointer leaves the preview.
constexpr int32_t PointerOutside = INT_MIN / 2;

const char* const PresetHints[] { "Remove all borders", "Set inside borders",
                                  "Set outside borders", "Set all borders" };
const char* const MenuItems[] { "Copy Border", "Copy All Borders", "Paste Border", "Paste All Borders" };

// Converts a slot of the active palette to a QColor through its colour reference.
QColor SchemeColor(int32_t slot)
{
    return ColorRefToQColor(static_cast<uint32_t>(GetColorManager().ActivePalette().Color(slot)));
}

// Entry 0 of the palette is the automatic entry and is not counted; an empty palette gives 0.
int32_t PaletteColorCount()
{
    const std::vector<uint32_t>& palette = GetOptions().ColorScheme.PaletteColors;
    return std::max(0, static_cast<int32_t>(palette.size()) - 1); // after the automatic entry
}

uint32_t PalValueOf(int32_t color)
{
    // NotSet becomes the palettes' unset value, so no colour shows as selected.
    return color == NotSet ? UnsetColorValue : static_cast<uint32_t>(color);
}

// --- The width list -----------------------------------------------------------------------

// A width item: its label right-aligned in a column as wide as the widest label, and a bar
// as thick as the width from a little right of the column to near the item's end.
void DrawWidthItem(QPainter& painter, const QRect& rect, int32_t twips, const QString& label,
                   const QColor& color)
{
    // The label column is measured on every draw from all labels, so the bars of all items start
    // at the same x.
    const QFontMetrics metrics = painter.fontMetrics();
    int32_t column = 0;
    for (const TBorderWidthItem& item : BorderWidthItems())
        column = std::max(column, metrics.horizontalAdvance(QString::fromUtf8(item.Label)));
    column += WidthLabelGap;
    painter.save();
    painter.setPen(color);
    painter.drawText(QRect(rect.left(), rect.top(), column, rect.height()),
                     Qt::AlignRight | Qt::AlignVCenter, label);
    // Converts twips to 96-dpi pixels, at least one pixel: for example 15 twips give 1 pixel and
    // 60 twips give MulDiv(60, 96, 1440) = 4.
    const int32_t thickness = std::max(1, MulDiv(twips, LayoutPixelsPerInch, TwipsPerInch));
    const int32_t left = rect.left() + column + WidthBarGap;
    const int32_t right = rect.right() - WidthBarEndGap;
    // Items too narrow for a bar show only the label.
    if (right > left)
        painter.fillRect(QRect(left, rect.center().y() - thickness / 2, right - left, thickness), color);
    painter.restore();
}

// The width list, its items drawn as bars.
QComboBox* MakeBorderWidthList(QWidget* parent)
{
    const auto drawItem = [](QPainter& painter, const QRect& rect, int row, const QColor& ink) {
        const std::span<const TBorderWidthItem> items = BorderWidthItems();
        // A row outside the items, such as -1, draws nothing.
        if (row < 0 || row >= static_cast<int>(items.size()))
            return;
        const TBorderWidthItem& item = items[static_cast<size_t>(row)];
        DrawWidthItem(painter, rect, item.Twips, QString::fromUtf8(item.Label), ink);
    };
    auto* list = new TDrawnItemComboBox(drawItem, parent, ScaleToUiFont(WidthItemHeight));
    list->setMaxVisibleItems(WidthItemsOpen);
    for (const TBorderWidthItem& item : BorderWidthItems())
        list->addItem(QString::fromUtf8(item.Label), item.Twips);
    return list;
}

// The preview's table in a hidden document on one page as wide as the picture, with the
// preview's margins round it.
std::unique_ptr<TDoc> MakePreviewDocument(const TBorderPreviewModel& model, int32_t width,
                                          int32_t height, int32_t zoom, int32_t deviceWidth,
                                          int32_t deviceHeight)
{
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    // Converts pixels to twips at the hidden document's own base resolution.
    const auto twips = [&doc](int32_t pixels) { return MulDiv(pixels, TwipsPerInch, doc->BaseResolution); };
    const std::vector<TTableRow> rows =
        PreviewRows(model, twips(PreviewRowHeightPixels(height, model.Layout.Rows)));
    const std::string margin = std::to_string(twips(PreviewMarginPixels));
    // The page is higher than the picture: the paragraph after the table stays on it.
    const std::string rtf = "{\\rtf1\\ansi\\paperw" + std::to_string(twips(width)) + "\\paperh" +
                            std::to_string(twips(height) * 2) + "\\margl" + margin + "\\margr" + margin +
                            "\\margt" + margin + "\\margb" + margin + "\\pard\\par}";
    doc->SetFlag(dfQuietOpen, true);
    doc->SetFlag(dfKeepZoom, true);
    // Cells without borders show as they do in the user's documents.
    doc->SetFlag(dfShowTableGridLines, GetOptions().View.Has(TViewOptions::vfTableGridLines));
    // If opening fails, the preview shows only the background and an empty cell area.
    if (!OpenDocumentFromMemory(*doc, { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() }))
        return nullptr;
    std::vector<TNewTableRow> newRows(rows.size());
    // Each new table row wraps one row of the preview's model.
    for (size_t i = 0; i < rows.size(); ++i)
        newRows[i].Row = rows[i];
    doc->Perform(TInsertTableRequest { .RowContents = &newRows });
    doc->ViewMode = 0;
    // The document is laid out at the preview's zoom and device size after ViewMode is set to 0.
    LayOutPreview(*doc, 0, zoom, deviceWidth, deviceHeight);
    return doc;
}

// The union of the page's cell boxes (row ends aside) in pixels from the page's corner.
TPixelRect CellArea(const TPage& page)
{
    // The area starts inverted, so the first cell found sets all four sides.
    TPixelRect area { INT_MAX, INT_MAX, INT_MIN, INT_MIN };
    const auto visit = [&](const auto& self, const TBox* box) -> void {
        for (const TBox* child : box->Children) {
            if (child->Kind == bkCell && !static_cast<const TCellBox*>(child)->IsRowEnd()) {
                const TPoint origin = BoxOffsetToAncestor(child, {}, &page);
                area.Left = std::min(area.Left, origin.X);
                area.Top = std::min(area.Top, origin.Y);
                area.Right = std::max(area.Right, origin.X + child->PixelRect.Width());
                area.Bottom = std::max(area.Bottom, origin.Y + child->PixelRect.Height());
            }
            // The visit goes into every child, so cells at any depth in the box tree are counted.
            self(self, child);
        }
    };
    visit(visit, &page);
    // When no cell is found, the area is an empty rectangle instead of the inverted start value.
    return area.IsEmpty() ? TPixelRect {} : area;
}

} // namespace

// --- The preview box -------------------------------------------------------------------------

class TBorderPreviewBox : public QWidget
{
public:
    TBorderPreviewBox(TTableBorderPages& pages, QWidget* parent) : QWidget(parent), m_pages(pages)
    {
        // Mouse tracking reports moves without a pressed button, so hovering updates the
        // highlighted edge.
        setMouseTracking(true);
        setMinimumWidth(ScaleToUiFont(PreviewMinimumWidth));
        setFixedHeight(ScaleToUiFont(PreviewHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Draws the cached bitmap, whose device pixel ratio makes it fill the widget at logical
        // size.
        painter.drawImage(QPoint(0, 0), m_pages.m_bitmap);
    }
    // Every resize rebuilds the preview, hit strips included, at the new size.
    void resizeEvent(QResizeEvent*) override { m_pages.BuildBorderPreview(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_pages.PreviewMouseMove(PointOf(event));
    }
    void leaveEvent(QEvent*) override
    {
        // The pop-up menu takes the pointer away; its items work on the edge it was opened on.
        if (!m_pages.m_menu->isVisible())
            m_pages.PreviewMouseMove({ PointerOutside, PointerOutside });
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The hover is updated first, so a press acts on the edge under the pointer.
        m_pages.PreviewMouseMove(PointOf(event));
        m_pages.PreviewMousePress(event->button() == Qt::LeftButton);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_pages.PreviewMouseRelease(event->button() == Qt::LeftButton, PointOf(event),
                                    event->globalPosition().toPoint());
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        const auto* help = static_cast<QHelpEvent*>(event);
        // The hover is moved to the tooltip's position before the hint is taken from the hovered
        // edge.
        m_pages.PreviewMouseMove({ help->pos().x(), help->pos().y() });
        ShowHint(help->globalPos());
        return true;
    }

public:
    // The hint of the hovered edge, or none.
    QString HintText() const
    {
        const uint8_t edge = m_pages.m_hovered;
        // An edge index of TableEdgeCount or more means no edge is hovered.
        if (edge >= TableEdgeCount)
            return {};
        return QString::fromStdString(BorderHintText(m_pages.m_model.Edges[edge]));
    }
    void ShowHint(const QPoint& globalPos)
    {
        const QString hint = HintText();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(globalPos, hint, this);
    }

private:
    static TPoint PointOf(const QMouseEvent* event)
    {
        const QPoint point = event->position().toPoint();
        return { point.x(), point.y() };
    }

    TTableBorderPages& m_pages;
};

// --- The pages ---------------------------------------------------------------------------------

TTableBorderPages::TTableBorderPages(TTableBorderHost& host, QWidget* parent)
    : m_host(host), m_bordersPage(new QWidget(parent)), m_shadingPage(new QWidget(parent))
{
    BuildBordersPage();
    BuildShadingPage();
}

TTableBorderPages::~TTableBorderPages()
{
    delete m_bordersPage.data();
    delete m_shadingPage.data();
}

QWidget* TTableBorderPages::BordersPage() const
{
    return m_bordersPage;
}

QWidget* TTableBorderPages::ShadingPage() const
{
    return m_shadingPage;
}

QWidget* TTableBorderPages::PreviewBox() const
{
    return m_preview;
}

void TTableBorderPages::BuildBordersPage()
{
    QWidget* page = m_bordersPage;
    m_borderScope = new QComboBox(page);
    m_widthList = MakeBorderWidthList(page);
    m_borderColor = new TColorPalComboBox(page);
    {
        // The border colour palette gets an automatic entry whose sample is the automatic text
        // colour.
        TColorPal& pal = *m_borderColor->ColorPal();
        pal.SpecialValue[0] = AutomaticColorValue;
        pal.SpecialCaption[0] = QStringLiteral("Auto");
        pal.SpecialSample[0] = static_cast<uint32_t>(GetColorManager().ActivePalette().Color(psAutoText));
        pal.ShowSpecial1 = true;
        pal.Rebuild();
    }
    m_preview = new TBorderPreviewBox(*this, page);

    auto* left = new QVBoxLayout;
    const auto labelled = [&](const char* caption, QWidget* control) {
        auto* label = new QLabel(QString::fromUtf8(caption), page);
        label->setBuddy(control);
        left->addWidget(label);
        left->addWidget(control);
    };
    labelled("&Modify borders of:", m_borderScope);
    labelled("Border &width to apply:", m_widthList);
    labelled("Border &color to apply:", m_borderColor);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Click below to apply borders:"), page));
    right->addWidget(m_preview);
    right->addSpacing(ScaleToUiFont(PresetGap));
    auto* buttons = new QHBoxLayout;
    const QImage glyph = GlyphImage(PresetGlyph(3, 3), page->devicePixelRatioF());
    // The glyph's size in logical pixels, at the page's pixel ratio.
    const int32_t glyphSide = static_cast<int32_t>(std::lround(glyph.width() / glyph.devicePixelRatio()));
    int32_t side = ScaleToUiFont(PresetButtonSide);
    // Makes the free space around the glyph even: a side of 25 with a glyph of 16 leaves 9, so the
    // side becomes 26 with 5 pixels on each side.
    if ((side - glyphSide) % 2 != 0)
        ++side; // the glyph sits exactly in the middle
    buttons->setSpacing(side);
    buttons->addStretch(1);
    // Each button's tag selects its hint and the preset passed to PresetButtonClick.
    for (int32_t tag = 0; tag < 4; ++tag) {
        auto* button = new QToolButton(page);
        button->setFixedSize(side, side);
        button->setIconSize(QSize(glyphSide, glyphSide));
        button->setToolTip(QString::fromUtf8(PresetHints[tag]));
        button->setAutoRaise(false);
        QObject::connect(button, &QToolButton::clicked, page, [this, tag] { PresetButtonClick(tag); });
        m_presets[static_cast<size_t>(tag)] = button;
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    right->addLayout(buttons);
    right->addStretch(1);

    auto* grid = new QHBoxLayout(page);
    grid->addLayout(left, 2);
    grid->addLayout(right, 3);

    m_menu = new QMenu(page);
    // The paste items sit after a separator; each action's data is its tag, which indexes the
    // enabling in PreviewMouseRelease.
    for (int32_t tag = 0; tag < 4; ++tag) {
        if (tag == bmPasteBorder)
            m_menu->addSeparator();
        QAction* action = m_menu->addAction(QString::fromUtf8(MenuItems[tag]));
        action->setData(tag);
        QObject::connect(action, &QAction::triggered, page,
                         [this, tag] { BorderMenuClick(static_cast<TBorderMenuItem>(tag)); });
    }

    QObject::connect(m_borderScope, &QComboBox::activated, page, [this] {
        // Scope changes make the host read the selection again, but only after Read has finished
        // filling the lists.
        if (m_ready)
            m_host.ReadSelection(m_borderScope);
    });
}

void TTableBorderPages::BuildShadingPage()
{
    QWidget* page = m_shadingPage;
    m_shadingScope = new QComboBox(page);
    // Both a grid and a drop-down palette are built, and BuildShadingPalettes shows only one of
    // them.
    m_shadingGrid = new TColorPal(page);
    m_shadingList = new TColorPalComboBox(page);
    m_shadingList->setMinimumWidth(ScaleToUiFont(ShadingListWidth));
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("&Modify shading of:"), page);
    label->setBuddy(m_shadingScope);
    layout->addWidget(label);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(m_shadingScope);
    scopeRow->addStretch(1);
    layout->addLayout(scopeRow);
    layout->addWidget(m_shadingGrid, 0, Qt::AlignLeft);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_shadingList);
    listRow->addStretch(1);
    layout->addLayout(listRow);
    layout->addStretch(1);
    BuildShadingPalettes();

    QObject::connect(m_shadingScope, &QComboBox::activated, page, [this] {
        if (m_ready)
            m_host.ReadSelection(m_shadingScope);
    });
    QObject::connect(m_shadingGrid, &TColorPal::colorSelected, page,
                     [this] { ApplyShadingColor(m_shadingGrid->SelectedColor, m_shadingGrid); });
    QObject::connect(m_shadingList, &TColorPalComboBox::changed, page, [this] {
        ApplyShadingColor(m_shadingList->ColorPal()->SelectedColor, m_shadingList);
    });
    // A palette change in any of the three palettes rebuilds them all and makes the host read the
    // selection again.
    for (TColorPal* pal : { m_shadingGrid, m_shadingList->ColorPal(), m_borderColor->ColorPal() })
        QObject::connect(pal, &TColorPal::paletteChanged, page, [this] { PaletteChanged(); });
}

void TTableBorderPages::BuildShadingPalettes()
{
    // The grid shows while the palette has fewer than 50 colours after the automatic entry: 40
    // colours give the grid, 60 give the drop-down.
    const bool grid = PaletteColorCount() < PaletteGridLimit;
    for (TColorPal* pal : { m_shadingGrid, m_shadingList->ColorPal() }) {
        pal->SpecialValue[0] = AutomaticColorValue;
        pal->SpecialCaption[0] = QStringLiteral("(None)");
        pal->SpecialSample[0] = static_cast<uint32_t>(GetColorManager().ActivePalette().Color(psPageBackground));
        pal->ShowSpecial1 = true;
        pal->Rebuild();
    }
    m_shadingGrid->setVisible(grid);
    m_shadingList->setVisible(!grid);
}

void TTableBorderPages::PaletteChanged()
{
    BuildShadingPalettes();
    m_borderColor->ColorPal()->Rebuild();
    m_host.ReadSelection(nullptr);
}

void TTableBorderPages::Read(bool fullRead)
{
    m_ready = false;
    // The guard sets m_ready again on every way out of Read.
    const TScopeGuard ready([this] { m_ready = true; });
    const TTableBorderScopes& remembered = RememberedTableBorderScopes();
    // A full read takes the remembered scopes; otherwise each list keeps its current scope.
    FillScopeList(m_borderScope, fullRead ? remembered.Borders : m_borderScope->currentData().toInt());
    FillScopeList(m_shadingScope, fullRead ? remembered.Shading : m_shadingScope->currentData().toInt());
    ReadBorders();
    ReadShading();
    // Clears the press time, so a press before the reload can't count as a long press.
    m_downTick.reset();
}

void TTableBorderPages::RememberScopes()
{
    TTableBorderScopes& remembered = RememberedTableBorderScopes();
    remembered.Borders = m_borderScope->currentData().toInt();
    remembered.Shading = m_shadingScope->currentData().toInt();
}

void TTableBorderPages::FillScopeList(QComboBox* list, int32_t object)
{
    // Signals are blocked so that refilling a list does not count as a scope change. When the
    // captions match item for item, the items stay and only the index is set.
    const QSignalBlocker quiet(list);
    const std::vector<TScopeItem> items = ScopeItems(m_host.HasSelection(), m_host.SelectionHasNoOwnCells());
    bool same = list->count() == static_cast<int>(items.size());
    for (size_t i = 0; same && i < items.size(); ++i)
        same = list->itemText(static_cast<int>(i)) == QString::fromStdString(items[i].Caption);
    if (!same) {
        list->clear();
        for (const TScopeItem& item : items)
            list->addItem(QString::fromStdString(item.Caption), item.Object);
    }
    list->setCurrentIndex(ScopeItemIndex(items, object));
}

bool TTableBorderPages::WholeTable(const QComboBox* list) const
{
    // Treats the scope item whose data is 1 as the whole table.
    return list->currentData().toInt() == 1;
}

void TTableBorderPages::ReadBorders()
{
    m_model = CollectEdgeRecords(m_host.RowCopies(), m_host.ScopeCells(WholeTable(m_borderScope), false));
    // The width and colour are chosen from the table's edges only on the first read; later reads
    // keep what the user set.
    if (!m_widthChosen) {
        const TBorderChoice choice = InitialBorderChoice(m_model.Edges);
        ChooseWidthAndColor(choice.Width, choice.Color);
        m_widthChosen = true;
    }
    const int32_t code = m_model.Layout.Code();
    const qreal ratio = m_bordersPage->devicePixelRatioF();
    for (int32_t tag = 0; tag < 4; ++tag) {
        QAbstractButton* button = m_presets[static_cast<size_t>(tag)];
        const int32_t glyph = PresetGlyph(code, tag);
        // A preset whose glyph is 0 for this layout is hidden. An icon is made only when the glyph
        // differs from the one stored on the button.
        button->setVisible(glyph != 0);
        if (glyph != 0 && button->property("glyph").toInt() != glyph) {
            button->setIcon(QIcon(QPixmap::fromImage(GlyphImage(glyph, ratio))));
            button->setProperty("glyph", glyph);
        }
    }
    BuildBorderPreview();
}

void TTableBorderPages::ReadShading()
{
    const int32_t color = CommonShading(m_host.RowCopies(), m_host.ScopeCells(WholeTable(m_shadingScope), false));
    // Both shading palettes show the same colour, so switching between grid and list loses
    // nothing.
    m_shadingGrid->SelectedColor = PalValueOf(color);
    m_shadingList->ColorPal()->SelectedColor = PalValueOf(color);
    RefreshShadingGrid();
    m_shadingList->update();
}

void TTableBorderPages::RefreshShadingGrid()
{
    TColorPal& grid = *m_shadingGrid;
    const uint32_t color = grid.SelectedColor;
    const std::vector<uint32_t>& palette = GetOptions().ColorScheme.PaletteColors;
    // A colour outside the palette shows on a button of its own below it.
    const bool needsExtra = color != UnsetColorValue && color != grid.SpecialValue[0] &&
                            std::find(palette.begin() + std::min<size_t>(1, palette.size()), palette.end(),
                                      color) == palette.end();
    const QToolButton* extra = grid.ExtraButton();
    // When the extra button is needed exactly as it already exists with the same colour,
    // repainting the buttons is enough.
    if (needsExtra == (extra != nullptr) && (!extra || extra->property("color").toUInt() == color)) {
        grid.UpdateButtons();
        return;
    }
    // The grid makes its buttons anew, which must not happen under the click of one of them.
    QMetaObject::invokeMethod(&grid, [&grid] { grid.Rebuild(); }, Qt::QueuedConnection);
}

void TTableBorderPages::BuildBorderPreview()
{
    // The size is at least 1 by 1 and the ratio at least 1, so the image in device pixels is never
    // empty.
    const QSize size = m_preview->size().expandedTo(QSize(1, 1));
    const qreal ratio = std::max<qreal>(1.0, m_preview->devicePixelRatioF());
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_RGB32);
    image.fill(SchemeColor(psPageBackground));

    TPixelRect cells;
    {
        // Within this block the hide-white-space view flag is held cleared while the preview
        // document is made and painted.
        TClearedBits<uint16_t> shownWhiteSpace(GetOptions().View.Flags, TViewOptions::vfHideWhiteSpace);
        // The zoom follows the pixel ratio: a ratio of 2 gives a zoom of 200.
        const int32_t zoom = static_cast<int32_t>(std::lround(100 * ratio));
        const std::unique_ptr<TDoc> doc = MakePreviewDocument(m_model, size.width(),
                                                              size.height(), zoom, image.width(), image.height());
        if (doc && doc->PageCount() > 0) {
            const TPixelRect page = doc->GetPageRect(0);
            TPreviewPaintView view;
            view.Width = image.width();
            view.Height = image.height();
            // Scrolling to the page's corner puts the page's top left at the image's origin,
            // matching the coordinates CellArea returns.
            view.ScrollX = page.Left;
            view.ScrollY = page.Top;
            view.FirstPageOnly = true;
            QPainter painter(&image);
            TDeviceContext dc(painter, doc->BaseResolution, doc->BaseResolution);
            PaintPreviewPages(*doc, dc, view);
            dc.Flush();
            cells = CellArea(*doc->Pages.front());
        }
    }
    // Converts device pixels to widget pixels: at ratio 2, 300 becomes 150.
    const auto logical = [ratio](int32_t pixels) { return static_cast<int32_t>(std::lround(pixels / ratio)); };
    m_strips = EdgeHitStrips(m_model.Layout, { logical(cells.Left), logical(cells.Top), logical(cells.Right),
                                               logical(cells.Bottom) });
    m_bitmap = image;
    // The strips may have moved, so the hover is tested again at the last pointer position.
    m_hovered = HitTestEdge(m_strips, m_hovered, m_pointer);
    TintHoveredStrip();
    {
        QPainter painter(&m_bitmap);
        painter.setPen(m_preview->palette().color(QPalette::Disabled, QPalette::Text));
        // The frame is drawn after the tint, so the tint never covers it.
        painter.drawRect(m_bitmap.rect().adjusted(0, 0, -1, -1));
    }
    // The ratio is set last, so the painter above works in device pixels.
    m_bitmap.setDevicePixelRatio(ratio);
    m_preview->update();
}

void TTableBorderPages::TintHoveredStrip()
{
    if (m_hovered >= TableEdgeCount)
        return;
    const TPixelRect& strip = m_strips[m_hovered];
    const qreal ratio = std::max<qreal>(1.0, m_preview->devicePixelRatioF());
    // Floor and ceil widen the strip to whole device pixels: at ratio 1.5 a strip from 3 to 7
    // covers x 4 to 10. The result is clipped to the bitmap.
    const QRect area = QRect(QPoint(static_cast<int>(std::floor(strip.Left * ratio)),
                                    static_cast<int>(std::floor(strip.Top * ratio))),
                             QPoint(static_cast<int>(std::ceil(strip.Right * ratio)) - 1,
                                    static_cast<int>(std::ceil(strip.Bottom * ratio)) - 1))
                           .intersected(m_bitmap.rect());
    const QColor highlight = SchemeColor(psSelection);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // The image is Format_RGB32, so each scan line can be read as QRgb values.
        auto* line = reinterpret_cast<QRgb*>(m_bitmap.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgb(TintChannel(static_cast<uint8_t>(qRed(pixel)), static_cast<uint8_t>(highlight.red())),
                           TintChannel(static_cast<uint8_t>(qGreen(pixel)), static_cast<uint8_t>(highlight.green())),
                           TintChannel(static_cast<uint8_t>(qBlue(pixel)), static_cast<uint8_t>(highlight.blue())));
        }
    }
}

TBorder TTableBorderPages::ChosenBorder() const
{
    // Falls back to DefaultBorderWidth when no width is selected, and turns an unset colour into
    // ColorAuto.
    const int32_t width = m_widthList->currentIndex() >= 0 ? m_widthList->currentData().toInt() : DefaultBorderWidth;
    const uint32_t color = m_borderColor->ColorPal()->SelectedColor;
    return SingleBorder(width, color == UnsetColorValue ? ColorAuto : static_cast<int32_t>(color));
}

void TTableBorderPages::ChooseWidthAndColor(std::optional<int32_t> width, int32_t color)
{
    // Setting the width emits no signal; an empty width keeps the current choice, while the colour
    // is always set.
    const QSignalBlocker quiet(m_widthList);
    if (width)
        m_widthList->setCurrentIndex(BorderWidthIndex(*width));
    m_borderColor->ColorPal()->SelectedColor = static_cast<uint32_t>(color);
    m_borderColor->update();
}

void TTableBorderPages::ApplyChange(const TBorderChange& change, QObject* sender)
{
    if (!m_ready)
        return;
    // The host applies any width still being typed first, so the border change works on rows that
    // include it.
    m_host.ApplyPendingWidthEdit();
    const bool whole = WholeTable(m_borderScope);
    ApplyBorders(m_host.RowCopies(), m_host.ScopeCells(whole, true),
                 whole ? TBorderScope::WholeTable : TBorderScope::SelectedCells, change);
    m_host.ReadSelection(sender);
}

void TTableBorderPages::ApplyShadingColor(uint32_t color, QObject* sender)
{
    // Ignored while Read runs and for the unset colour.
    if (!m_ready || color == UnsetColorValue)
        return;
    m_host.ApplyPendingWidthEdit();
    ApplyShading(m_host.RowCopies(), m_host.ScopeCells(WholeTable(m_shadingScope), true),
                 static_cast<int32_t>(color));
    m_host.ReadSelection(sender);
}

void TTableBorderPages::PresetButtonClick(int32_t tag)
{
    ApplyChange(PresetChange(tag, ChosenBorder()), m_presets[static_cast<size_t>(tag)]);
}

void TTableBorderPages::BorderMenuClick(TBorderMenuItem item)
{
    // Only menu items that yield a change reach ApplyChange, after the chosen border has been
    // filled in.
    if (const std::optional<TBorderChange> paste =
            RunBorderMenuItem(BorderClipboard(), m_model.Edges, m_hovered, item)) {
        TBorderChange change = *paste;
        change.Chosen = ChosenBorder();
        ApplyChange(change, m_preview);
    }
}

void TTableBorderPages::PreviewMouseMove(TPoint point)
{
    m_pointer = point;
    const uint8_t edge = HitTestEdge(m_strips, m_hovered, point);
    // Nothing happens while the pointer stays on the same edge. A new edge first applies any
    // pending width edit, then refreshes through the host and moves a visible hint.
    if (edge == m_hovered)
        return;
    m_host.ApplyPendingWidthEdit();
    m_hovered = edge;
    m_host.ReadSelection(m_preview);
    if (QToolTip::isVisible())
        m_preview->ShowHint(QCursor::pos());
}

void TTableBorderPages::PreviewMousePress(bool leftButton)
{
    // Only a left press is timed, for the long-press test on release.
    if (leftButton)
        m_downTick = TickCount();
}

void TTableBorderPages::PreviewMouseRelease(bool leftButton, TPoint point, const QPoint& globalPos)
{
    PreviewMouseMove(point);
    // Any button but the left opens the menu at the pointer. Its items are enabled from the
    // clipboard and the hovered edge, with each action's tag as the index.
    if (!leftButton) {
        const TBorderMenuEnabling enabling = BorderMenuEnabling(BorderClipboard(), m_model.Edges, m_hovered);
        for (QAction* action : m_menu->actions()) {
            if (!action->isSeparator())
                action->setEnabled(enabling.Enabled[static_cast<size_t>(action->data().toInt())]);
        }
        m_menu->popup(globalPos);
        return;
    }
    // The press time is used once; it is empty when no left press was recorded since the last Read
    // or release.
    const std::optional<int64_t> down = m_downTick;
    m_downTick.reset();
    if (m_hovered >= TableEdgeCount)
        return;
    const TBorder& shown = m_model.Edges[m_hovered];
    // A long press picks up the edge's width and colour into the controls instead of changing the
    // table.
    if (IsLongPress(down, TickCount())) {
        if (const std::optional<TBorderPickUp> picked = PickUpBorder(shown))
            ChooseWidthAndColor(picked->Width, picked->Color);
        return;
    }
    ApplyChange(EdgeClickChange(shown, m_hovered, ChosenBorder()), m_preview);
}
