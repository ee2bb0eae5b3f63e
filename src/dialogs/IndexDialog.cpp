/*
 * Edits an index field instruction through a modal form with a live preview. The constructor
 * parses the instruction into m_state. SetDataToControls shows that state in the controls and
 * redraws the preview. ControlChange copies back only the field of the control that changed. The
 * manager's two hooks connect these steps. BuildPreview lays out a preview document built from the
 * state's instruction and paints it into the preview image. EditIndexField runs the form and, on
 * OK, replaces the caller's instruction with the one the form builds.
 */
#include "dialogs/IndexDialog.h"

#include "controls/DlgButtons.h"
#include "controls/LanguageItemDelegate.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/ListChoosersCore.h"
#include "dialogs/TocDialog.h"
#include "foundation/ScopeGuard.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/LangManager.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicIndex = 37655;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;
constexpr int32_t PreviewBoxWidth = 300;
constexpr int32_t PreviewBoxHeight = 260;
// The preview page is this much narrower than the image, centred.
constexpr int32_t PreviewPageInset = 20;
constexpr int32_t ColumnsEditWidth = 60;
constexpr int LanguageItemPadding = 6;

} // namespace

TIndexForm::TIndexForm(const std::u16string& instruction, bool columnsAllowed, const TDoc* doc,
                       QWidget* owner)
    : TValidatedDlgForm(owner), m_state(ParseIndexDialogState(instruction, columnsAllowed)), m_doc(doc)
{
    setWindowTitle(QStringLiteral("Index"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicIndex);

    auto* type = new QGroupBox(QStringLiteral("Type:"), this);
    m_indentedBtn = new QRadioButton(QStringLiteral("&indented"), type);
    m_runInBtn = new QRadioButton(QStringLiteral("&run-in"), type);
    auto* typeLine = new QHBoxLayout(type);
    typeLine->addWidget(m_indentedBtn);
    typeLine->addWidget(m_runInBtn);
    typeLine->addStretch();

    m_alignNumChkBx = new QCheckBox(QStringLiteral("Right-&align page numbers"), this);
    m_tabLeaderCmbBx = new QComboBox(this);
    // IndexLeaderItems and IndexLeaderCodes are parallel. Each row keeps its leader code as item
    // data, which ControlChange reads back and IndexLeaderItem maps back to a row.
    for (size_t i = 0; i < IndexLeaderItems.size(); ++i)
        m_tabLeaderCmbBx->addItem(QString::fromLatin1(IndexLeaderItems[i]), IndexLeaderCodes[i]);
    auto* leaderLbl = new QLabel(QStringLiteral("&Tab leader:"), this);
    leaderLbl->setBuddy(m_tabLeaderCmbBx);

    m_colUpDnEdt = new TUpDownEdit(this);
    m_colUpDnEdt->SetNrOfDigitsAfterSeparator(0);
    m_colUpDnEdt->SetMin(0);
    m_colUpDnEdt->SetMax(MaxIndexColumns);
    m_colUpDnEdt->SetIncrement(1);
    // The parse and format hooks map between the edit's text and the value 0, which stands for
    // automatic columns.
    m_colUpDnEdt->SetOnParseText(ParseAutoColumns);
    m_colUpDnEdt->SetOnFormatValue(FormatAutoColumns);
    m_colUpDnEdt->setFixedWidth(ColumnsEditWidth);
    // Without column support the edit stays disabled, and the preview no longer waits for it to be
    // valid.
    m_colUpDnEdt->setEnabled(columnsAllowed);
    auto* colLbl = new QLabel(QStringLiteral("&Columns:"), this);
    colLbl->setBuddy(m_colUpDnEdt);

    m_langCmbBx = new QComboBox(this);
    m_langCmbBx->setItemDelegate(new TLanguageItemDelegate(m_langCmbBx));
    auto* langLbl = new QLabel(QStringLiteral("&Language:"), this);
    langLbl->setBuddy(m_langCmbBx);
    FillLanguages();

    m_hChkBx = new QCheckBox(QStringLiteral("Index &headings"), this);

    QVBoxLayout* previewColumn = MakePreviewColumn(
        this, QSize(PreviewBoxWidth, PreviewBoxHeight), m_previewBox, m_previewImg);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->addWidget(type, 0, 0, 1, 4);
    grid->addWidget(m_alignNumChkBx, 1, 0, 1, 4);
    grid->addWidget(leaderLbl, 2, 0);
    grid->addWidget(m_tabLeaderCmbBx, 2, 1, 1, 3);
    grid->addWidget(colLbl, 3, 0);
    grid->addWidget(m_colUpDnEdt, 3, 1);
    // Column 2 stays empty but is kept wide enough for the up-down edit's spin buttons.
    grid->setColumnMinimumWidth(2, SpinButtonRoom(*m_colUpDnEdt));
    grid->addWidget(langLbl, 4, 0);
    grid->addWidget(m_langCmbBx, 4, 1, 1, 3);
    grid->addWidget(m_hChkBx, 5, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);
    auto* line = new QHBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    line->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    line->addLayout(grid, 1);
    line->addLayout(previewColumn);

    Manager().RegisterEdit(m_colUpDnEdt);
    // State to controls goes through SetDataToControls; controls to state goes through
    // ControlChange, with the changed control as sender.
    Manager().OnSetDataToControls = [this](QObject*) { SetDataToControls(); };
    Manager().OnGetDataFromControls = [this](QObject* sender) { ControlChange(sender); };
    ForwardChanges({ m_indentedBtn, m_runInBtn, m_alignNumChkBx, m_hChkBx });
    ForwardChanges({ m_tabLeaderCmbBx, m_langCmbBx });
    ForwardChanges({ m_colUpDnEdt });

    SetDataToControls();
    resize(sizeHint());
}

void TIndexForm::FillLanguages()
{
    TLangManager& languages = GetLangManager();
    std::vector<int32_t> known;
    known.reserve(languages.Languages().size());
    for (const TLanguageName& language : languages.Languages())
        known.push_back(language.Id);
    // A width of 0 leaves the width to the combo box; each row is the font height plus 6 pixels
    // tall.
    const QSize itemSize(0, fontMetrics().height() + LanguageItemPadding);
    for (const TLanguageChoice& choice :
         LanguageChoices(languages.History(), known, 0, m_state.Language)) {
        m_langCmbBx->addItem(QString::fromStdString(languages.GetLanguageName(choice.Id)));
        const int item = m_langCmbBx->count() - 1;
        m_langCmbBx->setItemData(item, choice.Id, TLanguageItemDelegate::LanguageIdRole);
        m_langCmbBx->setItemData(item, choice.SeparatorBelow,
                                 TLanguageItemDelegate::SeparatorBelowRole);
        m_langCmbBx->setItemData(item, itemSize, Qt::SizeHintRole);
    }
}

void TIndexForm::SetDataToControls()
{
    // While the controls are set from code, the manager is inactive, so those changes are not
    // taken as user edits. The guard switches it back on every exit.
    Manager().Active = false;
    const TScopeGuard activate([this] { Manager().Active = true; });
    m_indentedBtn->setChecked(!m_state.RunIn);
    m_runInBtn->setChecked(m_state.RunIn);
    m_alignNumChkBx->setChecked(m_state.RightAlign);
    m_alignNumChkBx->setEnabled(m_state.RightAlignEnabled());
    m_tabLeaderCmbBx->setCurrentIndex(IndexLeaderItem(m_state.Leader));
    m_tabLeaderCmbBx->setEnabled(m_state.LeaderEnabled());
    // The number is written only when the manager's CanSetControl allows it for this edit.
    if (Manager().CanSetControl(m_colUpDnEdt))
        ShowNumber(*m_colUpDnEdt, m_state.Columns);
    // An unknown language id leaves the combo's selection as it is.
    const int language = m_langCmbBx->findData(m_state.Language, TLanguageItemDelegate::LanguageIdRole);
    if (language >= 0)
        m_langCmbBx->setCurrentIndex(language);
    m_hChkBx->setChecked(m_state.Headings);
    // A columns edit holding invalid text leaves the previous preview in place.
    if (!m_colUpDnEdt->isEnabled() || m_colUpDnEdt->IsValid())
        BuildPreview();
}

void TIndexForm::ControlChange(QObject* sender)
{
    // Invalid entries are collected before any field is copied.
    Manager().CollectInvalid();
    if (sender == m_indentedBtn || sender == m_runInBtn)
        m_state.RunIn = m_runInBtn->isChecked();
    if (sender == m_alignNumChkBx)
        m_state.RightAlign = m_alignNumChkBx->isChecked();
    if (sender == m_tabLeaderCmbBx && m_tabLeaderCmbBx->currentIndex() >= 0)
        m_state.Leader = m_tabLeaderCmbBx->currentData().toInt();
    // Columns changes only when the edit holds a valid value; otherwise the last good count stays
    // in the state.
    if (sender == m_colUpDnEdt && Manager().HasValue(m_colUpDnEdt) && m_colUpDnEdt->IsValid())
        m_state.Columns = m_colUpDnEdt->Value();
    // Guards on currentIndex skip the update while a combo box has no selection.
    if (sender == m_langCmbBx && m_langCmbBx->currentIndex() >= 0)
        m_state.Language = m_langCmbBx->currentData(TLanguageItemDelegate::LanguageIdRole).toInt();
    if (sender == m_hChkBx)
        m_state.Headings = m_hChkBx->isChecked();
}

void TIndexForm::BuildPreview()
{
    const int32_t width = PreviewImageWidth(*m_previewBox);
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    // Automatic columns show as many as the document's first section has.
    TIndexDialogState shown = m_state;
    // Columns are left out of the preview's instruction and passed separately as a count.
    shown.ColumnsAllowed = false;
    int32_t columns = 1;
    if (m_state.ColumnsAllowed)
        columns = m_state.Columns > 0 ? m_state.Columns : (m_doc ? FirstSectionColumns(*m_doc) : 1);
    std::unique_ptr<TDoc> doc =
        MakeIndexPreviewDocument(m_doc, BuildIndexInstruction(shown), columns,
                                 width - PreviewPageInset,
                                 static_cast<int32_t>(std::lround(100 * ratio)));
    // Without a preview document the image is only 1 pixel high.
    const int32_t height = doc ? doc->TwipsToLayoutPixels(IndexPreviewPageHeight) : 1;
    const QImage image = PaintPreviewDocument(doc.get(), QSize(width, height),
                                              QPoint(PreviewPageInset / 2, 0), ratio);
    m_previewImg->setPixmap(QPixmap::fromImage(image));
    m_previewImg->resize(width, height);
}

bool EditIndexField(std::u16string& instruction, bool columnsAllowed)
{
    TIndexForm form(instruction, columnsAllowed, GetActiveDoc());
    if (form.exec() != mrOk)
        return false;
    // Built from the edited state, so an unchanged form can still give different text from the
    // instruction passed in.
    instruction = form.BuildInstruction();
    return true;
}
