/*
 * Shows a working copy of a style list in a QTreeWidget and rebuilds the whole view from that list
 * after every change, so no tree item is ever edited in place. The buttons call helpers that
 * change the work object. After each change, Rebuild finds the selection again by style index.
 * TStyleTree records which style is being dragged, asks the form whether a target may take it, and
 * passes the drop to the form, which re-bases the style and rebuilds. m_reactions mutes selection
 * handling while the tree is cleared and refilled. Any dialog button except Cancel, and a double
 * click, runs CheckList before the dialog may close. EditStyleList wraps the form around a work
 * copy and then either finishes or drops it.
 */
#include "dialogs/StyleManagerDialog.h"

#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "dialogs/ImportStylesDialog.h"
#include "dialogs/StyleManagerCore.h"
#include "dialogs/StyleNameText.h"
#include "editing/StyleListOperation.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/StyleList.h"

#include <algorithm>
#include <vector>

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t HelpTopicStyleManager = 12000;
constexpr int32_t Margin = 10;
constexpr int32_t RowGap = 14;

// Reads the internal option bit that ViewKindClick writes, so the next opening starts in the view
// chosen last.
bool TreeViewChosen()
{
    return (GetOptions().Internal.Flags & TInternalOptions::ifStyleManagerTree) != 0;
}

} // namespace

// InternalMove with single selection lets Qt start the drag, but the overridden drop handlers
// below decide what the drop does.
TStyleTree::TStyleTree(TEditStyleListForm& form, QWidget* parent)
    : QTreeWidget(parent), m_form(form)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

// Every item stores its style index under Qt::UserRole in column 0; a null item gives -1, which
// the drag handlers pass on as the target.
int32_t TStyleTree::StyleOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TStyleTree::startDrag(Qt::DropActions supportedActions)
{
    // The first style of the list has no based-on style to change.
    m_dragged = StyleOf(currentItem());
    // The test m_dragged <= 0 refuses both the case of no current item (-1) and style 0.
    if (m_dragged <= 0)
        return;
    // The drag handlers read m_dragged only while the base drag runs, and it is set back to -1
    // once the base drag returns.
    QTreeWidget::startDrag(supportedActions);
    m_dragged = -1;
}

void TStyleTree::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that this tree started with a style other than the first are accepted.
    if (event->source() == this && m_dragged > 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TStyleTree::dragMoveEvent(QDragMoveEvent* event)
{
    // The target is -1 over empty space; MayDrop decides whether that position, like any other,
    // may receive the dragged style.
    const int32_t target = StyleOf(itemAt(event->position().toPoint()));
    if (event->source() == this && m_form.MayDrop(m_dragged, target))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TStyleTree::dropEvent(QDropEvent* event)
{
    const int32_t target = StyleOf(itemAt(event->position().toPoint()));
    // The view is rebuilt from the list: Qt moves no item itself.
    event->setDropAction(Qt::IgnoreAction);
    // Accepting ends the drag; DropStyle's result is not used here, and when it refuses, neither
    // the list nor the view changes.
    event->accept();
    m_form.DropStyle(m_dragged, target);
}

TEditStyleListForm::TEditStyleListForm(TStyleListWork& work, QWidget* owner)
    : TStdDlgForm(owner), m_work(work)
{
    setWindowTitle(QStringLiteral("Style"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetHelpTopic(HelpTopicStyleManager);
    DlgButtons().ButtonIndexes = "021";
    DlgButtons().Rebuild();

    m_tree = new TStyleTree(*this, this);
    m_newBtn = new QPushButton(QStringLiteral("&New..."), this);
    m_modifyBtn = new QPushButton(QStringLiteral("&Modify..."), this);
    m_deleteBtn = new QPushButton(QStringLiteral("&Delete"), this);
    m_importBtn = new QPushButton(QStringLiteral("&Import..."), this);
    auto* viewBox = new QGroupBox(QStringLiteral("View"), this);
    m_treeRadio = new QRadioButton(QStringLiteral("&tree"), viewBox);
    m_listRadio = new QRadioButton(QStringLiteral("&list"), viewBox);
    auto* viewLayout = new QVBoxLayout(viewBox);
    viewLayout->addWidget(m_treeRadio);
    viewLayout->addWidget(m_listRadio);
    auto* descriptionLbl = new QLabel(QStringLiteral("Description"), this);
    m_description = new QPlainTextEdit(this);
    m_description->setReadOnly(true);
    // Descriptions wrap at the box's width.
    m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Four text lines tall, plus 10 pixels for the frame.
    m_description->setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : { m_newBtn, m_modifyBtn, m_deleteBtn, m_importBtn })
        buttons->addWidget(button);
    buttons->addSpacing(8);
    buttons->addWidget(viewBox);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin keeps the grid clear of the dialog's button row: its bottom margin, its
    // height and a 14-pixel gap.
    grid->setContentsMargins(Margin, Margin, Margin, row.BottomMargin + row.ButtonHeight + RowGap);
    grid->addWidget(m_tree, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(descriptionLbl, 1, 0, 1, 2);
    grid->addWidget(m_description, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    // Without an editor there is nothing to make or change a style with.
    m_newBtn->setEnabled(GetStyleEditorRunner() != nullptr);
    m_modifyBtn->setEnabled(GetStyleEditorRunner() != nullptr);
    m_importBtn->setEnabled(GetImportStylesDialogRunner() != nullptr);
    (TreeViewChosen() ? m_treeRadio : m_listRadio)->setChecked(true);

    // A negative StyleToApply means nothing was preselected, so the selection starts at the first
    // style.
    m_selected = m_work.StyleToApply >= 0 ? m_work.StyleToApply : 0;
    Rebuild();

    connect(m_newBtn, &QPushButton::clicked, this, &TEditStyleListForm::NewClick);
    connect(m_modifyBtn, &QPushButton::clicked, this, &TEditStyleListForm::ModifyClick);
    connect(m_deleteBtn, &QPushButton::clicked, this, &TEditStyleListForm::DeleteClick);
    connect(m_importBtn, &QPushButton::clicked, this, &TEditStyleListForm::ImportClick);
    connect(m_treeRadio, &QRadioButton::clicked, this, &TEditStyleListForm::ViewKindClick);
    connect(m_listRadio, &QRadioButton::clicked, this, &TEditStyleListForm::ViewKindClick);
    // Ignores the changes that Rebuild causes by clearing and refilling the tree, and ignores the
    // null item reported when the tree is cleared.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_reactions || !item)
            return;
        m_selected = TStyleTree::StyleOf(item);
        ShowSelection();
    });
    // The tree is not a TDlgButton, so DlgButtonClick treats a double click as Apply on the
    // selected style.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { DlgButtonClick(m_tree); });

    const QSize hint = sizeHint();
    // The size is at least 440 by 400, and the dialog is centred on the work area.
    resize(std::max(440, hint.width()), std::max(400, hint.height()));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TEditStyleListForm::SelectStyle(int32_t style)
{
    // An out-of-range index is corrected by Rebuild.
    m_selected = style;
    Rebuild();
}

// Each row's Depth cuts the stack of open parents to that length before the new item is pushed.
// For example, depths 0, 1, 2, 1 give A at the top, B under A, C under B, and then D under A. When
// every row has depth 0, the view is flat.
void TEditStyleListForm::Rebuild()
{
    m_reactions = false;
    m_tree->clear();
    const TStyleList& styles = *m_work.Styles;
    // Falls back to the first style when the old index no longer exists, for example after the
    // last style was deleted.
    if (m_selected < 0 || m_selected >= styles.Count())
        m_selected = 0;
    std::vector<QTreeWidgetItem*> parents;
    QTreeWidgetItem* current = nullptr;
    for (const TStyleViewRow& row : BuildStyleView(styles, m_treeRadio->isChecked())) {
        parents.resize(static_cast<size_t>(row.Depth));
        auto* item = parents.empty() ? new QTreeWidgetItem(m_tree)
                                     : new QTreeWidgetItem(parents.back());
        // The second argument marks the style to apply in its shown text.
        item->setText(0, StyleNameText(StyleViewText(styles[row.Style],
                                                 row.Style == m_work.StyleToApply)));
        item->setData(0, Qt::UserRole, row.Style);
        parents.push_back(item);
        if (row.Style == m_selected)
            current = item;
    }
    // Expand decorations appear only in tree mode.
    m_tree->setRootIsDecorated(m_treeRadio->isChecked());
    m_tree->expandAll();
    if (current) {
        m_tree->setCurrentItem(current);
        m_tree->scrollToItem(current);
    }
    m_reactions = true;
    // Called directly because currentItemChanged was ignored while the tree was refilled.
    ShowSelection();
}

void TEditStyleListForm::ShowSelection()
{
    // Descriptions are UTF-8 (their units are joined by no-break spaces).
    m_description->setPlainText(
        QString::fromStdString(DescribeStyleInList(*m_work.Styles, m_selected)));
}

void TEditStyleListForm::ViewKindClick()
{
    // Both radios lead here; the tree radio's state decides the stored bit and the view.
    uint32_t& flags = GetOptions().Internal.Flags;
    flags = m_treeRadio->isChecked() ? flags | TInternalOptions::ifStyleManagerTree
                                     : flags & ~uint32_t(TInternalOptions::ifStyleManagerTree);
    Rebuild();
}

void TEditStyleListForm::NewClick()
{
    // A negative result means no style was made, and the selection stays where it was.
    const int32_t made = NewStyleInList(m_work);
    if (made >= 0)
        m_selected = made;
    Rebuild();
}

void TEditStyleListForm::ModifyClick()
{
    // Passes no edit flags, unlike the esNameEditable call in CheckList.
    EditStyleInList(m_work, m_selected, 0);
    Rebuild();
}

void TEditStyleListForm::DeleteClick()
{
    // The view is rebuilt only when something was deleted; focus returns to the tree in either
    // case.
    if (DeleteStyleFromList(m_work, m_selected, false))
        Rebuild();
    m_tree->setFocus();
}

void TEditStyleListForm::ImportClick()
{
    if (ImportStylesIntoList(m_work, m_selected))
        Rebuild();
}

bool TEditStyleListForm::MayDrop(int32_t dragged, int32_t target) const
{
    return CanRebaseStyle(*m_work.Styles, dragged, target);
}

bool TEditStyleListForm::DropStyle(int32_t dragged, int32_t target)
{
    if (!RebaseStyle(m_work, dragged, target))
        return false;
    // The re-based style stays selected after the rebuild.
    m_selected = dragged;
    Rebuild();
    return true;
}

bool TEditStyleListForm::CheckList()
{
    // A duplicate name always keeps the dialog open: the warning is shown, the second style of the
    // pair is selected and opened for editing, and the next OK checks the list again. For equal
    // hot keys the user may choose Ignore to go on or Cancel to stay. Any other kind of conflict
    // passes.
    const TStyleListConflict conflict = FindStyleListConflict(*m_work.Styles);
    const std::string text = StyleListConflictText(*m_work.Styles, conflict);
    if (conflict.Kind == TStyleListConflict::DuplicateName) {
        ShowWarning(text);
        m_selected = conflict.Second;
        Rebuild();
        // The name may be repaired even where a built-in style's name is locked.
        if (EditStyleInList(m_work, conflict.Second, esNameEditable))
            Rebuild();
        return false;
    }
    if (conflict.Kind == TStyleListConflict::SameHotKey)
        return MessageDialog(text, mtWarning, ButtonSet({ mbIgnore, mbCancel })) == mrIgnore;
    return true;
}

void TEditStyleListForm::DlgButtonClick(QObject* sender)
{
    // Senders outside the button row, such as the tree's double click, count as Apply. Cancel
    // returns at once without any check.
    const bool fromRow = qobject_cast<TDlgButton*>(sender) != nullptr;
    const uint8_t kind = fromRow ? DlgButtons().LastClicked() : uint8_t(bkApply);
    if (kind == bkCancel)
        return;
    if (!CheckList()) {
        // A modal result of 0 keeps the dialog open after a failed check.
        SetModalResult(0);
        return;
    }
    // Apply records the selected style; any other kind of button records -1, so no style is
    // applied.
    m_work.StyleToApply = kind == bkApply ? m_selected : -1;
    if (!fromRow)
        TStdDlgForm::DlgButtonClick(sender);
}

bool EditStyleList(TFormatStyleListInfo& info, const TStyleList& styles, int32_t preselected)
{
    // Import Styles is this program's own dialog unless another was installed.
    if (!GetImportStylesDialogRunner())
        SetImportStylesDialogRunner(ShowImportStylesDialog);
    // The form holds a reference to work, so the form is scoped to be destroyed before work is
    // finished or dropped.
    TStyleListWork work = MakeStyleListWork(styles, preselected);
    bool accepted = false;
    {
        TEditStyleListForm form(work);
        // Only mrOk finishes the work; any other result drops it and returns false.
        accepted = form.exec() == mrOk;
    }
    if (!accepted) {
        DropStyleListWork(work);
        return false;
    }
    FinishStyleListWork(work, info);
    return true;
}
