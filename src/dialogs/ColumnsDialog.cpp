/*
 * Builds the Columns dialog in Qt: five preset boxes, a count box, a three-row table of width and
 * spacing boxes with a scroll bar, checkboxes, a scope combo and a preview. The form keeps a
 * TColumnsDialogState, and every control reports through Manager().ControlChanged. The manager's
 * hooks are GetDataFromControls, which passes the change to the rules in ColumnsCore, and
 * SetDataToControls, which reshows every control and the preview from ColumnsDialogView.
 * ShowColumnsDialog runs the form modally and applies its format and scope to the document on OK.
 */
#include "dialogs/ColumnsDialog.h"

#include "controls/DlgButtons.h"
#include "controls/ScrollBar95.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "foundation/CommandState.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"
#include "model/ColumnLayouts.h"
#include "model/Doc.h"
#include "platform/ColorRef.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicColumns = 15100;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t PresetBoxWidth = 72;
constexpr int32_t PresetBoxHeight = 92;
// The item inside a preset box leaves room for the double frame.
constexpr int32_t PresetItemInset = 2;
constexpr int32_t PreviewWidth = 130;
constexpr int32_t PreviewHeight = 160;
constexpr int32_t LengthEditWidth = 80;
constexpr int32_t CountEditWidth = 50;

// The index of each caption is the preset number its box gets, and the ampersand marks the
// caption's shortcut letter.
constexpr const char* PresetCaptions[ColumnPresetCount] { "&One", "T&wo", "&Three", "&Left",
                                                          "&Right" };

// The pixels of the preview routines as a pixmap of the screen's density.
QPixmap PixmapOf(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, qreal ratio)
{
    // An empty vector from the preview routines, or one of any other size, yields a null pixmap
    // rather than reading past it.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    // The image only borrows the vector's memory; the copy below gives the pixmap its own pixels.
    QImage image(reinterpret_cast<const uchar*>(pixels.data()), width, height,
                 width * static_cast<int>(sizeof(uint32_t)), QImage::Format_RGB32);
    QPixmap pixmap = QPixmap::fromImage(image.copy());
    // With the ratio set, a pixmap of device pixels draws at the logical size. For example, at
    // ratio 2 a 260x320 pixmap fills 130x160.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// A length box in hundredths of the user's unit, with the unit after the number.
void SetUpLengthEdit(TUpDownEdit& edit, int32_t maxTwips)
{
    const std::string_view suffix = GetUnitSuffix();
    // Two decimals make the box show hundredths of the unit. Its maximum is the text width
    // converted to units, never below 0.
    edit.SetNrOfDigitsAfterSeparator(2);
    edit.SetMin(0);
    edit.SetMax(TwipsToUnits(std::max(0, maxTwips)));
    edit.SetTailString(
        QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size())));
    edit.setFixedWidth(LengthEditWidth);
    // A box that cannot be used shows so at once: without the window colour.
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
    edit.setPalette(palette);
}

// Room right of a number box for the spin button it places on its parent.
int32_t SpinRoom(const TUpDownEdit& edit)
{
    // The 4 pixels are a gap beside the spin button. A box without a spin button needs no room.
    return edit.SpinButton() ? edit.SpinButton()->sizeHint().width() + 4 : 0;
}

} // namespace

// --- Preset boxes ------------------------------------------------------------------------

TColumnPresetBox::TColumnPresetBox(int32_t preset, QWidget* parent)
    : QWidget(parent), m_preset(preset)
{
    setFixedSize(PresetBoxWidth, PresetBoxHeight);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColumnPresetBox::SetCurrent(bool current)
{
    // Repaints only when the state actually changes.
    if (m_current == current)
        return;
    m_current = current;
    update();
}

void TColumnPresetBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect item = rect().adjusted(PresetItemInset, PresetItemInset, -PresetItemInset,
                                       -PresetItemInset);
    const qreal ratio = devicePixelRatioF();
    // The preset is drawn at device pixels so that it stays sharp on high-density screens, and it
    // is redrawn on every paint.
    const auto width = static_cast<int32_t>(item.width() * ratio);
    const auto height = static_cast<int32_t>(item.height() * ratio);
    const auto background = static_cast<int32_t>(QColorToColorRef(palette().window().color()));
    const QPixmap page =
        PixmapOf(ColumnPresetPixels(m_preset, width, height, background), width, height, ratio);
    if (!page.isNull())
        painter.drawPixmap(item.topLeft(), page);
    // The current preset gets two one-pixel highlight frames in the inset room around the page.
    if (m_current) {
        painter.setPen(QPen(palette().highlight().color(), 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    if (hasFocus()) {
        QPen focus(palette().text().color(), 1, Qt::DotLine);
        painter.setPen(focus);
        painter.drawRect(item.adjusted(1, 1, -2, -2));
    }
}

void TColumnPresetBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Taking focus first moves the dotted focus frame to the clicked box.
    setFocus(Qt::MouseFocusReason);
    emit clicked();
}

void TColumnPresetBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    emit doubleClicked();
}

void TColumnPresetBox::keyPressEvent(QKeyEvent* event)
{
    // Space acts as a click, so the boxes can be chosen from the keyboard.
    if (event->key() == Qt::Key_Space) {
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TColumnPresetBox::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints to draw or remove the focus frame.
    update();
    // The caption's shortcut letter gives its buddy box focus with this reason, so the shortcut
    // also selects the preset.
    if (event->reason() == Qt::ShortcutFocusReason)
        emit clicked();
}

void TColumnPresetBox::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// --- The dialog --------------------------------------------------------------------------

TColumnEditForm::TColumnEditForm(TDoc& doc, bool fromSectionsPage, QWidget* owner)
    : TValidatedDlgForm(owner), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Columns"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicColumns);

    // The presets are set from the page here, before any box paints and before ColumnsDialogView
    // compares the format with them.
    m_state.Format = doc.GetSelectionSectionFormat();
    m_state.Page = doc.GetPageParams();
    SetColumnPresets(m_state.Page);
    const int32_t textWidth = m_state.TextWidth();

    // Patterns.
    auto* patterns = new QGroupBox(QStringLiteral("Patterns"), this);
    auto* patternGrid = new QGridLayout(patterns);
    patternGrid->setHorizontalSpacing(12);
    for (int32_t i = 0; i < ColumnPresetCount; ++i) {
        auto* box = new TColumnPresetBox(i, patterns);
        auto* caption = new QLabel(QString::fromLatin1(PresetCaptions[i]), patterns);
        caption->setBuddy(box);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        patternGrid->addWidget(caption, 0, i);
        patternGrid->addWidget(box, 1, i, Qt::AlignHCenter);
        m_presets[static_cast<size_t>(i)] = box;
        connect(box, &TColumnPresetBox::clicked, this,
                [this, box] { Manager().ControlChanged(box); });
        connect(box, &TColumnPresetBox::doubleClicked, this, [this, box] {
            // The preset is taken in before the box is passed to DlgButtonClick.
            Manager().ControlChanged(box);
            DlgButtonClick(box);
        });
    }

    // Count and line between.
    m_colCountUpDnEdt = new TUpDownEdit(this);
    m_colCountUpDnEdt->SetNrOfDigitsAfterSeparator(0);
    m_colCountUpDnEdt->SetMin(1);
    m_colCountUpDnEdt->SetMax(MaxTextColumns);
    m_colCountUpDnEdt->SetIncrement(1);
    m_colCountUpDnEdt->setFixedWidth(CountEditWidth);
    auto* countLbl = new QLabel(QStringLiteral("&Number of columns:"), this);
    countLbl->setBuddy(m_colCountUpDnEdt);
    m_lineBetweenChkBx = new QCheckBox(QStringLiteral("Line &between"), this);
    // A third, grey state is offered only when the selection is mixed.
    m_lineBetweenChkBx->setTristate(m_state.Format.LineBetween == NotSet);

    // Width and spacing.
    auto* table = new QGroupBox(QStringLiteral("Width and spacing"), this);
    auto* tableGrid = new QGridLayout(table);
    tableGrid->setHorizontalSpacing(8);
    m_colLbl = new QLabel(QStringLiteral("Col #:"), table);
    m_widthLbl = new QLabel(QStringLiteral("W&idth:"), table);
    m_spacingLbl = new QLabel(QStringLiteral("&Spacing:"), table);
    // Grid columns: 0 labels, 1 width, 2 room for its spin button, 3 spacing, 4 room for its spin
    // button, 5 scroll bar, 6 stretch.
    tableGrid->addWidget(m_colLbl, 0, 0);
    tableGrid->addWidget(m_widthLbl, 0, 1);
    tableGrid->addWidget(m_spacingLbl, 0, 3);
    for (int32_t r = 0; r < ColumnTableRows; ++r) {
        const auto index = static_cast<size_t>(r);
        m_rowLbls[index] = new QLabel(table);
        m_widthEdts[index] = new TUpDownEdit(table);
        m_spacingEdts[index] = new TUpDownEdit(table);
        // Neither width nor spacing can be typed larger than the text width.
        SetUpLengthEdit(*m_widthEdts[index], textWidth);
        SetUpLengthEdit(*m_spacingEdts[index], textWidth);
        tableGrid->addWidget(m_rowLbls[index], r + 1, 0);
        tableGrid->addWidget(m_widthEdts[index], r + 1, 1);
        tableGrid->addWidget(m_spacingEdts[index], r + 1, 3);
    }
    // The spin buttons sit right of their boxes on the group itself.
    tableGrid->setColumnMinimumWidth(2, SpinRoom(*m_widthEdts[0]));
    tableGrid->setColumnMinimumWidth(4, SpinRoom(*m_spacingEdts[0]));
    m_widthLbl->setBuddy(m_widthEdts[0]);
    m_spacingLbl->setBuddy(m_spacingEdts[0]);
    m_scrlBar = new TScrollBar95(Qt::Vertical, table);
    m_scrlBar->SetSmallChange(1);
    // One step moves one column, and a page step moves the whole three-row table.
    m_scrlBar->SetLargeChange(ColumnTableRows);
    // The scroll bar spans the three row lines, beside the width and spacing boxes.
    tableGrid->addWidget(m_scrlBar, 1, 5, ColumnTableRows, 1);
    tableGrid->setColumnStretch(6, 1);

    m_equalWidthChkBx = new QCheckBox(QStringLiteral("&Equal column width"), this);
    m_equalWidthChkBx->setTristate(m_state.Format.EqualWidths == NotSet);

    // Scope and preview.
    m_applyToCmbBx = new QComboBox(this);
    auto* applyLbl = new QLabel(QStringLiteral("&Apply to:"), this);
    applyLbl->setBuddy(m_applyToCmbBx);
    // Starts from the scope remembered from the last OK; ListColumnsScopes may replace it.
    int32_t chosen = RememberedColumnsScope();
    ListColumnsScopes(doc, fromSectionsPage, m_scopes, chosen);
    for (const TScopeListEntry& entry : m_scopes) {
        m_applyToCmbBx->addItem(QString::fromStdString(entry.Name));
        // When no entry matches, the combo keeps the first item added, and Scope() falls back in
        // the same way.
        if (entry.Code == chosen)
            m_applyToCmbBx->setCurrentIndex(m_applyToCmbBx->count() - 1);
    }
    // From the Sections page the single "This section" entry cannot be changed.
    m_applyToCmbBx->setEnabled(!fromSectionsPage);
    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    m_preview = new QLabel(previewBox);
    m_preview->setFixedSize(PreviewWidth, PreviewHeight);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);
    previewLayout->addStretch();

    // Arrangement: the patterns across the top; the controls left of the preview.
    auto* countLine = new QHBoxLayout;
    countLine->addWidget(countLbl);
    countLine->addWidget(m_colCountUpDnEdt);
    countLine->addSpacing(SpinRoom(*m_colCountUpDnEdt));
    countLine->addStretch();
    countLine->addWidget(m_lineBetweenChkBx);
    auto* applyLine = new QHBoxLayout;
    applyLine->addWidget(applyLbl);
    applyLine->addWidget(m_applyToCmbBx, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(countLine);
    left->addWidget(table);
    left->addWidget(m_equalWidthChkBx);
    left->addStretch();
    left->addLayout(applyLine);
    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(previewBox);
    auto* column = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The larger bottom margin leaves room for the dialog's button row: its height plus its bottom
    // margin and RowGap.
    column->setContentsMargins(Margin, Margin, Margin,
                               row.BottomMargin + row.ButtonHeight + RowGap);
    column->addWidget(patterns);
    column->addLayout(middle);

    // The manager checks the boxes in the order they stand.
    Manager().RegisterEdit(m_colCountUpDnEdt);
    for (int32_t r = 0; r < ColumnTableRows; ++r) {
        Manager().RegisterEdit(m_widthEdts[static_cast<size_t>(r)]);
        Manager().RegisterEdit(m_spacingEdts[static_cast<size_t>(r)]);
    }
    Manager().OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
    Manager().OnGetDataFromControls = [this](QObject* sender) { GetDataFromControls(sender); };

    // The count box goes through CountEdited so that it is checked before the state changes.
    connect(m_colCountUpDnEdt, &TValidationEdit::valueChanged, this, &TColumnEditForm::CountEdited);
    for (int32_t r = 0; r < ColumnTableRows; ++r) {
        for (TUpDownEdit* edit :
             { m_widthEdts[static_cast<size_t>(r)], m_spacingEdts[static_cast<size_t>(r)] })
            connect(edit, &TValidationEdit::valueChanged, this,
                    [this, edit] { Manager().ControlChanged(edit); });
    }
    for (QCheckBox* box : { m_lineBetweenChkBx, m_equalWidthChkBx })
        connect(box, &QCheckBox::clicked, this, [this, box] { Manager().ControlChanged(box); });
    m_scrlBar->OnChange = [this](QObject*) { Manager().ControlChanged(m_scrlBar); };
    // activated fires only on a user choice, so filling the combo above reports nothing.
    connect(m_applyToCmbBx, &QComboBox::activated, this,
            [this] { Manager().ControlChanged(m_applyToCmbBx); });

    // Fills every control and the preview from the initial state before the first show.
    SetDataToControls();
    resize(sizeHint());
}

int32_t TColumnEditForm::Scope() const
{
    const int index = m_applyToCmbBx->currentIndex();
    // An index out of range, such as -1 for an empty combo, falls back to the first listed scope,
    // or to the whole document when the list is empty.
    if (index < 0 || index >= static_cast<int>(m_scopes.size()))
        return m_scopes.empty() ? atWholeDocument : m_scopes.front().Code;
    return m_scopes[static_cast<size_t>(index)].Code;
}

void TColumnEditForm::ShowLength(TUpDownEdit& edit, int32_t twips)
{
    // A box the manager does not allow to be set keeps what it shows, for example a value being
    // typed.
    if (!Manager().CanSetControl(&edit))
        return;
    // Widths read from a file may lie beyond what can be typed; they still show.
    edit.SetRangeCheck(false);
    // Range checking is off only for this call and is turned on again right after.
    edit.SetValue(TwipsToUnits(twips));
    edit.SetRangeCheck(true);
}

void TColumnEditForm::SetDataToControls()
{
    // While filling, Active is false so that the edits' own signals are ignored by CountEdited.
    // The guard turns it back on on every exit path.
    Manager().Active = false;
    TScopeGuard activate([this] { Manager().Active = true; });
    const TColumnsView view = ColumnsDialogView(m_state);
    // The clamped top row is written back so that the state and the scroll bar agree.
    m_state.TopRow = view.TopRow;

    for (TColumnPresetBox* box : m_presets)
        box->SetCurrent(box->Preset() == view.Preset);
    if (Manager().CanSetControl(m_colCountUpDnEdt)) {
        if (view.CountEmpty) {
            m_colCountUpDnEdt->SetEmpty(true);
        } else {
            m_colCountUpDnEdt->SetRangeCheck(false);
            m_colCountUpDnEdt->SetValue(view.Count);
            m_colCountUpDnEdt->SetRangeCheck(true);
        }
    }
    m_lineBetweenChkBx->setCheckState(QtStateOf(view.LineBetween));
    m_lineBetweenChkBx->setVisible(view.LineBetweenShown);

    m_colLbl->setVisible(view.TableLabelsShown);
    m_widthLbl->setVisible(view.TableLabelsShown);
    m_spacingLbl->setVisible(view.SpacingLabelShown);
    m_scrlBar->SetParams(view.TopRow, 0, view.ScrollMax);
    m_scrlBar->setVisible(view.ScrollBarShown);
    m_scrlBar->setEnabled(view.ScrollBarEnabled);
    for (int32_t r = 0; r < ColumnTableRows; ++r) {
        const auto index = static_cast<size_t>(r);
        const TColumnRowView& row = view.Rows[index];
        // The label text is set even for hidden rows, where it shows the default column 0.
        m_rowLbls[index]->setText(QString::number(row.Column) + QLatin1Char(':'));
        m_rowLbls[index]->setVisible(row.Shown);
        TUpDownEdit& width = *m_widthEdts[index];
        width.setVisible(row.Shown);
        width.setEnabled(row.WidthEnabled);
        if (row.Shown)
            ShowLength(width, row.Width);
        TUpDownEdit& spacing = *m_spacingEdts[index];
        spacing.setVisible(row.Shown && row.SpacingShown);
        spacing.setEnabled(row.SpacingEnabled);
        if (row.Shown && row.SpacingShown)
            ShowLength(spacing, row.Spacing);
    }
    m_equalWidthChkBx->setCheckState(QtStateOf(view.EqualWidth));
    m_equalWidthChkBx->setVisible(view.EqualWidthShown);
    // The preview is redrawn last, after the state is settled, so it draws the state the controls
    // now show.
    UpdatePreview();
}

void TColumnEditForm::GetDataFromControls(QObject* sender)
{
    // Invalid boxes are gathered before any change is read.
    Manager().CollectInvalid();
    // Whatever changes the columns the rows show, the rows show afresh.
    const auto releaseRows = [this] {
        for (int32_t r = 0; r < ColumnTableRows; ++r) {
            Manager().ReleaseControl(m_widthEdts[static_cast<size_t>(r)]);
            Manager().ReleaseControl(m_spacingEdts[static_cast<size_t>(r)]);
        }
    };
    for (TColumnPresetBox* box : m_presets)
        if (sender == box) {
            LoadColumnPreset(m_state, box->Preset());
            // A preset also changes the count, so the count box is released too.
            Manager().ReleaseControl(m_colCountUpDnEdt);
            releaseRows();
        }
    // A blank or invalid count is ignored. The count box is not released, so it keeps what the
    // user typed.
    if (sender == m_colCountUpDnEdt && Manager().HasValue(m_colCountUpDnEdt)) {
        ChangeColumnCount(m_state, m_colCountUpDnEdt->Value());
        releaseRows();
    }
    // The line between changes no column, so no rows are released.
    if (sender == m_lineBetweenChkBx)
        ChangeLineBetween(m_state, CheckStateOf(m_lineBetweenChkBx->checkState()));
    if (sender == m_equalWidthChkBx) {
        ChangeEqualWidth(m_state, CheckStateOf(m_equalWidthChkBx->checkState()));
        releaseRows();
    }
    if (sender == m_scrlBar) {
        ScrollColumnTable(m_state, m_scrlBar->Position());
        releaseRows();
    }
    for (int32_t r = 0; r < ColumnTableRows; ++r) {
        TUpDownEdit* width = m_widthEdts[static_cast<size_t>(r)];
        TUpDownEdit* spacing = m_spacingEdts[static_cast<size_t>(r)];
        // Width and spacing boxes are not released, so the edited box keeps its text while the
        // other rows are redrawn.
        if (sender == width && Manager().HasValue(width))
            ChangeColumnWidth(m_state, r, UnitsToTwips(width->Value()));
        if (sender == spacing && Manager().HasValue(spacing))
            ChangeColumnSpacing(m_state, r, UnitsToTwips(spacing->Value()));
    }
}

void TColumnEditForm::CountEdited()
{
    // Changes made while SetDataToControls fills the box are skipped, as is a blank box.
    if (!Manager().Active || TDlgFormManager::IsBlank(m_colCountUpDnEdt))
        return;
    // An invalid count is reported and never reaches the state.
    if (!m_colCountUpDnEdt->IsValid()) {
        m_colCountUpDnEdt->ReportInvalid();
        return;
    }
    Manager().ControlChanged(m_colCountUpDnEdt);
}

void TColumnEditForm::UpdatePreview()
{
    const qreal ratio = devicePixelRatioF();
    // The preview is drawn at device pixels for the label's logical size, as the preset boxes are.
    const auto width = static_cast<int32_t>(PreviewWidth * ratio);
    const auto height = static_cast<int32_t>(PreviewHeight * ratio);
    const auto background = static_cast<int32_t>(QColorToColorRef(palette().window().color()));
    // The current scope is passed so that the preview marks the part the columns would apply to.
    const QPixmap page = PixmapOf(
        ColumnsPreviewPixels(m_state.Page, Scope(), m_state.Format, width, height, background),
        width, height, ratio);
    // An empty pixel vector clears the label instead of keeping an outdated page.
    if (page.isNull())
        m_preview->clear();
    else
        m_preview->setPixmap(page);
}

void ShowColumnsDialog(TDoc& doc)
{
    // The command state tells whether the dialog was opened from the section panel, and that
    // decides fromSectionsPage.
    const bool fromPanel =
        (GetCommandState().StateFlags & TCommandState::csSectionDialogFromPanel) != 0;
    TColumnEditForm form(doc, fromPanel);
    // Any result but OK leaves the document untouched.
    if (form.exec() != mrOk)
        return;
    // ApplyColumnsFormat's answer about whether the document changed is not used here.
    ApplyColumnsFormat(doc, form.Format(), form.Scope());
}
