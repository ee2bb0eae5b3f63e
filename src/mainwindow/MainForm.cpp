#include "mainwindow/MainForm.h"

#include "commandbars/CommandBar.h"
#include "commandbars/CommandBarBand.h"
#include "commandbars/CommandBarButton.h"
#include "commandbars/CustomizeToolbarsApply.h"
#include "commandbars/DocBar.h"
#include "commandbars/DocBarLayout.h"
#include "commandbars/FullListPreview.h"
#include "commandbars/HighlightFrame.h"
#include "commandbars/ToolbarCustomization.h"
#include "commandbars/ToolbarManager.h"
#include "commandbars/ToolbarMetrics.h"
#include "commandbars/ToolbarSettings.h"
#include "commandbars/ToolbarVisibility.h"
#include "commands/CommandManager.h"
#include "commands/EmergencyShutDown.h"
#include "commands/StatusBarModel.h"
#include "commands/ViewCommands.h"
#include "controls/FloatingForm.h"
#include "dialogs/GoToDialog.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DocProject.h"
#include "documents/DuvaveZidu.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "docwindow/DocWindows.h"
#include "docwindow/TypingPopups.h"
#include "foundation/CommandLine.h"
#include "foundation/MenuResources.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/ProcessFlags.h"
#include "foundation/ScopeGuard.h"
#include "io/SaveDocument.h"
#include "mainwindow/AlignLayout.h"
#include "mainwindow/MainFormTimers.h"
#include "mainwindow/StatusBarWidget.h"
#include "model/Doc.h"
#include "model/DocFormServices.h"
#include "panels/ClipLibPanel.h"
#include "panels/ControlBoard.h"
#include "panels/ControlBoardLayout.h"
#include "panels/DocMap.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

namespace {

// How often the cursor is looked at while the toolbars hide by themselves.
constexpr int AutoHideCheckInterval = 100;
// The band's bars draw their left, right and top border lines.
constexpr uint8_t BandBarBorders = 7;

// Shown at the next idle moment after text or another non-file item was dropped on the
// Document Bar.
constexpr const char* RefusedDropMessage =
    "Sorry, but you cannot drop an item onto a document button.\r\rBut if you drag the item "
    "over a document button without releasing the mouse button for about a second, the "
    "corresponding document window will be activated and you can then drag the item into "
    "the document window.";

TFrameAlign DocBarFrameAlignment(uint8_t docBarAlign)
{
    switch (docBarAlign) {
    case daTop:
        return TFrameAlign::Top;
    case daLeft:
        return TFrameAlign::Left;
    case daRight:
        return TFrameAlign::Right;
    default:
        return TFrameAlign::Bottom;
    }
}

TFrameAlign BandAlignment(uint8_t toolbarAlign)
{
    switch (toolbarAlign) {
    case 1:
        return TFrameAlign::Left;
    case 2:
        return TFrameAlign::Right;
    default:
        return TFrameAlign::Top;
    }
}

bool IsVerticalBand()
{
    return GetOptions().View.GetToolbarAlign() != 0;
}

// "ControlBoardAlign" at the right; any other value docks the board at the left.
constexpr uint8_t BoardAtRight = 4;

TFrameAlign BoardFrameAlignment(uint8_t boardAlign)
{
    return boardAlign == BoardAtRight ? TFrameAlign::Right : TFrameAlign::Left;
}

} // namespace

TMainForm* GetMainFormWidget()
{
    return dynamic_cast<TMainForm*>(GetMainForm());
}

std::string EmergencyFileName(const std::string& fileName)
{
    const std::filesystem::path path(fileName);
    std::filesystem::path result = path.parent_path();
    result /= path.stem().string() + "_Emergency saving" + path.extension().string();
    return result.string();
}

TMainForm::TMainForm(QWidget* owner) : TCommandForm(owner)
{
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setMinimumSize(MinimumSize, MinimumSize);
    auto* frame = new QWidget(this);
    m_frameWidget = frame;
    m_frame = new TAlignLayout(frame);
    // The bars are made before the document area, so that they stand outside it; the
    // toolbars first of all.
    m_band = new TCommandBarBand(frame);
    m_band->hide();
    m_band->installEventFilter(this);
    frame->installEventFilter(this);
    m_autoHideTimer = new QTimer(this);
    m_autoHideTimer->setInterval(AutoHideCheckInterval);
    connect(m_autoHideTimer, &QTimer::timeout, this, [this] { CheckAutoHiddenBand(); });
    m_docBar = new TDocBar(frame);
    m_docBar->hide();
    m_docBar->OnContextMenu = [this](const QPoint& globalPos) { ShowDocBarMenu(globalPos); };
    // The message waits for the drop to be over.
    m_docBar->OnRefusedDrop = [this] {
        QTimer::singleShot(0, this, [this] { ShowRefusedDropMessage(); });
    };
    // Quick Personalization: the band and the Document Bar blink with a red frame.
    InstallPersonalizeHighlights(*m_band, *m_docBar);
    m_statusBar = new TStatusBar(frame);
    m_statusBar->setObjectName(StatusBarObjectName);
    m_frame->AddWidget(m_statusBar, TFrameAlign::Bottom);
    // Laid out after the status bar: at the left or right the toolbars span only the
    // documents' height, while at the top they span the width either way. The Document
    // Bar comes after them (OrderFrameBars).
    m_frame->AddWidget(m_band, TFrameAlign::Top);
    m_frame->AddWidget(m_docBar, TFrameAlign::Bottom);
    m_area = new QMdiArea(frame);
    m_area->setViewMode(QMdiArea::SubWindowView);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_frame->AddWidget(m_area, TFrameAlign::Client);
    setCentralWidget(frame);
    ConnectDocumentArea(*m_area);
    m_docWindows = std::make_unique<TMdiDocWindows>(*m_area);
    GetDocDispatcher().WindowFactory = m_docWindows.get();
    // A change of the active document changes what the commands work on.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { RequestUpdate(); });
    m_timers = new TMainTimers(*this);
    SetMainForm(this);
    SetMainWindowParts(this);
}

TMainForm::~TMainForm()
{
    // Nothing may reach the window while it goes: hiding the document area on the way
    // out still activates and deactivates its windows.
    disconnect(m_area, nullptr, this, nullptr);
    if (GetDocDispatcher().WindowFactory == m_docWindows.get())
        GetDocDispatcher().WindowFactory = nullptr;
    if (GetMainForm() == this)
        SetMainForm(nullptr);
    if (GetMainWindowParts() == this)
        SetMainWindowParts(nullptr);
}

void TMainForm::LoadMenus()
{
    m_mainMenu.Root() = TMenuNode();
    LoadMenuFromResource(m_mainMenu.Root(), "MAIN");
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(m_mainMenu.Root());
    m_mainMenu.BuildInto(*menuBar());
}

void TMainForm::PrepareMenus()
{
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(m_mainMenu.Root());
    m_mainMenu.BuildInto(*menuBar());
}

void TMainForm::FocusDocumentWindow(const TDoc& doc)
{
    if (TDocForm* form = DocumentWindowOf(*m_area, doc)) {
        form->activateWindow();
        if (TDocView* view = form->View())
            view->setFocus();
        else
            form->setFocus();
    }
}

bool TMainForm::IsCustomizingToolbars() const
{
    return ToolbarCustomization().Active;
}

void TMainForm::HideTypingPopups()
{
    ::HideTypingPopups();
}

QSize TMainForm::GetDocumentArea() const
{
    return m_area->size();
}

void TMainForm::UpdateFrameBars()
{
    const bool wanted =
        IsStatusBarWanted(GetOptions().View, IsCustomizingToolbars(), IsFullScreen());
    m_statusBar->setVisible(wanted);
    if (wanted)
        m_statusBar->Update(GetActiveDoc());
    UpdateDocBar();
    UpdateControlBoard();
}

QWidget* TMainForm::ControlBoard() const
{
    return m_board;
}

TControlBoard& TMainForm::EnsureControlBoard()
{
    if (m_board)
        return *m_board;
    m_board = new TControlBoard(m_frameWidget);
    m_board->hide();
    m_board->OnMenu = [this](const QPoint& globalPos) { ShowBoardMenu(globalPos); };
    const uint8_t align = GetOptions().View.ControlBoardAlign;
    m_frame->AddWidget(m_board, BoardFrameAlignment(align));
    m_board->SetDockedSide(align);
    OrderFrameBars();
    m_boardBarsStale = false;
    return *m_board;
}

void TMainForm::UpdateControlBoard()
{
    const TViewOptions& view = GetOptions().View;
    const TDoc* active = GetActiveDoc();
    TBoardShowInput input;
    input.HasActiveDocument = active != nullptr;
    input.PresetView = active && active->PrintPreview != 0;
    input.Customizing = IsCustomizingToolbars();
    input.FullScreen = m_fullScreen;
    if (!IsControlBoardShown(view, input)) {
        HideControlBoard();
        return;
    }
    TControlBoard& board = EnsureControlBoard();
    const TFrameAlign align = BoardFrameAlignment(view.ControlBoardAlign);
    if (m_frame->AlignOf(&board) != align) {
        m_frame->SetAlign(&board, align);
        board.SetDockedSide(view.ControlBoardAlign);
        OrderFrameBars();
    }
    // New button sizes or tooltips: the board's bars are built again.
    if (std::exchange(m_boardBarsStale, false)) {
        board.BuildPageBar();
        board.BuildPageToolbar();
        board.Layout();
    }
    board.show();
    board.RefreshPage();
}

void TMainForm::HideControlBoard()
{
    if (!m_board)
        return;
    // The map takes the document's list again when it shows next.
    if (TDocMap* map = m_board->DocMap())
        map->DropItems();
    if (m_board->isHidden())
        return;
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber && m_board->isAncestorOf(grabber))
        grabber->releaseMouse();
    m_board->hide();
}

void TMainForm::RefreshControlBoardPage()
{
    if (!m_board)
        return;
    TClipLibPanel* clips = m_board->ClipLibPanel();
    if (clips && clips->FolderTree->currentItem())
        clips->UpdatePreview();
    if (GetOptions().View.ControlBoard == 0)
        return;
    // The pages whose lists draw with the options.
    switch (m_board->CurrentPage()) {
    case bpStyles:
    case bpLists:
    case bpFormatPalette:
    case bpClipLibrary:
        m_board->RepaintPage();
        break;
    default:
        break;
    }
}

void TMainForm::ShowBoardMenu(const QPoint& globalPos)
{
    PopUpResourceMenu(m_boardMenu, m_boardPopup, "CBOARD", globalPos);
}

TDocBarShowInput TMainForm::DocBarShowInput() const
{
    TDocBarShowInput input;
    input.OpenDocuments = GetDocDispatcher().Documents.size();
    input.HasActiveDocument = GetActiveDoc() != nullptr;
    input.Customizing = IsCustomizingToolbars();
    input.FullScreen = m_fullScreen;
    return input;
}

void TMainForm::UpdateDocBar()
{
    const TViewOptions& view = GetOptions().View;
    const TDocBarShowInput input = DocBarShowInput();
    const uint8_t align = view.DocBarAlign;
    // Embedded, it needs the band's bar 29.
    const bool hostReady =
        align != daEmbedded || (m_band->isVisible() && m_band->Bars[tbDocumentBar]);
    if (!IsDocBarShown(view, input) || !hostReady) {
        m_docBar->hide();
        m_docBar->CheckHover();
        return;
    }
    const uint8_t previous = m_docBarAlign;
    const bool moved = align != previous;
    PlaceDocBar(align);
    if (moved && !IsHorizontalDocBar(align) && IsHorizontalDocBar(previous))
        m_docBar->setFixedWidth(
            ClampDocBarWidth(GetOptions().View.DocBarWidth,
                             screen() ? screen()->geometry().width() : width(), TDocBar::Metrics()));
    if (moved || std::exchange(m_docBarRebuildRequested, false))
        m_docBar->Rebuild();
    m_docBarAlign = align;
    m_docBar->SetActiveDocument(GetActiveDoc(), std::exchange(m_docBarScrollRequested, false));
    m_docBar->show();
    m_docBar->raise();
}

void TMainForm::PlaceDocBar(uint8_t align)
{
    TDocBar& bar = *m_docBar;
    bar.setMinimumSize(0, 0);
    bar.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (align == daEmbedded) {
        TCommandBar* host = m_band->Bars[tbDocumentBar];
        if (bar.parentWidget() != host) {
            m_frame->removeWidget(&bar);
            bar.setParent(host);
            // The bar follows its host's size.
            host->installEventFilter(this);
        }
        TToolbarManager* toolbars = GetToolbarManager();
        bar.Align = daEmbedded;
        bar.Host = host;
        bar.BandVertical = IsVerticalBand();
        bar.HostRows = bar.BandVertical ? GetVerticalToolbarValue(tbDocumentBar)
                       : toolbars       ? toolbars->CurrentSettings().CommandRows
                                        : 1;
        return;
    }
    if (bar.parentWidget() != m_frameWidget) {
        if (bar.Host)
            bar.Host->removeEventFilter(this);
        bar.setParent(m_frameWidget);
        m_frame->AddWidget(&bar, DocBarFrameAlignment(align));
    }
    bar.Align = align;
    bar.Host = nullptr;
    if (!IsHorizontalDocBar(align)) {
        bar.setFixedWidth(bar.width());
    } else {
        bar.setMinimumWidth(TDocBar::Metrics().MinimumBarWidth);
        bar.setFixedHeight(DocBarHeightForRows(GetOptions().View.DocBarRows, TDocBar::Metrics()));
    }
    m_frame->SetAlign(m_docBar, DocBarFrameAlignment(align));
    OrderFrameBars();
}

void TMainForm::OrderFrameBars()
{
    // Outermost first: the toolbars, the Control Board, then the Document Bar, which keeps
    // to the documents as their tab strip. A top Document Bar spans the window above
    // toolbars (and the board) at the left or right.
    std::vector<QWidget*> order { m_band };
    if (m_board)
        order.push_back(m_board);
    if (m_docBar->Align == daTop && IsVerticalBand())
        order.insert(order.begin(), m_docBar);
    else
        order.push_back(m_docBar);
    std::erase_if(order, [this](QWidget* bar) { return m_frame->indexOf(bar) < 0; });
    const bool ordered =
        std::is_sorted(order.begin(), order.end(), [this](QWidget* first, QWidget* second) {
            return m_frame->indexOf(first) < m_frame->indexOf(second);
        });
    if (ordered)
        return;
    std::vector<TFrameAlign> aligns;
    for (QWidget* bar : order) {
        aligns.push_back(m_frame->AlignOf(bar));
        m_frame->removeWidget(bar);
    }
    for (size_t i = 0; i < order.size(); ++i)
        m_frame->AddWidget(order[i], aligns[i]);
}

void TMainForm::CheckDocBarHover()
{
    m_docBar->CheckHover();
}

void TMainForm::RequestDocumentBarUpdate()
{
    RequestDocBarRebuild(true);
}

void TMainForm::RequestDocBarRebuild(bool scrollToActive)
{
    m_docBarRebuildRequested = true;
    m_docBarScrollRequested = m_docBarScrollRequested || scrollToActive;
    RequestUpdate();
}

void TMainForm::ShowDocBarMenu(const QPoint& globalPos)
{
    PopUpResourceMenu(m_docBarMenu, m_docBarPopup, "DOCBAR", globalPos);
}

void TMainForm::PopUpResourceMenu(TCommandMenu& menu, QMenu*& popup, const char* name,
                                  const QPoint& globalPos)
{
    if (!popup) {
        popup = new QMenu(this);
        LoadMenuFromResource(menu.Root(), name);
        if (TCommandManager* manager = GetCommandManager())
            manager->PrepareMenu(menu.Root());
        menu.BuildInto(*popup);
    }
    menu.Update();
    popup->popup(globalPos);
}

void TMainForm::ShowRefusedDropMessage()
{
    ShowInformation(RefusedDropMessage);
}

void TMainForm::RunDeferredRepaints()
{
    if (std::exchange(m_refreshAllViewsRequested, false)) {
        m_repaintRequested = false;
        GetDocDispatcher().RefreshAllViews();
    }
    if (std::exchange(m_repaintRequested, false)) {
        if (TDoc* doc = GetActiveDoc())
            doc->Repaint();
    }
}

void TMainForm::ActivateRequestedDocument()
{
    const TDoc* requested = std::exchange(m_activationRequest, nullptr);
    if (!requested)
        return;
    for (const auto& doc : GetDocDispatcher().Documents) {
        if (doc.get() == requested) {
            doc->ActivateWindow();
            return;
        }
    }
}

void TMainForm::SetWritingTargetBlink(bool secondPhase)
{
    m_statusBar->SetWritingTargetBlink(secondPhase);
}

int32_t TMainForm::SpellAnimationPhase() const
{
    return m_timers->Work().AnimationPhase();
}

void TMainForm::SetTickSubscriber(std::function<void()> subscriber)
{
    m_timers->Work().SetTickSubscriber(std::move(subscriber));
    m_timers->ScheduleTimers();
}

void TMainForm::SetStatusText(const std::string& text)
{
    m_statusBar->SetStatusText(TStatusMessageKind::Text, text);
    m_statusBar->repaint();
}

void TMainForm::ClearStatusText()
{
    m_statusBar->ClearStatusText();
}

void TMainForm::PushStatusText()
{
    m_statusBar->PushStatusText();
}

void TMainForm::PopStatusText()
{
    m_statusBar->PopStatusText();
}

void TMainForm::BeginProgress(int32_t maximum, const std::string& text)
{
    m_progressShown = true;
    m_statusBar->BeginProgress(maximum, text);
}

void TMainForm::SetProgressPosition(int32_t position)
{
    m_statusBar->SetProgressPosition(position);
}

void TMainForm::EndProgress()
{
    m_progressShown = false;
    m_statusBar->EndProgress(false);
}

void TMainForm::UpdateCaption()
{
    const TDocProject* project = GetCurrentDocProject();
    const std::string caption =
        project ? FormatMessageText("%s - [Project \"%s\"]",
                                    { ApplicationTitle, DocProjectName(*project) })
                : std::string(ApplicationTitle);
    setWindowTitle(QString::fromStdString(caption));
}

bool TMainForm::FormCloseQuery()
{
    if (HasCommandLineOption(clShutDown) || GetProcessFlags().ProgramDriveLeaving)
        return true;
    if (IsCustomizingToolbars() || !GetClipboardManager().CheckBeforeExit())
        return false;
    // The project records the documents open now; one that cannot be written keeps the
    // program open rather than lose the list.
    TDocProject* project = GetCurrentDocProject();
    return !project || project->Save(project->FileName);
}

void TMainForm::RememberDuvaveZiduShown()
{
    TCommandManager* commands = GetCommandManager();
    if (!commands)
        return;
    uint16_t& flags = GetOptions().View.Flags;
    if (commands->GetCommandCheckState(cmDuvaveZiduWindow) == csChecked)
        flags |= TViewOptions::vfClipboardWindows;
    else
        flags &= static_cast<uint16_t>(~TViewOptions::vfClipboardWindows);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The session ends: the work goes into Safe Copies, refreshed now, and nothing is asked.
    if (IsWorkKeptForNextStart()) {
        RememberDuvaveZiduShown();
        KeepWorkForNextStart();
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    RememberDuvaveZiduShown();
    // Every document window asks about its unsaved changes; one that stays keeps the
    // program running.
    m_area->closeAllSubWindows();
    // The Duvave Zidu's window only hides when it closes.
    const QList<QMdiSubWindow*> remaining = m_area->subWindowList();
    if (std::any_of(remaining.begin(), remaining.end(),
                    [](const QMdiSubWindow* window) { return !window->isHidden(); })) {
        event->ignore();
        return;
    }
    event->accept();
}

void TMainForm::RequestDeferredRepaint()
{
    m_repaintRequested = true;
    WakeIdle();
}

void TMainForm::RequestRefreshAllViews()
{
    m_refreshAllViewsRequested = true;
    WakeIdle();
}

void TMainForm::RequestActivation(TDoc* doc)
{
    m_activationRequest = doc;
    WakeIdle();
}

void TMainForm::WakeIdle()
{
    if (m_timers)
        m_timers->WakeIdle();
}

void TMainForm::RequestUpdate()
{
    m_updateRequested = true;
    WakeIdle();
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    // A refresh that could not run (suspended, or the document in an operation) stays
    // requested, and the next request queues it again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updateQueued = false;
            if (m_updateRequested)
                UpdateUI();
        },
        Qt::QueuedConnection);
}

void TMainForm::UpdateUI()
{
    const TDoc* active = GetActiveDoc();
    if (m_updateRunning || QApplication::closingDown() || m_emergency || UpdateSuspended ||
        (active && active->Flag(dfOperationRunning)))
        return;
    // Every mark taken here is given back on every path, so that a failure in one
    // refresh does not stop all the later ones or leave commands on the wrong document.
    m_updateRunning = true;
    TScopeGuard notRunning([this] { m_updateRunning = false; });
    m_updateRequested = false;
    TCommandTargetScope target(GetActiveDoc());
    m_frame->Suspend();
    TScopeGuard resumeAlignment([this] { m_frame->Resume(); });
    m_mainMenu.Update();
    // The bars and the mouse tool follow the view mode of the active document.
    ApplyDocDisplayOptions(GetActiveDoc());
    UpdateToolbarBand();
    UpdateFrameBars();
    UpdateFloatingToolbars(active);
    // --- rulers: the active window's rulers follow the caret and the selection.
    if (active && active->DocForm)
        active->DocForm->RefreshRulers();
    UpdateCaption();
    RefreshGoToDialog();
}

void TMainForm::UpdateToolbarBand()
{
    TToolbarManager* toolbars = GetToolbarManager();
    const bool customizing = IsCustomizingToolbars();
    if (!toolbars || !IsToolbarBandWanted(GetOptions().View, m_fullScreen, customizing)) {
        m_band->hide();
        m_autoHideTimer->stop();
        return;
    }
    const TToolbarSettings& settings = toolbars->CurrentSettings();
    // Bars laid out for the other orientation are laid out again.
    if (m_barsVertical != IsVerticalBand())
        m_barsBuilt = false;
    const bool rebuilt = !m_barsBuilt;
    if (rebuilt) {
        CreateCommandBars();
        RebuildCommandBars(settings);
        m_barsBuilt = true;
        m_barsVertical = IsVerticalBand();
    }
    const bool maskChanged = UpdateVisibleBars(settings);
    const bool autoHidden = ToolbarsAutoHidden();
    const bool moved = PlaceBand(autoHidden);
    if (rebuilt || maskChanged || moved) {
        SizeBand(settings);
        m_band->Arrange(false);
    }
    m_band->RefreshBanner();
    if (!autoHidden)
        m_autoHideTimer->stop();
    else if (!m_autoHideTimer->isActive())
        m_autoHideTimer->start();
    if (autoHidden && ToolbarsMayHide()) {
        m_band->hide();
        return;
    }
    m_band->UpdateAllBars();
    m_band->show();
    // Floating over the documents, it must not be hidden behind them.
    if (autoHidden)
        m_band->raise();
    if (std::exchange(m_bandRelayoutPending, false))
        m_band->Arrange(false);
}

void TMainForm::CreateCommandBars()
{
    if (m_band->Bars.front())
        return;
    for (size_t index = 0; index < ToolbarCount; ++index) {
        auto* bar = new TCommandBar(m_band);
        bar->Tag = static_cast<int32_t>(index);
        bar->OnClick = [](TCommandBarButton& button) {
            if (TCommandManager* commands = GetCommandManager())
                commands->CommandClick(button.Tag, false);
        };
        // Help is a short bar of its own that never overflows.
        bar->CanExpand = index != tbHelp;
        bar->Borders = BandBarBorders;
        bar->AccentEdge = index >= tbFirstContext && index <= tbLastContext;
        bar->Customizable = true;
        m_band->Bars[index] = bar;
    }
}

void TMainForm::RebuildCommandBars(const TToolbarSettings& settings)
{
    const bool vertical = IsVerticalBand();
    for (size_t index = 0; index < ToolbarCount; ++index) {
        TCommandBar& bar = *m_band->Bars[index];
        bar.RichTooltips = index != tbHelp && settings.AdvancedTooltips;
        const std::vector<int32_t> commands = settings.ToolbarButtons(index);
        const auto barIndex = static_cast<int32_t>(index);
        if (vertical)
            bar.Rebuild(commands, 0, GetVerticalToolbarBandWidth(), GetVerticalToolbarValue(index),
                        barIndex, 0);
        else
            bar.Rebuild(commands, 0, GetToolbarWidth(index), settings.CommandRows, barIndex, 0);
    }
}

bool TMainForm::UpdateVisibleBars(const TToolbarSettings& settings)
{
    const TViewOptions& view = GetOptions().View;
    const bool customizing = IsCustomizingToolbars();
    TToolbarVisibilityInput input;
    input.ToolbarStyle = view.ToolbarStyle;
    input.Customizing = customizing;
    input.ShowAllContextBars = settings.CustomizeContextBars;
    input.HiddenBars = settings.HiddenBars;
    if (!customizing)
        input.Context = CollectToolbarContext(GetCommandTargetDocument(), GetCommandManager());
    input.Context.DocumentBar = IsEmbeddedDocumentBarShown(view, DocBarShowInput());
    const uint32_t mask = ComputeVisibleToolbars(input);
    if (mask == m_band->VisibleBars)
        return false;
    // The context bars stand at the band's end: scroll there so that the new one is seen.
    if (!customizing && ContextToolbarAppeared(m_band->VisibleBars, mask))
        m_band->ScrollFirst = tbDocumentBar;
    m_band->VisibleBars = mask;
    return true;
}

bool TMainForm::PlaceBand(bool autoHidden)
{
    const TFrameAlign align =
        autoHidden ? TFrameAlign::None : BandAlignment(GetOptions().View.GetToolbarAlign());
    const bool moved = m_frame->AlignOf(m_band) != align;
    if (moved)
        m_frame->SetAlign(m_band, align);
    if (autoHidden)
        PlaceFloatingBand();
    return moved;
}

void TMainForm::SizeBand(const TToolbarSettings& settings)
{
    // Only the size across the band's edge is the band's own; the frame gives the other.
    m_band->setMinimumSize(0, 0);
    m_band->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (IsVerticalBand())
        m_band->setFixedWidth(GetVerticalToolbarBandWidth());
    else
        m_band->setFixedHeight(HorizontalToolbarBandHeight(
            settings.CommandRows, ToolbarButtonSize(), ToolbarButtonGap()));
    if (m_frame->AlignOf(m_band) == TFrameAlign::None)
        PlaceFloatingBand();
}

void TMainForm::PlaceFloatingBand()
{
    const QSize client = m_frameWidget->size();
    if (!IsVerticalBand()) {
        m_band->setGeometry(0, 0, client.width(), m_band->minimumHeight());
        return;
    }
    const int width = GetVerticalToolbarBandWidth();
    const int left = GetOptions().View.GetToolbarAlign() == 2 ? client.width() - width : 0;
    m_band->setGeometry(left, 0, width, m_area->height());
}

bool TMainForm::ToolbarsAutoHidden() const
{
    return AreToolbarsAutoHidden(GetOptions().View, m_fullScreen, IsCustomizingToolbars());
}

bool TMainForm::ToolbarsMayHide() const
{
    TBandHideInput input;
    input.Customizing = IsCustomizingToolbars();
    input.StartingUp = GetProcessFlags().StartingUp;
    input.ApplicationInactive = QApplication::applicationState() != Qt::ApplicationActive;
    input.WindowDisabled = !IsWindowEnabled();
    // A document window that holds the mouse is selecting or dragging.
    const QWidget* grabber = QWidget::mouseGrabber();
    input.DocumentTracksMouse = grabber && m_area->isAncestorOf(grabber);
    input.BandVisible = m_band->isVisible();
    input.BandIdle = m_band->IsIdle();
    input.ToolbarAlign = GetOptions().View.GetToolbarAlign();
    const QPoint cursor = m_frameWidget->mapFromGlobal(QCursor::pos());
    input.CursorX = cursor.x();
    input.CursorY = cursor.y();
    const QRect band = m_band->geometry();
    input.BandLeft = band.left();
    input.BandTop = band.top();
    input.BandRight = band.left() + band.width();
    input.BandBottom = band.top() + band.height();
    input.ClientWidth = m_frameWidget->width();
    // The window manager draws the frame outside the client area: its sides are at 0.
    input.FrameWidth = 0;
    return ToolbarBandMayHide(input);
}

void TMainForm::CheckAutoHiddenBand()
{
    if (!ToolbarsAutoHidden()) {
        m_autoHideTimer->stop();
        return;
    }
    if (m_band->isVisible() == ToolbarsMayHide())
        RequestUpdate();
}

void TMainForm::RepaintCommandBars()
{
    m_band->update();
}

void TMainForm::ApplyToolbarSettings()
{
    ::ApplyToolbarSettings();
}

void TMainForm::InvalidateToolbarBand()
{
    if (!m_barsBuilt) {
        RequestUpdate();
        return;
    }
    // Now, not at the next refresh: the band starts or stops hiding by itself at once.
    TCommandTargetScope target(GetActiveDoc());
    m_frame->Suspend();
    TScopeGuard resumeAlignment([this] { m_frame->Resume(); });
    UpdateToolbarBand();
    if (m_band->isVisible())
        m_band->Arrange(false);
    m_band->update();
}

void TMainForm::OpenBandValueControl(int32_t varCommandId)
{
    ActivateBandCommandControl(varCommandId);
}

bool TMainForm::ActivateBandCommandControl(int32_t command)
{
    if (!m_barsBuilt || !(m_band->isVisible() || ToolbarsAutoHidden()))
        return false;
    // A band that hides automatically shows for the control it is asked for.
    if (!m_band->isVisible()) {
        m_band->show();
        m_band->raise();
    }
    return m_band->ActivateCommandControl(command);
}

void TMainForm::moveEvent(QMoveEvent* event)
{
    TCommandForm::moveEvent(event);
    // An expanded bar's overflow window stays where it was: it closes instead.
    if (m_barsBuilt)
        m_band->CollapseAll();
    RememberPlacement();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The embedded Document Bar takes the new size of the band's bar it stands in.
    if (event->type() == QEvent::Resize && m_docBar && watched == m_docBar->Host &&
        m_docBarAlign == daEmbedded)
        RequestDocBarRebuild(false);
    if (event->type() == QEvent::Resize && m_barsBuilt) {
        if (watched == m_frameWidget && m_frame->AlignOf(m_band) == TFrameAlign::None)
            PlaceFloatingBand();
        else if (watched == m_band && m_band->isVisible())
            m_band->Arrange(false);
        else if (watched == m_band)
            m_bandRelayoutPending = true;
    }
    return TCommandForm::eventFilter(watched, event);
}

void TMainForm::CloseActivePopupMenu()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

bool TMainForm::IsWindowEnabled() const
{
    return isEnabled() && !QApplication::activeModalWidget();
}

int32_t TMainForm::MenuTextWidth(std::string_view text) const
{
    const QFontMetrics metrics(menuBar()->font());
    return metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string TMainForm::DocumentWindowCaption(const TDoc& doc) const
{
    const TDocForm* form = DocumentWindowOf(*m_area, doc);
    if (!form || !form->SubWindow())
        return {};
    return form->SubWindow()->windowTitle().toStdString();
}

void TMainForm::UpdateDocumentCaptions()
{
    const auto& documents = GetDocDispatcher().Documents;
    for (auto doc = documents.rbegin(); doc != documents.rend(); ++doc) {
        const TDocForm* form = DocumentWindowOf(*m_area, **doc);
        if (form && form->SubWindow())
            form->SubWindow()->setWindowTitle(QString::fromStdString(DocumentCaptionText(**doc)));
    }
    if (TCommandManager* commands = GetCommandManager())
        commands->Flags |=
            TCommandManager::cfWindowListChanged | TCommandManager::cfRecentDocumentsChanged;
    // The buttons carry the file names too.
    RequestDocBarRebuild(false);
}

void TMainForm::AppException(const std::exception& error)
{
    // One error at a time: one met while an error is handled (in its saves, or in the
    // events its messages deliver) is not reported again, or messages would pile up.
    if (m_emergency) {
        std::fprintf(stderr, "Pelorind: a further error while handling one: %s\n", error.what());
        return;
    }
    // Background work and refreshes wait meanwhile.
    m_emergency = true;
    TScopeGuard endEmergency([this] {
        m_emergency = false;
        m_errorRepeats.ReportClosed(TickCount());
    });
    TDoc* doc = SensitiveDocument();
    if (SensitiveOperationDepth() == 0)
        doc = nullptr;
    TScopeGuard sensitiveEnded([doc] {
        if (doc)
            ResetSensitiveOperations();
    });
    // The work goes to disk before anything is asked: what follows may fail as well.
    SaveWorkInEmergency(doc);
    if (m_errorRepeats.Note(TickCount())) {
        ShowError(FormatMessageText(
            "Exception:\r%s\r\rThe error keeps coming back: Pelorind closes now. Documents "
            "with unsaved changes are kept as Safe Copies and are offered when Pelorind "
            "starts again.",
            { error.what() }));
        EndProgramInEmergency();
        return;
    }
    if (!doc) {
        ShowError(FormatMessageText("Exception:\r%s", { error.what() }));
        return;
    }
    const std::string name = doc->FileName.empty() ? doc->DefaultName() : doc->FileName;
    ShowError(FormatMessageText("Exception with message\r\"%s\"\rraised while executing "
                                "sensitive operation. Document \"%s\" will be closed.",
                                { error.what(), name }));
    if (doc->NeedsSaving() && !doc->Flag(dfIsDuvaveZidu)) {
        const int32_t answer = MessageDialog(
            FormatMessageText("Document \"%s\" was modified. Pelorind could try to save it "
                              "under a different name. Would you like to save this "
                              "document under a different name?",
                              { name }),
            mtError, ButtonSet({ mbYes, mbNo }));
        // Closing after a failed copy would lose the work the user just asked to keep;
        // the failure has been reported by then.
        if (answer == mrYes && !SaveEmergencyCopy(*doc))
            return;
    }
    CloseDocumentAtRisk(*doc);
}

bool TMainForm::SaveEmergencyCopy(TDoc& doc)
{
    const std::string fileName =
        EmergencyFileName(doc.FileName.empty() ? doc.DefaultName() + ".rtf" : doc.FileName);
    try {
        TDocSavingOptions options;
        options.Range = doc.GetMainTextRange();
        options.Format = doc.FormatCode;
        options.FileName = fileName;
        options.Flags = sfCopy;
        // An encrypted document's copy is encrypted with its password; without one the
        // save fails rather than write the text in the clear.
        options.ProtectedPassword = doc.Password;
        // The save reports its own failures.
        return doc.SaveToFile(options);
    } catch (const std::exception&) {
        // The document may be damaged beyond writing, and the error escaped the save
        // before it could say so.
        ShowError(FormatMessageText("Error writing file \"%s\".", { fileName }));
        return false;
    }
}

void TMainForm::CloseDocumentAtRisk(TDoc& doc)
{
    const bool bank = HasDuvaveZidu() && GetDuvaveZidu().Document() == &doc;
    // Without its close query: the document is not asked about its changes again.
    GetDocDispatcher().CloseDoc(doc, true);
    // Closing only hides the Duvave Zidu; a damaged one goes, and its next use starts it
    // again from its file.
    if (bank)
        FreeDuvaveZidu();
    RequestUpdate();
}
