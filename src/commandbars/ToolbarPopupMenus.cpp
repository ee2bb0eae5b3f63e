/*
 * Builds the menus that toolbar buttons drop and handles the values and keys of toolbar combos.
 * PopupToolbarMenu resolves the button's command, sends colour palettes to their own popup, and
 * otherwise stores the screen room and menu background on the toolbar manager before asking it to
 * fill a TMenuNode tree. MakeToolbarMenu then turns the tree into a QMenu: underline, quick
 * tables, column presets, the Format Palette and list galleries get their own builders, and
 * everything else gets plain items. The picture builders hand AddPictureMenuColumns a factory that
 * returns one paint closure per node; that closure captures by value what it draws. The open-menu
 * button is set only while a menu is shown and is cleared on every way out.
 */
#include "commandbars/ToolbarPopupMenus.h"

#include "commandbars/ComboPreview.h"
#include "commandbars/ComboPreviewLayout.h"
#include "commandbars/ComboValues.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CommandBarComboBox.h"
#include "commandbars/CommandBarLayout.h"
#include "commandbars/MainWindowParts.h"
#include "commandbars/PictureMenuItem.h"
#include "commandbars/QuickTables.h"
#include "commandbars/ToolbarColorPalette.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMenus.h"
#include "commandbars/UnderlineMenu.h"
#include "commands/CommandManager.h"
#include "commands/FormatBrush.h"
#include "commands/ParagraphDialogServices.h"
#include "controls/ComboBoxHint.h"
#include "controls/MenuItem.h"
#include "controls/MenuWidgets.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/UiScale.h"
#include "io/ListGallery.h"
#include "layout/ListPreview.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/ListFormatDialog.h"
#include "panels/FormatPalette.h"
#include "platform/ColorRef.h"
#include "platform/DeviceContext.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

namespace {

// The sound of a command bar's drop-down opening.
constexpr int32_t DropDownSound = 400;

// The command whose menu a button drops: a drop-down part stands for its main button.
int32_t MenuCommandOf(const TCommandBarButton& button)
{
    // A drop-down part with Tag 0 and a partner reports the partner's command, so a part beside
    // button 9080 drops 9080's menu; a Tag 0 part without a partner returns 0.
    if (button.Tag == 0 && button.Partner)
        return button.Partner->Tag;
    return button.Tag;
}

// Recurses into nodes with children. Each item is created with the menu as its parent, so deleting
// the top menu deletes every item and submenu.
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
        // A negative ImageIndex means no icon. The picture is fetched at the menu's device pixel
        // ratio so it stays sharp on high-density screens.
        if (node.ImageIndex >= 0)
            item->setIcon(
                QPixmap::fromImage(ToolbarImage(node.ImageIndex, menu.devicePixelRatioF())));
        if (!node.Children.empty()) {
            auto* submenu = new QMenu(&menu);
            AppendToolbarItems(*submenu, node);
            item->setMenu(submenu);
        } else {
            // The closure holds its own copy of the node. A node's own OnClick takes precedence;
            // only without one does the command manager run its Tag.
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
        // Qt keeps a single default action, so if several nodes are Default, the last one appended
        // wins.
        if (node.Default)
            menu.setDefaultAction(item);
    }
}

// Where a table item draws its preview, unscaled pixels.
constexpr int32_t TablePreviewLeft = 8;
constexpr int32_t TablePreviewTop = 2;
constexpr int32_t TableFrameWidth = 2;
// A column preset's page height, the caption's room below it and the spare beside the
// caption, unscaled pixels.
constexpr int32_t ColumnPageHeight = 72;
constexpr int32_t ColumnCaptionHeight = 30;
constexpr int32_t ColumnCaptionSpare = 4;

// Gives a null image when a side is not positive or the pixel count does not match; a 10 × 5 image
// needs exactly 50 entries. The copy goes row by row through scanLine, so it does not depend on
// the image's row stride.
QImage PixelsImage(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int32_t row = 0; row < height; ++row)
        std::copy_n(pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(width), width,
                    reinterpret_cast<uint32_t*>(image.scanLine(row)));
    return image;
}

// The items that are no pictures follow the picture block as plain items.
void AppendPlainItems(QMenu& menu, std::span<const TMenuNode> items)
{
    // The span is wrapped in a temporary root of copied nodes so the plain-item builder can walk
    // it like any other tree.
    TMenuNode plain;
    plain.Children.assign(items.begin(), items.end());
    AppendToolbarItems(menu, plain);
}

// The table files as pictures in columns: the preview, the name in bold at the bottom,
// a frame in the highlight colour while selected and a line under each.
void AppendQuickTableItems(QMenu& menu, const TMenuNode& root, const TToolbarManager& manager)
{
    // Only enabled nodes whose Tag indexes an existing file count as tables. That count is taken
    // as the length of the leading picture block: with tags 0, 1, 2, -1 and three files, three
    // pictures are drawn and one plain item follows.
    const size_t tables = std::min(root.Children.size(), manager.QuickTableFiles().size());
    const auto isTable = [&](const TMenuNode& node) {
        return node.Enabled && node.Tag >= 0 && static_cast<size_t>(node.Tag) < tables;
    };
    const size_t pictures =
        static_cast<size_t>(std::count_if(root.Children.begin(), root.Children.end(), isTable));
    const std::span<const TMenuNode> items(root.Children);
    const QPalette colours = menu.palette();
    QFont bold = menu.font();
    bold.setBold(true);
    const std::vector<std::vector<uint32_t>>& previews = manager.QuickTablePreviews();
    AddPictureMenuColumns(
        menu, items.first(pictures),
        QSize(ScaleToUiFont(QuickTableItemWidth), ScaleToUiFont(QuickTableItemHeight)),
        [&](const TMenuNode& node) -> TPaintMenuPicture {
            const auto index = static_cast<size_t>(node.Tag);
            // A Tag beyond the stored previews yields a null image; the preview is skipped, but
            // the caption and frame are still drawn.
            const QImage preview =
                index < previews.size()
                    ? PixelsImage(previews[index], QuickTablePreviewWidth, QuickTablePreviewHeight)
                    : QImage();
            const QString caption = QString::fromStdString(node.Caption);
            return [preview, caption, colours, bold](QPainter& painter, const QRect& area,
                                                     bool highlighted) {
                painter.fillRect(area, colours.base());
                const QRect image(area.left() + ScaleToUiFont(TablePreviewLeft),
                                  area.top() + ScaleToUiFont(TablePreviewTop),
                                  ScaleToUiFont(QuickTablePreviewWidth),
                                  ScaleToUiFont(QuickTablePreviewHeight));
                if (!preview.isNull())
                    painter.drawImage(image, preview);
                painter.setFont(bold);
                painter.setPen(colours.text().color());
                // The caption fills the band between the preview's bottom edge and the item's
                // bottom.
                painter.drawText(QRect(area.left(), image.bottom(), area.width(),
                                       area.bottom() - image.bottom()),
                                 Qt::AlignCenter, caption);
                const int32_t frame = ScaleToUiFont(TableFrameWidth);
                const QColor frameColor =
                    highlighted ? colours.highlight().color() : colours.mid().color();
                painter.setPen(QPen(frameColor, frame));
                // The pen is centred on the outline, so the rectangle is widened by half its width
                // on each side. With a width of 2 it moves out by 1, which puts the stroke around
                // the preview rather than over it.
                painter.drawRect(image.adjusted(-frame / 2, -frame / 2, frame / 2, frame / 2));
                painter.setPen(colours.mid().color());
                painter.drawLine(area.bottomLeft(), area.bottomRight());
            };
        });
    AppendPlainItems(menu, items.subspan(pictures));
}

// The column presets as pages of the active document with their columns, the caption in
// bold below; the second half in a second column.
void AppendColumnPresetItems(QMenu& menu, const TMenuNode& root, const TToolbarManager& manager)
{
    const int32_t pageHeight = ScaleToUiFont(ColumnPageHeight);
    // The width follows the page shape and is truncated; a height of 72 with an aspect of 0.77
    // gives 55.
    const auto pageWidth = static_cast<int32_t>(pageHeight * manager.PageAspect());
    const QPalette colours = menu.palette();
    QFont bold = menu.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int32_t width = pageWidth;
    // Each item is as wide as the widest caption plus a spare, and never narrower than the page.
    for (const TMenuNode& node : root.Children)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(node.Caption)) +
                                    ScaleToUiFont(ColumnCaptionSpare));
    // The menu's base colour is passed to the preview renderer as a colour reference, so the area
    // around the page matches the menu.
    const int32_t background = static_cast<int32_t>(QColorToColorRef(colours.base().color()));
    const QSize size(width, pageHeight + ScaleToUiFont(ColumnCaptionHeight));
    AddPictureMenuColumns(
        menu, root.Children, size, [&](const TMenuNode& node) -> TPaintMenuPicture {
            // The page is rendered once, when the paint closure is made; later paints only draw
            // the stored image.
            const QImage page = PixelsImage(
                manager.ColumnPresetPreview(node.Tag, pageWidth, pageHeight, background), pageWidth,
                pageHeight);
            const QString caption = QString::fromStdString(node.Caption);
            return [page, caption, colours, bold, pageHeight](QPainter& painter, const QRect& area,
                                                              bool highlighted) {
                painter.fillRect(area, highlighted ? colours.highlight() : colours.base());
                if (!page.isNull())
                    painter.drawImage(
                        QPoint(area.left() + (area.width() - page.width()) / 2, area.top()), page);
                painter.setFont(bold);
                painter.setPen(highlighted ? colours.highlightedText().color()
                                           : colours.text().color());
                painter.drawText(QRect(area.left(), area.top() + pageHeight, area.width(),
                                       area.height() - pageHeight),
                                 Qt::AlignCenter, caption);
            };
        });
}

// A palette entry's button is as wide as its sample asks, within these bounds (unscaled
// pixels).
constexpr int32_t PaletteButtonMinWidth = 50;
constexpr int32_t PaletteButtonMaxWidth = 300;
// The highlight frame of the entry under the mouse, inside the sample's own frame.
constexpr int32_t PaletteHighlightInset = 3;

// The Format Palette's entries as their samples in columns, each as wide as the widest; the
// entry the Format Brush holds is marked while the brush is the tool.
void AppendFormatPaletteItems(QMenu& menu, const TMenuNode& root)
{
    // Palette entries arrive as negated tags: a node tagged -3 stands for entry 3.
    TFormatPalette& palette = GetFormatPalette();
    int32_t width = ScaleToUiFont(PaletteButtonMinWidth);
    for (const TMenuNode& node : root.Children)
        width = std::max(width, palette.SampleWidth(-node.Tag, true));
    // The widest sample sets the width, kept between the scaled 50 and 300 pixels.
    width = std::min(width, ScaleToUiFont(PaletteButtonMaxWidth));
    // The brush state is read once when the menu is built, so the mark stays the same while the
    // menu is open.
    const bool brush = IsFormatBrushOn();
    AddPictureMenuColumns(
        menu, root.Children, QSize(width, ScaleToUiFont(FormatPaletteItemHeight)),
        [&palette, brush](const TMenuNode& node) -> TPaintMenuPicture {
            const int32_t entry = -node.Tag;
            TFormatPalette::TSampleLook look;
            look.ShowHotKey = true;
            look.BrushMark = brush && palette.IsBrushFormat(entry);
            look.HighlightInset = PaletteHighlightInset;
            // The closure is mutable so each paint can set Highlight on its own copy of the look.
            return [&palette, entry, look](QPainter& painter, const QRect& area,
                                           bool highlighted) mutable {
                look.Highlight = highlighted;
                const int32_t resolution = palette.Document().BaseResolution;
                TDeviceContext dc(painter, resolution, resolution);
                // A QRect's right and bottom are inclusive, so adding 1 gives the exclusive edges
                // the palette draws to.
                palette.DrawItem(entry, dc,
                                 { area.left(), area.top(), area.right() + 1, area.bottom() + 1 },
                                 look);
                dc.Flush();
            };
        });
}

// Colours of the list gallery items (0x00BBGGRR): the preview of the current paragraph's
// list, and the frames of the item under the mouse and of the others.
constexpr int32_t MatchingListBackground = 0xFFFF00;
constexpr int32_t HighlightedListFrame = 0xFF0000;
constexpr int32_t ListFrame = 0xC0C0C0;

// The document whose selection formats the labels: the active one, else the gallery's own.
TDoc* ListGalleryPreviewDocument()
{
    if (TDoc* doc = GetActiveDoc())
        return doc;
    return ProgramListGallery().Document();
}

// The Bullets, Numbering or Outline list gallery: "(No list)" and each list of the kind as
// its preview, the kind's current list marked "D", the current paragraph's list on its own
// background.
void AppendListGalleryItems(QMenu& menu, const TMenuNode& root, int32_t command,
                            const TToolbarManager& manager)
{
    const TListGalleryItemSize size = ListGalleryItemSize(command);
    // The kind is the command's offset from cmBullets. Bullets itself previews one level; the
    // other galleries preview all levels.
    const int32_t kind = command - cmBullets;
    const int32_t levelCount = command == cmBullets ? 1 : ListPreviewAllLevels;
    const int32_t defaultTag = CurrentGalleryIndex(kind);
    // An empty optional compares unequal to every tag, so without a matching list no item gets the
    // matching background.
    const std::optional<int32_t> matching = manager.MatchingListGalleryTag(command);
    const int32_t menuColor = static_cast<int32_t>(QColorToColorRef(menu.palette().base().color()));
    AddPictureMenuColumns(
        menu, root.Children, QSize(ScaleToUiFont(size.Width), ScaleToUiFont(size.Height)),
        [&](const TMenuNode& node) -> TPaintMenuPicture {
            const TAutoList* list = GetParagraphDialogServices().GalleryList(kind, node.Tag);
            const int32_t flags = node.Tag == defaultTag ? lpfDefaultMark : 0;
            const int32_t background = matching == node.Tag ? MatchingListBackground : menuColor;
            return [list, flags, levelCount, background](QPainter& painter, const QRect& area,
                                                         bool highlighted) {
                // The preview starts one pixel inside the left and top edges, leaving room for the
                // frame drawn afterwards.
                const TPixelRect inner { area.left() + 1, area.top() + 1, area.right(),
                                         area.bottom() };
                // Without any document, only the frame is drawn.
                if (TDoc* doc = ListGalleryPreviewDocument()) {
                    TDeviceContext dc(painter, doc->BaseResolution, doc->BaseResolution);
                    DrawListPreview({ list, false }, ListPreviewNoLevel, *doc, dc, inner,
                                    levelCount, flags, TGenerateListPreviewOptions(), nullptr,
                                    background);
                    dc.Flush();
                }
                painter.setPen(ColorRefToQColor(
                    static_cast<uint32_t>(highlighted ? HighlightedListFrame : ListFrame)));
                painter.setBrush(Qt::NoBrush);
                // With a one-pixel pen, drawRect covers one pixel beyond the width and height, so
                // shrinking by 1 keeps the frame inside the item.
                painter.drawRect(area.adjusted(0, 0, -1, -1));
            };
        });
}

// The value of the picked list item, while the text still shows that item.
std::optional<int32_t> PickedValue(const TCommandBarComboBox& combo)
{
    // Gives no value when nothing is picked, when the text was edited away from the item, or when
    // the item data is not an integer. For example, item "12" with data 240 gives 240, but a typed
    // "12.5" gives nothing and only the text is applied.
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
    // The menu is parented to the caller's widget and returned for the caller to show and delete.
    auto* menu = new QMenu(parent);
    menu->setToolTipsVisible(true);
    const TToolbarManager* manager = GetToolbarManager();
    // The quick-table, column and list builders need the manager; without one these commands fall
    // back to plain items.
    if (command == cmToolbarUnderline)
        AppendUnderlineItems(*menu, root);
    else if (command == cmToolbarQuickTables && manager)
        AppendQuickTableItems(*menu, root, *manager);
    else if (command == cmToolbarColumns && manager)
        AppendColumnPresetItems(*menu, root, *manager);
    else if (command == cmToolbarFormatBrush)
        AppendFormatPaletteItems(*menu, root);
    else if (IsListGalleryCommand(command) && manager)
        AppendListGalleryItems(*menu, root, command, *manager);
    else
        AppendToolbarItems(*menu, root);
    return menu;
}

void PopupToolbarMenu(TCommandBarButton& button)
{
    TToolbarManager* manager = GetToolbarManager();
    // No menu drops: no button has one open.
    if (!manager) {
        SetOpenMenuButton(nullptr);
        return;
    }
    // The sound plays only for a button that sits on a bar.
    if (button.Bar())
        PlayEventSound(DropDownSound);
    const int32_t command = MenuCommandOf(button);
    if (IsColorPaletteCommand(command)) {
        // The colour palette is shown with the button marked as open, and the mark is cleared once
        // it returns.
        SetOpenMenuButton(&button);
        PopupColorPalette(button, command, *manager);
        SetOpenMenuButton(nullptr);
        return;
    }
    if (const QScreen* screen = button.screen()) {
        const QRect area = screen->availableGeometry();
        const QPoint top = button.mapToGlobal(QPoint(0, 0));
        // The room below the button, the room above it, and the screen width. For example, an
        // available area from 0 to 1039 with a 30-pixel button at 900 gives 110 below and 900
        // above.
        manager->MenuRoom = { area.bottom() + 1 - (top.y() + button.height()), top.y() - area.top(),
                              screen->geometry().width() };
    }
    // This is set before FillCommandMenu so the fill can render quick-table previews on the
    // button's base colour.
    manager->QuickTableBackground =
        static_cast<int32_t>(QColorToColorRef(button.palette().base().color()));
    TMenuNode root;
    manager->FillCommandMenu(command, root);
    // A special menu whose pieces gave it nothing does not drop at all.
    if (root.Children.empty()) {
        SetOpenMenuButton(nullptr);
        return;
    }
    // A command run from the menu may rebuild the bar: the menu goes with its button then.
    const QPointer<QMenu> menu = MakeToolbarMenu(root, command, &button);
    SetOpenMenuButton(&button);
    menu->exec(button.mapToGlobal(QPoint(0, button.height())));
    SetOpenMenuButton(nullptr);
    // If the button, and with it the menu, was destroyed during exec, the pointer is null and the
    // delete does nothing.
    delete menu.data();
}

void FocusActiveDocumentWindow()
{
    TDoc* doc = GetActiveDoc();
    TMainWindowParts* parts = GetMainWindowParts();
    // Does nothing without an active document or main window parts.
    if (doc && parts)
        parts->FocusDocumentWindow(*doc);
}

void ApplyComboValue(TCommandBarComboBox& combo)
{
    // Without a manager, the value is dropped but the focus still returns to the document.
    if (TToolbarManager* manager = GetToolbarManager())
        manager->ApplyComboValue(combo.Tag, combo.currentText().toStdString(), PickedValue(combo));
    FocusActiveDocumentWindow();
}

bool ComboKeyPress(TCommandBarComboBox& combo, const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in a combo that is not a value combo is swallowed without applying anything.
        if (IsValueComboCommand(combo.Tag))
            ApplyComboValue(combo);
        return true;
    case Qt::Key_Escape:
        FocusActiveDocumentWindow();
        return true;
    default:
        // Other keys return false, so the combo handles them itself.
        return false;
    }
}

void AttachComboPreview(TCommandBarComboBox& combo)
{
    // Each highlighted item is painted by DrawComboItem, with PreviewPadding given for both
    // padding arguments.
    auto* preview = new TComboBoxHint(
        combo,
        [](TComboBoxHint& hint, QPainter& painter, int32_t index) {
            DrawComboItem(hint, painter, index);
        },
        PreviewPadding, PreviewPadding);
    // The preview is a window of its own: it goes with the combo.
    QObject::connect(&combo, &QObject::destroyed, preview, &QObject::deleteLater);
}
