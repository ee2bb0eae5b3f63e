/*
 * Tests the document spellcheck through the manager's RunCheck in each of its kinds: shown text,
 * background slices, next misspelling, next word without a spellchecker, and the interactive
 * dialog check. DocumentSpellCheckTest writes documents from runs of text tagged with a language
 * and reads the resulting marks back as strings. InteractiveSpellCheckTest builds on it: it opens
 * RTF text made by Rtf and lets TScriptedDialogs answer the dialog while recording each word it
 * shows. TRecordedMessages records the message boxes and answers yes unless a test says no.
 */
#include "language/DocumentSpellCheck.h"

#include "editing/Operation.h"
#include "editing/SpellcheckTyping.h"
#include "foundation/Options.h"
#include "language/LanguageDialogServices.h"
#include "language/Spellchecker.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "support/RecordedMessages.h"
#include "language/ParagraphSpelling.h"
#include "language/SpellcheckManager.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestSpellcheckers.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Language identifiers used both as the Language character attribute and as RTF \lang values;
// NoLanguage tags text that belongs to no language.
constexpr int32_t English = 1033;
constexpr int32_t French = 1036;
constexpr int32_t NoLanguage = 1024;

// A run of text in one language.
struct TRun
{
    int32_t Language;
    std::string Text;
};

// The program's manager with one English spellchecker of a few words, and the spelling
// options that report doubled words; both put back afterwards.
class DocumentSpellCheckTest : public ::testing::Test
{
protected:
    // The spellchecker accepts only these eleven words, so any other word, such as "szat", "and"
    // or "away", is reported as misspelt.
    void SetUp() override
    {
        // Reports doubled words.
        m_spelling.emplace(m_dir.Path().string() + "/", English,
                           std::vector<std::string> { "the", "cat", "sat", "on", "mat", "a",
                                                      "dog", "ran", "one", "two", "word" },
                           0x1F0);
    }
    // Ending the scope here undoes what SetUp installed while m_dir still exists.
    void TearDown() override { m_spelling.reset(); }

    // Writes the paragraphs into the document's main text, one vector of runs each.
    static void WriteDocument(TDoc& doc, const std::vector<std::vector<TRun>>& paragraphs)
    {
        // Paragraph 0 is the document's existing first paragraph. Each later paragraph is created
        // with the default format and inserted at the index given by the main text's count, and
        // the count is then raised so that the main text includes it.
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            TPar* par = doc.Par(0);
            if (i > 0) {
                par = NewParagraph(&doc);
                par->Format = DefaultParFormat();
                const int32_t index = doc.StoryCounts[siMainText];
                doc.Paragraphs.insert(doc.Paragraphs.begin() + index, par);
                ++doc.StoryCounts[siMainText];
            }
            // The Language attribute is set before each run's text, so one paragraph can switch
            // language partway through; End closes the paragraph.
            TParagraphBuilder builder(*par);
            for (const TRun& run : paragraphs[i])
                builder.Attr(TCharAttr::Language, run.Language).Text(run.Text);
            builder.End();
        }
    }

    // Gives each paragraph a single English run.
    static void WriteEnglish(TDoc& doc, const std::vector<std::string>& paragraphs)
    {
        std::vector<std::vector<TRun>> runs;
        for (const std::string& text : paragraphs)
            runs.push_back({ { English, text } });
        WriteDocument(doc, runs);
    }

    // Marks come back as "paragraph:offset word" strings, for example "0:8 szat"; a word whose
    // language has no spellchecker ends with " (none)".
    static std::vector<std::string> Marks(TDoc& doc) { return CurrentSpellMarks(doc); }

    // Checks only from..to within one paragraph, as shown text; the range test below shows the
    // check widening to whole words.
    static void CheckShown(TDoc& doc, int32_t paragraph, int32_t from, int32_t to)
    {
        TTextRange range;
        MakeRange(paragraph, from, paragraph, to, range);
        SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckShownText, range);
    }

    static void CheckInBackgroundToTheEnd(TDoc& doc)
    {
        // Each call is one slice; a bounded number of them reaches any small document's end.
        for (int i = 0; i < 1000 && !BackgroundSpellCheckDone(doc); ++i)
            SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckBackground, EmptyRange);
        // A failure here returns from this helper only; the calling test carries on with its later
        // expectations.
        ASSERT_TRUE(BackgroundSpellCheckDone(doc));
    }

private:
    // Declared before m_spelling, so it is destroyed after the scope that uses its path.
    TempDir m_dir;
    std::optional<TTestSpellcheckerScope> m_spelling;
};

// One shown-text case: the runs of paragraph 0, the marks expected, and whether the paragraph's
// spelling should flag a language without a spellchecker.
struct TShownCase
{
    const char* Name;
    std::vector<TRun> Runs;
    std::vector<std::string> Expected;
    bool UnsupportedLanguage { false };
};

TEST_F(DocumentSpellCheckTest, ShownTextIsMarked)
{
    const std::vector<TShownCase> cases {
        { "misspelling", { { English, "the cat szat on teh mat" } }, { "0:8 szat", "0:16 teh" } },
        { "doubled word marks the second only", { { English, "the the cat" } }, { "0:4 the" } },
        { "doubled word across case", { { English, "The the cat" } }, { "0:4 the" } },
        { "a misspelt doubled word is marked once per word",
          { { English, "teh teh cat" } },
          { "0:0 teh", "0:4 teh" } },
        { "words apart are no doubled word", { { English, "the cat, the cat" } }, {} },
        { "language without spellchecker",
          { { English, "the cat " }, { French, "chat" } },
          { "0:8 chat (none)" },
          true },
        { "text in no language is left unmarked",
          { { English, "the cat " }, { NoLanguage, "xyzzy" } },
          {},
          true },
    };
    // Each case gets a fresh document and checks all of paragraph 0. Offsets count characters: in
    // "the cat szat on teh mat", "szat" starts at 8 and "teh" at 16. In "the the", only the second
    // word, at 4, is marked.
    for (const TShownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        WriteDocument(doc, { c.Runs });
        CheckShown(doc, 0, 0, doc.Par(0)->Length());
        EXPECT_EQ(Marks(doc), c.Expected);
        // The flag is set both for French, which has no spellchecker, and for text in no language,
        // even though the latter gets no mark.
        EXPECT_EQ(doc.Par(0)->Spelling->HasUnsupportedLanguage != 0, c.UnsupportedLanguage);
        EXPECT_TRUE(ParagraphSpellingValid(*doc.Par(0), 0, doc.Par(0)->Length()));
    }
}

TEST_F(DocumentSpellCheckTest, ARangeInsideAWordChecksTheWholeWord)
{
    TDoc doc;
    WriteEnglish(doc, { "the cat szat on teh mat" });
    // Only the middle of "szat" is asked for.
    CheckShown(doc, 0, 9, 10);
    EXPECT_EQ(Marks(doc), std::vector<std::string> { "0:8 szat" });
    // Offsets 9..10 lie inside "szat" (8..12), so the whole word becomes valid, while "teh" at
    // 16..19 is left unchecked.
    EXPECT_TRUE(ParagraphSpellingValid(*doc.Par(0), 8, 12));
    EXPECT_FALSE(ParagraphSpellingValid(*doc.Par(0), 16, 19));
}

TEST_F(DocumentSpellCheckTest, TheTrackedWordIsNeverMarked)
{
    TDoc doc;
    WriteEnglish(doc, { "the cat szat on teh" });
    // The tracked word covers 16..19, exactly "teh", so only "szat" is reported.
    doc.SpellWordTracked = true;
    doc.TrackedWord.Start.Offset = 16;
    doc.TrackedWord.Length = 3;
    CheckShown(doc, 0, 0, doc.Par(0)->Length());
    EXPECT_EQ(Marks(doc), std::vector<std::string> { "0:8 szat" });
}

TEST_F(DocumentSpellCheckTest, BackgroundSlicesReachTheEndAndMarkEveryParagraph)
{
    TDoc doc;
    WriteEnglish(doc, { "the cat szat on teh mat and the dog ran ran away from a cat",
                        "",
                        "a dgo",
                        "the mat the the mat" });
    // Besides "szat" and "teh", the words "and", "away" and "from" are marked because they are not
    // in the list. The second "ran" at 40 and the second "the" at 3:12 are doubled words. The
    // empty paragraph 1 gives no mark but must still end up valid.
    CheckInBackgroundToTheEnd(doc);
    const std::vector<std::string> expected { "0:8 szat", "0:16 teh", "0:24 and",
                                              "0:40 ran", "0:44 away", "0:49 from",
                                              "2:2 dgo", "3:12 the" };
    EXPECT_EQ(Marks(doc), expected);
    EXPECT_TRUE(doc.SpellMisspellingsFound);
    EXPECT_FALSE(doc.SpellUnsupportedFound);
    for (int32_t p = 0; p < doc.ParCount(); ++p)
        EXPECT_TRUE(ParagraphSpellingValid(*doc.Par(p), 0, doc.Par(p)->Length())) << p;
    // Shown text already checked is not checked again: nothing new is counted.
    CheckShown(doc, 0, 0, doc.Par(0)->Length());
    // A count of zero shows that text the background pass already validated is not checked again.
    EXPECT_EQ(SpellcheckManager().LastCheckCount, 0);
    EXPECT_EQ(Marks(doc), expected);
    // A new generation starts the background check over.
    doc.SpellBackgroundPosition = TTextPosition();
    SpellcheckManager().ResetAll();
    EXPECT_TRUE(Marks(doc).empty());
    CheckInBackgroundToTheEnd(doc);
    EXPECT_EQ(Marks(doc), expected);
}

// Where the caret starts and where one next-misspelling search should leave it.
struct TNextCase
{
    const char* Name;
    int32_t CaretParagraph;
    int32_t CaretOffset;
    int32_t ExpectedParagraph;
    int32_t ExpectedOffset;
};

TEST_F(DocumentSpellCheckTest, NextMisspellingPutsTheCaretAtItsEnd)
{
    // "szat" 0:8..12, "teh" 0:16..19, "dgo" 1:2..5.
    const std::vector<TNextCase> cases {
        { "from the start", 0, 0, 0, 12 },
        { "at the end of a misspelt word", 0, 12, 0, 19 },
        { "inside a misspelt word it goes to that word's end", 0, 9, 0, 12 },
        { "to the next paragraph", 0, 19, 1, 5 },
        { "at the body end it wraps round", 1, 5, 0, 12 },
    };
    // Each case uses a fresh document. In the wrap case, starting at 1:5 (the body end), the
    // search goes back to paragraph 0 and stops at the end of "szat", offset 12.
    for (const TNextCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        WriteEnglish(doc, { "the cat szat on teh mat", "a dgo" });
        doc.Caret.Paragraph = c.CaretParagraph;
        doc.Caret.Offset = c.CaretOffset;
        SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckNextMisspelling, EmptyRange);
        EXPECT_TRUE(SpellcheckManager().LastCheckFound);
        EXPECT_EQ(doc.Caret.Paragraph, c.ExpectedParagraph);
        EXPECT_EQ(doc.Caret.Offset, c.ExpectedOffset);
    }
}

TEST_F(DocumentSpellCheckTest, NextMisspellingInACleanDocumentFindsNothing)
{
    TDoc doc;
    WriteEnglish(doc, { "the cat sat on the mat" });
    // Every word is in the list, so the search fails and the caret stays at offset 4.
    doc.Caret.Offset = 4;
    SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckNextMisspelling, EmptyRange);
    EXPECT_FALSE(SpellcheckManager().LastCheckFound);
    EXPECT_EQ(doc.Caret.Offset, 4);
}

TEST_F(DocumentSpellCheckTest, NextWordWithoutSpellcheckerPutsTheCaretAtItsStart)
{
    TDoc doc;
    // Misspellings are passed over; text in no language has no spellchecker either.
    WriteDocument(doc, { { { English, "teh cat " }, { French, "chat" }, { English, " szat" } },
                         { { NoLanguage, "xyzzy" } } });
    doc.Caret.Offset = 0;
    SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckNextUnsupported, EmptyRange);
    EXPECT_TRUE(SpellcheckManager().LastCheckFound);
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    // The French "chat" begins after "teh cat ", at offset 8. The second search, starting from
    // that word's start, moves past it to "xyzzy" at 1:0.
    EXPECT_EQ(doc.Caret.Offset, 8);
    SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckNextUnsupported, EmptyRange);
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 0);
}

// The spellcheck dialog with answers given by the test; every word shown is kept.
class TScriptedDialogs : public TLanguageDialogServices
{
public:
    // Registers this object as the dialog services for its lifetime and unregisters it on
    // destruction. Copying is deleted so that exactly one object owns that registration.
    TScriptedDialogs() { SetLanguageDialogServices(this); }
    ~TScriptedDialogs() override { SetLanguageDialogServices(nullptr); }
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;

    bool HasSpellcheckDialog() const override { return true; }
    int32_t RunSpellcheckDialog(const TSpellcheckDialogRequest& request,
                                std::u16string& replacement) override
    {
        // Records the word, then lets Answer decide; without an Answer it returns sdLeave.
        Shown.push_back(std::string(request.Word.begin(), request.Word.end()));
        return Answer ? Answer(request, replacement) : sdLeave;
    }
    bool HasChooseLanguageDialog() const override { return true; }
    // Records the caption and returns false, so no language is ever chosen.
    bool ChooseLanguage(int32_t& /*language*/, uint8_t /*flags*/, const std::string& caption,
                        int32_t /*helpTopic*/) override
    {
        ChooserCaptions.push_back(caption);
        return false;
    }

    std::vector<std::string> Shown;
    std::vector<std::string> ChooserCaptions;
    std::function<int32_t(const TSpellcheckDialogRequest&, std::u16string&)> Answer;
};

// What the dialog's Change All does: the pair holds for the rest of the check.
int32_t ChangeAll(const TSpellcheckDialogRequest& request, std::u16string& replacement,
                  const std::u16string& to)
{
    // The replacement is appended to Replacements, and the word is added with index Count() - 1,
    // which points at that replacement; the first pair, "teh" to "the", gets index 0. Both strings
    // are converted with ToAnsi. Returning sdReplace also replaces this occurrence.
    replacement = to;
    TSpellchecker& spellchecker = *request.Spellchecker;
    TSpellcheckLexicon& pairs = *spellchecker.ChangeAllLexicon;
    pairs.Replacements.Add(spellchecker.ToAnsi(to));
    pairs.Words.Add(spellchecker.ToAnsi(request.Word), pairs.Replacements.Count() - 1);
    return sdReplace;
}

// An RTF document: the main text's paragraphs, with a header and a footer when given.
std::string Rtf(const std::vector<std::string>& paragraphs, int32_t language = English,
                const std::string& header = {}, const std::string& footer = {})
{
    // Every part begins "\plain\lang<language> ", for example "\plain\lang1033 ", so the header,
    // footer and all paragraphs share one language. The header and footer groups come before the
    // body paragraphs, and each piece ends with \par.
    const std::string lang = "\\plain\\lang" + std::to_string(language) + " ";
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n";
    if (!header.empty())
        rtf += "{\\header\\pard" + lang + header + "\\par}\n";
    if (!footer.empty())
        rtf += "{\\footer\\pard" + lang + footer + "\\par}\n";
    for (const std::string& text : paragraphs)
        rtf += "\\pard" + lang + text + "\\par\n";
    return rtf + "}";
}

class InteractiveSpellCheckTest : public DocumentSpellCheckTest
{
protected:
    void SetUp() override
    {
        DocumentSpellCheckTest::SetUp();
        // Replacements are typed through TypeSpellcheckReplacement. Questions are answered yes, so
        // the headers and footers or the remainder of the document are checked unless a test sets
        // no.
        SetSpellcheckTyper(TypeSpellcheckReplacement);
        TRecordedMessages::Answer() = mrYes;
    }
    void TearDown() override
    {
        // Undone before the base TearDown, in reverse order of SetUp.
        SetSpellcheckTyper(nullptr);
        DocumentSpellCheckTest::TearDown();
    }

    void Open(const std::string& rtf)
    {
        ASSERT_TRUE(OpenDocumentFromMemory(
                        doc, { reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size() },
                        fmtRtf)
                        .has_value());
        // Header and footer paragraphs can come before the body, so body holds the first body
        // paragraph; BodyText and caret positions are taken relative to it.
        body = doc.GetBodyRange().Start.Paragraph;
    }

    void Run() { SpellcheckManager().RunCheck(doc, TSpellcheckManager::ckInteractive, EmptyRange); }

    std::string BodyText(int32_t paragraph) const { return PlainText(*doc.Par(body + paragraph)); }

    TRecordedMessages messages;
    TScriptedDialogs dialogs;
    TDoc doc { TDocVisibility::WithWindow };
    int32_t body { 0 };
};

const std::string BodyQuestion =
    "Pelorind has finished checking the body of this document. Would you like to spellcheck "
    "its headers and footers now?";
const std::string RemainderQuestion =
    "Pelorind has finished checking the current selection. Would you like to spellcheck the "
    "remainder of this document?";

TEST_F(InteractiveSpellCheckTest, FromTheCaretRoundToItThenHeadersAndFooters)
{
    // The caret starts at "dgo". The check runs to the body's end, wraps round to "szat", and
    // then, after the yes answer, goes on to "hedr" and "fotr". The words "ran", "one" and "two"
    // are known.
    Open(Rtf({ "the cat szat", "a dgo ran" }, English, "hedr one", "fotr two"));
    doc.SetCursorPos(body + 1, 2, -1, TDoc::scRemoveSelection);
    Run();
    const std::vector<std::string> shown { "dgo", "szat", "hedr", "fotr" };
    EXPECT_EQ(dialogs.Shown, shown);
    const std::vector<std::string> texts { BodyQuestion,
                                           "Spellchecking complete.\r0 change(s) made." };
    EXPECT_EQ(TRecordedMessages::Texts(), texts);
    // The caret is back where the check started.
    EXPECT_EQ(doc.Caret.Paragraph, body + 1);
    EXPECT_EQ(doc.Caret.Offset, 2);
}

TEST_F(InteractiveSpellCheckTest, TheRemainderOfASelectionIsOfferedOnce)
{
    Open(Rtf({ "the cat szat", "a dgo ran", "teh mat" }));
    // The selection covers "a dgo". The yes answer to the remainder question then shows "szat"
    // before "teh".
    doc.SetSelection(body + 1, 0, body + 1, 5, 0);
    Run();
    const std::vector<std::string> shown { "dgo", "szat", "teh" };
    EXPECT_EQ(dialogs.Shown, shown);
    const std::vector<std::string> texts { RemainderQuestion,
                                           "Spellchecking complete.\r0 change(s) made." };
    EXPECT_EQ(TRecordedMessages::Texts(), texts);

    // Declined, the check ends with the selection.
    dialogs.Shown.clear();
    TRecordedMessages::Clear();
    TRecordedMessages::Answer() = mrNo;
    doc.SetSelection(body + 1, 0, body + 1, 5, 0);
    Run();
    EXPECT_EQ(dialogs.Shown, std::vector<std::string> { "dgo" });
}

TEST_F(InteractiveSpellCheckTest, ChangeAllChangesUndoInOneStep)
{
    Open(Rtf({ "teh cat teh dog wrod", "teh mat" }));
    doc.SetCursorPos(body, 0, -1, TDoc::scRemoveSelection);
    const int32_t stepsBefore = static_cast<int32_t>(doc.History.size());
    dialogs.Answer = [](const TSpellcheckDialogRequest& request, std::u16string& replacement) {
        if (request.Word == u"teh")
            return ChangeAll(request, replacement, u"the");
        replacement = u"word";
        return static_cast<int32_t>(sdReplace);
    };
    // "teh" occurs three times and "wrod" once, so four changes are made while the dialog is shown
    // only twice.
    Run();
    // The dialog is asked once for each word; Change All does the rest.
    EXPECT_EQ(dialogs.Shown, (std::vector<std::string> { "teh", "wrod" }));
    EXPECT_EQ(BodyText(0), "the cat the dog word");
    EXPECT_EQ(BodyText(1), "the mat");
    EXPECT_EQ(TRecordedMessages::Texts().back(), "Spellchecking complete.\r4 change(s) made.");
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unSpellcheck);
    // The pairs end with the check.
    EXPECT_EQ(SpellcheckManager().FindSpellchecker(English, false)->ChangeAllLexicon->Words.Count(),
              0);
    doc.Undo(true);
    EXPECT_EQ(BodyText(0), "teh cat teh dog wrod");
    EXPECT_EQ(BodyText(1), "teh mat");
    // A single Undo restores both paragraphs and brings the history back to where it stood, so the
    // whole check was recorded as one step.
    EXPECT_EQ(static_cast<int32_t>(doc.UndoPosition + 1), stepsBefore);
}

TEST_F(InteractiveSpellCheckTest, CancelStopsTheCheckAndKeepsTheChanges)
{
    Open(Rtf({ "teh cat wrod dgo" }, English, "hedr"));
    doc.SetCursorPos(body, 0, -1, TDoc::scRemoveSelection);
    dialogs.Answer = [](const TSpellcheckDialogRequest& request, std::u16string& replacement) {
        if (request.Word == u"teh") {
            replacement = u"the";
            return static_cast<int32_t>(sdReplace);
        }
        return static_cast<int32_t>(sdCancel);
    };
    // Cancel comes at "wrod", so "dgo" and the header's "hedr" are never shown, while the earlier
    // replacement of "teh" stays in place.
    Run();
    EXPECT_EQ(dialogs.Shown, (std::vector<std::string> { "teh", "wrod" }));
    EXPECT_EQ(BodyText(0), "the cat wrod dgo");
    // Neither the headers question nor the report.
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(InteractiveSpellCheckTest, TextInNoLanguageAsksForALanguage)
{
    Open(Rtf({ "xyzzy plugh" }, NoLanguage));
    // With no language anywhere, no word reaches the dialog. The check asks for a language
    // instead, and the chooser's false answer ends it.
    Run();
    EXPECT_TRUE(dialogs.Shown.empty());
    const std::vector<std::string> texts {
        "No specific language coding could be found for any fragment of this document.\r"
        "Please specify which language you wish Pelorind to use."
    };
    EXPECT_EQ(TRecordedMessages::Texts(), texts);
    EXPECT_EQ(dialogs.ChooserCaptions, std::vector<std::string> { "Language" });
}

TEST_F(InteractiveSpellCheckTest, SkippedTextInNoLanguageIsReported)
{
    std::string rtf = Rtf({ "the cat" });
    // The last "\par" is the one that ends "the cat", so the untagged "xyzzy" goes into that
    // paragraph.
    rtf.insert(rtf.rfind("\\par"), "{\\lang1024  xyzzy}");
    Open(rtf);
    Run();
    ASSERT_FALSE(TRecordedMessages::Texts().empty());
    // rfind(prefix, 0) == 0 tests that the report begins with prefix, which is followed by the
    // caution about skipped fragments.
    EXPECT_EQ(TRecordedMessages::Texts().back().rfind(
                  "Spellchecking complete.\r0 change(s) made.\r\rCaution! All text fragments", 0),
              0u);
}

TEST_F(InteractiveSpellCheckTest, ADoubledWordIsOfferedAsThePair)
{
    Open(Rtf({ "a dog ran the the mat" }));
    doc.SetCursorPos(body, 0, -1, TDoc::scRemoveSelection);
    std::vector<TSpellcheckDialogRequest> requests;
    dialogs.Answer = [&](const TSpellcheckDialogRequest& request, std::u16string& replacement) {
        requests.push_back(request);
        // Answering with the offered replacement turns "the the" into a single "the".
        replacement = request.Replacement;
        return static_cast<int32_t>(sdReplace);
    };
    Run();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].Doubled);
    EXPECT_EQ(requests[0].Word, u"the the");
    EXPECT_EQ(requests[0].Replacement, u"the");
    EXPECT_EQ(BodyText(0), "a dog ran the mat");
}

TEST_F(InteractiveSpellCheckTest, ALanguageWithoutSpellcheckerIsReportedOncePerCheck)
{
    std::string rtf = Rtf({ "the cat", "a dog" });
    for (int i = 0; i < 2; ++i)
        rtf.insert(rtf.find("\\par", rtf.find("\\pard") + 5), "{\\lang1036  chat}");
    Open(rtf);
    doc.SetCursorPos(body, 0, -1, TDoc::scRemoveSelection);
    Run();
    // Two French words, one warning; the check goes on past them.
    ASSERT_EQ(TRecordedMessages::Texts().size(), 2u);
    // Again a starts-with test; the language's name follows the prefix.
    EXPECT_EQ(TRecordedMessages::Texts()[0].rfind("No spellchecker is installed for language ", 0),
              0u);
    EXPECT_EQ(TRecordedMessages::Texts()[1], "Spellchecking complete.\r0 change(s) made.");
}

} // namespace
