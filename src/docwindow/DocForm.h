#pragma once

#include "controls/CommandForm.h"

#include <cstdint>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class TDoc;
class TDocView;

// The window of one open document: a form in a sub-window of the document area whose
// client area is the document's view (TDocView). It owns no document data; the document
// it shows outlives it.
class TDocForm : public TCommandForm
{
    Q_OBJECT

public:
    // Creates the window for the document in a new sub-window of the area, placed on the
    // area's cascade, and shows it.
    static TDocForm* Create(TDoc& doc, QMdiArea& area);

    explicit TDocForm(TDoc& doc, QWidget* owner = nullptr);
    ~TDocForm() override;

    TDoc& Document() const { return m_doc; }
    TDocView* View() const { return m_view; }
    // The sub-window that holds the form; nullptr for a form outside a document area.
    QMdiSubWindow* SubWindow() const;

    // The icon of the document's file type: from its file name, or ".rtf" for a document
    // without one.
    void UpdateDocumentIcon();

    // The smallest outer size of a document window.
    static constexpr int MinimumSize = 100;
    // Room around a window placed on the cascade: its top-left corner stands this far in
    // from the cascade position, its bottom-right corner twice as far from the area's.
    static constexpr int CascadeMargin = 6;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Whether the window may close; asks about unsaved changes.
    bool FormCloseQuery();
    void FormClose();

    TDoc& m_doc;
    TDocView* m_view { nullptr };
};

// The window of the document in the area, or nullptr.
TDocForm* DocumentWindowOf(const QMdiArea& area, const TDoc& doc);

// "Minimize all" leaves on each sub-window it minimizes the state to give back (normal or
// maximized). The mark holds only while the window stays minimized: a window the user
// restored by hand is no longer the command's to restore.
void MarkMinimizedByMinimizeAll(QMdiSubWindow& window, int32_t stateBefore);
// The state to give back, or nullopt without a valid mark.
std::optional<int32_t> StateBeforeMinimizeAll(const QMdiSubWindow& window);
void ClearMinimizeAllMark(QMdiSubWindow& window);

// Document windows share the maximized state: when a maximized window closes, the window
// that becomes active next is maximized in its turn. Called before the window goes.
void NoteClosingWindow(QMdiSubWindow& window);

// The active document follows the active sub-window of the area; keys the document
// windows use are kept from the area's window switching.
void ConnectDocumentArea(QMdiArea& area);
