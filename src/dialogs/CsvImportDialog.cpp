/*
 * Implements the CSV address import dialog and its template editor. TCsvTemplateBox paints the
 * chosen column names in boxes placed by LayoutCsvTemplate, offset horizontally by m_scrollPos,
 * and turns a left-button drag from a box to a drop place into a ColumnDropped signal.
 * TImportCSVForm holds the parsed rows, whose first row serves as the column names, and a
 * TCsvChoice of columns and template. Ticking list items rebuilds the columns, and a drop moves
 * one. Either change goes through Refresh, which relays out the editor, resets the scroll bar,
 * shows a sample address and enables OK. ImportCsvAddresses seeds the choice from the options and
 * stores it back on OK.
 */
#include "dialogs/CsvImportDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SunkenEdge.h"
#include "controls/WorkArea.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"

#include <algorithm>
#include <filesystem>

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

constexpr int32_t ClientWidth = 480;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t ListHeight = 120;
constexpr int32_t SampleHeight = 96;
// The frame around the lines of boxes starts this far in from the editor's edge.
constexpr int32_t LinesFrameInset = 6;
// Below the last line's boxes.
constexpr int32_t LinesFrameExtra = 34;
// Width in pixels of the insertion mark painted during a drag.
constexpr int32_t MarkWidth = 2;
// The scroll bar's single step is a tenth of the visible width: 460 pixels give a step of 46.
constexpr int32_t SmallChangeDivisor = 10;
// With fewer than two columns there is nothing to reorder, so presses are ignored.
constexpr int32_t MinimumColumnsToDrag = 2;

// The %s is replaced by the file name through FillPlaceholder.
const char* const RefusedFileMessage =
    "Pelorind cannot import addresses from \"%s\" because it is not a valid CSV file, or it "
    "contains no information to import.";

// Names come from the first row, the header, at each chosen column index, in the choice's order.
QStringList ColumnNames(const TCsvRows& rows, const std::vector<int32_t>& columns)
{
    QStringList names;
    for (const int32_t column : columns)
        names << QString::fromStdU16String(rows.front()[static_cast<size_t>(column)]);
    return names;
}

} // namespace

// --- TCsvTemplateBox -------------------------------------------------------------------

TCsvTemplateBox::TCsvTemplateBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Starting empty gives m_layout a valid empty layout before any columns arrive.
    SetColumns({}, {});
}

// Box widths are measured with the widget's font. Scroll position and drag state are reset because
// old box indexes and drop places do not match the new layout.
void TCsvTemplateBox::SetColumns(const QStringList& names, const std::string& csvTemplate)
{
    m_names = names;
    m_template = csvTemplate;
    std::vector<int32_t> widths;
    for (const QString& name : names)
        widths.push_back(fontMetrics().horizontalAdvance(name));
    m_layout = LayoutCsvTemplate(m_template, widths, fontMetrics().height());
    m_scrollPos = 0;
    m_dragged = -1;
    m_place.reset();
    updateGeometry();
    update();
}

void TCsvTemplateBox::SetScrollPos(int32_t position)
{
    if (position == m_scrollPos)
        return;
    m_scrollPos = position;
    update();
}

QSize TCsvTemplateBox::sizeHint() const
{
    // Each template line takes the font height plus 2, and the frame adds its extra space and an
    // inset above and below. With a 13-pixel font that is 15 pixels per line plus 46.
    const int32_t h = fontMetrics().height() + 2;
    return { ClientWidth - 2 * Margin,
             CsvTemplateLines * h + LinesFrameExtra + 2 * LinesFrameInset };
}

QPoint TCsvTemplateBox::ContentPoint(const QPoint& point) const
{
    // Only x is scrolled; the content's y matches the widget's.
    return point + QPoint(m_scrollPos, 0);
}

int32_t TCsvTemplateBox::BoxAt(const QPoint& contentPoint) const
{
    // Returns the first box whose half-open rectangle holds the point, or -1 when none does.
    for (size_t i = 0; i < m_layout.Boxes.size(); ++i) {
        const TCsvFieldBox& box = m_layout.Boxes[i];
        if (contentPoint.x() >= box.Left && contentPoint.x() < box.Right &&
            contentPoint.y() >= box.Top && contentPoint.y() < box.Bottom)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void TCsvTemplateBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colors = palette();
    const QColor window = colors.color(QPalette::Base);
    painter.fillRect(rect(), window);
    const int32_t h = m_layout.BoxHeight;
    const QColor shadow = colors.color(QPalette::Mid);
    painter.setPen(shadow);
    // The frame spans at least the widget's width, and the content's width when that is wider, so
    // it scrolls with the boxes.
    const int32_t frameRight = std::max(m_layout.ContentWidth, width()) - LinesFrameInset;
    painter.drawRect(
        QRect(QPoint(LinesFrameInset - m_scrollPos, LinesFrameInset),
              QPoint(frameRight - m_scrollPos, CsvTemplateLines * h + LinesFrameExtra)));
    // Bounded by both counts, so a layout with more boxes than names never indexes past m_names.
    for (size_t i = 0; i < m_layout.Boxes.size() && i < static_cast<size_t>(m_names.size()); ++i) {
        const TCsvFieldBox& box = m_layout.Boxes[i];
        // A QRect built from two points includes both, hence the -1 on right and bottom to match
        // the box's half-open extent.
        const QRect boxRect(QPoint(box.Left - m_scrollPos, box.Top),
                            QPoint(box.Right - m_scrollPos - 1, box.Bottom - 1));
        const bool dragged = static_cast<int32_t>(i) == m_dragged;
        painter.fillRect(boxRect, colors.color(dragged ? QPalette::Highlight : QPalette::Base));
        painter.setPen(colors.color(dragged ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(boxRect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         m_names[static_cast<int>(i)]);
        painter.setPen(shadow);
        painter.drawRect(boxRect);
    }
    // The mark appears only once a drag has moved over a place.
    if (m_dragged >= 0 && m_place) {
        // The insertion mark, painted over everything else.
        const TCsvInsertionMark mark = CsvInsertionMark(m_layout, m_template, *m_place);
        painter.fillRect(QRect(QPoint(mark.Left - m_scrollPos, mark.Top),
                               QPoint(mark.Left - m_scrollPos + MarkWidth - 1, mark.Bottom)),
                         colors.color(QPalette::Text));
    }
    // The sunken edge is drawn last so no box covers it.
    DrawSunkenEdge(painter, rect(), window);
}

void TCsvTemplateBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_names.size() < MinimumColumnsToDrag)
        return;
    // A press outside every box gives -1, so no drag starts.
    m_dragged = BoxAt(ContentPoint(event->position().toPoint()));
    m_place.reset();
    update();
}

void TCsvTemplateBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged < 0)
        return;
    const QPoint point = ContentPoint(event->position().toPoint());
    const TCsvDropPlace place = CsvDropPlace(m_layout, m_template, point.x(), point.y());
    // Only a new place needs the mark moved.
    if (m_place && *m_place == place)
        return;
    m_place = place;
    update();
}

void TCsvTemplateBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragged < 0 || event->button() != Qt::LeftButton)
        return;
    // Drag state is cleared and repainted before the signal is emitted, so the handler's relayout
    // finds no stale drag.
    const int32_t dragged = std::exchange(m_dragged, -1);
    const std::optional<TCsvDropPlace> place = std::exchange(m_place, std::nullopt);
    update();
    // Releasing outside the widget, or before any move produced a place, drops nothing.
    if (place && rect().contains(event->position().toPoint()))
        emit ColumnDropped(dragged, place->Line, place->Before);
}

// --- TImportCSVForm --------------------------------------------------------------------

TImportCSVForm::TImportCSVForm(TCsvRows rows, const TCsvChoice& choice, QWidget* owner)
    : TStdDlgForm(owner), m_rows(std::move(rows)), m_choice(choice)
{
    setWindowTitle(QStringLiteral("Import Addresses from CSV File"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* namesLbl = new QLabel(QStringLiteral("&Select items to import:"), this);
    m_valNameLstBx = new QListWidget(this);
    m_valNameLstBx->setMinimumHeight(ListHeight);
    namesLbl->setBuddy(m_valNameLstBx);
    auto* orderLbl = new QLabel(QStringLiteral("Specify import order:"), this);
    m_templatePaintBx = new TCsvTemplateBox(this);
    m_scrollBar = new QScrollBar(Qt::Horizontal, this);
    // A label without a buddy shows "&" as it is.
    auto* noteLbl =
        new QLabel(QStringLiteral("Note: use Drag & Drop to reorder items above."), this);
    auto* sampleLbl = new QLabel(QStringLiteral("Sa&mple imported address:"), this);
    m_sampleMemo = new QPlainTextEdit(this);
    m_sampleMemo->setReadOnly(true);
    m_sampleMemo->setFixedHeight(SampleHeight);
    sampleLbl->setBuddy(m_sampleMemo);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->setVerticalSpacing(4);
    grid->addWidget(namesLbl, 0, 0);
    grid->addWidget(m_valNameLstBx, 1, 0);
    grid->addWidget(orderLbl, 2, 0);
    grid->addWidget(m_templatePaintBx, 3, 0);
    grid->addWidget(m_scrollBar, 4, 0);
    grid->addWidget(noteLbl, 5, 0);
    grid->addWidget(sampleLbl, 6, 0);
    grid->addWidget(m_sampleMemo, 7, 0);

    // One checkable item per header column, in file order, so a list row equals its column index;
    // ValNameLstBxClickCheck relies on this.
    for (const std::u16string& name : m_rows.front()) {
        auto* item = new QListWidgetItem(QString::fromStdU16String(name), m_valNameLstBx);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Remembered columns are checked; item returns null for a row out of range, and such columns
    // are skipped.
    for (const int32_t column : m_choice.Columns) {
        if (QListWidgetItem* item = m_valNameLstBx->item(column))
            item->setCheckState(Qt::Checked);
    }
    if (m_valNameLstBx->count() > 0)
        m_valNameLstBx->setCurrentRow(0);

    // Connected after the initial checks are set, so filling the list does not rebuild the choice.
    connect(m_valNameLstBx, &QListWidget::itemChanged, this,
            &TImportCSVForm::ValNameLstBxClickCheck);
    connect(m_templatePaintBx, &TCsvTemplateBox::ColumnDropped, this,
            [this](int dragged, int line, int before) {
                MoveColumn(dragged, { .Line = line, .Before = before });
            });
    connect(m_scrollBar, &QScrollBar::valueChanged, m_templatePaintBx,
            &TCsvTemplateBox::SetScrollPos);

    // Refresh runs before sizing so the editor and sample hold their content when the size hint is
    // read.
    Refresh();
    resize(std::max(ClientWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

std::vector<TEnvAddress> TImportCSVForm::Addresses() const
{
    return CsvAddresses(m_rows, m_choice);
}

void TImportCSVForm::ValNameLstBxClickCheck(QListWidgetItem*)
{
    if (m_updating)
        return;
    // Columns are rebuilt in list order from the checks, so any dragged order is lost, and the
    // template returns to the default for the new count.
    m_choice.Columns.clear();
    for (int row = 0; row < m_valNameLstBx->count(); ++row) {
        if (m_valNameLstBx->item(row)->checkState() == Qt::Checked)
            m_choice.Columns.push_back(row);
    }
    m_choice.Template = CsvTemplateForCount(m_choice.Columns.size());
    Refresh();
}

void TImportCSVForm::MoveColumn(int32_t dragged, TCsvDropPlace place)
{
    if (dragged < 0)
        return;
    // MoveCsvColumn changes the choice; Refresh then relays out the boxes from it.
    MoveCsvColumn(m_choice, static_cast<size_t>(dragged), place);
    Refresh();
}

void TImportCSVForm::Refresh()
{
    m_templatePaintBx->SetColumns(ColumnNames(m_rows, m_choice.Columns), m_choice.Template);
    UpdateScrollBar();
    // The sample is the first row the filter keeps, falling back to 0. The text shown is
    // rows[sampleRow + 1]: a first kept flag at 1 shows rows[2]. Without such a row the sample is
    // empty.
    const std::vector<bool> imported = CsvRowFilter(m_rows, m_choice);
    const auto first = std::find(imported.begin(), imported.end(), true);
    const size_t sampleRow =
        first == imported.end() ? 0 : static_cast<size_t>(first - imported.begin());
    m_sampleMemo->setPlainText(
        sampleRow + 1 < m_rows.size()
            ? QString::fromStdU16String(FormatCsvRow(m_rows[sampleRow + 1], m_choice)).trimmed()
            : QString());
    // OK stays disabled while no column is chosen.
    if (TDlgButton* ok = DlgButtons().RowButtons()[bkOk])
        ok->setEnabled(!m_choice.Columns.empty());
}

void TImportCSVForm::UpdateScrollBar()
{
    // The range lets the view reach the content's right edge: content 900 and width 460 give 0 to
    // 440. Narrower content gives 0 to 0.
    const int32_t page = std::max(1, m_templatePaintBx->width());
    const int32_t content = m_templatePaintBx->Layout().ContentWidth;
    m_scrollBar->setPageStep(page);
    m_scrollBar->setSingleStep(std::max(1, page / SmallChangeDivisor));
    m_scrollBar->setRange(0, std::max(0, content - page));
    m_scrollBar->setValue(0);
    // The bar keeps its room when hidden, so that the dialog does not jump.
    QSizePolicy policy = m_scrollBar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_scrollBar->setSizePolicy(policy);
    m_scrollBar->setVisible(content > page);
}

void TImportCSVForm::resizeEvent(QResizeEvent* event)
{
    // A resize changes the visible width, so page, step and range are recomputed.
    TStdDlgForm::resizeEvent(event);
    UpdateScrollBar();
}

void TImportCSVForm::DlgButtonClick(QObject* sender)
{
    // Only dialog button clicks are handled here; others go to the base handler.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // Only OK stores the choice; Cancel leaves the options untouched.
    if (DlgButtons().LastClicked() != bkOk)
        return;
    // The names and template saved here are what ImportCsvAddresses reads to seed the next
    // import's choice.
    TEnvelopeOptions& remembered = GetOptions().Internal.Envelopes;
    remembered.CsvNames = CsvChoiceNames(m_rows, m_choice);
    remembered.CsvTemplate = m_choice.Template;
}

std::optional<std::vector<TEnvAddress>> ImportCsvAddresses(const std::string& path)
{
    std::optional<TCsvRows> rows = LoadCsvAddressFile(path);
    // A refused file gets a message naming only the file, not its folder, and no dialog.
    if (!rows) {
        const std::string fileName = std::filesystem::path(path).filename().string();
        ShowInformation(FillPlaceholder(RefusedFileMessage, "%s", fileName));
        return std::nullopt;
    }
    const TEnvelopeOptions& remembered = GetOptions().Internal.Envelopes;
    const TCsvChoice choice =
        InitialCsvChoice(rows->front(), remembered.CsvNames, remembered.CsvTemplate);
    // The rows move into the form, so *rows is not used after this.
    TImportCSVForm form(std::move(*rows), choice);
    // Any result other than mrOk means cancel, and no addresses are returned.
    if (form.exec() != mrOk)
        return std::nullopt;
    return form.Addresses();
}
