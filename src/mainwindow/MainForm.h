#pragma once

#include "commandbars/MainWindowParts.h"
#include "commands/EmergencyShutDown.h"
#include "controls/CommandForm.h"
#include "controls/CommandMenuWidgets.h"
#include "model/MainFormServices.h"
#include "panels/BoardServices.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QTimer;
class TCommandBarBand;
class TDocBar;
class QMenu;
class TMdiDocWindows;
class TToolbarSettings;
class TStatusBar;
class TAlignLayout;
class TControlBoard;
class TDoc;
class TDocForm;
class TMainTimers;

// The program's main window: the main menu, the document area with one sub-window per
// open document, and the bars around it, laid out by TAlignLayout in the order they were
// made. It is the engine's TMainFormServices, the widgets' TMainWindowParts and the
// Control Board's host while it exists.
class TMainForm : public TCommandForm,
                  public TMainFormServices,
                  public TMainWindowParts,
                  public TControlBoardHost
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    // The caption of the main window when no document project is open.
    static constexpr const char* ApplicationTitle = "Pelorind Word Processor";
    // The smallest outer size the user can give the window.
    static constexpr int MinimumSize = 370;

    // Builds the main menu from the "MAIN" resource, prepared by the command manager.
    void LoadMenus();
    // Runs the command manager's preparation again (after the hot keys changed).
    void PrepareMenus() override;
    TCommandMenu& MainMenu() { return m_mainMenu; }

    QMdiArea& DocumentArea() const { return *m_area; }
    // The toolbars: thirty command bars, made on the first refresh.
    TCommandBarBand& ToolbarBand() const override { return *m_band; }
    // One button per open document, along an edge or embedded in the band's bar 29.
    TDocBar& DocumentBar() const override { return *m_docBar; }
    QWidget& Owner() override { return *this; }
    void FocusDocumentWindow(const TDoc& doc) override;
    QWidget* ControlBoard() const override;
    // The Control Board, made on first need; shown by the frame's refresh.
    TControlBoard* FindControlBoard() const override { return m_board; }
    TControlBoard& EnsureControlBoard() override;
    // The idle check of the Document Bar: the close button leaves a button the cursor left.
    void CheckDocBarHover();
    // The room document windows have: the document area's size.
    QSize GetDocumentArea() const;

    // Puts the status bar at the bottom of the frame in place of the empty slot kept for
    // it; the form takes ownership and deletes what stood there before.
    TStatusBar& StatusBar() const { return *m_statusBar; }

    // Sets the caption: the application title (document projects add their name later).
    void UpdateCaption();

    // Whether the window may close now; the document windows are asked separately.
    bool FormCloseQuery();
    // Notes in the view flags whether the Duvave Zidu's window shows, so that the next
    // start shows it again; run before the document windows close.
    void RememberDuvaveZiduShown();

    // Places the window where the settings keep it: the normal rectangle, then the
    // state. From then on every move, resize and change of state is kept in the
    // settings (MainFormPlacement.cpp).
    void ApplySavedPlacement();

    // An error that reached the application. First the Safe Copies of the changed
    // documents and the settings are written (SaveWorkInEmergency). Outside a sensitive
    // operation the error is then shown; inside one, the document at risk is offered an
    // emergency save under another name and closed, unless that save fails: then the
    // failure is reported and the document stays open, so that the user can still save
    // the work some other way. An error met while one is handled is not reported again;
    // one that keeps coming back (TErrorRepeats) is reported once more and ends the
    // program through EndProgramInEmergency, its work kept in the Safe Copies.
    void AppException(const std::exception& error);
    // Ends the process at once, without closing the documents (which would discard their
    // Safe Copies). Tests replace it.
    std::function<void()> EndProgramInEmergency { [] { std::_Exit(EXIT_FAILURE); } };

    // Set around work during which the window must not be refreshed.
    bool UpdateSuspended { false };
    bool IsUpdateRequested() const { return m_updateRequested; }
    bool IsUpdateRunning() const { return m_updateRunning; }

    // --- Timers, idle work and system notices -----------------------------------------
    TMainTimers& Timers() const { return *m_timers; }
    // An unexpected error is being handled: background work waits.
    bool InEmergency() const { return m_emergency; }
    // The idle steps of the requests that editing and the options leave for a quiet
    // moment: the views repainted or refreshed, and the document to activate (when it is
    // still open).
    void RunDeferredRepaints();
    void ActivateRequestedDocument();

    // --- TMainFormServices ------------------------------------------------------------
    // The refresh runs after the queued events, also while start-up runs; the idle pump
    // (TMainTimers) runs one that could not run then.
    void RequestUpdate() override;
    void UpdateUI() override;
    bool IsFullScreen() const override { return m_fullScreen; }
    uint8_t MouseTool() const override { return m_mouseTool; }
    void SetMouseTool(uint8_t tool) override { m_mouseTool = tool; }
    void CloseActivePopupMenu() override;
    bool IsOvertypeMode() const override { return m_overtype; }
    int32_t SpellAnimationPhase() const override;
    void SetOvertypeMode(bool on) override { m_overtype = on; }
    bool IsWindowEnabled() const override;
    // The status bar shows messages and the progress of long steps.
    void SetStatusText(const std::string& text) override;
    void ClearStatusText() override;
    void PushStatusText() override;
    void PopStatusText() override;
    bool IsProgressShown() const override { return m_progressShown; }
    void BeginProgress(int32_t maximum, const std::string& text) override;
    void SetProgressPosition(int32_t position) override;
    void EndProgress() override;
    int32_t MenuTextWidth(std::string_view text) const override;
    std::string DocumentWindowCaption(const TDoc& doc) const override;
    void UpdateDocumentCaptions() override;
    void SetWritingTargetBlink(bool secondPhase) override;
    void SetTickSubscriber(std::function<void()> subscriber) override;
    void RequestDeferredRepaint() override;
    void RequestRefreshAllViews() override;
    void RequestActivation(TDoc* doc) override;
    void RepaintCommandBars() override;
    void OpenBandValueControl(int32_t varCommandId) override;
    bool ActivateBandCommandControl(int32_t command) override;
    bool OpenMainMenuByAccelerator(char letter) override;
    void ShowCommandHint(const std::string& text) override;
    TPanelRefreshFlags* PanelRefreshFlags() override { return &m_panelRefreshFlags; }
    void RefreshControlBoardPage() override;

    // --- The toolbar band ---------------------------------------------------------------
    // The toolbars hide automatically (the option, or full screen without them).
    bool ToolbarsAutoHidden() const;
    // Whether an auto-hidden band may go now: nothing holds it and the cursor is away.
    bool ToolbarsMayHide() const;
    // Has the bars rebuilt on the next refresh (fonts, theme or toolbar settings changed).
    void RequestToolbarRebuild() override
    {
        m_barsBuilt = false;
        m_boardBarsStale = true;
    }
    void InvalidateToolbarBand() override;
    void ApplyToolbarSettings() override;

    // --- The Document Bar ---------------------------------------------------------------
    // A document opened, closed or was renamed: the buttons are made again and the active
    // one is scrolled into view at the next refresh.
    void RequestDocumentBarUpdate() override;
    void RequestDocBarRebuild(bool scrollToActive = false) override;

    // --- customization ---
    // While the Customize Toolbars dialog is open: commands are disabled, clicks on the
    // toolbars choose the one to edit, and the window does not close.
    bool IsCustomizingToolbars() const override;
    // The clip-name pop-up is the one that offers while the user types.
    void HideTypingPopups() override;

    // --- full screen ---
    // Entering keeps the window's and every document window's place; leaving gives back
    // what still exists. What full screen shows is decided by the frame's refresh.
    void ToggleFullScreen() override;

    // --- floating windows ---
    // The palettes, the list previews and their idle step (MainFormFloating.cpp). The
    // helper is made on first use and is a child of the window.
    class TFloatingWindows& FloatingWindows();
    // A list control whose items offer a full preview; the registration ends with
    // RemoveListPreviewHost (or when the control is freed).
    void AddListPreviewHost(const struct TListPreviewHost& host) override;
    void RemoveListPreviewHost(const QWidget* control) override;
    // The idle step: the "Full preview" button over the item under the cursor.
    void UpdateListPreviewButton();
    // The refresh's part: a shown palette's buttons follow the active document.
    void UpdateFloatingToolbars(const TDoc* active);

protected:
    // What the bars around the document area refresh (status-bar texts, Document Bar,
    // Control Board); runs inside UpdateUI with the command target pushed and the frame's
    // alignment suspended.
    virtual void UpdateFrameBars();

    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The band's part of the refresh: which bars show, the band's place and size.
    void UpdateToolbarBand();
    void CreateCommandBars();
    void RebuildCommandBars(const TToolbarSettings& settings);
    // Recomputes the mask of shown bars; true when it changed.
    bool UpdateVisibleBars(const TToolbarSettings& settings);
    // Aligns the band at its edge, or floats it over the frame when it hides by itself;
    // true when its place changed.
    bool PlaceBand(bool autoHidden);
    // The band's size across its edge, from the settings and the metrics.
    void SizeBand(const TToolbarSettings& settings);
    void PlaceFloatingBand();
    // The auto-hidden band shows or hides as the cursor comes and goes.
    void CheckAutoHiddenBand();

    // The Document Bar's part of the refresh: shown or not, its place, buttons and the
    // active one.
    void UpdateDocBar();
    // What decides whether the Document Bar shows, as the window sees it now.
    struct TDocBarShowInput DocBarShowInput() const;
    // Puts the bar at its edge of the frame or into the band's bar 29.
    void PlaceDocBar(uint8_t align);
    // Orders the band, the Control Board and a separate Document Bar in the frame: the
    // first one added stands outside the others.
    void OrderFrameBars();
    void ShowDocBarMenu(const QPoint& globalPos);
    // Shows a pop-up menu of the resources, made on first use.
    void PopUpResourceMenu(TCommandMenu& menu, QMenu*& popup, const char* name,
                           const QPoint& globalPos);

    // The Control Board's part of the refresh: shown or hidden, docked at its side, its
    // page refreshed.
    void UpdateControlBoard();
    // Hides the board, which lets go of the document map's list and of the mouse.
    void HideControlBoard();
    void ShowBoardMenu(const QPoint& globalPos);
    void ShowRefusedDropMessage();

    // Asks the idle pump for a pass, for the requests above.
    void WakeIdle();
    // Puts the window's state and normal rectangle into the settings.
    void RememberPlacement();

    // Closes the document's window without asking, and forgets the document.
    void CloseDocumentAtRisk(TDoc& doc);
    // Saves a copy of the document beside it under the emergency name, in its own format
    // (encrypted with its password); false, reported, when it could not be written.
    bool SaveEmergencyCopy(TDoc& doc);

    TCommandMenu m_mainMenu { TMenuKind::Main };
    TAlignLayout* m_frame { nullptr };
    QWidget* m_frameWidget { nullptr };
    TCommandBarBand* m_band { nullptr };
    TDocBar* m_docBar { nullptr };
    // The "DOCBAR" pop-up menu of the Document Bar and its buttons, made on first use.
    TCommandMenu m_docBarMenu { TMenuKind::Other };
    QMenu* m_docBarPopup { nullptr };
    // Where the Document Bar stood at the last refresh; none before the first.
    static constexpr uint8_t NoDocBarAlign = 0xFF;
    uint8_t m_docBarAlign { NoDocBarAlign };
    bool m_docBarRebuildRequested { true };
    // Made on first need; a child of the frame.
    TControlBoard* m_board { nullptr };
    // The board's "CBOARD" pop-up menu, made on first use.
    TCommandMenu m_boardMenu { TMenuKind::Other };
    QMenu* m_boardPopup { nullptr };
    // The toolbar settings changed: the board's bars are built again.
    bool m_boardBarsStale { false };
    TPanelRefreshFlags m_panelRefreshFlags;
    bool m_docBarScrollRequested { false };
    // Watches the cursor while the band hides by itself.
    QTimer* m_autoHideTimer { nullptr };
    bool m_barsBuilt { false };
    // The orientation the bars were laid out for.
    bool m_barsVertical { false };
    // The band was resized while hidden: it is arranged when it shows.
    bool m_bandRelayoutPending { false };
    QMdiArea* m_area { nullptr };
    // The dispatcher makes and frees document windows in the area through it.
    std::unique_ptr<TMdiDocWindows> m_docWindows;
    TStatusBar* m_statusBar { nullptr };
    TMainTimers* m_timers { nullptr }; // a child object
    bool m_updateRequested { false };
    bool m_updateQueued { false };
    bool m_updateRunning { false };
    bool m_emergency { false };
    TErrorRepeats m_errorRepeats;
    bool m_fullScreen { false };
    // The saved placement was applied: the window's own placement is kept from then on.
    bool m_placementApplied { false };
    uint8_t m_mouseTool { mtNormal };
    // The Insert key's mode: typed characters replace the ones after the caret.
    bool m_overtype { false };
    bool m_progressShown { false };
    bool m_repaintRequested { false };
    bool m_refreshAllViewsRequested { false };
    // Compared with the open documents before use: it may have closed meanwhile.
    const TDoc* m_activationRequest { nullptr };

    // --- full screen ---
    // A document window's place before full screen; a window closed meanwhile is gone
    // from its guarded pointer and simply skipped.
    struct TDocWindowPlacement
    {
        QPointer<QMdiSubWindow> Window;
        QRect Geometry;
        Qt::WindowStates State;
    };
    void EnterFullScreen(bool sideBySide);
    void LeaveFullScreen(bool sideBySide);
    void SaveDocWindowPlacements();
    void RestoreDocWindowPlacements();
    // The menu bar stays in full screen only when "FS_GUI" keeps it.
    void ShowMenuBarForFullScreen();
    // The main window's normal place and its state before full screen.
    QRect m_placementBeforeFullScreen;
    Qt::WindowStates m_stateBeforeFullScreen;
    std::vector<TDocWindowPlacement> m_docPlacementsBeforeFullScreen;
    // --- floating windows ---
    class TFloatingWindows* m_floatingWindows { nullptr };
};

// The main window as a widget, or nullptr while there is none.
TMainForm* GetMainFormWidget();

// The name an emergency save proposes for the file: "%s_Emergency saving" with the name
// without its extension, followed by the document's extension.
std::string EmergencyFileName(const std::string& fileName);
