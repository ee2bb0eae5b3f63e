/*
 * Tests TClipboardCollection, which, after a clipboard change and a pause in user input, pastes
 * the clip into the Duvave Zidu document. The fixture installs fakes as the global clipboard,
 * Zidu, main form, message presenter and Edit command executor, plus a tick source driven by
 * g_now. Tests call ClipboardDataChanged, advance g_now by InputPause and then call Collect. The
 * paste executor types "clip" at the command target's caret and records the muting, target and
 * autocorrect state it finds. ExpectRestored then checks that each collection puts sounds, the
 * command target, clipboard opens and autocorrect flags back.
 */
#include "commands/ClipboardCollection.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "documents/ClipboardManager.h"
#include "documents/CommandTarget.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/MessageDialog.h"
#include "foundation/Options.h"
#include "foundation/UserInput.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/MainFormServices.h"
#include "platform/TickCount.h"
#include "services/SoundManager.h"
#include "support/ParagraphBuilder.h"
#include "support/TableBuilder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The fake clock. Tests only ever move it forward and it is never reset, so every test works from
// differences.
int64_t g_now = 5000000;

// Installed as the tick source, so time passes only when a test changes g_now.
int64_t FakeTick()
{
    return g_now;
}

// A clipboard that holds a pasteable clip and tells whether it is open.
class TFakeClipboard : public TClipboardManager
{
public:
    // Open fails while Opens is false, which leaves the collection to try again later. Each
    // successful open raises OpenDepth, and ExpectRestored expects it back at 0.
    bool Open(int32_t) override
    {
        if (!Opens)
            return false;
        ++OpenDepth;
        return true;
    }
    void Close() override { --OpenDepth; }
    bool CanPaste() const override { return true; }
    bool ClipboardChanged() override { return Changed; }
    bool HasText() const override { return TextOnly; }
    // Counts the call before throwing, so a test can tell that a failing history call was made.
    void AddHistoryItem() override
    {
        ++HistoryItems;
        if (HistoryFails)
            throw std::runtime_error("history full");
    }
    bool OwnsClipboard() const override { return Owned; }

    // Switches that tests flip to shape the clipboard. By default the clip opens, has changed, is
    // text only and is not owned by this program.
    bool Opens { true };
    bool Changed { true };
    bool TextOnly { true };
    bool Owned { false };
    bool HistoryFails { false };
    int OpenDepth { 0 };
    int HistoryItems { 0 };
};

// The Duvave Zidu as a real document: empty while it holds only its paragraph mark.
class TFakeZidu : public TDuvaveZidu
{
public:
    // Gives the only paragraph the default format and ends it, so the Zidu starts out empty by
    // IsEmpty's rule.
    TFakeZidu()
    {
        Doc.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*Doc.Par(0)).End();
    }
    // A single paragraph of length 1 or less counts as holding only its paragraph mark.
    bool IsEmpty() const override { return Doc.ParCount() == 1 && Doc.Par(0)->Length() <= 1; }
    TDoc* Document() const override { return &Doc; }

    // mutable so that the const Document() can hand out a non-const pointer.
    mutable TDoc Doc;
};

class TFakeForm : public TMainFormServices
{
public:
    // Counts update requests; tests check that it rose after a collection.
    void RequestUpdate() override { ++Updates; }
    bool IsWindowEnabled() const override { return Enabled; }
    bool Enabled { true };
    int Updates { 0 };
};

// The Edit commands, with the paste commands typing "clip" at the caret of the command
// target, or failing; each paste notes what it found set around it.
class TPastingExecutor : public TCommandExecutor
{
public:
    // Claims the two paste ids itself and leaves every other id to the real edit commands.
    bool Handles(int32_t commandId) const override
    {
        return commandId == 3360 || commandId == 3380 || m_edit.Handles(commandId);
    }
    void Execute(TCommandManager& manager, int32_t commandId) override
    {
        if (commandId != 3360 && commandId != 3380) {
            // For command 3000 the autocorrect setting is recorded before the real command runs.
            if (commandId == 3000)
                AsYouTypeAtParagraphMark = AsYouTypeOn();
            m_edit.Execute(manager, commandId);
            return;
        }
        // Records the id and its surroundings before the possible throw, so a failing paste still
        // leaves them for the test.
        Pastes.push_back(commandId);
        MutedWhilePasting = SoundsMuted();
        TargetWhilePasting = GetCommandTargetDocument();
        AsYouTypeWhilePasting = AsYouTypeOn();
        if (Fails)
            throw std::runtime_error("paste failed");
        TMemory text;
        text.Append("clip", 4);
        // Inserts at the caret of whatever the command target is at that moment. The collection
        // must have redirected the target to the Zidu, or the text lands in another document.
        GetCommandTargetDocument()->Perform(TInsertAtCaretRequest { .Text = text, .Flags = 0 });
    }

    std::vector<int32_t> Pastes;
    bool Fails { false };
    bool MutedWhilePasting { false };
    bool AsYouTypeWhilePasting { false };
    bool AsYouTypeAtParagraphMark { true };
    TDoc* TargetWhilePasting { nullptr };

private:
    // True when the as-you-type bit is set in the shared autocorrect options.
    static bool AsYouTypeOn()
    {
        return (GetOptions().Autocorrect.Flags & TAutocorrectOptions::acAsYouType) != 0;
    }

    TEditCommands m_edit;
};

// Executor for every command range except Edit; it claims no command and does nothing.
class TIgnoringExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t) const override { return false; }
    void Execute(TCommandManager&, int32_t) override {}
};

// The answer the question gets, and whether sounds were muted while it was asked.
int32_t g_answer = mrCancel;
// Gets one entry for each question asked, recording whether sounds were muted at that moment.
std::vector<bool> g_mutedWhileAsked;

// Installed as the message presenter: it records the mute state and answers with g_answer.
int32_t Answer(TMsgDlgType, const std::string&, TMsgDlgButtons)
{
    g_mutedWhileAsked.push_back(SoundsMuted());
    return g_answer;
}

class ClipboardCollectionTest : public testing::Test
{
protected:
    ClipboardCollectionTest()
    {
        SetTickCountSource(&FakeTick);
        NoteUserInput();
        // Range 0 is skipped. Every other range first gets the ignoring executor, and then Edit is
        // given the pasting one.
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &others);
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetCommandManager(&manager);
        SetClipboardManager(&clipboard);
        SetDuvaveZidu(&zidu);
        SetMainForm(&form);
        SetMessagePresenter(Answer);
        // g_answer and g_mutedWhileAsked are globals, so each test starts from Cancel and an empty
        // record.
        g_answer = mrCancel;
        g_mutedWhileAsked.clear();
        other.Par(0)->Format = DefaultParFormat();
        TParagraphBuilder(*other.Par(0)).Text("other").End();
        // other stays the active document, and ExpectRestored expects it as the command target
        // after each collection.
        SetActiveDoc(&other);
        GetOptions().Edit.DuvaveZiduCollects = true;
        // Plain-text collection leaves the templates out of most cases.
        GetOptions().Edit.Flags |= TEditOptions::efClipBankPlainText;
    }
    // Uninstalls the services and writes back the options saved at construction, since tests
    // change the shared options.
    ~ClipboardCollectionTest() override
    {
        SetActiveDoc(nullptr);
        SetMessagePresenter(nullptr);
        SetMainForm(nullptr);
        SetDuvaveZidu(nullptr);
        SetClipboardManager(nullptr);
        SetCommandManager(nullptr);
        GetOptions() = m_savedOptions;
        SetTickCountSource(nullptr);
    }

    // Replaces the Zidu's main text with one paragraph holding text and puts the caret at its end.
    // That is the position from which a collection appends without asking.
    void Fill(const std::string& text)
    {
        KeepOnlyFirstMainParagraph(zidu.Doc);
        TParagraphBuilder(*zidu.Doc.Par(0)).Text(text).End();
        zidu.Doc.ResetPagination();
        zidu.Doc.SetCursorPos(0, static_cast<int32_t>(text.size()), 0, TDoc::scRemoveSelection);
    }

    // A clipboard change, then an idle time after the user's pause.
    void ChangeAndCollect()
    {
        // Advancing by exactly InputPause is enough; one tick less leaves the change pending.
        collection.ClipboardDataChanged(false, false);
        g_now += TClipboardCollection::InputPause;
        collection.Collect();
    }

    // The Duvave Zidu's main text, "|" between paragraphs.
    std::string ZiduText()
    {
        // The inner loop stops one code short of each paragraph's end, which leaves out the mark.
        // For paragraphs "ab" and "clip" it builds "ab|clip|", and the trailing '|' is popped.
        std::string text;
        for (int32_t p = 0; p <= zidu.Doc.StoryLast(siMainText); ++p) {
            const TPar& par = *zidu.Doc.Par(p);
            for (int32_t at = 0; at + 1 < par.Length(); ++at)
                text += static_cast<char>(par.CodeAt(at));
            text += '|';
        }
        text.pop_back();
        return text;
    }

    // What every way out of a collection puts back.
    void ExpectRestored()
    {
        // Each check covers one thing a collection changes while it runs: muted sounds, the
        // command target, the open clipboard and the autocorrect flags.
        EXPECT_FALSE(SoundsMuted());
        EXPECT_EQ(GetCommandTargetDocument(), &other);
        EXPECT_EQ(clipboard.OpenDepth, 0);
        EXPECT_EQ(GetOptions().Autocorrect.Flags, m_savedOptions.Autocorrect.Flags);
    }

    // Declared first, so it copies the options before the constructor body changes them.
    TOptions m_savedOptions { GetOptions() };
    TCommandManager manager;
    TPastingExecutor executor;
    TIgnoringExecutor others;
    TFakeClipboard clipboard;
    TFakeZidu zidu;
    TFakeForm form;
    TDoc other;
    // Declared last, so it is built after the fakes and destroyed before them.
    TClipboardCollection collection;
};

TEST_F(ClipboardCollectionTest, NoticeMarksThePasteStateStaleUnlessShuttingDown)
{
    struct TCase
    {
        bool Terminating;
        bool Emergency;
        bool Noted;
    };
    for (const TCase& c : { TCase { false, false, true }, TCase { true, false, false },
                            TCase { false, true, false } }) {
        // The flag is cleared and a fresh collection is made for each case, so neither the flag
        // nor ChangePending carries over from the previous case.
        manager.Flags &= ~static_cast<uint32_t>(TCommandManager::cfClipboardChanged);
        TClipboardCollection fresh;
        form.Updates = 0;
        // Terminating or Emergency set means shutting down: no flag, no pending change and no
        // update request.
        fresh.ClipboardDataChanged(c.Terminating, c.Emergency);
        EXPECT_EQ((manager.Flags & TCommandManager::cfClipboardChanged) != 0, c.Noted);
        EXPECT_EQ(fresh.ChangePending(), c.Noted);
        EXPECT_EQ(form.Updates, c.Noted ? 1 : 0);
    }
}

TEST_F(ClipboardCollectionTest, AppendsAfterAParagraphMarkUnlessTheZiduWasEmpty)
{
    // The Zidu starts empty, so the first clip fills its only paragraph without a leading mark.
    // Plain-text collection is on, so 3380 is the paste used.
    ChangeAndCollect();
    EXPECT_EQ(ZiduText(), "clip");
    EXPECT_EQ(executor.Pastes, std::vector<int32_t> { 3380 });

    // The second clip follows a new paragraph mark. The paste ran muted, with the Zidu as target.
    ChangeAndCollect();
    EXPECT_EQ(ZiduText(), "clip|clip");
    EXPECT_TRUE(g_mutedWhileAsked.empty()); // the caret stood at the end
    EXPECT_TRUE(executor.MutedWhilePasting);
    EXPECT_EQ(executor.TargetWhilePasting, &zidu.Doc);
    EXPECT_FALSE(collection.ChangePending());
    EXPECT_GT(form.Updates, 0);
    ExpectRestored();
}

TEST_F(ClipboardCollectionTest, TheParagraphMarkIsTypedWithoutAutoCorrect)
{
    GetOptions().Autocorrect.Flags |= TAutocorrectOptions::acAsYouType;
    // The saved copy is updated so that ExpectRestored expects the flag still on after the
    // collection.
    m_savedOptions.Autocorrect.Flags = GetOptions().Autocorrect.Flags;
    Fill("old");
    ChangeAndCollect();
    EXPECT_EQ(ZiduText(), "old|clip");
    // The collection turns as-you-type off while the paragraph mark is typed.
    EXPECT_FALSE(executor.AsYouTypeAtParagraphMark);
    EXPECT_TRUE(executor.AsYouTypeWhilePasting); // back on before the paste
    ExpectRestored();
}

TEST_F(ClipboardCollectionTest, CollectsAsRichOrPlainTextByTheOption)
{
    // A rich collection starts with the formats of the template's Normal style; a plain
    // one leaves the formats to the plain paste.
    struct TCase
    {
        bool PlainText;
        int32_t Paste;
        int32_t ClipBold;
    };
    // Rich collection pastes with 3360 and leaves the clip unbolded after the bold "old". Plain
    // collection pastes with 3380, and the clip takes the bold of the text it follows.
    for (const TCase& c : { TCase { false, 3360, 0 }, TCase { true, 3380, 1 } }) {
        SCOPED_TRACE(c.Paste);
        // Sets or clears only the plain-text bit; the cast narrows the inverted mask to the 16-bit
        // flag word.
        GetOptions().Edit.Flags =
            c.PlainText ? GetOptions().Edit.Flags | TEditOptions::efClipBankPlainText
                        : GetOptions().Edit.Flags &
                              static_cast<uint16_t>(~TEditOptions::efClipBankPlainText);
        executor.Pastes.clear();
        KeepOnlyFirstMainParagraph(zidu.Doc);
        TParagraphBuilder(*zidu.Doc.Par(0)).Attr(TCharAttr::Bold, 1).Text("old").End();
        zidu.Doc.ResetPagination();
        zidu.Doc.SetFlag(dfTypingFormatSet, false);
        zidu.Doc.SetCursorPos(0, 3, 0, TDoc::scRemoveSelection);
        zidu.Doc.UpdateCurrentFormat();
        ChangeAndCollect();
        ASSERT_EQ(ZiduText(), "old|clip");
        EXPECT_EQ(executor.Pastes, std::vector<int32_t> { c.Paste });
        TCharFormat clip;
        // Offset 1 of paragraph 1 lies inside the pasted "clip".
        zidu.Doc.GetCharFormatAt(TTextPosition { .Paragraph = 1, .Offset = 1 }, clip);
        EXPECT_EQ(clip[TCharAttr::Bold], c.ClipBold);
        ExpectRestored();
    }
}

TEST_F(ClipboardCollectionTest, DoesNotCollectWhatCannotOrNeedNotBeCollected)
{
    struct TCase
    {
        const char* Name;
        bool ZiduActive;
        bool Owned;
        bool Changed;
        bool Collects;
        bool WindowEnabled;
        bool Switch;
    };
    // An own copy out of the active Zidu is skipped, while another program's clip into it and an
    // own copy out of another document are collected. An unchanged clipboard, a disabled main
    // window or the switch off each stop collection. In every row the change stops being pending
    // and the clipboard ends closed.
    for (const TCase& c : {
             TCase { "copy out of the active Zidu", true, true, true, false, true, true },
             TCase { "another program's clip into the active Zidu", true, false, true, true, true,
                     true },
             TCase { "own copy out of another document", false, true, true, true, true, true },
             TCase { "unchanged content", false, false, false, false, true, true },
             TCase { "disabled main window", false, false, true, false, false, true },
             TCase { "switch off", false, false, true, false, true, false },
         }) {
        SCOPED_TRACE(c.Name);
        executor.Pastes.clear();
        clipboard.Owned = c.Owned;
        clipboard.Changed = c.Changed;
        form.Enabled = c.WindowEnabled;
        GetOptions().Edit.DuvaveZiduCollects = c.Switch;
        SetActiveDoc(c.ZiduActive ? &zidu.Doc : &other);
        ChangeAndCollect();
        EXPECT_EQ(executor.Pastes.size(), c.Collects ? 1u : 0u);
        EXPECT_FALSE(collection.ChangePending());
        EXPECT_EQ(clipboard.OpenDepth, 0);
    }
}

TEST_F(ClipboardCollectionTest, CopiesFromEncryptedDocumentsStayOutOfTheZidu)
{
    struct TCase
    {
        const char* Name;
        bool Owned;
        int32_t SourceFormat;
        bool Collects;
    };
    // An own copy with fmtEncrypted as its source format is skipped. A foreign clip with the same
    // recorded format is still collected, as is an own copy from RTF.
    for (const TCase& c : {
             TCase { "own copy out of an encrypted document", true, fmtEncrypted, false },
             TCase { "another program's clip after such a copy", false, fmtEncrypted, true },
             TCase { "own copy out of a plain document", true, fmtRtf, true },
         }) {
        SCOPED_TRACE(c.Name);
        executor.Pastes.clear();
        clipboard.Owned = c.Owned;
        clipboard.CopySourceFormat = c.SourceFormat;
        ChangeAndCollect();
        EXPECT_EQ(executor.Pastes.size(), c.Collects ? 1u : 0u);
        EXPECT_EQ(clipboard.OpenDepth, 0);
    }
}

TEST_F(ClipboardCollectionTest, WaitsForAPauseAndAnOpenableClipboard)
{
    collection.ClipboardDataChanged(false, false);
    // One tick short of the pause, nothing happens and the change stays pending.
    g_now += TClipboardCollection::InputPause - 1;
    collection.Collect();
    EXPECT_TRUE(collection.ChangePending());

    // Past the pause but with a clipboard that will not open, the change stays pending so a later
    // Collect can retry.
    clipboard.Opens = false;
    g_now += 1;
    collection.Collect();
    EXPECT_TRUE(collection.ChangePending());
    EXPECT_TRUE(executor.Pastes.empty());

    clipboard.Opens = true;
    // Once the clipboard opens, the same pending change is collected without a new notice.
    collection.Collect();
    EXPECT_FALSE(collection.ChangePending());
    EXPECT_EQ(executor.Pastes.size(), 1u);
}

TEST_F(ClipboardCollectionTest, HistoryKeepsChangedClipsAndItsFailureStopsNothing)
{
    GetOptions().Edit.Flags |= TEditOptions::efClipboardHistory;
    // History is on and its call throws, yet the clip is still pasted.
    clipboard.HistoryFails = true;
    ChangeAndCollect();
    EXPECT_EQ(clipboard.HistoryItems, 1);
    EXPECT_EQ(executor.Pastes.size(), 1u);

    // An unchanged clipboard adds no history item.
    clipboard.Changed = false;
    ChangeAndCollect();
    EXPECT_EQ(clipboard.HistoryItems, 1);
    ExpectRestored();
}

TEST_F(ClipboardCollectionTest, TheQuestionDecidesWhereTheClipGoes)
{
    struct TCase
    {
        int32_t Answer;
        const char* Text;
    };
    // The caret stands after "a" in "ab", not at the end, so the collection asks. Yes appends
    // after a new mark, No pastes at the caret, and Cancel leaves the text as it was. The question
    // is asked exactly once, with sounds muted.
    for (const TCase& c :
         { TCase { mrYes, "ab|clip" }, TCase { mrNo, "a|clipb" }, TCase { mrCancel, "ab" } }) {
        SCOPED_TRACE(c.Text);
        Fill("ab");
        zidu.Doc.SetCursorPos(0, 1, 0, TDoc::scRemoveSelection);
        g_answer = c.Answer;
        g_mutedWhileAsked.clear();
        ChangeAndCollect();
        EXPECT_EQ(ZiduText(), c.Text);
        EXPECT_EQ(g_mutedWhileAsked, std::vector<bool> { true });
        ExpectRestored();
    }
}

TEST_F(ClipboardCollectionTest, AFailedPastePutsEverythingBack)
{
    GetOptions().Autocorrect.Flags |= TAutocorrectOptions::acAsYouType;
    m_savedOptions.Autocorrect.Flags = GetOptions().Autocorrect.Flags;
    Fill("old");
    executor.Fails = true;
    collection.ClipboardDataChanged(false, false);
    g_now += TClipboardCollection::InputPause;
    // The paste's exception reaches the caller of Collect, after everything has been put back.
    EXPECT_THROW(collection.Collect(), std::runtime_error);
    ExpectRestored();
    // At least two update requests are made on this path.
    EXPECT_GT(form.Updates, 1);
}

} // namespace
