/*
 * Widget of the Control Board: a title row with settings and close buttons, a page bar with one
 * button per shown page, a toolbar for the current page, bevel lines and one container per page.
 * Each page's panel is created on first use and placed in its container. A resize runs Layout,
 * which stores the width in the options, rebuilds the page bar, places everything through
 * LayOutControlBoard and then shows the current page. ShowPage and RefreshPage keep the options'
 * current page, the visible container, the page buttons' states and the page toolbar in step. A
 * sizing edge takes the board's mouse presses. Wheel turns over a container are forwarded to the
 * control its page names.
 */
#include "panels/ControlBoard.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/HighlightFrame.h"
#include "commandbars/MainWindowParts.h"
#include "commandbars/ToolbarImageStrip.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commands/CommandManager.h"
#include "commands/PersonalizeHighlight.h"
#include "foundation/CommandState.h"
#include "foundation/Options.h"
#include "foundation/OptionsHolder.h"
#include "foundation/UiScale.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/MainFormServices.h"
#include "panels/BoardPage.h"
#include "panels/BookmarkPanel.h"
#include "panels/ClipLibPanel.h"
#include "panels/DocMap.h"
#include "panels/FormatPalManager.h"
#include "panels/IndexPanel.h"
#include "panels/ListManager.h"
#include "panels/RevealPanel.h"
#include "panels/SectionPanel.h"
#include "panels/SelPanel.h"
#include "panels/StylePanel.h"
#include "platform/ColorRef.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Glyph numbers passed to GlyphImage for the two title-row buttons.
constexpr int32_t SettingsGlyph = 25;
constexpr int32_t CloseGlyph = 26;
constexpr const char* SettingsHint = "Control Board settings";
constexpr const char* CloseHint = "Close Control Board";

// The title: 10 points, bold, navy, at (5, 4).
constexpr int TitlePointSize = 10;
const QColor TitleColor(0, 0, 128);
constexpr int32_t TitleLeft = 5;
constexpr int32_t TitleTop = 4;
// The page bar starts under the title row.
constexpr int32_t TitleRowHeight = 22;
// The settings and close buttons at the title row's right, and their margin.
constexpr int32_t TitleButtonSize = 18;
// The glyph is drawn two pixels smaller than its button, scaled to the interface font like the
// button.
constexpr int32_t TitleGlyphSize = 16;
constexpr int32_t TitleButtonMargin = 4;
// The page bar and the page toolbar stand a pixel inside the board.
constexpr int32_t BarLeft = 1;
// Both bars are resized this much narrower than the width they were built for.
constexpr int32_t BarInset = 2;
// How far from the border the sizing edge reaches in: the containers leave it free.
constexpr int32_t EdgeThickness = 3;

// "ControlBoardAlign" at the right; any other value docks at the left.
constexpr uint8_t BoardAtRight = 4;

// One colour, taken from the toolbars' background, is shared by the board and every page
// container.
QColor PanelColor()
{
    return ColorRefToQColor(ToolbarBackColor());
}

// Returns early when the colour is already set and filled. ApplyPanelColor runs on every
// BuildPageBar, so this avoids setting the same palette again on each layout.
void SetBackground(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    if (palette.color(QPalette::Window) == color && widget.autoFillBackground())
        return;
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// Each page has one bit in the hidden-pages mask, bit `page`. For example, a mask of 0b100 hides
// page 2.
bool PageHidden(int32_t page)
{
    return (GetOptions().View.HiddenControlBoardPages & (1u << page)) != 0;
}

// Falls back to the primary screen before the board has one, and gives 0 when neither exists.
int32_t ScreenWidth(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int32_t BarWidth()
{
    return ControlBoardBarWidth(ToolbarButtonSize(), ToolbarButtonGap());
}

bool AdvancedTooltips()
{
    TToolbarManager* toolbars = GetToolbarManager();
    return toolbars && toolbars->CurrentSettings().AdvancedTooltips;
}

void RunCommandClick(int32_t command)
{
    if (TCommandManager* commands = GetCommandManager())
        commands->CommandClick(command, false);
}

void FocusActiveDocument()
{
    TDoc* doc = GetActiveDoc();
    TMainWindowParts* parts = GetMainWindowParts();
    if (doc && parts)
        parts->FocusDocumentWindow(*doc);
}

// The button is a child of the board and is sized to the interface font. The click handler is set
// by the caller.
TCommandBarButton* MakeTitleButton(QWidget& board, int32_t glyph, const char* hint)
{
    auto* button = new TCommandBarButton(&board);
    const int32_t side = ScaleToUiFont(TitleButtonSize);
    button->resize(side, side);
    button->ImageWidth = button->ImageHeight = ScaleToUiFont(TitleGlyphSize);
    // The glyph drawn to the button's size, not cut from the toolbar-sized strip.
    button->OnPaintImage = [button, glyph](QPainter& painter, const QRect& imageRect) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect, GlyphImage(glyph, button->devicePixelRatioF()));
    };
    button->setToolTip(QString::fromUtf8(hint));
    return button;
}

} // namespace

// Mouse tracking lets mouseMoveEvent set the sizing cursor without a button held. The edge is set
// up after CreateControls and takes its side from the stored alignment.
TControlBoard::TControlBoard(QWidget* owner) : QWidget(owner)
{
    setMouseTracking(true);
    CreateControls();
    m_edge.Thickness = EdgeThickness;
    m_edge.Command = BoardCommand;
    // The width reaches the options with the resize; the settings keep it soon.
    m_edge.OnSized = [](int32_t) { NoteSettingsChanged(); };
    SetDockedSide(GetOptions().View.ControlBoardAlign);
    // Quick Personalization frames the board while it talks about it.
    InstallPersonalizeHighlight(*this, phControlBoard);
}

TControlBoard::~TControlBoard() = default;

// BuildPageBar runs before the containers exist. Its ApplyPanelColor skips the empty container
// slots, and the call at the end colours the containers once they are made.
void TControlBoard::CreateControls()
{
    m_title = new QLabel(QString::fromUtf8(Title), this);
    QFont font = m_title->font();
    font.setPointSize(TitlePointSize);
    font.setBold(true);
    m_title->setFont(font);
    QPalette titleColors = m_title->palette();
    titleColors.setColor(QPalette::WindowText, TitleColor);
    m_title->setPalette(titleColors);
    m_title->move(ScaleToUiFont(TitleLeft), ScaleToUiFont(TitleTop));
    m_title->adjustSize();

    m_settingsButton = MakeTitleButton(*this, SettingsGlyph, SettingsHint);
    // The menu opens below the settings button.
    m_settingsButton->OnClick = [this](TCommandBarButton& button) { ShowMenuUnder(button); };
    m_closeButton = MakeTitleButton(*this, CloseGlyph, CloseHint);
    m_closeButton->Tag = BoardCommand;
    // The close button runs the command in its Tag, the board's own command.
    m_closeButton->OnClick = [](TCommandBarButton& button) { RunCommandClick(button.Tag); };

    m_pageBar = new TCommandBar(this);
    m_pageBar->Tag = BoardCommand;
    m_pageBar->OnClick = [this](TCommandBarButton& button) {
        // A page button's Tag is a command, mapped back to a page index here.
        PageClicked(PageOfButtonCommand(button.Tag));
    };
    m_pageToolbar = new TCommandBar(this);
    m_pageToolbar->Tag = BoardCommand;
    m_pageToolbar->OnClick = [](TCommandBarButton& button) { RunCommandClick(button.Tag); };
    BuildPageBar();

    for (QFrame*& bevel : m_bevels) {
        bevel = new QFrame(this);
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Sunken);
    }
    for (QWidget*& container : m_containers) {
        container = new QWidget(this);
        container->hide();
        // Wheels turned over the page go to the control the page names.
        container->installEventFilter(this);
        // The layout has no margins or spacing, so the single panel added in EnsurePagePanel fills
        // its container.
        auto* fill = new QVBoxLayout(container);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->setSpacing(0);
    }
    ApplyPanelColor();
}

void TControlBoard::SetDockedSide(uint8_t align)
{
    // The sizing edge sits on the side away from the window's border: on the left when the board
    // is docked right, and on the right for any other value.
    m_edge.Side = align == BoardAtRight ? TSizingEdge::TSide::Left : TSizingEdge::TSide::Right;
}

int32_t TControlBoard::WantedWidth() const
{
    return ControlBoardWidth(ScreenWidth(*this), GetOptions().View.ControlBoardWidth, BarWidth());
}

int32_t TControlBoard::CurrentPage() const
{
    // A stored page outside the page range is clamped to the first or last page.
    return std::clamp(GetOptions().View.ControlBoardPage, 0, BoardPageCount - 1);
}

void TControlBoard::ApplyPanelColor()
{
    const QColor color = PanelColor();
    SetBackground(*this, color);
    for (QWidget* container : m_containers)
        if (container)
            SetBackground(*container, color);
}

// Fixes the board's width, rebuilds the page bar with the shown pages only, centres its buttons
// and greys those whose command is disabled. It then marks the current page's button and hands the
// sizing edge its width limits for the screen.
void TControlBoard::BuildPageBar()
{
    const int32_t size = ToolbarButtonSize();
    const int32_t gap = ToolbarButtonGap();
    const int32_t width = WantedWidth();
    // setFixedWidth is called only when the width or the fixed range differs. Once the board has
    // that fixed width, later Layout calls do not set it again.
    if (width != this->width() || minimumWidth() != maximumWidth())
        setFixedWidth(width);
    ApplyPanelColor();

    const bool advancedTooltips = AdvancedTooltips();
    m_pageBar->RichTooltips = advancedTooltips;
    m_pageBar->move(BarLeft, ScaleToUiFont(TitleRowHeight) + gap);
    const std::vector<int32_t> commands = PageBarCommands(GetOptions().View.HiddenControlBoardPages);
    const TPageBarRows rows =
        ArrangePageBarRows(width, static_cast<int32_t>(commands.size()), size, gap);
    // The buttons are built at the row width ArrangePageBarRows chose, with no limit on rows.
    // Their x positions are then replaced by centred ones below.
    m_pageBar->Rebuild(commands, 0, rows.BuildWidth, UnlimitedRows, 0, 0);
    const int32_t barWidth = std::max(width - BarInset, 0);
    m_pageBar->resize(barWidth, m_pageBar->height());

    const std::vector<QWidget*> buttons = m_pageBar->Controls();
    std::vector<TBarButtonPlace> places;
    places.reserve(buttons.size());
    for (const QWidget* button : buttons)
        places.push_back({ button->x(), button->y(), button->width() });
    // lefts has one entry per button in the same order, so index i moves button i.
    const std::vector<int32_t> lefts = CentredButtonLefts(places, barWidth);
    TCommandManager* manager = GetCommandManager();
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->move(lefts[i], buttons[i]->y());
        // A page that is not built yet says so on its greyed button.
        auto* button = qobject_cast<TCommandBarButton*>(buttons[i]);
        if (button && manager)
            button->setEnabled(manager->IsCommandEnabled(button->Tag));
    }
    UpdatePageButtons();

    m_pageToolbar->RichTooltips = advancedTooltips;
    const TBoardWidthBounds bounds = ControlBoardWidthBounds(ScreenWidth(*this), BarWidth());
    m_edge.MinimumWidth = bounds.Minimum;
    m_edge.MaximumWidth = bounds.Maximum;
}

// The toolbar is built for the current page in a single row of the bar's width. m_toolbarPage
// remembers that page, so RefreshPage rebuilds it only after a page change.
void TControlBoard::BuildPageToolbar()
{
    const int32_t page = CurrentPage();
    const std::vector<int32_t> commands = PageToolbarCommands(page);
    m_pageToolbar->Rebuild(commands, 0, BarWidth(), 1, 0, 0);
    m_pageToolbar->resize(std::max(m_pageToolbar->width() - BarInset, 0), m_pageToolbar->height());
    m_toolbarPage = page;
}

// Does nothing while the application shuts down or while the board has no area. The page bar is
// rebuilt before LayOutControlBoard because its bottom edge places everything below it.
void TControlBoard::Layout()
{
    if (QApplication::closingDown() || width() <= 0 || height() <= 0)
        return;
    const int32_t size = ToolbarButtonSize();
    const int32_t gap = ToolbarButtonGap();
    // The board's width less the bar width is written to the options, floored at 0.
    GetOptions().View.ControlBoardWidth = std::max(0, width() - BarWidth());
    BuildPageBar();

    TBoardLayoutInput in;
    in.Width = width();
    in.Height = height();
    in.ButtonSize = size;
    in.Gap = gap;
    in.PageBarBottom = m_pageBar->y() + m_pageBar->height();
    in.CloseButtonWidth = m_closeButton->width();
    in.SettingsButtonWidth = m_settingsButton->width();
    in.ButtonMargin = ScaleToUiFont(TitleButtonMargin);
    const TBoardLayout layout = LayOutControlBoard(in);
    const auto place = [](QWidget& widget, const TPixelRect& rect) {
        widget.setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
    };
    m_closeButton->move(layout.CloseButton.X, layout.CloseButton.Y);
    m_settingsButton->move(layout.SettingsButton.X, layout.SettingsButton.Y);
    for (size_t i = 0; i < m_bevels.size(); ++i)
        place(*m_bevels[i], layout.Bevels[i]);
    for (QWidget* container : m_containers)
        place(*container, layout.Container);
    m_pageToolbar->move(BarLeft, layout.ToolbarTop);

    // A current page hidden meanwhile (the settings name one) gives way to the first shown.
    const int32_t current = CurrentPage();
    // On the first layout every container is hidden, so this shows the current page. Later,
    // ShowPage returns at once for a page already showing.
    ShowPage(PageHidden(current) ? FirstShownPage(GetOptions().View.HiddenControlBoardPages)
                                 : current);
    update();
}

// Returns without effect for a page out of range, a hidden page or a page whose container already
// shows. Showing the current page again therefore changes nothing.
void TControlBoard::ShowPage(int32_t page)
{
    if (page < 0 || page >= BoardPageCount || PageHidden(page) || !Container(page).isHidden())
        return;
    // Stored first, because BuildPageToolbar and RefreshPage read the page back through
    // CurrentPage.
    GetOptions().View.ControlBoardPage = page;
    // The Format Picker picks into the Format Palette: another page ends it.
    if (page != bpFormatPalette && CurrentMouseTool() == mtFormatPicker)
        ExecuteCommand(cmFirstMouseMode + mtNormal);
    BuildPageToolbar();
    for (int32_t other = 0; other < BoardPageCount; ++other)
        Container(other).setVisible(other == page);
    // The refresh also creates the page's panel on its first showing.
    RefreshPage();
    if (TDoc* doc = GetActiveDoc())
        doc->RestorePreviewedSelection();
}

// The page buttons are updated even for a hidden page. Its panel is not created, and its toolbar
// is not rebuilt or updated.
void TControlBoard::RefreshPage()
{
    const int32_t page = CurrentPage();
    UpdatePageButtons();
    // A hidden page is neither made nor refreshed: the next layout shows another.
    if (PageHidden(page))
        return;
    EnsurePagePanel(page);
    if (TBoardPage* panel = BoardPageOf(page))
        panel->RefreshPage();
    if (m_toolbarPage != page)
        BuildPageToolbar();
    // The toolbar's controls are updated on every refresh, even when it was not rebuilt.
    m_pageToolbar->UpdateControls();
}

void TControlBoard::RepaintPage()
{
    if (TBoardPage* panel = BoardPageOf(CurrentPage()))
        panel->RepaintPage();
}

// Only the current page's button gets state 1. Buttons whose state already matches are not
// repainted.
void TControlBoard::UpdatePageButtons()
{
    const int32_t current = FirstPageButtonCommand + CurrentPage();
    for (QWidget* control : m_pageBar->Controls()) {
        auto* button = qobject_cast<TCommandBarButton*>(control);
        const uint8_t state = button && button->Tag == current ? 1 : 0;
        if (button && button->State != state) {
            button->State = state;
            button->update();
        }
    }
}

// A panel is created once and kept in m_panels. A page with no panel type leaves its slot empty,
// so each refresh tries again and gets nothing.
void TControlBoard::EnsurePagePanel(int32_t page)
{
    QWidget*& panel = m_panels[static_cast<size_t>(page)];
    if (panel)
        return;
    panel = CreatePagePanel(page);
    if (!panel)
        return;
    QWidget& container = Container(page);
    // Adding the panel to the container's layout makes the container its parent.
    container.layout()->addWidget(panel);
    panel->show();
    // The page's first refresh follows at once and measures the panel.
    container.layout()->activate();
}

QWidget* TControlBoard::CreatePagePanel(int32_t page)
{
    switch (page) {
    case bpHeadings:
        return new TDocMap(this);
    case bpBookmarks:
        return new TBookmarkPanel(this);
    case bpIndex:
        return new TIndexPanel(this);
    case bpSelection:
        return new TSelPanel(this);
    case bpSections:
        return new TSectionPanel(this);
    case bpStyles:
        return new TStylePanel(this);
    case bpLists:
        return new TListManager(this);
    case bpRevealFormatting:
        return new TRevealPanel(this);
    case bpClipLibrary: {
        // The flag makes the first RefreshPage of the new panel read the library, so it starts
        // with its folders and clips.
        auto* clips = new TClipLibPanel(this);
        clips->Active = true;
        // The first refresh reads the library.
        if (TMainFormServices* mainForm = GetMainForm())
            if (TPanelRefreshFlags* flags = mainForm->PanelRefreshFlags())
                flags->ClipLibraryChanged = true;
        return clips;
    }
    case bpFormatPalette:
        return new TFormatPalManager(this);
    default:
        return nullptr;
    }
}

QWidget* TControlBoard::PagePanel(int32_t page) const
{
    // Gives nullptr for a page out of range or a panel not yet created.
    return page >= 0 && page < BoardPageCount ? m_panels[static_cast<size_t>(page)] : nullptr;
}

TBoardPage* TControlBoard::BoardPageOf(int32_t page) const
{
    // Gives nullptr for a missing panel and for any panel that is not a TBoardPage.
    return dynamic_cast<TBoardPage*>(PagePanel(page));
}

TDocMap* TControlBoard::DocMap() const
{
    // Gives nullptr while the page has no panel. The cast relies on CreatePagePanel having made
    // this page's panel of this type, as do the accessors below.
    return static_cast<TDocMap*>(PagePanel(bpHeadings));
}

TBookmarkPanel* TControlBoard::BookmarkPanel() const
{
    return static_cast<TBookmarkPanel*>(PagePanel(bpBookmarks));
}

TIndexPanel* TControlBoard::IndexPanel() const
{
    return static_cast<TIndexPanel*>(PagePanel(bpIndex));
}

TSelPanel* TControlBoard::SelPanel() const
{
    return static_cast<TSelPanel*>(PagePanel(bpSelection));
}

TSectionPanel* TControlBoard::SectionPanel() const
{
    return static_cast<TSectionPanel*>(PagePanel(bpSections));
}

TStylePanel* TControlBoard::StylePanel() const
{
    return static_cast<TStylePanel*>(PagePanel(bpStyles));
}

TListManager* TControlBoard::ListManager() const
{
    return static_cast<TListManager*>(PagePanel(bpLists));
}

TClipLibPanel* TControlBoard::ClipLibPanel() const
{
    return static_cast<TClipLibPanel*>(PagePanel(bpClipLibrary));
}

void TControlBoard::PageClicked(int32_t page)
{
    ShowPage(page);
    // After a page click the keyboard goes back to the active document.
    FocusActiveDocument();
}

void TControlBoard::ShowMenuUnder(const QWidget& control)
{
    // The menu opens at the control's bottom-left corner, in screen coordinates.
    if (OnMenu)
        OnMenu(control.mapToGlobal(QPoint(0, control.height())));
}

void TControlBoard::resizeEvent(QResizeEvent*)
{
    Layout();
}

void TControlBoard::mousePressEvent(QMouseEvent* event)
{
    // A press the sizing edge does not take is ignored, so it travels on to the board's parent.
    if (!m_edge.Press(*this, *event))
        event->ignore();
}

void TControlBoard::mouseMoveEvent(QMouseEvent* event)
{
    // Clears the sizing cursor once the pointer leaves the edge.
    if (!m_edge.Move(*this, *event))
        unsetCursor();
}

void TControlBoard::mouseReleaseEvent(QMouseEvent*)
{
    m_edge.Release(*this);
}

void TControlBoard::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_edge.DoubleClick(*this, *event))
        event->ignore();
}

void TControlBoard::hideEvent(QHideEvent*)
{
    // Hiding the board ends any sizing drag in progress.
    m_edge.Cancel();
}

// The title, both buttons and the page bar leave the right click to the board.
void TControlBoard::contextMenuEvent(QContextMenuEvent* event)
{
    if (OnMenu)
        OnMenu(event->globalPos());
}

void TControlBoard::keyReleaseEvent(QKeyEvent* event)
{
    // A Delete no control of the board wanted gives the document the keyboard back.
    if (event->key() == Qt::Key_Delete && GetActiveDoc()) {
        FocusActiveDocument();
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool TControlBoard::eventFilter(QObject* watched, QEvent* event)
{
    // Only wheel events that ForwardWheel hands on are taken. Every other event goes the normal
    // way.
    if (event->type() == QEvent::Wheel && ForwardWheel(watched, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool TControlBoard::ForwardWheel(QObject* container, QEvent* event)
{
    // The container's index in m_containers is its page number. An object that is not a container,
    // a page without a panel and a page without a wheel target all leave the event unhandled.
    const auto found = std::find(m_containers.begin(), m_containers.end(), container);
    if (found == m_containers.end())
        return false;
    TBoardPage* page = BoardPageOf(static_cast<int32_t>(found - m_containers.begin()));
    QWidget* target = page ? page->WheelTarget() : nullptr;
    if (!target)
        return false;
    // Handed over as a sent event, which goes no further up than the target.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPointF global = wheel->globalPosition();
    QWheelEvent forwarded(target->mapFromGlobal(global), global, wheel->pixelDelta(),
                          wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                          wheel->phase(), wheel->inverted(), wheel->source());
    QApplication::sendEvent(target, &forwarded);
    // Taken here: the window around must not scroll as well.
    event->accept();
    return true;
}
