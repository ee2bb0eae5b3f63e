/*
 * Decides the document window's behaviour without widgets, working on the shared TDoc and
 * reporting to the host. VisibleControls picks which controls show from the options and the
 * document's view and zoom modes. ControlBounds and CalcViewRect then split the client area
 * between those controls and the view, using the same insets. The scroll-bar handlers and the
 * thumb hint read and move the document's scroll position. Closing goes CloseQuestion, then the
 * optional save dialog, then SaveForClose.
 */
#include "docwindow/DocFormCore.h"

#include "docwindow/TypingPopups.h"
#include "docwindow/ThumbHint.h"
#include "editing/Operation.h"
#include "foundation/MessageDialog.h"
#include "foundation/MulDiv.h"
#include "foundation/OptionalMessages.h"
#include "foundation/Options.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "model/UndoNames.h"

namespace {

// Stand-in until the application's shut-down and error report exist: neither ever runs.
bool IsApplicationClosingOrReporting()
{
    return false;
}

// Stand-in until the main window's emergency shut-down exists: the program's drive stays.
bool IsEmergencyShutDown()
{
    return false;
}

// One entry serves both as the optional message whose text is formatted and as the entry the
// dialog is shown under, so the two always match.
constexpr int32_t SaveQuestionEntry = 6;

bool IsCustomizingToolbars()
{
    const TMainFormServices* mainForm = GetMainForm();
    return mainForm && mainForm->IsCustomizingToolbars();
}

// Histories whose only change is harmless, so that closing need not ask: a header or
// footer opened and nothing else, or the selection locked or unlocked since the save.
bool IsHarmlessHistory(const TDoc& doc)
{
    // A history of exactly one step, and that step opened a header or footer, counts as harmless.
    if (doc.History.size() == 1 && doc.History.front()->UndoName == unHeaderAndFooter)
        return true;
    // Otherwise the step just past the save point must be a selection lock or unlock. With no save
    // marker, saved is -1, so UndoPosition must be 0. With SaveMarker 3, UndoPosition must be 4.
    const int32_t saved = doc.SaveMarker == TDoc::NoMarker ? -1 : doc.SaveMarker;
    return doc.UndoPosition >= 0 && doc.UndoPosition == saved + 1 &&
           doc.History[static_cast<size_t>(doc.UndoPosition)]->UndoName == unLockSelection;
}

} // namespace

TDocFormCore::TDocFormCore(TDoc& doc, TDocFormHost& host)
    : m_doc(doc), m_host(host), m_movement(doc)
{}

bool TDocFormCore::IsUsable() const
{
    // m_destroying is set by BeginDestroy. A window whose document has dropped it (DocForm null)
    // also stops acting.
    return !IsApplicationClosingOrReporting() && !m_destroying && m_doc.DocForm != nullptr;
}

// --- Controls, view rectangle and coordinates ----------------------------------------

TDocFormControls TDocFormCore::VisibleControls() const
{
    TDocFormControls controls;
    // While toolbars are customised, every control stays hidden.
    if (IsCustomizingToolbars())
        return controls;
    const TViewOptions& view = GetOptions().View;
    const TMainFormServices* mainForm = GetMainForm();
    const bool fullScreen = mainForm && mainForm->IsFullScreen();
    const bool rulersHidden =
        fullScreen && (view.FullScreenInterface & TViewOptions::fgRulers) == 0;
    const bool barsHidden =
        fullScreen && (view.FullScreenInterface & TViewOptions::fgScrollBars) == 0;
    const bool pageLayout = m_doc.ViewMode == 0;
    // ScrollBars counts 1 as horizontal, 2 as vertical and 3 as both. Full screen hides rulers or
    // bars unless FullScreenInterface keeps them.
    controls.Ruler = view.Ruler != 0 && !rulersHidden && m_doc.ViewMode != 2;
    // The vertical ruler shows only in ViewMode 0, the page layout.
    controls.VerRuler = view.VerticalRuler != 0 && pageLayout && !rulersHidden;
    controls.VerScrollBar = (view.ScrollBars == 2 || view.ScrollBars == 3) && !barsHidden;
    // The navigation panel shows exactly when the vertical bar does.
    controls.NavPanel = controls.VerScrollBar;
    const bool fittedZoom = m_doc.ZoomMode >= 1 && m_doc.ZoomMode <= 4;
    // In page layout with ZoomMode 1 to 4 there is no horizontal bar. Otherwise the bar shows only
    // when the document is wider than the view.
    controls.HorScrollBar = (view.ScrollBars == 1 || view.ScrollBars == 3) && !barsHidden &&
                            !(pageLayout && fittedZoom) && DocumentWiderThanView();
    return controls;
}

bool TDocFormCore::DocumentWiderThanView() const
{
    const int32_t viewWidth = m_doc.ViewRect.Width();
    if (m_doc.ViewMode == 0)
        return m_doc.GetDocRect().PageWidthDevice + 20 > viewWidth;
    int32_t left = 0;
    int32_t width = 0;
    m_doc.GetDraftTextArea(left, width);
    // The draft text area's left margin counts 1.8 times, in twips, before conversion. For
    // example, left 1000 and width 8000 make 9800 twips.
    return m_doc.TwipsToPixelsHorz(MulDiv(left, 18, 10) + width) > viewWidth;
}

TDocFormBounds TDocFormCore::ControlBounds(const TPixelRect& clientRect,
                                           const TDocFormControls& controls,
                                           const TDocFormMetrics& metrics) const
{
    TDocFormBounds bounds;
    const int32_t bar = metrics.ScrollBarExtent;
    const int32_t ruler = metrics.RulerSize;
    const int32_t horBar = controls.HorScrollBar ? bar : 0;
    const int32_t verBar = controls.VerScrollBar ? bar : 0;
    // The horizontal bar stops short of the vertical bar's column. With client 0,0,800,600, bar 16
    // and both bars, it spans 0,584 to 784,600.
    if (controls.HorScrollBar)
        bounds.HorScrollBar = { clientRect.Left, clientRect.Bottom - bar, clientRect.Right - verBar,
                                clientRect.Bottom };
    // In that example the panel spans 784,536 to 800,600, which is 48 pixels of buttons plus the
    // 16-pixel corner.
    if (controls.NavPanel) {
        // Three square buttons, and the corner beside the horizontal bar.
        bounds.NavPanel = { clientRect.Right - bar, clientRect.Bottom - 3 * bar - horBar,
                            clientRect.Right, clientRect.Bottom };
    }
    if (controls.VerScrollBar) {
        // The vertical bar ends where the panel begins (536 above), or above the horizontal bar
        // when there is no panel.
        const int32_t bottom = controls.NavPanel ? bounds.NavPanel.Top : clientRect.Bottom - horBar;
        bounds.VerScrollBar = { clientRect.Right - bar, clientRect.Top, clientRect.Right, bottom };
    }
    const int32_t rulerHeight = controls.Ruler ? ruler : 0;
    if (controls.Ruler)
        bounds.Ruler = { clientRect.Left, clientRect.Top, clientRect.Right - verBar,
                         clientRect.Top + ruler };
    // The vertical ruler starts below the horizontal ruler and ends above the horizontal bar, so
    // the two never overlap.
    if (controls.VerRuler)
        bounds.VerRuler = { clientRect.Left, clientRect.Top + rulerHeight, clientRect.Left + ruler,
                            clientRect.Bottom - horBar };
    return bounds;
}

TPixelRect TDocFormCore::CalcViewRect(const TPixelRect& clientRect,
                                      const TDocFormControls& controls,
                                      const TDocFormMetrics& metrics) const
{
    // Drawn off-screen for a preview, the window shows no controls.
    if (Flag(dwOffscreenPreview))
        return clientRect;
    // These are the same insets ControlBounds gives the controls, so the view fills exactly what
    // they leave free.
    return { clientRect.Left + (controls.VerRuler ? metrics.RulerSize : 0),
             clientRect.Top + (controls.Ruler ? metrics.RulerSize : 0),
             clientRect.Right - (controls.VerScrollBar ? metrics.ScrollBarExtent : 0),
             clientRect.Bottom - (controls.HorScrollBar ? metrics.ScrollBarExtent : 0) };
}

TPixelPoint TDocFormCore::ClientToDoc(TPixelPoint point) const
{
    // DocToClient is its exact inverse. Both shift by the view's corner and the scroll origin.
    return { point.X - m_doc.ViewRect.Left + m_doc.ScrollOrigin.X,
             point.Y - m_doc.ViewRect.Top + m_doc.ScrollOrigin.Y };
}

TPixelPoint TDocFormCore::DocToClient(TPixelPoint point) const
{
    return { point.X + m_doc.ViewRect.Left - m_doc.ScrollOrigin.X,
             point.Y + m_doc.ViewRect.Top - m_doc.ScrollOrigin.Y };
}

bool TDocFormCore::IntersectWithView(TPixelRect& rect) const
{
    rect = rect.Intersected(m_doc.ViewRect);
    return !rect.IsEmpty();
}

// --- Scroll bars and the thumb hint ----------------------------------------------------

void TDocFormCore::HorScrollBarChange(int32_t position)
{
    if (Flag(dwIgnoreScrollEvents) || !IsUsable())
        return;
    // A scroll by the user clears dfUnscrolled. The vertical position stays as it was.
    m_doc.SetFlag(dfUnscrolled, false);
    m_doc.SetScrollPos({ position, m_doc.ScrollOrigin.Y });
    HideTypingPopups();
}

void TDocFormCore::VerScrollBarChange(int32_t position, int32_t maximum)
{
    if (Flag(dwIgnoreScrollEvents) || !IsUsable())
        return;
    m_doc.SetFlag(dfUnscrolled, false);
    // Near the end of a partly paginated document a quarter more pages are laid out, so
    // that the range grows before the thumb reaches its end.
    if (MulDiv(maximum, 9, 10) < position && !m_doc.PaginationComplete()) {
        const int32_t count = m_doc.PageCount();
        m_doc.Paginate(count, count + count / 4);
    }
    m_doc.SetScrollY(position);
    HideTypingPopups();
}

void TDocFormCore::ShowThumbHint(int32_t thumbPosition)
{
    if (!IsUsable() || m_doc.PageCount() <= 1)
        return;
    // The first call of a drag forgets the last drag's page and text.
    if (!Flag(dwThumbHintShown)) {
        SetFlag(dwThumbHintShown, true);
        m_thumbHintPage = NotSet;
        m_thumbHintText.clear();
    }
    const int32_t viewHeight = m_doc.ViewRect.Height();
    const int32_t page = ThumbHintPage(m_doc, thumbPosition, viewHeight);
    const bool pageLayout = !m_doc.IsDraftView();
    // In the continuous views the heading depends on the position within the page.
    if (pageLayout && page == m_thumbHintPage)
        return;
    m_thumbHintPage = page;
    const int32_t heading = ThumbHintHeading(m_doc, page, thumbPosition + viewHeight / 2);
    const std::u16string text =
        JoinThumbHintLines(pageLayout ? page + 1 : 0, GetHeadingPath(m_doc, heading, page),
                           m_host.ScreenWidth() * 2 / 5, [this](const std::u16string& line) {
                               return m_host.HintTextWidth(line);
                           });
    // An unchanged text is not sent to the host again.
    if (text == m_thumbHintText)
        return;
    m_thumbHintText = text;
    m_host.ShowThumbHint(text);
}

void TDocFormCore::HideThumbHint()
{
    // The host is told only when a hint is shown. The state is always reset, so the next
    // ShowThumbHint starts fresh.
    if (Flag(dwThumbHintShown))
        m_host.HideThumbHint();
    SetFlag(dwThumbHintShown, false);
    m_thumbHintPage = NotSet;
    m_thumbHintText.clear();
}

// --- Caret -----------------------------------------------------------------------------

bool TDocFormCore::CanShowCaret() const
{
    return m_doc.DocForm && m_doc.DocForm->HasFocus() && !m_doc.HasSelection() &&
           !m_doc.Flag(dfDirectOutput) && !m_doc.IsWindowTrackingNarrow();
}

bool TDocFormCore::UpdateCaretAllowed()
{
    // The answer is kept in dwCaretAllowed for later checks.
    SetFlag(dwCaretAllowed, CanShowCaret());
    return Flag(dwCaretAllowed);
}

// --- Closing ----------------------------------------------------------------------------

TCloseQuestion TDocFormCore::CloseQuestion() const
{
    // Refusal comes before every other test, so even an unmodified document stays open while
    // toolbars are customised.
    if (IsCustomizingToolbars())
        return TCloseQuestion::Refuse;
    if (IsEmergencyShutDown() || m_doc.Modified == 0 || m_doc.Flag(dfIsDuvaveZidu) ||
        IsHarmlessHistory(m_doc))
        return TCloseQuestion::Agree;
    return TCloseQuestion::AskSave;
}

std::string TDocFormCore::SaveQuestionText() const
{
    const std::string& path = m_doc.FileName;
    // With no '/' in the path, find_last_of gives npos, and npos+1 wraps to 0, so the whole path
    // is the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return FormatMessageText(OptionalMessage(SaveQuestionEntry).Text, { name });
}

bool TDocFormCore::FormCloseQuery()
{
    switch (CloseQuestion()) {
    case TCloseQuestion::Refuse:
        return false;
    case TCloseQuestion::Agree:
        return true;
    case TCloseQuestion::AskSave:
        break;
    }
    // The document's window is activated before the dialog asks.
    m_doc.ActivateWindow();
    switch (MessageDialogOptional(SaveQuestionText(), mtConfirm, SaveQuestionEntry)) {
    case mrYes:
        return SaveForClose();
    case mrNo:
        return true;
    // Cancel and any other answer keep the window.
    default:
        return false;
    }
}

bool TDocFormCore::SaveForClose()
{
    // Any save result other than Saved keeps the window open.
    return m_doc.Save() == TDoc::TSaveResult::Saved;
}
