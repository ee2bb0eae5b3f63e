#include "docwindow/DocContextMenu.h"

#include "commands/CommandManager.h"
#include "controls/CommandMenuWidgets.h"
#include "docwindow/ContextMenuPieces.h"
#include "docwindow/DocView.h"
#include "docwindow/HitTest.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/MainFormServices.h"

#include <algorithm>

#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>

namespace {

// The window's one context menu: each new one replaces it.
QPointer<QMenu>& CurrentContextMenu()
{
    static QPointer<QMenu> menu;
    return menu;
}

QRect ScreenRectAt(const TDocView& view, QPoint globalPoint)
{
    const QScreen* screen = QGuiApplication::screenAt(globalPoint);
    if (!screen)
        screen = view.screen();
    return screen ? screen->availableGeometry() : QRect(globalPoint, QSize(1, 1));
}

// The caret's rectangle in client pixels as the document places it now.
QRect CaretClientRect(TDocView& view)
{
    TDoc& doc = view.Document();
    doc.UpdateCaretCoordinates();
    const TPixelPoint client = view.FormCore()->DocToClient(doc.CaretPos);
    return { client.X, client.Y, std::max(1, doc.CaretWidth), std::max(1, doc.CaretHeight) };
}

// A band across the whole screen from top to bottom (client y), in screen pixels.
QRect ScreenBand(TDocView& view, int top, int bottom)
{
    const QPoint topLeft = view.mapToGlobal(QPoint(0, top));
    const QRect screen = ScreenRectAt(view, topLeft);
    return QRect(QPoint(screen.left(), topLeft.y()),
                 QPoint(screen.right(), view.mapToGlobal(QPoint(0, bottom)).y()));
}

TDocHitInfo HitAt(TDoc& doc, QPoint clientPoint, TMenuPoint pointKind)
{
    TDocHitInfo info;
    THitWindowState state;
    state.CaretHitMode = pointKind == TMenuPoint::Caret;
    HitTest(doc, clientPoint.x(), clientPoint.y(), info, 0, state);
    return info;
}

} // namespace

QMenu* ShowContextMenuTree(TDocView& view, TMenuNode tree, QPoint globalPoint,
                           const QRect& excluded)
{
    if (QMenu* previous = CurrentContextMenu())
        previous->deleteLater();
    auto* menu = new QMenu(&view);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* commands = new TCommandMenu(TMenuKind::Other, menu);
    commands->Root() = std::move(tree);
    commands->BuildInto(*menu);
    CurrentContextMenu() = menu;

    const QSize size = menu->sizeHint();
    const QRect screen = ScreenRectAt(view, globalPoint);
    const TPixelPoint at = PlacePopupMenu(
        size.width(), size.height(), { globalPoint.x(), globalPoint.y() },
        { excluded.left(), excluded.top(), excluded.right() + 1, excluded.bottom() + 1 },
        { screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1 });
    menu->popup(QPoint(at.X, at.Y));
    return menu;
}

QMenu* PopupSpellingMenu(TDocView& view, QPoint clientPoint, TMenuPoint pointKind)
{
    TDoc& doc = view.Document();
    const TContextSpelling spelling = ProgramSpelling();
    const TMisspeltWordAtCaretPos& word = spelling.Manager->WordAtCaret;
    // The keyboard's point stands right of the caret: at a word's end it would hit the
    // next word, and the menu's items would act there.
    const TTextPosition clicked = pointKind == TMenuPoint::Caret
                                      ? doc.Caret
                                      : HitAt(doc, clientPoint, TMenuPoint::Pointer).CaretPos;

    // The word's first line gives the top of what the menu keeps clear, its last line the
    // bottom; the menu starts just right of and below the word's end.
    const TTextPosition before = doc.Caret;
    const auto caretRectAt = [&](int32_t offset) {
        TTextPosition at { word.Span.Start.Paragraph, offset, 0, 0 };
        doc.LocatePosition(at);
        doc.Caret = at;
        return CaretClientRect(view);
    };
    const QRect first = caretRectAt(word.Span.Start.Offset);
    const QRect last = caretRectAt(word.Span.Start.Offset + word.Span.Length);
    doc.Caret = before;
    doc.UpdateCaretCoordinates();
    const QRect excluded = ScreenBand(view, first.top(), last.bottom());
    const QPoint point = view.mapToGlobal(last.bottomLeft() + QPoint(1, 1));

    TMenuNode tree = BuildSpellingMenu(doc, spelling, clicked);
    QMenu* menu = ShowContextMenuTree(view, std::move(tree), point, excluded);
    // The first suggestion is highlighted, ready for Enter.
    if (!word.Doubled && !word.Suggestions.empty() && !menu->actions().isEmpty())
        menu->setActiveAction(menu->actions().constFirst());
    return menu;
}

QMenu* ShowDocContextMenu(TDocView& view, QPoint clientPoint, TMenuPoint pointKind,
                          std::optional<QRect> excluded)
{
    TDoc& doc = view.Document();
    const TContextSpelling spelling = ProgramSpelling();
    const TRightClickChoice choice = DecideRightClick(
        doc, [&] { return HitAt(doc, clientPoint, pointKind); }, spelling);
    using TOutcome = TRightClickChoice::TOutcome;
    if (choice.Outcome == TOutcome::SpellingMenu)
        return PopupSpellingMenu(view, clientPoint, pointKind);
    if (choice.Outcome != TOutcome::Menu || choice.Pieces.none())
        return nullptr;
    TMenuNode tree = BuildMergedContextMenu(choice.Pieces);
    if (TCommandManager* manager = GetCommandManager())
        manager->PrepareMenu(tree);
    const QPoint global = view.mapToGlobal(clientPoint);
    return ShowContextMenuTree(view, std::move(tree), global,
                               excluded.value_or(QRect(global, QSize(0, 0))));
}

QMenu* ShowKeyboardContextMenu(TDocView& view)
{
    TDoc& doc = view.Document();
    // While the toolbars are being customised the window takes no commands.
    const TMainFormServices* mainForm = GetMainForm();
    if (!view.FormCore()->IsUsable() || (mainForm && mainForm->IsCustomizingToolbars()))
        return nullptr;
    PlaceCaretForKeyboardMenu(doc);
    doc.ScrollCaretIntoView(TDoc::svPlain);
    const QRect caret = CaretClientRect(view);
    const QRect excluded = ScreenBand(view, caret.top(), caret.bottom());
    const QPoint point(caret.right() + 2, caret.top() + std::max(1, caret.height() / 2));
    return ShowDocContextMenu(view, point, TMenuPoint::Caret, excluded);
}
