#include "commandbars/ToolbarPopupMenus.h"

#include "commandbars/ComboPreview.h"
#include "commandbars/ComboPreviewLayout.h"
#include "commandbars/ComboValues.h"
#include "commandbars/PictureMenuItem.h"
#include "commandbars/QuickTables.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/ToolbarColorPalette.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "commandbars/UnderlineMenu.h"
#include "commands/CommandManager.h"
#include "commands/MainForm.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "foundation/ComboBoxHint.h"
#include "foundation/MenuItem.h"
#include "foundation/MenuWidgets.h"
#include "foundation/UiScale.h"
#include "platform/ColorRef.h"
#include "services/SoundManager.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QMenu>
#include <QPixmap>
#include <QScreen>

#include <optional>

namespace {

// The sound of a command bar's drop-down opening.
constexpr int32_t DropDownSound = 400;

// The command whose menu a button drops: a drop-down part stands for its main button.
int32_t MenuCommandOf(const TCommandBarButton& button)
{
    if (button.Tag == 0 && button.Partner)
        return button.Partner->Tag;
    return button.Tag;
}

void AppendToolbarItems(QMenu& menu, const TMenuNode& root)
{
    for (const TMenuNode& node : root.Children) {
        auto* item = new TMenuItem(&menu);
        item->SetTag(node.Tag);
        if (node.IsSeparator()) {
            item->setSeparator(true);
            item->setVisible(node.Visible);
            menu.addAction(item);
            continue;
        }
        ApplyMenuNodeStates(*item, node);
        if (node.ImageIndex >= 0)
            item->setIcon(QPixmap::fromImage(ToolbarImage(node.ImageIndex, menu.devicePixelRatioF())));
        if (!node.Children.empty()) {
            auto* submenu = new QMenu(&menu);
            AppendToolbarItems(*submenu, node);
            item->setMenu(submenu);
        } else {
            item->OnClick = [node](TMenuItem&) {
                if (node.OnClick) {
                    node.OnClick(node);
                    return;
                }
                if (TCommandManager* commands = GetCommandManager())
                    commands->CommandClick(node.Tag, false);
            };
        }
        menu.addAction(item);
        if (node.Default)
            menu.setDefaultAction(item);
    }
}

// Where a table item draws its preview, unscaled pixels.
constexpr int32_t TablePreviewLeft = 8;
constexpr int32_t TablePreviewTop = 2;
constexpr int32_t TableFrameWidth = 2;

QImage PreviewImage(const std::vector<uint32_t>& pixels)
{
    if (pixels.size() != static_cast<size_t>(QuickTablePreviewWidth) * QuickTablePreviewHeight)
        return {};
    QImage image(QuickTablePreviewWidth, QuickTablePreviewHeight, QImage::Format_RGB32);
    for (int32_t row = 0; row < QuickTablePreviewHeight; ++row)
        std::copy_n(pixels.data() + static_cast<size_t>(row) * QuickTablePreviewWidth,
                    QuickTablePreviewWidth, reinterpret_cast<uint32_t*>(image.scanLine(row)));
    return image;
}

// The table files as pictures: the preview, the name in bold at the bottom, a frame in
// the highlight colour while selected and a line under each.
void AppendQuickTableItems(QMenu& menu, const TMenuNode& root, const TToolbarManager& manager)
{
    const std::vector<std::vector<uint32_t>>& previews = manager.QuickTablePreviews();
    const QSize size(ScaleToUiFont(QuickTableItemWidth), ScaleToUiFont(QuickTableItemHeight));
    const QPalette colours = menu.palette();
    QFont bold = menu.font();
    bold.setBold(true);
    for (const TMenuNode& node : root.Children) {
        const auto index = static_cast<size_t>(node.Tag);
        const bool isTable = node.Enabled && node.Tag >= 0 && index < manager.QuickTableFiles().size();
        if (!isTable) {
            TMenuNode single;
            single.Children.push_back(node);
            AppendToolbarItems(menu, single);
            continue;
        }
        const QImage preview = index < previews.size() ? PreviewImage(previews[index]) : QImage();
        const QString caption = QString::fromStdString(node.Caption);
        AddPictureMenuItem(menu, node, size, [preview, caption, colours, bold](QPainter& painter,
                                                                             const QRect& area,
                                                                             bool highlighted) {
            painter.fillRect(area, colours.base());
            const QRect image(area.left() + ScaleToUiFont(TablePreviewLeft),
                              area.top() + ScaleToUiFont(TablePreviewTop),
                              ScaleToUiFont(QuickTablePreviewWidth), ScaleToUiFont(QuickTablePreviewHeight));
            if (!preview.isNull())
                painter.drawImage(image, preview);
            painter.setFont(bold);
            painter.setPen(colours.text().color());
            painter.drawText(QRect(area.left(), image.bottom(), area.width(), area.bottom() - image.bottom()),
                             Qt::AlignCenter, caption);
            const int32_t frame = ScaleToUiFont(TableFrameWidth);
            const QColor frameColor = highlighted ? colours.highlight().color() : colours.mid().color();
            painter.setPen(QPen(frameColor, frame));
            painter.drawRect(image.adjusted(-frame / 2, -frame / 2, frame / 2, frame / 2));
            painter.setPen(colours.mid().color());
            painter.drawLine(area.bottomLeft(), area.bottomRight());
        });
    }
}

// The value of the picked list item, while the text still shows that item.
std::optional<int32_t> PickedValue(const TCommandBarComboBox& combo)
{
    const int index = combo.currentIndex();
    if (index < 0 || combo.itemText(index) != combo.currentText())
        return std::nullopt;
    const QVariant data = combo.itemData(index);
    bool isNumber = false;
    const int value = data.toInt(&isNumber);
    if (!data.isValid() || !isNumber)
        return std::nullopt;
    return value;
}

} // namespace

QMenu* MakeToolbarMenu(const TMenuNode& root, int32_t command, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setToolTipsVisible(true);
    const TToolbarManager* manager = GetToolbarManager();
    if (command == cmToolbarUnderline)
        AppendUnderlineItems(*menu, root);
    else if (command == cmToolbarQuickTables && manager)
        AppendQuickTableItems(*menu, root, *manager);
    else
        AppendToolbarItems(*menu, root);
    return menu;
}

void PopupToolbarMenu(TCommandBarButton& button)
{
    TToolbarManager* manager = GetToolbarManager();
    if (!manager)
        return;
    if (button.Bar())
        PlayEventSound(DropDownSound);
    const int32_t command = MenuCommandOf(button);
    if (IsColorPaletteCommand(command)) {
        PopupColorPalette(button, command, *manager);
        return;
    }
    if (const QScreen* screen = button.screen()) {
        const QRect area = screen->availableGeometry();
        const QPoint top = button.mapToGlobal(QPoint(0, 0));
        manager->MenuRoom = { area.bottom() + 1 - (top.y() + button.height()), top.y() - area.top(),
                              screen->geometry().width() };
    }
    manager->QuickTableBackground = static_cast<int32_t>(QColorToColorRef(button.palette().base().color()));
    TMenuNode root;
    manager->FillCommandMenu(command, root);
    // A special menu whose pieces gave it nothing does not drop at all.
    if (root.Children.empty())
        return;
    QMenu* menu = MakeToolbarMenu(root, command, &button);
    SetOpenMenuButton(&button);
    menu->exec(button.mapToGlobal(QPoint(0, button.height())));
    SetOpenMenuButton(nullptr);
    delete menu;
}

void FocusActiveDocumentWindow()
{
    TDoc* doc = GetActiveDoc();
    TMainForm* mainForm = GetMainFormWidget();
    if (!doc || !mainForm)
        return;
    if (TDocForm* form = DocumentWindowOf(mainForm->DocumentArea(), *doc)) {
        form->activateWindow();
        if (TDocView* view = form->View())
            view->setFocus();
        else
            form->setFocus();
    }
}

void ApplyComboValue(TCommandBarComboBox& combo)
{
    if (TToolbarManager* manager = GetToolbarManager())
        manager->ApplyComboValue(combo.Tag, combo.currentText().toStdString(), PickedValue(combo));
    FocusActiveDocumentWindow();
}

bool ComboKeyPress(TCommandBarComboBox& combo, const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (IsAppliedValueCombo(combo.Tag))
            ApplyComboValue(combo);
        return true;
    case Qt::Key_Escape:
        FocusActiveDocumentWindow();
        return true;
    default:
        return false;
    }
}

void AttachComboPreview(TCommandBarComboBox& combo)
{
    auto* preview = new TComboBoxHint(
        combo,
        [](TComboBoxHint& hint, QPainter& painter, int32_t index) {
            DrawComboItem(hint, painter, index);
        },
        PreviewPadding, PreviewPadding);
    // The preview is a window of its own: it goes with the combo.
    QObject::connect(&combo, &QObject::destroyed, preview, &QObject::deleteLater);
}
