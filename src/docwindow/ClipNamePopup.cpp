/*
 * Shows a frameless pop-up beside the document caret that lists clip-library matches or folders,
 * with a caption, a list and a Preview button. A module-level host is registered through
 * SetClipNamePopup, and it creates the window the first time something is shown. ShowFor fills the
 * entries, copies them into the list widget and then sizes and places the window. The item
 * delegate paints each row straight from the window's m_list, so the list widget only supplies
 * rows, selection and scrolling. Double-click and Enter both reach the document view as a Return
 * key.
 */
#include "docwindow/ClipNamePopup.h"

#include "commandbars/CommandBarButton.h"
#include "commandbars/FullListPreview.h"
#include "commandbars/FullListPreviewLayout.h"
#include "controls/WorkArea.h"
#include "dialogs/ClipPreviewWindow.h"
#include "documents/ClipLibPreviewCache.h"
#include "docwindow/DocView.h"
#include "foundation/EventGuard.h"
#include "foundation/InputState.h"
#include "foundation/MessageDialog.h"
#include "foundation/ScopeGuard.h"
#include "foundation/UiScale.h"
#include "imaging/SharedGlyphs.h"
#include "model/Doc.h"
#include "platform/Bitmap.h"
#include "platform/BitmapImage.h"
#include "platform/ColorRef.h"
#include "platform/PixelRectQt.h"
#include "platform/Screen.h"
#include "platform/ServiceBitmapQt.h"

#include <algorithm>
#include <memory>

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <qdrawutil.h>

namespace {

// The shared glyphs of folders: plain, of the "Images" tree, of the "Symbols" tree.
constexpr int32_t FolderGlyph = 0;
// Indices into the shared glyphs, picked per folder by FolderGlyphOf.
constexpr int32_t ImagesFolderGlyph = 2;
constexpr int32_t SymbolsFolderGlyph = 4;
constexpr int32_t SharedGlyphSide = 16;
// Hand-made measures of an item, at the base user-interface factor.
constexpr int32_t FolderGlyphMargin = 3;
constexpr int32_t TextIndent = 3;
// Logical pixels, as the thumbnails are made.
constexpr int ThumbnailOffset = 1;
constexpr int ThumbnailTextGap = 5;
// Multiplied by the device pixel ratio in PaintEntry to get the glyph's DPI, for example 96 at
// ratio 1 and 144 at ratio 1.5, rounded to the nearest whole number.
constexpr double LogicalPixelsPerInch = 96.0;

constexpr const char* InsertCaption = "Press Enter to insert highlighted clip:";
constexpr const char* OpenFolderCaption = "Press Enter to open highlighted folder:";
constexpr const char* EmptyFolderMessage = "Sorry but this folder is empty.";

QFont ArialOf(const QFont& font)
{
    QFont arial = font;
    arial.setFamily(QStringLiteral("Arial"));
    return arial;
}

// Symbols is tested before Images, so a folder that both tests accept gets the Symbols glyph.
int32_t FolderGlyphOf(const TClipLibFolder* folder)
{
    if (IsSymbolsClipFolder(folder))
        return SymbolsFolderGlyph;
    if (IsImagesClipFolder(folder))
        return ImagesFolderGlyph;
    return FolderGlyph;
}

// The installed pop-up: made on first use, owned by the owner window.
class TClipNamePopupHost : public TClipNamePopupServices
{
public:
    explicit TClipNamePopupHost(QWidget* owner) : m_owner(owner) {}
    // The QPointer is null if the owner has already destroyed the form as its child, and deleting
    // null does nothing.
    ~TClipNamePopupHost() override { delete m_form.data(); }

    // Returns nothing until a form exists, and then only what the form reports as shown.
    TClipNameList* ShownList() override { return m_form ? m_form->ShownList() : nullptr; }
    // Show is the one call that creates the form; Hide and HighlightMoved do nothing before a
    // first Show.
    void Show(TDoc& doc, const TClipLibFolder* folder) override { Form().ShowFor(doc, folder); }
    void Hide() override
    {
        if (m_form)
            m_form->HideUnlessPreviewing();
    }
    void HighlightMoved() override
    {
        if (m_form)
            m_form->HighlightMoved();
    }

    // Gives the form only if it was already made, without creating it the way Form does.
    TReplaceClipFileNameForm* MadeForm() const { return m_form; }

private:
    TReplaceClipFileNameForm& Form()
    {
        if (!m_form)
            m_form = new TReplaceClipFileNameForm(m_owner);
        return *m_form;
    }

    QPointer<QWidget> m_owner;
    QPointer<TReplaceClipFileNameForm> m_form;
};

std::unique_ptr<TClipNamePopupHost> g_host;

} // namespace

// --- The window -------------------------------------------------------------------------

TReplaceClipFileNameForm::TReplaceClipFileNameForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus)
{
    // With this attribute and the no-focus flags, showing the pop-up leaves keyboard focus in the
    // document, which goes on receiving the keys that move the highlight.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The colour of tooltips: a note beside the text, not a dialog.
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);

    m_mainLbl = new QLabel(this);
    m_mainLbl->setForegroundRole(QPalette::ToolTipText);
    m_mainLbl->setFont(ArialOf(font()));

    m_lstBx = new QListWidget(this);
    m_lstBx->setFont(ArialOf(font()));
    m_lstBx->setFocusPolicy(Qt::NoFocus);
    m_lstBx->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_lstBx->setUniformItemSizes(true);
    m_lstBx->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate holds a reference to m_list and paints entries from it, so m_list must outlive
    // the list widget and must always match the widget's rows.
    m_lstBx->setItemDelegate(new TClipNameItemDelegate(m_list, m_lstBx));
    connect(m_lstBx, &QListWidget::currentRowChanged, this, [this](int row) {
        // Clearing the widget reports row -1, and that is ignored so the stored highlight keeps
        // its last index.
        if (row >= 0)
            m_list.Highlight = row;
    });
    connect(m_lstBx, &QListWidget::itemDoubleClicked, this, [this] { LstBxDblClick(); });

    m_preview = MakePreviewButton(this, QStringLiteral("Preview"));
    m_preview->OnClick = [this](TCommandBarButton&) { PreviewClick(); };
}

TClipNameList* TReplaceClipFileNameForm::ShownList()
{
    return isVisible() && !m_list.Entries.empty() ? &m_list : nullptr;
}

void TReplaceClipFileNameForm::ShowFor(TDoc& doc, const TClipLibFolder* folder)
{
    auto* view = dynamic_cast<TDocView*>(doc.DocForm);
    // The copy is filled instead of m_list, so a fill that fails leaves the pop-up that is
    // showing, and its entries, unchanged.
    TClipNameList list = m_list;
    // A document whose form is not a TDocView has no caret to place the pop-up at and counts as
    // nothing to show.
    const TClipNameFill fill = view ? FillClipNameList(list, doc, folder) : TClipNameFill::Nothing;
    if (fill != TClipNameFill::Shown) {
        HideUnlessPreviewing();
        // Only an empty folder is reported to the user; any other failure just hides the pop-up.
        if (fill == TClipNameFill::EmptyFolder)
            ShowInformation(EmptyFolderMessage);
        return;
    }
    m_list = std::move(list);
    m_view = view;
    FillList();
    ArrangeAndPlace();
}

void TReplaceClipFileNameForm::HideUnlessPreviewing()
{
    // While the preview window is open the document loses focus, and that would otherwise hide the
    // list the preview came from.
    if (m_previewing || !isVisible())
        return;
    hide();
    m_list.Clear();
    // Signals are blocked so that clearing the widget emits no currentRowChanged during the hide.
    const QSignalBlocker quiet(m_lstBx);
    m_lstBx->clear();
}

void TReplaceClipFileNameForm::HighlightMoved()
{
    // The index is checked against the widget's rows, so a highlight past the end, or moved before
    // FillList has run, is ignored.
    if (m_list.Highlight < 0 || m_list.Highlight >= m_lstBx->count())
        return;
    m_lstBx->setCurrentRow(m_list.Highlight);
    m_lstBx->scrollToItem(m_lstBx->item(m_list.Highlight));
}

void TReplaceClipFileNameForm::FillList()
{
    // Without the block, adding the first item could make row 0 current and the signal would
    // overwrite m_list.Highlight before it is applied below.
    const QSignalBlocker quiet(m_lstBx);
    m_lstBx->clear();
    for (const TClipMatch& entry : m_list.Entries)
        m_lstBx->addItem(QString::fromStdString(ClipEntryCaption(entry)));
    m_lstBx->setCurrentRow(m_list.Highlight);
}

void TReplaceClipFileNameForm::ArrangeAndPlace()
{
    // Needs at least one entry. The caption and the Preview button follow only the first entry, so
    // a list is treated as all folders or all clips.
    const bool folders = IsClipFolderEntry(m_list.Entries.front());
    m_mainLbl->setText(QString::fromUtf8(folders ? OpenFolderCaption : InsertCaption));
    m_mainLbl->adjustSize();
    m_preview->setVisible(!folders);

    // The caret rectangle comes from the view's input-method query in view coordinates and is
    // mapped to the screen on the next line.
    const QRect caret = static_cast<QWidget*>(m_view.data())->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect caretOnScreen(m_view->mapToGlobal(caret.topLeft()), caret.size());
    const TScreenPlace screen = ScreenPlaceAt(caretOnScreen.topLeft(), *m_view);

    const TPreviewButtonMetrics metrics = FullPreviewButtonMetrics(ScreenPixelsPerInch());
    const TClipNamePopupLayout layout = LayoutClipNamePopup(
        m_mainLbl->width(), m_mainLbl->height(), metrics.ButtonSide,
        static_cast<int32_t>(m_list.Entries.size()), m_list.PictureMode, screen.ScreenHeight, UiFactor());
    // Stores how many rows fit, as computed by the layout from the entry count, the picture mode
    // and the screen height.
    m_list.VisibleRows = layout.Rows;
    // The delegate's sizeHint returns this height. doItemsLayout then applies it before
    // HighlightMoved scrolls, so the scroll uses the new row heights.
    static_cast<TClipNameItemDelegate*>(m_lstBx->itemDelegate())->ItemHeight = layout.ItemHeight;
    m_mainLbl->setGeometry(ToQRect(layout.Label));
    m_preview->setGeometry(ToQRect(layout.Button));
    m_lstBx->setGeometry(ToQRect(layout.List));
    m_lstBx->doItemsLayout();
    HighlightMoved();
    setFixedSize(layout.Width, layout.Height);

    // When already shown, the current left edge is passed to PlaceClipNamePopup; on a first show
    // it gets nothing.
    const std::optional<int32_t> shownLeft = isVisible() ? std::optional<int32_t>(x()) : std::nullopt;
    const TPixelPoint place = PlaceClipNamePopup(FromQRect(caretOnScreen), layout.Width, layout.Height,
                                                 FromQRect(screen.WorkArea), shownLeft);
    move(place.X, place.Y);
    show();
    raise();
    update();
}

void TReplaceClipFileNameForm::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    // Draws a raised one-pixel shaded border around the whole window, over the tooltip-coloured
    // background.
    qDrawShadePanel(&painter, rect(), palette(), false, 1);
}

void TReplaceClipFileNameForm::LstBxDblClick()
{
    RunGuarded([this] {
        if (!m_view)
            return;
        // As Enter in the document: the window inserts the clip or opens the folder.
        TKeyInput key;
        // The same Return key the document gets from Enter, so double-click inserts the clip or
        // opens the folder through the view's own handling.
        key.VirtualKey = vk::Return;
        m_view->FormCore()->CNKeyDown(key);
    });
}

void TReplaceClipFileNameForm::PreviewClick()
{
    const TClipMatch* entry = m_list.Highlighted();
    if (!entry || IsClipFolderEntry(*entry))
        return;
    // The path is copied because the preview runs inside this call, and m_list can be refilled
    // meanwhile, which would leave entry pointing at freed memory.
    const std::string path = entry->Path;
    // The preview takes the focus from the document: the list stays meanwhile.
    m_previewing = true;
    // The guard clears the flag however the preview ends, so a later hide is not blocked for good.
    const TScopeGuard done([this] { m_previewing = false; });
    RunGuarded([&] { ShowClipPreviewWindow(path); });
}

// --- The items ------------------------------------------------------------------------

QSize TClipNameItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Keeps the base width but uses the height set by ArrangeAndPlace, so every row is exactly one
    // layout row tall.
    return { QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight };
}

void TClipNameItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // Rows are matched against m_list rather than the widget, so a row with no entry is left
    // unpainted.
    if (index.row() < 0 || static_cast<size_t>(index.row()) >= m_list.Entries.size())
        return;
    const TClipMatch& entry = m_list.Entries[static_cast<size_t>(index.row())];
    painter->save();
    if (m_list.PictureMode)
        PaintPicture(*painter, option, entry);
    else
        PaintEntry(*painter, option, entry);
    painter->restore();
}

void TClipNameItemDelegate::PaintPicture(QPainter& painter, const QStyleOptionViewItem& option,
                                         const TClipMatch& entry) const
{
    const QPalette& colours = option.palette;
    const QRect rect = option.rect;
    painter.fillRect(rect, colours.color(QPalette::Active, QPalette::Base));
    TServiceBitmap bitmap;
    GetInlinePreviewCache().GetThumbnail(entry.Path, ClipEntryFolder(entry), bitmap);
    const QImage thumbnail = ServiceBitmapToImage(bitmap);
    const QPoint at = rect.topLeft() + QPoint(ThumbnailOffset, ThumbnailOffset);
    painter.drawImage(at, thumbnail);
    // For example, an item starting at x 0 with a 64-pixel thumbnail gives textLeft 1 + 64 + 5 =
    // 70, and a 200-pixel-wide item leaves 130 pixels for text; the width is clamped at zero.
    const int textLeft = at.x() + thumbnail.width() + ThumbnailTextGap;
    painter.setPen(colours.color(QPalette::Active, QPalette::Text));
    painter.drawText(QRect(textLeft, rect.top(), std::max(0, rect.right() + 1 - textLeft), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(ClipEntryCaption(entry)));
    if (option.state & QStyle::State_Selected) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // In picture mode the selection is a black frame one pixel inside the item, not a
        // highlight fill, so the thumbnail stays visible.
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

void TClipNameItemDelegate::PaintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                                       const TClipMatch& entry) const
{
    const QPalette& colours = option.palette;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The list never has the focus: its highlight is drawn as an active one all the same.
    const QColor background = colours.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = colours.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    const QRect rect = option.rect;
    painter.fillRect(rect, background);
    int textLeft = rect.left() + ScaleToUiFont(TextIndent);
    if (IsClipFolderEntry(entry)) {
        // The folder column is 16 + 2 × 3 = 22 pixels at the base factor, scaled like the indent.
        const int box = ScaleToUiFont(SharedGlyphSide + 2 * FolderGlyphMargin);
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        TBitmap glyph;
        // The glyph is drawn on the row's own background colour and at the screen's pixel density,
        // so it matches both highlighted and plain rows.
        DrawSharedGlyph(FolderGlyphOf(ClipEntryFolder(entry)), glyph, QColorToColorRef(background),
                        static_cast<int32_t>(LogicalPixelsPerInch * ratio + 0.5));
        QImage image = BitmapToImage(glyph);
        if (!image.isNull()) {
            // Setting the ratio makes the image paint at its logical size; the top is then
            // centred, for example (24 − 16) / 2 = 4 pixels down in a 24-pixel row.
            image.setDevicePixelRatio(ratio);
            const QSizeF size = image.deviceIndependentSize();
            const int top = rect.top() + (rect.height() - qRound(size.height())) / 2;
            painter.drawImage(QPointF(rect.left() + ScaleToUiFont(FolderGlyphMargin), top), image);
        }
        textLeft = rect.left() + box;
    }
    painter.setPen(text);
    painter.drawText(QRect(textLeft, rect.top(), std::max(0, rect.right() + 1 - textLeft), rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(ClipEntryCaption(entry)));
}

// --- Installing -----------------------------------------------------------------------

void InstallClipNamePopup(QWidget* owner)
{
    // Unregisters before replacing the host, so the registered pointer never refers to a host that
    // the assignment below is destroying.
    SetClipNamePopup(nullptr);
    g_host = std::make_unique<TClipNamePopupHost>(owner);
    SetClipNamePopup(g_host.get());
}

void UninstallClipNamePopup()
{
    // Unregisters first, then destroys the host and the form it made.
    SetClipNamePopup(nullptr);
    g_host.reset();
}

TReplaceClipFileNameForm* ClipNamePopupForm()
{
    // Null before install, after uninstall, and until the first Show has made the form.
    return g_host ? g_host->MadeForm() : nullptr;
}
