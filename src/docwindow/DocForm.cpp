#include "docwindow/DocForm.h"

#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "docwindow/DocView.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"
#include "services/SoundManager.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeDatabase>
#include <QPointer>
#include <QStyle>

namespace {

// "Closing a document"
constexpr int32_t ClosingDocumentSound = 2040;
// Where the next window of an area goes on the cascade, kept on the area.
constexpr char CascadeProperty[] = "pelorindCascade";
constexpr char ConnectedProperty[] = "pelorindDocumentArea";
constexpr char MinimizeAllProperty[] = "pelorindStateBeforeMinimizeAll";
// Set on the area while a maximized window closes and another takes its place.
constexpr char MaximizeNextProperty[] = "pelorindMaximizeNextWindow";

TDocForm* FormOf(QMdiSubWindow* window)
{
    return window ? qobject_cast<TDocForm*>(window->widget()) : nullptr;
}

// The area watches every key of the application for its window switching by Ctrl+Tab
// and Ctrl+Shift+Tab, and takes those keys before any window sees them; in the program
// they are hot keys like any other (Ctrl+Shift+Tab inserts a tab). The area keeps what it
// needs for its windows without that watch.
void TakeBackWindowSwitchingKeys(QMdiArea& area)
{
    if (qApp)
        qApp->removeEventFilter(&area);
}

void TakeBackReservedKeys(QMdiSubWindow& window)
{
    // The system menu's Close carries Ctrl+F4 and Ctrl+W: hot keys of the program.
    if (QMenu* menu = window.systemMenu()) {
        for (QAction* action : menu->actions())
            action->setShortcuts({});
    }
}

// Windows step down and right by a title bar and a frame; near the area's right or bottom
// edge the cascade starts again at the top left. The only window starts it afresh.
QPoint NextCascadePosition(QMdiArea& area, const QMdiSubWindow& window)
{
    QPoint next;
    if (area.subWindowList().size() > 1) {
        const int step = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr,
                                                     &window) +
                         window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        next = area.property(CascadeProperty).toPoint() + QPoint(step, step);
        const QSize room = area.viewport()->size();
        if (next.x() + 2 * TDocForm::MinimumSize >= room.width() ||
            next.y() + 2 * TDocForm::MinimumSize >= room.height())
            next = QPoint();
    }
    area.setProperty(CascadeProperty, next);
    return next;
}

void PlaceOnCascade(QMdiArea& area, QMdiSubWindow& window)
{
    const QPoint position = NextCascadePosition(area, window);
    const QSize room = area.viewport()->size();
    const QPoint topLeft = position + QPoint(TDocForm::CascadeMargin, TDocForm::CascadeMargin);
    const QPoint bottomRight(room.width() - 2 * TDocForm::CascadeMargin,
                             room.height() - 2 * TDocForm::CascadeMargin);
    const QSize size(std::max(TDocForm::MinimumSize, bottomRight.x() - topLeft.x()),
                     std::max(TDocForm::MinimumSize, bottomRight.y() - topLeft.y()));
    window.setGeometry(QRect(topLeft, size));
}

// A window became the active one (or none is): the previewed selection of the document
// that was active ends, and the newly active window's document becomes the active one.
void ActivateSubWindow(QMdiSubWindow* window)
{
    if (TDoc* previous = GetActiveDoc())
        previous->RestorePreviewedSelection();
    if (window) {
        QMdiArea& area = *window->mdiArea();
        TakeBackWindowSwitchingKeys(area);
        if (area.property(MaximizeNextProperty).toBool()) {
            area.setProperty(MaximizeNextProperty, false);
            if (!window->isMaximized())
                window->showMaximized();
        }
    }
    TDocForm* form = FormOf(window);
    if (form && !form->View()->FormCore()->IsUsable())
        form = nullptr;
    if (form) {
        TDoc& doc = form->Document();
        doc.SetFlag(dfOutlineChanged, true);
        TMainFormServices* mainForm = GetMainForm();
        if (mainForm) {
            mainForm->RequestUpdate();
            if (!doc.Flag(dfOpening))
                mainForm->ClearStatusText();
        }
        form->View()->setFocus(Qt::ActiveWindowFocusReason);
        TOptions& options = GetOptions();
        if (doc.PrintPreview != 0) {
            options.NewDoc.ViewMode = doc.PreviewSavedViewMode;
            options.Preview.ZoomFactor = doc.VertZoom;
            options.Preview.ZoomKind = doc.ZoomMode;
        } else {
            options.NewDoc.ViewMode = doc.ViewMode;
        }
        if (TCommandManager* commands = GetCommandManager())
            commands->Flags |= TCommandManager::cfWindowListChanged;
    }
    SetActiveDoc(form ? &form->Document() : nullptr);
}

} // namespace

TDocForm* DocumentWindowOf(const QMdiArea& area, const TDoc& doc)
{
    for (QMdiSubWindow* window : area.subWindowList()) {
        TDocForm* form = FormOf(window);
        if (form && &form->Document() == &doc)
            return form;
    }
    return nullptr;
}

void NoteClosingWindow(QMdiSubWindow& window)
{
    QMdiArea* area = window.mdiArea();
    if (!area || !window.isMaximized())
        return;
    const QList<QMdiSubWindow*> windows = area->subWindowList();
    const bool othersRemain = std::any_of(windows.begin(), windows.end(), [&](QMdiSubWindow* w) {
        return w != &window && w->isVisible();
    });
    area->setProperty(MaximizeNextProperty, othersRemain);
}

void ConnectDocumentArea(QMdiArea& area)
{
    if (area.property(ConnectedProperty).toBool())
        return;
    area.setProperty(ConnectedProperty, true);
    TakeBackWindowSwitchingKeys(area);
    QObject::connect(&area, &QMdiArea::subWindowActivated, &area, &ActivateSubWindow);
}

TDocForm* TDocForm::Create(TDoc& doc, QMdiArea& area)
{
    ConnectDocumentArea(area);
    auto* form = new TDocForm(doc);
    QMdiSubWindow* window = area.addSubWindow(form);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setMinimumSize(MinimumSize, MinimumSize);
    window->setWindowTitle(QString::fromStdString(DocumentCaptionText(doc)));
    TakeBackReservedKeys(*window);
    PlaceOnCascade(area, *window);
    form->UpdateDocumentIcon();
    window->show();
    TakeBackWindowSwitchingKeys(area);
    return form;
}

TDocForm::TDocForm(TDoc& doc, QWidget* owner) : TCommandForm(owner), m_doc(doc)
{
    // The document's view is the whole client area: no bars of the form's own.
    m_view = new TDocView(doc, this);
    setCentralWidget(m_view);
    setFocusProxy(m_view);
}

TDocForm::~TDocForm()
{
    m_view->CancelDragFeedback();
}

QMdiSubWindow* TDocForm::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void TDocForm::UpdateDocumentIcon()
{
    // The file need not exist: the type follows from the name.
    const QString name = QString::fromStdString(m_doc.FileName.empty() ? std::string("new.rtf")
                                                                        : m_doc.FileName);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // Without a theme (or a type it knows) the program's own icon marks the window.
    QIcon icon = QIcon::fromTheme(
        type.iconName(), QIcon::fromTheme(type.genericIconName(), QApplication::windowIcon()));
    setWindowIcon(icon);
    if (QMdiSubWindow* window = SubWindow())
        window->setWindowIcon(icon);
}

bool TDocForm::FormCloseQuery()
{
    return m_view->FormCore()->FormCloseQuery();
}

// The user closed the window: the document closes with it. A document the dispatcher does
// not hold (a tool's own) stays with whoever opened it.
void TDocForm::FormClose()
{
    PlayEventSound(ClosingDocumentSound);
    GetDocDispatcher().CloseDoc(m_doc, false);
}

void TDocForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The Duvave Zidu's window outlives its closing: the dispatcher hides it, and the user
    // shows it again as it was. Hidden already, it has nothing to close.
    if (m_doc.Flag(dfIsDuvaveZidu)) {
        if (isVisible())
            FormClose();
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void MarkMinimizedByMinimizeAll(QMdiSubWindow& window, int32_t stateBefore)
{
    window.setProperty(MinimizeAllProperty, stateBefore);
}

std::optional<int32_t> StateBeforeMinimizeAll(const QMdiSubWindow& window)
{
    const QVariant mark = window.property(MinimizeAllProperty);
    if (!mark.isValid() || !window.isMinimized())
        return std::nullopt;
    return mark.toInt();
}

void ClearMinimizeAllMark(QMdiSubWindow& window)
{
    window.setProperty(MinimizeAllProperty, QVariant());
}
