/*
 * Builds the Qt widgets for the spellcheck dialog and the word-case question, plus the run
 * functions the language dialog table calls. TSpellcheckForm keeps all state in its
 * TSpellcheckFormCore: widget signals pass the user's input to the core (replacement text, chosen
 * row, dictionary index, button tag), and the Show* methods then redraw the widgets from the core.
 * While they redraw, m_updating is set so the signals this causes are not fed back. Arrow, page,
 * Home and End keys typed in the replacement field steer the suggestion list through the core.
 * TAdjustWordCaseFrm offers three capitalization patterns as radio buttons, and RunAdjustWordCase
 * writes the checked one back only on OK.
 */
#include "dialogs/SpellcheckDialog.h"

#include "controls/DlgButtons.h"
#include "controls/EditW.h"
#include "controls/WorkArea.h"
#include "dialogs/StringListEditor.h"
#include "foundation/InputState.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int SpellFormMargin = 6;
constexpr int SpellFieldWidth = 150;
constexpr int SpellButtonWidth = 94;
constexpr int SpellButtonHeight = 22;
constexpr int SpellListHeight = 79;
constexpr int SpellFontSize = 9;
constexpr int32_t SpellHelpTopic = 20000;

constexpr int CaseFormWidth = 557;
constexpr int CaseFormHeight = 208;

// Hints keep the core's "\r" line breaks as lines.
QString HintText(const std::string& text)
{
    QString hint = QString::fromStdString(text);
    hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return hint;
}

QString Wide(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// Maps the six list-steering Qt keys to the virtual-key codes SteerList understands; any other key
// gives 0, which eventFilter treats as not a steering key.
int32_t VirtualKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_PageUp:
        return vk::Prior;
    case Qt::Key_PageDown:
        return vk::Next;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_End:
        return vk::End;
    default:
        return 0;
    }
}

} // namespace

// Every widget is filled from fields the core has already worked out (caption, label, word, list
// items, enabled flags). The widgets are then laid out and their signals wired, and finally list,
// replacement and dictionaries are synced from the core.
TSpellcheckForm::TSpellcheckForm(TSpellcheckManager& manager,
                                 const TSpellcheckDialogRequest& request, QWidget* owner)
    : TFormEx(owner), m_core(manager, request)
{
    setWindowTitle(QString::fromStdString(m_core.Caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(SpellHelpTopic);
    QFont fieldFont(QStringLiteral("Arial"), SpellFontSize);

    m_misspeltWordLbl = new QLabel(QString::fromStdString(m_core.WordLabel), this);
    m_misspeltWordEdt = new TEditW(this);
    m_misspeltWordEdt->setReadOnly(true);
    m_misspeltWordEdt->setFont(fieldFont);
    // The read-only word field paints its base in the window colour, so it reads as shown text
    // rather than an input.
    m_misspeltWordEdt->setBackgroundRole(QPalette::Window);
    m_misspeltWordEdt->setAutoFillBackground(true);
    QPalette shown = m_misspeltWordEdt->palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    m_misspeltWordEdt->setPalette(shown);
    m_misspeltWordEdt->SetTextW(m_core.Word);
    // Cursor at 0 so a word longer than the field shows from its start.
    m_misspeltWordEdt->setCursorPosition(0);
    // The request's context, when it has one, is offered as the word field's tooltip.
    if (!request.Context.empty())
        m_misspeltWordEdt->setToolTip(Wide(request.Context));
    m_misspeltWordLbl->setBuddy(m_misspeltWordEdt);

    auto* replacementLbl = new QLabel(QStringLiteral("Suggested &replacement:"), this);
    m_rplcWithEdt = new TEditW(this);
    m_rplcWithEdt->setFont(fieldFont);
    // Same cap as the core's SetReplacement, so the field never holds more than the core keeps.
    m_rplcWithEdt->setMaxLength(TSpellcheckFormCore::MaxTextLength);
    // The filter lets eventFilter catch list-steering keys typed in this field.
    m_rplcWithEdt->installEventFilter(this);
    replacementLbl->setBuddy(m_rplcWithEdt);

    m_suggestLstBx = new QListWidget(this);
    m_suggestLstBx->setFont(fieldFont);
    m_suggestLstBx->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::u16string& item : m_core.ListItems)
        m_suggestLstBx->addItem(Wide(item));
    // With no real suggestions the core's list is a single placeholder item; disabling the widget
    // keeps it from being picked.
    m_suggestLstBx->setEnabled(m_core.ListEnabled);

    // The array index is both the tag each button passes to ButtonClick and its slot in m_buttons,
    // so this order must follow the core's button tags.
    const std::array<const char*, 8> captions { "&Change",
                                                "C&hange All",
                                                "&Ignore",
                                                "Ignore A&ll",
                                                "&Add Document Word to Dictionary",
                                                "Add Sugg. R&eplacement to Dictionary",
                                                "E&dit...",
                                                "Cancel" };
    for (size_t tag = 0; tag < captions.size(); ++tag) {
        auto* button = new QPushButton(QString::fromUtf8(captions[tag]), this);
        button->setMinimumSize(SpellButtonWidth, SpellButtonHeight);
        connect(button, &QPushButton::clicked, this,
                [this, tag] { ButtonClick(static_cast<int32_t>(tag)); });
        m_buttons[tag] = button;
    }
    m_buttons[TSpellcheckFormCore::btChange]->setDefault(true);
    // The core disables Ignore for one-word requests.
    m_buttons[TSpellcheckFormCore::btIgnore]->setEnabled(m_core.IgnoreEnabled);
    m_lexCmbBx = new QComboBox(this);
    m_lexCmbBx->setMinimumWidth(SpellButtonWidth);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(m_misspeltWordLbl);
    left->addWidget(m_misspeltWordEdt);
    left->addSpacing(4);
    left->addWidget(replacementLbl);
    left->addWidget(m_rplcWithEdt);
    left->addWidget(m_suggestLstBx, 1);
    m_misspeltWordEdt->setMinimumWidth(SpellFieldWidth);
    m_suggestLstBx->setMinimumSize(SpellFieldWidth, SpellListHeight);

    // The buttons start level with the word's field.
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btChange], 0, 0);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btChangeAll], 0, 1);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btIgnore], 1, 0);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btIgnoreAll], 1, 1);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btAddWord], 2, 0, 1, 2);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btAddReplacement], 3, 0, 1, 2);
    grid->addWidget(m_lexCmbBx, 4, 0);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btEditDictionary], 4, 1);
    grid->addWidget(m_buttons[TSpellcheckFormCore::btCancel], 5, 0, 1, 2);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    // The spacing is the word label's height plus the left column's spacing: a 16-pixel label with
    // spacing 3 pushes the grid down 19 pixels.
    right->addSpacing(m_misspeltWordLbl->sizeHint().height() + left->spacing());
    right->addLayout(grid);
    right->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(SpellFormMargin, SpellFormMargin, SpellFormMargin, SpellFormMargin);
    // The gap between the two columns is twice the margin: 12 pixels.
    row->setSpacing(2 * SpellFormMargin);
    row->addLayout(left, 1);
    row->addLayout(right);

    // textEdited fires only for the user's edits, so SetTextW in ShowReplacement does not loop
    // back here. The core cuts the text to MaxTextLength, and the hints are redrawn because they
    // quote the replacement.
    connect(m_rplcWithEdt, &QLineEdit::textEdited, this, [this] {
        m_core.SetReplacement(m_rplcWithEdt->GetTextW());
        ShowHints();
    });
    // A row the user picks copies its suggestion into the replacement. A row set by ShowList
    // (m_updating) is ignored, and so is a cleared current row (-1).
    connect(m_suggestLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_updating || row < 0)
            return;
        m_core.ChooseSuggestion(row);
        ShowReplacement();
    });
    connect(m_suggestLstBx, &QListWidget::itemDoubleClicked, this,
            [this] { ButtonClick(TSpellcheckFormCore::btChange); });
    // The chosen index becomes the core's dictionary, and the hints are redrawn because the add
    // hints exist only while a dictionary is chosen.
    connect(m_lexCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_updating)
            return;
        m_core.Dictionary = index;
        ShowHints();
    });

    // ShowList selects the core's row under the guard before ShowReplacement fills the field;
    // ShowDictionaries fills the combo and ends by drawing the hints.
    ShowList();
    ShowReplacement();
    ShowDictionaries();
    // The list shows a few suggestions; the window grows it when made taller.
    resize(QSize(sizeHint().width(), minimumSizeHint().height()).expandedTo(QSize(364, 176)));
}

// Passes true for every close other than mrOk and leaves the mapping to sdReplace, sdLeave or
// sdCancel to the core's Result.
int32_t TSpellcheckForm::Answer() const
{
    return m_core.Result(ModalResult() != mrOk);
}

void TSpellcheckForm::showEvent(QShowEvent* event)
{
    TFormEx::showEvent(event);
    // Centred over the main window, its bottom on the main window's bottom (above a
    // visible status bar).
    if (const QWidget* main = MainFormWidget(); main && main->isVisible()) {
        const QRect frame = main->frameGeometry();
        int bottom = main->geometry().bottom();
        // Each visible child of class TStatusBar lifts the target bottom by its height.
        for (const QWidget* child : main->findChildren<QWidget*>())
            if (child->isVisible() && qstrcmp(child->metaObject()->className(), "TStatusBar") == 0)
                bottom -= child->height();
        // The +1 puts the frame's last row exactly on bottom: with bottom 700 and a 200-pixel
        // frame the top is 501, and the last row is 501 + 200 - 1 = 700.
        move(frame.center().x() - frameGeometry().width() / 2,
             bottom - frameGeometry().height() + 1);
    }
    // Focus and full selection let the user type over the proposed replacement at once.
    m_rplcWithEdt->setFocus();
    m_rplcWithEdt->selectAll();
}

bool TSpellcheckForm::eventFilter(QObject* watched, QEvent* event)
{
    // Both event types are handled: accepting ShortcutOverride keeps a shortcut from taking the
    // key, so it still arrives here as a KeyPress.
    if (watched == m_rplcWithEdt &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int32_t virtualKey = VirtualKeyOf(key->key());
        // The keypad flag is dropped so keypad arrows and paging keys count as the plain ones.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Only unmodified steering keys while the list has real suggestions. Any other key, or any
        // key on a placeholder list, goes on to the field's normal handling, e.g. Home moving the
        // cursor.
        if (virtualKey != 0 && modifiers == Qt::NoModifier && m_core.ListEnabled) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            // Rows per page are the viewport height over one row's height, with the row height at
            // least 1 against division by zero. An 80-pixel viewport with 16-pixel rows gives a
            // page of 5.
            const int rowHeight = std::max(1, m_suggestLstBx->sizeHintForRow(0));
            // On a move, the list, the field and the selection are redrawn and the key is eaten.
            // If SteerList declines, the key falls through to the base filter.
            if (m_core.SteerList(virtualKey, m_suggestLstBx->viewport()->height() / rowHeight)) {
                ShowList();
                ShowReplacement();
                m_rplcWithEdt->selectAll();
                return true;
            }
        }
    }
    return TFormEx::eventFilter(watched, event);
}

// Click may create a user dictionary (EnsureDictionary rebuilds the names), so the count is
// compared before and after to know when to rebuild the combo. FocusReplacement is a one-shot
// request from the core and is cleared once honoured.
void TSpellcheckForm::ButtonClick(int32_t tag)
{
    const size_t dictionaries = m_core.Dictionaries.size();
    const TSpellcheckFormCore::TOutcome outcome = m_core.Click(tag);
    if (m_core.Dictionaries.size() != dictionaries)
        ShowDictionaries();
    if (m_core.FocusReplacement) {
        m_core.FocusReplacement = false;
        m_rplcWithEdt->setFocus();
    }
    if (outcome == TSpellcheckFormCore::ocStay)
        return;
    // Finish runs only on closing outcomes, before the modal result is set; ocCloseCancel and any
    // other closing value give mrCancel.
    m_core.Finish();
    if (outcome == TSpellcheckFormCore::ocCloseOk)
        SetModalResult(mrOk);
    else
        SetModalResult(mrCancel);
    CloseWithModalResult();
}

// The guard keeps the currentRowChanged this causes from choosing a suggestion. A disabled list
// shows no current row, and a Selected of -1 (no suggestion equals the replacement) leaves nothing
// highlighted.
void TSpellcheckForm::ShowList()
{
    m_updating = true;
    m_suggestLstBx->setCurrentRow(m_core.ListEnabled ? m_core.Selected : -1);
    if (m_core.Selected < 0)
        m_suggestLstBx->clearSelection();
    m_updating = false;
}

void TSpellcheckForm::ShowReplacement()
{
    m_rplcWithEdt->SetTextW(m_core.Replacement);
    ShowHints();
}

// clear() and addItem emit currentIndexChanged, which the guard keeps from overwriting the core's
// Dictionary, e.g. with the -1 of an empty combo. Both the combo and Edit follow
// DictionariesEnabled().
void TSpellcheckForm::ShowDictionaries()
{
    m_updating = true;
    m_lexCmbBx->clear();
    for (const std::string& name : m_core.Dictionaries)
        m_lexCmbBx->addItem(QString::fromStdString(name));
    m_lexCmbBx->setCurrentIndex(m_core.Dictionary);
    m_lexCmbBx->setEnabled(m_core.DictionariesEnabled());
    m_buttons[TSpellcheckFormCore::btEditDictionary]->setEnabled(m_core.DictionariesEnabled());
    m_updating = false;
    ShowHints();
}

// The AddWord and AddReplacement hints come back empty without a chosen dictionary, and
// AddReplacement also when the replacement is empty. Setting them then clears those tooltips.
void TSpellcheckForm::ShowHints()
{
    const TSpellcheckFormCore::THints hints = m_core.Hints();
    m_buttons[TSpellcheckFormCore::btChange]->setToolTip(HintText(hints.Change));
    m_buttons[TSpellcheckFormCore::btChangeAll]->setToolTip(HintText(hints.ChangeAll));
    m_buttons[TSpellcheckFormCore::btIgnore]->setToolTip(HintText(hints.Ignore));
    m_buttons[TSpellcheckFormCore::btIgnoreAll]->setToolTip(HintText(hints.IgnoreAll));
    m_buttons[TSpellcheckFormCore::btAddWord]->setToolTip(HintText(hints.AddWord));
    m_buttons[TSpellcheckFormCore::btAddReplacement]->setToolTip(HintText(hints.AddReplacement));
}

TAdjustWordCaseFrm::TAdjustWordCaseFrm(const TWordCaseQuestion& question, QWidget* owner)
    : TStdDlgForm(owner)
{
    setWindowTitle(QStringLiteral("Add Word To Dictionary"));
    auto* intro = new QLabel(
        QStringLiteral(
            "You are about to add a word containing capital letters to the current user "
            "dictionary. It is important to add this word with proper capitalization. "
            "Otherwise, Pelorind might not be able to detect wrongly capitalized forms of this "
            "word nor suggest proper replacements in the future. Please select one of the "
            "following options, then click OK:"),
        this);
    intro->setWordWrap(true);
    const std::array<const char*, 3> captions {
        "This word can be written entirely in &lower case, and three capitalization patterns "
        "are possible for this word:",
        "The &first letter of this word is always in upper case, and only two capitalization "
        "patterns are possible for this word:",
        "This word is always written entirely in &upper case:"
    };
    // Entry i is the pattern text for choice i: all three forms, then capitalized and upper, then
    // upper alone, one per line.
    const std::array<QString, 3> patterns {
        Wide(question.Lower) + QLatin1Char('\n') + Wide(question.Capitalized) +
            QLatin1Char('\n') + Wide(question.Upper),
        Wide(question.Capitalized) + QLatin1Char('\n') + Wide(question.Upper),
        Wide(question.Upper)
    };
    QFont patternFont(QStringLiteral("Arial"));
    patternFont.setBold(true);
    const TDlgButtons& row = DlgButtons();
    auto* column = new QVBoxLayout(this);
    // The bottom margin leaves room below the column for the dialog's button row.
    column->setContentsMargins(8, 8, 8, row.BottomMargin + row.ButtonHeight + 8);
    column->addWidget(intro);
    for (size_t i = 0; i < captions.size(); ++i) {
        m_radBtns[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        // Filters on both button and label let eventFilter handle double-clicks on either and
        // presses on the label.
        m_radBtns[i]->installEventFilter(this);
        m_patternLbls[i] = new QLabel(patterns[i], this);
        m_patternLbls[i]->setFont(patternFont);
        m_patternLbls[i]->setAlignment(Qt::AlignHCenter);
        m_patternLbls[i]->setTextFormat(Qt::PlainText);
        m_patternLbls[i]->installEventFilter(this);
        column->addSpacing(4);
        column->addWidget(m_radBtns[i]);
        column->addWidget(m_patternLbls[i]);
    }
    column->addStretch(1);
    // An out-of-range choice is clamped: 5 checks the upper-case option (2) and -1 the lower-case
    // one (0).
    const int32_t choice = std::clamp(question.Choice, 0, 2);
    m_radBtns[static_cast<size_t>(choice)]->setChecked(true);
    m_radBtns[static_cast<size_t>(choice)]->setFocus();
    // The form is at least the fixed size and grows to its size hint, then is centred in the work
    // area.
    resize(QSize(CaseFormWidth, CaseFormHeight).expandedTo(sizeHint()));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

// Returns the index of the first checked radio button, or wcCapitalized if none is checked.
int32_t TAdjustWordCaseFrm::Choice() const
{
    for (size_t i = 0; i < m_radBtns.size(); ++i)
        if (m_radBtns[i]->isChecked())
            return static_cast<int32_t>(i);
    return TWordCaseQuestion::wcCapitalized;
}

// A double-click on an option's button or label checks it and presses OK, ending the dialog. A
// single press on a label acts like clicking its button. Everything else goes to the base filter.
bool TAdjustWordCaseFrm::eventFilter(QObject* watched, QEvent* event)
{
    for (size_t i = 0; i < m_radBtns.size(); ++i) {
        if (watched != m_radBtns[i] && watched != m_patternLbls[i])
            continue;
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_radBtns[i]->setChecked(true);
            if (QPushButton* ok = DlgButtons().RowButtons()[bkOk])
                ok->click();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress && watched == m_patternLbls[i]) {
            m_radBtns[i]->setChecked(true);
            m_radBtns[i]->setFocus();
            return true;
        }
    }
    return TStdDlgForm::eventFilter(watched, event);
}

// The caller's replacement string is written only when the answer is sdReplace; otherwise it is
// left as it was.
int32_t RunSpellcheckForm(TSpellcheckManager& manager, const TSpellcheckDialogRequest& request,
                          std::u16string& replacement)
{
    TSpellcheckForm form(manager, request, MainFormWidget());
    form.exec();
    const int32_t answer = form.Answer();
    if (answer == sdReplace)
        replacement = form.Core().Replacement;
    return answer;
}

bool RunAdjustWordCase(TWordCaseQuestion& question)
{
    // question.Choice is changed only when the form closes with OK.
    TAdjustWordCaseFrm form(question);
    if (form.exec() != mrOk)
        return false;
    question.Choice = form.Choice();
    return true;
}

bool RunDictionaryEditor(TDictionaryWordsEdit& edit)
{
    TStrLstEditOptions options;
    options.Caption = edit.Caption;
    options.Label = edit.Label;
    // The initial word is handed over through StringListEditorInitialText before the editor runs;
    // the result is EditStringList's.
    StringListEditorInitialText() = edit.InitialWord;
    return EditStringList(edit.Words, std::move(options));
}
