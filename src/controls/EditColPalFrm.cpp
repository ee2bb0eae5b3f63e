/*
 * Runs the colour palette editor dialog. A list widget holds one item per colour, with the
 * colour's name as text and its raw value under ColorRole, and a delegate draws each item as a
 * swatch followed by the name. SetColors loads the list and Colors reads it back in list order.
 * Every handler changes the list and then calls UpdateButtons, so the enabled buttons always match
 * the current row and the item count. The OK and Cancel row comes from the standard dialog form;
 * the grid only leaves room for it at the bottom.
 */
#include "controls/EditColPalFrm.h"

#include "controls/ColorDialogSeam.h"
#include "controls/ColorPal.h"
#include "controls/DlgButtons.h"
#include "controls/NonFlickListBox.h"
#include "controls/WorkArea.h"
#include "foundation/Options.h"
#include "model/Colors.h"
#include "platform/ColorRef.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

constexpr int32_t ClientWidth = 272;
constexpr int32_t ClientHeight = 250;
constexpr int32_t ItemHeight = 18;
// The colour value is stored as an unsigned integer in this role, next to the display text.
constexpr int ColorRole = Qt::UserRole;

// A swatch framed in black, then the colour's name.
class TColorItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is ItemHeight pixels high whatever the style suggests, which suits
        // setUniformItemSizes.
        return { QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        // The style draws only the row's background and selection; the swatch and the name are
        // drawn by hand below.
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        const QRect& r = option.rect;
        // The swatch is a square inset one pixel from the row. With ItemHeight 18 the side is 16.
        const int side = r.height() - 2;
        const QRect swatch(r.left() + 1, r.top() + 1, side, side);
        const uint32_t color = index.data(ColorRole).toUInt();
        // The automatic value has no colour of its own, so its swatch shows the active palette's
        // automatic text colour.
        const QColor fill =
            color == AutomaticColorValue
                ? ColorRefToQColor(static_cast<uint32_t>(
                      GetColorManager().ActivePalette().Color(psAutoText)))
                : ColorRefToQColor(color);
        painter->fillRect(swatch, fill);
        painter->setPen(Qt::black);
        // A QPainter outline reaches one pixel past the rectangle's right and bottom edges, so the
        // rectangle is shrunk by one to keep the frame inside the fill.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText
                                                      : QPalette::Text));
        // The name starts 7 pixels after the swatch. With a 16-pixel swatch that is 24 pixels in
        // from the row's left edge.
        painter->drawText(r.adjusted(side + 1 + 7, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
    }
};

QString NameOf(uint32_t color)
{
    return QString::fromStdString(GetColorName(static_cast<int32_t>(color)));
}

} // namespace

TEditColPalFrm::TEditColPalFrm(QWidget* owner) : TStdDlgForm(owner)
{
    setWindowTitle(QStringLiteral("Customize Colors"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("&Colors:"), this);
    m_lstBx = new TNonFlickListBox(this);
    m_lstBx->setItemDelegate(new TColorItemDelegate(m_lstBx));
    m_lstBx->setUniformItemSizes(true);
    m_lstBx->setMinimumSize(161, 184);
    label->setBuddy(m_lstBx);

    auto button = [this](const QString& caption) {
        auto* made = new QPushButton(caption, this);
        // Without auto-default, focusing one of these buttons does not take Enter away from the
        // dialog's default button.
        made->setAutoDefault(false);
        return made;
    };
    m_newBtn = button(QStringLiteral("&New..."));
    m_editBtn = button(QStringLiteral("C&hange..."));
    m_delBtn = button(QStringLiteral("&Delete"));
    m_upBtn = button(QString());
    m_downBtn = button(QString());
    m_upBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_downBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_upBtn->setAccessibleName(QStringLiteral("Move up"));
    m_downBtn->setAccessibleName(QStringLiteral("Move down"));
    m_restoreBtn = button(QStringLiteral("&Restore Default"));

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(5);
    for (QPushButton* b : { m_newBtn, m_editBtn, m_delBtn })
        buttons->addWidget(b);
    buttons->addSpacing(12);
    for (QPushButton* b : { m_upBtn, m_downBtn }) {
        // Each arrow button is made only a little wider than it is high, close to a square.
        b->setFixedWidth(b->sizeHint().height() + 6);
        buttons->addWidget(b, 0, Qt::AlignLeft);
    }
    buttons->addSpacing(12);
    buttons->addWidget(m_restoreBtn);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    const TDlgButtons& row = DlgButtons();
    // The bottom margin keeps the grid clear of the OK and Cancel row, which TDlgButtons places by
    // hand at the bottom of the form.
    grid->setContentsMargins(8, 8, 8, row.BottomMargin + row.ButtonHeight + 8);
    grid->setVerticalSpacing(4);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_lstBx, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->setColumnStretch(0, 1);

    connect(m_newBtn, &QPushButton::clicked, this, &TEditColPalFrm::NewBtnClick);
    connect(m_editBtn, &QPushButton::clicked, this, &TEditColPalFrm::EditBtnClick);
    connect(m_delBtn, &QPushButton::clicked, this, &TEditColPalFrm::DelBtnClick);
    connect(m_upBtn, &QPushButton::clicked, this, &TEditColPalFrm::UpBtnClick);
    connect(m_downBtn, &QPushButton::clicked, this, &TEditColPalFrm::DownBtnClick);
    connect(m_restoreBtn, &QPushButton::clicked, this, &TEditColPalFrm::RestoreBtnClick);
    connect(m_lstBx, &QListWidget::itemDoubleClicked, this, &TEditColPalFrm::EditBtnClick);
    connect(m_lstBx, &QListWidget::currentRowChanged, this, &TEditColPalFrm::UpdateButtons);

    // The dialog is at least ClientWidth by ClientHeight and grows to the layout's size hint when
    // that is larger.
    resize(std::max(ClientWidth, sizeHint().width()), std::max(ClientHeight, sizeHint().height()));
    const QRect workArea = GetWorkArea();
    // The window is centred on the work area, using the size set just above.
    move(workArea.center() - QPoint(width() / 2, height() / 2));
    // This sets the first enabled state: with an empty list, only New and Restore Default can be
    // used.
    UpdateButtons();
}

void TEditColPalFrm::AddItem(uint32_t color)
{
    auto* item = new QListWidgetItem(NameOf(color), m_lstBx);
    item->setData(ColorRole, color);
}

void TEditColPalFrm::SetItemColor(int row, uint32_t color)
{
    QListWidgetItem* item = m_lstBx->item(row);
    item->setText(NameOf(color));
    item->setData(ColorRole, color);
}

void TEditColPalFrm::SetColors(const std::vector<uint32_t>& colors)
{
    m_lstBx->clear();
    for (const uint32_t color : colors)
        AddItem(color);
    // Loading selects the first colour, or nothing when the list is empty.
    m_lstBx->setCurrentRow(colors.empty() ? -1 : 0);
    UpdateButtons();
}

std::vector<uint32_t> TEditColPalFrm::Colors() const
{
    std::vector<uint32_t> colors;
    for (int i = 0; i < m_lstBx->count(); ++i)
        colors.push_back(m_lstBx->item(i)->data(ColorRole).toUInt());
    return colors;
}

void TEditColPalFrm::NewBtnClick()
{
    // The colour dialog starts from colour value 0. When it reports no choice, the list is left as
    // it was.
    uint32_t color = 0;
    if (!RunColorDialog(color, this))
        return;
    const std::vector<uint32_t> colors = Colors();
    const auto found = std::find(colors.begin(), colors.end(), color);
    // A colour already in the list is not added a second time; its existing row is selected
    // instead.
    if (found == colors.end())
        AddItem(color);
    // When the colour was appended, the position of found equals the old item count, which is the
    // new last row. For example, with 3 colours the new one is row 3.
    m_lstBx->setCurrentRow(static_cast<int>(found - colors.begin()));
    UpdateButtons();
}

void TEditColPalFrm::EditBtnClick()
{
    const int row = m_lstBx->currentRow();
    if (row < 0)
        return;
    // The dialog starts from the current colour. The result replaces it even if the same colour is
    // already elsewhere in the list.
    uint32_t color = m_lstBx->item(row)->data(ColorRole).toUInt();
    if (!RunColorDialog(color, this))
        return;
    SetItemColor(row, color);
    UpdateButtons();
}

void TEditColPalFrm::DelBtnClick()
{
    const int row = m_lstBx->currentRow();
    if (row < 0)
        return;
    delete m_lstBx->takeItem(row);
    // The selection stays on the same row, or moves to the new last row when the last one was
    // deleted. It becomes -1 when the list is now empty.
    m_lstBx->setCurrentRow(std::min(row, m_lstBx->count() - 1));
    UpdateButtons();
}

void TEditColPalFrm::MoveSelected(int by)
{
    const int row = m_lstBx->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= m_lstBx->count())
        return;
    // Moving is done by taking the item out and inserting it at the target row. The bounds check
    // above rules out moving past either end.
    QListWidgetItem* item = m_lstBx->takeItem(row);
    m_lstBx->insertItem(target, item);
    m_lstBx->setCurrentRow(target);
    UpdateButtons();
}

void TEditColPalFrm::UpBtnClick()
{
    MoveSelected(-1);
}

void TEditColPalFrm::DownBtnClick()
{
    MoveSelected(1);
}

void TEditColPalFrm::RestoreBtnClick()
{
    const std::vector<uint32_t> defaults = DefaultPaletteColorsWithAutomatic();
    // The first entry of the default list is left out; the rest become the new list.
    SetColors(std::vector<uint32_t>(defaults.begin() + 1, defaults.end()));
}

void TEditColPalFrm::UpdateButtons()
{
    const int row = m_lstBx->currentRow();
    const int count = m_lstBx->count();
    // Change and Delete are enabled whenever the list has items, even with no current row; their
    // handlers return early when the row is -1.
    m_editBtn->setEnabled(count > 0);
    m_delBtn->setEnabled(count > 0);
    m_upBtn->setEnabled(row > 0);
    m_downBtn->setEnabled(row >= 0 && row < count - 1);
}
