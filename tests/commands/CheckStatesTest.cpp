/*
 * Checks the check state the command manager reports for formatting, brush, list, zoom, option,
 * document-view and table commands, by arranging one piece of state per case and then calling
 * GetCommandCheckState. Each table of cases goes through RunCases, which runs the case's
 * arrangement, compares the state it gets and resets the fixture before the next case. CharField
 * and ParFields build arrangements that write into the current character or paragraph format of
 * the document from Doc(t). A NotSet value in a field stands for a selection whose parts differ,
 * and the rows expect csMixed for it. The fixture's destructor empties the shared font and
 * paragraph format clipboards that the brush rows fill.
 */
#include "CommandStateFixture.h"
#include "model/AutoList.h"
#include "model/Field.h"
#include "model/FormatDescriptions.h"
#include "support/TableBuilder.h"

#include <functional>
#include <memory>

namespace {

using V = TViewOptions;
using I = TInternalOptions;

// One row of a table: a name for the trace, the arrangement run before asking, the command id
// asked about and the state expected (csChecked, csUnchecked or csMixed).
struct TStateCase
{
    const char* Name;
    TArrange Arrange;
    int32_t Id;
    uint8_t State;
};

void RunCases(CommandStateTest& t, const std::vector<TStateCase>& cases)
{
    for (const TStateCase& c : cases) {
        // One test runs many rows, so the trace tags a failure with the row's name and id.
        SCOPED_TRACE(testing::Message() << c.Name << " (" << c.Id << ")");
        c.Arrange(t);
        EXPECT_EQ(t.manager.GetCommandCheckState(c.Id), c.State);
        // Reset runs after every row, so a format field or option set by one row does not carry
        // into the next. This is why several rows can ask about the same id and expect different
        // states.
        t.Reset();
    }
}

TArrange CharField(TCharAttr attr, int32_t value)
{
    // Captures attr and value by copy, so the returned arrangement still holds them when RunCases
    // calls it later.
    return [=](CommandStateTest& t) { Doc(t).CurrentCharFormat[attr] = value; };
}

TArrange ParFields(std::initializer_list<std::pair<TParAttr, int32_t>> fields)
{
    // The initializer list is copied into a vector because its backing array ends with the call's
    // full-expression. The lambda runs later, inside RunCases, and would otherwise read freed
    // storage.
    std::vector<std::pair<TParAttr, int32_t>> values(fields);
    return [=](CommandStateTest& t) {
        TDoc& doc = Doc(t);
        // Fields are written in list order, so a later entry for the same attribute overwrites an
        // earlier one.
        for (const auto& [attr, value] : values)
            doc.CurrentParFormat[attr] = value;
    };
}

class CheckStatesTest : public CommandStateTest
{
protected:
    // The format clipboards are shared across tests, so they are cleared here. Otherwise a brush
    // row could leave Present set for a later test.
    ~CheckStatesTest() override
    {
        FontFormatClipboard() = {};
        ParFormatClipboard().Present = false;
        ParFormatClipboard().Format = {};
    }
};

TEST_F(CheckStatesTest, FormatCommandsShowTheCurrentFormatAndMixedSelections)
{
    using C = TCharAttr;
    using P = TParAttr;
    // The underline rows show that one underline field drives several commands: value 3 checks the
    // double-underline entry, and 39 checks the wave entry but not the double one. Line spacing
    // needs both fields. With 240 as single spacing, as the rows take it, a multiple flag of 1
    // with 360 checks the one-and-a-half entry, while 360 with the flag at 0 does not. NotSet in
    // either field makes the spacing entry mixed.
    RunCases(
        *this,
        {
            { "bold on", CharField(C::Bold, 1), 12120, csChecked },
            { "bold off", CharField(C::Bold, 0), 12120, csUnchecked },
            { "bold mixed", CharField(C::Bold, NotSet), 12120, csMixed },
            { "shadow on", CharField(C::Shadow, 1), 12285, csChecked },
            { "double underline", CharField(C::Underline, 3), 12162, csChecked },
            { "wave underline is not double", CharField(C::Underline, 39), 12162, csUnchecked },
            { "wave underline", CharField(C::Underline, 39), 12167, csChecked },
            { "underline mixed", CharField(C::Underline, NotSet), 12160, csMixed },
            { "subscript", CharField(C::VertPosition, 2), 12200, csChecked },
            { "subscript is not superscript", CharField(C::VertPosition, 2), 12180, csUnchecked },
            { "left aligned", ParFields({ { P::Alignment, 0 } }), 9080, csChecked },
            { "left is not centred", ParFields({ { P::Alignment, 0 } }), 9081, csUnchecked },
            { "justified", ParFields({ { P::Alignment, 3 } }), 9083, csChecked },
            { "alignment mixed", ParFields({ { P::Alignment, NotSet } }), 9080, csMixed },
            { "alignment mixed, other entry", ParFields({ { P::Alignment, NotSet } }), 9082,
              csMixed },
            { "keep with next", ParFields({ { P::KeepWithNext, 1 } }), 9270, csChecked },
            { "contextual spacing", ParFields({ { P::ContextualSpacing, 1 } }), 9274, csChecked },
            { "one and a half lines",
              ParFields({ { P::LineSpacingMultiple, 1 }, { P::LineSpacing, 360 } }), 9200,
              csChecked },
            { "exactly 360 twips is no multiple",
              ParFields({ { P::LineSpacingMultiple, 0 }, { P::LineSpacing, 360 } }), 9200,
              csUnchecked },
            { "single spacing is not double",
              ParFields({ { P::LineSpacingMultiple, 1 }, { P::LineSpacing, 240 } }), 9220,
              csUnchecked },
            { "spacing value mixed",
              ParFields({ { P::LineSpacingMultiple, 1 }, { P::LineSpacing, NotSet } }), 9180,
              csMixed },
            { "spacing kind mixed",
              ParFields({ { P::LineSpacingMultiple, NotSet }, { P::LineSpacing, 240 } }), 9180,
              csMixed },
            // Without a document there is nothing to be mixed about.
            { "bold without a document", [](auto&) {}, 12120, csUnchecked },
            { "alignment without a document", [](auto&) {}, 9080, csUnchecked },
        });
}

TEST_F(CheckStatesTest, WhileTheFormatBrushIsOnItsCommandsShowTheBrushFormats)
{
    // Builds an arrangement in which the document's own format disagrees with the brush. The
    // document has bold 0 and alignment 0, the font clipboard holds a default format with bold 1,
    // and the paragraph clipboard holds an unset format with only alignment 1. Which value a
    // command then shows tells whether the clipboards were read.
    const auto brush = [](bool on, bool fontCopied, bool parCopied) {
        return [=](CommandStateTest& t) {
            TDoc& doc = Doc(t);
            doc.CurrentCharFormat[TCharAttr::Bold] = 0;
            doc.CurrentParFormat[TParAttr::Alignment] = 0;
            doc.CurrentParFormat[TParAttr::KeepWithNext] = 0;
            // Only mtFormatBrush makes the format commands read the clipboards; with mtNormal the
            // document's current format decides.
            t.mainForm.Tool = on ? mtFormatBrush : mtNormal;
            // Present false means that store holds nothing, and the rows then expect csMixed for
            // its commands rather than the document's value.
            FontFormatClipboard().Present = fontCopied;
            FontFormatClipboard().Format = DefaultCharFormat();
            FontFormatClipboard().Format[TCharAttr::Bold] = 1;
            ParFormatClipboard().Present = parCopied;
            // UnsetParFormat leaves every other paragraph field unset, which is why keep-with-next
            // reads mixed while the brush is on.
            ParFormatClipboard().Format = UnsetParFormat();
            ParFormatClipboard().Format[TParAttr::Alignment] = 1;
        };
    };
    // With the brush on, bold and centring read checked from the clipboards even though the
    // document has bold off and left alignment. With it off, the document's values return. The
    // brush tool's own entry and its mouse-tool entry are checked, and the normal tool's entry is
    // not.
    RunCases(
        *this,
        {
            { "bold from the brush", brush(true, true, true), 12120, csChecked },
            { "centred from the brush", brush(true, true, true), 9081, csChecked },
            { "brush off: the document's bold", brush(false, true, true), 12120, csUnchecked },
            { "brush off: the document's alignment", brush(false, true, true), 9080, csChecked },
            // A field the brush does not carry, and a store it holds nothing in.
            { "keep with next the brush leaves alone", brush(true, true, true), 9270, csMixed },
            { "no font format copied", brush(true, false, true), 12120, csMixed },
            { "no paragraph format copied", brush(true, true, false), 9081, csMixed },
            { "brush itself", brush(true, true, true), 15830, csChecked },
            { "brush is mouse tool 2", brush(true, true, true), 702, csChecked },
            { "normal tool is off", brush(true, true, true), 700, csUnchecked },
        });
    // A command outside the brush's set keeps showing the document.
    TDoc& doc = OpenDocument();
    // The brush is on with an empty paragraph store, yet the list command still reads the
    // document's list, which uses the numbering type the list test treats as bulleted.
    auto list = std::make_unique<TAutoList>();
    list->Levels[0].NumberingType = 23;
    // Add takes ownership of the list through the moved unique_ptr and returns the id that the
    // List field refers to.
    doc.CurrentParFormat[TParAttr::List] = doc.ListTable.Add(std::move(list));
    doc.CurrentParFormat[TParAttr::ListLevel] = 0;
    mainForm.Tool = mtFormatBrush;
    ParFormatClipboard().Present = true;
    ParFormatClipboard().Format = UnsetParFormat();
    EXPECT_EQ(manager.GetCommandCheckState(9320), csChecked);
}

TEST_F(CheckStatesTest, ListCommandsShowTheKindOfTheCurrentLevel)
{
    // A listField of 1 stands for the new list's id; any other value, such as 0 for no list or
    // NotSet for mixed, is written as it stands. Every level of the list gets the same numbering
    // type.
    const auto listed = [](int32_t numbering, bool singleLevel, int32_t listField,
                           int32_t levelField) {
        return [=](CommandStateTest& t) {
            TDoc& doc = Doc(t);
            auto list = std::make_unique<TAutoList>();
            list->SingleLevel = singleLevel ? 1 : 0;
            for (TListLevel& level : list->Levels)
                level.NumberingType = numbering;
            const int32_t id = doc.ListTable.Add(std::move(list));
            // The substitution is needed because the id from Add is only known inside the
            // arrangement, after the list has been added.
            doc.CurrentParFormat[TParAttr::List] = listField == 1 ? id : listField;
            doc.CurrentParFormat[TParAttr::ListLevel] = levelField;
        };
    };
    // A NotSet level makes the numbered entry mixed but leaves the multi-level entry checked,
    // because the list itself is known and is not single-level. A single-level list unchecks that
    // entry.
    RunCases(*this,
             {
                 { "bulleted level", listed(23, false, 1, 2), 9320, csChecked },
                 { "bulleted level is not numbered", listed(23, false, 1, 2), 9321, csUnchecked },
                 { "numbered level", listed(0, false, 1, 0), 9321, csChecked },
                 { "no list", listed(0, false, 0, 0), 9321, csUnchecked },
                 { "list mixed", listed(0, false, NotSet, 0), 9320, csMixed },
                 { "level mixed", listed(0, false, 1, NotSet), 9321, csMixed },
                 { "several levels, level mixed", listed(0, false, 1, NotSet), 9322, csChecked },
                 { "single level", listed(0, true, 1, 0), 9322, csUnchecked },
             });
}

TEST_F(CheckStatesTest, ZoomEntriesMatchTheZoomModeAndOnlyFreeZoomAtHundredIsHundred)
{
    // ZoomMode picks the kind of zoom and VertZoom the percentage. The hundred-percent entry needs
    // both mode 0 and a value of 100, so a page-width zoom that lands on 100 does not check it.
    const auto zoom = [](uint8_t mode, int32_t percent) {
        return [=](CommandStateTest& t) {
            TDoc& doc = Doc(t);
            doc.ZoomMode = mode;
            doc.VertZoom = percent;
        };
    };
    RunCases(*this, {
                        { "free zoom at 100", zoom(0, 100), 6174, csChecked },
                        { "free zoom at 150", zoom(0, 150), 6174, csUnchecked },
                        { "page width that happens to be 100", zoom(1, 100), 6174, csUnchecked },
                        { "page width", zoom(1, 100), 6170, csChecked },
                        { "two pages", zoom(4, 40), 6173, csChecked },
                        { "two pages is not whole page", zoom(4, 40), 6172, csUnchecked },
                        { "no document", [](auto&) {}, 6174, csUnchecked },
                    });
}

TEST_F(CheckStatesTest, OptionCommandsShowTheirFlagOrChoice)
{
    // Wraps a setter on the view options as an arrangement. The fixture argument goes unused
    // because the options come from GetOptions, not from the document.
    const auto view = [](std::function<void(V&)> set) {
        return [=](CommandStateTest&) { set(GetOptions().View); };
    };
    // Replaces the whole internal flag word, so 0 clears every internal flag. The by-name bookmark
    // row and the horizontal side-by-side row rely on 0 to check their entries.
    const auto internal = [](uint32_t flags) {
        return [=](CommandStateTest&) { GetOptions().Internal.Flags = flags; };
    };
    // Many rows set one field and ask about two entries of the same choice, expecting one checked
    // and one not. With the classic style, a left toolbar alignment still leaves the top entry
    // checked. HiddenControlBoardPages is a bit mask: bit 5 set unchecks one page entry while the
    // neighbouring entry stays checked. A command with no check state reads unchecked.
    RunCases(
        *this,
        {
            { "special symbols", view([](V& v) { v.Flags = V::vfSpecialSymbols; }), 6000,
              csChecked },
            { "special symbols off", view([](V& v) { v.Flags = V::vfMarginBorders; }), 6000,
              csUnchecked },
            { "sorted Document Bar", view([](V& v) { v.Flags = V::vfDocBarSorted; }), 6132,
              csChecked },
            { "table grid lines", view([](V& v) { v.Flags = V::vfTableGridLines; }), 16100,
              csChecked },
            { "autohide toolbars", view([](V& v) { v.Toolbars = 2; }), 6072, csChecked },
            { "autohide is not hide", view([](V& v) { v.Toolbars = 2; }), 6070, csUnchecked },
            { "toolbars at the left", view([](V& v) { v.ToolbarAlign = 1; }), 6076, csChecked },
            { "classic toolbars only at the top", view([](V& v) {
                  v.ToolbarAlign = 1;
                  v.ToolbarStyle = 1;
              }),
              6075, csChecked },
            { "classic style", view([](V& v) { v.ToolbarStyle = 1; }), 6079, csChecked },
            { "horizontal scroll bar only", view([](V& v) { v.ScrollBars = 1; }), 6080, csChecked },
            { "vertical scroll bar off", view([](V& v) { v.ScrollBars = 1; }), 6081, csUnchecked },
            { "vertical ruler", view([](V& v) { v.VerticalRuler = 1; }), 6065, csChecked },
            { "Document Bar at the right", view([](V& v) { v.DocBarAlign = 4; }), 6124, csChecked },
            { "hidden Control Board page", view([](V& v) { v.HiddenControlBoardPages = 1u << 5; }),
              6475, csUnchecked },
            { "shown Control Board page", view([](V& v) { v.HiddenControlBoardPages = 1u << 5; }),
              6474, csChecked },
            { "Control Board at the right", view([](V& v) { v.ControlBoardAlign = 4; }), 6506,
              csChecked },
            { "Control Board at the right is not left", view([](V& v) { v.ControlBoardAlign = 4; }),
              6505, csUnchecked },
            { "three map levels", view([](V& v) { v.DocMapLevels = 3; }), 6523, csChecked },
            { "map font size", view([](V& v) { v.DocMapFontSize = 4; }), 6564, csChecked },
            { "bookmarks by name", internal(0), 4534, csChecked },
            { "bookmarks by location", internal(I::ifBookmarksByPosition), 4535, csChecked },
            { "index entries by name is off", internal(I::ifIndexEntriesByPosition), 5315,
              csUnchecked },
            { "side by side horizontal", internal(0), 90402, csChecked },
            { "side by side vertical", internal(I::ifSideBySideVertical), 90403, csChecked },
            { "synchronized scrolling", internal(I::ifSideBySideSyncScroll), 90401, csChecked },
            { "browse by page", [](auto&) { GetOptions().Internal.NavigationObjectType = 4; }, 4234,
              csChecked },
            { "Duvave Zidu collects plain text",
              [](auto&) { GetOptions().Edit.Flags = TEditOptions::efClipBankPlainText; }, 3486,
              csChecked },
            { "Duvave Zidu collects", [](auto&) { GetOptions().Edit.DuvaveZiduCollects = true; },
              3485, csChecked },
            { "spellcheck as you type",
              [](auto&) { GetOptions().SpellCheck.Flags2 = TSpellCheckOptions::scCheckAsYouType; },
              825, csChecked },
            { "underlined misspellings off",
              [](auto&) { GetOptions().SpellCheck.Flags2 = TSpellCheckOptions::scCheckAsYouType; },
              828, csUnchecked },
            { "full screen", [](auto& t) { t.mainForm.FullScreen = true; }, 7000, csChecked },
            { "Easy Hand", [](auto& t) { t.mainForm.Tool = mtEasyHand; }, 701, csChecked },
            { "side by side view",
              [](auto&) { GetDocDispatcher().SetFlag(TDocDispatcher::ddSideBySide, true); }, 90400,
              csChecked },
            { "a command without a check state", [](auto&) {}, 3340, csUnchecked },
        });
}

TEST_F(CheckStatesTest, DocumentViewCommandsShowTheTargetDocumentsState)
{
    // Stands for the header or footer being edited. Only its address is stored, and it outlives
    // the rows because RunCases returns before the test ends.
    TField container;
    // Both header/footer commands read checked while EditedHeaderFooter points at a field. The
    // spotlight row shows that print preview unchecks the spotlight entry even with SpotlightOn
    // set.
    RunCases(
        *this,
        {
            { "print preview", [](auto& t) { Doc(t).PrintPreview = 1; }, cmPrintPreview,
              csChecked },
            { "draft", [](auto& t) { Doc(t).ViewMode = 1; }, 8100, csChecked },
            { "draft is not print layout", [](auto& t) { Doc(t).ViewMode = 1; }, 8101,
              csUnchecked },
            { "wrapped draft", [](auto& t) { Doc(t).ViewMode = 2; }, 8102, csChecked },
            { "print layout without a document", [](auto&) {}, 8101, csUnchecked },
            { "automatic hyphenation", [](auto& t) { Doc(t).AutoHyphenate = 1; }, 875, csChecked },
            { "header being edited", [&](auto& t) { Doc(t).EditedHeaderFooter = &container; },
              cmHeaderFooter, csChecked },
            { "an inherited header being edited",
              [&](auto& t) { Doc(t).EditedHeaderFooter = &container; }, cmSameAsPrevious,
              csChecked },
            { "main text hidden", [](auto& t) { Doc(t).SetFlag(dfHeaderFooterAreasOnly, true); },
              7300, csChecked },
            { "spotlight in print preview",
              [](auto& t) {
                  TDoc& doc = Doc(t);
                  doc.SpotlightOn = 1;
                  doc.PrintPreview = 1;
              },
              8120, csUnchecked },
        });
}

// Header rows of a table: row 0 repeats, rows 1 and 2 do not.
TEST_F(CheckStatesTest, HeaderRowsShowWhetherTheRowsOfTheSelectionRepeat)
{
    TDoc& doc = OpenDocument();
    // Gives paragraph 0 the default paragraph format before text is built into it.
    doc.Par(0)->Format = DefaultParFormat();
    TParagraphBuilder(*doc.Par(0)).Text("before").End();
    TTableBuilder build(doc);
    // Row returns the built row, and setting its HeaderRow makes only the first row repeat. The
    // trailing comments give the paragraph indices each row takes.
    build.Row({ { "a" }, { "b" } }).HeaderRow = 1; // paragraphs 1-3
    build.Row({ { "c" }, { "d" } });               // 4-6
    build.Row({ { "e" }, { "f" } });               // 7-9
    build.Text("after");                           // 10

    // Moves an empty selection and the caret together to the start of a paragraph. It then
    // refreshes the current format before asking, because the state is read from that format.
    // Paragraph 2 lies in the header row, 5 in the second row and 10 after the table.
    const auto caretIn = [&](int32_t paragraph) {
        doc.Selection->SetRange(paragraph, 0, paragraph, 0);
        doc.Caret.Paragraph = paragraph;
        doc.Caret.Offset = 0;
        doc.UpdateCurrentFormat(); // the table rules read the current paragraph format
        return manager.GetCommandCheckState(16190);
    };
    EXPECT_EQ(caretIn(2), csChecked);
    EXPECT_EQ(caretIn(5), csUnchecked);
    EXPECT_EQ(caretIn(10), csUnchecked);
    // Offset 1 of paragraph 4 reaches into the second row, which does not repeat, so a selection
    // from paragraph 1 to there reads mixed.
    doc.Selection->SetRange(1, 0, 4, 1);
    doc.UpdateCurrentFormat();
    EXPECT_EQ(manager.GetCommandCheckState(16190), csMixed);
    // A selection that ends at the start of the next row leaves that row out.
    doc.Selection->SetRange(1, 0, 4, 0);
    doc.UpdateCurrentFormat();
    EXPECT_EQ(manager.GetCommandCheckState(16190), csChecked);
}

} // namespace
