#include "docwindow/DocWindows.h"

#include "docwindow/DocForm.h"
#include "docwindow/WindowCommands.h"
#include "model/Doc.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Holds a closed document for its window. A form deletes its children in the order they
// came, so the holder, added last, frees the document after the view that reads it.
class TClosedDocHolder : public QObject
{
public:
    TClosedDocHolder(std::unique_ptr<TDoc> doc, QObject* window)
        : QObject(window), m_doc(std::move(doc))
    {}

private:
    std::unique_ptr<TDoc> m_doc;
};

} // namespace

void TMdiDocWindows::CreateWindow(TDoc& doc, bool maximized)
{
    TDocForm* form = TDocForm::Create(doc, m_area);
    if (maximized && form->SubWindow())
        form->SubWindow()->showMaximized();
}

void TMdiDocWindows::DestroyWindow(std::unique_ptr<TDoc> doc, bool closeWindow)
{
    TDocForm* form = doc ? DocumentWindowOf(m_area, *doc) : nullptr;
    if (!form)
        return; // no window reads it: the document goes now
    if (QMdiSubWindow* window = form->SubWindow())
        NoteClosingWindow(*window);
    new TClosedDocHolder(std::move(doc), form);
    if (!closeWindow)
        return; // the window is closing itself and is deleted when that is over
    // Deleted late: the window may be the one whose key or menu closes it.
    QMdiSubWindow* window = form->SubWindow();
    QWidget* outer = window ? static_cast<QWidget*>(window) : form;
    outer->hide();
    if (window)
        m_area.removeSubWindow(window);
    outer->deleteLater();
}

void TMdiDocWindows::ShowWindow(TDoc& doc, bool maximized)
{
    TDocForm* form = DocumentWindowOf(m_area, doc);
    QMdiSubWindow* window = form ? form->SubWindow() : nullptr;
    if (!window) {
        CreateWindow(doc, maximized);
        return;
    }
    // A window hidden while maximized comes back in the normal state unless asked.
    if (maximized)
        window->showMaximized();
    else
        window->showNormal();
    m_area.setActiveSubWindow(window);
}

void TMdiDocWindows::HideWindow(TDoc& doc)
{
    TDocForm* form = DocumentWindowOf(m_area, doc);
    QMdiSubWindow* window = form ? form->SubWindow() : nullptr;
    if (!window)
        return;
    if (window == m_area.activeSubWindow())
        m_area.activateNextSubWindow();
    window->hide();
}

bool TMdiDocWindows::IsActiveWindow(const TDoc& doc) const
{
    const TDocForm* form = DocumentWindowOf(m_area, doc);
    return form && form->SubWindow() == m_area.activeSubWindow();
}

bool TMdiDocWindows::IsMaximized(const TDoc& doc) const
{
    const TDocForm* form = DocumentWindowOf(m_area, doc);
    return form && form->SubWindow() && form->SubWindow()->isMaximized();
}

TWindowPlacement TMdiDocWindows::GetPlacement(const TDoc& doc) const
{
    const TDocForm* form = DocumentWindowOf(m_area, doc);
    QMdiSubWindow* window = form ? form->SubWindow() : nullptr;
    if (!window)
        return {};
    TWindowPlacement placement;
    placement.State = SubWindowState(*window);
    // A sub-window keeps its normal rectangle to itself while it is maximized or
    // minimized: it is read in the normal state, which the window leaves at once.
    QRect normal = window->geometry();
    if (placement.State != 0) {
        m_area.setUpdatesEnabled(false);
        window->showNormal();
        normal = window->geometry();
        SetSubWindowState(*window, placement.State);
        m_area.setUpdatesEnabled(true);
    }
    placement.Normal = { normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1 };
    return placement;
}

void TMdiDocWindows::SetPlacement(TDoc& doc, const TWindowPlacement& placement)
{
    const TDocForm* form = DocumentWindowOf(m_area, doc);
    QMdiSubWindow* window = form ? form->SubWindow() : nullptr;
    if (!window)
        return;
    if (!window->isVisible() || window->isMinimized() || window->isMaximized())
        window->showNormal();
    const TPixelRect& rect = placement.Normal;
    if (!rect.IsEmpty())
        window->setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
    SetSubWindowState(*window, placement.State);
}

TPixelRect TMdiDocWindows::DocumentArea() const
{
    const QRect room = m_area.viewport()->rect();
    return { room.left(), room.top(), room.right() + 1, room.bottom() + 1 };
}
