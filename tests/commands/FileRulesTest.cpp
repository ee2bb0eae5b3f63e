/*
 * Checks, through the RuleTest fixture's Ask, whether a command id comes back enabled or disabled
 * and with which reason. Each test first shapes some state: the active document, the document
 * dispatcher, the main window, the options or the thesaurus provider. It then asks about one or
 * more ids. The options, the dispatcher and the provider registration outlive a single test, so
 * several tests put back what they changed. TCase and ExpectAll check a list of ids in one pass.
 * TSpellingDocForm stands in for a document window so the misspelt-word rule can be watched from
 * inside.
 */
#include "RuleFixture.h"
#include "commands/CommandManager.h"
#include "documents/DocDispatcher.h"
#include "documents/DuvaveZidu.h"
#include "foundation/Options.h"
#include "language/MythesThesaurus.h"
#include "layout/ViewFixture.h"
#include "model/Doc.h"
#include "model/Formats.h"
#include "model/RangeText.h"
#include "support/ParagraphBuilder.h"
#include "support/TempDir.h"
#include "support/TestData.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One command id and the answer the rule table must give for it, reason included.
struct TCase
{
    int32_t Id;
    TAnswer Expected;
};

class FileRulesTest : public RuleTest
{
protected:
    // EXPECT_EQ keeps going after a mismatch, so every case is checked; the streamed id names the
    // failing command.
    void ExpectAll(const std::vector<TCase>& cases)
    {
        for (const TCase& c : cases)
            EXPECT_EQ(Ask(c.Id), c.Expected) << "command " << c.Id;
    }
};

TEST_F(FileRulesTest, WithoutADocumentOnlyTheDocumentFreeCommandsRun)
{
    // No document is active here. Most ids that need one report drNoDocument, but some answer
    // drNoReason instead, so the list pins down the exact reason of each id and not just that it
    // is off.
    ExpectAll({
        { 100, Enabled },
        { 105, Enabled },
        { 123, Enabled },
        { 646, Enabled },
        { 1099, Enabled },
        { 1312, Enabled },
        { 706, Enabled },
        { 101, Disabled(drNoDocument) },
        { 180, Disabled(drNoDocument) },
        { 816, Disabled(drNoDocument) },
        { 1260, Disabled(drNoDocument) },
        { 1313, Disabled(drNoReason) }, // no document project is open
        { 1400, Disabled(drNoDocument) },
        { 1401, Disabled(drNoReason) },
        { 2999, Disabled(drNoDocument) },
        { 810, Disabled(drNoReason) },
        { 811, Disabled(drNoReason) },
    });
}

TEST_F(FileRulesTest, SaveAllRecordsItsReasonFirstAndLooksAtEveryOpenDocument)
{
    // With no open documents at all the answer already carries drNoneNeedSaving, so the reason is
    // settled before any document is looked at.
    EXPECT_EQ(Ask(220), Disabled(drNoneNeedSaving));
    TDocDispatcher& dispatcher = GetDocDispatcher();
    // The documents go straight into the dispatcher and none is made active, so only the
    // dispatcher's list can enable command 220.
    dispatcher.Documents.push_back(std::make_unique<TDoc>());
    dispatcher.Documents.push_back(std::make_unique<TDoc>());
    EXPECT_EQ(Ask(220), Disabled(drNoneNeedSaving));
    // Not the active document: any open one counts.
    dispatcher.Documents.back()->Modified = 1;
    EXPECT_EQ(Ask(220), Enabled);
    // The dispatcher is shared between tests, so its list is emptied again.
    dispatcher.Documents.clear();
}

TEST_F(FileRulesTest, SaveNeedsAChangedDocument)
{
    TDoc doc;
    SetActiveDoc(&doc);
    // A freshly made document has Modified at zero, which gives drNoSavingNeeded rather than
    // drNoDocument.
    EXPECT_EQ(Ask(180), Disabled(drNoSavingNeeded));
    doc.Modified = 1;
    EXPECT_EQ(Ask(180), Enabled);
}

TEST_F(FileRulesTest, TheMainWindowAndTheMouseToolDecide)
{
    EXPECT_EQ(Ask(360), Enabled);
    mainForm.Enabled = false; // a modal dialog runs
    EXPECT_EQ(Ask(360), Disabled(drNoReason));
    // With the format brush as mouse tool, command 706 answers drFormatBrushOn, although it is
    // enabled when no document is open.
    mainForm.Tool = mtFormatBrush;
    EXPECT_EQ(Ask(706), Disabled(drFormatBrushOn));
}

TEST_F(FileRulesTest, SpellcheckAsYouTypeFollowsItsOption)
{
    TSpellCheckOptions& options = GetOptions().SpellCheck;
    // Flags2 lives in the shared options, so its value is kept and written back at the end. Only
    // the as-you-type bit is flipped; the other bits stay as saved.
    const uint16_t saved = options.Flags2;
    options.Flags2 = static_cast<uint16_t>(saved | TSpellCheckOptions::scCheckAsYouType);
    EXPECT_EQ(Ask(828), Enabled);
    options.Flags2 = static_cast<uint16_t>(saved & ~TSpellCheckOptions::scCheckAsYouType);
    EXPECT_EQ(Ask(828), Disabled(drNoReason));
    options.Flags2 = saved;
}

TEST_F(FileRulesTest, DocumentStateDecidesWithItsReason)
{
    struct TStateCase
    {
        const char* Name;
        int32_t Id;
        // A plain function pointer, so every Prepare lambda below must capture nothing.
        void (*Prepare)(TDoc&);
        TAnswer Expected;
    };
    // Puts "word" in the first paragraph and selects its four characters, 0:0-0:4.
    const auto select = [](TDoc& doc) {
        TParagraphBuilder(*doc.Par(0)).Text("word").End();
        SetRanges(*doc.Selection, "0:0-0:4");
    };
    const std::vector<TStateCase> cases {
        { "preview", 845, [](TDoc& doc) { doc.PrintPreview = 1; }, Disabled(drPrintPreview) },
        { "no preview", 845, [](TDoc&) {}, Enabled },
        { "language without selection", 864, [](TDoc&) {}, Disabled(drNothingSelected) },
        { "mixed languages", 864,
          [](TDoc& doc) {
              TParagraphBuilder(*doc.Par(0)).Text("word").End();
              SetRanges(*doc.Selection, "0:0-0:4");
              // NotSet as the language of the current character format stands for a selection
              // spanning several languages.
              doc.CurrentCharFormat[TCharAttr::Language] = NotSet;
          },
          Disabled(drMixedLanguages) },
        { "one language", 864, select, Enabled },
        // Without a thesaurus provider, whatever the language.
        { "thesaurus, German", 880,
          [](TDoc& doc) { doc.CurrentCharFormat[TCharAttr::Language] = 0x407; },
          Disabled(drNoThesaurus) },
        { "thesaurus, mixed", 880,
          [](TDoc& doc) { doc.CurrentCharFormat[TCharAttr::Language] = NotSet; },
          Disabled(drNoThesaurus) },
        { "thesaurus, British English", 880,
          [](TDoc& doc) { doc.CurrentCharFormat[TCharAttr::Language] = 0x809; },
          Disabled(drNoThesaurus) },
        { "project of the Duvave Zidu", 1260,
          [](TDoc& doc) { doc.SetFlag(dfIsDuvaveZidu, true); }, Disabled(drIsDuvaveZidu) },
        { "project of a new document", 1260,
          [](TDoc& doc) { doc.SetFlag(dfUntitled, true); }, Disabled(drNeverSaved) },
        { "project of a saved document", 1260, [](TDoc&) {}, Enabled },
        { "no writing time", 1400, [](TDoc&) {}, Disabled(drNoReason) },
        { "caret word spelt right", 816, [](TDoc&) {}, Disabled(drNoMisspeltWord) },
        { "selection without a window", 816, select, Disabled(drNoMisspeltWord) },
        { "any other command", 2999, [](TDoc&) {}, Enabled },
    };
    for (const TStateCase& c : cases) {
        // A fresh document for each case keeps one case's flags and selection out of the next. It
        // is unset as active before it leaves scope at the end of the loop body.
        TDoc doc;
        c.Prepare(doc);
        SetActiveDoc(&doc);
        EXPECT_EQ(Ask(c.Id), c.Expected) << c.Name;
        SetActiveDoc(nullptr);
    }
}

// A window whose spelling test finds the selected word misspelt and notes whether the
// view was kept from scrolling meanwhile.
class TSpellingDocForm : public TFakeDocForm
{
public:
    // The fake base window gets a size of 200 by 100.
    explicit TSpellingDocForm(TDoc& doc) : TFakeDocForm(doc, 200, 100), m_doc(doc) {}
    bool SelectMisspeltWordAtCaret() override
    {
        // Records whether dfNoCaretScroll was set while the check ran. The test then sees the flag
        // cleared again once the rule has answered.
        ViewKept = m_doc.Flag(dfNoCaretScroll);
        return true;
    }
    bool ViewKept { false };

private:
    TDoc& m_doc;
};

TEST_F(FileRulesTest, ThesaurusRunsForTheLanguagesWithAThesaurus)
{
    TDoc doc;
    SetActiveDoc(&doc);
    // The provider reads thesaurus files from the test data folder, so the cases below depend on
    // which languages have files there and which of those can be read.
    TMythesThesaurusProvider provider(TestDataFolder() + "/language/thesaurus/");
    SetThesaurusProvider(&provider);
    const struct
    {
        int32_t Language;
        TAnswer Expected;
    } cases[] = {
        { 0x409, Enabled },
        { 0x809, Enabled },  // British English: the American thesaurus
        { 0x807, Enabled },  // Swiss German: the German one
        { NotSet, Enabled }, // several languages: English
        { 0xC0A, Disabled(drNoThesaurusForLanguage) }, // Spanish: none installed
        { 0x40C, Disabled(drNoThesaurusForLanguage) }, // French: its thesaurus cannot be read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        // The language of the current format drives the lookup, and SCOPED_TRACE tags any failure
        // with the language being tried.
        doc.CurrentCharFormat[TCharAttr::Language] = c.Language;
        EXPECT_EQ(Ask(880), c.Expected);
    }

    // A provider over an empty temporary folder has no thesaurus at all. The answer for 0x409,
    // enabled above, turns into drNoThesaurus rather than drNoThesaurusForLanguage.
    TempDir empty;
    TMythesThesaurusProvider none(empty.Path().string() + "/");
    SetThesaurusProvider(&none);
    doc.CurrentCharFormat[TCharAttr::Language] = 0x409;
    EXPECT_EQ(Ask(880), Disabled(drNoThesaurus));
    // The provider is registered globally but is a local object, so the registration is cleared
    // before the object is destroyed.
    SetThesaurusProvider(nullptr);
}

TEST_F(FileRulesTest, WithASelectionTheWindowTestsTheWordWithoutScrolling)
{
    TDoc doc;
    // The word is misspelt on purpose, and the selection covers all four of its characters.
    TParagraphBuilder(*doc.Par(0)).Text("wrod").End();
    SetRanges(*doc.Selection, "0:0-0:4");
    TSpellingDocForm window(doc);
    // Without a window, command 816 stays disabled even with a selection (see
    // DocumentStateDecidesWithItsReason). Attaching the fake lets the window's own check decide.
    doc.DocForm = &window;
    SetActiveDoc(&doc);
    EXPECT_EQ(Ask(816), Enabled);
    EXPECT_TRUE(window.ViewKept);
    // The no-scroll flag is held only while the window checks the word.
    EXPECT_FALSE(doc.Flag(dfNoCaretScroll));
    // The window is local, so the document's pointer to it is cleared before the window goes out
    // of scope.
    doc.DocForm = nullptr;
}

TEST_F(FileRulesTest, WritingStatisticsRunWhileRememberedTimesExist)
{
    std::vector<TWritingDataEntry>& data = GetOptions().WritingData;
    data.push_back({ "/home/user/a.vzd", { 60, 100, 1 } });
    // One remembered entry is enough to enable command 1401, which answers drNoReason with no
    // entries.
    EXPECT_EQ(Ask(1401), Enabled);
    // WritingData is part of the shared options, so the list is emptied again.
    data.clear();
}

} // namespace
