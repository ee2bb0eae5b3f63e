/*
 * Builds the Date & Time dialog and its format editor on top of TDateTimeDialogModel, plus two
 * runners that show them modally. TDateTimeForm keeps a working model made from the store at the
 * moment the dialog opens. Each control hands its change to the model; RefreshFormats then updates
 * the rows in place, and UpdateButtons enables each button from the model's Can* answers. The row
 * delegate reads the same model to paint the default marks and the system glyph, so a change to
 * the defaults needs only a repaint. Edit runs EditDateTimeFormat, and OK writes the model back to
 * the store through Commit.
 */
#include "dialogs/DateTimeDialog.h"

#include "controls/DlgButtons.h"
#include "controls/SharedGlyphPainter.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "model/LangManager.h"
#include "platform/Locale.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicDateTime = 8000;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t FormatListWidth = 340;
constexpr int32_t ButtonColumnWidth = 200;
constexpr int32_t FormatListHeight = 300;
constexpr int32_t CaseListRows = 5;
// Where the parts of a row start, at the standard interface font.
constexpr int32_t MarkLeft = 2;
// paint and sizeHint pass these row offsets through ScaleToUiFont. HintAt instead hands
// DateTimeListHint the unscaled x together with UiScale.
constexpr int32_t GlyphLeft = 13;
constexpr int32_t TextLeft = 27;
// The glyph number passed to DrawSharedGlyphCentred for the two system formats.
constexpr int32_t SystemFormatGlyph = 8;
// Added to the font height in sizeHint; it is not scaled.
constexpr int32_t ItemPadding = 4;
// Scaled once in FillLegend, where it serves both as the tab distance and as the hanging indent.
constexpr int32_t LegendTabStop = 48;
constexpr int32_t EditorWidth = 560;
constexpr int32_t EditorHeight = 420;

// Each row stores the format's number in its language under this role. The model's methods take
// the row position instead, so the two must not be confused.
constexpr int FormatIndexRole = Qt::UserRole;

QString ToQString(std::string_view text)
{
    // The explicit size means the view needs no terminating null.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The list's font: "Arial" where the system has it, else its stand-in.
QFont SampleFont(const QFont& base)
{
    QFont font(base);
    // The families are tried in order, so Liberation Sans is used only where Arial is absent.
    font.setFamilies({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans") });
    return font;
}

// One paragraph per line; the descriptions after the tab hang at the tab stop, so that a
// wrapped description stays clear of the elements.
void FillLegend(QTextEdit& memo, const std::vector<std::u16string>& lines)
{
    // Left margin tab with first-line indent -tab puts the element at 0, the tab jumps to the tab
    // stop, and wrapped lines start at the tab. For example, at scale 1 every description and its
    // continuation lines begin 48 pixels in. Lines without a tab, the closing notes, get the plain
    // block format.
    const qreal tab = ScaleToUiFont(LegendTabStop);
    memo.setTabStopDistance(tab);
    QTextBlockFormat hanging;
    hanging.setLeftMargin(tab);
    hanging.setTextIndent(-tab);
    QTextCursor cursor(memo.document());
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool element = lines[i].find(u'\t') != std::u16string::npos;
        // The first line goes into the document's existing block, so no empty paragraph leads the
        // legend.
        if (i > 0)
            cursor.insertBlock();
        cursor.setBlockFormat(element ? hanging : QTextBlockFormat());
        cursor.insertText(QString::fromStdU16String(lines[i]));
    }
    // Insertion leaves the cursor at the end; moving it to the start keeps the legend scrolled to
    // its top.
    memo.moveCursor(QTextCursor::Start);
}

double UiScale()
{
    // The ratio of the interface factor to the base factor, never below 1. A factor 1.5 times the
    // base gives 1.5, and anything smaller than the base gives 1.0.
    return std::max(1.0, static_cast<double>(UiFactor()) / BaseUiFactor);
}

} // namespace

// --- The format list's rows ---------------------------------------------------------------

TDateTimeItemDelegate::TDateTimeItemDelegate(const TDateTimeDialogModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{}

// The row draws its own background, highlight when selected and base otherwise, instead of leaving
// it to the style.
void TDateTimeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QPalette& palette = option.palette;
    const QBrush background = selected ? palette.highlight() : palette.base();
    const QColor textColor =
        selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    // Saving and restoring keeps the bold font and the dotted pen from leaking into the next row's
    // painting.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setPen(textColor);

    const int32_t formatIndex = index.data(FormatIndexRole).toInt();
    const TLangDateTimeFormatInfo& info = m_model.LanguageFormats();
    QString mark;
    // Because of the else-if, a format that is both the date and the time default shows only "D".
    if (formatIndex == info.DateIndex)
        mark = QStringLiteral("D");
    else if (formatIndex == info.TimeIndex)
        mark = QStringLiteral("T");
    if (!mark.isEmpty()) {
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        const QRect markRect = option.rect.adjusted(ScaleToUiFont(MarkLeft), 0, 0, 0);
        painter->drawText(markRect, Qt::AlignLeft | Qt::AlignVCenter, mark);
    }
    // Compared against the format's number, not the row, so the glyph follows the two system
    // formats wherever they appear.
    if (formatIndex == SystemShortDateFormat || formatIndex == SystemLongDateFormat)
        DrawSharedGlyphCentred(*painter, SystemFormatGlyph, option.rect,
                               option.rect.left() + ScaleToUiFont(GlyphLeft), background.color());

    painter->setFont(option.font);
    const QRect textRect = option.rect.adjusted(ScaleToUiFont(TextLeft), 0, 0, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        QPen focus(textColor, 1, Qt::DotLine);
        painter->setPen(focus);
        // Shrinking by one keeps the right and bottom edges of the focus frame inside the row.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

// Width is the scaled text offset plus the sample's advance in the list's font; height is the font
// height plus 4.
QSize TDateTimeItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const QFontMetrics metrics(option.font);
    const int width =
        ScaleToUiFont(TextLeft) + metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return { width, metrics.height() + ItemPadding };
}

// --- Date & Time ----------------------------------------------------------------------------

TDateTimeForm::TDateTimeForm(int32_t language, TDateTimeFormatInfo& store, QWidget* owner)
    : TStdDlgForm(owner), m_store(store), m_model(store, Now())
{
    setWindowTitle(QStringLiteral("Date & Time"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicDateTime);

    m_fmtLstBx = new QListWidget(this);
    m_fmtLstBx->setFont(SampleFont(font()));
    // The delegate owns no copy: it reads m_model by reference at every paint.
    m_fmtLstBx->setItemDelegate(new TDateTimeItemDelegate(m_model, m_fmtLstBx));
    m_fmtLstBx->setMinimumSize(FormatListWidth, FormatListHeight);
    // Tracking delivers move events with no button held, and a list's mouse events arrive at its
    // viewport, so the filter goes there.
    m_fmtLstBx->setMouseTracking(true);
    m_fmtLstBx->viewport()->installEventFilter(this);
    auto* fmtLbl = new QLabel(QStringLiteral("Available &formats:"), this);
    fmtLbl->setBuddy(m_fmtLstBx);

    m_defDateBtn = new QPushButton(QStringLiteral("Default &Date"), this);
    m_defTimeBtn = new QPushButton(QStringLiteral("Default &Time"), this);
    m_editBtn = new QPushButton(QStringLiteral("&Edit..."), this);
    m_restoreBtn = new QPushButton(QStringLiteral("&Restore..."), this);
    // With auto-default off, Enter does not press these buttons while they have focus.
    for (QPushButton* button : { m_defDateBtn, m_defTimeBtn, m_editBtn, m_restoreBtn })
        button->setAutoDefault(false);

    m_langCmbBx = new QComboBox(this);
    std::vector<int32_t> listed;
    for (const TLanguageName& name : GetLangManager().Languages()) {
        // Language names are converted from ANSI with the default code page. Each item's data is
        // the language id, which findData and LangCmbBxChange rely on.
        m_langCmbBx->addItem(QString::fromStdU16String(AnsiToWide(name.Name, GetDefaultCodePage())),
                             name.Id);
        // Collected in combo order, so InitialLanguage's "first listed" is the combo's first
        // entry.
        listed.push_back(name.Id);
    }
    auto* langLbl = new QLabel(QStringLiteral("&Language:"), this);
    langLbl->setBuddy(m_langCmbBx);

    m_caseLstBx = new QListWidget(this);
    for (const std::string_view item : DateTimeCaseItems)
        m_caseLstBx->addItem(ToQString(item));
    // Five rows, each the larger of the first row's hint and the font height plus 2, plus both
    // frames and 2. For example, a row of 18 and a frame of 1 give 18*5 + 2 + 2 = 94, showing
    // every case without scrolling.
    m_caseLstBx->setFixedHeight(
        std::max(m_caseLstBx->sizeHintForRow(0), fontMetrics().height() + 2) * CaseListRows +
        2 * m_caseLstBx->frameWidth() + 2);
    auto* caseLbl = new QLabel(QStringLiteral("F&ormatting:"), this);
    caseLbl->setBuddy(m_caseLstBx);
    m_autoUpdateChkBx = new QCheckBox(QStringLiteral("&Update automatically"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(fmtLbl);
    left->addWidget(m_fmtLstBx, 1);
    m_langCmbBx->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* rightColumn = new QWidget(this);
    rightColumn->setFixedWidth(ButtonColumnWidth);
    auto* right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : { m_defDateBtn, m_defTimeBtn, m_editBtn, m_restoreBtn })
        right->addWidget(button);
    right->addSpacing(RowGap);
    right->addWidget(langLbl);
    right->addWidget(m_langCmbBx);
    right->addWidget(caseLbl);
    right->addWidget(m_caseLstBx);
    right->addWidget(m_autoUpdateChkBx);
    right->addStretch();
    auto* columns = new QHBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the dialog's button row plus a gap.
    columns->setContentsMargins(Margin, Margin, Margin,
                                row.BottomMargin + row.ButtonHeight + RowGap);
    columns->addLayout(left, 1);
    columns->addWidget(rightColumn);

    // The dialog opens on the wanted language and its last used format.
    const int32_t initial =
        TDateTimeDialogModel::InitialLanguage(listed, language, store.UserLangId());
    // This runs before any connect, so setCurrentIndex and setCurrentRow below do not trigger the
    // change handlers.
    m_model.SetLanguage(initial);
    m_langCmbBx->setCurrentIndex(m_langCmbBx->findData(initial));
    m_caseLstBx->setCurrentRow(m_model.Case());
    m_autoUpdateChkBx->setChecked(m_model.AutoUpdate());
    // The first refresh creates the rows so that the last used row can be selected. The second one
    // only re-runs UpdateButtons for that row, since currentRowChanged is not connected yet.
    RefreshFormats();
    m_fmtLstBx->setCurrentRow(m_model.LastUsedPosition());
    RefreshFormats();

    connect(m_defDateBtn, &QPushButton::clicked, this, &TDateTimeForm::DefDateFmtBtnClick);
    connect(m_defTimeBtn, &QPushButton::clicked, this, &TDateTimeForm::DefTimeFmtBtnClick);
    connect(m_editBtn, &QPushButton::clicked, this, &TDateTimeForm::EditBtnClick);
    connect(m_restoreBtn, &QPushButton::clicked, this, &TDateTimeForm::RestoreBtnClick);
    connect(m_langCmbBx, &QComboBox::currentIndexChanged, this, &TDateTimeForm::LangCmbBxChange);
    connect(m_caseLstBx, &QListWidget::currentRowChanged, this, &TDateTimeForm::CaseLstBxClick);
    connect(m_fmtLstBx, &QListWidget::currentRowChanged, this, &TDateTimeForm::UpdateButtons);
    connect(m_fmtLstBx, &QListWidget::itemDoubleClicked, this,
            [this] { DlgButtonClick(m_fmtLstBx); });
    m_fmtLstBx->setFocus();
    resize(sizeHint());
}

void TDateTimeForm::RefreshFormats()
{
    // Rows are matched by position. Extra old rows go from the end and missing ones are appended.
    // For example, going from 12 rows to 9 updates rows 0 to 8 and deletes 11, 10 and 9.
    const std::vector<TDateTimeListItem> items = m_model.Items();
    // Rows are changed in place so that the list keeps its place and its choice.
    for (size_t i = 0; i < items.size(); ++i) {
        const QString text = QString::fromStdU16String(items[i].Text);
        const int row = static_cast<int>(i);
        if (row >= m_fmtLstBx->count()) {
            auto* item = new QListWidgetItem(text);
            item->setData(FormatIndexRole, items[i].Index);
            m_fmtLstBx->addItem(item);
            continue;
        }
        QListWidgetItem* item = m_fmtLstBx->item(row);
        // Setting only what differs avoids needless item-change signals and repaints.
        if (item->text() != text)
            item->setText(text);
        // The number can differ at the same position after the language changes, because each
        // language lists its own formats.
        if (item->data(FormatIndexRole).toInt() != items[i].Index)
            item->setData(FormatIndexRole, items[i].Index);
    }
    while (m_fmtLstBx->count() > static_cast<int>(items.size()))
        delete m_fmtLstBx->takeItem(m_fmtLstBx->count() - 1);
    // The current row is -1 when the list was empty or its current row was removed; row 0 is then
    // chosen.
    if (m_fmtLstBx->currentRow() < 0 && m_fmtLstBx->count() > 0)
        m_fmtLstBx->setCurrentRow(0);
    // The marks and the glyph come from the model, not from item data, so a change to the defaults
    // alone triggers no repaint.
    m_fmtLstBx->viewport()->update();
    UpdateButtons();
}

void TDateTimeForm::UpdateButtons()
{
    // The row is -1 when nothing is selected, and it is passed on as is.
    const int32_t position = m_fmtLstBx->currentRow();
    m_defDateBtn->setEnabled(m_model.CanSetDefaultDate(position));
    m_defTimeBtn->setEnabled(m_model.CanSetDefaultTime(position));
    m_editBtn->setEnabled(m_model.CanEdit(position));
    m_restoreBtn->setEnabled(m_model.CanRestore());
}

void TDateTimeForm::DefDateFmtBtnClick()
{
    // Only the marks change here, so a repaint suffices and the rows are not rebuilt.
    m_model.SetDefaultDate(m_fmtLstBx->currentRow());
    m_fmtLstBx->viewport()->update();
}

void TDateTimeForm::DefTimeFmtBtnClick()
{
    m_model.SetDefaultTime(m_fmtLstBx->currentRow());
    m_fmtLstBx->viewport()->update();
}

void TDateTimeForm::EditBtnClick()
{
    const int32_t position = m_fmtLstBx->currentRow();
    std::u16string text = m_model.FormatText(position);
    // The editor is told whether the format is a time one, which limits its legend, and the
    // language, which drives its preview. Cancel leaves the model untouched.
    if (!EditDateTimeFormat(text, m_model.IsTimeFormat(position), m_model.Language()))
        return;
    // SetFormatText returns false for an unchanged text, so then no refresh is needed.
    if (m_model.SetFormatText(position, text))
        RefreshFormats();
}

void TDateTimeForm::RestoreBtnClick()
{
    const int32_t answer = MessageDialog(
        "Do you want to restore the original date/time formats for the selected language?",
        mtConfirm, ButtonSet({ mbYes, mbNo }));
    // Any answer other than Yes, including closing the box, keeps the overrides.
    if (answer != mrYes)
        return;
    m_model.RestoreFormats();
    RefreshFormats();
}

void TDateTimeForm::LangCmbBxChange()
{
    // The new language's rows replace the old ones by position, so the selected row number is kept
    // rather than the language's last used one.
    m_model.SetLanguage(m_langCmbBx->currentData().toInt());
    RefreshFormats();
    m_fmtLstBx->setFocus();
}

void TDateTimeForm::CaseLstBxClick()
{
    // A cleared case list reports -1, which is clamped to 0, the original case.
    m_model.SetCase(static_cast<uint8_t>(std::max(0, m_caseLstBx->currentRow())));
    RefreshFormats();
}

QString TDateTimeForm::HintAt(const QPoint& point) const
{
    // The point is in viewport coordinates; an empty hint is returned off any row.
    const QListWidgetItem* item = m_fmtLstBx->itemAt(point);
    if (!item)
        return {};
    const QRect rect = m_fmtLstBx->visualItemRect(item);
    // x is made relative to the row's left edge but left unscaled; UiScale travels alongside it.
    return ToQString(DateTimeListHint(m_model.LanguageFormats(),
                                      item->data(FormatIndexRole).toInt(), point.x() - rect.left(),
                                      UiScale()));
}

void TDateTimeForm::FmtLstBxMouseMove(const QPoint& point)
{
    const QString hint = HintAt(point);
    // Moves within the same hint zone return here, so the tooltip is not re-shown and does not
    // flicker.
    if (hint == m_hint)
        return;
    m_hint = hint;
    // A changed hint shows at once where the pointer is.
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(m_fmtLstBx->viewport()->mapToGlobal(point), hint,
                           m_fmtLstBx->viewport());
}

bool TDateTimeForm::eventFilter(QObject* watched, QEvent* event)
{
    // Only the list's viewport is handled; every other event and object goes straight to the base
    // filter.
    if (watched == m_fmtLstBx->viewport()) {
        if (event->type() == QEvent::MouseMove)
            FmtLstBxMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::ToolTip)
            return true; // the list's own hints come from FmtLstBxMouseMove
        else if (event->type() == QEvent::Leave)
            m_hint.clear();
    }
    return TStdDlgForm::eventFilter(watched, event);
}

void TDateTimeForm::DlgButtonClick(QObject* sender)
{
    // For a row button, only OK goes on; the base is not called on that path. Any other sender,
    // namely the list's double click, commits and is handed to TStdDlgForm::DlgButtonClick.
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    if (rowButton && DlgButtons().LastClicked() != bkOk)
        return;
    // The check box is read only here, so its state reaches the model only on commit.
    m_model.SetAutoUpdate(m_autoUpdateChkBx->isChecked());
    m_model.Commit(m_fmtLstBx->currentRow(), m_store);
    if (!rowButton)
        TStdDlgForm::DlgButtonClick(sender);
}

// --- Edit Date/Time Format ------------------------------------------------------------------

TEditDateFmtForm::TEditDateFmtForm(const std::u16string& format, bool timeOnly, int32_t language,
                                   QWidget* owner)
    : TStdDlgForm(owner), m_language(language), m_openedAt(Now())
{
    setWindowTitle(QStringLiteral("Edit Date/Time Format"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    m_formatEdt = new QLineEdit(this);
    // The line edit itself stops input at 100 characters.
    m_formatEdt->setMaxLength(MaxDateTimeFormatLength);
    auto* formatLbl = new QLabel(QStringLiteral("&Format:"), this);
    formatLbl->setBuddy(m_formatEdt);
    m_previewEdt = new QLineEdit(this);
    m_previewEdt->setReadOnly(true);
    m_previewEdt->setFocusPolicy(Qt::NoFocus);
    m_previewEdt->setFont(SampleFont(font()));
    QPalette face = m_previewEdt->palette();
    // The button colour as base makes the read-only, unfocusable preview look like a display
    // rather than an input.
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_previewEdt->setPalette(face);
    auto* previewLbl = new QLabel(QStringLiteral("Preview:"), this);

    m_legendMemo = new QTextEdit(this);
    m_legendMemo->setReadOnly(true);
    m_legendMemo->setAcceptRichText(false);
    m_legendMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A time-only editor's legend lists only the time elements.
    FillLegend(*m_legendMemo, DateTimeFormatLegend(timeOnly));
    auto* legendLbl = new QLabel(
        QStringLiteral("Use the following &elements to construct a date/time format:"), this);
    legendLbl->setBuddy(m_legendMemo);

    auto* grid = new QGridLayout;
    grid->addWidget(formatLbl, 0, 0);
    grid->addWidget(m_formatEdt, 0, 1);
    grid->addWidget(previewLbl, 1, 0);
    grid->addWidget(m_previewEdt, 1, 1);
    auto* column = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    column->setContentsMargins(Margin, Margin, Margin,
                               row.BottomMargin + row.ButtonHeight + RowGap);
    column->addLayout(grid);
    column->addSpacing(RowGap / 2);
    column->addWidget(legendLbl);
    column->addWidget(m_legendMemo, 1);

    // Connecting before setText makes the preview follow the initial text.
    connect(m_formatEdt, &QLineEdit::textChanged, this, &TEditDateFmtForm::FormatEdtChange);
    m_formatEdt->setText(QString::fromStdU16String(format));
    // The explicit call covers an empty format, whose setText emits no textChanged.
    FormatEdtChange();
    // Selecting all makes the first keystroke replace the whole format.
    m_formatEdt->selectAll();
    m_formatEdt->setFocus();
    resize(EditorWidth, EditorHeight);
}

std::u16string TEditDateFmtForm::Format() const
{
    return m_formatEdt->text().toStdU16String();
}

void TEditDateFmtForm::FormatEdtChange()
{
    // The preview always renders m_openedAt, so it stays fixed while the user types.
    m_previewEdt->setText(
        QString::fromStdU16String(DateTimeFormatPreview(Format(), m_language, m_openedAt)));
}

void TEditDateFmtForm::DlgButtonClick(QObject* sender)
{
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    if (rowButton && DlgButtons().LastClicked() != bkOk)
        return;
    // Only an empty text is refused. SetModalResult(0) keeps the editor open and focus returns to
    // the format.
    if (Format().empty()) {
        ShowInformation("Please specify a non-blank format.");
        m_formatEdt->setFocus();
        SetModalResult(0);
        return;
    }
    if (!rowButton)
        TStdDlgForm::DlgButtonClick(sender);
}

// --- Runners --------------------------------------------------------------------------------

bool ChooseDateTimeFormat(int32_t& language)
{
    // The dialog works on the options' formats. Commit writes them back on OK before exec returns.
    TDateTimeForm form(language, GetOptions().DateTimeFormats);
    if (form.exec() != mrOk)
        return false;
    // Read after exec, so it is the language shown when OK was pressed.
    language = form.ChosenLanguage();
    return true;
}

bool EditDateTimeFormat(std::u16string& format, bool timeOnly, int32_t language)
{
    TEditDateFmtForm form(format, timeOnly, language);
    if (form.exec() != mrOk)
        return false;
    // The caller's text changes only on OK.
    format = form.Format();
    return true;
}
