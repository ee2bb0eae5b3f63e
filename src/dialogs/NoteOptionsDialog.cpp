/*
 * Implements the Footnote & Endnote dialog and EditNoteOptions, which runs it. The form edits its
 * own copies of the footnote and endnote settings, and m_kind picks which copy Selected edits.
 * Fill pushes that copy into the widgets while m_filling is set. Each change handler writes its
 * value back and calls Fill again, so dependent controls such as the start box style and the
 * numbering list stay in step. A dialog button click validates the start number and records the
 * result. EditNoteOptions then copies the settings, kind, mark formats, scope and custom mark back
 * to the caller unless the dialog was cancelled.
 */
#include "dialogs/NoteOptionsDialog.h"

#include "commands/FieldDialogServices.h"
#include "commands/FormattingDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "controls/WorkArea.h"
#include "dialogs/ConvertNotesDialog.h"
#include "dialogs/FontFormatCore.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/EngineUtils.h"
#include "model/Notes.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicNoteOptions = 37600;
constexpr int32_t HelpTopicMarkFormat = 14000;
// The Font dialog's flag for a format whose fields may all stay unset.
constexpr uint8_t PartialCharFormatFlag = 1;
constexpr int32_t NoteFormMargin = 10;
constexpr int32_t NoteFormWidth = 390;
constexpr int32_t NoteFormRowGap = 14;
constexpr int32_t NoteStartEditWidth = 80;
// The number list and the start box use a font that shows every number format alike.
constexpr const char* NoteNumberFont = "Arial";

// The scope last chosen, for the next time the dialog opens.
int32_t& RememberedNoteScope()
{
    // The static variable outlives each dialog, so the last scope chosen is offered again when the
    // dialog next opens in the same run.
    static int32_t scope = NoApplyToScope;
    return scope;
}

QString NoteText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TFootnoteFrm::TFootnoteFrm(TDoc* doc, int32_t mode, const TNoteSettings& footnotes,
                           const TNoteSettings& endnotes, uint8_t kind,
                           const std::array<TCharFormat, 2>& markFormats, QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc), m_mode(mode), m_footnotes(footnotes), m_endnotes(endnotes),
      m_kind(kind == NoteKindEndnote ? NoteKindEndnote : NoteKindFootnote),
      m_markFormats(markFormats)
{
    setWindowTitle(QStringLiteral("Footnote & Endnote"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicNoteOptions);

    // The form can run without a document: the selection then counts as outside the main text and
    // no notes are assumed.
    const bool inMainText = doc && SelectionInMainText(*doc);
    const TDocumentNotes notes = doc ? FindDocumentNotes(*doc) : TDocumentNotes {};
    m_controls = NoteDialogControls(mode, inMainText, notes.Footnotes || notes.Endnotes);

    // Without Insert, Apply comes first and is the default button.
    TDlgButtons& row = DlgButtons();
    row.ButtonIndexes = m_controls.InsertVisible ? "012" : "21";
    row.Rebuild();
    // InsertBtn returns null when Insert is hidden, so its caption and state are only set when it
    // exists.
    if (QPushButton* insert = InsertBtn()) {
        insert->setText(QStringLiteral("&Insert"));
        insert->setEnabled(m_controls.InsertEnabled);
    }
    if (QPushButton* apply = ApplyBtn()) {
        apply->setText(NoteText(m_controls.ApplyCaption));
        apply->setDefault(m_controls.ApplyIsDefault);
    }

    const QFont numberFont(QString::fromLatin1(NoteNumberFont), font().pointSize());

    auto* location = new QGroupBox(QStringLiteral("Location"), this);
    m_footRadBtn = new QRadioButton(QStringLiteral("&Footnotes:"), location);
    m_endRadBtn = new QRadioButton(QStringLiteral("&Endnotes:"), location);
    m_footLocatCmbBx = new QComboBox(location);
    m_endLocatCmbBx = new QComboBox(location);
    // The items are added in the order of NotePlacementChoices, so a combo index is the index that
    // PlacementChanged looks up.
    for (const TNoteChoice& choice : NotePlacementChoices(NoteKindFootnote))
        m_footLocatCmbBx->addItem(NoteText(choice.Text));
    for (const TNoteChoice& choice : NotePlacementChoices(NoteKindEndnote))
        m_endLocatCmbBx->addItem(NoteText(choice.Text));
    auto* locationGrid = new QGridLayout(location);
    locationGrid->addWidget(m_footRadBtn, 0, 0);
    locationGrid->addWidget(m_footLocatCmbBx, 0, 1);
    locationGrid->addWidget(m_endRadBtn, 1, 0);
    locationGrid->addWidget(m_endLocatCmbBx, 1, 1);
    locationGrid->setColumnStretch(1, 1);

    auto* format = new QGroupBox(QStringLiteral("Format"), this);
    m_numFmtCmbBx = new QComboBox(format);
    m_numFmtCmbBx->setFont(numberFont);
    // Combo index i stands for NoteNumberFormats[i]; NumberFormatChanged and Fill rely on this
    // matching order.
    for (const int32_t numberFormat : NoteNumberFormats)
        m_numFmtCmbBx->addItem(QString::fromStdU16String(NoteNumberFormatSample(numberFormat)));
    m_customMarkEdtW = new QLineEdit(format);
    m_symbolBtn = new QPushButton(QStringLiteral("&Symbol..."), format);
    m_startAtUpDnEdt = new TUpDownEdit(format);
    m_startAtUpDnEdt->setFont(numberFont);
    m_startAtUpDnEdt->SetNrOfDigitsAfterSeparator(0);
    m_startAtUpDnEdt->SetMin(MinNoteStartNumber);
    m_startAtUpDnEdt->SetMax(MaxNoteStartNumber);
    m_startAtUpDnEdt->SetIncrement(1);
    m_startAtUpDnEdt->setFixedWidth(NoteStartEditWidth);
    m_fontBtn = new QPushButton(QStringLiteral("F&ont..."), format);
    m_fontBtn->setEnabled(GetFormattingDialogServices().HasFontFormatDialog());
    m_numberingCmbBx = new QComboBox(format);

    auto* formatGrid = new QGridLayout(format);
    int row0 = 0;
    // The lambda captures row0 by reference, so each call fills the next grid row and returns the
    // label in case the caller needs to hide it later.
    auto addLabelled = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, format);
        label->setBuddy(field);
        formatGrid->addWidget(label, row0, 0);
        if (extra) {
            auto* line = new QHBoxLayout;
            line->addWidget(field);
            line->addWidget(extra);
            formatGrid->addLayout(line, row0, 1);
        } else {
            formatGrid->addWidget(field, row0, 1);
        }
        ++row0;
        return label;
    };
    addLabelled(QStringLiteral("Number for&mat:"), m_numFmtCmbBx);
    QLabel* markLbl = addLabelled(QStringLiteral("&Custom mark:"), m_customMarkEdtW, m_symbolBtn);
    {
        // The start row is built by hand rather than with the lambda, so that spacing for the spin
        // button and the Font button fit on the same line.
        auto* label = new QLabel(QStringLiteral("S&tart at:"), format);
        label->setBuddy(m_startAtUpDnEdt);
        formatGrid->addWidget(label, row0, 0);
        auto* line = new QHBoxLayout;
        line->addWidget(m_startAtUpDnEdt);
        // The spin button sits right of the box on the group itself.
        line->addSpacing(m_startAtUpDnEdt->SpinButton()->sizeHint().width() + 6);
        line->addStretch();
        line->addWidget(m_fontBtn);
        formatGrid->addLayout(line, row0, 1);
        ++row0;
    }
    addLabelled(QStringLiteral("&Numbering:"), m_numberingCmbBx);
    formatGrid->setColumnStretch(1, 1);

    m_applyCmbBx = new QComboBox(this);
    auto* applyLbl = new QLabel(QStringLiteral("Appl&y changes to:"), this);
    applyLbl->setBuddy(m_applyCmbBx);
    m_convertBtn = new QPushButton(QStringLiteral("Con&vert..."), this);
    auto* scopeLine = new QHBoxLayout;
    scopeLine->addWidget(applyLbl);
    scopeLine->addWidget(m_applyCmbBx, 1);

    auto* column = new QVBoxLayout(this);
    // As in the other forms, the bottom margin leaves room for the dialog's button row.
    column->setContentsMargins(NoteFormMargin, NoteFormMargin, NoteFormMargin,
                               row.BottomMargin + row.ButtonHeight + NoteFormRowGap);
    column->addWidget(location);
    column->addWidget(format);
    column->addLayout(scopeLine);
    auto* convertLine = new QHBoxLayout;
    convertLine->addWidget(m_convertBtn);
    convertLine->addStretch();
    column->addLayout(convertLine);
    column->addStretch();

    // Hidden controls leave no gap: the layout moves the ones below up.
    markLbl->setVisible(m_controls.CustomMarkVisible);
    m_customMarkEdtW->setVisible(m_controls.CustomMarkVisible);
    m_symbolBtn->setVisible(m_controls.CustomMarkVisible);
    m_customMarkEdtW->setEnabled(m_controls.CustomMarkEnabled);
    m_symbolBtn->setEnabled(m_controls.CustomMarkEnabled &&
                            GetFieldDialogServices().HasSymbolPicker());
    applyLbl->setVisible(m_controls.ScopeVisible);
    m_applyCmbBx->setVisible(m_controls.ScopeVisible);
    m_convertBtn->setVisible(m_controls.ConvertVisible);
    m_convertBtn->setEnabled(m_controls.ConvertEnabled);

    if (m_controls.ScopeVisible) {
        // With a document, the remembered scope is checked against the scopes available now and
        // replaced if needed; without one, whole document is the only entry offered.
        int32_t chosen = RememberedNoteScope();
        if (doc) {
            ListNoteScopes(*doc, m_scopes, chosen);
        } else {
            m_scopes.clear();
            AddScopeListEntry(m_scopes, atWholeDocument);
            chosen = atWholeDocument;
        }
        for (const TScopeListEntry& entry : m_scopes) {
            m_applyCmbBx->addItem(QString::fromStdString(entry.Name));
            if (entry.Code == chosen)
                m_applyCmbBx->setCurrentIndex(m_applyCmbBx->count() - 1);
        }
    }

    // Fill runs before the signals are connected, so setting up the widgets triggers no handler.
    Fill();

    connect(m_footLocatCmbBx, &QComboBox::currentIndexChanged, this,
            [this](int index) { PlacementChanged(NoteKindFootnote, index); });
    connect(m_endLocatCmbBx, &QComboBox::currentIndexChanged, this,
            [this](int index) { PlacementChanged(NoteKindEndnote, index); });
    connect(m_numFmtCmbBx, &QComboBox::currentIndexChanged, this,
            &TFootnoteFrm::NumberFormatChanged);
    connect(m_startAtUpDnEdt, &QLineEdit::textChanged, this, &TFootnoteFrm::StartEdited);
    connect(m_numberingCmbBx, &QComboBox::currentIndexChanged, this,
            &TFootnoteFrm::NumberingChanged);
    connect(m_footRadBtn, &QRadioButton::clicked, this, &TFootnoteFrm::KindClicked);
    connect(m_endRadBtn, &QRadioButton::clicked, this, &TFootnoteFrm::KindClicked);
    connect(m_customMarkEdtW, &QLineEdit::textEdited, this, &TFootnoteFrm::CustomMarkEdited);
    connect(m_symbolBtn, &QPushButton::clicked, this, &TFootnoteFrm::SymbolBtnClick);
    connect(m_convertBtn, &QPushButton::clicked, this, &TFootnoteFrm::ConvertBtnClick);
    connect(m_fontBtn, &QPushButton::clicked, this, &TFootnoteFrm::FontBtnClick);
    // A double-click on a kind inserts a note of that kind.
    m_footRadBtn->installEventFilter(this);
    m_endRadBtn->installEventFilter(this);

    // The dialog is at least 390 pixels wide, then centred on the work area.
    resize(std::max(NoteFormWidth, sizeHint().width()), sizeHint().height());
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

QPushButton* TFootnoteFrm::InsertBtn() const
{
    // In this button row the OK slot serves as Insert.
    return m_controls.InsertVisible ? DlgButtons().RowButtons()[bkOk] : nullptr;
}

QPushButton* TFootnoteFrm::ApplyBtn() const
{
    return DlgButtons().RowButtons()[bkApply];
}

QPushButton* TFootnoteFrm::CancelBtn() const
{
    return DlgButtons().RowButtons()[bkCancel];
}

int32_t TFootnoteFrm::Scope() const
{
    const int index = m_applyCmbBx->currentIndex();
    // When the scope list is hidden or has no valid selection, the scope falls back to whole
    // document.
    if (index < 0 || index >= static_cast<int>(m_scopes.size()))
        return atWholeDocument;
    return m_scopes[static_cast<size_t>(index)].Code;
}

void TFootnoteFrm::Fill()
{
    // Setting indexes and text below emits change signals. The handlers check m_filling and
    // return, which prevents them from calling Fill again while it is still running.
    m_filling = true;
    const TNoteSettings& record = Selected();
    const bool footnote = m_kind == NoteKindFootnote;
    m_footRadBtn->setChecked(footnote);
    m_endRadBtn->setChecked(!footnote);
    // Both placements are shown at all times, but only the selected kind's combo box can be
    // changed.
    m_footLocatCmbBx->setCurrentIndex(NotePlacementIndex(NoteKindFootnote, m_footnotes.Position));
    m_endLocatCmbBx->setCurrentIndex(NotePlacementIndex(NoteKindEndnote, m_endnotes.Position));
    m_footLocatCmbBx->setEnabled(footnote);
    m_endLocatCmbBx->setEnabled(!footnote);
    m_numFmtCmbBx->setCurrentIndex(NoteNumberFormatIndex(record.NumberFormat));

    const int32_t style = NoteStartNumberStyle(record.NumberFormat);
    // When the style changes, the old text is cleared so that it is not read in the new style.
    if (m_startAtUpDnEdt->NumberStyle() != style) {
        m_startAtUpDnEdt->SetNumberStyle(style);
        m_startAtUpDnEdt->clear();
    }
    const int32_t start = std::clamp(record.StartNumber, MinNoteStartNumber, MaxNoteStartNumber);
    // The text is rewritten only when it does not already read as the start number. For example, a
    // record start of 5 with the box showing "5" leaves the user's text alone.
    if (ReadNoteStartNumber(m_startAtUpDnEdt->text().toStdU16String(), record.NumberFormat) !=
        start) {
        m_startAtUpDnEdt->setText(
            QString::fromStdU16String(NoteStartNumberText(start, record.NumberFormat)));
    }
    m_startAtUpDnEdt->ReadValue();

    // The numbering list is rebuilt on each Fill because endnotes offer two choices and footnotes
    // three.
    m_numberingCmbBx->clear();
    for (const std::string_view text : NoteNumberingChoices(m_kind))
        m_numberingCmbBx->addItem(NoteText(text));
    // An endnote record with the page restart mode gives -1, which leaves no numbering item
    // selected.
    m_numberingCmbBx->setCurrentIndex(NoteNumberingIndex(m_kind, record.Restart));
    m_filling = false;
}

void TFootnoteFrm::PlacementChanged(uint8_t kind, int32_t index)
{
    if (m_filling)
        return;
    const std::vector<TNoteChoice> choices = NotePlacementChoices(kind);
    if (index < 0 || index >= static_cast<int32_t>(choices.size()))
        return;
    (kind == NoteKindEndnote ? m_endnotes : m_footnotes).Position =
        choices[static_cast<size_t>(index)].Value;
    Fill();
}

void TFootnoteFrm::NumberFormatChanged(int32_t index)
{
    if (m_filling || index < 0 || index >= static_cast<int32_t>(NoteNumberFormats.size()))
        return;
    Selected().NumberFormat = NoteNumberFormats[static_cast<size_t>(index)];
    Fill();
}

void TFootnoteFrm::StartEdited()
{
    if (m_filling)
        return;
    TNoteSettings& record = Selected();
    // No Fill here, since rewriting the box while typing would disturb the edit. Unreadable text
    // leaves the record as it was until the OK check.
    if (const std::optional<int32_t> start =
            ReadNoteStartNumber(m_startAtUpDnEdt->text().toStdU16String(), record.NumberFormat))
        record.StartNumber = *start;
}

void TFootnoteFrm::NumberingChanged(int32_t index)
{
    if (m_filling || index < 0)
        return;
    TNoteSettings& record = Selected();
    // Only the low byte, the restart mode, is replaced and the higher bits are kept; for example,
    // 0x0100 with index 1 becomes 0x0101.
    record.Restart = (record.Restart & ~0xFF) | index;
    Fill();
}

void TFootnoteFrm::KindClicked()
{
    if (m_filling)
        return;
    // The clicked button's checked state decides the kind, then Fill shows that kind's record.
    m_kind = m_endRadBtn->isChecked() ? NoteKindEndnote : NoteKindFootnote;
    Fill();
}

void TFootnoteFrm::CustomMarkEdited(const QString& text)
{
    // Typed text is a mark in the text's own font: the symbol choice is forgotten.
    m_mark.BySymbol = false;
    // textEdited fires only on user edits, not on the setText in SymbolBtnClick, so choosing a
    // symbol does not clear the symbol choice.
    m_mark.SymbolFont.clear();
    m_mark.Text = text.toStdU16String();
    m_customMarkEdtW->setFont(QFont());
}

void TFootnoteFrm::SymbolBtnClick()
{
    TFieldDialogServices& dialogs = GetFieldDialogServices();
    if (!dialogs.HasSymbolPicker())
        return;
    TInternalOptions& internal = GetOptions().Internal;
    std::string fontName = internal.NoteCustomMarkFont;
    // The remembered code is validated before it is passed to the picker and again on return, so
    // only codes within 32..65535 are stored and used.
    int32_t code = ValidCustomMarkSymbol(internal.NoteCustomMarkSymbol);
    if (!dialogs.PickSymbol(fontName, code))
        return;
    code = ValidCustomMarkSymbol(code);
    internal.NoteCustomMarkFont = fontName;
    internal.NoteCustomMarkSymbol = code;
    m_mark.BySymbol = true;
    m_mark.SymbolFont = fontName;
    m_mark.SymbolCode = code;
    // The mark text is the symbol's single UTF-16 character, shown in the symbol's font.
    m_mark.Text = std::u16string(1, static_cast<char16_t>(code));
    m_customMarkEdtW->setFont(QFont(QString::fromStdString(fontName), font().pointSize()));
    m_customMarkEdtW->setText(QString::fromStdU16String(m_mark.Text));
}

void TFootnoteFrm::ConvertBtnClick()
{
    if (!m_doc || !RunConvertNotesDialog(*m_doc, this))
        return;
    // Once notes have been converted, Cancel no longer leaves the document as it was, so the
    // button is renamed Close.
    if (QPushButton* cancel = CancelBtn())
        cancel->setText(QStringLiteral("Close"));
}

void TFootnoteFrm::FontBtnClick()
{
    TFormattingDialogServices& dialogs = GetFormattingDialogServices();
    if (!dialogs.HasFontFormatDialog())
        return;
    // Unset fields leave the marks' own values as they are.
    TCharFormat edited = m_markFormats[m_kind == NoteKindEndnote ? 1 : 0];
    // The Font dialog's sample is the first mark the notes will show, not the usual text.
    const TNoteSettings& record = Selected();
    // The scope object lives until the function returns, so the Font dialog's sample uses the
    // start mark for as long as the dialog is open.
    const TFontPreviewTextScope preview(
        NoteStartNumberText(record.StartNumber, record.NumberFormat));
    if (dialogs.ShowFontFormatDialog(edited, PartialCharFormatFlag, HelpTopicMarkFormat))
        m_markFormats[m_kind == NoteKindEndnote ? 1 : 0] = edited;
}

bool TFootnoteFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == m_footRadBtn || watched == m_endRadBtn)) {
        QPushButton* insert = InsertBtn();
        if (insert && insert->isEnabled()) {
            // Clicking the radio button first switches the kind through KindClicked; the
            // double-click is then consumed so that nothing else handles it.
            static_cast<QRadioButton*>(watched)->click();
            insert->click();
            return true;
        }
    }
    return TStdDlgForm::eventFilter(watched, event);
}

void TFootnoteFrm::DlgButtonClick(QObject* sender)
{
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    const uint8_t clicked = DlgButtons().LastClicked();
    // Cancel records its result without checking the start box.
    if (clicked == bkCancel) {
        m_result = TFieldDialogServices::NoteDialogCancel;
        return;
    }
    TNoteSettings& record = Selected();
    const std::optional<int32_t> start =
        ReadNoteStartNumber(m_startAtUpDnEdt->text().toStdU16String(), record.NumberFormat);
    // An unreadable or out-of-range start number resets the modal result and reports the box, and
    // no result is recorded.
    if (!start) {
        SetModalResult(0);
        m_startAtUpDnEdt->ReportInvalid();
        return;
    }
    record.StartNumber = *start;
    m_result = clicked == bkApply ? TFieldDialogServices::NoteDialogApply
                                  : TFieldDialogServices::NoteDialogInsert;
    // The scope is remembered only on Apply or Insert, and only when the scope list is shown.
    if (m_controls.ScopeVisible)
        RememberedNoteScope() = Scope();
}

int32_t EditNoteOptions(int32_t mode, TNoteSettings& footnotes, TNoteSettings& endnotes,
                        TInsertNote_Options& options, int32_t& scope)
{
    TFootnoteFrm form(GetActiveDoc(), mode, footnotes, endnotes, options.Kind,
                      options.MarkFormats);
    form.exec();
    const int32_t result = form.Result();
    // On Cancel, the settings, options and scope passed in are left as they were.
    if (result == TFieldDialogServices::NoteDialogCancel)
        return result;
    footnotes = form.Footnotes();
    endnotes = form.Endnotes();
    options.Kind = form.Kind();
    options.MarkFormats = form.MarkFormats();
    // Control Board mode hides the scope and the custom mark, so neither is written back. In other
    // modes, an untouched mark leaves empty text, which numbers the note automatically.
    if (mode != NoteDialogModeControlBoard) {
        scope = form.Scope();
        StoreCustomMark(form.CustomMark(), options);
    }
    return result;
}
