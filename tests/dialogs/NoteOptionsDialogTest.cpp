/*
 * Exercises the footnote and endnote options dialog, TFootnoteFrm, directly and through
 * EditNoteOptions and the command manager. The fixture points each command range numbered from 1
 * at an executor that accepts and ignores commands. It then gives the Edit range to TEditCommands
 * and registers TNoteDialogTable as the field dialog services, so the note command reaches the
 * real dialog. The constructor saves the internal options, and the destructor restores them along
 * with the active document and services. WithDialog arms a zero-delay timer before the opening
 * call, so its callback runs inside the modal loop, finds the dialog and closes it. StoryText
 * flattens a story so text can be compared before and after insertion and undo.
 */
#include "dialogs/NoteOptionsDialog.h"

#include "commands/CommandManager.h"
#include "commands/EditCommands.h"
#include "commands/FieldDialogServices.h"
#include "commands/FormattingDialogServices.h"
#include "controls/DlgButtons.h"
#include "controls/SpinButton.h"
#include "controls/UpDownEdit.h"
#include "dialogs/ConvertNotesDialog.h"
#include "dialogs/FontFormatCore.h"
#include "editing/EditingTestSupport.h"
#include "foundation/CommandNumbers.h"
#include "foundation/Options.h"
#include "model/DocumentHost.h"
#include "model/Notes.h"
#include "model/Section.h"
#include "support/RecordedMessages.h"

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Claims every command id and does nothing with it, so commands outside the Edit range neither run
// nor go unhandled.
class TNoteCommandsExecutor : public TCommandExecutor
{
public:
    bool Handles(int32_t) const override { return true; }
    void Execute(TCommandManager&, int32_t) override {}
};

// The note dialog as the program installs it, with a symbol picker that answers a fixed
// symbol when a test offers one.
class TNoteDialogTable : public TFieldDialogServices
{
public:
    bool HasNoteOptionsDialog() const override { return true; }
    int32_t EditNoteOptions(int32_t mode, TNoteSettings& footnotes, TNoteSettings& endnotes,
                            TInsertNote_Options& options, int32_t& scope) override
    {
        // Forwards to the free EditNoteOptions, so cmNoteDialog opens the same dialog the direct
        // tests build.
        return ::EditNoteOptions(mode, footnotes, endnotes, options, scope);
    }
    bool HasSymbolPicker() const override { return Picker; }
    // Records the font and symbol it was offered, then always answers a fixed font and U+263A as
    // accepted.
    bool PickSymbol(std::string& fontName, int32_t& symbol) override
    {
        PickedFrom = { fontName, symbol };
        fontName = "DejaVu Sans";
        symbol = 0x263A;
        return true;
    }

    // Off by default, which greys the dialog's Symbol button until a test turns it on.
    bool Picker { false };
    std::pair<std::string, int32_t> PickedFrom;
};

// A Font dialog that makes the format bold.
class TBoldFontDialog : public TFormattingDialogServices
{
public:
    bool HasFontFormatDialog() const override { return true; }
    // Records the flags, the help topic and the current preview sample, then sets bold and
    // accepts.
    bool ShowFontFormatDialog(TCharFormat& format, uint8_t flags, int32_t helpTopic) override
    {
        Flags = flags;
        HelpTopic = helpTopic;
        Previews.push_back(FontPreviewText());
        format[TCharAttr::Bold] = 1;
        return true;
    }
    uint8_t Flags { 0 };
    int32_t HelpTopic { 0 };
    // The Font dialog's sample text at each opening.
    std::vector<std::u16string> Previews;
};

class NoteOptionsDialogTest : public EditingTest
{
protected:
    // Copies the internal options before any test can change the remembered mark or note kind.
    NoteOptionsDialogTest() : m_savedInternal(GetOptions().Internal)
    {
        for (int range = 1; range < CommandRangeCount; ++range)
            manager.SetExecutor(static_cast<TCommandRange>(range), &others);
        manager.SetExecutor(TCommandRange::Edit, &executor);
        SetFieldDialogServices(&table);
        SetActiveDoc(&doc);
        Paragraphs({ "one two three" });
    }
    // Undoes the constructor's global settings before the saved options are restored.
    ~NoteOptionsDialogTest() override
    {
        SetActiveDoc(nullptr);
        SetFieldDialogServices(nullptr);
        GetOptions().Internal = m_savedInternal;
    }

    // Inserts a note directly through the document, bypassing the dialog; only the kind differs
    // from the default options.
    void InsertNote(uint8_t kind)
    {
        TInsertNote_Options options;
        options.Kind = kind;
        doc.Perform(TInsertNoteRequest { .Options = options });
    }

    // Runs open; the note dialog it shows modally is handed to fill.
    static void WithDialog(const std::function<void()>& open,
                           const std::function<void(TFootnoteFrm&)>& fill)
    {
        // Stays false if open never shows a TFootnoteFrm modally. A failed ASSERT_NE leaves the
        // timer callback only, so fill is skipped and the EXPECT below reports it.
        bool reached = false;
        // Owned here, so that a dialog that never opens leaves no timer to the next test.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* form = qobject_cast<TFootnoteFrm*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            reached = true;
            fill(*form);
        });
        // Started before open, because open blocks in the modal loop until the callback closes the
        // dialog.
        timer.start(0);
        open();
        EXPECT_TRUE(reached);
    }

    void RunWithDialog(int32_t command, const std::function<void(TFootnoteFrm&)>& fill)
    {
        WithDialog([&] { manager.ExecuteCommand(command); }, fill);
    }

    // The characters of a story, "|" between paragraphs; the automatic number as "#".
    std::u16string StoryText(int32_t story)
    {
        std::u16string text;
        // StoryFirst to StoryLast inclusive; an empty range yields an empty string.
        for (int32_t p = doc.StoryFirst(story); p <= doc.StoryLast(story); ++p) {
            const TPar& par = *doc.Par(p);
            // Stops one short of each paragraph's length, leaving out its last code. For example,
            // paragraphs "ab" and "c" give "ab|c" after the trailing separator is dropped.
            for (int32_t i = 0; i + 1 < par.Length(); ++i)
                text += par.CodeAt(i) == ccNoteNumber ? u'#' : static_cast<char16_t>(par.CodeAt(i));
            text += u'|';
        }
        if (!text.empty())
            text.pop_back();
        return text;
    }

    TNoteDialogTable table;
    TNoteCommandsExecutor others;
    TEditCommands executor;
    // Declared after the executors, so it is destroyed before them.
    TCommandManager manager;

private:
    TInternalOptions m_savedInternal;
};

// Format 2 shows start 1 as "i", and typing "iv" is read as 4. Apply hides the dialog with
// NoteDialogApply and leaves the endnote record as given.
TEST_F(NoteOptionsDialogTest, LowerRomanShowsOneAsIAndReadsIvAsFour)
{
    TNoteSettings footnotes { .Position = npPageBottom, .NumberFormat = 0, .StartNumber = 1 };
    TNoteSettings endnotes { .Position = npEndOfDocument, .NumberFormat = 2, .StartNumber = 3 };
    TFootnoteFrm form(&doc, NoteDialogModeInsert, footnotes, endnotes, NoteKindFootnote);
    form.show();
    EXPECT_EQ(form.StartAtUpDnEdt()->text(), QStringLiteral("1"));
    form.NumFmtCmbBx()->setCurrentIndex(2);
    EXPECT_EQ(form.StartAtUpDnEdt()->text(), QStringLiteral("i"));

    form.StartAtUpDnEdt()->clear();
    QTest::keyClicks(form.StartAtUpDnEdt(), QStringLiteral("iv"));
    form.ApplyBtn()->click();

    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Result(), TFieldDialogServices::NoteDialogApply);
    EXPECT_EQ(form.Footnotes().NumberFormat, 2);
    EXPECT_EQ(form.Footnotes().StartNumber, 4);
    // The other kind kept its own record.
    EXPECT_EQ(form.Endnotes(), endnotes);
}

// Footnotes offer three restart choices and endnotes two. Switching kind reloads that kind's
// record: endnote format 9 selects entry 5 and shows start 5 as "**". The location combo of the
// other kind is disabled.
TEST_F(NoteOptionsDialogTest, EachKindShowsItsOwnRecordAndNumberingChoices)
{
    TNoteSettings footnotes { .Position = npBeneathText, .NumberFormat = 4, .StartNumber = 2,
                              .Restart = 2 };
    TNoteSettings endnotes { .Position = npEndOfSection, .NumberFormat = 9, .StartNumber = 5,
                             .Restart = 1 };
    TFootnoteFrm form(&doc, NoteDialogModeInsert, footnotes, endnotes, NoteKindFootnote);
    form.show();
    EXPECT_EQ(form.NumberingCmbBx()->count(), 3);
    EXPECT_EQ(form.NumberingCmbBx()->currentText(), QStringLiteral("Restart each page"));
    EXPECT_EQ(form.FootLocatCmbBx()->currentText(), QStringLiteral("Below text"));
    EXPECT_TRUE(form.FootLocatCmbBx()->isEnabled());
    EXPECT_FALSE(form.EndLocatCmbBx()->isEnabled());
    EXPECT_EQ(form.StartAtUpDnEdt()->text(), QStringLiteral("b"));

    form.EndRadBtn()->click();
    EXPECT_EQ(form.Kind(), NoteKindEndnote);
    EXPECT_EQ(form.NumberingCmbBx()->count(), 2);
    EXPECT_EQ(form.NumberingCmbBx()->currentText(), QStringLiteral("Restart each section"));
    EXPECT_EQ(form.NumFmtCmbBx()->currentIndex(), 5);
    EXPECT_EQ(form.StartAtUpDnEdt()->text(), QString::fromStdU16String(u"**"));
    EXPECT_FALSE(form.FootLocatCmbBx()->isEnabled());
    EXPECT_TRUE(form.EndLocatCmbBx()->isEnabled());

    // Endnote location entry 1 is stored as npEndOfDocument and restart entry 0 as 0; the footnote
    // record stays as given.
    form.EndLocatCmbBx()->setCurrentIndex(1);
    form.NumberingCmbBx()->setCurrentIndex(0);
    form.InsertBtn()->click();
    EXPECT_EQ(form.Result(), TFieldDialogServices::NoteDialogInsert);
    EXPECT_EQ(form.Endnotes().Position, npEndOfDocument);
    EXPECT_EQ(form.Endnotes().Restart, 0);
    EXPECT_EQ(form.Footnotes(), footnotes);
}

TEST_F(NoteOptionsDialogTest, AnUnreadableStartNumberKeepsTheDialogOpen)
{
    TRecordedMessages messages;
    TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
    form.show();
    // "0", "16384" and "x" are each refused: the dialog stays open with a Cancel result, and at
    // least one message is shown.
    for (const QString& text : { QStringLiteral("0"), QStringLiteral("16384"),
                                 QStringLiteral("x") }) {
        form.StartAtUpDnEdt()->setText(text);
        form.InsertBtn()->click();
        EXPECT_TRUE(form.isVisible()) << text.toStdString();
        EXPECT_EQ(form.Result(), TFieldDialogServices::NoteDialogCancel);
    }
    EXPECT_FALSE(TRecordedMessages::Texts().empty());
}

// Options-only mode drops Insert and the custom mark, making Apply the default with Apply-to and
// Convert shown. Control-board mode also hides those, renames Apply to OK and gives a shorter
// dialog.
TEST_F(NoteOptionsDialogTest, ModesHideWhatTheyDoNotOffer)
{
    TFootnoteFrm options(&doc, NoteDialogModeOptionsOnly, {}, {}, NoteKindFootnote);
    options.show();
    EXPECT_EQ(options.InsertBtn(), nullptr);
    EXPECT_FALSE(options.CustomMarkEdtW()->isVisible());
    EXPECT_TRUE(options.ApplyBtn()->isDefault());
    EXPECT_TRUE(options.ApplyCmbBx()->isVisible());
    EXPECT_TRUE(options.ConvertBtn()->isVisible());
    // Apply stands left of Cancel.
    EXPECT_LT(options.ApplyBtn()->x(), options.CancelBtn()->x());

    TFootnoteFrm board(&doc, NoteDialogModeControlBoard, {}, {}, NoteKindFootnote);
    board.show();
    EXPECT_EQ(board.InsertBtn(), nullptr);
    EXPECT_EQ(board.ApplyBtn()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(board.ApplyBtn()->isDefault());
    EXPECT_FALSE(board.ConvertBtn()->isVisible());
    EXPECT_FALSE(board.ApplyCmbBx()->isVisible());
    EXPECT_FALSE(board.CustomMarkEdtW()->isVisible());
    EXPECT_LT(board.height(), options.height());
}

// In control-board mode the settings change, but scope keeps 77 and the custom mark keeps "keep".
TEST_F(NoteOptionsDialogTest, ControlBoardModeReturnsNeitherScopeNorMark)
{
    TNoteSettings footnotes;
    TNoteSettings endnotes;
    TInsertNote_Options options;
    options.CustomMark = u"keep";
    int32_t scope = 77;
    int32_t answer = -1;
    WithDialog(
        [&] {
            answer =
                EditNoteOptions(NoteDialogModeControlBoard, footnotes, endnotes, options, scope);
        },
        [](TFootnoteFrm& form) {
            form.NumFmtCmbBx()->setCurrentIndex(3);
            form.ApplyBtn()->click();
        });
    EXPECT_EQ(answer, TFieldDialogServices::NoteDialogApply);
    EXPECT_EQ(footnotes.NumberFormat, 3);
    EXPECT_EQ(scope, 77);
    EXPECT_EQ(options.CustomMark, u"keep");
}

// Without a picker the Symbol button is greyed. With one, the picker gets the remembered font but
// not the out-of-range symbol, which is replaced by the value checked below. The picked font and
// symbol become the mark and are remembered in the options.
TEST_F(NoteOptionsDialogTest, SymbolButtonGreyedWithoutPickerAndPicksAMarkWithIt)
{
    {
        TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
        EXPECT_FALSE(form.SymbolBtn()->isEnabled());
    }
    table.Picker = true;
    GetOptions().Internal.NoteCustomMarkFont = "Remembered";
    GetOptions().Internal.NoteCustomMarkSymbol = 10; // outside the codes a mark can have
    TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
    form.show();
    ASSERT_TRUE(form.SymbolBtn()->isEnabled());
    form.SymbolBtn()->click();
    EXPECT_EQ(table.PickedFrom, (std::pair<std::string, int32_t> { "Remembered", 61569 }));
    EXPECT_EQ(form.CustomMarkEdtW()->text(), QString(QChar(0x263A)));
    EXPECT_TRUE(form.CustomMark().BySymbol);
    EXPECT_EQ(GetOptions().Internal.NoteCustomMarkFont, "DejaVu Sans");
    EXPECT_EQ(GetOptions().Internal.NoteCustomMarkSymbol, 0x263A);

    // Typing replaces the symbol by plain text.
    form.CustomMarkEdtW()->selectAll();
    QTest::keyClicks(form.CustomMarkEdtW(), QStringLiteral("+"));
    EXPECT_FALSE(form.CustomMark().BySymbol);
    EXPECT_EQ(form.CustomMark().Text, u"+");
    EXPECT_TRUE(form.CustomMark().SymbolFont.empty());
}

// Font is greyed without a font dialog service. With one, Font applied while Endnote is selected
// sets bold on mark format 1 only, leaves format 0 unset and returns endnote as the kind.
TEST_F(NoteOptionsDialogTest, FontEditsTheSelectedKindsMarkFormatOnly)
{
    {
        TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
        EXPECT_FALSE(form.FontBtn()->isEnabled());
    }
    TBoldFontDialog fontDialog;
    SetFormattingDialogServices(&fontDialog);
    TNoteSettings footnotes;
    TNoteSettings endnotes;
    TInsertNote_Options options;
    int32_t scope = 0;
    int32_t answer = -1;
    WithDialog(
        [&] {
            answer = EditNoteOptions(NoteDialogModeInsert, footnotes, endnotes, options, scope);
        },
        [](TFootnoteFrm& form) {
            ASSERT_TRUE(form.FontBtn()->isEnabled());
            form.EndRadBtn()->click();
            form.FontBtn()->click();
            form.ApplyBtn()->click();
        });
    SetFormattingDialogServices(nullptr);
    EXPECT_EQ(answer, TFieldDialogServices::NoteDialogApply);
    EXPECT_EQ(fontDialog.HelpTopic, 14000);
    EXPECT_EQ(options.MarkFormats[1][TCharAttr::Bold], 1);
    EXPECT_EQ(options.MarkFormats[0], UnsetCharFormat());
    EXPECT_EQ(options.Kind, NoteKindEndnote);
}

// The Font dialog previews the first mark of the selected kind in its number format.
TEST_F(NoteOptionsDialogTest, FontPreviewsTheStartNumberInTheChosenFormat)
{
    // Each Font opening samples the selected kind's start in its current format. An invalid typed
    // start keeps the last valid one, so "0" still previews "XIV"; switching to endnotes uses
    // their own format 2 and start 4, giving "iv". Once the dialog closes, the sample is empty
    // again.
    TBoldFontDialog fontDialog;
    SetFormattingDialogServices(&fontDialog);
    TNoteSettings footnotes { .NumberFormat = 0, .StartNumber = 1 };
    TNoteSettings endnotes { .NumberFormat = 2, .StartNumber = 4 };
    TInsertNote_Options options;
    int32_t scope = 0;
    WithDialog([&] { EditNoteOptions(NoteDialogModeInsert, footnotes, endnotes, options, scope); },
               [](TFootnoteFrm& form) {
                   form.FootRadBtn()->click();
                   form.FontBtn()->click(); // "1"
                   form.NumFmtCmbBx()->setCurrentIndex(1);
                   form.StartAtUpDnEdt()->setText(QStringLiteral("XIV"));
                   form.FontBtn()->click(); // the typed start in upper-case roman
                   form.StartAtUpDnEdt()->setText(QStringLiteral("0"));
                   form.FontBtn()->click(); // an invalid start is not taken: still XIV
                   form.EndRadBtn()->click();
                   form.FontBtn()->click(); // the endnotes' own start and format
                   form.NumFmtCmbBx()->setCurrentIndex(5);
                   form.FontBtn()->click(); // 4 as a symbol mark
                   form.ApplyBtn()->click();
               });
    SetFormattingDialogServices(nullptr);
    EXPECT_EQ(fontDialog.Previews,
              (std::vector<std::u16string> { u"1", u"XIV", u"XIV", u"iv", u"\u00A7" }));
    // The sample is the normal one again for the next caller.
    EXPECT_TRUE(FontPreviewText().empty());
}

TEST_F(NoteOptionsDialogTest, InsertFootnoteWithCustomMarkIsOneUndoStep)
{
    // Offset 3 is right after "one", where the custom mark "*" goes. A single undo removes both
    // the mark and the footnote story, and the chosen kind is remembered in the options.
    PlaceCaret(0, 3);
    const std::u16string before = StoryText(siMainText);
    RunWithDialog(cmNoteDialog, [](TFootnoteFrm& form) {
        form.FootRadBtn()->click();
        QTest::keyClicks(form.CustomMarkEdtW(), QStringLiteral("*"));
        form.InsertBtn()->click();
    });
    EXPECT_EQ(StoryText(siMainText), u"one* two three");
    EXPECT_EQ(StoryText(siFootnotes).substr(0, 1), u"*");
    EXPECT_EQ(GetOptions().Internal.NoteKind, NoteKindFootnote);

    doc.Undo(true);
    EXPECT_EQ(StoryText(siMainText), before);
    EXPECT_EQ(doc.StoryCounts[siFootnotes], 0);
}

// With the caret inside a footnote, Insert and the custom mark are disabled, but Apply still sets
// the first section's footnote format; the one existing note stays.
TEST_F(NoteOptionsDialogTest, InsideANoteInsertIsDisabledButApplyChangesTheNumbering)
{
    PlaceCaret(0, 3);
    InsertNote(NoteKindFootnote);
    PlaceCaret(doc.StoryFirst(siFootnotes), 1);
    RunWithDialog(cmNoteDialog, [](TFootnoteFrm& form) {
        EXPECT_FALSE(form.InsertBtn()->isEnabled());
        EXPECT_FALSE(form.CustomMarkEdtW()->isEnabled());
        form.FootRadBtn()->click();
        form.NumFmtCmbBx()->setCurrentIndex(2);
        form.ApplyBtn()->click();
    });
    EXPECT_EQ(doc.Sections.front()->FootnoteSettings.NumberFormat, 2);
    std::vector<TField*> notes;
    doc.CollectStoryFields(notes, siFootnotes);
    EXPECT_EQ(notes.size(), 1u);
}

// While a header or footer is being edited, Insert, the custom mark and Symbol are disabled; Apply
// still returns the new format.
TEST_F(NoteOptionsDialogTest, InAHeaderInsertIsDisabledButApplyAnswers)
{
    doc.PaginateAll();
    TTextPosition none;
    none.Paragraph = NoParagraph;
    doc.ToggleHeaderFooterEdit(nullptr, 0, none);
    ASSERT_NE(doc.EditedHeaderFooter, nullptr);
    TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
    form.show();
    EXPECT_FALSE(form.InsertBtn()->isEnabled());
    EXPECT_FALSE(form.CustomMarkEdtW()->isEnabled());
    EXPECT_FALSE(form.SymbolBtn()->isEnabled());
    form.NumFmtCmbBx()->setCurrentIndex(1);
    form.ApplyBtn()->click();
    EXPECT_EQ(form.Result(), TFieldDialogServices::NoteDialogApply);
    EXPECT_EQ(form.Footnotes().NumberFormat, 1);
}

// Convert is disabled in a document without notes. After one endnote it is enabled, and the
// conversion dialog offers only endnotes to footnotes, already checked. OK moves every endnote
// into footnotes.
TEST_F(NoteOptionsDialogTest, ConvertFollowsTheNotesOfTheDocument)
{
    {
        TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
        EXPECT_FALSE(form.ConvertBtn()->isEnabled());
    }
    PlaceCaret(0, 3);
    InsertNote(NoteKindEndnote);
    TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
    EXPECT_TRUE(form.ConvertBtn()->isEnabled());

    TConvertNotesForm convert(doc);
    EXPECT_FALSE(convert.Option(cnFootnotesToEndnotes)->isEnabled());
    EXPECT_TRUE(convert.Option(cnEndnotesToFootnotes)->isEnabled());
    EXPECT_TRUE(convert.Option(cnEndnotesToFootnotes)->isChecked());
    EXPECT_FALSE(convert.Option(cnSwapNotes)->isEnabled());
    convert.show();
    convert.DlgButtons().RowButtons()[bkOk]->click();
    EXPECT_TRUE(convert.Converted());
    EXPECT_EQ(doc.StoryCounts[siEndnotes], 0);
    EXPECT_GT(doc.StoryCounts[siFootnotes], 0);
}

TEST_F(NoteOptionsDialogTest, ConvertingFromTheDialogTurnsCancelIntoClose)
{
    PlaceCaret(0, 3);
    InsertNote(NoteKindFootnote);
    TFootnoteFrm form(&doc, NoteDialogModeInsert, {}, {}, NoteKindFootnote);
    form.show();
    // Closes the conversion dialog that Convert opens modally, confirming it with OK.
    QTimer::singleShot(0, [] {
        auto* convert = qobject_cast<TConvertNotesForm*>(QApplication::activeModalWidget());
        ASSERT_NE(convert, nullptr);
        convert->DlgButtons().RowButtons()[bkOk]->click();
    });
    form.ConvertBtn()->click();
    // After a conversion, Cancel reads Close and the document has no footnotes left.
    EXPECT_EQ(form.CancelBtn()->text(), QStringLiteral("Close"));
    EXPECT_EQ(doc.StoryCounts[siFootnotes], 0);
}

} // namespace
