/*
 * Builds and runs the language chooser. The constructor fills a single-selection list from the
 * language manager's recent and known languages through LanguageChoices. Each item carries its
 * language id and separator flag for the item delegate. The current language is selected and
 * centred, and the form is sized for about 16 rows above the button row. Clicking OK copies the
 * selected id into m_chosen and adds it to the history; ChooseLanguage runs the form modally and
 * lets LanguageChoiceReported decide whether the id is written back.
 */
#include "dialogs/LanguageChooser.h"

#include "controls/DlgButtons.h"
#include "controls/LanguageItemDelegate.h"
#include "controls/WorkArea.h"
#include "dialogs/ListChoosersCore.h"
#include "model/LangManager.h"

#include <algorithm>

#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Pixel spacing around the list; the bottom margin adds it to the button row's height.
constexpr int32_t LangFormMargin = 8;
constexpr int32_t LangListWidth = 260;
// Rows the initial height is made for; the list's minimum height is half of them.
constexpr int32_t LangListRows = 16;
constexpr int LangItemPadding = 6;

} // namespace

// m_chosen starts as the given language, so ChosenLanguage returns it unchanged until OK is
// clicked.
TChooseLangForm::TChooseLangForm(int32_t languageId, uint8_t flags, const std::string& caption,
                                 int32_t helpTopic, QWidget* owner)
    : TStdDlgForm(owner), m_chosen(languageId)
{
    setWindowTitle(QString::fromStdString(caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(helpTopic);

    m_langLstBx = new QListWidget(this);
    m_langLstBx->setItemDelegate(new TLanguageItemDelegate(m_langLstBx));
    m_langLstBx->setSelectionMode(QAbstractItemView::SingleSelection);

    // Room under the text for the separator lines below the recent languages.
    const QSize itemSize(0, fontMetrics().height() + LangItemPadding);
    // Collects the id of every language the manager names, in its order, as the known part of the
    // choices.
    TLangManager& languages = GetLangManager();
    std::vector<int32_t> known;
    known.reserve(languages.Languages().size());
    for (const TLanguageName& language : languages.Languages())
        known.push_back(language.Id);
    for (const TLanguageChoice& choice :
         LanguageChoices(languages.History(), known, flags, languageId)) {
        auto* item = new QListWidgetItem(
            QString::fromStdString(languages.GetLanguageName(choice.Id)), m_langLstBx);
        item->setData(TLanguageItemDelegate::LanguageIdRole, choice.Id);
        item->setData(TLanguageItemDelegate::SeparatorBelowRole, choice.SeparatorBelow);
        item->setSizeHint(itemSize);
        // Only the first matching item becomes current. A recent language appears again in the
        // full list, and the recent copy near the top wins.
        if (choice.Id == languageId && !m_langLstBx->currentItem())
            m_langLstBx->setCurrentItem(item);
    }
    if (QListWidgetItem* current = m_langLstBx->currentItem())
        m_langLstBx->scrollToItem(current, QAbstractItemView::PositionAtCenter);
    // A double click acts as the OK button.
    connect(m_langLstBx, &QListWidget::itemDoubleClicked, this, [this] {
        if (QPushButton* ok = DlgButtons().RowButtons()[bkOk])
            ok->click();
    });

    const TDlgButtons& row = DlgButtons();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(LangFormMargin, LangFormMargin, LangFormMargin,
                               row.BottomMargin + row.ButtonHeight + LangFormMargin);
    column->addWidget(m_langLstBx);
    // Falls back to the font height when row 0 reports less, as with an empty list.
    const int rowHeight = std::max(m_langLstBx->sizeHintForRow(0), fontMetrics().height());
    m_langLstBx->setMinimumSize(std::max(LangListWidth, fontMetrics().averageCharWidth() * 36),
                                rowHeight * LangListRows / 2);
    resize(std::max(LangListWidth + 2 * LangFormMargin, sizeHint().width()),
           rowHeight * LangListRows + row.ButtonHeight + 3 * LangFormMargin);
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TChooseLangForm::DlgButtonClick(QObject* sender)
{
    // Senders that are not dialog buttons go to the base form's handling.
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    // Buttons other than OK leave m_chosen as it was.
    if (DlgButtons().LastClicked() != bkOk)
        return;
    const QList<QListWidgetItem*> selected = m_langLstBx->selectedItems();
    m_chosen = selected.isEmpty()
                   ? NoLanguageChosen
                   : selected.front()->data(TLanguageItemDelegate::LanguageIdRole).toInt();
    // Only a real choice joins the recent languages; OK with nothing selected stores the sentinel
    // and leaves the history alone.
    if (m_chosen != NoLanguageChosen)
        GetLangManager().AddToHistory(m_chosen);
}

bool ChooseLanguage(int32_t& languageId, uint8_t flags, const std::string& caption,
                    int32_t helpTopic)
{
    TChooseLangForm form(languageId, flags, caption, helpTopic);
    const bool ok = form.exec() == mrOk;
    // Example: with languageId 1031, OK with 1031 selected and flags 0 returns false and leaves
    // languageId untouched; with clAcceptUnchanged it returns true.
    if (!LanguageChoiceReported(ok, languageId, form.ChosenLanguage(), flags))
        return false;
    languageId = form.ChosenLanguage();
    return true;
}
