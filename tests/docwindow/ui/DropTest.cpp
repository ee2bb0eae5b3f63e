/*
 * Sends Qt's drag enter, move, leave and drop events straight to a shown document view and checks
 * the action it answers, the text it inserts and the status hints it shows. The fixture, built on
 * the mouse fixture, turns drag and drop on and smart spacing off. It routes edit commands through
 * its own command manager and installs a main form that records status texts, plus a message
 * runner that records texts and answers OK. The destructor removes all of these in reverse and
 * restores the edit flags. After each drop, ExpectNothingLeftOver confirms that every piece of
 * temporary state the drop set up has been cleared again.
 */
#include "DocViewMouseFixture.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "documents/ClipboardManager.h"
#include "documents/DocDispatcher.h"
#include "docwindow/TextDragData.h"
#include "editing/Operation.h"
#include "editing/OperationRequests.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "model/MainFormServices.h"
#include "model/PushedFlags.h"
#include "platform/ClipboardFormats.h"
#include "services/SoundManager.h"

#include <QDialog>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Drags from other windows and programs dropped on a shown document window, as Qt delivers
// them: the enter, the moves and the drop, each with the dragged data.

namespace {

// Records each status text so a test can read the last hint the drag showed; update requests do
// nothing.
class TStatusMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override {}
    void SetStatusText(const std::string& text) override { Texts.push_back(text); }

    std::vector<std::string> Texts;
};

// A paste that fails half-way, as a damaged file or a full disk would make it.
class TFailingPasteManager : public TCommandManager
{
public:
    // Throws only on the paste command; every other command runs as usual, so the drop gets as far
    // as pasting before it fails.
    void ExecuteCommand(int32_t commandId) override
    {
        if (commandId == cmEditPaste)
            throw std::runtime_error("The pasted data is damaged.");
        TCommandManager::ExecuteCommand(commandId);
    }
};

class DropTest : public DocViewMouseTest
{
protected:
    // The flags are captured in the initializer, before the body changes them, and the destructor
    // writes them back.
    DropTest() : m_editFlags(GetOptions().Edit.Flags)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags |= TEditOptions::efDragAndDrop;
        // Smart spacing would add spaces around the dropped words.
        flags &= static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste);
        // Edit commands go to editCommands, and the manager becomes the global one, so the view's
        // drop paste runs through it.
        manager.SetExecutor(TCommandRange::Edit, &editCommands);
        SetCommandManager(&manager);
        SetActiveDoc(&doc);
        SetMainForm(&mainForm);
        // Records the message text and answers OK with no button, so no dialog waits for input
        // during a test.
        SetMessageDialogRunner([this](const TMessageDlgRequest& request) {
            Messages.push_back(request.Info.Text);
            return std::optional<TMessageDlgOutcome>(TMessageDlgOutcome { mrOk, NoDlgButton });
        });
    }
    ~DropTest() override
    {
        SetMessageDialogRunner(nullptr);
        SetMainForm(nullptr);
        SetActiveDoc(nullptr);
        SetCommandManager(nullptr);
        GetOptions().Edit.Flags = m_editFlags;
    }

    // Offered by default, which lets the modifier keys choose the effect.
    static constexpr Qt::DropActions CopyOrMove = Qt::CopyAction | Qt::MoveAction;

    // The action the view answers an event with; IgnoreAction when it refuses.
    template <typename TEvent>
    Qt::DropAction Send(TEvent& event)
    {
        QApplication::sendEvent(view, &event);
        // An event the view did not accept counts as refused, whatever drop action it carries.
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    Qt::DropAction Enter(QMimeData& data, QPoint at, Qt::KeyboardModifiers keys = {},
                         Qt::DropActions allowed = CopyOrMove)
    {
        // The left button is held during enter and moves; the drop itself is sent with no button,
        // as after a release.
        QDragEnterEvent event(at, allowed, &data, Qt::LeftButton, keys);
        return Send(event);
    }
    Qt::DropAction Over(QMimeData& data, QPoint at, Qt::KeyboardModifiers keys = {},
                        Qt::DropActions allowed = CopyOrMove)
    {
        QDragMoveEvent event(at, allowed, &data, Qt::LeftButton, keys);
        return Send(event);
    }
    Qt::DropAction Drop(QMimeData& data, QPoint at, Qt::KeyboardModifiers keys = {},
                        Qt::DropActions allowed = CopyOrMove)
    {
        QDropEvent event(at, allowed, &data, Qt::NoButton, keys);
        return Send(event);
    }
    // Comes in at the first paragraph's end, moves over to the point in steps and drops.
    Qt::DropAction DragAndDrop(QMimeData& data, QPoint to, Qt::KeyboardModifiers keys = {},
                               Qt::DropActions allowed = CopyOrMove)
    {
        // If the view refuses the enter, no moves or drop are sent at all.
        const QPoint from = At(1, 0);
        if (Enter(data, from, keys, allowed) == Qt::IgnoreAction)
            return Qt::IgnoreAction;
        constexpr int Steps = 4;
        // Four moves at quarter steps; from (0, 40) to (80, 0) they land at (20, 30), (40, 20),
        // (60, 10) and (80, 0).
        for (int i = 1; i <= Steps; ++i)
            Over(data, from + (to - from) * i / Steps, keys, allowed);
        return Drop(data, to, keys, allowed);
    }

    // "XYZ" dragged in and dropped at the first paragraph's sixth character while the
    // commands run through the manager.
    Qt::DropAction DropTextWith(TCommandManager& commands)
    {
        // Swaps the global manager only for this drag and puts the fixture's manager back
        // afterwards.
        SetCommandManager(&commands);
        QMimeData data;
        data.setText("XYZ");
        const Qt::DropAction action = DragAndDrop(data, At(0, 6));
        SetCommandManager(&manager);
        return action;
    }

    // Nothing the drop set up for its own time is left behind.
    void ExpectNothingLeftOver(const char* name)
    {
        // In turn: sounds are on again, the manager's drag state bit is off, caret scrolling is
        // allowed, the clipboard manager holds no drop data and is closed, the view's drag and
        // drop-caret flags are clear, and nothing grabs the mouse.
        EXPECT_FALSE(SoundsMuted()) << name;
        EXPECT_EQ(manager.StateFlags & TCommandManager::csDragAndDrop, 0) << name;
        EXPECT_FALSE(doc.Flag(dfNoCaretScroll)) << name;
        EXPECT_EQ(GetClipboardManager().DropDataObject, nullptr) << name;
        EXPECT_FALSE(GetClipboardManager().IsOpen) << name;
        EXPECT_EQ(Core().Flags & (dwPendingDrag | dwOleDragIn | dwDropCaretShown), 0u) << name;
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << name;
    }

    // Declared before the manager that points at it, so it is destroyed after the manager.
    TEditCommands editCommands;
    TCommandManager manager;
    TStatusMainForm mainForm;
    std::vector<std::string> Messages;

private:
    uint16_t m_editFlags;
};

TEST_F(DropTest, DroppedTextGoesInAtTheDropCaret)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    QMimeData data;
    data.setText("XYZ");
    // Plain text with no keys held is taken as a move.
    ASSERT_EQ(Enter(data, At(1, 0)), Qt::MoveAction);
    EXPECT_EQ(Over(data, At(0, 3)), Qt::MoveAction);
    EXPECT_EQ(Over(data, At(0, 6)), Qt::MoveAction);
    // The drop caret follows the pointer as in a drag inside the window.
    EXPECT_TRUE(Core().Flag(dwDropCaretShown));
    // The drop caret also moves the document caret to the point under the pointer.
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_EQ(doc.Caret.Offset, 6);
    ASSERT_FALSE(mainForm.Texts.empty());
    EXPECT_EQ(mainForm.Texts.back(), "Move to where?   Hold the Ctrl key down to copy.");
    SaveTestPicture(window, MousePictures, "drop-caret-of-a-drag-from-outside.png");

    EXPECT_EQ(Drop(data, At(0, 6)), Qt::MoveAction);
    // The text goes in before "beta", at offset 6.
    EXPECT_EQ(ParagraphText(0), "alpha XYZbeta gamma");
    EXPECT_EQ(ParagraphText(1), "delta epsilon");
    ExpectNothingLeftOver("text");
    // One step, which undo takes back.
    doc.Undo(true);
    EXPECT_EQ(ParagraphText(0), "alpha beta gamma");
}

TEST_F(DropTest, DroppedFilesAreInsertedOrLinkedWithCtrl)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("note.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("from the file");
    file.close();

    // Each case states what must appear in the first paragraph and the effect every event must
    // answer with.
    struct TCase
    {
        const char* Name;
        QList<QUrl> Urls;
        Qt::KeyboardModifiers Keys;
        std::string Expected;
        // Files are copied: a move would let the file manager delete them.
        Qt::DropAction Effect;
    };
    const std::string local = path.toStdString();
    const TCase cases[] = {
        { "a file", { QUrl::fromLocalFile(path) }, Qt::NoModifier, "from the file",
          Qt::CopyAction },
        { "a file with Ctrl", { QUrl::fromLocalFile(path) }, Qt::ControlModifier, local,
          Qt::CopyAction },
        // An address elsewhere is no file: it is not read, its address goes in.
        { "a remote address", { QUrl("https://example.com/note.txt") }, Qt::NoModifier,
          "https://example.com/note.txt", Qt::MoveAction },
    };
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    for (const TCase& c : cases) {
        QMimeData data;
        data.setUrls(c.Urls);
        EXPECT_EQ(Enter(data, At(1, 0), c.Keys), c.Effect) << c.Name;
        EXPECT_EQ(Over(data, At(0, 6), c.Keys), c.Effect) << c.Name;
        // The view's record of the effect agrees with the action it answered.
        EXPECT_EQ(Core().DropFacts.CopyEffect, c.Effect == Qt::CopyAction) << c.Name;
        EXPECT_EQ(Drop(data, At(0, 6), c.Keys), c.Effect) << c.Name;
        const std::string text = ParagraphText(0);
        // Only checks that the expected text appears somewhere in the paragraph, since an inserted
        // file or link may bring more with it.
        EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Name << ": " << text;
        if (c.Keys & Qt::ControlModifier) {
            EXPECT_EQ(text.find("from the file"), std::string::npos) << c.Name;
        }
        ExpectNothingLeftOver(c.Name);
        // Undoes every step, so the next case starts from the original paragraph.
        while (doc.CanUndo())
            doc.Undo(true);
        EXPECT_EQ(ParagraphText(0), "alpha beta gamma") << c.Name;
    }
}

TEST_F(DropTest, TheStatusTextSaysWhatTheDropWillDo)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // A separate document; making it the drag source marks the drag as coming from another window
    // of this program.
    TDoc otherDocument;
    // The first MIME type the clip format is written as; data of that type is announced as an
    // insert.
    const std::string clipType(FindClipboardFormat(ClipLibClipFormat)->WriteAs.front());
    struct TCase
    {
        const char* Name;
        bool FromOtherWindow;
        const char* Type;
        Qt::KeyboardModifiers Keys;
        std::string Status;
    };
    const std::string move = "Move to where?   Hold the Ctrl key down to copy.";
    const TCase cases[] = {
        { "text from another program", false, "text/plain", Qt::NoModifier, move },
        // Only this program's own text tells a copy from a move.
        { "Ctrl from another program", false, "text/plain", Qt::ControlModifier, move },
        { "Ctrl from another window", true, "text/plain", Qt::ControlModifier, "Copy to where?" },
        { "from another window", true, "text/plain", Qt::NoModifier, move },
        { "a clip", false, clipType.c_str(), Qt::NoModifier, "Insert to where?" },
    };
    for (const TCase& c : cases) {
        // Held in an optional so the source scope exists only for cases from another window and
        // ends with each loop pass.
        std::optional<TTextDragSourceScope> source;
        if (c.FromOtherWindow)
            source.emplace(otherDocument);
        QMimeData data;
        data.setData(c.Type, "XYZ");
        mainForm.Texts.clear();
        ASSERT_NE(Enter(data, At(1, 0), c.Keys), Qt::IgnoreAction) << c.Name;
        Over(data, At(0, 6), c.Keys);
        ASSERT_FALSE(mainForm.Texts.empty()) << c.Name;
        EXPECT_EQ(mainForm.Texts.back(), c.Status) << c.Name;
        // A leave event ends each drag, so the next case starts with no drag in progress.
        QDragLeaveEvent leave;
        QApplication::sendEvent(view, &leave);
    }
}

TEST_F(DropTest, ADragThatCannotBeDroppedIsRefused)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    struct TCase
    {
        const char* Name;
        bool Option;
        const char* Type;
        Qt::DropActions Allowed;
    };
    const TCase cases[] = {
        { "Drag&Drop off", false, "text/plain", CopyOrMove },
        { "nothing pasteable", true, "application/x-unknown", CopyOrMove },
        { "neither copy nor move", true, "text/plain", Qt::LinkAction },
    };
    for (const TCase& c : cases) {
        uint16_t& flags = GetOptions().Edit.Flags;
        // Only the first case turns the option off; the others turn it back on, so they are
        // refused for their data or allowed actions alone.
        flags = c.Option ? flags | TEditOptions::efDragAndDrop
                         : flags & static_cast<uint16_t>(~TEditOptions::efDragAndDrop);
        QMimeData data;
        data.setData(c.Type, "XYZ");
        EXPECT_EQ(Enter(data, At(0, 6), {}, c.Allowed), Qt::IgnoreAction) << c.Name;
        EXPECT_EQ(Over(data, At(0, 6), {}, c.Allowed), Qt::IgnoreAction) << c.Name;
        // A refused drag must not set any drag flag or show a drop caret.
        EXPECT_EQ(Core().Flags & (dwPendingDrag | dwOleDragIn | dwDropCaretShown), 0u) << c.Name;
        EXPECT_EQ(ParagraphText(0), "alpha beta gamma") << c.Name;
    }
}

TEST_F(DropTest, TheEffectFollowsCtrlAndWhatTheSourceAllows)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    struct TCase
    {
        const char* Name;
        Qt::DropActions Allowed;
        Qt::KeyboardModifiers Keys;
        Qt::DropAction Effect;
    };
    // Ctrl asks for a copy only when both actions are allowed and Shift is not held too; a source
    // that allows only one action gets that action regardless of Ctrl.
    const TCase cases[] = {
        { "plain", CopyOrMove, Qt::NoModifier, Qt::MoveAction },
        { "Ctrl", CopyOrMove, Qt::ControlModifier, Qt::CopyAction },
        { "Ctrl+Shift", CopyOrMove, Qt::ControlModifier | Qt::ShiftModifier, Qt::MoveAction },
        { "copy only", Qt::CopyAction, Qt::NoModifier, Qt::CopyAction },
        { "move only with Ctrl", Qt::MoveAction, Qt::ControlModifier, Qt::MoveAction },
    };
    for (const TCase& c : cases) {
        QMimeData data;
        data.setText("XYZ");
        // Enter, move and drop must all answer the same effect; the inserted text is not undone,
        // since only the effects are checked.
        EXPECT_EQ(Enter(data, At(0, 6), c.Keys, c.Allowed), c.Effect) << c.Name;
        EXPECT_EQ(Over(data, At(0, 3), c.Keys, c.Allowed), c.Effect) << c.Name;
        EXPECT_EQ(Drop(data, At(0, 3), c.Keys, c.Allowed), c.Effect) << c.Name;
        ExpectNothingLeftOver(c.Name);
    }
}

TEST_F(DropTest, ADropThatPutsNothingInLetsTheSourceKeepItsText)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // Paste cannot run: no command reaches the document.
    TCommandManager idle;
    EXPECT_EQ(DropTextWith(idle), Qt::IgnoreAction);
    EXPECT_EQ(ParagraphText(0), "alpha beta gamma");
}

TEST_F(DropTest, APasteThatChangesTheTextWithoutANewStepStillCounts)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // The paste goes in but its step is not kept, as in a document without undo.
    class TUnrecordedPasteManager : public TCommandManager
    {
    public:
        explicit TUnrecordedPasteManager(TDoc& doc) : m_doc(doc) {}
        // Runs the paste and then removes the step it left in the history, lowering the undo
        // position to match.
        void ExecuteCommand(int32_t commandId) override
        {
            TCommandManager::ExecuteCommand(commandId);
            // Only pops when a step exists, so an empty history is left alone.
            if (commandId == cmEditPaste && !m_doc.History.empty()) {
                m_doc.History.pop_back();
                --m_doc.UndoPosition;
            }
        }

    private:
        TDoc& m_doc;
    } unrecorded(doc);
    unrecorded.SetExecutor(TCommandRange::Edit, &editCommands);
    // The drop still counts as a move because the text changed, even though no new step was
    // recorded.
    EXPECT_EQ(DropTextWith(unrecorded), Qt::MoveAction);
    EXPECT_EQ(ParagraphText(0), "alpha XYZbeta gamma");
}

TEST_F(DropTest, ARestingPointerKeepsTheAutoscrollDelayRunning)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    QMimeData data;
    data.setText("XYZ");
    // At the view's top edge the autoscroll waits before it scrolls.
    const QPoint edge(view->width() / 2, 1);
    ASSERT_NE(Enter(data, At(1, 0)), Qt::IgnoreAction);
    Over(data, edge);
    const int64_t start = Core().DragScroll.Start;
    // Lets the clock advance, so a restarted delay would show a later start time.
    QTest::qWait(20);
    Over(data, edge);
    EXPECT_EQ(Core().DragScroll.Start, start) << "the pointer did not move";
    // Moving five pixels along the edge restarts the delay.
    Over(data, edge + QPoint(5, 0));
    EXPECT_GT(Core().DragScroll.Start, start) << "the pointer moved";
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
}

TEST_F(DropTest, ALeavingDragTakesItsFeedbackAlong)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    QMimeData data;
    data.setText("XYZ");
    Enter(data, At(1, 0));
    Over(data, At(0, 6));
    ASSERT_TRUE(Core().Flag(dwDropCaretShown));
    // The normal caret is hidden while the drop caret is shown.
    EXPECT_FALSE(Core().Flag(dwCaretShown)) << "the drop caret stands for it";
    QDragLeaveEvent leave;
    QApplication::sendEvent(view, &leave);
    ExpectNothingLeftOver("left");
    // After the leave, the normal caret is shown again and no text has changed.
    EXPECT_TRUE(Core().Flag(dwCaretShown)) << "the caret comes back";
    EXPECT_EQ(ParagraphText(0), "alpha beta gamma");
}

TEST_F(DropTest, AMessageTheDropBroughtUpComesToTheFront)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // A modal dialog already open over the window; the window is activated so the dialog no longer
    // is.
    QDialog message(&window);
    message.setModal(true);
    message.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMimeData data;
    data.setText("XYZ");
    EXPECT_EQ(DragAndDrop(data, At(0, 6)), Qt::MoveAction);
    // Once the drop has finished, the dialog becomes the active window again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &message; }));
}

TEST_F(DropTest, TheDocumentWindowsRulersAndFrameCountAsTheDragsOwnWindow)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // The view leaves a band of its window free, as a frame around it would.
    constexpr int Band = 30;
    // Insets the view by 30 pixels on every side of its window; points in that band count as the
    // drag's own window, and points outside the window do not.
    view->setGeometry(Band, Band, window.width() - 2 * Band, window.height() - 2 * Band);
    const QPoint origin = window.mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(view->IsOverOwnWindow(view->mapToGlobal(QPoint(10, 10))));
    // Fifteen pixels in from the window's corner lies in the band, outside the view but inside its
    // window.
    EXPECT_TRUE(view->IsOverOwnWindow(origin + QPoint(Band / 2, Band / 2)));
    EXPECT_FALSE(view->IsOverOwnWindow(origin + QPoint(window.width() + 5, Band)));
    EXPECT_FALSE(view->IsOverOwnWindow(origin - QPoint(5, 5)));
}

TEST_F(DropTest, AFailingPastePutsEverythingBackAndIsReported)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    TFailingPasteManager failing;
    failing.SetExecutor(TCommandRange::Edit, &editCommands);
    SetCommandManager(&failing);
    QMimeData data;
    data.setText("XYZ");
    // The source must not delete text that never arrived.
    EXPECT_EQ(DragAndDrop(data, At(0, 6)), Qt::IgnoreAction);
    EXPECT_FALSE(SoundsMuted());
    EXPECT_EQ(failing.StateFlags & TCommandManager::csDragAndDrop, 0);
    // The paste left the clipboard marked as changed, so the next paste reads the clipboard
    // instead of the drop's data.
    EXPECT_TRUE(failing.Flags & TCommandManager::cfClipboardChanged)
        << "the clipboard is read again, not the drop's data";
    EXPECT_FALSE(doc.Flag(dfNoCaretScroll));
    EXPECT_EQ(GetClipboardManager().DropDataObject, nullptr);
    EXPECT_EQ(Core().Flags & (dwPendingDrag | dwOleDragIn | dwDropCaretShown), 0u);
    EXPECT_EQ(ParagraphText(0), "alpha beta gamma");
    // Reported after the drag is over, not while its source waits.
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Messages.empty(); }));
    EXPECT_EQ(Messages.front(), "The pasted data is damaged.");
    SetCommandManager(&manager);
}

TEST_F(DropTest, TextDroppedBackOnItsOwnWindowMovesThereAndTheSourceDeletesNothingMore)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    // Selects "beta " in the first paragraph, offsets 6 to 11.
    doc.SetSelection(0, 6, 0, 11, 0);
    // The window's own drag of "beta " to other programs runs and comes back over it.
    const TTextDragSourceScope dragging(doc);
    // Assigned whole, so every other view flag is cleared and only the pending and running drag
    // bits stay set.
    Core().Flags = dwPendingDrag | dwSourceDragRuns;
    TTextDragData data(*view);
    // Dragged data built from the view's own selection, entering near the end of the first
    // paragraph.
    EXPECT_EQ(Enter(data, At(0, 14)), Qt::MoveAction);
    EXPECT_EQ(Over(data, At(1, 0)), Qt::MoveAction);
    EXPECT_TRUE(Core().Flag(dwDropCaretShown));
    ASSERT_FALSE(mainForm.Texts.empty());
    EXPECT_EQ(mainForm.Texts.back(), "Move to where?   Hold the Ctrl key down to copy.");
    const size_t steps = doc.History.size();

    // The view moves the text itself and answers Ignore, so the outside source deletes nothing.
    EXPECT_EQ(Drop(data, At(1, 0)), Qt::IgnoreAction) << "the drag out deletes nothing";
    EXPECT_EQ(ParagraphText(0), "alpha gamma");
    EXPECT_EQ(ParagraphText(1), "beta delta epsilon");
    // The move inside the window takes exactly one history step.
    EXPECT_EQ(doc.History.size(), steps + 1) << "one step moved the text";
    EXPECT_FALSE(Core().Flag(dwDropCaretShown));
}

TEST_F(DropTest, DraggedTextOffersRichTextAndTextAndALonePictureOnlyAsAPicture)
{
    // The second paragraph is empty until the picture tag is added, so offsets 0 to 1 there select
    // the picture alone.
    Paragraphs({ "alpha beta gamma", "" });
    TDocObject& picture = AddPicture();
    TParagraphBuilder(*doc.Par(1)).Tag(tkPicture, picture.Id).End();
    Show();
    struct TCase
    {
        const char* Name;
        TTextRange Selection;
        QStringList Formats;
    };
    // Formats are compared in order: RTF types come first, followed by plain text for text or by
    // image types, with no plain text, for a lone picture.
    const TCase cases[] = {
        { "text",
          { { 0, 6, 0, 0 }, { 0, 10, 0, 0 } },
          { "text/rtf", "application/rtf", "text/plain;charset=utf-8", "text/plain" } },
        { "a picture alone",
          { { 1, 0, 0, 0 }, { 1, 1, 0, 0 } },
          { "text/rtf", "application/rtf", "image/x-emf", "image/emf", "image/png" } },
    };
    for (const TCase& c : cases) {
        const TTextRange& range = c.Selection;
        doc.SetSelection(range.Start.Paragraph, range.Start.Offset, range.End.Paragraph,
                         range.End.Offset, 0);
        const TTextDragData data(*view);
        EXPECT_EQ(data.formats(), c.Formats) << c.Name;
    }
}

TEST_F(DropTest, AProgramThatAsksAfterTheDropStillGetsTheDraggedText)
{
    Paragraphs({ "alpha beta gamma", "delta epsilon" });
    Show();
    doc.SetSelection(0, 6, 0, 10, 0);
    TTextDragData dropped(*view);
    TTextDragData refused(*view);
    // The drop was a move: the text goes before the other program reads it.
    dropped.RenderAll();
    dropped.Detach();
    refused.Detach();
    const TTextPosition start { 0, 6, 0, 0 };
    const TTextPosition end { 0, 10, 0, 0 };
    // Deletes "beta" at offsets 6 to 10, leaving two spaces between the other words.
    doc.Perform(TDeleteRangeRequest { .Start = start, .End = end });
    ASSERT_EQ(ParagraphText(0), "alpha  gamma");
    EXPECT_EQ(dropped.text().toStdString(), "beta");
    EXPECT_TRUE(dropped.data("text/rtf").contains("beta"));
    EXPECT_TRUE(refused.data("text/rtf").isEmpty());
}

} // namespace
