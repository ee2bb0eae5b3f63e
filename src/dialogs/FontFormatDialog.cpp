/*
 * Runs a modal editor for one character format (TCharFormat), with a Font tab, a Spacing tab and a
 * rendered preview. The constructor copies the format into m_format, which is the working value,
 * and into m_opened, which keeps the opening state. User changes reach m_manager through
 * ControlChanged; the manager has GetDataFromControls and SetDataToControls as its callbacks.
 * GetDataFromControls writes the sending control's value into m_format. SetDataToControls then
 * rewrites every control from m_format and repaints the preview from a hidden laid-out document.
 * When UnsetAllowed() is true, fields may be NotSet; these show as blank edits or grayed boxes,
 * and each control gets a menu for clearing its field.
 */
#include "dialogs/FontFormatDialog.h"

#include "commandbars/UnderlineMenu.h"
#include "commands/PanelServices.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/ValidationEdit.h"
#include "dialogs/FontFormatCore.h"
#include "documents/DocPreviews.h"
#include "documents/Templates.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "layout/Line.h"
#include "layout/LineGeometry.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/FontManager.h"
#include "model/FormatDescriptions.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Pixel spacing for the dialog layout. RowGap also separates the content from the reserved button
// row at the bottom.
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
// Written as \paperw into the preview RTF. At 1440 twips per inch this is a 22-inch page.
constexpr int32_t PreviewPageWidthTwips = 31680;
// With an underline the line sits this much (percent of its ascent) above the bottom
// when the image is too low for it, so the underline stays visible.
constexpr int32_t UnderlineRoomPercent = 140;

// The order matters: a combo index is passed to SignedKindValue and read back through
// SignedKindOf, so index 0 is Normal, 1 is Expanded or Upper, and 2 is Compressed or Lower.
const char* const SpacingKinds[] { "Normal", "Expanded", "Compressed" };
const char* const LocationKinds[] { "Normal", "Upper", "Lower" };

// Raw colour-ref value of a slot in the active palette. It is used as a special-entry sample in
// the colour combos.
uint32_t PaletteColorRef(int32_t slot)
{
    return static_cast<uint32_t>(GetColorManager().ActivePalette().Color(slot));
}

QColor PaletteColor(int32_t slot)
{
    return ColorRefToQColor(PaletteColorRef(slot));
}

// Translates between a format field, where NotSet means unset, and a palette selection, where
// UnsetColorValue means unset. FieldOfPalValue is the inverse, so the two round-trip.
uint32_t PalValueOf(int32_t field)
{
    return field == NotSet ? UnsetColorValue : static_cast<uint32_t>(field);
}

int32_t FieldOfPalValue(uint32_t value)
{
    return value == UnsetColorValue ? NotSet : static_cast<int32_t>(value);
}

void AppendRtfChars(std::string& rtf, std::u16string_view text)
{
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}')
            rtf += static_cast<char>(c);
        else
            rtf += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
}

// Underline kinds show as sample lines of their kind; "None" and "Words" say their name.
void PaintUnderlineItem(QPainter& painter, const QRect& area, int index, const QColor& color)
{
    // The combo passes -1 when it has no current item, and nothing is painted then.
    if (index < 0 || index >= static_cast<int>(UnderlineKindList.size()))
        return;
    const TUnderlineListEntry& kind = UnderlineKindList[static_cast<size_t>(index)];
    // The inset scales with the UI font so that both text and sample lines keep clear of the item
    // edges.
    const int inset = ScaleToUiFont(4);
    const QRect inner = area.adjusted(inset, 0, -inset, 0);
    if (kind.Value == 0 || kind.Value == 2) {
        painter.save();
        painter.setPen(color);
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kind.Name));
        painter.restore();
        return;
    }
    DrawUnderlineSample(painter, inner, kind.Value, color);
}

// Replaces the default text painting of the underline list. It fills the background with the
// highlight or base brush, then paints the kind's sample in the matching text colour.
class TUnderlineItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight
                                                                     : QPalette::Base));
        PaintUnderlineItem(*painter, option.rect, index.row(),
                           option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    }
};

// The closed box shows the chosen kind's sample too.
class TUnderlineComboBox : public QComboBox
{
public:
    explicit TUnderlineComboBox(QWidget* parent) : QComboBox(parent)
    {
        setItemDelegate(new TUnderlineItemDelegate(this));
    }

protected:
    // The style draws the frame and arrow with the current text cleared, so the name does not show
    // twice. The sample is then painted into the edit-field rectangle, using the disabled text
    // colour when the box is disabled.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        PaintUnderlineItem(painter, field, currentIndex(),
                           palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::Text));
    }
};

} // namespace

// m_opened stays as the opening format. It later decides whether a checkbox may show the partial
// state.
TFontFormatForm::TFontFormatForm(const TCharFormat& format, uint8_t flags, QWidget* owner)
    : TStdDlgForm(owner), m_format(format), m_flags(flags), m_opened(format)
{
    setWindowTitle(QStringLiteral("Font Format"));
    // The font name is filled in only when the font field is set and the manager has a registered
    // font for it; otherwise the name stays empty.
    if (const TRegFont* font = GetFontManager().RegFont(format[TCharAttr::Font]);
        font && format[TCharAttr::Font] != NotSet)
        m_fontName = QString::fromStdString(GetFontManager().GetFontRefName(format[TCharAttr::Font]));

    m_tabs = new QTabWidget(this);
    auto* fontPage = new QWidget;
    auto* spacingPage = new QWidget;
    m_tabs->addTab(fontPage, QStringLiteral("Font"));
    m_tabs->addTab(spacingPage, QStringLiteral("Spacing"));
    // Both pages must be built before the edits are registered below, because the control pointers
    // are created there.
    BuildFontPage(fontPage);
    BuildSpacingPage(spacingPage);

    auto* previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    m_preview = new QLabel(previewBox);
    m_preview->setFixedSize(PreviewWidth, PreviewHeight);
    auto* previewLayout = new QHBoxLayout(previewBox);
    previewLayout->addWidget(m_preview, 0, Qt::AlignCenter);

    m_defaultBtn = new QPushButton(QStringLiteral("&Default..."), this);
    m_copyBtn = new QPushButton(QStringLiteral("Copy"), this);
    m_pasteBtn = new QPushButton(QStringLiteral("Paste"), this);
    connect(m_defaultBtn, &QPushButton::clicked, this, &TFontFormatForm::DefaultBtnClick);
    connect(m_copyBtn, &QPushButton::clicked, this, &TFontFormatForm::CopyBtnClick);
    connect(m_pasteBtn, &QPushButton::clicked, this, &TFontFormatForm::PasteBtnClick);

    auto* layout = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin reserves the height of the standard dialog button row plus RowGap, so the
    // buttons do not overlap the content.
    layout->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    layout->addWidget(m_tabs);
    layout->addWidget(previewBox);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_defaultBtn);
    buttons->addWidget(m_copyBtn);
    buttons->addWidget(m_pasteBtn);
    buttons->addStretch();
    layout->addLayout(buttons);

    for (TValidationEdit* edit : std::initializer_list<TValidationEdit*> {
             m_sizeEdt, m_scaleEdt, m_intervalEdt, m_locatEdt, m_kernEdt })
        m_manager.RegisterEdit(edit);
    // From here on the manager drives the refresh cycle through these two callbacks.
    m_manager.OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
    m_manager.OnGetDataFromControls = [this](QObject* sender) { GetDataFromControls(sender); };

    // Controls get the clear-to-undefined menu only in unset mode. Outside it, SetUndefinedState
    // also returns early.
    if (UnsetAllowed()) {
        for (QWidget* control : std::initializer_list<QWidget*> {
                 m_fontEdt, m_fontLst, m_sizeEdt, m_sizeLst, m_colorCmb, m_hiliteCmb, m_uStyleCmb,
                 m_uColorCmb, m_scaleEdt, m_intervalCmb, m_intervalEdt, m_locatCmb, m_locatEdt,
                 m_kernChk, m_kernEdt })
            AddUndefinedMenu(control);
        for (QCheckBox* box : m_checks)
            AddUndefinedMenu(box);
    }
    // Fills every control from the opening format and draws the first preview before the size hint
    // is measured.
    SetDataToControls();
    resize(sizeHint());
}

void TFontFormatForm::AddUndefinedMenu(QWidget* control)
{
    // The lambda captures the control so the menu resets exactly the field that belongs to it.
    AddUndefinedStateMenu(control, [this, control] { SetUndefinedState(control); });
}

void TFontFormatForm::BuildFontPage(QWidget* page)
{
    TFontManager& fonts = GetFontManager();
    m_fontEdt = new QLineEdit(page);
    m_fontLst = new QListWidget(page);
    m_fontLst->setUniformItemSizes(true);
    for (const TFontListItem& item : fonts.FillFontList())
        m_fontLst->addItem(QString::fromStdString(item.Name));
    m_sizeEdt = new TValidationEdit(page);
    // The size edit keeps one decimal and validates against these limits in its own units.
    m_sizeEdt->SetNrOfDigitsAfterSeparator(1);
    m_sizeEdt->SetMin(10);
    m_sizeEdt->SetMax(10000);
    m_sizeLst = new QListWidget(page);
    for (const int32_t size : GetOptions().General.FontSizes) {
        // List entries store half-points in UserRole and show points. For example, 21 is shown as
        // "10.5" and 24 as "12".
        auto* item = new QListWidgetItem(QString::number(size / 2.0, 'g', 6), m_sizeLst);
        item->setData(Qt::UserRole, size);
    }
    auto* fontLbl = new QLabel(QStringLiteral("&Font:"), page);
    fontLbl->setBuddy(m_fontEdt);
    auto* sizeLbl = new QLabel(QStringLiteral("Si&ze:"), page);
    sizeLbl->setBuddy(m_sizeEdt);

    m_colorCmb = new TColorPalComboBox(page);
    {
        // Special slot 0 is "Auto", with its swatch drawn in the palette's automatic text colour.
        TColorPal& pal = *m_colorCmb->ColorPal();
        pal.SpecialValue[0] = AutomaticColorValue;
        pal.SpecialCaption[0] = QStringLiteral("Auto");
        pal.SpecialSample[0] = PaletteColorRef(psAutoText);
        pal.ShowSpecial1 = true;
        pal.Rebuild();
    }
    m_hiliteCmb = new TColorPalComboBox(page);
    {
        TColorPal& pal = *m_hiliteCmb->ColorPal();
        pal.SpecialValue[0] = AutomaticColorValue;
        pal.SpecialCaption[0] = QStringLiteral("(None)");
        pal.SpecialSample[0] = PaletteColorRef(psPageBackground);
        pal.ShowSpecial1 = true;
        // "(Any)" is offered only when the caller passes FontDlgAnyHighlight.
        if (m_flags & FontDlgAnyHighlight) {
            pal.SpecialValue[1] = AnyColorValue;
            pal.SpecialCaption[1] = QStringLiteral("(Any)");
            pal.SpecialSample[1] = AnyColorValue;
            pal.ShowSpecial2 = true;
        }
        pal.Rebuild();
    }
    m_hiliteCmb->setEnabled((m_flags & FontDlgNoHighlight) == 0);
    m_uStyleCmb = new TUnderlineComboBox(page);
    for (const TUnderlineListEntry& kind : UnderlineKindList)
        m_uStyleCmb->addItem(QString::fromLatin1(kind.Name));
    m_uColorCmb = new TColorPalComboBox(page);
    {
        TColorPal& pal = *m_uColorCmb->ColorPal();
        pal.SpecialValue[0] = AutomaticColorValue;
        pal.SpecialCaption[0] = QStringLiteral("Auto");
        pal.ShowSpecial1 = true;
        pal.Rebuild();
    }
    // Checkbox i belongs to FontCheckBoxes[i]; the same index links the box to its format field
    // everywhere below.
    for (size_t i = 0; i < m_checks.size(); ++i)
        m_checks[i] = new QCheckBox(QString::fromLatin1(FontCheckBoxes[i].Caption), page);

    auto* grid = new QGridLayout(page);
    grid->addWidget(fontLbl, 0, 0);
    grid->addWidget(sizeLbl, 0, 1);
    grid->addWidget(m_fontEdt, 1, 0);
    grid->addWidget(m_sizeEdt, 1, 1);
    grid->addWidget(m_fontLst, 2, 0);
    grid->addWidget(m_sizeLst, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    auto* right = new QGridLayout;
    const auto labelled = [&](int row, const char* caption, QWidget* control) {
        auto* label = new QLabel(QString::fromLatin1(caption), page);
        label->setBuddy(control);
        right->addWidget(label, row, 0);
        right->addWidget(control, row, 1);
    };
    labelled(0, "Fo&nt color:", m_colorCmb);
    labelled(1, "&Highlight:", m_hiliteCmb);
    labelled(2, "&Underline style:", m_uStyleCmb);
    labelled(3, "Underline &color:", m_uColorCmb);
    auto* checks = new QGridLayout;
    // Boxes fill columns of six. For example, box 7 goes to row 1 of column 1.
    for (size_t i = 0; i < m_checks.size(); ++i)
        checks->addWidget(m_checks[i], static_cast<int>(i % 6), static_cast<int>(i / 6));
    right->addLayout(checks, 4, 0, 1, 2);
    right->setRowStretch(5, 1);
    grid->addLayout(right, 0, 2, 3, 1);
    m_fontLst->setMinimumHeight(120);

    // Typing goes through the manager with the edit as sender. A list selection goes straight to
    // FontListClick, which rewrites the format itself.
    connect(m_fontEdt, &QLineEdit::textEdited, this, [this] { m_manager.ControlChanged(m_fontEdt); });
    connect(m_fontLst, &QListWidget::currentRowChanged, this, [this] { FontListClick(); });
    connect(m_sizeEdt, &TValidationEdit::valueChanged, this,
            [this] { m_manager.ControlChanged(m_sizeEdt); });
    connect(m_sizeLst, &QListWidget::currentRowChanged, this, [this] { SizeListClick(); });
    for (QListWidget* list : { m_fontLst, m_sizeLst })
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { DlgButtonClick(list); });
    for (TColorPalComboBox* combo : { m_colorCmb, m_hiliteCmb, m_uColorCmb })
        connect(combo, &TColorPalComboBox::changed, this, [this, combo] { m_manager.ControlChanged(combo); });
    // activated and clicked fire only on user action, not on the setCurrentIndex and setCheckState
    // calls in SetDataToControls, so refreshing does not feed back into the format.
    connect(m_uStyleCmb, &QComboBox::activated, this, [this] { m_manager.ControlChanged(m_uStyleCmb); });
    for (QCheckBox* box : m_checks)
        connect(box, &QCheckBox::clicked, this, [this, box] { m_manager.ControlChanged(box); });
}

void TFontFormatForm::BuildSpacingPage(QWidget* page)
{
    // Builds a spin edit with the given decimals, range, step and unit suffix, all at one fixed
    // width.
    const auto upDown = [page](int digits, int32_t min, int32_t max, int32_t step, const char* tail) {
        auto* edit = new TUpDownEdit(page);
        edit->SetNrOfDigitsAfterSeparator(digits);
        edit->SetMin(min);
        edit->SetMax(max);
        edit->SetIncrement(step);
        edit->SetTailString(QString::fromLatin1(tail));
        edit->setFixedWidth(100);
        return edit;
    };
    // Scale is 1 to 600 percent. Spacing keeps two decimals, and kerning keeps one decimal like
    // the size edit.
    m_scaleEdt = upDown(0, 1, 600, 10, "%");
    m_intervalEdt = upDown(2, -100000, 100000, 10, " pt");
    m_locatEdt = upDown(0, -1000, 1000, 1, " pt");
    m_kernEdt = upDown(1, 10, 10000, 10, "");
    m_intervalCmb = new QComboBox(page);
    for (const char* text : SpacingKinds)
        m_intervalCmb->addItem(QString::fromLatin1(text));
    m_locatCmb = new QComboBox(page);
    for (const char* text : LocationKinds)
        m_locatCmb->addItem(QString::fromLatin1(text));
    m_kernChk = new QCheckBox(QStringLiteral("&Kerning:"), page);

    auto* grid = new QGridLayout(page);
    // The spin button is not part of the layout, so space of its width plus 6 is kept after the
    // edit to stop the next column from covering it.
    const auto withSpin = [](TUpDownEdit* edit) {
        auto* box = new QHBoxLayout;
        box->addWidget(edit);
        box->addSpacing(edit->SpinButton()->sizeHint().width() + 6);
        box->addStretch();
        return box;
    };
    const auto label = [page](const char* caption, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(caption), page);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label("S&cale:", m_scaleEdt), 0, 0);
    grid->addLayout(withSpin(m_scaleEdt), 0, 1);
    grid->addWidget(label("&Spacing:", m_intervalCmb), 1, 0);
    grid->addWidget(m_intervalCmb, 1, 1);
    grid->addWidget(label("&by", m_intervalEdt), 1, 2);
    grid->addLayout(withSpin(m_intervalEdt), 1, 3);
    grid->addWidget(label("&Location:", m_locatCmb), 2, 0);
    grid->addWidget(m_locatCmb, 2, 1);
    grid->addWidget(label("b&y", m_locatEdt), 2, 2);
    grid->addLayout(withSpin(m_locatEdt), 2, 3);
    grid->addWidget(m_kernChk, 3, 0);
    grid->addLayout(withSpin(m_kernEdt), 3, 1);
    grid->addWidget(label("&points and greater", m_kernEdt), 3, 2, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);

    for (TUpDownEdit* edit : { m_scaleEdt, m_intervalEdt, m_locatEdt, m_kernEdt })
        connect(edit, &TValidationEdit::valueChanged, this, [this, edit] { m_manager.ControlChanged(edit); });
    for (QComboBox* combo : { m_intervalCmb, m_locatCmb })
        connect(combo, &QComboBox::activated, this, [this, combo] { m_manager.ControlChanged(combo); });
    connect(m_kernChk, &QCheckBox::clicked, this, [this] { m_manager.ControlChanged(m_kernChk); });
}

void TFontFormatForm::SelectFontListEntry(const QString& prefix)
{
    // Signals are blocked so that preselecting a list entry does not trigger FontListClick and
    // overwrite what the user is typing.
    const QSignalBlocker quiet(m_fontLst);
    for (int i = 0; i < m_fontLst->count(); ++i) {
        // The first entry whose name starts with the prefix, ignoring case, is selected and
        // scrolled to the top. With no match, the selection is left as it was.
        if (m_fontLst->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            m_fontLst->setCurrentRow(i);
            m_fontLst->scrollToItem(m_fontLst->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void TFontFormatForm::FontListClick()
{
    // Active is false while SetDataToControls fills the controls, so a refresh that moves the list
    // does not count as a user choice.
    if (!m_manager.Active || !m_fontLst->currentItem())
        return;
    const std::string name = m_fontLst->currentItem()->text().toStdString();
    TFontManager& fonts = GetFontManager();
    const int32_t current = m_format[TCharAttr::Font];
    const TRegFont* font = current != NotSet ? fonts.RegFont(current) : nullptr;
    // The same face in the character set of the text, registered when missing.
    int32_t index = font ? fonts.FindFont(name, font->Charset, false) : fonts.IndexOfFont(name);
    // If the charset-specific lookup finds nothing, the face is looked up with no charset.
    if (index < 0)
        index = fonts.FindFont(name, NotSet, false);
    m_format[TCharAttr::Font] = index;
    m_fontName = QString::fromStdString(name);
    // The list is marked as the changing control for the duration of the refresh and cleared
    // afterwards.
    m_manager.ChangingControl = m_fontLst;
    SetDataToControls();
    m_manager.ChangingControl = nullptr;
}

void TFontFormatForm::SizeListClick()
{
    if (!m_manager.Active || !m_sizeLst->currentItem())
        return;
    // The size is taken from UserRole in half-points, not from the shown text.
    m_format[TCharAttr::Size] = m_sizeLst->currentItem()->data(Qt::UserRole).toInt();
    // The list rewrites the size box even when it held text it could not read.
    m_manager.ReleaseControl(m_sizeEdt);
    SetDataToControls();
}

void TFontFormatForm::GetDataFromControls(QObject* sender)
{
    // Invalid edit contents are gathered first, so HasValue below reflects the current text.
    m_manager.CollectInvalid();
    TCharFormat& f = m_format;
    const bool unset = UnsetAllowed();
    // A valid edit yields its converted value. A blank edit yields NotSet, but only in unset mode.
    // Anything else yields nullopt and leaves the field unchanged; for example, a blank size in
    // normal mode keeps the previous size.
    const auto readNumber = [&](TValidationEdit* edit, auto convert) -> std::optional<int32_t> {
        if (m_manager.HasValue(edit))
            return convert(edit->Value());
        if (TDlgFormManager::IsBlank(edit) && unset)
            return NotSet;
        return std::nullopt;
    };
    // Typing changes only the name and the list preselection. The font index is resolved from the
    // name later, in ValidateForm.
    if (sender == m_fontEdt) {
        m_fontName = m_fontEdt->text();
        if (m_fontName.isEmpty() && unset)
            f[TCharAttr::Font] = NotSet;
        else if (!m_fontName.isEmpty())
            SelectFontListEntry(m_fontName);
    }
    // Size and scale are read on every call, whatever the sender. Combos, spacing, location and
    // kerning are read only when they sent the change.
    if (auto v = readNumber(m_sizeEdt, SizeEditToHalfPoints))
        f[TCharAttr::Size] = *v;
    if (sender == m_colorCmb)
        f[TCharAttr::Color] = FieldOfPalValue(m_colorCmb->ColorPal()->SelectedColor);
    if (sender == m_hiliteCmb)
        f[TCharAttr::Highlight] = FieldOfPalValue(m_hiliteCmb->ColorPal()->SelectedColor);
    if (sender == m_uStyleCmb) {
        const int index = m_uStyleCmb->currentIndex();
        // An index of -1, meaning no selection, stores NotSet.
        f[TCharAttr::Underline] =
            index >= 0 ? UnderlineKindList[static_cast<size_t>(index)].Value : NotSet;
    }
    if (sender == m_uColorCmb)
        f[TCharAttr::UnderlineColor] = FieldOfPalValue(m_uColorCmb->ColorPal()->SelectedColor);
    // The box that was clicked goes through SetCharCheck together with the dialog flags. The first
    // four boxes are otherwise re-read from their state. Fields of later boxes change only when
    // their own box is clicked.
    for (size_t i = 0; i < m_checks.size(); ++i) {
        const TFontCheckBox& box = FontCheckBoxes[i];
        const TCheckState state = CheckStateOf(m_checks[i]->checkState());
        if (sender == m_checks[i])
            SetCharCheck(f, box, state, m_flags);
        else if (i < 4)
            f[box.Field] = CharCheckValue(state, box.OnValue);
    }
    if (auto v = readNumber(m_scaleEdt, [](int32_t x) { return x; }))
        f[TCharAttr::HorzScale] = *v;
    if (sender == m_intervalCmb) {
        // Choosing a kind derives a signed value from the current one, falling back to the default
        // when none applies. The edit is then released so the refresh shows the new amount.
        f[TCharAttr::CharSpacing] = SignedKindValue(f[TCharAttr::CharSpacing],
                                                    m_intervalCmb->currentIndex(),
                                                    DefaultCharSpacingTwips);
        m_manager.ReleaseControl(m_intervalEdt);
    }
    if (sender == m_intervalEdt)
        if (auto v = readNumber(m_intervalEdt, SpacingEditToTwips))
            f[TCharAttr::CharSpacing] = *v;
    if (sender == m_locatCmb) {
        f[TCharAttr::VertOffset] = SignedKindValue(f[TCharAttr::VertOffset], m_locatCmb->currentIndex(),
                                                   DefaultVertOffsetPoints);
        m_manager.ReleaseControl(m_locatEdt);
    }
    if (sender == m_locatEdt)
        if (auto v = readNumber(m_locatEdt, [](int32_t x) { return x; }))
            f[TCharAttr::VertOffset] = *v;
    if (sender == m_kernChk) {
        const TCheckState state = CheckStateOf(m_kernChk->checkState());
        // Checked turns kerning on with KerningOnValue, Grayed stores NotSet, and Unchecked stores
        // 0. SetDataToControls reads 0 back as unchecked.
        f[TCharAttr::KerningThreshold] = state == TCheckState::Checked  ? KerningOnValue(f)
                                         : state == TCheckState::Grayed ? NotSet
                                                                        : 0;
        m_manager.ReleaseControl(m_kernEdt);
    }
    if (sender == m_kernEdt)
        if (auto v = readNumber(m_kernEdt, SizeEditToHalfPoints))
            f[TCharAttr::KerningThreshold] = *v;
}

void TFontFormatForm::SetDataToControls()
{
    // The guard sets Active back to true on every exit, so user-change handlers stay off only
    // while controls are being written.
    m_manager.Active = false;
    TScopeGuard activate([this] { m_manager.Active = true; });
    const TCharFormat& f = m_format;
    const bool typing = m_manager.ChangingControl == m_fontEdt;
    // While the user types a name, the font edit is not rewritten, so the text and caret stay as
    // typed.
    if (!typing) {
        m_fontEdt->setText(m_fontName);
        const QSignalBlocker quiet(m_fontLst);
        // MatchFixedString is a case-insensitive whole-name match. An empty or unknown name leaves
        // the list without a selection.
        const QList<QListWidgetItem*> found = m_fontLst->findItems(m_fontName, Qt::MatchFixedString);
        m_fontLst->setCurrentItem(found.isEmpty() || m_fontName.isEmpty() ? nullptr : found.front());
        if (!found.isEmpty())
            m_fontLst->scrollToItem(found.front());
    }
    // Edits the manager will not set are skipped. Callers use ReleaseControl when they need such
    // an edit rewritten.
    const auto showEdit = [this](TValidationEdit* edit, int32_t value, bool empty) {
        if (!m_manager.CanSetControl(edit))
            return;
        if (empty)
            edit->SetEmpty(true);
        else
            ShowNumber(*edit, value);
    };
    const int32_t size = f[TCharAttr::Size];
    showEdit(m_sizeEdt, HalfPointsToSizeEdit(size), size == NotSet);
    {
        const QSignalBlocker quiet(m_sizeLst);
        // The list is cleared first, so a size that is NotSet or not among the option sizes ends
        // with no row selected.
        m_sizeLst->setCurrentItem(nullptr);
        for (int i = 0; i < m_sizeLst->count(); ++i)
            if (m_sizeLst->item(i)->data(Qt::UserRole).toInt() == size)
                m_sizeLst->setCurrentRow(i);
    }
    m_colorCmb->ColorPal()->SelectedColor = PalValueOf(f[TCharAttr::Color]);
    m_colorCmb->update();
    m_hiliteCmb->ColorPal()->SelectedColor = PalValueOf(f[TCharAttr::Highlight]);
    m_hiliteCmb->update();
    m_uStyleCmb->setCurrentIndex(UnderlineKindIndex(f[TCharAttr::Underline]));
    {
        // Automatic underline colour is the text colour.
        TColorPal& pal = *m_uColorCmb->ColorPal();
        const int32_t color = f[TCharAttr::Color];
        pal.SpecialSample[0] = color == NotSet || color == ColorAuto
                                   ? PaletteColorRef(psAutoText)
                                   : static_cast<uint32_t>(color);
        pal.SelectedColor = PalValueOf(f[TCharAttr::UnderlineColor]);
        // Underline colour is disabled only when underline is exactly 0. An unset underline keeps
        // it enabled.
        m_uColorCmb->setEnabled(f[TCharAttr::Underline] != 0 || UnsetAllowed());
        m_uColorCmb->update();
    }
    for (size_t i = 0; i < m_checks.size(); ++i) {
        const TFontCheckBox& box = FontCheckBoxes[i];
        // A box may show the partial state in unset mode, or when its field was unset in the
        // format as opened.
        m_checks[i]->setTristate(UnsetAllowed() || m_opened[box.Field] == NotSet);
        m_checks[i]->setCheckState(QtStateOf(CharCheckState(f[box.Field], box.OnValue)));
    }
    const int32_t scale = f[TCharAttr::HorzScale];
    showEdit(m_scaleEdt, scale, scale == NotSet);
    const int32_t spacing = f[TCharAttr::CharSpacing];
    m_intervalCmb->setCurrentIndex(SignedKindOf(spacing));
    // Spacing and offset of zero or NotSet show a blank amount, and the combo reports the kind
    // through SignedKindOf.
    showEdit(m_intervalEdt, TwipsToSpacingEdit(spacing), spacing == NotSet || spacing == 0);
    const int32_t offset = f[TCharAttr::VertOffset];
    m_locatCmb->setCurrentIndex(SignedKindOf(offset));
    showEdit(m_locatEdt, offset, offset == NotSet || offset == 0);
    const int32_t kerning = f[TCharAttr::KerningThreshold];
    showEdit(m_kernEdt, HalfPointsToSizeEdit(kerning), kerning == NotSet || kerning == 0);
    m_kernChk->setTristate(UnsetAllowed() || m_opened[TCharAttr::KerningThreshold] == NotSet);
    // The kerning box mirrors the mapping in GetDataFromControls: NotSet shows partial, 0 shows
    // unchecked, and anything else shows checked.
    m_kernChk->setCheckState(kerning == NotSet ? Qt::PartiallyChecked
                             : kerning == 0    ? Qt::Unchecked
                                               : Qt::Checked);
    // Paste is enabled or disabled on each refresh, so it follows a Copy made in this dialog.
    m_pasteBtn->setEnabled(FontFormatClipboard().Present);
    UpdatePreview();
}

QImage TFontFormatForm::RenderPreview(qreal devicePixelRatio) const
{
    // The image is sized in device pixels, and the zoom grows with the ratio. For example, a ratio
    // of 1.5 gives 1.5 times the preview size and a zoom of 150; ratios below 1 count as 1.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatio);
    const int width = static_cast<int>(std::lround(PreviewWidth * ratio));
    const int height = static_cast<int>(std::lround(PreviewHeight * ratio));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(PaletteColor(psPageBackground));

    std::u16string selected;
    // The sample text comes from the head of the active document's first selection when there is
    // one; otherwise only the stock preview text and the font name are used.
    if (TDoc* active = GetActiveDoc(); active && active->HasSelection())
        selected = active->GetRangeHeadTextW(active->Selection->Item(0), 0);
    const std::u16string sample =
        PreviewSampleText(FontPreviewText(), selected, m_fontName.toStdU16String());
    const std::u16string line = PreviewLineText(sample);
    const int32_t zoom = static_cast<int32_t>(std::lround(100 * ratio));
    if (std::unique_ptr<TDoc> doc = MakeFontPreviewDocument(m_format, line, zoom, width, height);
        doc && doc->PageCount() > 0 && doc->ParCount() > 0 && !doc->Par(0)->Lines.empty()) {
        const TLine& first = *doc->Par(0)->Lines.front();
        const TPixelRect page = doc->GetPageRect(0);
        const int32_t lineHeight = LineHeightPixels(first);
        // The first line is normally centred vertically. Room is its ascent times 1.4; for
        // example, an ascent of 50 gives 70, and a height of 60 then gives y = -10.
        int32_t y = (height - lineHeight) / 2;
        const int32_t room = first.Ascent * UnderlineRoomPercent / 100;
        if (m_format[TCharAttr::Underline] != NotSet && m_format[TCharAttr::Underline] != 0 &&
            height < room)
            y = height - room;
        TPreviewPaintView view;
        view.Width = width;
        view.Height = height;
        // Scrolling centres the page horizontally and brings the top of the first line to row y of
        // the image.
        view.ScrollX = page.Left - (width - page.Width()) / 2;
        view.ScrollY = page.Top + doc->TwipsToPixelsVert(first.Top) - y;
        view.FirstPageOnly = true;
        QPainter painter(&image);
        TDeviceContext dc(painter, doc->BaseResolution, doc->BaseResolution);
        PaintPreviewPages(*doc, dc, view);
        dc.Flush();
    }
    {
        QPainter painter(&image);
        painter.setPen(PaletteColor(psPageBorder));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    }
    // The ratio is set on the image so the label shows it at logical size.
    image.setDevicePixelRatio(ratio);
    return image;
}

void TFontFormatForm::UpdatePreview()
{
    m_preview->setPixmap(QPixmap::fromImage(RenderPreview(devicePixelRatioF())));
}

bool TFontFormatForm::ValidateForm()
{
    // ValidateFontName may change the index to match the trimmed name. The result is written back
    // only when validation succeeds; on failure the font tab and edit get focus.
    int32_t font = m_format[TCharAttr::Font];
    if (!GetFontManager().ValidateFontName(font, m_fontName.trimmed().toStdString())) {
        m_tabs->setCurrentIndex(0);
        m_fontEdt->setFocus();
        return false;
    }
    m_format[TCharAttr::Font] = font;
    // Edits that still hold unreadable text fail here, after the font.
    return m_manager.ValidateAll();
}

void TFontFormatForm::CopyBtnClick()
{
    // Validation first ensures the stored copy has a resolved font index. The refresh then enables
    // Paste.
    if (!ValidateForm())
        return;
    StoreCopiedFontFormat(m_format);
    SetDataToControls();
    GetPanelServices().InvalidateFormatPaletteList();
}

void TFontFormatForm::PasteBtnClick()
{
    const TFontFormatClipboard& copied = FontFormatClipboard();
    // A paste is ignored during a refresh and when nothing has been copied.
    if (!m_manager.Active || !copied.Present)
        return;
    m_format = copied.Format;
    const int32_t font = m_format[TCharAttr::Font];
    // The name is rebuilt from the pasted index, since typed text may no longer match it.
    m_fontName = font == NotSet
                     ? QString()
                     : QString::fromStdString(GetFontManager().GetFontRefName(font));
    // ForceRefresh is held only across this refresh so every control, including ones the manager
    // would normally keep, shows the pasted format.
    m_manager.ForceRefresh = true;
    m_manager.CollectInvalid();
    SetDataToControls();
    m_manager.ForceRefresh = false;
}

void TFontFormatForm::DefaultBtnClick()
{
    if (!ValidateForm())
        return;
    SetDataToControls();
    // The template change gets a finished copy, so the dialog's own working format stays
    // unchanged.
    TCharFormat format = m_format;
    FinishFontDialogRecord(format);
    ChangeTemplate("Do you want the current font settings to become the default font settings?",
                   [&format](TDoc& doc) {
                       const TTextRange all = doc.GetMainTextRange();
                       doc.Perform(TFormatFontRequest { .Fragment = nullptr,
                                                        .Range = &all,
                                                        .Format = format,
                                                        .Flags = 0 });
                   });
}

void TFontFormatForm::SetUndefinedState(QWidget* control)
{
    if (!UnsetAllowed())
        return;
    TCharFormat& f = m_format;
    if (control == m_fontEdt || control == m_fontLst) {
        f[TCharAttr::Font] = NotSet;
        m_fontName.clear();
    } else if (control == m_sizeEdt || control == m_sizeLst) {
        f[TCharAttr::Size] = NotSet;
        m_manager.ReleaseControl(m_sizeEdt);
    } else if (control == m_colorCmb) {
        f[TCharAttr::Color] = NotSet;
    } else if (control == m_hiliteCmb) {
        f[TCharAttr::Highlight] = NotSet;
    } else if (control == m_uStyleCmb) {
        f[TCharAttr::Underline] = NotSet;
    } else if (control == m_uColorCmb) {
        f[TCharAttr::UnderlineColor] = NotSet;
    } else if (control == m_scaleEdt) {
        f[TCharAttr::HorzScale] = NotSet;
    } else if (control == m_intervalCmb || control == m_intervalEdt) {
        f[TCharAttr::CharSpacing] = NotSet;
    } else if (control == m_locatCmb || control == m_locatEdt) {
        f[TCharAttr::VertOffset] = NotSet;
    } else if (control == m_kernChk || control == m_kernEdt) {
        f[TCharAttr::KerningThreshold] = NotSet;
    } else {
        for (size_t i = 0; i < m_checks.size(); ++i)
            if (control == m_checks[i])
                f[FontCheckBoxes[i].Field] = NotSet;
    }
    // Edits are released so the refresh can blank them, even when they held text the user was
    // editing.
    if (auto* edit = qobject_cast<TValidationEdit*>(control))
        m_manager.ReleaseControl(edit);
    SetDataToControls();
}

// The sample line in a hidden document on one wide page without margins, centred; the
// format goes on everything between the underscore runs.
std::unique_ptr<TDoc> MakeFontPreviewDocument(const TCharFormat& format, std::u16string_view line,
                                     int32_t zoom, int32_t width, int32_t height)
{
    // The document is hidden. The RTF sets the page width, zero margins and a centred paragraph
    // holding the escaped line.
    auto doc = std::make_unique<TDoc>(TDocVisibility::Hidden);
    std::string rtf = "{\\rtf1\\ansi\\paperw" + std::to_string(PreviewPageWidthTwips) +
                      "\\margl0\\margr0\\margt0\\margb0\\pard\\qc ";
    AppendRtfChars(rtf, line);
    rtf += "\\par}";
    doc->SetFlag(dfQuietOpen, true);
    doc->SetFlag(dfKeepZoom, true);
    // On failure the caller gets null, and RenderPreview then draws only the background and
    // border.
    if (!OpenDocumentFromMemory(*doc, { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() }))
        return nullptr;
    TCharFormat shown = format;
    // "(Any)" is a search wish, not a colour.
    if (shown[TCharAttr::Highlight] == ColorAny)
        shown[TCharAttr::Highlight] = ColorAuto;
    const auto length = static_cast<int32_t>(line.size());
    // The format covers the line except PreviewFrameLength characters at each end. For example,
    // with a frame of 3 and a line of 20, it covers characters 3 up to 17.
    const TTextRange range { { 0, PreviewFrameLength }, { 0, length - PreviewFrameLength } };
    doc->FormatFont(nullptr, &range, shown, 0);
    doc->ViewMode = 0;
    // Layout uses the caller's zoom and image size, so pixel positions match RenderPreview's
    // scroll arithmetic.
    LayOutPreview(*doc, 0, zoom, width, height);
    return doc;
}

bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic)
{
    TFontFormatForm form(format, flags);
    form.SetHelpTopic(helpTopic);
    // On cancel the caller's format is left untouched and false is returned.
    if (form.exec() != QDialog::Accepted)
        return false;
    format = form.Format();
    // Only an accepted result is finished and copied back.
    FinishFontDialogRecord(format);
    return true;
}
