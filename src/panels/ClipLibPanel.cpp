/*
 * Builds and runs the Clip Library page: a folder tree of the library, a list of the selected
 * folder's clips as names or thumbnails, and a preview area. The tree's nodes keep folder paths
 * and look their folders up in the library on every use, so a rescan can replace folder objects
 * under them. EventsEnabled is turned off around every change the code itself makes to the
 * controls, so that the widgets' signals only act on the user's own changes. Choosing a folder
 * fills the list, choosing a clip records it in the options as the recent clip, and the preview is
 * drawn later, once the events in hand are done, for whatever clip is recent then. ArrangeControls
 * lays everything out from ArrangeClipPanel's result and is run after most changes.
 */
#include "panels/ClipLibPanel.h"

#include "commandbars/CommandBarButton.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "commands/ToolbarImages.h"
#include "controls/ControlTexts.h"
#include "dialogs/ClipPreviewWindow.h"
#include "documents/ClipLibFolder.h"
#include "documents/ClipLibIconCache.h"
#include "documents/ClipLibPreviewCache.h"
#include "documents/DocDispatcher.h"
#include "foundation/CommandNumbers.h"
#include "foundation/FileUtils.h"
#include "foundation/Options.h"
#include "foundation/ProgramPaths.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "imaging/BitmapContent.h"
#include "imaging/ColorReduction.h"
#include "imaging/SharedGlyphs.h"
#include "model/Colors.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/OpenDocument.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ClipboardFormats.h"
#include "platform/ColorRef.h"
#include "platform/PixelRectQt.h"
#include "platform/Screen.h"
#include "platform/ServiceBitmapQt.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// The sound of a clip drag.
constexpr int32_t seClipDrag = 10000;
// The Preview button's picture: glyph 24 of the toolbar strip.
constexpr int32_t PreviewGlyph = 24;
// In UI-font units, scaled by ScaleToUiFont before use.
constexpr int32_t PreviewButtonSide = 22;
// In screen units, scaled by ScaleToScreenDpi before use.
constexpr int32_t PreviewGlyphSide = 16;
// The check box's caption plus this much on either side.
constexpr int32_t ShowPreviewBoxPadding = 17;
// A table clip's page is drawn this much higher than wide, so that a table fits.
constexpr int32_t TablePagePercent = 150;
// How many shared glyphs LoadFolderImages draws for the tree's folder pictures.
constexpr int FolderImageCount = 6;

// The role under which each list item keeps its clip's file name; the placeholder item has none,
// which marks it.
constexpr int ClipFileRole = Qt::UserRole;

const QString NoClipsText = QStringLiteral("(No clips in this folder)");
const QString NoPreviewText = QStringLiteral("(None)");

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// Hints are plain text: clip names never become rich text.
QString PlainHint(const std::string& text)
{
    QString lines = ToQString(text);
    // Carriage returns become line breaks, so a hint with either kind of line end keeps its lines.
    lines.replace(u'\r', u'\n');
    return Qt::convertFromPlainText(lines, Qt::WhiteSpaceNormal);
}

// A small icon with its transparent colour see-through.
QImage IconImage(const TBitmap& icon)
{
    QImage image = BitmapToImage(icon);
    // An opaque icon, or one that failed to convert, is returned as it is.
    if (!icon.Transparent || image.isNull())
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The transparent colour is matched as an opaque pixel; MaskOutColor makes the matching pixels
    // 0 in the mask, and thus fully see-through once the mask is the alpha channel.
    const QImage mask =
        image.createMaskFromColor(0xFF000000 | icon.TransparentColor, Qt::MaskOutColor);
    image.setAlphaChannel(mask.convertToFormat(QImage::Format_Grayscale8));
    return image;
}

// A drawn page as a device-independent bitmap in which the space around the page and the
// page's frame (colours 0x00BBGGRR) are page background, so that cropping finds the text.
TBitmap PageOnlyCopy(const TServiceBitmap& bitmap, uint32_t background,
                     std::initializer_list<uint32_t> around)
{
    TBitmap copy;
    // Without bits, or when the copy cannot be sized, an empty bitmap is returned; the caller then
    // finds no content.
    if (!bitmap.Bits() || !copy.SetSize(bitmap.Width(), bitmap.Height(), TPixelFormat::pf32bit))
        return copy;
    // Both keep 0x??RRGGBB in 32 bits.
    const uint32_t page = SwapRedBlue(background);
    std::vector<uint32_t> outside;
    for (const uint32_t color : around)
        outside.push_back(SwapRedBlue(color));
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(copy.ScanLine(y));
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            // The top byte is dropped before comparing, so only the colour decides.
            const uint32_t pixel = bitmap.Pixel(x, y) & 0x00FFFFFF;
            const bool beside = std::find(outside.begin(), outside.end(), pixel) != outside.end();
            row[x] = beside ? page : pixel;
        }
    }
    return copy;
}

// A picture clip through the program's own codecs, as the thumbnails read it.
// Turns the flag off for the life of the scope and puts it back as it was however the scope
// ends.
auto SwitchedOff(bool& flag)
{
    // The guard captures the flag by reference: it must not outlive the flag. Nested uses work,
    // since each puts back the value it found.
    const bool was = flag;
    flag = false;
    return TScopeGuard([&flag, was] { flag = was; });
}

// Sets or clears a bit of the clip library's option flags.
void SetClipLibraryFlag(uint8_t bit, bool on)
{
    uint8_t& flags = GetOptions().ClipLibrary.Flags;
    flags = on ? (flags | bit) : (flags & ~bit);
}

QColor SchemeBackground()
{
    return ColorRefToQColor(
        static_cast<uint32_t>(GetColorManager().ActivePalette().Color(psPageBackground)));
}

// The path of the folder the node shows. Nodes keep paths, not folders: a rescan may
// replace every folder object while the tree still shows the old structure.
std::string FolderPathOf(const QTreeWidgetItem* item)
{
    // Nodes without data, and nullptr, give an empty path, which finds no folder.
    return item ? item->data(0, Qt::UserRole).toByteArray().toStdString() : std::string();
}

// Draws the list's items: a thumbnail, or the file-type icon and the name.
class TClipListDelegate : public QStyledItemDelegate
{
public:
    explicit TClipListDelegate(TClipLibPanel& panel) : QStyledItemDelegate(&panel), m_panel(panel)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The placeholder item has no file name, so an empty one draws the "no clips" text.
        const std::string file = index.data(ClipFileRole).toString().toStdString();
        const TClipLibFolder* folder = m_panel.SelectedFolder();
        painter->save();
        // The thumbnail branch sets a clip rect on the shared painter; the restore keeps it from
        // reaching the next item.
        const TScopeGuard restore([painter] { painter->restore(); });
        const bool selected = option.state & QStyle::State_Selected;
        if (file.empty() || !folder) {
            PaintNoClips(*painter, option);
            return;
        }
        const std::string path = folder->Path + file;
        if (m_panel.ThumbnailMode) {
            PaintThumbnail(*painter, option.rect, path, *folder, selected);
            return;
        }
        PaintListItem(*painter, option, path, file, selected);
    }

private:
    void PaintNoClips(QPainter& painter, const QStyleOptionViewItem& option) const
    {
        painter.setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        const QRect text = option.rect.adjusted(ScaleToUiFont(ClipIconLeft), 0, 0, 0);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, NoClipsText);
    }

    void PaintThumbnail(QPainter& painter, const QRect& rect, const std::string& path,
                        const TClipLibFolder& folder, bool selected) const
    {
        painter.fillRect(rect, m_panel.palette().color(QPalette::Base));
        if (selected) {
            painter.setPen(Qt::black);
            painter.drawRect(rect.adjusted(1, 1, -2, -2));
        }
        TServiceBitmap bitmap;
        // The thumbnail comes from the cache; the image is centred in the item, and anything
        // outside the 2-pixel inset is clipped.
        m_panel.PreviewCache().GetThumbnail(path, &folder, bitmap);
        const QImage thumbnail = ServiceBitmapToImage(bitmap);
        const QRect clip = rect.adjusted(2, 2, -2, -2);
        painter.setClipRect(clip);
        painter.drawImage(rect.left() + (rect.width() - thumbnail.width()) / 2,
                          rect.top() + (rect.height() - thumbnail.height()) / 2, thumbnail);
    }

    void PaintListItem(QPainter& painter, const QStyleOptionViewItem& option,
                       const std::string& path, const std::string& file, bool selected) const
    {
        const QRect& rect = option.rect;
        painter.fillRect(rect, selected ? option.palette.color(QPalette::Highlight)
                                        : m_panel.ClipList->palette().color(QPalette::Base));
        const int iconSide = ScaleToScreenDpi(ClipIconSide);
        const QImage icon = IconImage(m_panel.IconCache().GetIcon(path));
        const QRect iconRect(rect.left() + ScaleToUiFont(ClipIconLeft),
                             rect.top() + (rect.height() - iconSide) / 2, iconSide, iconSide);
        painter.drawImage(iconRect, icon);
        const QFontMetrics metrics(option.font);
        const TFittedClipName name =
            FitClipName(ClipDisplayName(file), ClipNameRoom(rect.width(), UiFactor()),
                        [&metrics](const std::string& text) {
                            return static_cast<int32_t>(metrics.horizontalAdvance(ToQString(text)));
                        });
        painter.setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The text starts after the icon's left margin, the icon and a second margin of the same
        // width.
        const int textLeft = ScaleToUiFont(2 * ClipIconLeft + ClipIconSide);
        painter.drawText(rect.adjusted(textLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         ToQString(name.Text));
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return m_panel.ClipItemSize();
    }

    TClipLibPanel& m_panel;
};

} // namespace

// --- The list -------------------------------------------------------------------------

TClipListBox::TClipListBox(TClipLibPanel& panel) : QListWidget(&panel), m_panel(panel)
{
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setResizeMode(QListView::Adjust);
    setDragEnabled(false);
}

void TClipListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Kept for the drag threshold; the press is pending until a drag starts from it.
        m_mouseDownPoint = event->position().toPoint();
        m_pressPending = true;
    }
    if (event->button() == Qt::RightButton) {
        // The right button selects the clip, so that a context menu works on it.
        setFocus(Qt::MouseFocusReason);
        if (QListWidgetItem* item = itemAt(event->position().toPoint()))
            setCurrentItem(item);
        // The main window updates its interface for the newly selected clip before a context menu
        // asks about it.
        m_panel.RunUserInterfaceUpdate();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TClipListBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    TClipDragQuery query;
    query.LeftButtonOnly = event->buttons() == Qt::LeftButton;
    query.NoModifiers =
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    query.DownX = m_mouseDownPoint.x();
    query.DownY = m_mouseDownPoint.y();
    query.X = point.x();
    query.Y = point.y();
    query.DragDropOption = GetOptions().Edit.Flags & TEditOptions::efDragAndDrop;
    query.ClipSelected = m_panel.HasClips() && currentItem() != nullptr;
    query.PressPending = m_pressPending;
    if (IsClipDragStart(query)) {
        // Cleared so that one press starts at most one drag.
        m_pressPending = false;
        StartDrag();
        return;
    }
    // The list's own selection by dragging would move the clip chosen for the drag.
    if (event->buttons() != Qt::NoButton)
        return;
    UpdateHint(point, event->globalPosition().toPoint());
}

void TClipListBox::StartDrag()
{
    m_panel.RunUserInterfaceUpdate();
    PlayEventSound(seClipDrag);
    // Without the clip format, or a name to write it under, no drag is started.
    const TClipboardFormatInfo* format = FindClipboardFormat(ClipLibClipFormat);
    if (!format || format->WriteAs.empty())
        return;
    // The format alone stands for the clip selected here: the drop inserts that clip.
    auto* data = new QMimeData;
    // The data is empty: only the format's first name travels, and the drop reads the selected
    // clip itself.
    data->setData(QString::fromUtf8(format->WriteAs.front().data(),
                                    static_cast<qsizetype>(format->WriteAs.front().size())),
                  QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Runs until the drop or cancel; the mime data belongs to the drag from here on.
    drag->exec(Qt::CopyAction);
}

void TClipListBox::UpdateHint(const QPoint& point, const QPoint& globalPoint)
{
    // With no clips the only item is the placeholder, which gets no hint.
    const QListWidgetItem* item = m_panel.HasClips() ? itemAt(point) : nullptr;
    std::string hint;
    if (item) {
        const TClipLibFolder* folder = m_panel.SelectedFolder();
        TClipHintQuery query;
        query.ThumbnailMode = m_panel.ThumbnailMode;
        query.FileName = item->data(ClipFileRole).toString().toStdString();
        const std::string path = folder ? folder->Path + query.FileName : query.FileName;
        query.PictureClip = IsPictureClip(path);
        query.PictureHint = m_panel.PreviewCache().GetHint(path);
        const QFontMetrics metrics(font());
        const int32_t nameWidth =
            metrics.horizontalAdvance(ToQString(ClipDisplayName(query.FileName)));
        // NameCut tells whether the list shows the name shortened, which the hint text may take
        // into account.
        query.NameCut = nameWidth > ClipNameRoom(viewport()->width(), UiFactor());
        hint = ClipHintText(query);
    }
    const QString text = hint.empty() ? QString() : PlainHint(hint);
    // The same text does nothing, so moving within one item does not keep showing the tooltip
    // again.
    if (text == m_hint)
        return;
    m_hint = text;
    setToolTip(text);
    // A changed hint shows at once where the pointer is.
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPoint, text, this);
}

void TClipListBox::leaveEvent(QEvent* event)
{
    // Forgotten on leaving, so coming back over the same item shows its hint again.
    m_hint.clear();
    setToolTip({});
    QListWidget::leaveEvent(event);
}

void TClipListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class runs first so the clicked item is current before the insert command reads it.
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !m_panel.HasClips() ||
        !itemAt(event->position().toPoint()))
        return;
    // The insert goes through the command manager like any other command, so it reads the selected
    // clip as a click on the command would.
    if (TCommandManager* manager = GetCommandManager())
        manager->CommandClick(cmInsertClip, false);
}

bool TClipListBox::event(QEvent* event)
{
    // The Delete key belongs to the list, not to a shortcut of the program.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Accepting the override makes Delete arrive as a key press in keyPressEvent instead of
        // firing a program shortcut.
        event->accept();
        return true;
    }
    return QListWidget::event(event);
}

void TClipListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        ExecuteCommand(cmDeleteClip);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// --- The preview image -----------------------------------------------------------------

TClipPreviewImage::TClipPreviewImage(TClipLibPanel& panel, QWidget* parent)
    : QWidget(parent), m_panel(panel)
{}

void TClipPreviewImage::SetPicture(const QImage& picture, const QColor& background)
{
    m_picture = picture;
    m_background = background;
    update();
}

void TClipPreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // Centred across the width, never left of 0; the top edge stays at 0.
    painter.drawImage(std::max(0, (width() - m_picture.width()) / 2), 0, m_picture);
}

void TClipPreviewImage::mouseDoubleClickEvent(QMouseEvent*)
{
    m_panel.ShowEnlargedPreview();
}

// --- The panel -------------------------------------------------------------------------

TClipLibPanel::TClipLibPanel(QWidget* board)
    : TClipLibPanel(board, GetClipLibrary(), GetInlinePreviewCache())
{}

TClipLibPanel::TClipLibPanel(QWidget* board, TClipLibrary& library,
                             TInlinePreviewCache& previewCache)
    : QWidget(board), m_library(library), m_previewCache(previewCache),
      m_iconCache(std::make_unique<TClipIconCache>())
{
    CreateControls();
    SetCustomControlFont(*this, QStringLiteral("Arial"));
    QFont bold = FolderLabel->font();
    bold.setBold(true);
    FolderLabel->setFont(bold);
    ClipsLabel->setFont(bold);
    LoadFolderImages();
    // Events stay off until the controls exist, so signals fired while they are built do nothing.
    EventsEnabled = true;
}

TClipLibPanel::~TClipLibPanel()
{
    // Off while the child widgets are torn down, so their signals no longer reach the panel.
    EventsEnabled = false;
}

void TClipLibPanel::CreateControls()
{
    const uint8_t flags = GetOptions().ClipLibrary.Flags;
    FolderLabel = new QLabel(QStringLiteral("Clip folders:"), this);
    FolderTree = new QTreeWidget(this);
    FolderTree->setHeaderHidden(true);
    FolderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FolderTree->setIconSize(QSize(ScaleToScreenDpi(ClipIconSide), ScaleToScreenDpi(ClipIconSide)));
    // A node's selection changes the folder; programmatic changes are filtered by EventsEnabled
    // inside OnFolderChange.
    connect(FolderTree, &QTreeWidget::currentItemChanged, this, [this] { OnFolderChange(); });
    // The folder's picture follows whether the node is open or closed.
    connect(FolderTree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { UpdateFolderImage(item); });
    connect(FolderTree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { UpdateFolderImage(item); });

    ClipsLabel = new QLabel(QStringLiteral("Clips:"), this);
    ThumbnailsBox = new QCheckBox(QStringLiteral("Thumbnails"), this);
    ThumbnailsBox->setChecked(flags & TClipLibraryOptions::clThumbnails);
    connect(ThumbnailsBox, &QCheckBox::clicked, this,
            [this](bool checked) { OnThumbnailsClick(checked); });

    ClipList = new TClipListBox(*this);
    ClipList->setItemDelegate(new TClipListDelegate(*this));
    connect(ClipList, &QListWidget::itemSelectionChanged, this, [this] {
        // Only the user's own selection changes update the interface; FillClipList and the others
        // run with events off.
        if (EventsEnabled)
            RunUserInterfaceUpdate();
    });

    PreviewPanel = new QFrame(this);
    PreviewPanel->setFrameShape(QFrame::NoFrame);
    PreviewPanel->setAutoFillBackground(true);
    QPalette white = PreviewPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    PreviewPanel->setPalette(white);
    ShowPreviewBox = new QCheckBox(QStringLiteral("Show preview"), PreviewPanel);
    ShowPreviewBox->setChecked(flags & TClipLibraryOptions::clPreview);
    connect(ShowPreviewBox, &QCheckBox::clicked, this,
            [this](bool checked) { OnShowPreviewClick(checked); });
    PreviewButton = new TCommandBarButton(PreviewPanel);
    // The button's tag and picture are taken from the toolbar glyph strip; a missing glyph index
    // falls back to 0.
    PreviewButton->Tag = static_cast<int32_t>(FirstGlyphImageId) + PreviewGlyph;
    PreviewButton->ImageIndex = std::max(0, GlyphImageIndex(PreviewGlyph));
    PreviewButton->ImageWidth = ScaleToScreenDpi(PreviewGlyphSide);
    PreviewButton->ImageHeight = ScaleToScreenDpi(PreviewGlyphSide);
    PreviewButton->setToolTip(QStringLiteral("Preview"));
    PreviewButton->OnClick = [this](TCommandBarButton&) { ShowEnlargedPreview(); };
    PreviewScrollBox = new QScrollArea(PreviewPanel);
    PreviewScrollBox->setFrameShape(QFrame::StyledPanel);
    PreviewImage = new TClipPreviewImage(*this, PreviewScrollBox);
    PreviewScrollBox->setWidget(PreviewImage);
    // Not resizable: the preview code sizes the image itself, and the scroll box scrolls a larger
    // one.
    PreviewScrollBox->setWidgetResizable(false);
}

void TClipLibPanel::LoadFolderImages()
{
    // The glyphs' background is see-through, so that the tree's colour and its selection
    // show around them, whatever the colour scheme.
    constexpr uint32_t key = 0x00FF00FF;
    for (int i = 0; i < FolderImageCount; ++i) {
        TBitmap glyph;
        DrawSharedGlyph(i, glyph, key);
        glyph.Transparent = true;
        glyph.TransparentColor = key;
        m_folderImages[static_cast<size_t>(i)] = QPixmap::fromImage(IconImage(glyph));
    }
    // Every node there is gets the new pictures; on the first call the tree is still empty.
    for (QTreeWidgetItemIterator it(FolderTree); *it; ++it)
        UpdateFolderImage(*it);
}

void TClipLibPanel::UpdateFolderImage(QTreeWidgetItem* item)
{
    const TClipLibFolder* folder = FolderOf(item);
    if (!folder)
        return;
    // The picture depends on the folder's kind and whether the node is expanded.
    const int32_t index = ClipFolderImageIndex(IsImagesClipFolder(folder),
                                               IsSymbolsClipFolder(folder), item->isExpanded());
    // A selected folder shows the same picture, untinted.
    const QPixmap& picture = m_folderImages[static_cast<size_t>(index)];
    QIcon icon(picture);
    // The same pixmap for the selected state keeps the style from tinting it.
    icon.addPixmap(picture, QIcon::Selected);
    item->setIcon(0, icon);
}

void TClipLibPanel::FillFolderTree()
{
    // Events are off so that clearing and filling the tree, which moves the current item, does not
    // refill the list.
    const auto quiet = SwitchedOff(EventsEnabled);
    FolderTree->clear();
    if (!m_library.Root)
        return;
    // Depth first, in the library's order; the root is the top node.
    const auto add = [this](auto& self, TClipLibFolder& folder, QTreeWidgetItem* parent) -> void {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FolderTree);
        item->setText(0, ToQString(folder.Name));
        // The bytes as they are: a file name need not be valid UTF-8.
        item->setData(0, Qt::UserRole, QByteArray::fromStdString(folder.Path));
        for (const auto& sub : folder.Subfolders)
            self(self, *sub, item);
        UpdateFolderImage(item);
    };
    add(add, *m_library.Root, nullptr);
    // The root is always the only top node once the library has one, so item 0 exists here.
    FolderTree->topLevelItem(0)->setExpanded(true);
}

TClipLibFolder* TClipLibPanel::FolderOf(const QTreeWidgetItem* item) const
{
    // Looked up on each call: a node whose folder is gone after a rescan gives nullptr.
    return item ? FindClipFolder(m_library.Root.get(), FolderPathOf(item)) : nullptr;
}

QTreeWidgetItem* TClipLibPanel::NodeOf(const std::string& path) const
{
    // A walk over every node, in tree order, comparing stored paths.
    for (QTreeWidgetItemIterator it(FolderTree); *it; ++it)
        if (FolderPathOf(*it) == path)
            return *it;
    return nullptr;
}

TClipLibFolder* TClipLibPanel::SelectedFolder() const
{
    return FolderOf(FolderTree->currentItem());
}

bool TClipLibPanel::HasClips() const
{
    const TClipLibFolder* folder = SelectedFolder();
    return folder && !folder->Files.empty();
}

TClipPanelState TClipLibPanel::PanelState() const
{
    const TClipLibFolder* folder = SelectedFolder();
    TClipPanelState state;
    // TreeHasNodes, FolderHasClips and the folder kinds decide the layout and the thumbnail
    // choice.
    state.TreeHasNodes = FolderTree->topLevelItemCount() > 0;
    state.FolderHasClips = folder && !folder->Files.empty();
    state.ImagesFolder = IsImagesClipFolder(folder);
    state.SymbolsFolder = IsSymbolsClipFolder(folder);
    state.ThumbnailMode = ThumbnailMode;
    state.PreviewWanted = GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clPreview;
    return state;
}

void TClipLibPanel::FillClipList()
{
    const auto quiet = SwitchedOff(EventsEnabled);
    const TClipLibFolder* folder = SelectedFolder();
    const TClipPanelState state = PanelState();
    ThumbnailsBox->setVisible(ClipThumbnailsBoxShown(state));
    // The thumbnail mode follows the option only as far as the folder allows, as ClipThumbnailMode
    // decides from the state.
    ThumbnailMode = ClipThumbnailMode(
        GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clThumbnails, state);
    ApplyListMode();

    const size_t count = folder ? folder->Files.size() : 0;
    // The placeholder list is disabled: checking isEnabled keeps a one-clip folder from reusing
    // the one "no clips" item, which has no file role and no flags.
    if (count > 0 && static_cast<size_t>(ClipList->count()) == count && ClipList->isEnabled()) {
        // Replaced in place, so that the list keeps its scroll position.
        for (size_t i = 0; i < count; ++i) {
            QListWidgetItem* item = ClipList->item(static_cast<int>(i));
            item->setText(ToQString(folder->Files[i].Name));
            item->setData(ClipFileRole, ToQString(folder->Files[i].Name));
        }
    } else {
        ClipList->clear();
        for (size_t i = 0; i < count; ++i) {
            auto* item = new QListWidgetItem(ToQString(folder->Files[i].Name), ClipList);
            item->setData(ClipFileRole, ToQString(folder->Files[i].Name));
        }
    }
    QPalette colors = ClipList->palette();
    if (count == 0) {
        // With no clips, the list holds just this unselectable placeholder and is disabled.
        auto* item = new QListWidgetItem(NoClipsText, ClipList);
        item->setFlags(Qt::NoItemFlags);
        ClipList->setEnabled(false);
        colors.setColor(QPalette::Text,
                        QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    } else {
        ClipList->setEnabled(true);
        colors.setColor(QPalette::Text, QApplication::palette().color(QPalette::Text));
    }
    ClipList->setPalette(colors);
}

void TClipLibPanel::ApplyListMode()
{
    const bool symbols = IsSymbolsClipFolder(SelectedFolder());
    // The item height depends on thumbnail mode, symbol folders and the cache's thumbnail size.
    const int32_t itemHeight =
        ClipItemHeight(ThumbnailMode, symbols, m_previewCache.ThumbnailSize(), UiFactor());
    const int viewportWidth = std::max(1, ClipList->viewport()->width());
    QSize itemSize(viewportWidth, itemHeight);
    QPalette colors = ClipList->palette();
    if (ThumbnailMode) {
        // Columns of thumbnails that fill downwards, as many as the list's width holds.
        const int32_t columns = ClipThumbnailColumns(ClipList->width(), symbols, UiFactor());
        // Example: a viewport 300 wide with 3 columns gives items 100 wide. The viewport width is
        // used, with a minimum of 1.
        itemSize.setWidth(std::max(1, viewportWidth / columns));
        // Symbol thumbnails sit on the page background of the colour scheme, other thumbnails on
        // white.
        colors.setColor(QPalette::Base, symbols ? SchemeBackground() : QColor(Qt::white));
    } else {
        colors.setColor(QPalette::Base, palette().color(QPalette::Window));
    }
    ClipList->setPalette(colors);
    // Laid out again only on a change: a click's selection arranges the panel as well.
    if (itemSize == m_itemSize && ClipList->isWrapping() == ThumbnailMode)
        return;
    // Remembered to compare with the next call.
    m_itemSize = itemSize;
    ClipList->setFlow(QListView::TopToBottom);
    ClipList->setWrapping(ThumbnailMode);
    ClipList->setGridSize(ThumbnailMode ? itemSize : QSize());
    ClipList->doItemsLayout();
}

void TClipLibPanel::OnFolderChange()
{
    const TClipLibFolder* folder = SelectedFolder();
    // Programmatic changes, a node without a folder, and reselecting the folder already shown are
    // ignored.
    if (!EventsEnabled || !folder || folder->Path == SelectedFolderPath)
        return;
    {
        const auto quiet = SwitchedOff(EventsEnabled);
        FillClipList();
        if (HasClips())
            ClipList->setCurrentRow(0);
    }
    RunUserInterfaceUpdate();
    // Recorded only after the update, so a nested change to the same folder is not taken as
    // already shown.
    SelectedFolderPath = folder->Path;
    ArrangeControls(width(), height());
}

bool TClipLibPanel::SelectFolder(const TClipLibFolder* folder)
{
    QTreeWidgetItem* node = folder ? NodeOf(folder->Path) : nullptr;
    if (!node)
        return false;
    // All ancestors are opened so that the selected node can be seen.
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
        parent->setExpanded(true);
    // With events on, this runs OnFolderChange and fills the list.
    FolderTree->setCurrentItem(node);
    return true;
}

std::string TClipLibPanel::SelectedClipFileName() const
{
    // The placeholder row yields an empty name.
    const QListWidgetItem* item = HasClips() ? ClipList->currentItem() : nullptr;
    return item ? item->data(ClipFileRole).toString().toStdString() : std::string();
}

void TClipLibPanel::RunUserInterfaceUpdate()
{
    if (TMainFormServices* mainForm = GetMainForm())
        mainForm->UpdateUI();
    // The board's refresh takes the selection as well, but only while it shows the page
    // and the update may run; taking it twice changes nothing.
    ClipSelected();
}

void TClipLibPanel::RefreshPage()
{
    ApplyPanelColor();
    TMainFormServices* mainForm = GetMainForm();
    TPanelRefreshFlags* flags = mainForm ? mainForm->PanelRefreshFlags() : nullptr;
    if (flags && flags->ClipLibraryChanged) {
        // The folder flag is read and cleared in one step and passed on; the library flag is
        // cleared after the rescan.
        RescanLibrary(std::exchange(flags->ClipFoldersChanged, false));
        flags->ClipLibraryChanged = false;
    }
    ClipSelected();
}

QWidget* TClipLibPanel::WheelTarget()
{
    return ClipList;
}

void TClipLibPanel::RepaintPage()
{
    PreviewImage->update();
}

void TClipLibPanel::ApplyPanelColor()
{
    // Nothing is recoloured when TakePanelColor reports false.
    if (!TakePanelColor(*FolderTree))
        return;
    const QColor color = ColorRefToQColor(ToolbarBackColor());
    for (QWidget* area : { static_cast<QWidget*>(this), static_cast<QWidget*>(PreviewPanel) }) {
        QPalette colors = area->palette();
        colors.setColor(QPalette::Window, color);
        area->setPalette(colors);
        area->setAutoFillBackground(true);
    }
    // The folder pictures are made again, so their see-through parts match the new colour.
    LoadFolderImages();
}

void TClipLibPanel::RescanLibrary(bool foldersChanged)
{
    const auto quiet = SwitchedOff(EventsEnabled);
    const QTreeWidgetItem* node = FolderTree->currentItem();
    TClipRefreshInput input;
    input.TreeEmpty = FolderTree->topLevelItemCount() == 0;
    input.SelectedFolder = node ? FolderPathOf(node) : std::string();
    // The current node's path and state are taken before the rescan, which may replace the folders
    // behind them.
    input.SelectedExpanded = node && node->isExpanded();
    input.Rescan = m_library.Rescan();
    // A change of the folder structure reported from outside counts as a structure change,
    // whatever the rescan found.
    if (foldersChanged)
        input.Rescan = TClipLibrary::rrStructureChanged;
    TClipLibFolder* root = m_library.Root.get();
    const std::string recentClip = GetOptions().ClipLibrary.RecentClip;
    input.RecentClipFolder = ExtractFilePath(recentClip);
    // The plan is told whether the recent clip's folder still exists, so it can choose it to
    // select.
    input.RecentFolderFound = FindClipFolder(root, input.RecentClipFolder) != nullptr;
    input.RootFolder = root ? root->Path : std::string();
    const TClipRefreshPlan plan = PlanClipLibraryRefresh(input);
    if (plan.RebuildTree) {
        FillFolderTree();
        const TClipLibFolder* folder = FindClipFolder(root, plan.FolderToSelect);
        // SelectFolder returns false when the folder to select is missing, and then nothing is
        // selected or expanded.
        if (SelectFolder(folder)) {
            // Set by hand, since OnFolderChange does nothing while events are off.
            SelectedFolderPath = folder->Path;
            if (plan.ExpandFolder)
                FolderTree->currentItem()->setExpanded(true);
        }
    }
    if (!plan.RefillList)
        return;
    FillClipList();
    if (const TClipLibFolder* folder = SelectedFolder(); folder && HasClips()) {
        std::vector<std::string> names;
        names.reserve(folder->Files.size());
        for (const TClipLibFolder::TClipFile& file : folder->Files)
            names.push_back(file.Name);
        // The recent clip's row is highlighted when ClipRowToHighlight finds its name in the
        // folder.
        ClipList->setCurrentRow(ClipRowToHighlight(names, ExtractFileName(recentClip)));
    }
    ArrangeControls(width(), height());
}

void TClipLibPanel::ClipSelected()
{
    const auto quiet = SwitchedOff(EventsEnabled);
    const TClipLibFolder* folder = SelectedFolder();
    TClipLibraryOptions& options = GetOptions().ClipLibrary;
    // An empty recent clip when no folder is selected; with no clips the file name part is empty.
    options.RecentClip = folder ? ClipPathOf(folder->Path, SelectedClipFileName()) : std::string();
    // A redraw is only asked for when the recent clip differs from the one the preview last drew.
    if (options.RecentClip != PreviewedClip)
        RequestPreviewRedraw();
    // The box follows the option; events are off, so this does not count as a click.
    ShowPreviewBox->setChecked(options.Flags & TClipLibraryOptions::clPreview);
    // The enlarge button is only shown while the folder has clips.
    PreviewButton->setVisible(HasClips());
    ArrangeControls(width(), height());
}

void TClipLibPanel::OnThumbnailsClick(bool checked)
{
    if (!EventsEnabled)
        return;
    // The option is stored first, since FillClipList reads it to choose the mode.
    SetClipLibraryFlag(TClipLibraryOptions::clThumbnails, checked);
    FillClipList();
    ArrangeControls(width(), height());
}

void TClipLibPanel::OnShowPreviewClick(bool checked)
{
    if (!EventsEnabled)
        return;
    SetClipLibraryFlag(TClipLibraryOptions::clPreview, checked);
    // Turning the preview on must draw it; turning it off hides the scroll box in
    // ArrangePreviewPanel.
    RequestPreviewRedraw();
    ArrangeControls(width(), height());
}

void TClipLibPanel::RequestPreviewRedraw()
{
    // While a redraw is waiting, further requests are merged into it.
    if (m_previewRedraw)
        return;
    m_previewRedraw = true;
    // Stand-in until the Control Board is built: the page redraws its own preview once the
    // events in hand are done.
    QTimer::singleShot(0, this, [this] {
        if (m_previewRedraw && FolderTree->topLevelItemCount() > 0)
            UpdatePreview();
    });
}

void TClipLibPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const TMainFormServices* mainForm = GetMainForm();
    // Only laid out while the page is in use and a document is open.
    if (Active && mainForm && mainForm->CurrentDoc())
        ArrangeControls(width(), height());
}

void TClipLibPanel::ArrangeControls(int width, int height)
{
    // Moving and resizing the controls may fire their signals; events are off meanwhile.
    const auto quiet = SwitchedOff(EventsEnabled);
    m_layout = ArrangeClipPanel(width, height, PanelState(), UiFactor());
    const int labelHeight = ScaleToUiFont(ClipPanelLabelHeight);
    FolderLabel->setGeometry(m_layout.FolderLabelX, m_layout.FolderLabelY, m_layout.Tree.Width(),
                             labelHeight);
    FolderTree->setGeometry(ToQRect(m_layout.Tree));
    ClipsLabel->setGeometry(m_layout.List.Left, m_layout.ClipsRowY, ClipsLabel->sizeHint().width(),
                            labelHeight);
    const int boxWidth = ThumbnailsBox->sizeHint().width();
    ThumbnailsBox->setGeometry(m_layout.List.Right - boxWidth, m_layout.ClipsRowY, boxWidth,
                               labelHeight);
    ClipList->setGeometry(ToQRect(m_layout.List));
    // Run after the list has its new size, since the thumbnail columns depend on its width.
    ApplyListMode();
    PreviewPanel->setGeometry(ToQRect(m_layout.Preview));
    // A hidden preview is not drawn: shown again, it may still hold an older clip.
    if (m_layout.PreviewShown && PreviewPanel->isHidden())
        RequestPreviewRedraw();
    PreviewPanel->setVisible(m_layout.PreviewShown);
    ArrangePreviewPanel();
}

void TClipLibPanel::ArrangePreviewPanel()
{
    const bool previewWanted = GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clPreview;
    PreviewScrollBox->setVisible(previewWanted);
    const int width = PreviewPanel->width();
    // Nothing is moved when the width is unchanged and the scroll box already reaches the panel's
    // bottom with a height.
    if (PreviewScrollBox->height() > 0 && width == m_previewPanelWidth &&
        PreviewScrollBox->y() + PreviewScrollBox->height() == PreviewPanel->height())
        return;
    m_previewPanelWidth = width;
    const int side = ScaleToUiFont(PreviewButtonSide);
    const int boxWidth = ShowPreviewBox->fontMetrics().horizontalAdvance(ShowPreviewBox->text()) +
                         2 * ScaleToUiFont(ShowPreviewBoxPadding);
    ShowPreviewBox->setGeometry(0, 1, boxWidth, ScaleToUiFont(ClipPreviewRowHeight) - 1);
    PreviewButton->setGeometry(width - side, 0, side, side);
    // The scroll box fills the space below the row of the check box and button; a panel lower than
    // the button gives it a height of 0.
    PreviewScrollBox->setGeometry(0, side, width, std::max(0, PreviewPanel->height() - side));
    RequestPreviewRedraw();
}

QSize TClipLibPanel::PreviewViewportSize() const
{
    // Without scroll bars: a picture that fills the box needs none.
    const QSize size = PreviewScrollBox->maximumViewportSize();
    // At least 1 by 1, so the images made from it are never empty.
    return { std::max(1, size.width()), std::max(1, size.height()) };
}

void TClipLibPanel::UpdatePreview()
{
    // Cleared first, so a request made while drawing starts a new redraw.
    m_previewRedraw = false;
    // The scroll box keeps its last size while the area around it is hidden.
    if (PreviewPanel->isHidden() || PreviewScrollBox->height() <= 0 ||
        !(GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clPreview))
        return;
    DrawPreview();
}

void TClipLibPanel::DrawPreview()
{
    // The recent clip is taken as the previewed one before drawing, so later clip changes are
    // compared against it.
    PreviewedClip = GetOptions().ClipLibrary.RecentClip;
    if (PreviewedClip.empty()) {
        ShowNoPreview();
        return;
    }
    const TClipLibFolder* folder =
        FindClipFolder(m_library.Root.get(), ExtractFilePath(PreviewedClip));
    bool shown = true;
    // Picture clips are drawn from the file; image and symbol folders use their thumbnails; every
    // other clip is drawn as a document.
    if (IsPictureClip(PreviewedClip))
        shown = ShowPicturePreview(PreviewedClip);
    else if (IsImagesClipFolder(folder) || IsSymbolsClipFolder(folder))
        ShowThumbnailPreview(PreviewedClip, folder);
    else
        shown = ShowDocumentPreview(PreviewedClip, folder);
    if (!shown) {
        ShowNoPreview();
        return;
    }
    // Only set for a drawn preview; ShowNoPreview clears it.
    HasPreview = true;
}

void TClipLibPanel::ShowNoPreview()
{
    const QSize size = PreviewViewportSize();
    // Fills the viewport with the button colour and centres the "(None)" text.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QApplication::palette().color(QPalette::Button));
    {
        QPainter painter(&image);
        painter.setFont(font());
        painter.drawText(image.rect(), Qt::AlignCenter, NoPreviewText);
    }
    PreviewImage->resize(size);
    PreviewImage->SetPicture(image, QApplication::palette().color(QPalette::Button));
    HasPreview = false;
}

void TClipLibPanel::ShowThumbnailPreview(const std::string& clip, const TClipLibFolder* folder)
{
    TServiceBitmap bitmap;
    m_previewCache.GetThumbnail(clip, folder, bitmap);
    const QImage thumbnail = ServiceBitmapToImage(bitmap);
    // The thumbnail is drawn at its own size.
    ShowCentredPicture(thumbnail, thumbnail.size());
}

bool TClipLibPanel::ShowPicturePreview(const std::string& clip)
{
    const QImage picture = LoadPictureClipImage(clip);
    if (picture.isNull())
        return false;
    const QSize box = PreviewViewportSize();
    // The shown size comes from the picture size, the box and the screen resolution.
    const TPixelSize shown =
        ClipPreviewPictureSize({ picture.width(), picture.height() }, { box.width(), box.height() },
                               ScreenPixelsPerInch());
    ShowCentredPicture(picture, QSize(shown.Width, shown.Height));
    return true;
}

void TClipLibPanel::ShowCentredPicture(const QImage& picture, QSize shown)
{
    // The image fills the box on the window colour.
    const QSize size = PreviewViewportSize();
    const QColor window = QApplication::palette().color(QPalette::Base);
    QImage image(size, QImage::Format_RGB32);
    image.fill(window);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Centred; a picture larger than the box goes past its edges and is cut there.
        const QRect target(
            QPoint((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2),
            shown);
        painter.drawImage(target, picture);
    }
    PreviewImage->resize(size);
    PreviewImage->SetPicture(image, window);
}

bool TClipLibPanel::ShowDocumentPreview(const std::string& clip, const TClipLibFolder* folder)
{
    try {
        // A file that fails to load or throws gives no preview.
        if (!m_previewer.LoadFile(clip, DetectDocumentFormatCode))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    const bool table = IsTablesClipFolder(folder);
    const QSize box = PreviewViewportSize();
    const int barExtent = PreviewScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    TServiceBitmap bitmap;
    {
        // The dispatcher's preview flag is raised only while the clip is drawn.
        const TRaisedBits<uint32_t> rendering(GetDocDispatcher().Flags,
                                              TDocDispatcher::ddRenderingPreview);
        try {
            if (table) {
                // A table is drawn on a page sized here: room for a scroll bar is left out, then
                // the page is half again as high as wide. Example: a width of 180 gives a page 270
                // high.
                const int width = std::max(1, box.width() - barExtent - ClipPreviewBoxInset);
                bitmap.Allocate(width, width * TablePagePercent / 100);
            }
            m_previewer.DrawToBitmap(bitmap, table);
        } catch (const std::exception&) {
            return false;
        }
    }
    if (!bitmap.Bits())
        return false;
    const TColorPalette& colors = GetColorManager().ActivePalette();
    const auto background = static_cast<uint32_t>(colors.Color(psPageBackground));
    // The space between pages and the page border become page background, so only the text counts
    // as content.
    const TBitmap pageOnly = PageOnlyCopy(bitmap, background,
                                          { static_cast<uint32_t>(colors.Color(psInterpageSpace)),
                                            static_cast<uint32_t>(colors.Color(psPageBorder)) });
    TPixelRect content = GetBitmapContentRect(pageOnly, background);
    if (table) {
        // Tables keep their full width; only the height is cut to the content.
        content.Left = 0;
        content.Right = bitmap.Width();
    }
    const QImage page = BitmapToImage(pageOnly).copy(ToQRect(content));
    const TPixelSize size = ClipPreviewDocImageSize({ page.width(), page.height() },
                                                    { box.width(), box.height() }, barExtent);
    // The image is never narrower than the box less its inset, so the background fills the width.
    PreviewImage->resize(std::max(size.Width, box.width() - ClipPreviewBoxInset), size.Height);
    PreviewImage->SetPicture(page.copy(0, 0, size.Width, size.Height), SchemeBackground());
    return true;
}

void TClipLibPanel::ShowEnlargedPreview()
{
    // Drawn now unless the preview shows the selected clip already: with the preview off, or
    // before a waiting redraw, it may still show an earlier clip.
    const TClipLibraryOptions& options = GetOptions().ClipLibrary;
    // With the preview off, or a different recent clip, the preview is drawn now before enlarging.
    if (!(options.Flags & TClipLibraryOptions::clPreview) || PreviewedClip != options.RecentClip)
        DrawPreview();
    if (!HasPreview)
        return;
    // A copy, so the window keeps the path even if PreviewedClip changes while it is open.
    const std::string clip = PreviewedClip;
    try {
        ShowClipPreviewWindow(clip);
    } catch (const std::exception&) {
        // A clip that cannot be shown enlarged is not shown.
    }
}
