/*
 * Exercises the Font command executor through a real TCommandManager. It covers toggles, size,
 * spacing and scale steps, colours, copying and pasting font formats, the format brush, and the
 * font and language dialogs. Fakes stand in for the main window, the font, scale and language
 * dialogs, the Find and Replace panels and the View executor; each records what it was asked or
 * returns a scripted answer. The fixture loads two paragraphs, registers the executor and empties
 * the global font-format clipboard. Its destructor restores the internal options, unregisters the
 * services and empties the clipboard again. Format prepares attributes without leaving undo steps,
 * so CanUndo and LastStep see only the command under test.
 */
#include "commands/CommandExecutors.h"
#include "commands/CommandManager.h"
#include "commands/FontCommands.h"
#include "commands/FormattingDialogServices.h"
#include "commands/PanelServices.h"
#include "documents/DocDispatcher.h"
#include "editing/EditingTestSupport.h"
#include "foundation/Options.h"
#include "language/LanguageDialogServices.h"
#include "model/Field.h"
#include "model/FormatDescriptions.h"
#include "model/LangManager.h"
#include "model/MainFormServices.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/UndoNames.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A main window whose mouse tool the test sets.
class TBrushMainForm : public TRecordingMainForm
{
public:
    // Reports Tool, so a test switches the format brush on by assignment.
    uint8_t MouseTool() const override { return Tool; }
    // Keeps the id of the control asked for, so a test can see which band value control a command
    // opened.
    void OpenBandValueControl(int32_t varCommandId) override { OpenedControl = varCommandId; }
    uint8_t Tool { mtNormal };
    int32_t OpenedControl { 0 };
};

// A font dialog that records how it was opened and answers with a scripted edit.
class TFakeFontDialog : public TFormattingDialogServices
{
public:
    bool HasFontFormatDialog() const override { return true; }
    // Counts calls and keeps the flags, the help topic and a copy of the format it was given. If
    // accepted, it adds italic and language 1031 to the caller's format.
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic) override
    {
        ++Shown;
        Flags = flags;
        HelpTopic = helpTopic;
        Seen = format;
        // A refused dialog returns before touching format, so the caller's copy stays as it was.
        if (!Accept)
            return false;
        format[TCharAttr::Italic] = 1;
        format[TCharAttr::Language] = 1031;
        return true;
    }

    bool Accept { true };
    int32_t Shown { 0 };
    // Starts at 255, so a later check for 0, 1 or 9 shows the value really came from a call.
    uint8_t Flags { 255 };
    int32_t HelpTopic { 0 };
    TCharFormat Seen {};
};

// A font-scale dialog that answers with its percentage; 0 cancels.
class TFakeScaleDialog : public TFormattingDialogServices
{
public:
    bool HasFontScaleDialog() const override { return true; }
    bool AskFontScale(int32_t& percent) override
    {
        // A Percent of 0 stands for a cancelled dialog and leaves percent unchanged.
        if (Percent == 0)
            return false;
        percent = Percent;
        return true;
    }
    int32_t Percent { 0 };
};

// Leaving the edited header or footer (7200), as the View commands do it; records what
// the document held when it ran.
class THeaderFooterExit : public TCommandExecutor
{
public:
    explicit THeaderFooterExit(TDoc& doc) : m_doc(doc) {}
    bool Handles(int32_t commandId) const override { return commandId == 7200; }
    void Execute(TCommandManager&, int32_t) override
    {
        ++Runs;
        // The history size at the moment of the exit. The test expects 0, proving no undo step was
        // recorded before the header was left.
        StepsBefore = m_doc.History.size();
        m_doc.EditedHeaderFooter = nullptr;
    }
    int32_t Runs { 0 };
    size_t StepsBefore { 0 };

private:
    TDoc& m_doc;
};

class TFakeLanguageDialogs : public TLanguageDialogServices
{
public:
    bool HasChooseLanguageDialog() const override { return true; }
    bool ChooseLanguage(int32_t& language, uint8_t, const std::string& caption,
                        int32_t) override
    {
        // The offered language and the caption are kept even when the dialog is cancelled, which
        // happens when Chosen is 0.
        Offered = language;
        Caption = caption;
        if (Chosen == 0)
            return false;
        language = Chosen;
        return true;
    }
    int32_t Chosen { 0 };
    int32_t Offered { 0 };
    std::string Caption;
};

// The Find and Replace window's two formats.
class TFindReplacePanels : public TPanelServices
{
public:
    TCharFormat* FindReplaceCharFormat(bool replace) override
    {
        // Hands out pointers into this object, so the panels must outlive any command that edits
        // the formats.
        return replace ? &Replace : &Find;
    }
    void ArrangeFindReplaceControls() override { ++Arranged; }
    // Both formats start with every attribute unset, so a test sees exactly what a command wrote.
    TCharFormat Find { UnsetCharFormat() };
    TCharFormat Replace { UnsetCharFormat() };
    int32_t Arranged { 0 };
};

// The Font executor registered with a real command manager, on a shown document with the
// texts "one two three" and "four".
class FontCommandsTest : public EditingTest
{
protected:
    FontCommandsTest()
    {
        Paragraphs({ "one two three", "four" });
        SetActiveDoc(&doc);
        manager.SetExecutor(TCommandRange::Font, &executor);
        // The copied font format is global and would carry over from an earlier test, so it is
        // emptied first.
        FontFormatClipboard() = {};
    }
    ~FontCommandsTest() override
    {
        // The colour tests write HighlightColor and FontColor into the shared internal options;
        // the copy taken when the fixture was built puts them back.
        GetOptions().Internal = m_savedInternal;
        SetFormattingDialogServices(nullptr);
        SetLanguageDialogServices(nullptr);
        SetPanelServices(nullptr);
        SetActiveDoc(nullptr);
        FontFormatClipboard() = {};
    }

    // Gives the characters the attribute without leaving an undo step behind.
    void Format(int32_t paragraph, int32_t from, int32_t to, TCharAttr attr, int32_t value)
    {
        Select(paragraph, from, paragraph, to);
        // Every other attribute of change is unset, so the request alters only the one attribute.
        TCharFormat change = UnsetCharFormat();
        change[attr] = value;
        doc.Perform(TFormatFontRequest { .Fragment = doc.Selection.get(), .Format = change });
        // Dropping the step leaves the history empty, so a test's later CanUndo reflects only the
        // command it runs.
        doc.FreeHistory();
        // The caret goes back to 0:0, so no selection is left for the test to inherit.
        PlaceCaret(0, 0);
    }

    // The attribute the characters share, NotSet when they differ.
    int32_t Common(int32_t paragraph, int32_t from, int32_t to, TCharAttr attr)
    {
        TCharFormat format;
        // Fills format with what the range shares, NotSet where its characters differ.
        doc.GetCommonCharFormat(Range(paragraph, from, paragraph, to), format);
        return format[attr];
    }

    void Run(int32_t id) { manager.ExecuteCommand(id); }

    TBrushMainForm form;
    TFontCommands executor;
    TCommandManager manager;

private:
    // Taken when the fixture is built, before any test touches the options.
    const TInternalOptions m_savedInternal { GetOptions().Internal };
};

TEST_F(FontCommandsTest, TogglesSwitchTheAttributeAndItsOppositesInOneStep)
{
    struct Case
    {
        const char* Name;
        TCharAttr Attr;  // the text's attribute before
        int32_t Before;  // on "one " alone, so that the selection "one two" is mixed
        bool WholeSelection; // the attribute covers the whole selection instead
        int32_t Command;
        TCharAttr Checked;
        int32_t After;
        TCharAttr Opposite;
        int32_t OppositeAfter;
    };
    // With WholeSelection false the attribute covers only "one ", so "one two" is mixed and the
    // command turns the attribute on throughout. With it true the selection already has the
    // attribute, and the command takes it off or, for another kind of underline, replaces it; 1
    // becomes 3 under 12162.
    const Case cases[] = {
        { "bold on partly bold", TCharAttr::Bold, 1, false, 12120, TCharAttr::Bold, 1,
          TCharAttr::Bold, 1 },
        { "bold on bold", TCharAttr::Bold, 1, true, 12120, TCharAttr::Bold, 0,
          TCharAttr::Bold, 0 },
        { "double underline on double", TCharAttr::Underline, 3, true, 12162,
          TCharAttr::Underline, 0, TCharAttr::Underline, 0 },
        { "double underline on single", TCharAttr::Underline, 1, true, 12162,
          TCharAttr::Underline, 3, TCharAttr::Underline, 3 },
        { "wave underline on mixed", TCharAttr::Underline, 3, false, 12166,
          TCharAttr::Underline, 11, TCharAttr::Underline, 11 },
        { "all caps on small caps", TCharAttr::SmallCaps, 1, true, 12215,
          TCharAttr::AllCaps, 1, TCharAttr::SmallCaps, 0 },
        { "small caps on all caps", TCharAttr::AllCaps, 1, true, 12210,
          TCharAttr::SmallCaps, 1, TCharAttr::AllCaps, 0 },
        { "strikeout on double strikeout", TCharAttr::DoubleStrike, 1, true, 12170,
          TCharAttr::Strike, 1, TCharAttr::DoubleStrike, 0 },
        { "shadow on emboss", TCharAttr::Emboss, 1, true, 12285, TCharAttr::Shadow, 1,
          TCharAttr::Emboss, 0 },
    };
    for (const Case& c : cases) {
        Paragraphs({ "one two three", "four" });
        // The attribute ends at offset 7 or 4, but the selection is always the first seven
        // characters, "one two".
        Format(0, 0, c.WholeSelection ? 7 : 4, c.Attr, c.Before);
        Select(0, 0, 0, 7);
        Run(c.Command);
        EXPECT_EQ(Common(0, 0, 7, c.Checked), c.After) << c.Name;
        EXPECT_EQ(Common(0, 0, 7, c.Opposite), c.OppositeAfter) << c.Name;
        // "three", at 8-13, must stay without the attribute, so the change is limited to the
        // selection.
        EXPECT_EQ(Common(0, 8, 13, c.Checked), 0) << c.Name << ": outside the selection";
        ASSERT_TRUE(doc.CanUndo()) << c.Name;
        EXPECT_EQ(doc.LastStep()->UndoName, unFontFormat) << c.Name;
        // The toggle and its opposite are one step.
        doc.Undo(true);
        // After one Undo the history is empty and the prepared value is back.
        EXPECT_FALSE(doc.CanUndo()) << c.Name;
        EXPECT_EQ(Common(0, 0, c.WholeSelection ? 7 : 4, c.Attr), c.Before) << c.Name;
    }
}

TEST_F(FontCommandsTest, SuperscriptOverSubscriptAndBackToNormal)
{
    // VertPosition 2 is the subscript of the test name, and 12180 on it gives 1 and then 0.
    Format(0, 0, 3, TCharAttr::VertPosition, 2);
    Select(0, 0, 0, 3);
    Run(12180);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::VertPosition), 1);
    Run(12180);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::VertPosition), 0);
    // A selection of subscript and normal text becomes subscript throughout.
    Format(0, 0, 3, TCharAttr::VertPosition, 2);
    Select(0, 0, 0, 7);
    Run(12200);
    // On a mixed selection, 12200 makes all of "one two" take VertPosition 2.
    EXPECT_EQ(Common(0, 0, 7, TCharAttr::VertPosition), 2);
}

TEST_F(FontCommandsTest, FormatBrushCyclesItsOwnFormatAndLeavesTheDocument)
{
    form.Tool = mtFormatBrush;
    Select(0, 0, 0, 3);
    const TFontFormatClipboard& brush = FontFormatClipboard();
    // Under the brush, 12120 cycles the brush's bold entry through 1, 0, unset and 1 again instead
    // of touching the document. The fixture emptied the clipboard, so the cycle starts from unset.
    const int32_t cycle[] = { 1, 0, NotSet, 1 };
    for (const int32_t expected : cycle) {
        Run(12120);
        EXPECT_TRUE(brush.Present);
        EXPECT_EQ(brush.Format[TCharAttr::Bold], expected);
    }
    // Only bold was touched: the brush carried nothing else.
    EXPECT_EQ(brush.Format[TCharAttr::Italic], NotSet);
    // Superscript in the brush: unset -> 1 -> 0 -> unset.
    const int32_t positions[] = { 1, 0, NotSet };
    for (const int32_t expected : positions) {
        Run(12180);
        EXPECT_EQ(brush.Format[TCharAttr::VertPosition], expected);
    }
    // Neither the undo history nor the text changed while the brush was active.
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Bold), 0);
}

TEST_F(FontCommandsTest, ColourToolsTwiceOnTheSameColourTakeItOff)
{
    struct Case
    {
        int32_t Command;
        // Points at the options member holding the colour the command applies.
        int32_t TInternalOptions::*Option;
        TCharAttr Attr;
        bool KeepsSelection;
    };
    const Case cases[] = {
        { 12500, &TInternalOptions::HighlightColor, TCharAttr::Highlight, false },
        { 12520, &TInternalOptions::FontColor, TCharAttr::Color, true },
    };
    for (const Case& c : cases) {
        // Written into the shared options, which the fixture destructor restores.
        GetOptions().Internal.*c.Option = 0xFF00;
        Select(0, 4, 0, 7);
        Run(c.Command);
        EXPECT_EQ(Common(0, 4, 7, c.Attr), 0xFF00) << c.Command;
        // Highlighting drops the selection while font colour keeps it, in both passes.
        EXPECT_EQ(doc.HasSelection(), c.KeepsSelection) << c.Command;

        Select(0, 4, 0, 7);
        Run(c.Command);
        // Applying the same colour a second time resets the attribute to ColorAuto.
        EXPECT_EQ(Common(0, 4, 7, c.Attr), ColorAuto) << c.Command;
        EXPECT_EQ(doc.HasSelection(), c.KeepsSelection) << c.Command;
    }
}

TEST_F(FontCommandsTest, CopiedFontFormatPastesOntoOtherText)
{
    Format(0, 0, 3, TCharAttr::Bold, 1);
    Format(0, 0, 3, TCharAttr::Underline, 4);
    Select(0, 0, 0, 3);
    // Copying only fills the clipboard; it leaves no undo step.
    Run(12020);
    const TFontFormatClipboard& copied = FontFormatClipboard();
    ASSERT_TRUE(copied.Present);
    EXPECT_FALSE(doc.CanUndo());

    Select(1, 0, 1, 4);
    // Pasting onto "four" applies both copied attributes as one change: the single Undo below
    // clears both.
    Run(12040);
    EXPECT_EQ(Common(1, 0, 4, TCharAttr::Bold), 1);
    EXPECT_EQ(Common(1, 0, 4, TCharAttr::Underline), 4);
    doc.Undo(true);
    EXPECT_EQ(Common(1, 0, 4, TCharAttr::Bold), 0);
    EXPECT_EQ(Common(1, 0, 4, TCharAttr::Underline), 0);
}

TEST_F(FontCommandsTest, DialogCommandsAreDisabledUntilTheirDialogsExist)
{
    Select(0, 0, 0, 3);
    // No dialog services are registered yet, so the dialog commands report disabled while the
    // direct formatting commands are enabled.
    for (const int32_t id : { 12000, 12001, 12002, 12300, 12440, 12441, 12442, 12445 })
        EXPECT_FALSE(manager.IsCommandEnabled(id)) << id;
    for (const int32_t id : { 12120, 12162, 12500, 12520, 12600, 12060, 12150 })
        EXPECT_TRUE(manager.IsCommandEnabled(id)) << id;
    // Outside the commands of the range nothing is handled.
    EXPECT_FALSE(executor.Handles(12100));
    // 12100 and 14999 lie outside what the executor claims, so Handles rejects them.
    EXPECT_FALSE(executor.Handles(14999));
}

TEST_F(FontCommandsTest, FontDialogAppliesItsEditButNeverTheLanguage)
{
    TFakeFontDialog dialog;
    SetFormattingDialogServices(&dialog);
    Format(0, 0, 3, TCharAttr::Bold, 1);
    Select(0, 0, 0, 3);
    // Read before the dialog runs, so the later comparison shows the dialog's language 1031 was
    // dropped.
    const int32_t language = Common(0, 0, 3, TCharAttr::Language);

    dialog.Accept = false;
    Run(12000);
    EXPECT_EQ(dialog.Shown, 1);
    EXPECT_FALSE(doc.CanUndo()) << "a cancelled dialog changes nothing";

    dialog.Accept = true;
    Run(12000);
    // In the document case the dialog gets flags 0 and help topic 9000; under the brush, below, it
    // gets 1 and 9100.
    EXPECT_EQ(dialog.Flags, 0);
    EXPECT_EQ(dialog.HelpTopic, 9000);
    EXPECT_EQ(dialog.Seen[TCharAttr::Bold], 1) << "the dialog starts from the selection";
    // The format handed to the dialog has its language unset, whatever language the selection has.
    EXPECT_EQ(dialog.Seen[TCharAttr::Language], NotSet);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Italic), 1);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Bold), 1);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Language), language);
    EXPECT_EQ(doc.LastStep()->UndoName, unFontFormat);

    // Under the brush the dialog edits the brush's format alone.
    doc.FreeHistory();
    form.Tool = mtFormatBrush;
    Run(12000);
    EXPECT_EQ(dialog.Flags, 1);
    EXPECT_EQ(dialog.HelpTopic, 9100);
    EXPECT_EQ(FontFormatClipboard().Format[TCharAttr::Italic], 1);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(FontCommandsTest, FindAndReplaceFormatsKeepTheirLanguageThroughTheFontDialog)
{
    TFakeFontDialog dialog;
    TFindReplacePanels panels;
    TFakeLanguageDialogs languages;
    SetFormattingDialogServices(&dialog);
    SetPanelServices(&panels);
    SetLanguageDialogServices(&languages);
    // The Find format already holds language 1033, which must survive the dialog's attempt to
    // write 1031.
    panels.Find[TCharAttr::Language] = 1033;

    Run(12001);
    // Flags 9 for the Find format here, flags 1 for the Replace format below.
    EXPECT_EQ(dialog.Flags, 9);
    EXPECT_EQ(panels.Find[TCharAttr::Italic], 1);
    EXPECT_EQ(panels.Find[TCharAttr::Language], 1033);
    Run(12002);
    EXPECT_EQ(dialog.Flags, 1);
    // The Replace format keeps its unset language as well.
    EXPECT_EQ(panels.Replace[TCharAttr::Language], NotSet);

    languages.Chosen = 1036;
    // 12442 sets the Replace format's language through the language dialog, under the caption
    // "Language".
    Run(12442);
    EXPECT_EQ(panels.Replace[TCharAttr::Language], 1036);
    EXPECT_EQ(languages.Caption, "Language");
    // Each of the three commands arranged the panel controls once.
    EXPECT_EQ(panels.Arranged, 3);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(FontCommandsTest, LanguageChangesTheSelectionUnderItsOwnUndoName)
{
    TFakeLanguageDialogs languages;
    SetLanguageDialogServices(&languages);
    Select(0, 0, 0, 3);
    const int32_t current = Common(0, 0, 3, TCharAttr::Language);

    // The language the selection has already makes no step.
    languages.Chosen = current;
    // The dialog is first answered with the language the selection already has.
    Run(12440);
    EXPECT_EQ(languages.Offered, current);
    EXPECT_FALSE(doc.CanUndo());

    // Picks a language the selection cannot already have, whichever of the two it started with.
    languages.Chosen = current == 1031 ? 1036 : 1031;
    Run(12440);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Language), languages.Chosen);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unChangeLanguage);
    // The next step keeps its own name.
    Select(0, 0, 0, 3);
    // A plain bold toggle afterwards must record unFontFormat again, so the language's undo name
    // does not stick to later steps.
    Run(12120);
    EXPECT_EQ(doc.LastStep()->UndoName, unFontFormat);
}

TEST_F(FontCommandsTest, ClearingTheLanguageHistoryChangesNoText)
{
    TLangManager& languages = GetLangManager();
    // The language history is global, so a copy is kept to add its entries back afterwards.
    const std::vector<int32_t> saved = languages.History();
    languages.AddToHistory(1031);
    Select(0, 0, 0, 3);
    Run(12600);
    EXPECT_TRUE(languages.History().empty());
    EXPECT_FALSE(doc.CanUndo());
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        languages.AddToHistory(*it);
}

TEST_F(FontCommandsTest, OpenListBoxCommandsOpenTheBandsValueControls)
{
    Run(12060);
    // Each listbox command asks the main window for its own band value control, recorded through
    // OpenBandValueControl.
    EXPECT_EQ(form.OpenedControl, 212100);
    Run(12080);
    EXPECT_EQ(form.OpenedControl, 212200);
}

} // namespace

namespace {

TEST_F(FontCommandsTest, SizeStepsAndResetToTheStyleChangeTheSelection)
{
    const std::vector<int32_t> savedSizes = GetOptions().General.FontSizes;
    // With sizes 16, 20, 24 and 28, stepping up from 20 gives the next entry, 24. Stepping one
    // point down then gives 22.
    GetOptions().General.FontSizes = { 16, 20, 24, 28 };
    Format(0, 0, 3, TCharAttr::Size, 20);
    Format(0, 0, 3, TCharAttr::Bold, 1);
    Select(0, 0, 0, 3);
    ASSERT_TRUE(manager.IsCommandEnabled(12280));
    Run(12280); // the next predefined size
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Size), 24);
    Run(12220); // one point smaller
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Size), 22);
    // "two", at 4-7, was never formatted and keeps the default size.
    EXPECT_EQ(Common(0, 4, 7, TCharAttr::Size), DefaultCharFormat()[TCharAttr::Size]);

    ASSERT_TRUE(manager.IsCommandEnabled(12320));
    // A Normal style is added when the document has none, so command 12320 has a style to reset
    // to.
    if (doc.Styles->Count() == 0) {
        auto normal = std::make_unique<TStyle>(doc.Styles.get());
        normal->Name = normal->DisplayName = "Normal";
        doc.Styles->Add(std::move(normal));
    }
    Run(12320);
    EXPECT_EQ(doc.LastStep()->UndoName, unFontFormat);
    // The reset clears both bold and the size in one step. Undo brings back 1 and 22.
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Bold), 0);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Size), DefaultCharFormat()[TCharAttr::Size]);
    doc.Undo(true);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Bold), 1);
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Size), 22);
    // The shared size list is written back.
    GetOptions().General.FontSizes = savedSizes;
}

} // namespace

namespace {

TEST_F(FontCommandsTest, SpacingOffsetAndScaleStepTheSelectionInOneFontStep)
{
    TFakeScaleDialog scale;
    SetFormattingDialogServices(&scale);
    // 150 percent of size 20 gives the 30 expected for 12300.
    scale.Percent = 150;
    struct Case
    {
        int32_t Command;
        TCharAttr Attr;
        int32_t After; // from size 20, spacing 0 and offset 0
    };
    // From 0, spacing steps by 2 either way and the offset by 1.
    const Case cases[] = {
        { 12340, TCharAttr::CharSpacing, -2 }, { 12360, TCharAttr::CharSpacing, 2 },
        { 12380, TCharAttr::VertOffset, 1 },   { 12400, TCharAttr::VertOffset, -1 },
        { 12300, TCharAttr::Size, 30 },
    };
    for (const Case& c : cases) {
        Paragraphs({ "one two three", "four" });
        Format(0, 0, 3, TCharAttr::Size, 20);
        Select(0, 0, 0, 3);
        const int32_t before = Common(0, 0, 3, c.Attr);
        Run(c.Command);
        EXPECT_EQ(Common(0, 0, 3, c.Attr), c.After) << c.Command;
        // The unselected "two" must match the untouched second paragraph, so only the selection
        // changed.
        EXPECT_EQ(Common(0, 4, 7, c.Attr), Common(1, 0, 4, c.Attr)) << c.Command;
        ASSERT_TRUE(doc.CanUndo()) << c.Command;
        EXPECT_EQ(doc.LastStep()->UndoName, unFontFormat) << c.Command;
        doc.Undo(true);
        EXPECT_FALSE(doc.CanUndo()) << c.Command;
        EXPECT_EQ(Common(0, 0, 3, c.Attr), before) << c.Command;
    }
    // A cancelled scale dialog changes nothing.
    scale.Percent = 0;
    Select(0, 0, 0, 3);
    Run(12300);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::Size), 20);
}

TEST_F(FontCommandsTest, ShrinkingThePageCountLeavesTheHeaderFirst)
{
    THeaderFooterExit view(doc);
    manager.SetExecutor(TCommandRange::View, &view);
    // ParagraphsOverOnePage reports the page count of the text it loads. After the command the
    // document must paginate to one page fewer.
    const int32_t pages = ParagraphsOverOnePage();
    TField header;
    header.Kind = fkHeaderFooter;
    // Setting a field of kind fkHeaderFooter as EditedHeaderFooter puts the document into header
    // editing.
    doc.EditedHeaderFooter = &header;
    ASSERT_TRUE(manager.IsCommandEnabled(12310));

    Run(12310);
    EXPECT_EQ(view.Runs, 1);
    EXPECT_EQ(view.StepsBefore, 0u) << "the header is left before the text shrinks";
    EXPECT_EQ(doc.EditedHeaderFooter, nullptr);
    // The page count is read only after repaginating the whole document.
    doc.Paginate(0, INT32_MAX - 1);
    EXPECT_EQ(doc.PageCount(), pages - 1);
    ASSERT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.LastStep()->UndoName, unShrinkPageCount);

    // Outside a header nothing else runs first.
    doc.Undo(true);
    // EditedHeaderFooter is still null, so the View executor is not called again and Runs stays 1.
    Run(12310);
    EXPECT_EQ(view.Runs, 1);
    // The View executor is local, so it is unregistered before it leaves scope.
    manager.SetExecutor(TCommandRange::View, nullptr);
}

TEST_F(FontCommandsTest, BrushTakesColourAndOppositesIntoItsOwnFormat)
{
    form.Tool = mtFormatBrush;
    GetOptions().Internal.FontColor = 0xFF;
    // The brush starts out carrying small caps, the opposite of the all caps that 12215 switches
    // on.
    StoreCopiedFontFormat([] {
        TCharFormat carried = UnsetCharFormat();
        carried[TCharAttr::SmallCaps] = 1;
        return carried;
    }());
    Select(0, 0, 0, 3);
    const int32_t updates = form.Updates;
    Run(12215);
    const TFontFormatClipboard& brush = FontFormatClipboard();
    EXPECT_EQ(brush.Format[TCharAttr::AllCaps], 1);
    // Switching all caps on in the brush also clears its small caps entry.
    EXPECT_EQ(brush.Format[TCharAttr::SmallCaps], 0);
    Run(12520);
    EXPECT_EQ(brush.Format[TCharAttr::Color], 0xFF);
    EXPECT_EQ(brush.Format[TCharAttr::AllCaps], 1) << "the brush keeps what it carried";
    // The brush changes updated the main window, counted in form.Updates.
    EXPECT_GT(form.Updates, updates);
    EXPECT_FALSE(doc.CanUndo());
    // Only the brush was edited; the text gained no all caps.
    EXPECT_EQ(Common(0, 0, 3, TCharAttr::AllCaps), 0);
}

} // namespace
