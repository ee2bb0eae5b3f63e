/*
 * Runs the Field dialog, a two-column form: the left list picks a field kind, and the right column
 * shows only the controls that kind uses. All of it is backed by one TFieldDialogModel and one
 * TFieldChoice. The constructor fills the lists and takes the model's initial choice, loading it
 * from the instructions when existing fields are edited. FieldLstBxClick then shows the kind's
 * controls, and ShowChoice writes the choice into them while m_showing is set, so their own
 * signals are ignored. User edits flow back through ControlChanged into m_choice, and CanConfirm
 * decides whether OK is enabled. On OK, DlgButtonClick turns the choice into new instructions,
 * which EditFieldDialog hands back to the caller.
 */
#include "dialogs/FieldDialog.h"

#include "controls/DlgButtons.h"
#include "foundation/DateTime.h"
#include "model/Doc.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicField = 8050;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t FieldListWidth = 230;
constexpr int32_t RightColumnWidth = 320;
constexpr int32_t DialogHeight = 430;
constexpr int32_t CaseListRows = 5;
// Index of "endnote" in the reference combo box; index 0 is "footnote", in the order BuildControls
// adds them.
constexpr int32_t NoteChoiceEndnote = 1;

// Decodes the bytes as UTF-8; passing the size lets views that are not zero-terminated convert
// correctly.
QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString ToQString(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

// Replaces every item with the texts in order, so row i always shows texts[i].
void FillList(QListWidget& list, const std::vector<std::u16string>& texts)
{
    list.clear();
    for (const std::u16string& text : texts)
        list.addItem(ToQString(text));
}

// Selects the row, or clears the selection (-1) when the row is outside the list, e.g. a choice of
// -1 or a position beyond a shortened list.
void SetRow(QListWidget& list, int32_t row)
{
    list.setCurrentRow(row >= 0 && row < list.count() ? row : -1);
}

// A list no taller than its rows need.
void FitRows(QListWidget& list, int32_t rows)
{
    // Takes the larger of the first row's hint and the font height plus 2. Example: a row height
    // of 18, 5 rows and a frame of 1 give 18*5 + 2 + 2 = 94 pixels.
    const int32_t rowHeight = std::max(list.sizeHintForRow(0), list.fontMetrics().height() + 2);
    list.setFixedHeight(rowHeight * rows + 2 * list.frameWidth() + 2);
}

// The label's mnemonic moves focus to the buddy control.
QLabel* BuddyLabel(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TFieldForm::TFieldForm(TDoc& doc, int32_t code, const std::vector<std::u16string>& instructions,
                       QWidget* owner)
    : TStdDlgForm(owner), m_doc(doc), m_model(doc, Now()), m_instructions(instructions)
{
    setWindowTitle(QStringLiteral("Field"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicField);
    // A new field still gets one empty instruction, so BuildInstructions yields exactly one result
    // and CanConfirm sees a count of 1.
    if (m_instructions.empty())
        m_instructions.emplace_back();

    // The controls must exist before the lists are filled and before FieldLstBxClick shows them.
    BuildControls();
    FillList(*m_styleLstBx, m_model.StyleNames());
    FillList(*m_bookmarkLstBx, m_model.BookmarkNames());
    FillLists();

    // Starts on the kind remembered from the last OK; LoadFields then replaces it with what the
    // edited fields' code and instructions say.
    m_choice = m_model.InitialChoice();
    if (code >= 0 && code != NoFieldKind)
        m_model.LoadFields(m_choice, code, m_instructions);
    // Shows the kind's controls and writes the whole choice into them, which also sets the OK
    // button's state.
    FieldLstBxClick();
    m_fieldLstBx->setFocus();
}

void TFieldForm::BuildControls()
{
    m_fieldLstBx = new QListWidget(this);
    // Rows follow FieldKinds' order, so a row number is a kind index.
    for (const TFieldKindRow& kind : FieldKinds)
        m_fieldLstBx->addItem(ToQString(kind.Name));
    m_fieldLstBx->setFixedWidth(FieldListWidth);
    auto* left = new QVBoxLayout;
    left->addWidget(BuddyLabel("&Fields:", m_fieldLstBx, this));
    left->addWidget(m_fieldLstBx, 1);

    auto* descBox = new QGroupBox(QStringLiteral("Description"), this);
    m_descLbl = new QLabel(descBox);
    m_descLbl->setWordWrap(true);
    m_descLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Four lines are reserved so the description box keeps its height as the kinds change.
    m_descLbl->setMinimumHeight(m_descLbl->fontMetrics().lineSpacing() * 4);
    (new QVBoxLayout(descBox))->addWidget(m_descLbl);

    m_caseLstBx = new QListWidget(this);
    // Row 0 of the case list means no case switch; row n stands for CaseFormatWords[n-1], as
    // CaseWord and LoadFields count.
    for (const std::string_view item : CaseFormatItems)
        m_caseLstBx->addItem(ToQString(item));
    FitRows(*m_caseLstBx, CaseListRows);
    m_caseLbl = new QLabel(QStringLiteral("Formatting"), this);
    m_numFmtLstBx = new QListWidget(this);
    m_numFmtLbl = BuddyLabel("&Number format:", m_numFmtLstBx, this);
    m_dateFmtLstBx = new QListWidget(this);
    m_dateFmtLbl = BuddyLabel("&Date format:", m_dateFmtLstBx, this);
    m_timeFmtLstBx = new QListWidget(this);
    m_timeFmtLbl = BuddyLabel("&Time format:", m_timeFmtLstBx, this);
    m_styleLstBx = new QListWidget(this);
    m_styleLbl = BuddyLabel("&Style:", m_styleLstBx, this);

    m_searchFromGrpBx = new QGroupBox(QStringLiteral("Search the page from"), this);
    m_fromTopRadBtn = new QRadioButton(QStringLiteral("&top"), m_searchFromGrpBx);
    m_fromBottomRadBtn = new QRadioButton(QStringLiteral("&bottom"), m_searchFromGrpBx);
    // Top is checked until ShowChoice writes the choice's FromBottom.
    m_fromTopRadBtn->setChecked(true);
    auto* searchLine = new QHBoxLayout(m_searchFromGrpBx);
    searchLine->addWidget(m_fromTopRadBtn);
    searchLine->addWidget(m_fromBottomRadBtn);
    searchLine->addStretch();

    m_bookmarkLstBx = new QListWidget(this);
    m_bookmarkLbl = BuddyLabel("&Bookmarks:", m_bookmarkLstBx, this);
    m_hyperlinkChkBx = new QCheckBox(QStringLiteral("Insert as &hyperlink"), this);
    m_relPosChkBx = new QCheckBox(QStringLiteral("Display &relative position"), this);
    // Relative position is offered only when no header or footer is being edited.
    m_relPosChkBx->setEnabled(m_model.RelativePositionAllowed());

    m_notePanel = new QWidget(this);
    m_noteRefCmbBx = new QComboBox(m_notePanel);
    m_noteRefCmbBx->addItems({ QStringLiteral("footnote"), QStringLiteral("endnote") });
    m_noteFormattedChkBx = new QCheckBox(QStringLiteral("Insert for&matted"), m_notePanel);
    m_noteHLinkChkBx = new QCheckBox(QStringLiteral("Insert as &hyperlink"), m_notePanel);
    m_footnoteLstBx = new QListWidget(m_notePanel);
    m_endnoteLstBx = new QListWidget(m_notePanel);
    m_noteLbl = new QLabel(m_notePanel);
    auto* noteKindLine = new QHBoxLayout;
    noteKindLine->addWidget(BuddyLabel("&Reference to:", m_noteRefCmbBx, m_notePanel));
    noteKindLine->addWidget(m_noteRefCmbBx, 1);
    auto* noteLayout = new QVBoxLayout(m_notePanel);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    noteLayout->addLayout(noteKindLine);
    noteLayout->addWidget(m_noteFormattedChkBx);
    noteLayout->addWidget(m_noteHLinkChkBx);
    noteLayout->addWidget(m_noteLbl);
    noteLayout->addWidget(m_footnoteLstBx, 1);
    noteLayout->addWidget(m_endnoteLstBx, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(descBox);
    right->addWidget(m_caseLbl);
    right->addWidget(m_caseLstBx);
    // Lists get stretch 1, so they share the leftover height; the other widgets keep their natural
    // size.
    for (QWidget* widget : std::initializer_list<QWidget*> {
             m_numFmtLbl, m_numFmtLstBx, m_dateFmtLbl, m_dateFmtLstBx, m_timeFmtLbl, m_timeFmtLstBx,
             m_styleLbl, m_styleLstBx, m_searchFromGrpBx, m_bookmarkLbl, m_bookmarkLstBx,
             m_hyperlinkChkBx, m_relPosChkBx, m_notePanel })
        right->addWidget(widget, qobject_cast<QListWidget*>(widget) ? 1 : 0);
    right->addStretch(0);
    auto* rightColumn = new QWidget(this);
    rightColumn->setFixedWidth(RightColumnWidth);
    right->setContentsMargins(0, 0, 0, 0);
    rightColumn->setLayout(right);

    auto* columns = new QHBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin leaves room for the standard button row below the two columns.
    columns->setContentsMargins(Margin, Margin, Margin,
                                row.BottomMargin + row.ButtonHeight + RowGap);
    columns->addLayout(left);
    columns->addWidget(rightColumn);

    // A new kind goes through SelectKind, which adjusts the number item, and then the kind's
    // controls are shown. Rows set by ShowChoice and cleared selections (-1) are ignored.
    connect(m_fieldLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing || row < 0)
            return;
        m_model.SelectKind(m_choice, row);
        FieldLstBxClick();
    });
    connect(m_numFmtLstBx, &QListWidget::itemClicked, this, [this] {
        // Marks the number format as the user's own, so SelectKind keeps it instead of resetting
        // it to the default numbering when a page kind is chosen.
        m_choice.NumberPicked = true;
        ControlChanged();
    });
    // Any selection change copies every control back into the choice.
    for (QListWidget* list : { m_caseLstBx, m_numFmtLstBx, m_dateFmtLstBx, m_timeFmtLstBx,
                               m_styleLstBx, m_bookmarkLstBx, m_footnoteLstBx, m_endnoteLstBx })
        connect(list, &QListWidget::currentRowChanged, this, &TFieldForm::ControlChanged);
    // The field list is included, so double-clicking a kind can confirm the dialog too.
    for (QListWidget* list :
         { m_fieldLstBx, m_caseLstBx, m_numFmtLstBx, m_dateFmtLstBx, m_timeFmtLstBx, m_styleLstBx,
           m_bookmarkLstBx, m_footnoteLstBx, m_endnoteLstBx })
        connect(list, &QListWidget::itemDoubleClicked, this, &TFieldForm::ListDoubleClicked);
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*> {
             m_fromBottomRadBtn, m_fromTopRadBtn, m_hyperlinkChkBx, m_relPosChkBx,
             m_noteFormattedChkBx, m_noteHLinkChkBx })
        connect(box, &QAbstractButton::toggled, this, &TFieldForm::ControlChanged);
    // Stores the footnote/endnote switch first, then reshows the form so the matching note list
    // and label appear.
    connect(m_noteRefCmbBx, &QComboBox::currentIndexChanged, this, [this] {
        ControlChanged();
        FieldLstBxClick();
    });
    // Width: both columns plus four margins.
    resize(FieldListWidth + RightColumnWidth + 4 * Margin, DialogHeight);
}

void TFieldForm::FillLists()
{
    std::vector<std::u16string> footnotes;
    // Rows match the model's Footnotes and Endnotes, so a row is a position in those vectors, as
    // ChosenNote expects.
    for (const TNoteListEntry& note : m_model.Footnotes())
        footnotes.push_back(note.Label);
    FillList(*m_footnoteLstBx, footnotes);
    std::vector<std::u16string> endnotes;
    for (const TNoteListEntry& note : m_model.Endnotes())
        endnotes.push_back(note.Label);
    FillList(*m_endnoteLstBx, endnotes);
    // Time samples are filled once; date samples depend on the kind and are refreshed in
    // ShowChoice.
    FillList(*m_timeFmtLstBx, m_model.TimeSamples());
}

void TFieldForm::FieldLstBxClick()
{
    const TFieldKindControls controls = FieldKindControls(m_choice.Kind);
    m_descLbl->setText(ToQString(FieldKindDescription(m_choice.Kind)));
    m_caseLbl->setVisible(controls.Case);
    m_caseLstBx->setVisible(controls.Case);
    m_numFmtLbl->setVisible(controls.Number);
    m_numFmtLstBx->setVisible(controls.Number);
    m_dateFmtLbl->setVisible(controls.Date);
    m_dateFmtLstBx->setVisible(controls.Date);
    m_timeFmtLbl->setVisible(controls.Time);
    m_timeFmtLstBx->setVisible(controls.Time);
    m_styleLbl->setVisible(controls.Style);
    m_styleLstBx->setVisible(controls.Style);
    m_searchFromGrpBx->setVisible(controls.SearchFrom);
    m_bookmarkLbl->setVisible(controls.Bookmark);
    m_bookmarkLstBx->setVisible(controls.Bookmark);
    m_hyperlinkChkBx->setVisible(controls.PageRefBoxes);
    m_relPosChkBx->setVisible(controls.PageRefBoxes);
    m_notePanel->setVisible(controls.NotePanel);
    ShowChoice();
}

void TFieldForm::ShowChoice()
{
    // Blocks ControlChanged and the kind handler while rows are set here; it is cleared before
    // UpdateOkButton.
    m_showing = true;
    SetRow(*m_fieldLstBx, m_choice.Kind);
    SetRow(*m_caseLstBx, m_choice.CaseItem);

    // The number list offers the field's own numbering only for page numbers.
    const int32_t numberItems = static_cast<int32_t>(NumberFormatItems.size()) -
                                (OffersDefaultNumbering(m_choice.Kind) ? 0 : 1);
    // The list is rebuilt only when the count changes. For kinds without their own numbering, the
    // last NumberFormatItems entry is left out, e.g. 6 items become 5.
    if (m_numFmtLstBx->count() != numberItems) {
        m_numFmtLstBx->clear();
        for (int32_t i = 0; i < numberItems; ++i)
            m_numFmtLstBx->addItem(ToQString(NumberFormatItems[static_cast<size_t>(i)]));
    }
    SetRow(*m_numFmtLstBx, m_choice.NumberItem);

    // The samples show the date the kind stands for.
    const std::vector<std::u16string> samples = m_model.DateSamples(m_choice.Kind);
    // The list is refilled only on a count change; otherwise the texts are rewritten in place, so
    // the selection survives while the samples follow the kind's date.
    if (m_dateFmtLstBx->count() != static_cast<int>(samples.size()))
        FillList(*m_dateFmtLstBx, samples);
    for (size_t i = 0; i < samples.size(); ++i)
        m_dateFmtLstBx->item(static_cast<int>(i))->setText(ToQString(samples[i]));
    SetRow(*m_dateFmtLstBx, m_choice.DateFormat);
    SetRow(*m_timeFmtLstBx, m_choice.TimeFormat);
    SetRow(*m_styleLstBx, m_choice.Style);
    m_fromBottomRadBtn->setChecked(m_choice.FromBottom);
    m_fromTopRadBtn->setChecked(!m_choice.FromBottom);
    SetRow(*m_bookmarkLstBx, m_choice.Bookmark);
    m_hyperlinkChkBx->setChecked(m_choice.Hyperlink);
    m_relPosChkBx->setChecked(m_choice.RelativePosition);

    m_noteRefCmbBx->setCurrentIndex(m_choice.Endnote ? NoteChoiceEndnote : 0);
    m_noteFormattedChkBx->setChecked(m_choice.NoteFormatted);
    m_noteHLinkChkBx->setChecked(m_choice.NoteHyperlink);
    m_noteLbl->setText(m_choice.Endnote ? QStringLiteral("Select end&note:")
                                        : QStringLiteral("Select foot&note:"));
    // The label's mnemonic always focuses the note list that is visible.
    m_noteLbl->setBuddy(m_choice.Endnote ? m_endnoteLstBx : m_footnoteLstBx);
    m_footnoteLstBx->setVisible(!m_choice.Endnote);
    m_endnoteLstBx->setVisible(m_choice.Endnote);
    SetRow(*m_footnoteLstBx, m_choice.Footnote);
    SetRow(*m_endnoteLstBx, m_choice.EndnoteItem);
    m_showing = false;
    UpdateOkButton();
}

void TFieldForm::ControlChanged()
{
    // Reads every control, hidden ones included, so the choice mirrors the whole form. Hidden
    // controls keep their last values, and InstructionPieces uses only those the kind's row asks
    // for.
    if (m_showing)
        return;
    m_choice.CaseItem = m_caseLstBx->currentRow();
    m_choice.NumberItem = m_numFmtLstBx->currentRow();
    m_choice.DateFormat = m_dateFmtLstBx->currentRow();
    m_choice.TimeFormat = m_timeFmtLstBx->currentRow();
    m_choice.Style = m_styleLstBx->currentRow();
    m_choice.FromBottom = m_fromBottomRadBtn->isChecked();
    m_choice.Bookmark = m_bookmarkLstBx->currentRow();
    m_choice.Hyperlink = m_hyperlinkChkBx->isChecked();
    m_choice.RelativePosition = m_relPosChkBx->isChecked();
    m_choice.Endnote = m_noteRefCmbBx->currentIndex() == NoteChoiceEndnote;
    m_choice.NoteFormatted = m_noteFormattedChkBx->isChecked();
    m_choice.NoteHyperlink = m_noteHLinkChkBx->isChecked();
    m_choice.Footnote = m_footnoteLstBx->currentRow();
    m_choice.EndnoteItem = m_endnoteLstBx->currentRow();
    UpdateOkButton();
}

void TFieldForm::UpdateOkButton()
{
    // When the row has no OK button, nothing is changed.
    if (TDlgButton* ok = DlgButtons().RowButtons()[bkOk])
        ok->setEnabled(m_model.CanConfirm(m_choice, m_instructions.size()));
}

void TFieldForm::ListDoubleClicked()
{
    // The list is passed as the sender; DlgButtonClick treats any sender that is not a row button
    // as a direct confirmation.
    if (m_model.CanConfirm(m_choice, m_instructions.size()))
        DlgButtonClick(sender());
}

int32_t TFieldForm::ChosenCode() const
{
    // The kind is kept within FieldKinds by SelectKind, so the index is in range.
    return FieldKinds[static_cast<size_t>(m_choice.Kind)].Code;
}

void TFieldForm::DlgButtonClick(QObject* sender)
{
    // Row buttons reach here on every click, and only OK goes on; a double-clicked list is no row
    // button and goes on directly.
    const bool rowButton = qobject_cast<TDlgButton*>(sender) != nullptr;
    if (rowButton && DlgButtons().LastClicked() != bkOk)
        return;
    // An unconfirmable choice resets the modal result to 0, so the dialog stays open.
    if (!m_model.CanConfirm(m_choice, m_instructions.size())) {
        SetModalResult(0);
        return;
    }
    // For a note reference with a chosen note, the bookmark on its mark is found or inserted now,
    // which can change the document before the instructions are built.
    std::u16string noteBookmark;
    if (TField* note = m_model.ChosenNote(m_choice);
        note && FieldKindControls(m_choice.Kind).NotePanel)
        noteBookmark = NoteReferenceBookmark(m_doc, *note);
    m_newInstructions = m_model.BuildInstructions(m_choice, m_instructions, noteBookmark);
    // Becomes the starting kind of the next Field dialog.
    RememberedFieldKind() = m_choice.Kind;
    // Only a double-clicked list is handed to the base handler here; a row-button OK is not passed
    // on.
    if (!rowButton)
        TStdDlgForm::DlgButtonClick(sender);
}

bool EditFieldDialog(TDoc& doc, int32_t& fieldType, std::vector<std::u16string>& instructions)
{
    TFieldForm form(doc, fieldType, instructions);
    // The arguments are written back only on OK; otherwise fieldType and instructions are left as
    // they were.
    if (form.exec() != mrOk)
        return false;
    fieldType = form.ChosenCode();
    instructions = form.NewInstructions();
    return true;
}
