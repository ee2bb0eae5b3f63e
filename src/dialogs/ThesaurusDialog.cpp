/*
 * Shows a TThesaurusChoice in a modal Qt form and offers it to the program through
 * TThesaurusWindowServices. User actions on the two lists and the edit go to the choice first.
 * ShowChoice then copies the choice back into the widgets under m_updating, so the list signals
 * raised by those updates are ignored. The OK button, relabelled Replace, is enabled only while
 * CanReplace holds, and on OK the service hands the choice's replacement back.
 */
#include "dialogs/ThesaurusDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

constexpr int32_t HelpTopicThesaurus = 880;
constexpr int32_t ThesaurusFormMargin = 8;
constexpr int32_t ThesaurusFormGap = 4;
// The lists' size in average characters and rows.
constexpr int32_t ThesaurusListColumns = 26;
constexpr int32_t ThesaurusListRows = 12;

QString ThesaurusText(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

class TProgramThesaurusWindow final : public TThesaurusWindowServices
{
public:
    bool HasThesaurusWindow() const override { return true; }
    bool ShowThesaurusWindow(const std::u16string& word,
                             const std::vector<TThesaurusMeaning>& meanings,
                             std::u16string& replacement) override
    {
        // The caller's replacement is written only when the form ends with OK.
        TThesaurusForm form(TThesaurusChoice(word, meanings));
        if (form.exec() != mrOk)
            return false;
        replacement = form.Choice().Replacement();
        return true;
    }
};

} // namespace

TThesaurusForm::TThesaurusForm(TThesaurusChoice choice, QWidget* owner)
    : TStdDlgForm(owner), m_choice(std::move(choice))
{
    setWindowTitle(QStringLiteral("Thesaurus"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicThesaurus);

    m_headingLbl = new QLabel(this);
    // Plain text keeps the looked-up word from being read as rich text.
    m_headingLbl->setTextFormat(Qt::PlainText);
    m_meaningsLstBx = new QListWidget(this);
    m_meaningsLstBx->setSelectionMode(QAbstractItemView::SingleSelection);
    m_synonymsLstBx = new QListWidget(this);
    m_synonymsLstBx->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* synonymsLbl = new QLabel(QStringLiteral("&Synonyms:"), this);
    synonymsLbl->setBuddy(m_synonymsLstBx);
    m_headingLbl->setBuddy(m_meaningsLstBx);
    m_replacementEdt = new QLineEdit(this);
    // The edit uses the same limit that SetReplacement cuts typed text to.
    m_replacementEdt->setMaxLength(static_cast<int>(TThesaurusProvider::MaxResultLength));
    auto* replacementLbl = new QLabel(QStringLiteral("Replace &with:"), this);
    replacementLbl->setBuddy(m_replacementEdt);

    TDlgButtons& row = DlgButtons();
    // The row may lack an OK button, so every use of it here checks for null.
    if (QPushButton* ok = row.RowButtons()[bkOk])
        ok->setText(QStringLiteral("&Replace"));

    auto* grid = new QGridLayout(this);
    // The bottom margin leaves room for the dialog button row.
    grid->setContentsMargins(ThesaurusFormMargin, ThesaurusFormMargin, ThesaurusFormMargin,
                             row.BottomMargin + row.ButtonHeight + ThesaurusFormMargin);
    grid->setHorizontalSpacing(ThesaurusFormMargin);
    grid->setVerticalSpacing(ThesaurusFormGap);
    grid->addWidget(m_headingLbl, 0, 0);
    grid->addWidget(synonymsLbl, 0, 1);
    grid->addWidget(m_meaningsLstBx, 1, 0);
    grid->addWidget(m_synonymsLstBx, 1, 1);
    grid->addWidget(replacementLbl, 2, 0, 1, 2);
    grid->addWidget(m_replacementEdt, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    const QSize listSize(fontMetrics().averageCharWidth() * ThesaurusListColumns,
                         fontMetrics().height() * ThesaurusListRows);
    m_meaningsLstBx->setMinimumSize(listSize);
    m_synonymsLstBx->setMinimumSize(listSize);

    // Meanings are listed once; only the synonyms list changes with the selection.
    for (const TThesaurusMeaning& meaning : m_choice.Meanings())
        m_meaningsLstBx->addItem(ThesaurusText(meaning.Description));
    ShowChoice();

    connect(m_meaningsLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
        // m_updating is set while ShowChoice moves the current rows and refills the synonyms;
        // without this check, the clearing would select synonym -1.
        if (m_updating)
            return;
        m_choice.SelectMeaning(row);
        ShowChoice();
    });
    connect(m_synonymsLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_updating)
            return;
        m_choice.SelectSynonym(row);
        ShowChoice();
    });
    // A double click on a synonym replaces the word with it.
    connect(m_synonymsLstBx, &QListWidget::itemDoubleClicked, this, [this] {
        // The click happens only while Replace is enabled, so a double click cannot put in blank
        // text.
        if (QPushButton* ok = DlgButtons().RowButtons()[bkOk]; ok && ok->isEnabled())
            ok->click();
    });
    // textEdited comes from typing, not from setText in ShowChoice. ShowChoice is not called here,
    // so the edit keeps its text and cursor as typed.
    connect(m_replacementEdt, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_choice.SetReplacement(text.toStdU16String());
        if (QPushButton* ok = DlgButtons().RowButtons()[bkOk])
            ok->setEnabled(m_choice.CanReplace());
    });

    resize(sizeHint());
    const QRect workArea = GetWorkArea();
    // Centred on the work area rather than on an owner.
    move(workArea.center() - QPoint(width() / 2, height() / 2));
    (m_choice.Meanings().empty() ? static_cast<QWidget*>(m_replacementEdt) : m_synonymsLstBx)
        ->setFocus();
}

void TThesaurusForm::FillSynonyms()
{
    m_synonymsLstBx->clear();
    for (const std::u16string& synonym : m_choice.Synonyms())
        m_synonymsLstBx->addItem(ThesaurusText(synonym));
}

void TThesaurusForm::ShowChoice()
{
    m_updating = true;
    m_headingLbl->setText(ThesaurusText(m_choice.HeadingText()));
    // The synonyms are refilled only when the meaning changes, so picking a synonym does not
    // rebuild the list it was picked from.
    if (m_shownMeaning != m_choice.SelectedMeaning()) {
        m_shownMeaning = m_choice.SelectedMeaning();
        FillSynonyms();
    }
    m_meaningsLstBx->setCurrentRow(m_choice.SelectedMeaning());
    m_synonymsLstBx->setCurrentRow(m_choice.SelectedSynonym());
    // Writes the choice's replacement into the edit, so picking a meaning or synonym replaces any
    // typed text.
    m_replacementEdt->setText(ThesaurusText(m_choice.Replacement()));
    if (QPushButton* ok = DlgButtons().RowButtons()[bkOk])
        ok->setEnabled(m_choice.CanReplace());
    m_updating = false;
}

TThesaurusWindowServices& ThesaurusWindow()
{
    // One instance, built on the first call and kept for the rest of the process.
    static TProgramThesaurusWindow window;
    return window;
}
