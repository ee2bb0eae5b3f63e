/*
 * Builds the three hyphenation dialogs with Qt widgets and connects them to the core classes. The
 * options dialog edits a language's flags, zone and hyphen limit. The customize dialog edits that
 * language's user word list. The manual dialog lets the user choose one break in a word. The
 * options and manual dialogs both open the customize dialog directly on the hyph manager's
 * per-language data; ShowHyphenationOptions snapshots that data first, so Cancel restores it. The
 * customize form passes each widget event to TCustomizeHyphCore and then repaints from it, with
 * m_updating muting the signals its own repaint raises. Two file-level variables keep the manual
 * dialog's position between showings.
 */
#include "dialogs/HyphenationDialogs.h"

#include "controls/DlgButtons.h"
#include "controls/EditW.h"
#include "controls/FloatingForm.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/WorkArea.h"
#include "dialogs/HyphenationBox.h"
#include "dialogs/OpenFileDialog.h"
#include "dialogs/SaveFileDialog.h"
#include "foundation/CodePages.h"
#include "foundation/MessageDialog.h"
#include "foundation/OptionalMessages.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Units.h"
#include "language/HyphManager.h"
#include "language/HyphenateWord.h"
#include "language/LanguageDialogServices.h"
#include "model/LangManager.h"
#include "platform/Files.h"

#include <system_error>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicOptions = 37510;
constexpr int32_t HelpTopicCustomize = 37500;
constexpr int32_t HelpTopicManual = 37520;
// Passed both to look up the optional message text and as its id for MessageDialogOptional.
constexpr int32_t ManualAutomaticMessage = 28;

constexpr int Margin = 10;
constexpr int NumberEditWidth = 70;
constexpr int SideButtonWidth = 100;
constexpr int ListWidth = 220;
constexpr int ListHeight = 160;
// The manual dialog's spacing: label to word, word to note, note to buttons.
constexpr int ManualGap = 10;
constexpr int ManualButtonGap = 20;
constexpr int ButtonGap = 6;
// The manual dialog first stands this much of the main window's height above the status bar.
constexpr double ManualFirstRaise = 0.15;

// Where the manual dialog stood when it closed last; unset until it first closed.
constexpr int32_t Unplaced = INT32_MIN;
// The bottom edge is kept rather than the top, so the dialog's bottom stays put when a different
// word or a hidden note changes its height.
int32_t g_manualLeft = Unplaced;
int32_t g_manualBottom = Unplaced;

QString CaptionFor(const char* format, int32_t language)
{
    // Fills the one "%s" of the caption with the language's name.
    return QString::fromStdString(
        FormatMessageText(format, { GetLangManager().GetLanguageName(language) }));
}

// The user's words are 8-bit text in the language's code page.
int32_t CodePageOf(int32_t language)
{
    const int32_t codePage = GetLanguageCodePage(language);
    // A language without a code page of its own (0) falls back to the default one.
    return codePage != 0 ? codePage : GetDefaultCodePage();
}

QString Shown(const std::string& text, int32_t codePage)
{
    // Converts between the stored 8-bit text and what the widgets show, both ways through the same
    // code page.
    return QString::fromStdU16String(AnsiToWide(text, codePage));
}

std::string Stored(const QString& text, int32_t codePage)
{
    return WideToAnsi(text.toStdU16String(), codePage);
}

QPushButton* SideButton(const char* caption, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    // Without auto-default, a side button that has focus does not become the one Enter presses.
    button->setAutoDefault(false);
    button->setMinimumWidth(SideButtonWidth);
    return button;
}

} // namespace

// --- Options -------------------------------------------------------------------------------

THyphOptForm::THyphOptForm(const THyphenationOptions& options, int32_t language, QWidget* owner)
    : TValidatedDlgForm(owner), m_options(options), m_language(language)
{
    // Builds the options dialog from the options and language passed in; Options() later merges
    // the controls back into a copy of those options.
    setWindowTitle(CaptionFor("Hyphenation: %s", language));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicOptions);
    const THyphOptionsView view = HyphOptionsViewOf(options);

    m_autoChkBx = new QCheckBox(QStringLiteral("&Automatically hyphenate document"), this);
    m_autoChkBx->setChecked(view.Automatic);
    m_capsChkBx = new QCheckBox(QStringLiteral("Hyphenate words in &CAPS"), this);
    m_capsChkBx->setChecked(view.Capitals);
    m_customizeBtn = SideButton("C&ustomize...", this);
    m_manualBtn = SideButton("&Manual...", this);

    m_hyphZoneUpDnEdt = new TUpDownEdit(this);
    m_hyphZoneUpDnEdt->SetNrOfDigitsAfterSeparator(2);
    const std::string_view suffix = GetUnitSuffix();
    m_hyphZoneUpDnEdt->SetTailString(
        QString::fromUtf8(suffix.data(), static_cast<qsizetype>(suffix.size())));
    m_hyphZoneUpDnEdt->SetMin(view.ZoneMin);
    m_hyphZoneUpDnEdt->SetMax(view.ZoneMax);
    // A zone stored outside the range still shows; OK asks for a valid one.
    m_hyphZoneUpDnEdt->SetRangeCheck(false);
    m_hyphZoneUpDnEdt->SetValue(view.Zone);
    // Range checking is back on for everything the user enters after the stored value.
    m_hyphZoneUpDnEdt->SetRangeCheck(true);
    m_hyphZoneUpDnEdt->setFixedWidth(NumberEditWidth);
    auto* zoneLbl = new QLabel(QStringLiteral("Hyphenation &zone:"), this);
    zoneLbl->setBuddy(m_hyphZoneUpDnEdt);

    m_consecHyphLimitUpDnEdt = new TUpDownEdit(this);
    m_consecHyphLimitUpDnEdt->SetNrOfDigitsAfterSeparator(0);
    m_consecHyphLimitUpDnEdt->SetIncrement(1);
    m_consecHyphLimitUpDnEdt->SetMin(0);
    m_consecHyphLimitUpDnEdt->SetMax(MaxConsecutiveHyphens);
    // The parse and format hooks make the box show and accept "No limit" for 0.
    m_consecHyphLimitUpDnEdt->SetOnParseText(ParseNoLimit);
    m_consecHyphLimitUpDnEdt->SetOnFormatValue(FormatNoLimit);
    m_consecHyphLimitUpDnEdt->SetRangeCheck(false);
    m_consecHyphLimitUpDnEdt->SetValue(view.Limit);
    m_consecHyphLimitUpDnEdt->SetRangeCheck(true);
    m_consecHyphLimitUpDnEdt->setFixedWidth(NumberEditWidth);
    // A typed 0 is shown as what it means.
    connect(m_consecHyphLimitUpDnEdt, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != QStringLiteral("0"))
            return;
        // The edit may not have read the typed text yet.
        m_consecHyphLimitUpDnEdt->ReadValue();
        m_consecHyphLimitUpDnEdt->Redisplay();
    });
    auto* limitLbl = new QLabel(QStringLiteral("&Limit consecutive hyphens to:"), this);
    limitLbl->setBuddy(m_consecHyphLimitUpDnEdt);

    auto* grid = new QGridLayout;
    grid->addWidget(m_autoChkBx, 0, 0, 1, 3);
    grid->addWidget(m_capsChkBx, 1, 0, 1, 3);
    grid->addWidget(zoneLbl, 2, 0);
    grid->addWidget(m_hyphZoneUpDnEdt, 2, 1);
    grid->addWidget(limitLbl, 3, 0);
    grid->addWidget(m_consecHyphLimitUpDnEdt, 3, 1);
    // Column 2 reserves room for the spin buttons of the up-down edits.
    grid->setColumnMinimumWidth(2, SpinButtonRoom(*m_hyphZoneUpDnEdt));
    grid->setColumnStretch(3, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_customizeBtn);
    side->addWidget(m_manualBtn);
    side->addStretch();
    auto* body = new QHBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room below the layout for the dialog button row, whose size comes
    // from DlgButtons.
    body->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + Margin);
    body->addLayout(grid, 1);
    body->addSpacing(Margin);
    body->addLayout(side);

    // Registered edits are the ones Manager().ValidateAll() checks before a button acts.
    Manager().RegisterEdit(m_hyphZoneUpDnEdt);
    Manager().RegisterEdit(m_consecHyphLimitUpDnEdt);
    connect(m_customizeBtn, &QPushButton::clicked, this, &THyphOptForm::CustomizeBtnClick);
    connect(m_manualBtn, &QPushButton::clicked, this, &THyphOptForm::ManualBtnClick);
    resize(sizeHint());
}

THyphenationOptions THyphOptForm::Options() const
{
    THyphOptionsView view;
    view.Automatic = m_autoChkBx->isChecked();
    view.Capitals = m_capsChkBx->isChecked();
    view.Zone = m_hyphZoneUpDnEdt->Value();
    view.Limit = m_consecHyphLimitUpDnEdt->Value();
    // Starts from the options the dialog was opened with, so fields the dialog does not show are
    // returned unchanged.
    THyphenationOptions options = m_options;
    ApplyHyphOptionsView(view, options);
    return options;
}

void THyphOptForm::CustomizeBtnClick()
{
    // Both side buttons first need valid entries in the edits.
    if (!Manager().ValidateAll())
        return;
    TLangHyphData& data = GetHyphManager().GetLangData(m_language);
    // The customize dialog writes into the manager's live data; only a true result marks it
    // modified.
    if (ShowCustomizeHyphenation(data.UserKeys, data.UserForms, m_language, {}, this))
        data.Modified = true;
}

void THyphOptForm::ManualBtnClick()
{
    if (!Manager().ValidateAll())
        return;
    if (m_autoChkBx->isChecked()) {
        // Manual hyphenation with automatic hyphenation on needs a confirmation; anything but Yes
        // leaves the dialog open and the box checked.
        if (MessageDialogOptional(OptionalMessage(ManualAutomaticMessage).Text, mtConfirm,
                                  ManualAutomaticMessage) != mrYes)
            return;
        m_autoChkBx->setChecked(false);
    }
    // mrYes tells ShowHyphenationOptions that the user wants manual hyphenation, with the options
    // kept as OK keeps them.
    SetModalResult(mrYes);
    CloseWithModalResult();
}

int32_t ShowHyphenationOptions(THyphenationOptions& options, int32_t language, QWidget* owner)
{
    TLangHyphData& data = GetHyphManager().GetLangData(language);
    // Copies taken before the dialog opens, since "Customize..." changes the data in place.
    const std::vector<std::string> keys = data.UserKeys;
    const std::vector<std::string> forms = data.UserForms;
    const bool modified = data.Modified;
    THyphOptForm form(options, language, owner);
    // OK and Manual both return the dialog's options; any other result leaves the caller's options
    // untouched.
    switch (form.exec()) {
    case mrOk:
        options = form.Options();
        return TLanguageDialogServices::hrOk;
    case mrYes:
        options = form.Options();
        return TLanguageDialogServices::hrManual;
    default:
        // Cancel also takes back what "Customize..." changed.
        data.UserKeys = keys;
        data.UserForms = forms;
        data.Modified = modified;
        return TLanguageDialogServices::hrCancel;
    }
}

// --- Customize -----------------------------------------------------------------------------

TCustomizeHyphForm::TCustomizeHyphForm(const std::vector<std::string>& keys,
                                       const std::vector<std::string>& forms, int32_t language,
                                       const std::string& initialPattern, QWidget* owner)
    : TFormEx(owner), m_core(keys, forms), m_codePage(CodePageOf(language))
{
    setWindowTitle(CaptionFor("Customize Hyphenation: %s", language));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicCustomize);

    auto* explanation = new QLabel(
        QStringLiteral("Use this dialog to create custom lists of hyphenation patterns for "
                       "specific words. The custom patterns found in the current list will "
                       "substitute for the default patterns normally used or suggested by "
                       "Automatic Hyphenation."),
        this);
    explanation->setWordWrap(true);
    m_patternEdt = new TEditW(this);
    const QString hint = QStringLiteral("Examples: com-bi-na-tion, draught.");
    m_patternEdt->setToolTip(hint);
    auto* patternLbl = new QLabel(QStringLiteral("Hyphenation &pattern:"), this);
    patternLbl->setBuddy(m_patternEdt);
    patternLbl->setToolTip(hint);
    m_addBtn = SideButton("&Add", this);
    // Enter in the edit triggers Add, the only default button.
    m_addBtn->setDefault(true);
    m_patternLstBx = new QListWidget(this);
    m_patternLstBx->setSelectionMode(QAbstractItemView::SingleSelection);
    m_patternLstBx->setMinimumSize(ListWidth, ListHeight);
    m_delBtn = SideButton("&Delete", this);
    m_loadBtn = SideButton("&Load from File...", this);
    m_saveBtn = SideButton("&Save to File...", this);
    m_okBtn = SideButton("OK", this);
    m_cancelBtn = SideButton("Cancel", this);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Margin, Margin, Margin, Margin);
    grid->addWidget(explanation, 0, 0, 1, 2);
    grid->addWidget(patternLbl, 1, 0);
    grid->addWidget(m_patternEdt, 2, 0);
    grid->addWidget(m_addBtn, 2, 1);
    // The list spans rows 3 to 7 beside Delete, Load, Save, the stretch row and the closing
    // buttons.
    grid->addWidget(m_patternLstBx, 3, 0, 5, 1);
    grid->addWidget(m_delBtn, 3, 1);
    grid->addWidget(m_loadBtn, 4, 1);
    grid->addWidget(m_saveBtn, 5, 1);
    grid->setRowStretch(6, 1);
    auto* closing = new QVBoxLayout;
    closing->addWidget(m_okBtn);
    closing->addWidget(m_cancelBtn);
    grid->addLayout(closing, 7, 1, Qt::AlignBottom);
    grid->setColumnStretch(0, 1);

    // textChanged also fires for setText calls made by ShowText; m_updating makes the handler
    // ignore them.
    connect(m_patternEdt, &QLineEdit::textChanged, this, &TCustomizeHyphForm::PatternEdtChange);
    connect(m_addBtn, &QPushButton::clicked, this, &TCustomizeHyphForm::AddBtnClick);
    // Both list signals reach the same handler; currentRowChanged also fires when ShowCore sets
    // the row, and m_updating filters that out.
    connect(m_patternLstBx, &QListWidget::currentRowChanged, this,
            &TCustomizeHyphForm::PatternLstBxClick);
    // A click on the entry already selected takes it into the edit too.
    connect(m_patternLstBx, &QListWidget::itemClicked, this,
            &TCustomizeHyphForm::PatternLstBxClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TCustomizeHyphForm::DelBtnClick);
    connect(m_loadBtn, &QPushButton::clicked, this, &TCustomizeHyphForm::LoadBtnClick);
    connect(m_saveBtn, &QPushButton::clicked, this, &TCustomizeHyphForm::SaveBtnClick);
    connect(m_okBtn, &QPushButton::clicked, this, &TCustomizeHyphForm::OKBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TCustomizeHyphForm::reject);

    // The initial pattern goes through the core first, so the first repaint already shows the
    // matching entry and button state.
    m_core.SetText(initialPattern);
    ShowText();
    ShowCore(true);
    resize(sizeHint());
}

void TCustomizeHyphForm::ShowText()
{
    m_updating = true;
    // The guard clears the flag on every way out of the method.
    TScopeGuard done([this] { m_updating = false; });
    m_patternEdt->setText(Shown(m_core.Text(), m_codePage));
}

void TCustomizeHyphForm::ShowCore(bool listChanged)
{
    m_updating = true;
    TScopeGuard done([this] { m_updating = false; });
    if (listChanged) {
        m_patternLstBx->clear();
        for (const std::string& form : m_core.Forms())
            m_patternLstBx->addItem(Shown(form, m_codePage));
    }
    // A selection of -1 leaves no row current.
    m_patternLstBx->setCurrentRow(m_core.Selected());
    // After a click in the list the view must not jump; any other change scrolls the selected
    // entry into view.
    if (m_core.Selected() >= 0 && !m_core.FromListClick())
        m_patternLstBx->scrollToItem(m_patternLstBx->item(m_core.Selected()));
    m_addBtn->setEnabled(m_core.AddEnabled());
    m_addBtn->setText(QString::fromUtf8(m_core.AddCaption()));
    m_delBtn->setEnabled(m_core.DeleteEnabled());
}

void TCustomizeHyphForm::PatternEdtChange()
{
    if (m_updating)
        return;
    // The core works on the code page bytes, not on the widget's text.
    m_core.SetText(Stored(m_patternEdt->text(), m_codePage));
    ShowCore(false);
}

void TCustomizeHyphForm::AddBtnClick()
{
    // Add acts only when the core offers it.
    if (!m_core.AddEnabled())
        return;
    m_core.Add();
    ShowCore(true);
}

void TCustomizeHyphForm::PatternLstBxClick()
{
    if (m_updating)
        return;
    // currentRow() is -1 when no row is current; ClickEntry ignores that.
    m_core.ClickEntry(m_patternLstBx->currentRow());
    ShowText();
    // The entries are unchanged, so the list is not rebuilt.
    ShowCore(false);
}

void TCustomizeHyphForm::DelBtnClick()
{
    // Delete puts the next entry into the edit, so the edit is redrawn before the list.
    m_core.Delete();
    ShowText();
    ShowCore(true);
}

bool TCustomizeHyphForm::LoadFromFile(const std::string& fileName)
{
    try {
        // The read and split run before Load, so a failed read leaves the list as it was.
        m_core.Load(SplitPatternLines(ReadWholeFile(fileName)));
    } catch (const std::system_error&) {
        ShowError(FormatMessageText("Cannot open file \"%s\".", { fileName }));
        return false;
    }
    ShowText();
    ShowCore(true);
    return true;
}

bool TCustomizeHyphForm::SaveToFile(const std::string& fileName)
{
    try {
        // Saves the forms as they are shown, one per line.
        WriteFileAtomically(fileName, JoinPatternLines(m_core.Forms()));
    } catch (const std::system_error&) {
        ShowError(FormatMessageText("Cannot create file \"%s\".", { fileName }));
        return false;
    }
    return true;
}

void TCustomizeHyphForm::LoadBtnClick()
{
    TExOpenDialog dialog(this);
    dialog.Title = "Load Hyphenation Patterns";
    dialog.Filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";
    dialog.DefaultExt = "txt";
    // Loading starts in the documents folder, as saving does.
    dialog.InitialDir = GetDocumentsFolder();
    dialog.ShowPreview = false;
    if (dialog.Execute())
        LoadFromFile(dialog.FileName);
}

void TCustomizeHyphForm::SaveBtnClick()
{
    // The program's own folder is no place for the user's files (and not writable when
    // installed): the proposal stands in the documents folder.
    const std::string folder = GetDocumentsFolder();
    TExSaveDialog dialog(this);
    dialog.Title = "Save Hyphenation Patterns";
    dialog.Filter = "Text Files (*.txt)|*.txt";
    dialog.DefaultExt = "txt";
    dialog.InitialDir = folder;
    // The proposal is a full path to the first numbered name not yet taken there.
    dialog.FileName = ProposedPatternFileName(folder);
    dialog.ShowPreview = false;
    if (dialog.Execute())
        SaveToFile(dialog.FileName);
}

void TCustomizeHyphForm::OKBtnClick()
{
    // A pattern still waiting to be added asks for confirmation; any answer but Yes keeps the
    // dialog open.
    if (m_core.AddEnabled() &&
        MessageDialog(FormatMessageText("Are you sure that you want to close this dialog without "
                                        "adding the \"%s\" pattern?",
                                        { m_core.Pattern() }),
                      mtConfirm, ButtonSet({ mbYes, mbNo })) != mrYes)
        return;
    SetModalResult(mrOk);
    CloseWithModalResult();
}

bool ShowCustomizeHyphenation(std::vector<std::string>& keys, std::vector<std::string>& forms,
                              int32_t language, const std::string& initialPattern, QWidget* owner)
{
    // The caller's lists change only when the dialog closes with OK, and then both are replaced
    // together.
    TCustomizeHyphForm form(keys, forms, language, initialPattern, owner);
    if (form.exec() != mrOk)
        return false;
    keys = form.Core().Keys();
    forms = form.Core().Forms();
    return true;
}

// --- Manual --------------------------------------------------------------------------------

TManualHyphForm::TManualHyphForm(const std::string& word, int32_t language,
                                 const std::vector<int32_t>& breaks, int32_t rightLimit,
                                 int32_t leftLimit, QWidget* owner)
    : TFormEx(owner), m_word(word), m_language(language)
{
    setWindowTitle(CaptionFor("Manual Hyphenation: %s", language));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicManual);

    m_lbl1 = new QLabel(QStringLiteral("Click where you want to insert a hyphen:"), this);
    m_hyphBox = new THyphenationBox(this);
    m_hyphBox->SetWord(Shown(word, CodePageOf(language)), breaks, rightLimit, leftLimit);
    m_lbl2 =
        new QLabel(QStringLiteral("The red lines show hyphenation suggested by Pelorind."), this);
    // The note about suggested breaks shows only when there are some.
    m_lbl2->setVisible(!breaks.empty());
    m_yesBtn = SideButton("&Hyphenate", this);
    m_noBtn = SideButton("Do&n't Hyphenate", this);
    m_customizeBtn = SideButton("C&ustomize...", this);
    m_cancelBtn = SideButton("Cancel", this);

    auto* boxRow = new QHBoxLayout;
    boxRow->addStretch();
    boxRow->addWidget(m_hyphBox);
    boxRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ButtonGap);
    buttons->addStretch();
    for (QPushButton* button : { m_yesBtn, m_noBtn, m_customizeBtn, m_cancelBtn })
        buttons->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Margin, Margin, Margin, Margin);
    column->setSpacing(0);
    column->addWidget(m_lbl1);
    column->addSpacing(ManualGap);
    column->addLayout(boxRow);
    // The note's gap goes with it when it is hidden.
    m_lbl2->setContentsMargins(0, ManualGap, 0, 0);
    column->addWidget(m_lbl2);
    column->addSpacing(ManualButtonGap);
    column->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_yesBtn, &QPushButton::clicked, this, [this] { Close(mrYes); });
    connect(m_noBtn, &QPushButton::clicked, this, [this] { Close(mrNo); });
    connect(m_customizeBtn, &QPushButton::clicked, this, &TManualHyphForm::CustomizeBtnClick);
    connect(m_cancelBtn, &QPushButton::clicked, this, &TManualHyphForm::reject);
    // The handler is installed before the first ChooseSuggested call, which picks the initial
    // break.
    m_hyphBox->OnBreakChanged = [this](int32_t chosen) { BreakChanged(chosen); };
    m_hyphBox->ChooseSuggested();
}

void TManualHyphForm::BreakChanged(int32_t chosen)
{
    // Hyphenate is enabled and default only while a break is chosen; otherwise Enter means Don't
    // Hyphenate.
    const bool breaking = chosen != THyphBoxCore::NoBreak;
    m_yesBtn->setEnabled(breaking);
    m_yesBtn->setDefault(breaking);
    m_noBtn->setDefault(!breaking);
}

void TManualHyphForm::Close(int32_t result)
{
    SetModalResult(result);
    CloseWithModalResult();
}

void TManualHyphForm::CustomizeBtnClick()
{
    const int32_t codePage = CodePageOf(m_language);
    // Lowers through QString, so letters outside ASCII are lowered too before PatternOfBreaks
    // builds the initial pattern.
    const std::string lower = Stored(Shown(m_word, codePage).toLower(), codePage);
    TLangHyphData& data = GetHyphManager().GetLangData(m_language);
    if (!ShowCustomizeHyphenation(data.UserKeys, data.UserForms, m_language,
                                  PatternOfBreaks(lower, m_hyphBox->Core().Breaks()), this))
        return;
    data.Modified = true;
    std::vector<int32_t> breaks;
    // Hyphenates the word again with the updated user words; the new suggestions replace the old
    // ones, and the choice starts again from them.
    HyphenateWord(data, m_word, breaks);
    m_hyphBox->SetBreaks(std::move(breaks));
    m_hyphBox->ChooseSuggested();
    m_lbl2->setVisible(!m_hyphBox->Core().Breaks().empty());
}

void TManualHyphForm::Place()
{
    adjustSize();
    // With no remembered place, the dialog goes above the status bar and is then raised by a share
    // of the main window's height.
    if (g_manualLeft == Unplaced || g_manualBottom == Unplaced) {
        PlaceAboveStatusBar(*this, 1);
        if (const QWidget* mainForm = MainFormWidget())
            move(x(), y() - static_cast<int>(mainForm->height() * ManualFirstRaise));
        return;
    }
    // The top is derived from the remembered bottom and the dialog's current frame height.
    move(g_manualLeft, g_manualBottom - frameGeometry().height());
}

void TManualHyphForm::RememberPlace() const
{
    const QRect frame = frameGeometry();
    g_manualLeft = frame.left();
    // top plus height is used rather than QRect::bottom(), which is one less, so Place restores
    // the same top for an unchanged height.
    g_manualBottom = frame.top() + frame.height();
}

bool ShowManualHyphenation(const std::string& word, int32_t language,
                           const std::vector<int32_t>& breaks, int32_t rightLimit,
                           int32_t leftLimit, int32_t& chosen, QWidget* owner)
{
    TManualHyphForm form(word, language, breaks, rightLimit, leftLimit, owner);
    // The place is set before the dialog shows and remembered after it closes, whatever the
    // result.
    form.Place();
    const int32_t result = form.exec();
    form.RememberPlace();
    switch (result) {
    case mrYes:
        // Only Hyphenate reports the box's choice; Don't Hyphenate reports NoBreak, and Cancel
        // returns false without setting chosen.
        chosen = form.HyphBox()->Core().Chosen();
        return true;
    case mrNo:
        chosen = THyphBoxCore::NoBreak;
        return true;
    default:
        return false;
    }
}
