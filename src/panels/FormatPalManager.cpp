/*
 * Runs the Format Palette page of the Control Board. Its list holds textless rows, and a delegate
 * paints each row as a pixmap sample of palette entry row + 1. The samples are cached by entry,
 * width, look and pixel ratio, and the whole cache is dropped when the palette's version changes.
 * The board calls RefreshPage, which rebuilds or repaints the list as the main form's refresh
 * flags ask and then clears those flags. m_updating keeps the page's own changes to the list and
 * check box from being handled as the user's. TFormatPaletteKeys gives the hot-key dialogs access
 * to the entries.
 */
#include "panels/FormatPalManager.h"

#include "commandbars/CommandBarButton.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarMenus.h"
#include "commands/HotKeys.h"
#include "controls/ToolTipText.h"
#include "dialogs/HotKeyItemDialog.h"
#include "foundation/CodePages.h"
#include "foundation/CommandState.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/Style.h"
#include "panels/FormatPalette.h"
#include "platform/DeviceContext.h"

#include <cmath>

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// The page's layout (unscaled pixels).
constexpr int32_t PageInset = 2;
constexpr int32_t ListTop = 17;
constexpr int32_t ListGap = 4;
constexpr int32_t CheckBoxGap = 6;
constexpr int32_t CheckBoxHeight = 17;
constexpr int32_t CheckBoxRoom = 17;
constexpr int32_t MoveButtonSize = 20;
constexpr int32_t MoveGlyphSize = 16;
// Glyph numbers passed to GlyphImage for the up and down buttons.
constexpr int32_t MoveUpGlyph = 27;
constexpr int32_t MoveDownGlyph = 28;
// The highlight frame stands this far inside a row.
constexpr int32_t HighlightInset = 3;
// A hint may be this much wider than the list.
constexpr double HintWidthFactor = 1.5;

// Commands a double click runs: the first when the document has a selection, the second otherwise.
constexpr int32_t cmApplyFormat = 15835;
constexpr int32_t cmLoadFormatIntoBrush = 15830;

bool DescriptionsShown()
{
    return (GetOptions().Internal.Flags & TInternalOptions::ifFormatPaletteDescriptions) != 0;
}

bool BrushIsTool()
{
    return CurrentMouseTool() == mtFormatBrush;
}

// Paints a row as the page's cached sample instead of item text.
class TSampleDelegate : public QStyledItemDelegate
{
public:
    explicit TSampleDelegate(TFormatPalManager& page) : QStyledItemDelegate(&page), m_page(page) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool highlighted = (option.state & QStyle::State_Selected) != 0;
        painter->drawPixmap(option.rect.topLeft(),
                            m_page.RowSample(index.row(), option.rect.width(), highlighted));
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every row gets the page's fixed height at whatever width the view offers.
        return { option.rect.width(), m_page.RowHeight() };
    }

private:
    TFormatPalManager& m_page;
};

} // namespace

// --- The list -------------------------------------------------------------------------------

TFormatPalListBox::TFormatPalListBox(TFormatPalManager& page) : QListWidget(&page), m_page(page)
{
    setUniformItemSizes(true);
    // Samples are drawn at the list's width, so nothing lies beyond it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new TSampleDelegate(page));
}

bool TFormatPalListBox::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QListWidget::viewportEvent(event);
    // indexAt gives row -1 under the last row; RowHint decides what that yields.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString hint = m_page.RowHint(indexAt(help->pos()).row());
    if (hint.isEmpty()) {
        // An empty hint hides a tooltip still shown, and the event counts as handled either way.
        QToolTip::hideText();
        return true;
    }
    // A long description wraps at one and a half times the list's width.
    QToolTip::showText(help->globalPos(),
                       PlainToolTip(hint, static_cast<int>(width() * HintWidthFactor)), this);
    return true;
}

void TFormatPalListBox::mousePressEvent(QMouseEvent* event)
{
    // The base class moves the current row first, so the highlight is set before ClickRow runs.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_page.ClickRow(indexAt(event->position().toPoint()).row());
}

void TFormatPalListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        m_page.DoubleClickRow(indexAt(event->position().toPoint()).row());
}

// --- The page -------------------------------------------------------------------------------

TFormatPalManager::TFormatPalManager(QWidget* board) : QWidget(board)
{
    // Arial at the point size the widget would otherwise have.
    QFont pageFont(QStringLiteral("Arial"));
    pageFont.setPointSizeF(font().pointSizeF());
    setFont(pageFont);
    m_label = new QLabel(QStringLiteral("Formats:"), this);
    QFont bold = pageFont;
    bold.setBold(true);
    m_label->setFont(bold);
    m_list = new TFormatPalListBox(*this);
    m_descriptions = new QCheckBox(QStringLiteral("Popup descriptions"), this);
    const auto makeMoveButton = [this](int32_t glyph, int32_t delta, const char* hint) {
        auto* button = new TCommandBarButton(this);
        // The Tag carries the button's delta, which OnClick reads back for MoveHighlighted.
        button->Tag = delta;
        button->ImageWidth = button->ImageHeight = ScaleToUiFont(MoveGlyphSize);
        button->OnPaintImage = [button, glyph](QPainter& painter, const QRect& imageRect) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The glyph is drawn at the button's device pixel ratio and scaled smoothly into the
            // image rectangle.
            painter.drawImage(imageRect, GlyphImage(glyph, button->devicePixelRatioF()));
        };
        button->OnClick = [this](TCommandBarButton& clicked) { MoveHighlighted(clicked.Tag); };
        button->setToolTip(QString::fromUtf8(hint));
        return button;
    };
    m_up = makeMoveButton(MoveUpGlyph, -1, "Move highlighted format up");
    m_down = makeMoveButton(MoveDownGlyph, +1, "Move highlighted format down");

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Skips the changes Rebuild makes, and row -1, which the list reports when it is emptied.
        if (m_updating || row < 0)
            return;
        GetFormatPalPage().SetHighlightedRow(row);
        UpdateMoveButtons();
        // The page's commands act on the highlighted entry.
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
    });
    connect(m_descriptions, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        uint32_t& flags = GetOptions().Internal.Flags;
        // Sets or clears just the descriptions bit and leaves the other internal flags as they
        // are.
        flags = on ? flags | TInternalOptions::ifFormatPaletteDescriptions
                   : flags & ~uint32_t(TInternalOptions::ifFormatPaletteDescriptions);
        LayOut();
        m_list->viewport()->update();
    });
    // The board's first refresh, once the page has its size, fills the list.
}

TFormatPalManager::~TFormatPalManager() = default;

void TFormatPalManager::RefreshPage()
{
    TPanelRefreshFlags* flags = nullptr;
    if (TMainFormServices* mainForm = GetMainForm())
        flags = mainForm->PanelRefreshFlags();
    // A row count that differs from the palette's forces a rebuild even when no flag asks for one.
    const bool rebuild =
        (flags && flags->PaletteRebuild) || m_list->count() != GetFormatPalette().EntryCount();
    if (rebuild)
        Rebuild();
    else if (flags && flags->PaletteRepaint)
        RepaintPage();
    // Clearing both flags keeps the next refresh from doing the same work again.
    if (flags)
        flags->PaletteRebuild = flags->PaletteRepaint = false;
    UpdateMoveButtons();
}

QWidget* TFormatPalManager::WheelTarget()
{
    return m_list;
}

void TFormatPalManager::RepaintPage()
{
    // The colours or the copied format may have changed: every sample is drawn again.
    m_samples.clear();
    m_list->viewport()->update();
}

void TFormatPalManager::Rebuild()
{
    const int32_t count = GetFormatPalette().EntryCount();
    m_updating = true;
    // Remembers the top row so the scroll position survives the rebuild.
    const int firstVisible = m_list->indexAt(QPoint(0, 0)).row();
    // Items are made again only when the count changes; they carry no text because the delegate
    // paints them.
    if (m_list->count() != count) {
        m_list->clear();
        for (int32_t i = 0; i < count; ++i)
            m_list->addItem(QString());
    }
    for (int32_t i = 0; i < count; ++i)
        m_list->item(i)->setSizeHint(QSize(0, RowHeight()));
    const int32_t row = GetFormatPalPage().HighlightedRow();
    if (row >= 0 && row < count)
        m_list->setCurrentRow(row);
    else
        m_list->clearSelection();
    // Puts the old top row back first, then scrolls only as far as needed to show the highlighted
    // row.
    if (firstVisible >= 0 && firstVisible < count)
        m_list->scrollToItem(m_list->item(firstVisible), QAbstractItemView::PositionAtTop);
    if (row >= 0 && row < count)
        m_list->scrollToItem(m_list->item(row));
    // Done while m_updating is set, so the toggled handler does not write the flag back.
    m_descriptions->setChecked(DescriptionsShown());
    m_updating = false;
    DropStaleSamples();
    m_list->viewport()->update();
    UpdateMoveButtons();
}

int TFormatPalManager::RowHeight() const
{
    return ScaleToUiFont(FormatPaletteItemHeight);
}

void TFormatPalManager::DropStaleSamples()
{
    const uint32_t version = GetFormatPalette().Version();
    // Any version change drops all samples.
    if (version != m_samplesVersion) {
        m_samples.clear();
        m_samplesVersion = version;
    }
}

QPixmap TFormatPalManager::RowSample(int row, int width, bool highlighted)
{
    DropStaleSamples();
    // Row r shows entry r + 1, so row 0 is entry 1.
    const int32_t entry = row + 1;
    TFormatPalette& palette = GetFormatPalette();
    // The highlight gives way to the brush mark while the Format Brush is the tool.
    const bool brush = BrushIsTool();
    TFormatPalette::TSampleLook look;
    // The two look bits never both hold, so the look part of the key is 0, 1 or 2.
    look.Highlight = highlighted && !brush;
    look.BrushMark = brush && palette.IsBrushFormat(entry);
    look.HighlightInset = HighlightInset;
    // A ratio below 1 counts as 1.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    // The ratio in hundredths, for example 1.5 gives 150; rounding keeps tiny differences in the
    // ratio from making new keys.
    const auto ratioKey = static_cast<int32_t>(std::lround(ratio * 100));
    const TSampleKey key { entry, width, (look.Highlight ? 1 : 0) | (look.BrushMark ? 2 : 0),
                           ratioKey };
    if (const auto found = m_samples.find(key); found != m_samples.end())
        return found->second;

    // Set only after the lookup, because the key already holds the ratio.
    look.Zoom = ratioKey;
    // For example, a width of 200 at ratio 1.5 gives 300 device pixels, and a row height of 20
    // gives 30.
    const int pixelWidth = static_cast<int>(std::lround(width * ratio));
    const int pixelHeight = static_cast<int>(std::lround(RowHeight() * ratio));
    // At least 1 by 1, so an empty list width still yields a valid image.
    QImage image(std::max(1, pixelWidth), std::max(1, pixelHeight), QImage::Format_RGB32);
    image.fill(m_list->palette().color(QPalette::Base));
    {
        QPainter painter(&image);
        // The device context uses the palette document's base resolution on both axes.
        const int32_t resolution = palette.Document().BaseResolution;
        TDeviceContext dc(painter, resolution, resolution);
        palette.DrawItem(entry, dc, { 0, 0, pixelWidth, pixelHeight }, look);
        dc.Flush();
    }
    QPixmap sample = QPixmap::fromImage(image);
    // Shown at the logical width in the delegate, sharp on a high-density screen.
    sample.setDevicePixelRatio(ratio);
    m_samples.emplace(key, sample);
    return sample;
}

QString TFormatPalManager::RowHint(int row) const
{
    const TStyle* style = GetFormatPalette().Entry(row + 1);
    // Nothing for a row with no entry, or while descriptions are off.
    if (!style || !DescriptionsShown())
        return {};
    QString hint = QString::fromStdString(DescribeStyle(*style, false));
    // Capitalises the first letter of the description.
    if (!hint.isEmpty())
        hint[0] = hint[0].toUpper();
    // A key is added after the description, in parentheses.
    if (style->HotKey != 0)
        hint = QString::fromStdString(FormatMessageText(
            "%s (%s)", { hint.toStdString(),
                         THotKeyManager::KeyToText(static_cast<uint32_t>(style->HotKey)) }));
    return hint;
}

void TFormatPalManager::ClickRow(int row)
{
    const int32_t entry = row + 1;
    // Only the Format Brush uses a single click, and only on a row with an entry.
    if (row < 0 || !BrushIsTool() || !GetFormatPalette().Entry(entry))
        return;
    LoadFormatPaletteEntryIntoBrush(entry);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}

void TFormatPalManager::DoubleClickRow(int row)
{
    if (row < 0 || GetFormatPalPage().HighlightedEntry() == 0) {
        // A double click below the rows, or with no highlighted entry, sends focus back to the
        // document.
        FocusDocumentWindow();
        return;
    }
    // With the brush as tool, the double click's first press has already loaded the entry through
    // ClickRow.
    if (BrushIsTool())
        return;
    const TDoc* doc = GetActiveDoc();
    ExecuteCommand(doc && doc->HasSelection() ? cmApplyFormat : cmLoadFormatIntoBrush);
}

void TFormatPalManager::MoveHighlighted(int32_t delta)
{
    // Nothing is redrawn when the page's move fails.
    if (!GetFormatPalPage().MoveHighlighted(delta))
        return;
    // Rebuild shows the new order and scrolls to the moved row; focus goes back to the list from
    // the button.
    Rebuild();
    m_list->setFocus();
}

void TFormatPalManager::UpdateMoveButtons()
{
    const int32_t row = GetFormatPalPage().HighlightedRow();
    const bool hasEntry = GetFormatPalPage().HighlightedEntry() != 0;
    // Up is off at the first row, down at the last, and both are off with no highlighted entry.
    m_up->setEnabled(hasEntry && row > 0);
    m_down->setEnabled(hasEntry && row < m_list->count() - 1);
}

void TFormatPalManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void TFormatPalManager::LayOut()
{
    const int inset = ScaleToUiFont(PageInset);
    const int button = ScaleToUiFont(MoveButtonSize);
    // Leaves a gap, a button height and another gap under the list for the check box row.
    const int listBottom = height() - ScaleToUiFont(ListGap) - button - ScaleToUiFont(ListGap);
    m_label->setGeometry(inset, 0, width() - 2 * inset, ScaleToUiFont(ListTop));
    m_list->setGeometry(inset, ScaleToUiFont(ListTop), std::max(0, width() - 2 * inset),
                        std::max(0, listBottom - ScaleToUiFont(ListTop)));
    const int boxTop = listBottom + ScaleToUiFont(CheckBoxGap);
    const int boxHeight = ScaleToUiFont(CheckBoxHeight);
    // The text's width plus room on each side for the box and margin.
    const int boxWidth = m_descriptions->fontMetrics().horizontalAdvance(m_descriptions->text()) +
                         2 * ScaleToUiFont(CheckBoxRoom);
    m_descriptions->setGeometry(inset, boxTop, boxWidth, boxHeight);
    // Centres the buttons on the check box row.
    const int buttonTop = boxTop + (boxHeight - button) / 2;
    // Down sits at the right edge and up to its left, an inset apart; at scale 1 with width 200,
    // up is at 156 and down at 178.
    m_up->setGeometry(width() - 2 * (inset + button), buttonTop, button, button);
    m_down->setGeometry(width() - button - inset, buttonTop, button, button);
}

// --- Hot keys of the entries ------------------------------------------------------------------

TFormatPaletteKeys::TFormatPaletteKeys()
{
    // Registers the table and the entry hot-key editor; the destructor removes them in reverse
    // order.
    SetFormatPaletteHotKeys(this);
    GetFormatPalPage().HotKeyEditor = [](uint32_t& key, const std::string& caption) {
        // An entry's key is one stroke.
        return ShowItemHotKeyDialog(key, caption, false);
    };
}

TFormatPaletteKeys::~TFormatPaletteKeys()
{
    GetFormatPalPage().HotKeyEditor = nullptr;
    SetFormatPaletteHotKeys(nullptr);
}

// Index 0 is the palette document's "Normal", which is no entry and carries no key.
int32_t TFormatPaletteKeys::EntryCount()
{
    // Goes through GetFormatPalette, while ExistingEntryCount only reads a palette already present
    // and gives 0 without one.
    return GetFormatPalette().EntryCount() + 1;
}

int32_t TFormatPaletteKeys::ExistingEntryCount() const
{
    const TFormatPalette* palette = ExistingFormatPalette();
    return palette ? palette->EntryCount() + 1 : 0;
}

std::string TFormatPaletteKeys::EntryName(int32_t index) const
{
    const TFormatPalette* palette = ExistingFormatPalette();
    const TStyle* style = palette ? palette->Entry(index) : nullptr;
    return style ? style->Name : std::string();
}

uint32_t TFormatPaletteKeys::EntryKey(int32_t index) const
{
    const TFormatPalette* palette = ExistingFormatPalette();
    const TStyle* style = palette ? palette->Entry(index) : nullptr;
    return style ? static_cast<uint32_t>(style->HotKey) : 0;
}

void TFormatPaletteKeys::SetEntryKey(int32_t index, uint32_t key)
{
    TFormatPalette* palette = ExistingFormatPalette();
    TStyle* style = palette ? palette->Entry(index) : nullptr;
    // A missing entry or an unchanged key leaves the palette unmarked.
    if (!style || static_cast<uint32_t>(style->HotKey) == key)
        return;
    style->HotKey = static_cast<int32_t>(key);
    palette->MarkChanged();
}
