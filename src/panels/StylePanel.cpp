/*
 * Draws the Styles page: a flat list whose rows each show a style drawn as a one-line sample, and
 * a tree of the styles in which dragging one style onto another rebases it. TStylePanel owns both
 * views, shows one at a time according to option flags, and takes what to show from its model's
 * refresh plan; it rebuilds the widgets only when the plan reports changed styles. Samples are
 * laid out in a hidden one-line document in the style's format and cached per style and size.
 * m_updating is raised around every change the panel makes to its widgets, so their signals do not
 * write back into the document or the options.
 */
#include "panels/StylePanel.h"

#include "commands/CommandManager.h"
#include "commands/HotKeys.h"
#include "controls/ToolTipText.h"
#include "documents/DocPreviews.h"
#include "foundation/UiScale.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "panels/StylesPageActions.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QCheckBox>
#include <QDragMoveEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Sizes at the user-interface font's base size.
constexpr int BaseRowHeight = 34;
constexpr int RadioHeight = 17;
// Right offsets are subtracted from the panel's width in LayOut, so the radios stay at the right
// edge as the panel resizes.
constexpr int TreeRadioRight = 85;
constexpr int TreeRadioWidth = 40;
constexpr int ListRadioRight = 40;
constexpr int ListRadioWidth = 35;
constexpr int CheckBoxHeight = 17;
// The check box's room for its box beside the text.
constexpr int CheckBoxBoxRoom = 34;
constexpr int Margin = 2;

// How a sample is drawn: the row filled this far in, the text this far from the left,
// and moved left when it would start beyond this share of the row's width.
constexpr int SampleInset = 2;
constexpr int SampleTextLeft = 10;
constexpr int SampleStartLimitPercent = 80;
// The sample's size in half-points.
constexpr int32_t SmallestSampleSize = 8;
constexpr int32_t LargestSampleSize = 28;
// A hint is at most this many halves of the panel's width.
constexpr int HintWidthHalves = 3;
// The command run by a double-click in either view.
constexpr int ApplyStyleCommand = 9615;
// Frame colour of the selected row's sample; other rows use the scheme's page border colour.
const QColor SelectedFrameColor(Qt::blue);

QColor SchemeColor(int32_t slot)
{
    // The palette slot is read at each call, so a scheme change shows at the next paint.
    return ColorRefToQColor(static_cast<uint32_t>(GetColorManager().ActivePalette().Color(slot)));
}

const std::string& ShownName(const TStyle& style)
{
    // Falls back to the internal name when no display name is set.
    return style.DisplayName.empty() ? style.Name : style.DisplayName;
}

} // namespace

std::u16string StyleSampleText(const TStyle& style)
{
    std::u16string text = StyleNameToWide(ShownName(style));
    // A style with a hot key gets the key's text in brackets after its name, as "name (key)".
    if (style.HotKey != 0) {
        const std::string key = THotKeyManager::KeyToText(static_cast<uint32_t>(style.HotKey));
        text += u" (" + QString::fromStdString(key).toStdU16String() + u")";
    }
    return text;
}

namespace {

// Lends the owner's list definitions to the hidden document that draws a sample, for the
// time of the drawing. They go back however the drawing ends, before the borrower is
// gone, so that it never frees them.
class TLentListDefinitions
{
public:
    TLentListDefinitions(TDoc& owner, TDoc& borrower) : m_owner(owner), m_borrower(borrower)
    {
        // The borrower holds the owner's table, and the owner holds the borrower's own meanwhile;
        // the destructor swaps them back.
        std::swap(m_owner.ListTable, m_borrower.ListTable);
    }
    ~TLentListDefinitions() { std::swap(m_owner.ListTable, m_borrower.ListTable); }
    TLentListDefinitions(const TLentListDefinitions&) = delete;
    TLentListDefinitions& operator=(const TLentListDefinitions&) = delete;

private:
    TDoc& m_owner;
    TDoc& m_borrower;
};

void PaintSampleLine(TDoc& sample, QImage& image, int32_t indentTwips)
{
    // When layout gave no page or no first line, nothing is drawn and the image keeps its
    // background.
    if (sample.PageCount() == 0 || sample.Par(0)->Lines.empty())
        return;
    const TLine& first = *sample.Par(0)->Lines.front();
    const TPixelRect page = sample.GetPageRect(0);
    // start is where the text begins: the left margin plus the indent in pixels, with a negative
    // indent counted as zero.
    const int32_t start = SampleTextLeft + std::max(0, sample.TwipsToPixelsHorz(indentTwips));
    // beyond is how far start passes 80% of the width. A width of 200 and a start of 190 give 30,
    // and the view scrolls 30 pixels further right.
    const int32_t beyond = start - image.width() * SampleStartLimitPercent / 100;
    TPreviewPaintView view;
    view.Width = image.width();
    view.Height = image.height();
    // page.Left - SampleTextLeft puts the page's left edge SampleTextLeft pixels into the image.
    view.ScrollX = page.Left - SampleTextLeft + std::max(0, beyond);
    // Centres the first line vertically: its top in pixels minus half the room left around its
    // height.
    view.ScrollY = page.Top + sample.TwipsToPixelsVert(first.Top) -
                   (image.height() - LineHeightPixels(first)) / 2;
    view.FirstPageOnly = true;
    QPainter painter(&image);
    TDeviceContext dc(painter, sample.BaseResolution, sample.BaseResolution);
    PaintPreviewPages(sample, dc, view);
    // Flushed while the painter still draws on the image.
    dc.Flush();
}

} // namespace

QImage RenderStyleSample(TDoc& doc, int32_t style, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(SchemeColor(psPageBackground));
    // With no style list, an unknown style or no one-line document, the blank page-coloured image
    // is returned.
    const TStyle* record = doc.Styles ? doc.Styles->Find(style) : nullptr;
    std::unique_ptr<TDoc> sample = record ? MakeOneLineDocument(StyleSampleText(*record)) : nullptr;
    if (!sample)
        return image;
    TCharFormat charFormat;
    TParFormat parFormat;
    ResolveStyleFormat(*record, &charFormat, &parFormat, 0);
    // A 72-half-point style draws at 28, and a 6 at 8.
    charFormat[TCharAttr::Size] =
        std::clamp(charFormat[TCharAttr::Size], SmallestSampleSize, LargestSampleSize);
    // The whole first paragraph, offset 0 to its length, takes the style's character format.
    const TTextRange whole { { 0, 0 }, { 0, sample->Par(0)->Length() } };
    sample->FormatFont(nullptr, &whole, charFormat, 0);

    // `sample` is declared before `lent`, so it is destroyed after the lent table has gone back to
    // the owner.
    TLentListDefinitions lent(doc, *sample);
    TParFormat& format = sample->Par(0)->Format;
    // Tab tables are shared by every document: the index serves the sample too.
    for (const TParAttr attr : { TParAttr::FirstIndent, TParAttr::LeftIndent, TParAttr::TabTable,
                                 TParAttr::List, TParAttr::ListLevel })
        format[attr] = parFormat[attr];
    LayOutPreview(*sample, 0, 100, size.width(), size.height());
    // The indent passed is the left indent, at least 0, plus the first-line indent: 720 and -360
    // twips give 360.
    PaintSampleLine(*sample, image,
                    std::max(0, parFormat[TParAttr::LeftIndent]) +
                        parFormat[TParAttr::FirstIndent]);
    // The list reference is dropped while the lent table is still in the sample, before lent's
    // destructor swaps it back.
    format[TParAttr::List] = 0;
    return image;
}

// --- The views ----------------------------------------------------------------------------

namespace {

class TStyleSampleDelegate : public QStyledItemDelegate
{
public:
    explicit TStyleSampleDelegate(TStylePanel& panel) : m_panel(panel) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The delegate draws no item text: every row is the panel's sample for the style of that
        // row.
        m_panel.PaintRow(*painter, option.rect, index.row(),
                         (option.state & QStyle::State_Selected) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every row has the panel's scaled height, in line with setUniformItemSizes.
        return { option.rect.width(), m_panel.RowHeight() };
    }

private:
    TStylePanel& m_panel;
};

void RunCommandClick(int32_t command)
{
    // Without a command manager the click does nothing.
    if (TCommandManager* commands = GetCommandManager())
        commands->CommandClick(command, false);
}

// Shows the style's description as the hint at the event's place.
bool ShowStyleHint(QHelpEvent& event, QWidget& view, const QString& hint)
{
    // An empty hint hides any tip on show and ignores the event; returning true either way keeps
    // the view's own tooltip handling from running.
    if (hint.isEmpty()) {
        QToolTip::hideText();
        event.ignore();
    } else {
        QToolTip::showText(event.globalPos(), hint, &view);
    }
    return true;
}

} // namespace

TStylePanelListBox::TStylePanelListBox(TStylePanel& panel) : QListWidget(&panel), m_panel(panel)
{
    setItemDelegate(new TStyleSampleDelegate(panel));
    setUniformItemSizes(true);
    // Scrolling by item makes the scroll bar's value a row index, which the panel stores as the
    // first visible row.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [] { RunCommandClick(ApplyStyleCommand); });
}

bool TStylePanelListBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto& help = static_cast<QHelpEvent&>(*event);
        // Over no row the index's row is -1.
        const QModelIndex index = indexAt(help.pos());
        return ShowStyleHint(help, *this,
                             m_panel.StyleHint(m_panel.Model().StyleOfRow(index.row())));
    }
    return QListWidget::viewportEvent(event);
}

TStylePanelTreeView::TStylePanelTreeView(TStylePanel& panel) : QTreeWidget(&panel), m_panel(panel)
{
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only internal moves: dropEvent cancels Qt's own move and lets the panel rebase the style
    // instead.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDropIndicatorShown(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [] { RunCommandClick(ApplyStyleCommand); });
}

int32_t TStylePanelTreeView::StyleOf(const QTreeWidgetItem* item)
{
    // Each item keeps its style number in the UserRole data of column 0; no item gives -1.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

bool TStylePanelTreeView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto& help = static_cast<QHelpEvent&>(*event);
        return ShowStyleHint(help, *this, m_panel.StyleHint(StyleOf(itemAt(help.pos()))));
    }
    return QTreeWidget::viewportEvent(event);
}

void TStylePanelTreeView::startDrag(Qt::DropActions supportedActions)
{
    // The base startDrag runs the whole drag before it returns, so the dragged style is known to
    // MayDropOn and DropOn throughout, and EndDrag follows once it ends.
    m_panel.StartDrag(StyleOf(currentItem()));
    QTreeWidget::startDrag(supportedActions);
    m_panel.EndDrag();
}

void TStylePanelTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags from this tree are accepted.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TStylePanelTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    // The base scrolls near the edges and draws where the drop goes.
    QTreeWidget::dragMoveEvent(event);
    const QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // Accepted only over a style the panel allows as the new base; over empty space StyleOf gives
    // -1, which MayDropOn refuses.
    event->setAccepted(event->source() == this && m_panel.MayDropOn(StyleOf(target)));
}

void TStylePanelTreeView::dropEvent(QDropEvent* event)
{
    const int32_t target = StyleOf(itemAt(event->position().toPoint()));
    // The tree is built again from the document; Qt must not move the node itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // The rebase runs only when the same checks as in dragMoveEvent pass at the drop point.
    if (event->source() == this && m_panel.MayDropOn(target))
        m_panel.DropOn(target);
}

// --- The page -----------------------------------------------------------------------------

TStylePanel::TStylePanel(QWidget* board)
    : QWidget(board), m_caption(new QLabel(QStringLiteral("Styles:"), this)),
      m_treeRadio(new QRadioButton(QStringLiteral("tree"), this)),
      m_listRadio(new QRadioButton(QStringLiteral("list"), this)),
      m_list(new TStylePanelListBox(*this)), m_tree(new TStylePanelTreeView(*this)),
      m_descriptionsChk(new QCheckBox(QStringLiteral("Popup descriptions"), this))
{
    // The page and its children use Arial at the inherited point size; the caption uses the bold
    // variant.
    QFont arial(QStringLiteral("Arial"), font().pointSize());
    setFont(arial);
    QFont bold = arial;
    bold.setBold(true);
    m_caption->setFont(bold);
    connect(m_listRadio, &QRadioButton::toggled, this, [this](bool on) {
        // m_updating is set while the panel itself changes the widgets, so these handlers react
        // only to the user.
        if (!m_updating)
            SetFlag(StylesPageListViewBit, on);
    });
    connect(m_descriptionsChk, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_updating)
            SetFlag(StylesPageDescriptionsBit, on);
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_updating)
            ChooseStyle(m_model.StyleOfRow(row));
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int row) {
        // Ignored when the active document is not the one shown; otherwise the first visible row
        // goes into the document's panel state and into m_firstRow for ShownView.
        if (TDoc* doc = m_updating ? nullptr : ShownDocument()) {
            doc->Panels.StyleFirstRow = row;
            m_firstRow = row;
        }
    });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_updating)
            return;
        const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
        // An empty selection chooses style -1.
        ChooseStyle(selected.isEmpty() ? -1 : TStylePanelTreeView::StyleOf(selected.front()));
    });
    // Installs the panel as the handler of styles-page commands; the destructor removes it only
    // while it is still the one installed.
    SetServiceTable<TStylesPageCommands>(this);
    ShowSettings();
}

TStylePanel::~TStylePanel()
{
    if (InstalledServiceTable<TStylesPageCommands>() == this)
        SetServiceTable<TStylesPageCommands>(nullptr);
    // Raised so that signals sent while the children are destroyed reach no handler that would
    // change the document or the options.
    m_updating = true;
}

QWidget* TStylePanel::WheelTarget()
{
    // Wheel input goes to whichever view the radios make visible.
    return m_listRadio->isChecked() ? static_cast<QWidget*>(m_list) : m_tree;
}

void TStylePanel::RepaintPage()
{
    // Dropping the cache renders every sample again at the next paint; only the list draws
    // samples.
    m_samples.clear();
    m_list->viewport()->update();
}

int TStylePanel::RowHeight() const
{
    return ScaleToUiFont(BaseRowHeight);
}

TDoc* TStylePanel::ShownDocument() const
{
    TDoc* doc = GetActiveDoc();
    // nullptr when there is no active document or the model does not show it, so handlers act only
    // on the document the rows came from.
    return doc && m_model.Shows(*doc) ? doc : nullptr;
}

TStylesView TStylePanel::ShownView() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // The visible row count is the viewport height over the row height, at least 1: 200 pixels
    // with 34-pixel rows give 5.
    return { m_list->currentRow(), m_firstRow,
             std::max(1, m_list->viewport()->height() / RowHeight()),
             selected.isEmpty() ? -1 : TStylePanelTreeView::StyleOf(selected.front()) };
}

void TStylePanel::RefreshPage()
{
    TakePanelColor(*m_tree);
    // StylesChanged is read here and cleared after the refresh, so a style change reaches the
    // model once.
    TPanelRefreshFlags* flags = GetMainForm() ? GetMainForm()->PanelRefreshFlags() : nullptr;
    TDoc* doc = GetActiveDoc();
    if (doc && doc->Styles) {
        const TStylesRefreshPlan plan =
            m_model.Refresh(*doc, flags && flags->StylesChanged, ShownView());
        if (plan.Update)
            ShowPlan(plan);
    } else if (m_list->count() > 0 || m_tree->topLevelItemCount() > 0) {
        // Without a document the page shows nothing, and shows it again once there is one.
        m_model.ForceRebuild();
        // Clearing emits row and selection signals; m_updating keeps them from choosing a style.
        m_updating = true;
        m_list->clear();
        m_tree->clear();
        m_updating = false;
    }
    // Settings are shown on every refresh, with or without a document.
    ShowSettings();
    if (flags)
        flags->StylesChanged = false;
}

void TStylePanel::ShowPlan(const TStylesRefreshPlan& plan)
{
    m_updating = true;
    // Only a changed style set rebuilds both views and drops the samples; otherwise only the
    // highlight, the scroll position and the tree selection move.
    if (plan.Changed) {
        m_samples.clear();
        m_list->clear();
        for (const TStyleNameRow& row : m_model.Rows())
            m_list->addItem(QString::fromStdString(row.Name));
        m_tree->clear();
        FillTree(m_model.Tree(), nullptr);
        m_tree->expandAll();
    }
    m_list->setCurrentRow(plan.HighlightRow);
    // Row -1 leaves no current row, and the selection is cleared as well, so no row shows as
    // selected.
    if (plan.HighlightRow < 0)
        m_list->clearSelection();
    m_list->verticalScrollBar()->setValue(plan.FirstVisibleRow);
    m_firstRow = plan.FirstVisibleRow;
    SelectTreeStyle(plan.CurrentStyle);
    m_updating = false;
}

void TStylePanel::FillTree(const std::vector<TStyleTreeNode>& nodes, QTreeWidgetItem* parent)
{
    for (const TStyleTreeNode& node : nodes) {
        // Top-level nodes go straight into the tree and children under their parent item; the
        // recursion follows node.Children.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        const int32_t row = m_model.RowOfStyle(node.Style);
        // Each tree style needs a list row, since its name is taken from that row.
        item->setText(0, QString::fromStdString(m_model.Rows()[static_cast<size_t>(row)].Name));
        item->setData(0, Qt::UserRole, node.Style);
        FillTree(node.Children, item);
    }
}

void TStylePanel::SelectTreeStyle(int32_t style)
{
    QTreeWidgetItem* found = nullptr;
    // Stops at the first item with the style; -1 or an absent style leaves nothing selected in the
    // tree.
    for (QTreeWidgetItemIterator it(m_tree); *it && !found; ++it) {
        if (TStylePanelTreeView::StyleOf(*it) == style)
            found = *it;
    }
    m_tree->clearSelection();
    if (found) {
        m_tree->setCurrentItem(found);
        m_tree->scrollToItem(found);
    }
}

void TStylePanel::ShowSettings()
{
    const uint32_t flags = GetOptions().Internal.Flags;
    const bool listView = (flags & StylesPageListViewBit) != 0;
    const bool descriptions = (flags & StylesPageDescriptionsBit) != 0;
    // Nothing is touched when the radios, the check box and the visible view already match the
    // flags, so repeated refreshes leave the list's scroll position alone.
    if (m_listRadio->isChecked() == listView && m_treeRadio->isChecked() == !listView &&
        m_descriptionsChk->isChecked() == descriptions && m_list->isHidden() == !listView)
        return;
    m_updating = true;
    (listView ? m_listRadio : m_treeRadio)->setChecked(true);
    m_descriptionsChk->setChecked(descriptions);
    m_list->setVisible(listView);
    m_tree->setVisible(!listView);
    if (listView)
        m_list->verticalScrollBar()->setValue(m_firstRow);
    m_updating = false;
}

void TStylePanel::SetFlag(uint32_t bit, bool on)
{
    uint32_t& flags = GetOptions().Internal.Flags;
    // Sets or clears only that bit, then shows the new state at once.
    flags = on ? flags | bit : flags & ~bit;
    ShowSettings();
}

void TStylePanel::ChooseStyle(int32_t style)
{
    TDoc* doc = ShownDocument();
    if (!doc)
        return;
    // The choice goes into the document first; both views then follow under m_updating, so their
    // signals do not choose again.
    doc->Panels.CurrentStyle = style;
    m_updating = true;
    m_list->setCurrentRow(m_model.RowOfStyle(style));
    SelectTreeStyle(style);
    m_updating = false;
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
}

void TStylePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

void TStylePanel::LayOut()
{
    const int w = width();
    const int h = height();
    const int radioHeight = ScaleToUiFont(RadioHeight);
    const int boxHeight = ScaleToUiFont(CheckBoxHeight);
    const int margin = ScaleToUiFont(Margin);
    m_caption->setGeometry(margin, 0, m_caption->sizeHint().width(), radioHeight);
    m_treeRadio->setGeometry(w - ScaleToUiFont(TreeRadioRight), 0, ScaleToUiFont(TreeRadioWidth),
                             radioHeight);
    m_listRadio->setGeometry(w - ScaleToUiFont(ListRadioRight), 0, ScaleToUiFont(ListRadioWidth),
                             radioHeight);
    // The views fill the space between the radio row and the check box row, inside the margins; a
    // QRect from two points includes its bottom-right pixel, hence the -1s.
    const QRect views(QPoint(margin, margin + radioHeight),
                      QPoint(w - margin - 1, h - margin - boxHeight - margin - 1));
    m_list->setGeometry(views);
    m_tree->setGeometry(views);
    const int boxWidth =
        m_descriptionsChk->fontMetrics().horizontalAdvance(m_descriptionsChk->text()) +
        ScaleToUiFont(CheckBoxBoxRoom);
    m_descriptionsChk->setGeometry(margin, views.bottom() + 1 + margin, boxWidth, boxHeight);
    if (!m_samples.empty() && m_samples.begin()->second.width() != views.width())
        m_samples.clear();
}

QImage TStylePanel::Sample(TDoc& doc, int32_t style, QSize size)
{
    auto found = m_samples.find(style);
    // A cached image of another size is rendered again and replaces the old one.
    if (found == m_samples.end() || found->second.size() != size)
        found = m_samples.insert_or_assign(style, RenderStyleSample(doc, style, size)).first;
    return found->second;
}

void TStylePanel::PaintRow(QPainter& painter, const QRect& rect, int32_t row, bool selected)
{
    const QColor page = SchemeColor(psPageBackground);
    painter.fillRect(rect, m_list->palette().base());
    // The row takes the list's base colour, and the sample sits SampleInset pixels in on each
    // side.
    const QRect inner = rect.adjusted(SampleInset, SampleInset, -SampleInset, -SampleInset);
    TDoc* doc = ShownDocument();
    const int32_t style = m_model.StyleOfRow(row);
    // Without a shown document or without a style for the row, the inner rectangle is filled in
    // page colour.
    if (doc && style >= 0)
        painter.drawImage(inner.topLeft(), Sample(*doc, style, inner.size()));
    else
        painter.fillRect(inner, page);
    // Two nested one-pixel frames: the outer one in page colour, the inner one blue when selected
    // and in the page border colour otherwise.
    painter.setPen(page);
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
    painter.setPen(selected ? SelectedFrameColor : SchemeColor(psPageBorder));
    painter.drawRect(inner.adjusted(1, 1, -2, -2));
}

QString TStylePanel::StyleHint(int32_t style) const
{
    TDoc* doc = ShownDocument();
    const TStyle* record = doc && doc->Styles ? doc->Styles->Find(style) : nullptr;
    // No hint for an unknown style or while descriptions are off in the options.
    if (!record || (GetOptions().Internal.Flags & StylesPageDescriptionsBit) == 0)
        return {};
    const QString text = QString::fromStdString(StyleNameToUtf8(ShownName(*record))) +
                         QLatin1Char('\n') + QString::fromStdString(DescribeStyle(*record, true));
    // Wrapped at one and a half times the panel's width: 200 pixels give 300.
    return PlainToolTip(text, width() * HintWidthHalves / 2);
}

int32_t TStylePanel::HighlightedStyle() const
{
    TDoc* doc = ShownDocument();
    const int32_t style = m_model.StyleOfRow(m_list->currentRow());
    // -1 unless the current list row's style is in the shown document's style list.
    return doc && doc->Styles && doc->Styles->Find(style) ? style : -1;
}

std::string TStylePanel::HighlightedStyleName() const
{
    const int32_t style = HighlightedStyle();
    // An empty name when no style is highlighted.
    return style >= 0 ? StyleNameToUtf8(ShownName((*GetActiveDoc()->Styles)[style]))
                      : std::string();
}

void TStylePanel::ExecuteCommand(int32_t commandId)
{
    // The page is refreshed only when the command reports that it ran.
    if (TDoc* doc = ShownDocument();
        doc && RunStylesPageCommand(*doc, commandId, HighlightedStyle()))
        RefreshPage();
}

void TStylePanel::DeleteSelectedStyle()
{
    if (TDoc* doc = ShownDocument(); doc && DeleteStyleOfPage(*doc, HighlightedStyle()))
        RefreshPage();
}

int32_t TStylePanel::SelectStyleParagraphs(bool countOnly)
{
    TDoc* doc = ShownDocument();
    // 0 without a shown document.
    return doc ? SelectParagraphsOfStyle(*doc, HighlightedStyle(), countOnly) : 0;
}

bool TStylePanel::MayDropOn(int32_t target) const
{
    TDoc* doc = ShownDocument();
    // False outside a drag, while m_dragged is below 0, and over no style.
    return doc && m_dragged >= 0 && target >= 0 && MayRebaseStyle(*doc, m_dragged, target);
}

void TStylePanel::DropOn(int32_t target)
{
    TDoc* doc = ShownDocument();
    // Refreshes only after a rebase that succeeds, so the tree is built again from the document.
    if (doc && RebaseStyleByDrag(*doc, m_dragged, target))
        RefreshPage();
}
