#include "MouseMoveFixture.h"
#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "documents/DocDispatcher.h"
#include "editing/Operation.h"
#include "layout/CaretKeys.h"
#include "model/UndoNames.h"
#include "platform/ClipboardFormats.h"
#include "platform/ClipboardSource.h"

#include <functional>
#include <string>

// Text dragged out of one document window and dropped into the window of another document
// of this program: a move takes the text from the source, and undo in either document
// reverts both steps.

namespace {

// Dragged data that offer one text.
class TTextSource : public TClipboardSource
{
public:
    explicit TTextSource(std::u16string text) : m_text(std::move(text)) {}
    std::vector<int32_t> Formats() const override { return { CF_UNICODETEXT }; }
    std::optional<std::string> Read(int32_t format) const override
    {
        if (format != CF_UNICODETEXT)
            return std::nullopt;
        return ClipboardUnicodeBytes(m_text);
    }

private:
    std::u16string m_text;
};

// A host whose drag out of the window is dropped where the test says.
class TDropIntoHost : public TFakeFormHost
{
public:
    TTextDragOutcome DragTextOut() override { return Drop(); }
    std::function<TTextDragOutcome()> Drop;
};

class DropLinkTest : public MouseMoveTest
{
protected:
    DropLinkTest() : source(doc, sourceHost), target(targetDoc, targetHost)
    {
        SetEditOption(TEditOptions::efDragAndDrop, true);
        SetEditOption(TEditOptions::efSelWholeWords, false);
        SetEditOption(TEditOptions::efWiseCutAndPaste, false);
        doc.DocForm = &source;
        targetDoc.BaseResolution = doc.BaseResolution;
        // A hidden document keeps no undo history.
        targetDoc.SetFlag(dfHidden, false);
        targetDoc.DocForm = &target;
        commands.SetExecutor(TCommandRange::Edit, &editCommands);
        SetCommandManager(&commands);
        SetActiveDoc(&doc);
    }
    ~DropLinkTest() override
    {
        SetActiveDoc(nullptr);
        SetCommandManager(nullptr);
        targetDoc.DocForm = nullptr;
        doc.DocForm = &window;
    }

    static std::string Text(TDoc& document)
    {
        const TPar& par = *document.Par(0);
        const std::u16string text =
            document.GetRangeFullTextW({ { 0, 0, 0, 0 }, { 0, par.Length() - 1, 0, 0 } }, 0);
        return std::string(text.begin(), text.end());
    }

    // "two" of "one two three" dragged out of the source window and dropped into the
    // target document with the keys.
    void DragTwoOut(uint8_t keys)
    {
        doc.SetSelection(0, 4, 0, 7, 0);
        source.Core.MoveCaretTo({ 0, 5, 0, 0 });
        source.Core.Flags = dwPendingDrag | dwPlainClick;
        const TPixelPoint down = PointAt(0, 5);
        source.Core.Click.DownScreenPoint = { down.X + ScreenOffset.X, down.Y + ScreenOffset.Y };
        sourceHost.Drop = [this, keys] {
            const TTextSource data(u"two");
            TDropInput drop;
            drop.Point = { 10, 10 };
            drop.ScreenPoint = { 500, 500 };
            drop.Keys = keys;
            drop.Data = &data;
            target.Core.OleDragEnter(drop);
            return target.Core.OleDrop(drop) == deMove ? TTextDragOutcome::Moved
                                                       : TTextDragOutcome::Copied;
        };
        // Two pixels past the client area's edge: the drag leaves the window.
        source.Core.WMMouseMove(Move({ source.ClientRect().Left - 3, 40 }));
    }

    TDropIntoHost sourceHost;
    TCoreDocForm source;
    TDoc targetDoc;
    TFakeFormHost targetHost;
    TCoreDocForm target;
    TCommandManager commands;
    TEditCommands editCommands;
};

TEST_F(DropLinkTest, AMoveIntoAnotherDocumentLinksTheTwoStepsForUndo)
{
    AddText("one two three");
    Lay();
    TParagraphBuilder(*targetDoc.Par(0)).Text("target").End();
    targetDoc.PaginateAll();

    DragTwoOut(0);
    EXPECT_EQ(Text(doc), "one  three");
    EXPECT_EQ(Text(targetDoc), "twotarget");
    TOperation* deletion = doc.LastStep();
    TOperation* drop = targetDoc.LastStep();
    ASSERT_NE(deletion, nullptr);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(deletion->Linked, drop);
    EXPECT_EQ(drop->Linked, deletion);
    EXPECT_EQ(drop->UndoName, unDragAndDrop);
    EXPECT_EQ(deletion->UndoName, unDragAndDrop);
    EXPECT_EQ(TextDragSourceDocument(), nullptr) << "the drag is over";

    // Undo in the target brings the text back in the source; redo in the source takes it
    // away from there and puts it into the target again.
    targetDoc.Undo(true);
    EXPECT_EQ(Text(targetDoc), "target");
    EXPECT_EQ(Text(doc), "one two three");
    doc.Redo();
    EXPECT_EQ(Text(doc), "one  three");
    EXPECT_EQ(Text(targetDoc), "twotarget");
}

TEST_F(DropLinkTest, ACopyLeavesTheSourceAndLinksNothing)
{
    AddText("one two three");
    Lay();
    TParagraphBuilder(*targetDoc.Par(0)).Text("target").End();
    targetDoc.PaginateAll();
    const size_t sourceSteps = doc.History.size();

    DragTwoOut(skCtrl);
    EXPECT_EQ(Text(doc), "one two three");
    EXPECT_EQ(doc.History.size(), sourceSteps);
    EXPECT_EQ(Text(targetDoc), "twotarget");
    ASSERT_NE(targetDoc.LastStep(), nullptr);
    EXPECT_EQ(targetDoc.LastStep()->Linked, nullptr);
}

TEST(DropEffect, CtrlAloneCopiesWithinWhatTheSourceAllows)
{
    struct TCase
    {
        uint8_t Keys;
        uint8_t Allowed;
        uint8_t Effect;
    };
    const TCase cases[] = {
        { 0, deCopy | deMove, deMove },
        { skCtrl, deCopy | deMove, deCopy },
        { skCtrl | skShift, deCopy | deMove, deMove },
        { skCtrl | skAlt, deCopy | deMove, deCopy },
        { 0, deCopy, deCopy },
        { skCtrl, deMove, deMove },
        { 0, deNone, deNone },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DropEffectFor(c.Keys, c.Allowed), c.Effect)
            << int { c.Keys } << " " << int { c.Allowed };
}

} // namespace
