/*
 * The Choose Hot Key dialog lists the keys returned by the hot-key manager's ListFreeKeys and
 * stores each key on its list line. ChooseFreeHotKey runs the dialog modally and hands back the
 * key of the current line once the dialog ends with OK.
 */
#include "dialogs/ChooseHotKeyDialog.h"

#include "commands/HotKeys.h"
#include "controls/DlgButtons.h"
#include "controls/WorkArea.h"
#include "foundation/UiScale.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr int32_t ClientWidth = 195;
constexpr int32_t ClientHeight = 267;
constexpr int32_t Margin = 8;
// Between the list and the row of OK and Cancel.
constexpr int32_t RowGap = 8;
// The role that holds the key's number on each list line.
constexpr int KeyRole = Qt::UserRole;

} // namespace

TChooseHotKeyFrm::TChooseHotKeyFrm(bool withPrefixes, QWidget* owner)
    : TStdDlgForm(owner), m_lstBx(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Choose Hot Key"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    for (const uint32_t key : GetHotKeyManager().ListFreeKeys(withPrefixes)) {
        auto* item =
            new QListWidgetItem(QString::fromStdString(THotKeyManager::KeyToText(key)), m_lstBx);
        item->setData(KeyRole, key);
    }
    if (m_lstBx->count() > 0)
        m_lstBx->setCurrentRow(0);
    // A double click goes through the dialog's button handling with the list as its source.
    connect(m_lstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtonClick(m_lstBx); });

    auto* layout = new QVBoxLayout(this);
    const TDlgButtons& row = DlgButtons();
    const int32_t margin = ScaleToUiFont(Margin);
    // The bottom margin leaves room for the dialog's button row under the list.
    layout->setContentsMargins(margin, margin, margin,
                               row.BottomMargin + row.ButtonHeight + ScaleToUiFont(RowGap));
    layout->addWidget(m_lstBx);
    setTabOrder(m_lstBx, row.Buttons().front());
    m_lstBx->setFocus();

    resize(ScaleToUiFont(ClientWidth), ScaleToUiFont(ClientHeight));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

uint32_t TChooseHotKeyFrm::SelectedKey() const
{
    const QListWidgetItem* item = m_lstBx->currentItem();
    // No current line gives 0, which ChooseFreeHotKey treats as no choice.
    return item ? item->data(KeyRole).toUInt() : 0;
}

bool ChooseFreeHotKey(uint32_t& key, bool withPrefixes, QWidget* owner)
{
    TChooseHotKeyFrm form(withPrefixes, owner);
    // The dialog must end with OK and have a line with a nonzero key; otherwise key is left
    // untouched.
    if (form.exec() != mrOk || form.SelectedKey() == 0)
        return false;
    key = form.SelectedKey();
    return true;
}
