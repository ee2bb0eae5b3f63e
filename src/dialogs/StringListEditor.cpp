/*
 * Runs a modal dialog that edits a sorted list of strings, either typed into an edit box or picked
 * from a predefined combo box, and adapts it to a TStringListEdit. The constructor builds a grid
 * of label, entry control, list and a button column, and leaves two box layouts where a caller's
 * OnCreate adds its own controls. Changing the text selects the first item that starts with it,
 * and choosing a list item copies it into the edit box. Both paths refresh the buttons. m_updating
 * stops each path from setting off the other through Qt signals. The Roduz Idod controls are a
 * QObject child of the form: they write each option change at once and take part in the OK check.
 */
#include "dialogs/StringListEditor.h"

#include "commands/RoduzIdodOptions.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/WorkArea.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "language/SpellcheckManager.h"
#include "platform/Files.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int32_t ListFormMargin = 10;
constexpr int32_t ListFormGap = 6;
constexpr int32_t ListBoxWidth = 240;
constexpr int32_t ListBoxRows = 12;
// Passed to MessageDialogOptional along with the question about text that was typed but not added.
constexpr int32_t UnaddedTextMessage = 42;

QString ListText(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// The longest text the Roduz Idod list takes.
constexpr int RoduzIdodEntryLength = 63;
// The exclude box stands indented under the collect box.
constexpr int RoduzIdodIndent = 20;
constexpr int RoduzIdodLabelGap = 4;

// The Roduz Idod options beside the word list: each change takes effect at once.
class TRoduzIdodControls : public QObject
{
public:
    // Parented to the form, so Qt deletes the controls together with the form.
    explicit TRoduzIdodControls(TStrLstEditForm& form) : QObject(&form)
    {
        const TEditOptions& edit = GetOptions().Edit;
        // The edit box of the word list now takes at most RoduzIdodEntryLength characters.
        form.StrEdt()->setMaxLength(RoduzIdodEntryLength);

        m_enable = new QCheckBox(QStringLiteral("E&nable Roduz Idod"), &form);
        m_collect = new QCheckBox(QStringLiteral("&Collect words for Roduz Idod"), &form);
        QFont bold = form.font();
        bold.setBold(true);
        m_enable->setFont(bold);
        m_collect->setFont(bold);
        m_exclude = new QCheckBox(QStringLiteral("Exclude &password-protected documents"), &form);
        auto* lengthLbl = new QLabel(
            QStringLiteral("Suggestions must be &longer\nthan the typed word by at least"), &form);
        m_length = new TUpDownEdit(&form);
        m_length->SetNrOfDigitsAfterSeparator(0);
        m_length->SetMin(MinRoduzIdodSuggestionLength);
        m_length->SetMax(MaxRoduzIdodSuggestionLength);
        m_length->SetIncrement(1);
        // Clamped so that a stored value outside the allowed range still starts as a valid entry.
        m_length->SetValue(std::clamp(edit.SuggestionAddedLength, MinRoduzIdodSuggestionLength,
                                      MaxRoduzIdodSuggestionLength));
        // Wide enough for four zeros in the form's font, plus 12 pixels.
        m_length->setFixedWidth(form.fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        lengthLbl->setBuddy(m_length);
        auto* unitLbl = new QLabel(QStringLiteral("character(s)"), &form);

        // The boxes start from the stored edit options and from the spellcheck manager's
        // collecting flag.
        m_enable->setChecked(edit.Has(TEditOptions::efWordCompletion));
        m_collect->setChecked(SpellcheckManager().CollectsTypedWords);
        m_exclude->setChecked(edit.Has(TEditOptions::efNoCompletionFromEncrypted));

        form.TopArea()->addWidget(m_enable);
        form.BottomArea()->addWidget(m_collect);
        auto* excludeLine = new QHBoxLayout;
        excludeLine->addSpacing(RoduzIdodIndent);
        excludeLine->addWidget(m_exclude);
        form.BottomArea()->addLayout(excludeLine);
        auto* lengthLine = new QHBoxLayout;
        lengthLine->addWidget(lengthLbl);
        lengthLine->addSpacing(RoduzIdodLabelGap);
        lengthLine->addWidget(m_length, 0, Qt::AlignBottom);
        // The spin button sits right of the box on the form itself.
        lengthLine->addSpacing(m_length->SpinButton()->sizeHint().width() + 4);
        lengthLine->addWidget(unitLbl, 0, Qt::AlignBottom);
        lengthLine->addStretch();
        form.BottomArea()->addLayout(lengthLine);
        // First in the tab order.
        QWidget::setTabOrder(m_enable, form.StrEdt());

        // When SetRoduzIdodEnabled refuses, the box is unchecked again so that it shows the real
        // state. The dependent controls are re-evaluated in either case.
        connect(m_enable, &QCheckBox::clicked, this, [this](bool on) {
            if (!SetRoduzIdodEnabled(on))
                m_enable->setChecked(false);
            UpdateStates();
        });
        connect(m_collect, &QCheckBox::clicked, this, [this](bool on) {
            SetRoduzIdodCollecting(on);
            UpdateStates();
        });
        connect(m_exclude, &QCheckBox::clicked, this,
                [](bool on) { SetRoduzIdodExcludeEncrypted(on); });
        // Only valid text is stored, so a half-typed invalid value leaves the option as it was.
        // Validate reports it when OK is pressed.
        connect(m_length, &QLineEdit::textChanged, this, [this] {
            if (m_length->IsValid()) {
                m_length->ReadValue();
                SetRoduzIdodSuggestionLength(m_length->Value());
            }
        });
        // Sets the starting enabled states from the starting check marks.
        UpdateStates();
    }

    // OK needs a valid length.
    bool Validate()
    {
        if (m_length->IsValid())
            return true;
        m_length->ReportInvalid();
        return false;
    }

private:
    void UpdateStates()
    {
        // RoduzIdodControlStates works out from the two check boxes which of the dependent
        // controls can be used.
        const TRoduzIdodControlStates states =
            RoduzIdodControlStates(m_enable->isChecked(), m_collect->isChecked());
        m_collect->setEnabled(states.Collect);
        m_exclude->setEnabled(states.ExcludeEncrypted);
        m_length->setEnabled(states.SuggestionLength);
    }

    QCheckBox* m_enable { nullptr };
    QCheckBox* m_collect { nullptr };
    QCheckBox* m_exclude { nullptr };
    TUpDownEdit* m_length { nullptr };
};

} // namespace

// A function-local static: one slot for the whole program, built on first use.
std::u16string& StringListEditorInitialText()
{
    static std::u16string text;
    return text;
}

TStrLstEditForm::TStrLstEditForm(const std::vector<std::u16string>& items,
                                 TStrLstEditOptions options, QWidget* owner)
    : TStdDlgForm(owner), m_options(std::move(options)), m_items(items)
{
    setWindowTitle(QString::fromStdString(m_options.Caption));
    // CustomizeWindowHint replaces Qt's default title-bar buttons with exactly the hints listed
    // here: a title, a system menu and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(m_options.HelpTopic);
    // Sorted here once. After that, every add sorts again, so m_items and the list box stay in
    // sorted order.
    SortStringList(m_items);

    m_mainLbl = new QLabel(QString::fromStdString(m_options.Label), this);
    m_strEdt = new QLineEdit(this);
    m_predefCmbBx = new QComboBox(this);
    m_strLstBx = new QListWidget(this);
    m_strLstBx->setSelectionMode(QAbstractItemView::SingleSelection);
    m_addBtn = new QPushButton(QStringLiteral("&Add"), this);
    m_delBtn = new QPushButton(QStringLiteral("&Delete"), this);
    m_delAllBtn = new QPushButton(QStringLiteral("D&elete All"), this);
    m_loadBtn = new QPushButton(QStringLiteral("Load From File..."), this);
    m_saveBtn = new QPushButton(QStringLiteral("Save To File..."), this);

    // In predefined mode the combo starts with no choice, so PendingText is empty until the user
    // picks one. The edit box is hidden and the label's mnemonic moves the focus to the combo.
    if (PredefinedMode()) {
        for (const std::u16string& item : *m_options.Predefined)
            m_predefCmbBx->addItem(ListText(item));
        m_predefCmbBx->setCurrentIndex(-1);
        m_strEdt->hide();
        m_mainLbl->setBuddy(m_predefCmbBx);
    } else {
        m_predefCmbBx->hide();
        m_mainLbl->setBuddy(m_strEdt);
        // The arrow keys of the edit box move in the list.
        m_strEdt->installEventFilter(this);
    }
    m_loadBtn->setVisible(m_options.ShowLoadSave);
    m_saveBtn->setVisible(m_options.ShowLoadSave);

    const TDlgButtons& row = DlgButtons();
    auto* grid = new QGridLayout(this);
    // The bottom margin leaves room for the standard dialog button row, which is not part of this
    // grid.
    grid->setContentsMargins(ListFormMargin, ListFormMargin, ListFormMargin,
                             row.BottomMargin + row.ButtonHeight + ListFormMargin);
    grid->setHorizontalSpacing(ListFormMargin);
    grid->setVerticalSpacing(ListFormGap);
    m_topArea = new QVBoxLayout;
    m_bottomArea = new QVBoxLayout;
    // Grid rows: 0 top area across both columns, 1 label, 2 entry control, 3 list, 4 bottom area.
    // The button column is in column 1 and spans rows 2 and 3.
    grid->addLayout(m_topArea, 0, 0, 1, 2);
    grid->addWidget(m_mainLbl, 1, 0);
    grid->addWidget(PredefinedMode() ? static_cast<QWidget*>(m_predefCmbBx) : m_strEdt, 2, 0);
    grid->addWidget(m_strLstBx, 3, 0);
    grid->addLayout(m_bottomArea, 4, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(ListFormGap);
    buttons->addWidget(m_addBtn);
    buttons->addWidget(m_delBtn);
    buttons->addWidget(m_delAllBtn);
    // A wider gap sets the file buttons apart from the edit buttons.
    buttons->addSpacing(ListFormGap * 2);
    buttons->addWidget(m_loadBtn);
    buttons->addWidget(m_saveBtn);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 1, 2, 1);
    // Extra room goes to column 0 and row 3, so resizing the dialog grows the list.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    // At least 240 pixels or 32 average characters wide, whichever is larger, and half of
    // ListBoxRows text lines tall.
    m_strLstBx->setMinimumSize(
        std::max(ListBoxWidth, fontMetrics().averageCharWidth() * 32),
        fontMetrics().height() * ListBoxRows / 2);
    m_strLstBx->setUniformItemSizes(true);

    FillList(-1);
    m_updating = true;
    // Taken, so that a later editor does not start with a word meant for this one.
    m_strEdt->setText(ListText(std::exchange(StringListEditorInitialText(), {})));
    m_updating = false;
    // The signals are connected only below, so this call does the first match and button update by
    // hand.
    TextChanged();

    connect(m_strEdt, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(m_predefCmbBx, &QComboBox::currentIndexChanged, this, [this] { TextChanged(); });
    // itemClicked is connected as well, because clicking the row that is already current changes
    // no row and would not copy its text back into the edit box.
    connect(m_strLstBx, &QListWidget::currentRowChanged, this, [this] { ListItemChosen(); });
    connect(m_strLstBx, &QListWidget::itemClicked, this, [this] { ListItemChosen(); });
    connect(m_addBtn, &QPushButton::clicked, this, &TStrLstEditForm::AddBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TStrLstEditForm::DelBtnClick);
    connect(m_delAllBtn, &QPushButton::clicked, this, &TStrLstEditForm::DelAllBtnClick);
    connect(m_loadBtn, &QPushButton::clicked, this, &TStrLstEditForm::LoadBtnClick);
    connect(m_saveBtn, &QPushButton::clicked, this, &TStrLstEditForm::SaveBtnClick);

    // Runs before sizing, so the caller's added controls count toward the size hint.
    if (m_options.OnCreate)
        m_options.OnCreate(*this);

    // Sized once the caller's controls are in.
    const int rowHeight = std::max(m_strLstBx->sizeHintForRow(0), fontMetrics().height());
    // At least ListBoxRows rows plus four button heights tall. For example, 16-pixel rows and
    // 23-pixel buttons give 12*16 + 4*23 = 284 pixels.
    resize(sizeHint().width(),
           std::max(sizeHint().height(), rowHeight * ListBoxRows + row.ButtonHeight * 4));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

// In free-text mode there is always a value, which may be empty. In predefined mode the value is
// nullopt until a combo item is chosen.
std::optional<std::u16string> TStrLstEditForm::PendingText() const
{
    if (!PredefinedMode())
        return m_strEdt->text().toStdU16String();
    if (m_predefCmbBx->currentIndex() < 0)
        return std::nullopt;
    return m_predefCmbBx->currentText().toStdU16String();
}

// Saves and restores m_updating rather than clearing it, so a caller that is already inside a
// guarded section keeps its guard. Clearing the list and setting the current row emit
// currentRowChanged, which must not copy text into the edit box.
void TStrLstEditForm::FillList(int32_t selected)
{
    const bool updating = m_updating;
    m_updating = true;
    m_strLstBx->clear();
    for (const std::u16string& item : m_items)
        m_strLstBx->addItem(ListText(item));
    m_strLstBx->setCurrentRow(selected);
    if (selected < 0)
        m_strLstBx->clearSelection();
    else
        m_strLstBx->scrollToItem(m_strLstBx->item(selected));
    m_updating = updating;
}

// The row is set while the guard is on, so ListItemChosen does not overwrite what is being typed.
// With items "apple" and "apricot", typing "ap" selects "apple" while the edit box keeps "ap".
void TStrLstEditForm::TextChanged()
{
    if (m_updating)
        return;
    m_updating = true;
    const std::optional<std::u16string> text = PendingText();
    // When nothing matches, FirstItemStartingWith gives -1 and the previous selection stays.
    const int32_t first = text ? FirstItemStartingWith(m_items, *text) : -1;
    if (first >= 0) {
        m_strLstBx->setCurrentRow(first);
        m_strLstBx->scrollToItem(m_strLstBx->item(first));
    }
    m_updating = false;
    UpdateButtons();
}

// In free-text mode the chosen row's text replaces the edit box and is fully selected, so typing
// overwrites it. The bounds check covers row -1. In predefined mode only the buttons are
// refreshed.
void TStrLstEditForm::ListItemChosen()
{
    if (m_updating)
        return;
    const int row = m_strLstBx->currentRow();
    if (!PredefinedMode() && row >= 0 && row < static_cast<int>(m_items.size())) {
        m_updating = true;
        m_strEdt->setText(ListText(m_items[static_cast<size_t>(row)]));
        m_strEdt->selectAll();
        m_updating = false;
    }
    UpdateButtons();
}

void TStrLstEditForm::UpdateButtons()
{
    // Predefined mode judges the combo choice and whether a list row is selected. Free-text mode
    // judges the typed text through the caller's validator.
    const TStringListButtons state =
        PredefinedMode()
            ? PredefinedButtons(m_items, PendingText(), m_strLstBx->currentRow() >= 0)
            : FreeTextButtons(m_items, m_strEdt->text().toStdU16String(),
                              m_options.ItemValidator);
    m_addBtn->setEnabled(state.Add);
    m_delBtn->setEnabled(state.Delete);
    m_delAllBtn->setEnabled(state.DeleteAll);
}

// Checks the button's enabled state again because the method is public and can be called directly.
// After sorting, find locates the new item so that it becomes the selection.
void TStrLstEditForm::AddBtnClick()
{
    const std::optional<std::u16string> text = PendingText();
    if (!m_addBtn->isEnabled() || !text)
        return;
    m_items.push_back(*text);
    SortStringList(m_items);
    const auto at = std::ranges::find(m_items, *text);
    FillList(static_cast<int32_t>(at - m_items.begin()));
    // Copies the added item into the edit box and refreshes the buttons.
    ListItemChosen();
}

// Predefined mode deletes the selected row. Free-text mode deletes the item that exactly equals
// the typed text, whatever row is selected. IndexAfterDelete picks the row to select afterwards.
void TStrLstEditForm::DelBtnClick()
{
    int32_t index = -1;
    if (PredefinedMode()) {
        index = m_strLstBx->currentRow();
    } else {
        const auto at = std::ranges::find(m_items, m_strEdt->text().toStdU16String());
        if (at != m_items.end())
            index = static_cast<int32_t>(at - m_items.begin());
    }
    if (index < 0 || index >= static_cast<int32_t>(m_items.size()))
        return;
    m_items.erase(m_items.begin() + index);
    FillList(IndexAfterDelete(index, static_cast<int32_t>(m_items.size())));
    ListItemChosen();
}

void TStrLstEditForm::DelAllBtnClick()
{
    // Any answer but Yes keeps the list.
    if (MessageDialog("Are you sure that you want to delete all items in this list?", mtConfirm,
                      ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    m_items.clear();
    FillList(-1);
    UpdateButtons();
}

// Replaces the whole list instead of merging. StringListFromFile drops lines the validator
// refuses. If the read fails, the list stays untouched.
bool TStrLstEditForm::LoadFromFile(const std::string& fileName)
{
    std::string bytes;
    if (ReadSettingsFile(fileName, bytes) != TSettingsFileRead::Read) {
        ShowError(FormatMessageText("Cannot open file \"%s\".", { fileName }));
        return false;
    }
    m_items = StringListFromFile(bytes, m_options.ItemValidator);
    FillList(-1);
    UpdateButtons();
    return true;
}

bool TStrLstEditForm::SaveToFile(const std::string& fileName)
{
    try {
        // Failures reported as std::system_error become a message and a false result. Any other
        // exception passes on to the caller.
        WriteFileAtomically(fileName, StringListFileText(m_items));
    } catch (const std::system_error&) {
        ShowError(FormatMessageText("Cannot create file \"%s\".", { fileName }));
        return false;
    }
    return true;
}

void TStrLstEditForm::LoadBtnClick()
{
    // Opens in the documents folder and offers text files first.
    QFileDialog dialog(this, QStringLiteral("Load From File"),
                       QString::fromStdString(GetDocumentsFolder()),
                       QStringLiteral("Text files (*.txt);;All files (*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    LoadFromFile(dialog.selectedFiles().front().toStdString());
}

void TStrLstEditForm::SaveBtnClick()
{
    QFileDialog dialog(this, QStringLiteral("Save To File"),
                       QString::fromStdString(GetDocumentsFolder()),
                       QStringLiteral("Text files (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Suggests a file name derived from the dialog's caption.
    dialog.selectFile(QString::fromStdString(StringListFileName(m_options.Caption)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveToFile(dialog.selectedFiles().front().toStdString());
}

// Installed only on the edit box in free-text mode. Up, Down, Page Up and Page Down are re-sent to
// the list, and the new current item is copied back. Returning true keeps those keys from the edit
// box.
bool TStrLstEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_strEdt && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(m_strLstBx, &copy);
            ListItemChosen();
            return true;
        }
        default:
            break;
        }
    }
    return TStdDlgForm::eventFilter(watched, event);
}

void TStrLstEditForm::DlgButtonClick(QObject* sender)
{
    // Senders other than the standard dialog buttons go to the base class.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // Only OK is checked. SetModalResult(0) keeps the dialog open.
    if (DlgButtons().LastClicked() != bkOk)
        return;
    // An enabled Add button means text is waiting that was never added. Any answer but Yes keeps
    // the dialog open.
    if (m_addBtn->isEnabled()) {
        const std::optional<std::u16string> text = PendingText();
        if (MessageDialogOptional(UnaddedTextQuestion(text.value_or(std::u16string())), mtConfirm,
                                  UnaddedTextMessage) != mrYes) {
            SetModalResult(0);
            return;
        }
    }
    // The caller's check runs last and can also veto OK.
    if (m_options.OkCheck && !m_options.OkCheck(*this))
        SetModalResult(0);
}

// On Cancel, items is left unchanged. On OK it receives the sorted, edited list.
bool EditStringList(std::vector<std::u16string>& items, TStrLstEditOptions options)
{
    TStrLstEditForm form(items, std::move(options));
    if (form.exec() != mrOk)
        return false;
    items = form.Items();
    return true;
}

bool EditStringList(TStringListEdit& edit)
{
    // With no list there is no dialog, and the result is false.
    if (!edit.List)
        return false;
    std::vector<std::u16string> texts;
    texts.reserve(edit.List->size());
    for (const TStringListEntry& entry : *edit.List)
        texts.push_back(entry.Text);
    TStrLstEditOptions options;
    options.Caption = edit.Caption;
    options.Label = edit.Label;
    options.HelpTopic = edit.HelpTopic;
    if (edit.WithRoduzIdodControls) {
        // The two lambdas share this pointer slot, so OkCheck can reach the controls that OnCreate
        // makes. The form owns the controls as a QObject child. A null slot means OnCreate never
        // ran, and OK passes.
        auto controls = std::make_shared<TRoduzIdodControls*>(nullptr);
        options.OnCreate = [controls](TStrLstEditForm& form) {
            *controls = new TRoduzIdodControls(form);
        };
        options.OkCheck = [controls](TStrLstEditForm&) {
            return !*controls || (*controls)->Validate();
        };
    }
    if (!EditStringList(texts, std::move(options)))
        return false;
    *edit.List = EditedStringList(*edit.List, texts);
    return true;
}
