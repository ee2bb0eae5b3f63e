/*
 * Builds and runs five small modal dialogs: document properties, page numbering format, paste
 * special, proportional font scaling and the pair of keyboard layout lists. Each form lays out its
 * controls with the shared helpers below and keeps room at the bottom for the OK and Cancel row,
 * which the form places itself. List contents and selection rules come from the widget-free
 * functions of SmallValueCore. Forms that check a value override DlgButtonClick: on OK with an
 * invalid value they set the modal result back to 0 and report the edit. Each runner function
 * constructs its form and calls exec, and it copies results back only when exec returned mrOk.
 */
#include "dialogs/SmallValueDialogs.h"

#include "controls/DlgButtons.h"
#include "controls/EditW.h"
#include "controls/MemoW.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "documents/ClipboardManager.h"
#include "foundation/Options.h"
#include "foundation/ScopeGuard.h"
#include "model/DocProps.h"
#include "model/LayoutManager.h"

#include <algorithm>
#include <utility>

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t MaxPropertyLength = 2048;
constexpr int32_t PropertiesFormWidth = 420;
constexpr int32_t CommentLines = 5;
constexpr int32_t NumberEditWidth = 70;
constexpr int32_t ListLines = 6;
constexpr int32_t LayoutListWidth = 300;
// Long enough for another program to let go of the clipboard.
constexpr int32_t ClipboardWaitMs = 10000;
constexpr int32_t HelpTopicFontScale = 17000;

// Replaces all window flags with a dialog frame that has a title, a system menu and a close
// button. CustomizeWindowHint turns off the title-bar buttons that are not listed here.
void SetDialogFlags(QWidget& form)
{
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The form's layout leaves room at the bottom for the OK and Cancel row.
void ReserveButtonRow(QLayout& layout, const TDlgButtons& row)
{
    // Example: with a BottomMargin of 8 and a ButtonHeight of 25, the layout stops 8 + 25 + 14 =
    // 47 pixels above the form's bottom edge.
    layout.setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
}

// "caption [box]" with room right of the box for its spin button.
QHBoxLayout* NumberLine(QWidget* parent, const QString& caption, TUpDownEdit& edit)
{
    auto* line = new QHBoxLayout;
    // An empty caption adds no label, so Page Numbering can insert its radio button at the front
    // of the line instead.
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, parent);
        label->setBuddy(&edit);
        line->addWidget(label);
    }
    line->addWidget(&edit);
    // The spin button is never added to this line. Spacing of its hinted width plus 4 is what
    // keeps the stretch and later widgets clear of it, and an edit without a spin button gets no
    // spacing.
    line->addSpacing(edit.SpinButton() ? edit.SpinButton()->sizeHint().width() + 4 : 0);
    line->addStretch();
    return line;
}

// Whole numbers only: zero digits after the separator, steps of 1, and limits min and max given to
// the edit.
TUpDownEdit* NewWholeNumberEdit(QWidget* parent, int32_t min, int32_t max)
{
    auto* edit = new TUpDownEdit(parent);
    edit->SetNrOfDigitsAfterSeparator(0);
    edit->SetMin(min);
    edit->SetMax(max);
    edit->SetIncrement(1);
    edit->setFixedWidth(NumberEditWidth);
    return edit;
}

// Separates the OK and Cancel row's buttons from other senders, such as a double-clicked list. The
// overriding DlgButtonClick methods hand those other senders to the base class unchanged.
bool IsRowButton(QObject* sender)
{
    return qobject_cast<TDlgButton*>(sender) != nullptr;
}

// A list as tall as a few of its rows: it holds only a few.
void SetListHeight(QListWidget& list)
{
    constexpr int32_t RowPadding = 4;
    const int32_t row = list.fontMetrics().height() + RowPadding;
    // Example: a 16-pixel font gives 20-pixel rows, so with a 1-pixel frame the list is 20 * 6 + 2
    // = 122 pixels tall.
    list.setFixedHeight(row * ListLines + 2 * list.frameWidth());
}

} // namespace

// --- Document Properties -----------------------------------------------------------------

TDocPropertiesForm::TDocPropertiesForm(const TDocProps& properties, QWidget* owner)
    : TStdDlgForm(owner)
{
    SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("Document Properties"));
    auto* grid = new QGridLayout(this);
    ReserveButtonRow(*grid, DlgButtons());
    // Each single-line property gets its label in column 0 and its edit in column 1 of the given
    // grid row. The cursor goes back to position 0 so that a long value shows its beginning.
    const auto addEdit = [this, grid](int32_t row, const QString& caption,
                                      const std::u16string& text) {
        auto* edit = new TEditW(this);
        edit->setMaxLength(MaxPropertyLength);
        edit->SetTextW(text);
        edit->setCursorPosition(0);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_titleEdt = addEdit(0, QStringLiteral("&Title:"), properties.Title);
    m_subjEdt = addEdit(1, QStringLiteral("&Subject:"), properties.Subject);
    m_authorEdt = addEdit(2, QStringLiteral("&Author:"), properties.Author);
    m_keywordsEdt = addEdit(3, QStringLiteral("&Keywords:"), properties.Keywords);
    // The memo has no setMaxLength like the edits do, so its limit is kept by cutting the loaded
    // text and by LimitComments on every change.
    m_commentMemo = new TMemoW(this);
    m_commentMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_commentMemo->setFixedHeight(m_commentMemo->fontMetrics().lineSpacing() * CommentLines + 10);
    // substr counts UTF-16 code units, so at most 2048 units are loaded. The cut at this point is
    // not checked for a split surrogate pair.
    m_commentMemo->SetTextW(properties.Comments.substr(0, MaxPropertyLength));
    auto* commentLbl = new QLabel(QStringLiteral("&Comments:"), this);
    commentLbl->setBuddy(m_commentMemo);
    grid->addWidget(commentLbl, 4, 0, Qt::AlignTop);
    grid->addWidget(m_commentMemo, 4, 1);
    connect(m_commentMemo, &QPlainTextEdit::textChanged, this, &TDocPropertiesForm::LimitComments);
    // The form is at least 420 pixels wide, and wider if its contents ask for more.
    resize(std::max(PropertiesFormWidth, sizeHint().width()), sizeHint().height());
}

// Runs on every textChanged signal. It cuts the text back to MaxPropertyLength UTF-16 units and
// puts the caret back, but no further than the new end.
void TDocPropertiesForm::LimitComments()
{
    const QString text = m_commentMemo->toPlainText();
    if (text.size() <= MaxPropertyLength)
        return;
    // A character cut in half would be no character.
    qsizetype keep = MaxPropertyLength;
    // Example: if unit 2047, the 2048th, is a high surrogate, only 2047 units are kept.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    // The caret is read before the text is replaced. Clamping it to keep stops it from pointing
    // past the shortened text.
    const auto position =
        static_cast<int>(std::min<qsizetype>(keep, m_commentMemo->textCursor().position()));
    // setPlainText raises textChanged again. That second call finds the text within the limit and
    // returns at once.
    m_commentMemo->setPlainText(text.left(keep));
    QTextCursor cursor = m_commentMemo->textCursor();
    cursor.setPosition(position);
    m_commentMemo->setTextCursor(cursor);
}

void TDocPropertiesForm::GetProperties(TDocProps& properties) const
{
    properties.Title = m_titleEdt->GetTextW();
    properties.Subject = m_subjEdt->GetTextW();
    properties.Author = m_authorEdt->GetTextW();
    properties.Keywords = m_keywordsEdt->GetTextW();
    properties.Comments = m_commentMemo->GetTextW();
}

// The record changes only after OK. On any other result it stays exactly as it was passed in.
bool EditDocumentProperties(TDocProps& properties)
{
    TDocPropertiesForm form(properties);
    if (form.exec() != mrOk)
        return false;
    form.GetProperties(properties);
    return true;
}

// --- Page Numbering Format ---------------------------------------------------------------

TPgnFmtForm::TPgnFmtForm(const TPageNumbering& numbering, QWidget* owner)
    : TStdDlgForm(owner), m_numbering(numbering)
{
    SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("Page Numbering Format"));
    m_numFmtCmbBx = new QComboBox(this);
    for (const std::string& item : PageNumberFormatItems())
        m_numFmtCmbBx->addItem(QString::fromStdString(item));
    auto* formatLbl = new QLabel(QStringLiteral("Default &format:"), this);
    formatLbl->setBuddy(m_numFmtCmbBx);
    auto* numberingBox = new QGroupBox(QStringLiteral("Numbering"), this);
    m_contRadBtn =
        new QRadioButton(QStringLiteral("&Continue from previous section"), numberingBox);
    m_restartRadBtn = new QRadioButton(QStringLiteral("Start &at:"), numberingBox);
    m_initNumUpDnEdt = NewWholeNumberEdit(numberingBox, 0, MaxPageNumberStart);

    auto* layout = new QVBoxLayout(this);
    ReserveButtonRow(*layout, DlgButtons());
    auto* formatLine = new QHBoxLayout;
    formatLine->addWidget(formatLbl);
    formatLine->addWidget(m_numFmtCmbBx, 1);
    layout->addLayout(formatLine);
    auto* numberingLayout = new QVBoxLayout(numberingBox);
    numberingLayout->addWidget(m_contRadBtn);
    auto* startLine = NumberLine(numberingBox, QString(), *m_initNumUpDnEdt);
    startLine->insertWidget(0, m_restartRadBtn);
    numberingLayout->addLayout(startLine);
    layout->addWidget(numberingBox);

    // Only the low byte selects the style. Clamping to the combo's rows means a stored style past
    // the last row shows as the last format, and a negative one as the first.
    const int32_t format = m_numbering.Format & 0xFF;
    m_numFmtCmbBx->setCurrentIndex(std::clamp(format, 0, m_numFmtCmbBx->count() - 1));
    {
        // m_guard is set for this block and then restored by the scope guard, so any valueChanged
        // raised by SetEmpty or SetValue is ignored by StartEdited. Without the guard, that signal
        // would tick the restart button and overwrite m_numbering.Start.
        const TScopeGuard done(
            [this, guarded = std::exchange(m_guard, true)] { m_guard = guarded; });
        if (m_numbering.Start == ContinuePageNumbers) {
            m_contRadBtn->setChecked(true);
            m_initNumUpDnEdt->SetEmpty(true);
        } else {
            m_restartRadBtn->setChecked(true);
            // Range checking is switched off only while the stored start is written. This lets a
            // value outside 0..MaxPageNumberStart go in as stored, and later edits are checked
            // again.
            m_initNumUpDnEdt->SetRangeCheck(false);
            m_initNumUpDnEdt->SetValue(m_numbering.Start);
            m_initNumUpDnEdt->SetRangeCheck(true);
        }
    }
    // Choosing Continue writes -1 at once. The start box keeps its text, which OK ignores because
    // only the restart branch reads it.
    connect(m_contRadBtn, &QRadioButton::clicked, this,
            [this] { m_numbering.Start = ContinuePageNumbers; });
    // Choosing restart resets the start to 1 in both the record and the box, under the guard so
    // that StartEdited does not handle this write.
    connect(m_restartRadBtn, &QRadioButton::clicked, this, [this] {
        m_numbering.Start = 1;
        const TScopeGuard done(
            [this, guarded = std::exchange(m_guard, true)] { m_guard = guarded; });
        m_initNumUpDnEdt->SetValue(1);
        m_initNumUpDnEdt->setFocus();
    });
    connect(m_initNumUpDnEdt, &TValidationEdit::valueChanged, this, &TPgnFmtForm::StartEdited);
    resize(std::max(320, sizeHint().width()), sizeHint().height());
}

// Follows the user's typing. Editing the start switches the choice to restart, and only a valid
// value reaches m_numbering. After an invalid entry the last valid start stays until OK checks the
// box.
void TPgnFmtForm::StartEdited()
{
    if (m_guard)
        return;
    if (m_contRadBtn->isChecked())
        m_restartRadBtn->setChecked(true);
    if (m_initNumUpDnEdt->IsValid())
        m_numbering.Start = m_initNumUpDnEdt->Value();
}

// On OK with restart chosen, an invalid start sets the modal result to 0 and reports the edit.
// Otherwise the edit's value is read in and becomes the start. Example of the format merge: Format
// 0x0103 with combo row 2 becomes 0x0102. Every other row button returns without touching the
// format.
void TPgnFmtForm::DlgButtonClick(QObject* sender)
{
    if (!IsRowButton(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    if (m_restartRadBtn->isChecked()) {
        if (!m_initNumUpDnEdt->IsValid()) {
            SetModalResult(0);
            m_initNumUpDnEdt->ReportInvalid();
            return;
        }
        m_initNumUpDnEdt->ReadValue();
        m_numbering.Start = m_initNumUpDnEdt->Value();
    }
    // The low byte is the style; the rest of the field stays as it was.
    m_numbering.Format = (m_numbering.Format & ~0xFF) | m_numFmtCmbBx->currentIndex();
}

// Copies back only on OK, and only when the form's numbering differs from the input by
// TPageNumbering's comparison.
bool EditPageNumberFormat(TPageNumbering& numbering)
{
    TPgnFmtForm form(numbering);
    if (form.exec() != mrOk)
        return false;
    if (form.Numbering() != numbering)
        numbering = form.Numbering();
    return true;
}

// --- Paste Special -----------------------------------------------------------------------

TPasteSpecialForm::TPasteSpecialForm(QWidget* owner) : TStdDlgForm(owner)
{
    SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("Paste Special"));
    m_fmtLstBx = new QListWidget(this);
    SetListHeight(*m_fmtLstBx);
    auto* label = new QLabel(QStringLiteral("Paste contents of clipboard &as:"), this);
    label->setBuddy(m_fmtLstBx);
    auto* layout = new QVBoxLayout(this);
    ReserveButtonRow(*layout, DlgButtons());
    layout->addWidget(label);
    layout->addWidget(m_fmtLstBx);
    // A double click counts only while OK is enabled. It passes the list itself as sender, and
    // DlgButtonClick hands that to the base class.
    connect(m_fmtLstBx, &QListWidget::itemDoubleClicked, this, [this] {
        if (DlgButtons().RowButtons()[bkOk]->isEnabled())
            DlgButtonClick(m_fmtLstBx);
    });
    // Whatever another program copies while the dialog is open shows at once.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TPasteSpecialForm::RebuildList);
    RebuildList();
    resize(std::max(300, sizeHint().width()), sizeHint().height());
}

// Runs at construction and on every clipboard change. If the clipboard cannot be opened within
// ClipboardWaitMs, the list is left empty and OK is disabled.
void TPasteSpecialForm::RebuildList()
{
    m_items.clear();
    bool pasteable = false;
    TClipboardManager& clipboard = GetClipboardManager();
    if (clipboard.Open(ClipboardWaitMs)) {
        // Closes the clipboard on every path out of this block, after both the format query and
        // the CanPaste check.
        const TScopeGuard close([&clipboard] { clipboard.Close(); });
        m_items =
            PasteSpecialItems([&clipboard](int32_t format) { return clipboard.HasFormat(format); });
        pasteable = clipboard.CanPaste();
    }
    m_fmtLstBx->clear();
    for (const TPasteFormatItem& item : m_items)
        m_fmtLstBx->addItem(QString::fromStdString(item.Name));
    // Selects the remembered format if it is listed, else row 0. An empty list gets -1, which
    // means no current row.
    m_fmtLstBx->setCurrentRow(
        PreselectedPasteItem(m_items, GetOptions().Internal.PasteSpecialFormat));
    // OK needs both a pasteable clipboard and at least one listed format.
    DlgButtons().RowButtons()[bkOk]->setEnabled(pasteable && !m_items.empty());
}

// m_items is filled in the same order as the list rows, so the current row indexes it directly. No
// row, or a row out of range, gives 0.
int32_t TPasteSpecialForm::Format() const
{
    const int row = m_fmtLstBx->currentRow();
    return row >= 0 && row < static_cast<int>(m_items.size())
               ? m_items[static_cast<size_t>(row)].Format
               : 0;
}

void TPasteSpecialForm::DlgButtonClick(QObject* sender)
{
    if (!IsRowButton(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // OK with no format chosen sets the modal result back to 0.
    if (DlgButtons().LastClicked() == bkOk && Format() == 0)
        SetModalResult(0);
}

// A format of 0 counts as no choice even after OK. Only a real choice is written to format and
// stored in the options, where the next RebuildList preselects it.
bool ChoosePasteFormat(int32_t& format)
{
    TPasteSpecialForm form;
    if (form.exec() != mrOk || form.Format() == 0)
        return false;
    format = form.Format();
    GetOptions().Internal.PasteSpecialFormat = format;
    return true;
}

// --- Proportional Font Scaling -----------------------------------------------------------

TScaleFontForm::TScaleFontForm(int32_t percent, QWidget* owner) : TStdDlgForm(owner)
{
    SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("Proportional Font Scaling"));
    SetHelpTopic(HelpTopicFontScale);
    m_percentageUpDnEdt = NewWholeNumberEdit(this, MinFontScale, MaxFontScale);
    m_percentageUpDnEdt->SetTailString(QStringLiteral("%"));
    // A remembered value outside 1..1000 is clamped: 0 shows as 1, and 5000 shows as 1000.
    m_percentageUpDnEdt->SetValue(std::clamp(percent, MinFontScale, MaxFontScale));
    auto* layout = new QVBoxLayout(this);
    ReserveButtonRow(*layout, DlgButtons());
    layout->addLayout(NumberLine(this, QStringLiteral("&Scale by"), *m_percentageUpDnEdt));
    resize(std::max(260, sizeHint().width()), sizeHint().height());
}

// Same order as Page Numbering: buttons outside the row go to the base class, and non-OK row
// buttons change nothing. On OK, an invalid percentage sets the modal result to 0 and is reported.
// A valid one is read into the edit, and the runner then takes it.
void TScaleFontForm::DlgButtonClick(QObject* sender)
{
    if (!IsRowButton(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    if (!m_percentageUpDnEdt->IsValid()) {
        SetModalResult(0);
        m_percentageUpDnEdt->ReportInvalid();
        return;
    }
    m_percentageUpDnEdt->ReadValue();
}

bool AskFontScale(int32_t& percent)
{
    // This is a reference into the options, so the confirmed value is stored even when the
    // function returns false. Example: confirming 100 stores 100 and returns false, while
    // confirming 150 stores 150 and returns true.
    int32_t& remembered = GetOptions().Internal.LastFontScaleFactor;
    TScaleFontForm form(remembered);
    if (form.exec() != mrOk)
        return false;
    remembered = form.PercentageUpDnEdt()->Value();
    percent = remembered;
    return percent != UnscaledFont;
}

// --- Convert Between Keyboard Layouts ----------------------------------------------------

TChooseKeyLayoutForm::TChooseKeyLayoutForm(const std::vector<std::string>& layoutNames,
                                           int32_t source, int32_t target, QWidget* owner)
    : TStdDlgForm(owner)
{
    SetDialogFlags(*this);
    setWindowTitle(QStringLiteral("Convert Between Keyboard Layouts"));
    // Both lists get the same names in the same order, so a row number means the same layout in
    // each. A double click passes the list to DlgButtonClick.
    const auto addList = [this, &layoutNames](const QString& caption, QVBoxLayout& layout) {
        auto* list = new QListWidget(this);
        for (const std::string& name : layoutNames)
            list->addItem(QString::fromStdString(name));
        SetListHeight(*list);
        auto* label = new QLabel(caption, this);
        label->setBuddy(list);
        layout.addWidget(label);
        layout.addWidget(list);
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, list] { DlgButtonClick(list); });
        return list;
    };
    auto* layout = new QVBoxLayout(this);
    ReserveButtonRow(*layout, DlgButtons());
    m_srcLayoutLstBx =
        addList(QStringLiteral("Keyboard layout &wrongly used to type text:"), *layout);
    layout->addSpacing(RowGap / 2);
    m_destLayoutLstBx =
        addList(QStringLiteral("Keyboard layout to be u&sed to type text:"), *layout);
    // Rows are set before the currentRowChanged connections exist, so the starting source and
    // target are kept even when they are equal.
    m_srcLayoutLstBx->setCurrentRow(source);
    m_destLayoutLstBx->setCurrentRow(target);
    connect(m_srcLayoutLstBx, &QListWidget::currentRowChanged, this,
            [this] { LayoutChosen(m_srcLayoutLstBx, m_destLayoutLstBx); });
    connect(m_destLayoutLstBx, &QListWidget::currentRowChanged, this,
            [this] { LayoutChosen(m_destLayoutLstBx, m_srcLayoutLstBx); });
    resize(std::max(LayoutListWidth, sizeHint().width()), sizeHint().height());
}

int32_t TChooseKeyLayoutForm::Source() const
{
    return m_srcLayoutLstBx->currentRow();
}

int32_t TChooseKeyLayoutForm::Target() const
{
    return m_destLayoutLstBx->currentRow();
}

// m_guard stops the recursion: moving the other list raises its currentRowChanged, which would
// call back in with the roles swapped. Example with four layouts: choosing row 2 while the other
// list shows 2 moves the other list to row 0. If the other list shows 1, it stays.
void TChooseKeyLayoutForm::LayoutChosen(QListWidget* chosen, QListWidget* other)
{
    if (m_guard)
        return;
    const TScopeGuard done([this, guarded = std::exchange(m_guard, true)] { m_guard = guarded; });
    other->setCurrentRow(
        OtherLayoutAfterChoice(chosen->count(), chosen->currentRow(), other->currentRow()));
}

// Uses the layout manager's language names in its order, so the returned indexes address
// Layouts(). With no layouts the dialog is not shown. A result with either list unselected (-1)
// also returns false and leaves source and target untouched.
bool ChooseKeyboardLayoutsDialog(int32_t& source, int32_t& target)
{
    std::vector<std::string> names;
    for (const TLayout& layout : GetLayoutManager().Layouts())
        names.push_back(layout.LanguageName);
    if (names.empty())
        return false;
    TChooseKeyLayoutForm form(names, source, target);
    if (form.exec() != mrOk || form.Source() < 0 || form.Target() < 0)
        return false;
    source = form.Source();
    target = form.Target();
    return true;
}
