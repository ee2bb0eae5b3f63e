/*
 * Lists every assigned hot key with the command it runs, draws the user's own keys in bold, and
 * copies the whole list to the clipboard on request. The constructor gathers the lines once into
 * m_lines, and m_lines feeds both the list items and the copied text. A custom delegate draws each
 * item in two columns. The second column starts at the same offset as the "Commands:" label, so
 * the columns follow the labels' real positions after layout and scaling.
 */
#include "dialogs/AssignedHotKeysDialog.h"

#include "controls/WorkArea.h"
#include "dialogs/HotKeysDialog.h"
#include "documents/ClipboardManager.h"
#include "foundation/CodePages.h"
#include "foundation/UiScale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// All sizes below are unscaled design values; they pass through ScaleToUiFont before use, so the
// form grows with the interface font.
constexpr int32_t ClientWidth = 528;
constexpr int32_t ClientHeight = 362;
constexpr int32_t Margin = 10;
constexpr int32_t ListWidth = 507;
constexpr int32_t ListHeight = 289;
// The labels stand over the two columns: "Hot keys:" at 17, "Commands:" at 200.
constexpr int32_t HotKeyLabelLeft = 17;
constexpr int32_t CommandLabelLeft = 200;
constexpr int32_t LineHeight = 15;
constexpr int32_t TextLeft = 5;
// Custom item roles: the item's display text holds the key, and these two roles hold whether the
// user assigned it and the command's description.
constexpr int UserAssignedRole = Qt::UserRole;
constexpr int DescriptionRole = Qt::UserRole + 1;

// A line: the key, bold when the user gave it, and what it runs in the second column.
class TAssignedLineDelegate : public QStyledItemDelegate
{
public:
    // Keeps references to the two header labels and reads their positions at paint time, so the
    // labels must outlive the delegate.
    TAssignedLineDelegate(const QLabel& keyLabel, const QLabel& commandLabel, QObject* parent)
        : QStyledItemDelegate(parent), m_keyLabel(keyLabel), m_commandLabel(commandLabel)
    {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Every line has the same scaled height; the width of 0 leaves the width to the list view.
        return { 0, ScaleToUiFont(LineHeight) };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QPalette& colors = option.palette;
        painter->save();
        painter->fillRect(option.rect,
                          colors.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
        QFont keyFont = option.font;
        // Only the key column is bold, and only for user-assigned keys; the description is drawn
        // afterwards in the plain item font.
        keyFont.setBold(index.data(UserAssignedRole).toBool());
        painter->setFont(keyFont);
        // The gap between the two labels' x positions gives the description column's offset. For
        // example, unscaled labels at 17 and 200 place the description 183 pixels right of the
        // key.
        const int column = m_commandLabel.x() - m_keyLabel.x();
        painter->drawText(option.rect.adjusted(TextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data().toString());
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(column + TextLeft, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(DescriptionRole).toString());
        painter->restore();
    }

private:
    const QLabel& m_keyLabel;
    const QLabel& m_commandLabel;
};

} // namespace

TAssignedHotKeysForm::TAssignedHotKeysForm(QWidget* owner) : TFormEx(owner)
{
    setWindowTitle(QStringLiteral("Assigned Hot Keys"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    m_hotKeyLbl = new QLabel(QStringLiteral("Hot keys:"), this);
    m_cmdLbl = new QLabel(QStringLiteral("Commands:"), this);
    m_lstBx = new QListWidget(this);
    m_copyBtn = new QPushButton(QStringLiteral("&Copy To Clipboard"), this);
    m_closeBtn = new QPushButton(QStringLiteral("Close"), this);
    m_closeBtn->setDefault(true);
    m_copyBtn->setAutoDefault(false);
    m_lstBx->setItemDelegate(new TAssignedLineDelegate(*m_hotKeyLbl, *m_cmdLbl, m_lstBx));
    m_lstBx->setUniformItemSizes(true);
    m_lstBx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstBx->setMinimumSize(ScaleToUiFont(ListWidth), ScaleToUiFont(ListHeight));

    auto* layout = new QVBoxLayout(this);
    const int32_t margin = ScaleToUiFont(Margin);
    layout->setContentsMargins(margin, margin, margin, margin);
    auto* labels = new QHBoxLayout;
    // The spacing puts the "Hot keys:" label at HotKeyLabelLeft from the form's edge, since the
    // layout margin already supplies part of that distance.
    labels->addSpacing(ScaleToUiFont(HotKeyLabelLeft) - margin);
    // The fixed width of the first label makes "Commands:" start at CommandLabelLeft; the zero
    // spacing below keeps any extra gap out.
    m_hotKeyLbl->setFixedWidth(ScaleToUiFont(CommandLabelLeft - HotKeyLabelLeft));
    labels->addWidget(m_hotKeyLbl);
    labels->addWidget(m_cmdLbl);
    labels->addStretch();
    labels->setSpacing(0);
    layout->addLayout(labels);
    layout->addWidget(m_lstBx, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_copyBtn);
    buttons->addWidget(m_closeBtn);
    layout->addLayout(buttons);

    const THotKeyEditor editor = ProgramHotKeyEditor();
    // The lines combine the hot key manager's keys with the format palette's keys, named through
    // the program's command list.
    m_lines = AssignedHotKeyLines(GetHotKeyManager(), editor.Commands(), GetFormatPaletteHotKeys());
    for (const TAssignedHotKeyLine& line : m_lines) {
        auto* item = new QListWidgetItem(QString::fromStdString(line.KeyText), m_lstBx);
        item->setData(DescriptionRole, QString::fromStdString(line.Description));
        item->setData(UserAssignedRole, line.UserAssigned);
    }

    connect(m_copyBtn, &QPushButton::clicked, this, &TAssignedHotKeysForm::CopyBtnClick);
    // Close is the default and the cancel button alike, and closes as OK.
    connect(m_closeBtn, &QPushButton::clicked, this, [this] {
        SetModalResult(mrOk);
        CloseWithModalResult();
    });

    // Each side is at least the scaled design size, but grows when the layout asks for more.
    resize(std::max(ScaleToUiFont(ClientWidth), sizeHint().width()),
           std::max(ScaleToUiFont(ClientHeight), sizeHint().height()));
    const QRect workArea = GetWorkArea();
    move(workArea.center() - QPoint(width() / 2, height() / 2));
}

void TAssignedHotKeysForm::CopyBtnClick()
{
    // The text is built from m_lines, so the clipboard gets exactly the lines on screen, in the
    // same order.
    GetClipboardManager().SetUnicodeText(Utf8ToWide(AssignedHotKeysText(m_lines)), false);
}

void ShowAssignedHotKeys(QWidget* owner)
{
    // The form lives on the stack and exec blocks until it closes.
    TAssignedHotKeysForm form(owner);
    form.exec();
}
