#include "language/LiveSpelling.h"

#include "editing/OperationRequests.h"
#include "foundation/Memory.h"
#include "foundation/Options.h"
#include "language/DocumentSpellCheck.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "model/CompoundFragment.h"
#include "model/Doc.h"
#include "model/DocumentHost.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "platform/TickCount.h"
#include "support/ParagraphBuilder.h"
#include "support/QuietDocWindow.h"
#include "support/TableBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int32_t English = 1033;
constexpr int32_t French = 1036;
constexpr int32_t NoLanguage = 1024;
using TState = TDoc::TSpellState;

// The tick clock of the tests: it stands still unless a test moves it, or moves by one
// millisecond each time it is read.
int64_t g_now = 1000000;
bool g_clockRuns = false;

int64_t TestTicks()
{
    return g_clockRuns ? g_now++ : g_now;
}

// The documents the program has open.
class TOpenDocuments : public TDocumentHost
{
public:
    TOpenDocuments() { InstallDocumentHost(this); }
    ~TOpenDocuments() override { RemoveDocumentHost(this); }
    TOpenDocuments(const TOpenDocuments&) = delete;
    TOpenDocuments& operator=(const TOpenDocuments&) = delete;

    std::vector<TDoc*> OpenDocuments() const override { return Docs; }
    std::vector<TDoc*> Docs;
};

// A window that keeps what the document asks it to paint, and its context menus.
class TPaintRecordingForm : public TQuietDocWindow
{
public:
    bool DeferPaint(const TCompoundFragment* fragment) override
    {
        if (!fragment)
            ++WholeViewPaints;
        else
            for (int32_t i = 0; i < fragment->Count(); ++i)
                PaintedRanges.push_back(fragment->Item(i));
        return true;
    }
    void PopupContextMenuAtCaret() override { ++ContextMenus; }

    int WholeViewPaints { 0 };
    std::vector<TTextRange> PaintedRanges;
    int ContextMenus { 0 };
};

// An open, shown document checked as the user types, with one English spellchecker of a
// few words; the options, the clock and the manager are put back afterwards. The document
// goes before the spellchecker it was checked with.
class LiveSpellingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTickCountSource(TestTicks);
        g_clockRuns = false;
        host.Docs.push_back(&doc);
        doc.DocForm = &form;
    }
    void TearDown() override
    {
        doc.DocForm = nullptr;
        SetTickCountSource(nullptr);
    }

    // The main text: one paragraph per text, in the language given.
    void Write(const std::vector<std::string>& paragraphs, int32_t language = English)
    {
        KeepOnlyFirstMainParagraph(doc);
        doc.Par(0)->Format = DefaultParFormat();
        TTableBuilder builder(doc);
        for (size_t i = 1; i < paragraphs.size(); ++i)
            builder.Text({});
        for (size_t i = 0; i < paragraphs.size(); ++i)
            TParagraphBuilder(*doc.Par(static_cast<int32_t>(i)))
                .Attr(TCharAttr::Language, language)
                .Text(paragraphs[i])
                .End();
        // Written here past the editing layer: what was checked before is stale.
        for (int32_t p = 0; p < doc.ParCount(); ++p)
            doc.Par(p)->Spelling.reset();
        doc.ResetPagination();
        doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    }

    // Types the characters at the caret as the document window does: a word character
    // tracks the word it belongs to, a blank finishes the word before it.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            TMemory memory;
            memory.AppendByte(static_cast<uint8_t>(c));
            doc.Perform(TInsertAtCaretRequest { .Text = memory, .Flags = 0 });
            if (c != ' ') {
                doc.TrackWordAtCaret(true);
                continue;
            }
            --doc.Caret.Offset;
            doc.TrackWordAtCaret(false);
            ++doc.Caret.Offset;
            doc.CheckTrackedWord(false);
        }
    }

    // Background runs, as the timer makes them, until the state settles (or a bounded
    // number of runs, when a word being typed keeps it from settling).
    void RunBackground(int runs = 1000)
    {
        for (int i = 0; i < runs && doc.SpellState == TState::Checking; ++i)
            BackgroundSpellStep(doc);
    }

    std::vector<std::string> Marks() { return CurrentSpellMarks(doc); }

private:
    TempDir m_dir;
    // As you type, marks shown, doubled words reported.
    TTestSpellcheckerScope m_spelling { m_dir.Path().string() + "/", English,
                                        { "the", "cat", "sat", "on", "mat", "a", "dog", "ran",
                                          "word", "well", "known" },
                                        0x1F0 };

protected:
    TOpenDocuments host;
    TPaintRecordingForm form;
    TDoc doc { TDocVisibility::WithWindow };
};

using TStrings = std::vector<std::string>;

TEST_F(LiveSpellingTest, AWordBeingTypedIsMarkedOnlyOnceItIsFinished)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Finish;
    };
    const TCase cases[] = {
        { "a blank typed after it", [this] { Type(" "); } },
        { "the caret leaves it",
          [this] { doc.SetCursorPos(0, 0, -1, TDoc::scRemoveSelection); } },
        { "a selection is made",
          [this] {
              doc.SetSelection(0, 8, 0, 10, 0);
              doc.SetCursorPos(0, 10, -1, 0);
          } },
        { "five seconds pass",
          [this] {
              g_now += 5000;
              BackgroundSpellStep(doc);
          } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Write({ "the cat " });
        doc.SetCursorPos(0, 8, -1, TDoc::scRemoveSelection);
        Type("teh");
        EXPECT_TRUE(doc.SpellWordTracked);
        EXPECT_EQ(Marks(), TStrings {}) << "after typing";
        EXPECT_EQ(doc.TrackedWord.Start.Offset, 8);
        EXPECT_EQ(doc.TrackedWord.Length, 3);
        RunBackground(100);
        // Typing on inside the word, the caret never leaves it; a pause of just under
        // five seconds is no finish either.
        g_now += 4999;
        BackgroundSpellStep(doc);
        EXPECT_EQ(doc.SpellState, TState::Checking);
        EXPECT_EQ(Marks(), TStrings {});

        c.Finish();
        EXPECT_FALSE(doc.SpellWordTracked);
        EXPECT_EQ(Marks(), TStrings { "0:8 teh" });
        RunBackground();
        EXPECT_EQ(doc.SpellState, TState::MisspellingsSeen);
        EXPECT_EQ(Marks(), TStrings { "0:8 teh" });
        doc.Undo(true);
        doc.ClearSelection(0);
    }
}

TEST_F(LiveSpellingTest, AHyphenatedWordBeingTypedIsTrackedWhole)
{
    Write({ "" });
    // Half typed, its second part is no word yet; the whole is judged once finished.
    Type("well-kno");
    EXPECT_EQ(doc.TrackedWord.Start.Offset, 0);
    EXPECT_EQ(doc.TrackedWord.Length, 8);
    Type("wn ");
    RunBackground();
    EXPECT_EQ(doc.SpellState, TState::Clean);
}

TEST_F(LiveSpellingTest, TheStateGoesFromNotStartedThroughCheckingToWhatWasFound)
{
    struct TCase
    {
        const char* Name;
        std::vector<std::string> Text;
        int32_t Language;
        TState Expected;
    };
    const TCase cases[] = {
        { "every word known", { "the cat", "sat on the mat" }, English, TState::Clean },
        { "a misspelling", { "the cat", "sat on teh mat" }, English, TState::MisspellingsSeen },
        { "a language without spellchecker", { "chat" }, French, TState::UnsupportedSeen },
        { "text in no language", { "xyzzy" }, NoLanguage, TState::UnsupportedSeen },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        doc.SpellState = TState::NotStarted;
        Write(c.Text, c.Language);
        form.WholeViewPaints = 0;
        // Never edited: never checked, whatever the timer does.
        RunBackground();
        BackgroundSpellStep(doc);
        EXPECT_EQ(doc.SpellState, TState::NotStarted);
        EXPECT_EQ(form.WholeViewPaints, 0);

        doc.InvalidateSpellState();
        EXPECT_EQ(doc.SpellState, TState::Checking);
        RunBackground();
        EXPECT_EQ(doc.SpellState, c.Expected);
        EXPECT_TRUE(BackgroundSpellCheckDone(doc));
        // Leaving the first state repaints the view once, for the marks.
        EXPECT_EQ(form.WholeViewPaints, 1);
        EXPECT_FALSE(doc.SpellRepaintPending);
        EXPECT_FALSE(BackgroundSpellWorkWaits(doc));
        form.WholeViewPaints = 0;
    }
}

TEST_F(LiveSpellingTest, OnlyOpenDocumentsThatAreCheckedRestart)
{
    Write({ "teh cat" });
    doc.NoSpellState = true;
    doc.InvalidateSpellState();
    EXPECT_EQ(doc.SpellState, TState::NotStarted);
    doc.NoSpellState = false;

    TDoc closed { TDocVisibility::WithWindow };
    closed.InvalidateSpellState();
    EXPECT_EQ(closed.SpellState, TState::NotStarted);

    // A restart begins at the body's start and forgets what was found and typed.
    doc.InvalidateSpellState();
    RunBackground();
    doc.SpellWordTracked = true;
    doc.InvalidateSpellState();
    EXPECT_EQ(doc.SpellState, TState::Checking);
    EXPECT_FALSE(doc.SpellMisspellingsFound);
    EXPECT_FALSE(doc.SpellWordTracked);
    EXPECT_EQ(doc.SpellBackgroundPosition.Paragraph, 0);
    EXPECT_EQ(doc.SpellBackgroundPosition.Offset, 0);
}

TEST_F(LiveSpellingTest, AStatusBarClickStartsTheCheckOfADocumentNeverEdited)
{
    Write({ "the cat szat" });
    EXPECT_FALSE(SpellcheckManager().StatusBarClick(doc));
    EXPECT_EQ(doc.SpellState, TState::Checking);
    EXPECT_TRUE(doc.SpellRepaintPending);
    EXPECT_EQ(form.ContextMenus, 0);
    RunBackground();
    EXPECT_EQ(doc.SpellState, TState::MisspellingsSeen);
    EXPECT_EQ(Marks(), TStrings { "0:8 szat" });
}

TEST_F(LiveSpellingTest, AStatusBarClickWalksToTheNextProblemAndOpensTheMenuThere)
{
    Write({ "the cat szat on teh mat", "a dgo" });
    doc.InvalidateSpellState();
    RunBackground();
    ASSERT_EQ(doc.SpellState, TState::MisspellingsSeen);
    const TSpellcheckManager& manager = SpellcheckManager();
    const std::u16string expected[] { u"szat", u"teh", u"dgo", u"szat" };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SpellcheckManager().StatusBarClick(doc));
        EXPECT_EQ(form.ContextMenus, i + 1);
        EXPECT_TRUE(manager.WordAtCaret.Misspelt);
        EXPECT_EQ(manager.WordAtCaret.Word, expected[i]);
        // The caret stands at the word's end.
        EXPECT_EQ(doc.Caret.Paragraph, manager.WordAtCaret.Range.End.Paragraph);
        EXPECT_EQ(doc.Caret.Offset, manager.WordAtCaret.Range.End.Offset);
    }

    // Words without spellchecker are walked to in the same way.
    doc.Undo(true);
    TParagraphBuilder(*doc.Par(0))
        .Attr(TCharAttr::Language, English)
        .Text("the cat ")
        .Attr(TCharAttr::Language, French)
        .Text("chat")
        .End();
    doc.SetCursorPos(0, 0, -1, TDoc::scRemoveSelection);
    doc.InvalidateSpellState();
    RunBackground();
    ASSERT_EQ(doc.SpellState, TState::MisspellingsSeen);
    doc.SpellState = TState::UnsupportedSeen;
    EXPECT_TRUE(SpellcheckManager().StatusBarClick(doc));
    EXPECT_TRUE(manager.WordAtCaret.NoSpellchecker);
    EXPECT_EQ(doc.Caret.Offset, 8);

    // Nothing to report: no menu.
    form.ContextMenus = 0;
    doc.SpellState = TState::Clean;
    EXPECT_FALSE(SpellcheckManager().StatusBarClick(doc));
    EXPECT_EQ(form.ContextMenus, 0);
}

TEST_F(LiveSpellingTest, TheWordAtTheCaretIsExamined)
{
    struct TCase
    {
        const char* Name;
        int32_t CaretOffset;
        const char16_t* Word;
        bool Misspelt;
        bool Doubled;
    };
    // "a dog ran szat  the the mat": szat 10..14, two blanks, the 16..19 and 20..23.
    const TCase cases[] = {
        { "a misspelt word", 11, u"szat", true, false },
        { "after a word and a blank", 15, u"szat", true, false },
        { "a word spelt right", 7, u"ran", false, false },
        { "the second of a doubled word", 21, u"the", true, true },
        { "the first of a doubled word", 17, u"the", false, false },
    };
    Write({ "a dog ran szat  the the mat" });
    TSpellcheckManager& manager = SpellcheckManager();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        doc.SetCursorPos(0, c.CaretOffset, -1, TDoc::scRemoveSelection);
        manager.CheckWordAtCaret(doc);
        const TMisspeltWordAtCaretPos& word = manager.WordAtCaret;
        EXPECT_EQ(word.Word, c.Word);
        EXPECT_EQ(word.Misspelt, c.Misspelt);
        EXPECT_EQ(word.Doubled, c.Doubled);
        EXPECT_FALSE(word.NoSpellchecker);
        EXPECT_EQ(word.Spellchecker, manager.FindSpellchecker(English, false));
        EXPECT_EQ(word.Language, English);
        EXPECT_EQ(word.Range.End.Offset - word.Range.Start.Offset, word.Span.Length);
    }
    doc.SetCursorPos(0, 21, -1, TDoc::scRemoveSelection);
    manager.CheckWordAtCaret(doc);
    EXPECT_EQ(manager.WordAtCaret.DoubledText, u"the the");
    EXPECT_EQ(manager.WordAtCaret.Text(), u"the the");
    doc.SetCursorPos(0, 11, -1, TDoc::scRemoveSelection);
    manager.CheckWordAtCaret(doc);
    EXPECT_NE(std::ranges::find(manager.WordAtCaret.Suggestions, u"sat"),
              manager.WordAtCaret.Suggestions.end());
    // Examining a word starts the check of a document not checked yet.
    EXPECT_EQ(doc.SpellState, TState::Checking);
}

TEST_F(LiveSpellingTest, AWordInALanguageWithoutSpellcheckerHasNone)
{
    Write({ "chat" }, French);
    doc.SetCursorPos(0, 2, -1, TDoc::scRemoveSelection);
    SpellcheckManager().CheckWordAtCaret(doc);
    const TMisspeltWordAtCaretPos& word = SpellcheckManager().WordAtCaret;
    EXPECT_TRUE(word.NoSpellchecker);
    EXPECT_FALSE(word.Misspelt);
    EXPECT_EQ(word.Spellchecker, nullptr);
    EXPECT_EQ(word.Language, French);
    EXPECT_EQ(word.Span.Length, 4);
}

TEST_F(LiveSpellingTest, AddingAWordRestartsTheDocumentsThatWereChecked)
{
    Write({ "the cat szat" });
    doc.InvalidateSpellState();
    RunBackground();
    ASSERT_EQ(Marks(), TStrings { "0:8 szat" });
    TDoc untouched { TDocVisibility::WithWindow };
    host.Docs.push_back(&untouched);

    TSpellcheckManager& manager = SpellcheckManager();
    ASSERT_TRUE(manager.AddWordToDictionary(*manager.FindSpellchecker(English, true), u"szat", 0));
    EXPECT_EQ(doc.SpellState, TState::Checking);
    EXPECT_EQ(untouched.SpellState, TState::NotStarted);
    RunBackground();
    EXPECT_EQ(doc.SpellState, TState::Clean);
    EXPECT_EQ(Marks(), TStrings {});
    host.Docs.pop_back();
}

TEST_F(LiveSpellingTest, ABackgroundRunKeepsToItsTimeAndStopsAtTheBodysEnd)
{
    // Many paragraphs, most of them empty as table cells are.
    std::vector<std::string> texts(600, "");
    for (size_t i = 0; i < texts.size(); i += 50)
        texts[i] = "the cat sat on teh mat";
    Write(texts);
    doc.InvalidateSpellState();

    // A clock that moves one millisecond each time it is read: a run takes a few slices.
    g_clockRuns = true;
    BackgroundSpellStep(doc);
    const int32_t reached = doc.SpellBackgroundPosition.Paragraph;
    EXPECT_GT(reached, 0);
    EXPECT_LT(reached, 200);
    EXPECT_EQ(doc.SpellState, TState::Checking);

    // A clock that stands still: a run that checks goes on up to the body's end, and
    // there it stops (a run that steps over checked paragraphs checks nothing more).
    g_clockRuns = false;
    int runs = 0;
    for (; runs < 10 && doc.SpellState == TState::Checking; ++runs)
        BackgroundSpellStep(doc);
    EXPECT_LE(runs, 2);
    EXPECT_TRUE(BackgroundSpellCheckDone(doc));
    EXPECT_EQ(doc.SpellState, TState::MisspellingsSeen);
    EXPECT_EQ(Marks().size(), 12u);
}

TEST_F(LiveSpellingTest, TypingInAWordThatWrapsRepaintsItsStartOnTheLineBefore)
{
    // Lines narrow enough that a long word is broken across them.
    const std::string word(60, 'q');
    Write({ "the " + word });
    doc.Par(0)->Format[TParAttr::RightIndent] = 6000;
    doc.ResetPagination();
    doc.SetCursorPos(0, 0, -1, TDoc::scRemoveSelection);
    doc.InvalidateSpellState();
    RunBackground();
    ASSERT_EQ(Marks(), TStrings { "0:4 " + word });
    ASSERT_GE(doc.Par(0)->Lines.size(), 3u);
    int32_t from = 0;
    int32_t to = 0;
    ASSERT_TRUE(doc.LaidOutLineSpan(0, 1, from, to));
    // The caret on the word's second line.
    doc.SetCursorPos(0, to + 2, -1, TDoc::scRemoveSelection);
    ASSERT_GE(doc.Caret.Line, 2);
    form.PaintedRanges.clear();
    Type("q");
    // The part on the earlier lines is painted again; its line is checked then, with the
    // word still being typed left alone, so the old mark is gone.
    const auto fromWordStart = [](const TTextRange& range) {
        return range.Start.Paragraph == 0 && range.Start.Offset == 4;
    };
    ASSERT_TRUE(std::ranges::any_of(form.PaintedRanges, fromWordStart));
    SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckShownText,
                                 *std::ranges::find_if(form.PaintedRanges, fromWordStart));
    EXPECT_EQ(Marks(), TStrings {});
}

} // namespace
