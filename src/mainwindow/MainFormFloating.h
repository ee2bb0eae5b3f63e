#pragma once

#include "commandbars/FloatingToolbar.h"
#include "commandbars/FullListPreview.h"
#include "commands/BrowseToolbarServices.h"

#include <vector>

#include <QObject>
#include <QPointer>

class QToolButton;
class TMainForm;

// The main window's small floating windows: the "Select object" palette of the browse
// command, and the "Full preview" button that list controls registered as hosts offer
// over their items. A child of the main window, which forwards to it.
class TFloatingWindows : public QObject, public TBrowseToolbarServices
{
    Q_OBJECT

public:
    explicit TFloatingWindows(TMainForm& form);
    ~TFloatingWindows() override;

    // --- The "Select object" palette -------------------------------------------------
    bool HasBrowseToolbar() const override { return true; }
    // Pins the palette left of the active document window's browse-object button, kept
    // above the work area's bottom, and shows it with the button held down.
    void ShowBrowseToolbar() override;
    void HideBrowseToolbar() override;
    // Made on first use; nullptr before.
    TFloatingToolbar* BrowseToolbar() const { return m_browseToolbar; }

    // --- List previews -------------------------------------------------------------------
    // A control registered again replaces its entry.
    void AddListPreviewHost(const TListPreviewHost& host);
    void RemoveListPreviewHost(const QWidget* control);
    size_t ListPreviewHostCount() const { return m_hosts.size(); }
    // The idle step, for the cursor where it is now; nothing while the mouse is held by a
    // window or a full preview is open.
    void UpdateListPreviewButton();
    // The same for the cursor (screen pixels) over the widget (nullptr: none of ours).
    void PlaceListPreviewButton(const QPoint& cursor, QWidget* underCursor);
    // Made on first need; nullptr before.
    TFullListPreviewButtonForm* ListPreviewButton() const { return m_previewButton; }

private:
    void CreateBrowseToolbar();
    void ReleaseBrowseButton();
    // Forgets the hosts whose controls are gone.
    void PruneHosts();

    TMainForm& m_form;
    QPointer<TFloatingToolbar> m_browseToolbar;
    // The browse-object button held down while the palette shows.
    QPointer<QToolButton> m_heldButton;
    std::vector<TListPreviewHost> m_hosts;
    QPointer<TFullListPreviewButtonForm> m_previewButton;
};
