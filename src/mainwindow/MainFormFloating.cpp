/*
 * Runs the main window's floating helpers: the browse-object palette pinned under the active
 * document view's navigation button, and the "Full preview" button that list controls show over
 * their items. TMainForm makes one TFloatingWindows on first need, as its QObject child, and
 * passes host registration and the idle step to it; removing a host or running the idle step does
 * nothing before it exists. Each idle pass drops hosts whose Control tests false, probes the
 * registered lists at the cursor and lets DecideListPreviewButton choose to keep, hide or place
 * the button. The palette holds its navigation button down until it hides.
 */
#include "mainwindow/MainFormFloating.h"

#include "commandbars/CommandBar.h"
#include "commandbars/FloatingToolbar.h"
#include "commandbars/FloatingToolbarLayout.h"
#include "commandbars/FullListPreview.h"
#include "controls/WorkArea.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocView.h"
#include "mainwindow/MainForm.h"
#include "platform/PixelRectQt.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QCursor>
#include <QToolButton>

namespace {

// The navigation buttons under the vertical scroll bar: previous, browse object, next.
constexpr int BrowseObjectButton = 1;

TDocView* ActiveDocView(const TMainForm& form)
{
    TDoc* doc = GetActiveDoc();
    // With no active document, or a document that has no window in the document area, there is no
    // view.
    TDocForm* docForm = doc ? DocumentWindowOf(form.DocumentArea(), *doc) : nullptr;
    return docForm ? docForm->View() : nullptr;
}

bool IsWithin(const QWidget* widget, const QWidget* ancestor)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

} // namespace

// --- TMainForm's floating windows ------------------------------------------------------

TFloatingWindows& TMainForm::FloatingWindows()
{
    if (!m_floatingWindows)
        m_floatingWindows = new TFloatingWindows(*this);
    return *m_floatingWindows;
}

void TMainForm::UpdateFloatingToolbars(const TDoc* active)
{
    // Only a palette that was already made and is shown follows the document; with no active
    // document its buttons stay as they were.
    TFloatingToolbar* palette = m_floatingWindows ? m_floatingWindows->BrowseToolbar() : nullptr;
    if (active && palette && palette->isVisible())
        palette->Bar().UpdateControls();
}

void TMainForm::AddListPreviewHost(const TListPreviewHost& host)
{
    FloatingWindows().AddListPreviewHost(host);
}

void TMainForm::RemoveListPreviewHost(const QWidget* control)
{
    if (m_floatingWindows)
        m_floatingWindows->RemoveListPreviewHost(control);
}

void TMainForm::UpdateListPreviewButton()
{
    if (m_floatingWindows)
        m_floatingWindows->UpdateListPreviewButton();
}

// --- TFloatingWindows -------------------------------------------------------------------

TFloatingWindows::TFloatingWindows(TMainForm& form) : QObject(&form), m_form(form) {}

TFloatingWindows::~TFloatingWindows()
{
    // The service table is cleared only when this object is the one installed, so an installation
    // made by someone else stays.
    if (InstalledServiceTable<TBrowseToolbarServices>() == this)
        SetBrowseToolbarServices(nullptr);
    // The windows are the main window's children, freed after this: nothing of theirs
    // may call back here.
    if (m_browseToolbar) {
        m_browseToolbar->OnHide = nullptr;
        delete m_browseToolbar;
    }
    delete m_previewButton;
}

void TFloatingWindows::CreateBrowseToolbar()
{
    m_browseToolbar = new TFloatingToolbar(fkSelectObject, &m_form);
    // These callbacks capture this object; the destructor clears OnHide before it deletes the
    // palette.
    m_browseToolbar->OnHide = [this] { ReleaseBrowseButton(); };
    m_browseToolbar->WheelTarget = [this]() -> QWidget* { return ActiveDocView(m_form); };
    m_browseToolbar->KeepsPinned = [] { return GetActiveDoc() != nullptr; };
}

void TFloatingWindows::ShowBrowseToolbar()
{
    TDocView* view = ActiveDocView(m_form);
    QToolButton* button = view ? view->NavButton(BrowseObjectButton) : nullptr;
    // Without an active view or its browse button nothing shows, and the palette is not even made.
    if (!button)
        return;
    if (!m_browseToolbar)
        CreateBrowseToolbar();
    const TPixelRect buttonRect =
        FromQRect(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
    const TPixelRect workArea = FromQRect(GetWorkArea());
    // The button held so far is let go before the new one is pressed, so at most one navigation
    // button stays down.
    ReleaseBrowseButton();
    m_heldButton = button;
    button->setDown(true);
    m_browseToolbar->ShowPinned(buttonRect, workArea.Bottom, GetThemedPaddedBorder());
}

void TFloatingWindows::HideBrowseToolbar()
{
    if (m_browseToolbar)
        m_browseToolbar->hide();
}

void TFloatingWindows::ReleaseBrowseButton()
{
    if (m_heldButton)
        m_heldButton->setDown(false);
    m_heldButton = nullptr;
}

void TFloatingWindows::AddListPreviewHost(const TListPreviewHost& host)
{
    if (!host.Control)
        return;
    // A control registered twice keeps only its latest entry; a host without a control is ignored.
    RemoveListPreviewHost(host.Control);
    m_hosts.push_back(host);
}

void TFloatingWindows::RemoveListPreviewHost(const QWidget* control)
{
    std::erase_if(m_hosts, [control](const TListPreviewHost& host) {
        // Entries whose control tests false go as well, so every removal also clears stale hosts.
        return !host.Control || host.Control == control;
    });
    // Neither window may call the host's methods once it is gone.
    if (m_previewButton && m_previewButton->Host().Control == control) {
        m_previewButton->hide();
        // Serving an empty host and item leaves the button no reference to the removed host.
        m_previewButton->Serve({}, {});
    }
    if (TFullListPreviewForm* preview = FullListPreviewForm(); preview && preview->Serves(control))
        preview->close();
}

void TFloatingWindows::PruneHosts()
{
    std::erase_if(m_hosts, [](const TListPreviewHost& host) { return !host.Control; });
}

void TFloatingWindows::UpdateListPreviewButton()
{
    // While a widget holds the mouse or the full preview is open, the button is left as it is.
    if (QWidget::mouseGrabber() || FullListPreviewForm())
        return;
    // Most of the time no list offers previews: the cursor is not even asked for then.
    PruneHosts();
    if (m_hosts.empty()) {
        if (m_previewButton && m_previewButton->isVisible())
            m_previewButton->hide();
        return;
    }
    const QPoint cursor = QCursor::pos();
    PlaceListPreviewButton(cursor, QApplication::widgetAt(cursor));
}

void TFloatingWindows::PlaceListPreviewButton(const QPoint& cursor, QWidget* underCursor)
{
    // Pruned here too, so that each probe's index matches m_hosts when decision.Host is used
    // below.
    PruneHosts();
    std::vector<TListPreviewProbe> probes;
    probes.reserve(m_hosts.size());
    for (const TListPreviewHost& host : m_hosts) {
        // The probe captures host and cursor by reference and is valid only during
        // DecideListPreviewButton; it answers only when the widget under the cursor is the control
        // or lies inside it, with the cursor in the control's coordinates.
        probes.emplace_back([&host, &cursor, underCursor]() -> std::optional<TListPreviewItem> {
            if (!IsWithin(underCursor, host.Control) || !host.HitTest)
                return std::nullopt;
            return host.HitTest(host.Control->mapFromGlobal(cursor));
        });
    }
    const bool onButton = IsWithin(underCursor, m_previewButton);
    const TPreviewButtonDecision decision = DecideListPreviewButton(onButton, probes);
    switch (decision.Step) {
    case TPreviewButtonStep::Keep:
        return;
    case TPreviewButtonStep::Hide:
        if (m_previewButton && m_previewButton->isVisible())
            m_previewButton->hide();
        return;
    case TPreviewButtonStep::Show:
        break;
    }
    // decision.Host indexes m_hosts, because the probes were made one per host in the same order.
    const TListPreviewHost& host = m_hosts[decision.Host];
    if (!m_previewButton)
        m_previewButton = new TFullListPreviewButtonForm(&m_form);
    m_previewButton->Serve(host, decision.Item);
    // ButtonPoint is in the control's coordinates: a point (120, 40) in a control whose origin
    // lies at global (300, 200) puts the button at (420, 240).
    const QPoint at =
        host.Control->mapToGlobal(QPoint(decision.Item.ButtonPoint.X, decision.Item.ButtonPoint.Y));
    // Already shown at that place: only the served item changes.
    if (m_previewButton->isVisible() && m_previewButton->pos() == at)
        return;
    m_previewButton->move(at);
    m_previewButton->show();
}
