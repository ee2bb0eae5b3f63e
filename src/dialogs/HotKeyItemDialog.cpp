/*
 * A modal dialog that picks a hot key for one item. Keys can be pressed into the THotKey box,
 * chosen from the free keys with "...", or cleared to 0. On OK, DlgButtonClick asks the program's
 * hot key editor to accept the new key against the key the dialog opened with and the item's
 * caption; a refusal resets the modal result and keeps the dialog open. ShowItemHotKeyDialog
 * returns the key only when the dialog ends with OK.
 */
#include "dialogs/HotKeyItemDialog.h"

#include "controls/DlgButtons.h"
#include "controls/HotKey.h"
#include "controls/WorkArea.h"
#include "dialogs/ChooseHotKeyDialog.h"
#include "dialogs/HotKeysDialog.h"
#include "foundation/UiScale.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int32_t ClientWidth = 249;
constexpr int32_t ClientHeight = 160;
constexpr int32_t Margin = 10;
// Between the note and the row of OK and Cancel.
constexpr int32_t RowGap = 10;

} // namespace

THotKeyForm::THotKeyForm(uint32_t key, std::string itemCaption, bool allowTwoStroke, QWidget* owner)
    : TStdDlgForm(owner), m_openedKey(key), m_itemCaption(std::move(itemCaption))
{
    setWindowTitle(QStringLiteral("Hot Key"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* keyLbl = new QLabel(QStringLiteral("Hot key:"), this);
    m_hotKey = new THotKey(this);
    m_chooseBtn = new QPushButton(QStringLiteral("..."), this);
    m_clearBtn = new QPushButton(QStringLiteral("Clear"), this);
    auto* noteLbl = new QLabel(
        QStringLiteral("Click the \"Hot key\" box above, and press\nthe required hot key on your "
                       "keyboard.\nOr click the three dots button in this dialog,\nto choose "
                       "from the list of unused hot keys."),
        this);
    m_chooseBtn->setToolTip(QStringLiteral("Choose from the list of unused hot keys"));
    // The "..." button is as wide as the key box is tall, plus two pixels.
    m_chooseBtn->setFixedWidth(m_hotKey->sizeHint().height() + 2);
    for (QPushButton* button : { m_chooseBtn, m_clearBtn })
        button->setAutoDefault(false);
    keyLbl->setBuddy(m_hotKey);

    ConnectHotKeyBox(*m_hotKey);
    m_hotKey->SetSupportsComplexHotKeys(allowTwoStroke);
    m_hotKey->SetHotKey(key);

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    const int32_t margin = ScaleToUiFont(Margin);
    grid->setContentsMargins(margin, margin, margin,
                             row.BottomMargin + row.ButtonHeight + ScaleToUiFont(RowGap));
    grid->setHorizontalSpacing(4);
    grid->addWidget(keyLbl, 0, 0, 1, 3);
    grid->addWidget(m_hotKey, 1, 0);
    grid->addWidget(m_chooseBtn, 1, 1);
    grid->addWidget(m_clearBtn, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->addWidget(noteLbl, 2, 0, 1, 3);
    grid->setRowStretch(3, 1);

    connect(m_chooseBtn, &QPushButton::clicked, this, &THotKeyForm::ChooseBtnClick);
    connect(m_clearBtn, &QPushButton::clicked, this, &THotKeyForm::ClearBtnClick);
    setTabOrder(m_hotKey, m_chooseBtn);
    m_hotKey->setFocus();

    // The size is at least the scaled client size, or larger when the layout needs it. The dialog
    // is centred on the work area.
    resize(std::max(ScaleToUiFont(ClientWidth), sizeHint().width()),
           std::max(ScaleToUiFont(ClientHeight), sizeHint().height()));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void THotKeyForm::ChooseBtnClick()
{
    uint32_t key = 0;
    // The box changes only when a key is picked, and the list honours the box's two-stroke
    // setting.
    if (ChooseFreeHotKey(key, m_hotKey->SupportsComplexHotKeys(), this))
        m_hotKey->SetHotKey(key);
    m_hotKey->setFocus();
}

void THotKeyForm::ClearBtnClick()
{
    // Key 0 is the empty key.
    m_hotKey->SetHotKey(0);
    m_hotKey->setFocus();
}

// Senders other than dialog buttons go to the base class. Among dialog buttons only OK is checked;
// AcceptItemKey gets the new key, the opened key and the caption, and a false result sets modal
// result 0 so the dialog stays open with focus on the key box.
void THotKeyForm::DlgButtonClick(QObject* sender)
{
    if (!qobject_cast<TDlgButton*>(sender)) {
        TStdDlgForm::DlgButtonClick(sender);
        return;
    }
    if (DlgButtons().LastClicked() != bkOk)
        return;
    THotKeyEditor editor = ProgramHotKeyEditor();
    if (!editor.AcceptItemKey(m_hotKey->HotKeyValue(), m_openedKey, m_itemCaption)) {
        SetModalResult(0);
        m_hotKey->setFocus();
    }
}

bool ShowItemHotKeyDialog(uint32_t& key, const std::string& itemCaption, bool allowTwoStroke,
                          QWidget* owner)
{
    THotKeyForm form(key, itemCaption, allowTwoStroke, owner);
    if (form.exec() != mrOk)
        return false;
    // The key is read from the box after the dialog has closed with OK.
    key = form.HotKey()->HotKeyValue();
    return true;
}
