/*
 * Runs the Sections page of the control board: a list with a row per section of the active
 * document, a linked report of the target section below it, and a service table through which
 * section commands find and show the page. RefreshPage reads the wanted view from the active
 * document and compares it with m_shown and m_shownDoc. It refills the list only when rows, flags
 * or document changed, and lays out the report only when its text or document changed. The chosen
 * row, list scroll position and report top line go back into the document's Panels state, and
 * m_updating keeps the page's own filling from writing back.
 */
#include "panels/SectionPanel.h"

#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "controls/CommandMenuWidgets.h"
#include "controls/HyperBox.h"
#include "controls/ScrollBar95.h"
#include "dialogs/ColumnsCore.h"
#include "dialogs/DocPreviewForm.h"
#include "dialogs/PageSettingsCore.h"
#include "foundation/CommandState.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuResources.h"
#include "foundation/ServiceTable.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/EngineUtils.h"
#include "model/MainFormServices.h"
#include "panels/BoardServices.h"
#include "panels/ControlBoard.h"
#include "platform/ColorRef.h"

#include <algorithm>

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// The page's layout, before scaling to the user-interface font.
constexpr int32_t PageInset = 2;
// Label and row heights in unscaled pixels; ScaleToUiFont is applied where they are used.
constexpr int32_t LabelHeight = 17;
constexpr int32_t RowHeight = 18;
// The list takes at most this much of the page, and this share of its height.
constexpr int32_t MaxListHeight = 100;
// Not scaled: a 200-pixel panel gives min(100, 200 * 40 / 100) = 80 pixels of list.
constexpr int32_t ListHeightPercent = 40;
// The box is its lines plus its border and padding.
constexpr int32_t BoxFrame = 8;
constexpr int32_t PageFontSize = 8;
constexpr int32_t RowTextIndent = 3;
// The Page Settings dialog's tabs that the paper and margin links open.
constexpr int32_t MarginsTab = 0;
constexpr int32_t PageFormatTab = 1;

// Labels take the bold form; list rows take the plain one.
QFont PageFont(bool bold = false)
{
    QFont font(QStringLiteral("Arial"), PageFontSize);
    font.setBold(bold);
    return font;
}

// Draws each row from SectionRowText by row index, so the list's items hold empty strings and the
// text is read fresh on every paint.
class TSectionRowDelegate : public QStyledItemDelegate
{
public:
    explicit TSectionRowDelegate(TSectionListBox& list) : QStyledItemDelegate(&list), m_list(list)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // Colours come from the list's palette, so TakePanelColor on the list reaches the rows
        // too.
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& colours = m_list.palette();
        painter->save();
        painter->fillRect(option.rect,
                          colours.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(m_list.font());
        painter->drawText(option.rect.adjusted(ScaleToUiFont(RowTextIndent), 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QString::fromStdString(SectionRowText(index.row())));
        painter->restore();
    }

    // Width 0 with the scaled row height; with uniform item sizes set, this one height serves
    // every row.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return { 0, m_list.RowHeight() };
    }

private:
    TSectionListBox& m_list;
};

// A state of 0 means no preview is running, so calling this when not previewing does nothing.
void EndPreview(TDoc& doc)
{
    if (doc.SelectionPreviewState != 0)
        doc.RestorePreviewedSelection();
}

// Puts a value in place for the time of a call and the one before back afterwards.
class TPreset
{
public:
    // Saves the current value before overwriting it; the destructor puts it back, and copying is
    // deleted so the restore happens exactly once.
    TPreset(int32_t& value, int32_t preset) : m_value(value), m_before(value) { value = preset; }
    ~TPreset() { m_value = m_before; }
    TPreset(const TPreset&) = delete;
    TPreset& operator=(const TPreset&) = delete;

private:
    int32_t& m_value;
    int32_t m_before;
};

} // namespace

// --- The list -------------------------------------------------------------------------

TSectionListBox::TSectionListBox(TSectionPanel& panel) : QListWidget(&panel), m_panel(panel)
{
    setFont(PageFont());
    // Tracking on both the widget and its viewport delivers moves with no button held, which hover
    // previews need.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Per-item scrolling makes the vertical scroll bar's value a row index, matching FirstRow and
    // SectionFirstRow.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new TSectionRowDelegate(*this));
}

int32_t TSectionListBox::RowHeight() const
{
    return ScaleToUiFont(::RowHeight);
}

void TSectionListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // The flag passed says whether a header or footer is being edited. A point below the last row
    // gives -1, and a row with no range falls through to ending the preview.
    if (MayPreviewOnHover(*this, doc->EditedHeaderFooter != nullptr)) {
        const int row = indexAt(event->position().toPoint()).row();
        TTextRange range;
        if (row >= 0 && SectionRowPreviewRange(*doc, row, range)) {
            // Returning here keeps the preview running while the mouse stays on a previewable row.
            doc->PreviewSelection(range, TDoc::TNeedsSymbols::No);
            return;
        }
    }
    EndPreview(*doc);
}

void TSectionListBox::leaveEvent(QEvent* event)
{
    QListWidget::leaveEvent(event);
    if (TDoc* doc = GetActiveDoc())
        EndPreview(*doc);
}

void TSectionListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    // By now currentRowChanged has made the row the target section, so the command acts on the
    // clicked row.
    if (indexAt(event->position().toPoint()).row() >= 0)
        ExecuteCommand(Tag);
}

// --- The page -------------------------------------------------------------------------

TSectionPanel::TSectionPanel(QWidget* board) : QWidget(board)
{
    m_sectionsLabel = new QLabel(QStringLiteral("Sections:"), this);
    m_sectionsLabel->setFont(PageFont(true));
    m_list = new TSectionListBox(*this);
    m_propertiesLabel = new QLabel(QStringLiteral("Section properties:"), this);
    m_propertiesLabel->setFont(PageFont(true));
    m_box = new THyperBox(this);

    // Only the link id is used; the click point is ignored.
    m_box->OnLinkClick = [this](const THyperBoxHLink& link, QPoint) { ClickLink(link.LinkId); };
    m_box->OnLinkCursor = [](int32_t linkId) { return SectionLinkCursor(linkId); };
    m_box->OnLinkHint = [](std::string& hint, int32_t linkId, int32_t) {
        hint = SectionLinkHint(linkId);
    };
    m_box->OnPopupCommand = [](int32_t commandId) { RunSectionReportCommand(commandId); };
    m_box->UsePopupMenu("HYPERBOX");

    if (TScrollBar95* bar = m_box->BoxScrollBar()) {
        // The box's own handler, captured before replacing it, runs first and moves its top line;
        // the new line is then copied to the shown document.
        bar->OnChange = [this, boxChange = bar->OnChange](QObject* sender) {
            if (boxChange)
                boxChange(sender);
            KeepReportTopLine();
        };
    }

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { RowChosen(row); });
    // A click asks the main form to update, so the next refresh shows the chosen row's report.
    connect(m_list, &QListWidget::itemClicked, this, [] {
        if (TMainFormServices* mainForm = GetMainForm())
            mainForm->RequestUpdate();
    });
    // Stored only outside ShowRows and while the active document is the one shown, so another
    // document's scroll position isn't overwritten.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int row) {
        if (TDoc* doc = GetActiveDoc(); doc && !m_updating && doc == m_shownDoc)
            doc->Panels.SectionFirstRow = row;
    });
}

TSectionPanel::~TSectionPanel() = default;

void TSectionPanel::RowChosen(int row)
{
    TDoc* doc = GetActiveDoc();
    // Rows from a list filled for another document, and the -1 of a cleared list, are ignored.
    if (m_updating || !doc || doc != m_shownDoc || row < 0)
        return;
    SetTargetSection(*doc, row);
}

void TSectionPanel::RefreshPage()
{
    TDoc* doc = GetActiveDoc();
    // While a selection preview runs, the page is left as it is, so the previewed selection
    // doesn't change it.
    if (!doc || doc->SelectionPreviewState != 0)
        return;
    ApplyPanelColor();
    bool sectionsChanged = false;
    if (TMainFormServices* mainForm = GetMainForm())
        if (TPanelRefreshFlags* flags = mainForm->PanelRefreshFlags())
            sectionsChanged = std::exchange(flags->SectionsChanged, false);
    // For example, a 100-pixel viewport with 18-pixel rows gives 5; an empty or tiny viewport
    // still counts 1.
    const int32_t visibleRows = std::max(1, m_list->viewport()->height() / m_list->RowHeight());
    const TSectionsPageView wanted = ReadSectionsPage(*doc, visibleRows);
    if (sectionsChanged || doc != m_shownDoc || SectionRowsDiffer(m_shown, wanted))
        ShowRows(wanted);
    if (doc != m_shownDoc || wanted.Report != m_shown.Report)
        ShowReport(*doc, wanted.Report);
    // Recorded only after both comparisons, which need the previous state.
    m_shown = wanted;
    m_shownDoc = doc;
    // The layout a resize deferred runs once, now that a document is active.
    if (std::exchange(m_layoutPending, false))
        SetPanelSize(width(), height());
}

void TSectionPanel::ShowRows(const TSectionsPageView& view)
{
    // While set, the list's row and scroll signals are ignored by the handlers connected in the
    // constructor.
    m_updating = true;
    m_list->setUpdatesEnabled(false);
    const int count = static_cast<int>(view.SectionIds.size());
    // Only the count is adjusted, trimming from the end or adding blank items, since the delegate
    // draws the text.
    while (m_list->count() > count)
        delete m_list->takeItem(m_list->count() - 1);
    while (m_list->count() < count)
        m_list->addItem(QString());
    if (view.Highlight >= 0)
        m_list->setCurrentRow(view.Highlight);
    else
        m_list->clearSelection();
    // Set after the count is right, so the scroll range can hold the first row.
    m_list->verticalScrollBar()->setValue(view.FirstRow);
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
    m_updating = false;
}

void TSectionPanel::ShowReport(TDoc& doc, const std::string& report)
{
    // Only on a switch of document is the top line taken from it; otherwise the box keeps its own.
    if (&doc != m_shownDoc)
        m_reportTopLine = doc.Panels.SectionReportTopLine;
    m_box->MarkupText = report;
    m_box->LayoutText(m_reportTopLine);
    // The top line after layout is copied back to the document.
    doc.Panels.SectionReportTopLine = m_reportTopLine;
    m_box->update();
}

void TSectionPanel::KeepReportTopLine()
{
    TDoc* doc = GetActiveDoc();
    if (doc && doc == m_shownDoc)
        doc->Panels.SectionReportTopLine = m_reportTopLine;
}

// Wheel events over the page go to the report box.
QWidget* TSectionPanel::WheelTarget()
{
    return m_box;
}

int32_t TSectionPanel::HighlightedSection() const
{
    // The target section: a row chosen a moment ago is the target at once, before the
    // refresh that highlights it (a double click runs its command in between).
    TDoc* doc = GetActiveDoc();
    // -1 unless the shown document is active and its view has a highlighted row.
    return doc && doc == m_shownDoc && m_shown.Highlight >= 0 ? TargetSection(*doc) : -1;
}

void TSectionPanel::ClickLink(int32_t linkId)
{
    TDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    TSectionLinkHost host;
    host.PopUpBreakMenu = [this] { PopUpBreakMenu(); };
    host.ShowPreview = [](TDoc& preview) { CreateDocPreviewForm(preview); };
    const int32_t section = HighlightedSection();
    // The section dialogs open on the tab the link names, and the Columns dialog's
    // remembered scope comes back after the board's "This section".
    if (linkId == SectionLinkId(TSectionReportLink::Paper) ||
        linkId == SectionLinkId(TSectionReportLink::Margins)) {
        // Set before the link runs, so the Page Settings dialog opens on the page-format tab for
        // Paper and on the margins tab for Margins.
        RememberedPageSettingsTab() =
            linkId == SectionLinkId(TSectionReportLink::Paper) ? PageFormatTab : MarginsTab;
        RunSectionLink(*doc, section, linkId, host);
        return;
    }
    if (linkId == SectionLinkId(TSectionReportLink::Columns)) {
        // The scope is atThisSection for the call and goes back to the remembered one when the
        // block ends.
        const TPreset scope(RememberedColumnsScope(), atThisSection);
        RunSectionLink(*doc, section, linkId, host);
        return;
    }
    RunSectionLink(*doc, section, linkId, host);
}

void TSectionPanel::PopUpBreakMenu()
{
    // Built once from the SECTBREAK resource and kept; later calls reuse it.
    if (!m_breakPopup) {
        m_breakMenu = std::make_unique<TCommandMenu>(TMenuKind::Other);
        m_breakPopup = new QMenu(this);
        LoadMenuFromResource(m_breakMenu->Root(), "SECTBREAK");
        if (TCommandManager* manager = GetCommandManager())
            manager->PrepareMenu(m_breakMenu->Root());
        m_breakMenu->BuildInto(*m_breakPopup);
    }
    // Command states are refreshed on every pop-up, before the menu opens at the cursor.
    m_breakMenu->Update();
    m_breakPopup->popup(QCursor::pos());
}

void TSectionPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Without an active document the layout waits for the next refresh.
    if (!GetActiveDoc()) {
        m_layoutPending = true;
        return;
    }
    SetPanelSize(width(), height());
}

void TSectionPanel::SetPanelSize(int32_t panelWidth, int32_t panelHeight)
{
    // A zero width means nothing to lay out yet.
    if (panelWidth == 0)
        return;
    const int32_t inset = ScaleToUiFont(PageInset);
    const int32_t labelHeight = ScaleToUiFont(LabelHeight);
    const int32_t innerWidth = std::max(0, panelWidth - 2 * inset);
    m_sectionsLabel->setGeometry(inset, 0, innerWidth, labelHeight);
    // Example at scale 1 and height 300: the list gets min(100, 120) = 100, the second label
    // starts at 17 + 100 + 2 = 119 and the box at 136.
    const int32_t listHeight = std::min(MaxListHeight, panelHeight * ListHeightPercent / 100);
    m_list->setGeometry(inset, labelHeight, innerWidth, listHeight);
    const int32_t secondLabelTop = labelHeight + listHeight + inset;
    m_propertiesLabel->setGeometry(inset, secondLabelTop, innerWidth, labelHeight);
    // The box keeps its current height; its visible line count is set below instead.
    m_box->setGeometry(inset, secondLabelTop + labelHeight, innerWidth, m_box->height());
    // At least 1, so the division below never divides by zero.
    const int32_t lineHeight = std::max(1, m_box->LineHeight());
    const int32_t lines =
        std::max(1, (panelHeight - labelHeight - secondLabelTop - inset - BoxFrame) / lineHeight);
    m_box->SetVisibleLines(lines);
    m_box->LayoutText(m_reportTopLine);
    // The top line as laid out for the new size goes to the shown document.
    KeepReportTopLine();
}

void TSectionPanel::ApplyPanelColor()
{
    TakePanelColor(*m_list);
}

// --- The services -------------------------------------------------------------------------

TSectionsPageBoardServices::TSectionsPageBoardServices(TControlBoardHost* host)
    : m_host(host), m_before(InstalledServiceTable<TSectionsPageServices>())
{
    // The previously installed table is kept so the destructor can put it back.
    SetSectionsPageServices(this);
}

TSectionsPageBoardServices::~TSectionsPageBoardServices()
{
    // Restored only if this table is still installed, so a table installed later isn't replaced.
    if (InstalledServiceTable<TSectionsPageServices>() == this)
        SetSectionsPageServices(m_before);
}

bool TSectionsPageBoardServices::HasSectionsPage() const
{
    // True whenever a host was given, whether or not its board exists yet.
    return m_host != nullptr;
}

bool TSectionsPageBoardServices::IsControlBoardShown() const
{
    const TControlBoard* board = m_host ? m_host->FindControlBoard() : nullptr;
    return board && board->isVisible();
}

bool TSectionsPageBoardServices::IsSectionsPageCurrent() const
{
    // IsControlBoardShown has already found the board, so the second lookup isn't null.
    return IsControlBoardShown() && m_host->FindControlBoard()->CurrentPage() == bpSections;
}

void TSectionsPageBoardServices::ShowSectionsPage()
{
    if (m_host)
        m_host->EnsureControlBoard().ShowPage(bpSections);
}

void TSectionsPageBoardServices::RememberSection(TDoc& doc, int32_t section)
{
    // The update request lets the next refresh highlight the remembered section.
    SetTargetSection(doc, section);
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->RequestUpdate();
}
