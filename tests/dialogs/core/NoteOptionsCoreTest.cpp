/*
 * Tests the helpers behind the footnote and endnote options dialog: sample and start-number text
 * for each number format and its parsing back, the numbering and placement choices of each note
 * kind, which controls each dialog mode shows, the pruning of the scope list, how a custom mark is
 * stored, and which conversions are offered. Pure functions are checked by tables of cases.
 * NoteDocumentTest builds a real document through EditingTest, inserts notes with doc.Perform and
 * counts the fields of each note story to check conversion, undo and the main-text test.
 */
#include "dialogs/NoteOptionsCore.h"

#include "editing/EditingTestSupport.h"
#include "foundation/NumericText.h"
#include "model/EngineUtils.h"
#include "model/Notes.h"
#include "model/Section.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each sample is the first seven numbers of the format followed by ", ...".
TEST(NoteNumberFormats, ListShowsSevenNumbersOfEachFormat)
{
    const std::vector<std::pair<int32_t, std::u16string>> cases {
        { 0, u"1, 2, 3, 4, 5, 6, 7, ..." },
        { 1, u"I, II, III, IV, V, VI, VII, ..." },
        { 2, u"i, ii, iii, iv, v, vi, vii, ..." },
        { 3, u"A, B, C, D, E, F, G, ..." },
        { 4, u"a, b, c, d, e, f, g, ..." },
        { 9, u"*, \u2020, \u2021, \u00A7, **, \u2020\u2020, \u2021\u2021, ..." },
    };
    for (const auto& [format, sample] : cases)
        EXPECT_EQ(NoteNumberFormatSample(format), sample) << format;
}

// Formats 5, 23 and -1 fall back to symbols like format 9, with list index 5 and the symbol start
// style; known formats keep their own index and style.
TEST(NoteNumberFormats, UnknownFormatsCountAsSymbols)
{
    for (const int32_t format : { 5, 9, 23, -1 }) {
        EXPECT_EQ(NoteNumberFormatIndex(format), 5) << format;
        EXPECT_EQ(NoteStartNumberStyle(format), TNumericFormat::nsNoteSymbols) << format;
    }
    EXPECT_EQ(NoteNumberFormatIndex(2), 2);
    EXPECT_EQ(NoteStartNumberStyle(4), TNumericFormat::nsLowerLetters);
}

// Each number is shown as text and that text read back, so the two functions must round-trip: 28
// in capital letters is "BB" and 5 in symbols is "**".
TEST(NoteStartNumber, ShownAndReadInTheNumberFormat)
{
    struct Case
    {
        int32_t Format;
        int32_t Number;
        std::u16string Text;
    };
    // 16383 is the largest start read, as the next test refuses 16384.
    const std::vector<Case> cases {
        { 0, 1, u"1" },   { 2, 1, u"i" },     { 2, 4, u"iv" }, { 1, 9, u"IX" },
        { 3, 28, u"BB" }, { 4, 2, u"b" },     { 9, 1, u"*" },  { 9, 5, u"**" },
        { 0, 16383, u"16383" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteStartNumberText(c.Number, c.Format), c.Text) << c.Format << " " << c.Number;
        EXPECT_EQ(ReadNoteStartNumber(c.Text, c.Format), c.Number)
            << c.Format << " " << std::string(c.Text.begin(), c.Text.end());
    }
}

// Zero, values above 16383, negatives, empty text, letters and digits too long for an int are all
// refused with an empty optional.
TEST(NoteStartNumber, NumbersOutsideTheRangeOrUnreadableAreRefused)
{
    for (const std::u16string text : { u"0", u"16384", u"-3", u"", u"abc", u"99999999999" })
        EXPECT_FALSE(ReadNoteStartNumber(text, 0).has_value())
            << std::string(text.begin(), text.end());
    // Roman letters are no decimal number.
    EXPECT_FALSE(ReadNoteStartNumber(u"iv", 0).has_value());
    // A record from a damaged file shows the nearest start it may have.
    EXPECT_EQ(NoteStartNumberText(0, 2), u"i");
    EXPECT_EQ(NoteStartNumberText(-5, 9), u"*");
    EXPECT_EQ(NoteStartNumberText(20000, 0), u"16383");
}

// Footnotes offer three numbering choices, endnotes two; a restart mode with no choice for the
// kind gives -1.
TEST(NoteNumbering, RestartEachPageOnlyForFootnotes)
{
    EXPECT_EQ(NoteNumberingChoices(NoteKindFootnote),
              (std::vector<std::string_view> { "Continuous", "Restart each section",
                                               "Restart each page" }));
    EXPECT_EQ(NoteNumberingChoices(NoteKindEndnote),
              (std::vector<std::string_view> { "Continuous", "Restart each section" }));
    EXPECT_EQ(NoteNumberingIndex(NoteKindFootnote, 2), 2);
    EXPECT_EQ(NoteNumberingIndex(NoteKindEndnote, 2), -1);
    // Only the low byte is the restart mode.
    EXPECT_EQ(NoteNumberingIndex(NoteKindEndnote, 0x101), 1);
}

// Each kind maps only its own placements to an index; any other placement gives -1.
TEST(NotePlacement, EachKindHasItsOwnPlaces)
{
    EXPECT_EQ(NotePlacementIndex(NoteKindFootnote, npPageBottom), 0);
    EXPECT_EQ(NotePlacementIndex(NoteKindFootnote, npBeneathText), 1);
    EXPECT_EQ(NotePlacementIndex(NoteKindFootnote, npEndOfSection), -1);
    EXPECT_EQ(NotePlacementIndex(NoteKindEndnote, npEndOfSection), 0);
    EXPECT_EQ(NotePlacementIndex(NoteKindEndnote, npEndOfDocument), 1);
    EXPECT_EQ(NotePlacementIndex(NoteKindEndnote, npPageBottom), -1);
}

// The arguments are the mode, whether the selection is in the main text, and a flag that in these
// cases enables conversion. Insert mode shows insertion; options-only mode hides insertion and
// makes Apply the default; control-board mode also hides conversion and scope and captions Apply
// "OK".
TEST(NoteDialogControls, ModesAndPlaceDecideWhatShows)
{
    const TNoteDialogControls normal = NoteDialogControls(NoteDialogModeInsert, true, false);
    EXPECT_TRUE(normal.InsertVisible && normal.InsertEnabled && normal.CustomMarkEnabled);
    EXPECT_FALSE(normal.ConvertEnabled);
    EXPECT_FALSE(normal.ApplyIsDefault);
    EXPECT_EQ(normal.ApplyCaption, "&Apply");

    // Outside the main text nothing can be inserted, but the numbering can be applied.
    const TNoteDialogControls header = NoteDialogControls(NoteDialogModeInsert, false, true);
    EXPECT_TRUE(header.InsertVisible);
    EXPECT_FALSE(header.InsertEnabled);
    EXPECT_FALSE(header.CustomMarkEnabled);
    EXPECT_TRUE(header.ConvertEnabled);

    const TNoteDialogControls options = NoteDialogControls(NoteDialogModeOptionsOnly, true, true);
    EXPECT_FALSE(options.InsertVisible || options.CustomMarkVisible);
    EXPECT_TRUE(options.ApplyIsDefault && options.ConvertVisible && options.ScopeVisible);

    const TNoteDialogControls board = NoteDialogControls(NoteDialogModeControlBoard, true, true);
    EXPECT_FALSE(board.InsertVisible || board.CustomMarkVisible || board.ConvertVisible ||
                 board.ScopeVisible);
    EXPECT_TRUE(board.ApplyIsDefault);
    EXPECT_EQ(board.ApplyCaption, "OK");
}

// Gives the entries' codes in list order so whole lists compare in one check.
std::vector<int32_t> Codes(const std::vector<TScopeListEntry>& list)
{
    std::vector<int32_t> codes;
    for (const TScopeListEntry& entry : list)
        codes.push_back(entry.Code);
    return codes;
}

// KeepSectionScopes drops the point and text scopes and moves the chosen scope to the section
// scope that replaces it, adding the whole document when nothing else is left.
TEST(NoteScopes, PointAndTextScopesGiveWayToSections)
{
    struct Case
    {
        std::vector<int32_t> Listed;
        int32_t Chosen;
        std::vector<int32_t> Kept;
        int32_t Result;
    };
    const std::vector<Case> cases {
        // "This point forward" is dropped; whole document takes its place.
        { { atWholeDocument, atThisPointForward }, atThisPointForward, { atWholeDocument },
          atWholeDocument },
        // "Selected text" becomes "Selected sections" when that is listed.
        { { atSelectedText, atSelectedSections, atWholeDocument }, atSelectedText,
          { atSelectedSections, atWholeDocument }, atSelectedSections },
        { { atThisSection, atWholeDocument }, atThisSection, { atThisSection, atWholeDocument },
          atThisSection },
        // A list of nothing but text scopes still offers the whole document.
        { { atSelectedText }, atSelectedText, { atWholeDocument }, atWholeDocument },
    };
    for (const Case& c : cases) {
        std::vector<TScopeListEntry> list;
        for (const int32_t code : c.Listed)
            AddScopeListEntry(list, code);
        int32_t chosen = c.Chosen;
        KeepSectionScopes(list, chosen);
        EXPECT_EQ(Codes(list), c.Kept);
        EXPECT_EQ(chosen, c.Result);
    }
}

// A typed mark is stored as typed and clears the symbol font; a symbol is stored as the one
// character of its code in its font, and the typed text is ignored.
TEST(CustomMark, SymbolGoesAsOneCharacterInItsFontTypedTextWithout)
{
    TInsertNote_Options options;
    options.SymbolFont = "Old";
    StoreCustomMark({ .Text = u"**", .BySymbol = false, .SymbolFont = "Wingdings" }, options);
    EXPECT_EQ(options.CustomMark, u"**");
    EXPECT_TRUE(options.SymbolFont.empty());

    StoreCustomMark({ .Text = u"ignored", .BySymbol = true, .SymbolFont = "Wingdings",
                      .SymbolCode = 0xF081 },
                    options);
    EXPECT_EQ(options.CustomMark, std::u16string(1, u'\xF081'));
    EXPECT_EQ(options.SymbolFont, "Wingdings");

    // A remembered code outside 32..65535 cannot become a character.
    for (const int32_t bad : { 0, 31, 65536, -5 })
        EXPECT_EQ(ValidCustomMarkSymbol(bad), 61569) << bad;
    EXPECT_EQ(ValidCustomMarkSymbol(32), 32);
    EXPECT_EQ(ValidCustomMarkSymbol(65535), 65535);
}

// Each conversion is offered only when the document has the notes it converts, swapping only when
// it has both kinds; Checked is the first offered conversion, or -1 when none is.
TEST(ConvertNotesChoices, OnlyTheConversionsTheNotesAllow)
{
    struct Case
    {
        TDocumentNotes Notes;
        std::array<bool, 3> Enabled;
        int32_t Checked;
    };
    const std::vector<Case> cases {
        { { false, false }, { false, false, false }, -1 },
        { { true, false }, { true, false, false }, cnFootnotesToEndnotes },
        { { false, true }, { false, true, false }, cnEndnotesToFootnotes },
        { { true, true }, { true, true, true }, cnFootnotesToEndnotes },
    };
    for (const Case& c : cases) {
        const TConvertNotesOptions options = ConvertNotesChoices(c.Notes);
        EXPECT_EQ(options.Enabled, c.Enabled);
        EXPECT_EQ(options.Checked, c.Checked);
    }
}

class NoteDocumentTest : public EditingTest
{
protected:
    // Inserts a note of the given kind at the caret, all other options left at their defaults.
    void InsertNote(uint8_t kind)
    {
        TInsertNote_Options options;
        options.Kind = kind;
        doc.Perform(TInsertNoteRequest { .Options = options });
    }

    // Counts the note fields the document collects for one story.
    int32_t NoteCount(int32_t story)
    {
        std::vector<TField*> notes;
        doc.CollectStoryFields(notes, story);
        return static_cast<int32_t>(notes.size());
    }
};

TEST_F(NoteDocumentTest, FindsTheKindsOfNotesTheDocumentHas)
{
    Paragraphs({ "one two three" });
    EXPECT_FALSE(FindDocumentNotes(doc).Footnotes || FindDocumentNotes(doc).Endnotes);
    PlaceCaret(0, 3);
    InsertNote(NoteKindEndnote);
    EXPECT_FALSE(FindDocumentNotes(doc).Footnotes);
    EXPECT_TRUE(FindDocumentNotes(doc).Endnotes);
}

// Three notes, two footnotes and one endnote, are converted by each choice in turn; one Undo
// brings back both counts, so each conversion is a single undo step. Swapping gives 1 footnote and
// 2 endnotes.
TEST_F(NoteDocumentTest, ConvertsEachChoiceInOneUndoableStep)
{
    Paragraphs({ "one two three four" });
    PlaceCaret(0, 3);
    InsertNote(NoteKindFootnote);
    PlaceCaret(0, 8);
    InsertNote(NoteKindFootnote);
    PlaceCaret(0, 14);
    InsertNote(NoteKindEndnote);
    ASSERT_EQ(NoteCount(siFootnotes), 2);
    ASSERT_EQ(NoteCount(siEndnotes), 1);

    struct Case
    {
        int32_t Choice;
        int32_t Footnotes;
        int32_t Endnotes;
    };
    for (const Case& c : { Case { cnFootnotesToEndnotes, 0, 3 },
                           Case { cnEndnotesToFootnotes, 3, 0 }, Case { cnSwapNotes, 1, 2 } }) {
        EXPECT_TRUE(ConvertDocumentNotes(doc, c.Choice)) << c.Choice;
        EXPECT_EQ(NoteCount(siFootnotes), c.Footnotes) << c.Choice;
        EXPECT_EQ(NoteCount(siEndnotes), c.Endnotes) << c.Choice;
        doc.Undo(true);
        EXPECT_EQ(NoteCount(siFootnotes), 2) << c.Choice;
        EXPECT_EQ(NoteCount(siEndnotes), 1) << c.Choice;
    }
}

// With no notes both conversions return false and the undo stamp is unchanged, so nothing is
// recorded.
TEST_F(NoteDocumentTest, ConvertingWithoutNotesOfTheKindChangesNothing)
{
    Paragraphs({ "plain" });
    const int32_t stamp = doc.GetUndoStamp();
    EXPECT_FALSE(ConvertDocumentNotes(doc, cnSwapNotes));
    EXPECT_FALSE(ConvertDocumentNotes(doc, cnFootnotesToEndnotes));
    EXPECT_EQ(doc.GetUndoStamp(), stamp);
}

TEST_F(NoteDocumentTest, InsideAHeaderTheSelectionIsNotInTheMainText)
{
    Paragraphs({ "body" });
    PlaceCaret(0, 2);
    EXPECT_TRUE(SelectionInMainText(doc));
    // The document is paginated, then header/footer editing is entered with no paragraph position.
    doc.PaginateAll();
    TTextPosition none;
    none.Paragraph = NoParagraph;
    doc.ToggleHeaderFooterEdit(nullptr, 0, none);
    ASSERT_NE(doc.EditedHeaderFooter, nullptr);
    EXPECT_FALSE(SelectionInMainText(doc));
    // The dialog then offers Apply but not Insert.
    const TNoteDialogControls controls =
        NoteDialogControls(NoteDialogModeInsert, SelectionInMainText(doc), false);
    EXPECT_FALSE(controls.InsertEnabled);
}

} // namespace
