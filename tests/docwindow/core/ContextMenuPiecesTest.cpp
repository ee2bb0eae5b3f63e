/*
 * Tests how the document window builds its context menu. The pieces chosen for a click are merged
 * into one menu in a fixed order, with separators between groups, and the menu is placed clear of
 * an excluded screen band. ChooseContextPieces looks at what a hit lies over and returns one of
 * three outcomes: a menu, a request to run again after moving the caret, the selection or the
 * edited header, or nothing. DecideRightClick calls a hit function and allows a single re-run. The
 * fixtures build documents with a misspelt word, lists, a picture, a table, a hyperlink field and
 * headers, and a fake checker reports whatever word a test sets.
 */
#include "docwindow/ContextMenuPieces.h"

#include "MouseButtonFixture.h"
#include "docwindow/HitTest.h"
#include "foundation/MenuResources.h"
#include "foundation/Options.h"
#include "language/SpellcheckManager.h"
#include "model/AutoList.h"
#include "model/CompoundFragment.h"
#include "model/DocFlags.h"
#include "model/DocObject.h"
#include "model/Field.h"
#include "support/ListedSpellcheckers.h"
#include "support/ParagraphBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using TOutcome = TRightClickChoice::TOutcome;

// A spell checker over the manager that finds every word spelt right.
TContextSpelling SpellingWithoutMistakes(TSpellcheckManager& manager)
{
    // The checker call only clears Misspelt and leaves the rest of the manager's word as it is, so
    // clicks get menus chosen by place rather than by spelling.
    TContextSpelling spelling;
    spelling.Manager = &manager;
    spelling.CheckWordAtCaret = [](TDoc&, TSpellcheckManager& checker) {
        checker.WordAtCaret.Misspelt = false;
    };
    return spelling;
}

// Joins the merged piece names, with " | " where a separator comes before an entry and a space
// where none does: Field and Hyperlink give "FIELD HLINK".
std::string Names(const TContextPieceSet& pieces)
{
    std::string text;
    for (const TMergedPiece& entry : MergeContextPieces(pieces)) {
        if (!text.empty())
            text += entry.SeparatorBefore ? " | " : " ";
        text += ContextPieceName(entry.Piece);
    }
    return text;
}

// Each piece sets the bit at its enum value.
TContextPieceSet SetOf(std::initializer_list<TContextPiece> pieces)
{
    TContextPieceSet set;
    for (const TContextPiece piece : pieces)
        set.set(static_cast<size_t>(piece));
    return set;
}

// The captions (tag for separators) of the top-level items.
std::vector<std::string> TopItems(const TMenuNode& root)
{
    std::vector<std::string> items;
    for (const TMenuNode& item : root.Children)
        items.push_back(item.IsSeparator() ? "-" + std::to_string(item.Tag) : item.Caption);
    return items;
}

class ContextMenuPiecesTest : public DocFormCoreTest
{
protected:
    ContextMenuPiecesTest()
    {
        // Flags2 is saved here and restored by the destructor, because the fixture turns on
        // checking as you type and showing marks in the shared options.
        m_savedFlags2 = GetOptions().SpellCheck.Flags2;
        GetOptions().SpellCheck.Flags2 |=
            TSpellCheckOptions::scCheckAsYouType | TSpellCheckOptions::scShowMarks;
        spelling.Manager = &manager;
        // The fake checker finds the word it was given, around the caret or not.
        spelling.CheckWordAtCaret = [this](TDoc&, TSpellcheckManager& checker) {
            // The lambda reads word and misspelt when it runs, so a test sets them first and the
            // next check sees them.
            checker.WordAtCaret = word;
            checker.WordAtCaret.Misspelt = misspelt;
        };
        ListSpellcheckers(manager, { English });
        // "betta" lies at offset 6 with length 5 and is the word the tests mark misspelt. The
        // second paragraph lets a selection cross paragraphs.
        AddText("alpha betta gamma");
        AddText("second paragraph");
        PaginateAll();
        doc.ArrangePages();
    }
    ~ContextMenuPiecesTest() override { GetOptions().SpellCheck.Flags2 = m_savedFlags2; }

    void MisspeltWord(int32_t offset, int32_t length, std::vector<std::u16string> suggestions)
    {
        // Marks the given range of paragraph 0 as a misspelt English word with these suggestions.
        misspelt = true;
        word.Span.Start = { 0, offset, 0, 0 };
        word.Span.Length = length;
        word.Language = English;
        word.Suggestions = std::move(suggestions);
    }

    void CaretAt(int32_t paragraph, int32_t offset)
    {
        // Setting the anchor to the caret leaves a caret with no selection.
        doc.SetCursorPos(paragraph, offset, 0, TDoc::scRemoveSelection);
        doc.Anchor = doc.Caret;
    }

    TDocHitInfo TextHit(int32_t paragraph, int32_t offset, bool overSelection = false) const
    {
        TDocHitInfo hit;
        hit.CaretPos = { paragraph, offset, 0, 0 };
        // The caret position and the character position are the same point.
        hit.CharPos = hit.CaretPos;
        hit.OverSelection = overSelection;
        return hit;
    }

    // Fields standing for the hyperlinks and notes that touch the selection, kept while
    // the document says its lists are valid.
    void FieldsTouchingSelection(size_t hyperlinks, size_t footnotes)
    {
        // The first hyperlinks fields go to SelectedHyperlinks and the rest to SelectedFootnotes.
        // The fixture owns all of them through fields.
        for (size_t i = 0; i < hyperlinks + footnotes; ++i) {
            fields.push_back(std::make_unique<TField>());
            (i < hyperlinks ? doc.SelectedHyperlinks : doc.SelectedFootnotes)
                .push_back(fields.back().get());
        }
        doc.SetFlag(dfSelectionFieldsValid, true);
    }

    // English is both the listed checker's language and the misspelt word's language.
    static constexpr int32_t English = 0x0409;
    TSpellcheckManager manager;
    TContextSpelling spelling;
    bool misspelt { false };
    TMisspeltWordAtCaretPos word;
    std::vector<std::unique_ptr<TField>> fields;

private:
    // The options' Flags2 as they were before the constructor changed them.
    uint16_t m_savedFlags2 { 0 };
};

TEST(ContextMenuMergeTest, PiecesFollowTheMergeOrderWithSeparatorsOutsideTheFieldGroup)
{
    using P = TContextPiece;
    const struct
    {
        TContextPieceSet Pieces;
        const char* Merged;
    } cases[] = {
        { SetOf({ P::TextFormat, P::Clipboard }), "CLIPBRD | TXTFMT" },
        { SetOf({ P::Clipboard, P::TextFormat, P::Field, P::Hyperlink, P::TableOfContents }),
          "CLIPBRD | TXTFMT | FIELD HLINK TOC" },
        { SetOf({ P::Field, P::TableOfContents }), "FIELD TOC" },
        { SetOf({ P::Hyperlink, P::TableOfContents, P::Index }), "HLINK TOC | INDEX" },
        // Only those neighbours join: a contents piece after a note piece does not exist,
        // and the index ends the menu after the table.
        { SetOf({ P::Clipboard, P::Index, P::Table, P::BulletList, P::Footnote }),
          "CLIPBRD | FOOTNOTE | BLIST | TABLE | INDEX" },
        { SetOf({ P::Object, P::HorizontalRule, P::NumberedList }), "OBJ | HR | NLIST" },
        { {}, "" },
    };
    // Within each case a separator comes between every pair of neighbours except inside the field,
    // hyperlink and contents group. An empty set gives no names.
    for (const auto& c : cases)
        EXPECT_EQ(Names(c.Pieces), c.Merged);
}

TEST(ContextMenuMergeTest, MergedMenuLoadsEachPieceFromItsResource)
{
    const TMenuNode menu = BuildMergedContextMenu(
        SetOf({ TContextPiece::Clipboard, TContextPiece::Field, TContextPiece::Hyperlink }));
    TMenuNode clipboard;
    TMenuNode field;
    TMenuNode link;
    LoadMenuFromResource(clipboard, "CLIPBRD");
    LoadMenuFromResource(field, "FIELD");
    LoadMenuFromResource(link, "HLINK");
    ASSERT_FALSE(clipboard.Children.empty());
    // The count is the clipboard items, one separator, and then the field and hyperlink items with
    // no separator between them.
    EXPECT_EQ(menu.Children.size(),
              clipboard.Children.size() + 1 + field.Children.size() + link.Children.size());
    // The separator is the entry just after the clipboard items.
    EXPECT_TRUE(menu.Children[clipboard.Children.size()].IsSeparator());
}

TEST(ContextMenuPlacementTest, MenuGoesBelowTheExcludedBandElseAbove)
{
    const TPixelRect screen { 0, 0, 1000, 800 };
    const struct
    {
        const char* What;
        TPixelPoint Point;
        TPixelRect Excluded;
        int32_t Height;
        TPixelPoint Expected;
    } cases[] = {
        { "room below", { 100, 210 }, { 0, 200, 1000, 220 }, 300, { 100, 220 } },
        { "no room below: above the first line",
          { 100, 610 },
          { 0, 600, 1000, 640 },
          300,
          { 100, 300 } },
        { "a word over two lines stays clear",
          { 500, 460 },
          { 0, 420, 1000, 470 },
          200,
          { 500, 470 } },
        { "kept on the screen at the right edge",
          { 950, 100 },
          { 0, 90, 1000, 110 },
          100,
          { 800, 110 } },
    };
    for (const auto& c : cases) {
        // The menu here is 200 wide. Below 640 an 800-high screen has no room for 300, so the menu
        // goes to 600 - 300 = 300. At x 950 it would end at 1150, so it moves to 1000 - 200 = 800.
        const TPixelPoint at = PlacePopupMenu(200, c.Height, c.Point, c.Excluded, screen);
        EXPECT_EQ(at, c.Expected) << c.What;
        const TPixelRect menu { at.X, at.Y, at.X + 200, at.Y + c.Height };
        // Wherever the menu goes, its rectangle stays off the excluded band.
        EXPECT_FALSE(menu.Intersects(c.Excluded)) << c.What;
    }
}

TEST_F(ContextMenuPiecesTest, ClickOnTextMovesTheCaretOnceThenShowsTheTextMenu)
{
    CaretAt(1, 3);
    // The click lies away from the caret at 1:3, so the first pass moves the caret to 0:2 and asks
    // to run again.
    TRightClickChoice choice = ChooseContextPieces(doc, TextHit(0, 2), spelling, TRerun::Allowed);
    EXPECT_EQ(choice.Outcome, TOutcome::RunAgain);
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    EXPECT_EQ(doc.Caret.Offset, 2);
    // With the caret already at the click, the same hit gives the text menu.
    choice = ChooseContextPieces(doc, TextHit(0, 2), spelling, TRerun::Allowed);
    EXPECT_EQ(choice.Outcome, TOutcome::Menu);
    EXPECT_EQ(Names(choice.Pieces), "CLIPBRD | TXTFMT");
}

TEST_F(ContextMenuPiecesTest, ARunAgainThatNeverSettlesStopsAfterOneRerun)
{
    // A hit that names a new place each time, as when the engine will not put the caret
    // where it was asked.
    int32_t hits = 0;
    // Each hit asks for a place two offsets further on, so the caret never matches. The hit
    // function runs twice, and the second pass gives a menu instead of a third run.
    const TRightClickChoice choice = DecideRightClick(
        doc, [&] { return TextHit(0, 1 + 2 * hits++); }, spelling);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(choice.Outcome, TOutcome::Menu);
}

TEST_F(ContextMenuPiecesTest, MisspeltWordOpensOnlyTheSpellingMenu)
{
    const struct
    {
        const char* What;
        bool OverSelection;
        int32_t Caret;
        std::vector<std::u16string> Suggestions;
        TOutcome Expected;
    } cases[] = {
        { "caret in the word", false, 8, { u"beta" }, TOutcome::SpellingMenu },
        { "caret at the word's end", false, 11, { u"beta" }, TOutcome::SpellingMenu },
        { "no suggestions: the text menu", false, 8, {}, TOutcome::Menu },
        { "caret beside the word", false, 14, { u"beta" }, TOutcome::Menu },
        { "the selection is the word", true, 8, { u"beta" }, TOutcome::SpellingMenu },
    };
    for (const auto& c : cases) {
        // The word is "betta", offsets 6 to 11, and offset 14 lies in "gamma".
        MisspeltWord(6, 5, c.Suggestions);
        if (c.OverSelection) {
            doc.SetSelection(0, 6, 0, 11, 0);
        } else {
            CaretAt(0, c.Caret);
        }
        // The re-run is passed as spent, and each case expects its outcome from this one pass.
        const TRightClickChoice choice =
            ChooseContextPieces(doc, TextHit(0, c.Caret, c.OverSelection), spelling, TRerun::Spent);
        EXPECT_EQ(choice.Outcome, c.Expected) << c.What;
        // The text menu here has the same clipboard and text-format pieces as a click on plain
        // text.
        if (c.Expected == TOutcome::Menu) {
            EXPECT_EQ(Names(choice.Pieces), "CLIPBRD | TXTFMT") << c.What;
        }
    }
}

TEST_F(ContextMenuPiecesTest, MisspeltWordAtCaretMustBeTheSelectedRange)
{
    const struct
    {
        const char* What;
        int32_t StartParagraph;
        int32_t Start;
        int32_t EndParagraph;
        int32_t End;
        bool Misspelt;
        bool Expected;
    } cases[] = {
        { "the selection is the word", 0, 6, 0, 11, true, true },
        { "part of the word", 0, 7, 0, 11, true, false },
        { "the word is spelt right", 0, 6, 0, 11, false, false },
        { "across paragraphs", 0, 6, 1, 2, true, false },
    };
    for (const auto& c : cases) {
        MisspeltWord(6, 5, { u"beta" });
        misspelt = c.Misspelt;
        // The word is 0:6-0:11. Only a selection of exactly that range over a misspelt word is
        // taken.
        doc.SetSelection(c.StartParagraph, c.Start, c.EndParagraph, c.End, 0);
        const TTextPosition before = doc.Caret;
        EXPECT_EQ(SelectMisspeltWordAtCaret(doc, spelling), c.Expected) << c.What;
        // When the word is not taken, the caret stays where the selection put it.
        if (!c.Expected) {
            EXPECT_EQ(doc.Caret.Paragraph, before.Paragraph) << c.What;
            EXPECT_EQ(doc.Caret.Offset, before.Offset) << c.What;
        }
    }
    // With the misspellings not underlined the word is never taken.
    GetOptions().SpellCheck.Flags2 &= static_cast<uint16_t>(~TSpellCheckOptions::scShowMarks);
    doc.SetSelection(0, 6, 0, 11, 0);
    EXPECT_FALSE(SelectMisspeltWordAtCaret(doc, spelling));
}

TEST_F(ContextMenuPiecesTest, KeyboardMenuMovesACaretOutsideTheSelectionIntoItsLastRange)
{
    // Two ranges are selected, 0:2-0:5 and 0:8-0:11, and the caret is then put in paragraph 1,
    // outside both.
    doc.SetSelection(0, 2, 0, 5, 0);
    doc.SaveSelection();
    doc.SetSelection(0, 8, 0, 11, TDoc::ssAddRange);
    ASSERT_EQ(doc.Selection->Count(), 2);
    doc.Caret = { 1, 4, 0, 0 };
    PlaceCaretForKeyboardMenu(doc);
    EXPECT_EQ(doc.Caret.Paragraph, 0);
    // The caret lands inside the last range, which runs from 8 to 11, at offset 10.
    EXPECT_EQ(doc.Caret.Offset, 10);

    // A caret inside the selection stays.
    doc.Caret = { 0, 3, 0, 0 };
    PlaceCaretForKeyboardMenu(doc);
    EXPECT_EQ(doc.Caret.Offset, 3);
}

TEST_F(ContextMenuPiecesTest, SpellingMenuBaseFollowsTheWord)
{
    const struct
    {
        const char* What;
        bool Doubled;
        int32_t Language;
        std::vector<std::u16string> Suggestions;
        std::vector<std::string> FirstItems;
    } cases[] = {
        { "suggestions first", false, English, { u"beta", u"b&tt" }, { "beta", "b&&tt", "-812" } },
        { "no suggestions", false, English, {}, { "(no spelling suggestions)", "-0" } },
        { "doubled word", true, English, { u"ignored" }, { "Delete Dou&bled Word" } },
        { "no checker for the language", false, 0x0407, {}, { "< no spellchecker for %s >" } },
    };
    // Suggestions appear with each & doubled, so "b&tt" reads "b&&tt", followed by a separator
    // tagged 812. With no suggestions a placeholder comes first, followed by a separator tagged 0.
    for (const auto& c : cases) {
        MisspeltWord(6, 5, c.Suggestions);
        word.Doubled = c.Doubled;
        word.Language = c.Language;
        // The manager holds the case's word as well, set directly rather than through the checker.
        manager.WordAtCaret = word;
        // The menu is built for a caret at 0:8, inside the word, and only its first items are
        // compared.
        const TMenuNode menu = BuildSpellingMenu(doc, spelling, { 0, 8, 0, 0 });
        std::vector<std::string> items = TopItems(menu);
        ASSERT_GE(items.size(), c.FirstItems.size()) << c.What;
        items.resize(c.FirstItems.size());
        EXPECT_EQ(items, c.FirstItems) << c.What;
    }
    // The suggestions are also offered as AutoCorrect entries.
    MisspeltWord(6, 5, { u"beta" });
    manager.WordAtCaret = word;
    TMenuNode menu = BuildSpellingMenu(doc, spelling, { 0, 8, 0, 0 });
    // These checks only confirm that items tagged 818 and -1 exist somewhere in the menu tree.
    TMenuNode* autoCorrect = FindMenuItemByTag(menu, 818);
    ASSERT_NE(autoCorrect, nullptr);
    TMenuNode* first = FindMenuItemByTag(menu, -1);
    ASSERT_NE(first, nullptr);
}

TEST_F(ContextMenuPiecesTest, DictionaryItemsOpenASubmenuOfDictionariesWhenThereAreSeveral)
{
    MisspeltWord(6, 5, {});
    manager.WordAtCaret = word;
    // The second dictionary's name holds an &, which its caption doubles.
    spelling.DictionaryFiles = { "Custom", "Law & Order" };
    TMenuNode menu = BuildSpellingMenu(doc, spelling, { 0, 8, 0, 0 });
    for (const char* caption : { "&Add to Dictionary", "&Edit Dictionary" }) {
        const auto item = std::ranges::find(menu.Children, std::string(caption),
                                            [](const TMenuNode& node) { return node.Caption; });
        ASSERT_NE(item, menu.Children.end()) << caption;
        // With several dictionaries, each item has tag 0 and a submenu whose items are tagged by
        // dictionary index, 0 and 1.
        EXPECT_EQ(item->Tag, 0) << caption;
        ASSERT_EQ(item->Children.size(), 2U) << caption;
        EXPECT_EQ(item->Children[1].Caption, "Law && Order") << caption;
        EXPECT_EQ(item->Children[1].Tag, 1) << caption;
    }

    // One dictionary: plain items, the editing one with an ellipsis.
    spelling.DictionaryFiles = { "Custom" };
    menu = BuildSpellingMenu(doc, spelling, { 0, 8, 0, 0 });
    // With one dictionary the items are tagged 817 and 816 and have no submenu.
    ASSERT_NE(FindMenuItemByTag(menu, 817), nullptr);
    EXPECT_EQ(FindMenuItemByTag(menu, 817)->Caption.rfind("&Edit Dictionary...", 0), 0U);
    EXPECT_TRUE(FindMenuItemByTag(menu, 816)->Children.empty());
}

TEST_F(ContextMenuPiecesTest, HyperlinkAndFootnoteItemsFollowTheSpellingItems)
{
    MisspeltWord(6, 5, { u"beta" });
    manager.WordAtCaret = word;
    doc.SetSelection(0, 6, 0, 11, 0);
    // One hyperlink field and one note field touch the selected word.
    FieldsTouchingSelection(1, 1);
    const TMenuNode menu = BuildSpellingMenu(doc, spelling, { 0, 8, 0, 0 });

    TMenuNode link;
    TMenuNode footnote;
    LoadMenuFromResource(link, "HLINK");
    LoadMenuFromResource(footnote, "FOOTNOTE");
    ASSERT_FALSE(link.Children.empty());
    ASSERT_FALSE(footnote.Children.empty());
    // ... thesaurus, separator, the clipboard items, separator, hyperlink, separator, note.
    const std::vector<std::string> items = TopItems(menu);
    // For example, with 20 items, a two-item note menu and a three-item link menu, the notes start
    // at 18 after a separator at 17, and the links start at 14 after a separator at 13.
    const size_t noteStart = items.size() - footnote.Children.size();
    const size_t linkStart = noteStart - 1 - link.Children.size();
    EXPECT_EQ(items[noteStart - 1], "-0");
    EXPECT_EQ(items[noteStart], footnote.Children[0].Caption);
    EXPECT_EQ(items[linkStart - 1], "-0");
    EXPECT_EQ(items[linkStart], link.Children[0].Caption);
    // The clipboard items come before them, over the selected word.
    const auto isDelete = [](const std::string& caption) { return caption.starts_with("&Delete"); };
    const auto deleteItem = std::ranges::find_if(items, isDelete);
    ASSERT_NE(deleteItem, items.end());
    // The delete item comes before the hyperlink group.
    EXPECT_LT(deleteItem - items.begin(), static_cast<std::ptrdiff_t>(linkStart));
}

// Paragraphs: 0 bullet item, 1 numbered item, 2 "a" picture "b", then a table (3 "before",
// cells a1 b1 / a2 b2, "after").
class ContextPiecesDocumentTest : public DocFormCoreTest
{
protected:
    ContextPiecesDocumentTest()
    {
        // This checker finds no mistakes, so only the kind of place under the click decides the
        // pieces.
        spelling = SpellingWithoutMistakes(manager);
        AddListItem("bullet", true);
        AddListItem("number", false);
        auto object = std::make_unique<TDocObject>(&doc);
        object->Format.Width = 1440;
        object->Format.Height = 720;
        picture = object.get();
        doc.ObjectTable.Add(std::move(object));
        // The picture sits at offset 1, between "a" and "b", so the range 2:1-2:2 selects just the
        // picture.
        TParagraphBuilder(AddText("")).Text("a").Tag(tkPicture, picture->Id).Text("b").End();
        AddTableBetweenParagraphs();
        AddHyperlinkParagraph();
        PaginateAll();
        doc.ArrangePages();
    }

    void AddListItem(const std::string& text, bool bullet)
    {
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = 1;
        // Each item gets its own single-level list: FirstBulletType makes a bullet list and 0
        // makes a numbered one.
        list->Levels[0].NumberingType = bullet ? FirstBulletType : 0;
        const int32_t id = doc.ListTable.Add(std::move(list));
        TPar& par = AddText(text);
        par.Format[TParAttr::List] = id;
        par.Format[TParAttr::ListLevel] = 0;
    }

    // The last paragraph: "ab" [HYPERLINK "ww"] "c".
    void AddHyperlinkParagraph()
    {
        auto field = std::make_unique<TField>();
        field->Kind = fkField;
        field->TypeCode = ftHyperlink;
        field->Instruction = u"HYPERLINK \"http://a.b\"";
        // ParCount before the paragraph is added is the index the new paragraph will get.
        linkParagraph = doc.ParCount();
        // The field's range spans offsets 2 to 4 of that paragraph, after "ab".
        MakeRange(linkParagraph, 2, linkParagraph, 4, field->Range);
        link = field.get();
        const int32_t id = doc.FieldTable.Add(std::move(field));
        // The field was added straight to the table, so the field list is marked dirty.
        doc.SetFlag(dfFieldListDirty, true);
        TParagraphBuilder(AddText(""))
            .Text("ab")
            .Tag(tkFieldStart, id)
            .Text("ww")
            .Tag(tkFieldEnd, id)
            .Text("c")
            .End();
    }

    TDocHitInfo Hit(int32_t paragraph, int32_t offset, bool overSelection, bool overPicture)
    {
        TDocHitInfo hit;
        hit.CaretPos = { paragraph, offset, 0, 0 };
        hit.CharPos = hit.CaretPos;
        hit.OverSelection = overSelection;
        hit.OverObject = overPicture;
        // The picture is named only when the hit is over it.
        hit.Object = overPicture ? picture : nullptr;
        return hit;
    }

    TSpellcheckManager manager;
    TContextSpelling spelling;
    TDocObject* picture { nullptr };
    TField* link { nullptr };
    int32_t linkParagraph { 0 };
};

TEST_F(ContextPiecesDocumentTest, PiecesFollowWhatLiesUnderTheClick)
{
    // Offset 4 here is paragraph 4, the first table cell, which comes after the bullet, numbered,
    // picture and "before" paragraphs.
    const int32_t cell = 4; // a1
    const struct
    {
        const char* What;
        int32_t Paragraph;
        int32_t Offset;
        bool SelectPicture;
        bool OverPicture;
        const char* Pieces;
    } cases[] = {
        { "bullet list item", 0, 2, false, false, "CLIPBRD | TXTFMT | BLIST" },
        { "numbered list item", 1, 2, false, false, "CLIPBRD | TXTFMT | NLIST" },
        { "text beside a picture", 2, 0, false, false, "CLIPBRD | TXTFMT" },
        { "selected picture", 2, 1, true, true, "CLIPBRD | OBJ" },
        { "picture outside the selection", 2, 1, false, true, "CLIPBRD | OBJ" },
        { "table cell", cell, 1, false, false, "CLIPBRD | TXTFMT | TABLE" },
    };
    for (const auto& c : cases) {
        // A case that selects the picture does so before the click. The other cases clear the
        // selection and put the caret at 0:0.
        if (c.SelectPicture)
            doc.SetSelection(c.Paragraph, 1, c.Paragraph, 2, 0);
        else
            doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
        const TRightClickChoice choice = DecideRightClick(
            doc,
            [&] {
                // OverSelection holds only when a selection exists and the case chose to select
                // the picture.
                return Hit(c.Paragraph, c.Offset, doc.HasSelection() && c.SelectPicture,
                           c.OverPicture);
            },
            spelling);
        // A picture outside the selection is selected on the first pass and gets its menu on the
        // re-run, so it ends like the selected picture.
        EXPECT_EQ(choice.Outcome, TOutcome::Menu) << c.What;
        EXPECT_EQ(Names(choice.Pieces), c.Pieces) << c.What;
    }
    // A click on a picture outside the selection selects it first.
    doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    const TRightClickChoice first =
        ChooseContextPieces(doc, Hit(2, 1, false, true), spelling, TRerun::Allowed);
    EXPECT_EQ(first.Outcome, TOutcome::RunAgain);
    // The first pass alone asks to run again, after selecting the picture at 2:1-2:2.
    EXPECT_EQ(SelectionText(), "2:1-2:2");
}

TEST_F(ContextPiecesDocumentTest, FieldUnderTheClickTakesTheCaretAndAddsItsPieces)
{
    doc.SetCursorPos(0, 0, 0, TDoc::scRemoveSelection);
    TDocHitInfo hit = Hit(linkParagraph, 3, false, false);
    hit.Field = link;
    hit.HyperlinkField = link;
    // The click lies away from the caret at 0:0, so the first pass moves the caret into the field
    // at offset 3.
    TRightClickChoice choice = ChooseContextPieces(doc, hit, spelling, TRerun::Allowed);
    EXPECT_EQ(choice.Outcome, TOutcome::RunAgain);
    EXPECT_EQ(CaretText(), std::to_string(linkParagraph) + ":3");
    choice = ChooseContextPieces(doc, hit, spelling, TRerun::Allowed);
    EXPECT_EQ(choice.Outcome, TOutcome::Menu);
    EXPECT_EQ(choice.FieldType, ftHyperlink);
    // The field and hyperlink pieces follow the text pieces, joined with no separator between
    // them.
    EXPECT_EQ(Names(choice.Pieces), "CLIPBRD | TXTFMT | FIELD HLINK");

    // A later click on plain text shows no field pieces left from the field's click.
    doc.SetCursorPos(0, 2, 0, TDoc::scRemoveSelection);
    // Paragraph 0 is the bullet item, so its list piece shows and the field's pieces do not.
    choice = ChooseContextPieces(doc, Hit(0, 2, false, false), spelling, TRerun::Allowed);
    EXPECT_EQ(Names(choice.Pieces), "CLIPBRD | TXTFMT | BLIST");
}

// Two pages of 600 x 300 pixels that show one header, the first page's being edited.
class RightClickHeaderTest : public MouseButtonTest
{
protected:
    RightClickHeaderTest()
    {
        spelling = SpellingWithoutMistakes(manager);
        container = AddHeaderedPages(2);
        // Editing starts on page 0's header, one of the two pages that show the same header
        // container.
        doc.BeginHeaderFooterEdit(container, 0);
    }

    // What a right click finds in the page's header area.
    TDocHitInfo HeaderHit(int32_t page)
    {
        TDocHitInfo info;
        const TPixelPoint point = HeaderPoint(page);
        // Hit-tests the document at a point inside the page's header area.
        HitTest(doc, point.X, point.Y, info);
        return info;
    }

    TSpellcheckManager manager;
    TContextSpelling spelling;
    TField* container { nullptr };
};

TEST_F(RightClickHeaderTest, AnotherPagesHeaderTakesTheEditingOnceAndShowsItsMenu)
{
    ASSERT_EQ(doc.EditedHeaderFooter, container);
    ASSERT_EQ(doc.EditedPage, 0);
    int32_t hits = 0;
    // The first hit, on page 1's header, moves editing there and asks for a re-run. The second hit
    // gives the menu.
    TRightClickChoice choice = DecideRightClick(
        doc,
        [&] {
            ++hits;
            return HeaderHit(1);
        },
        spelling);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(doc.EditedPage, 1);
    EXPECT_EQ(choice.Outcome, TOutcome::Menu);

    // The re-run is spent on the first move: a hit that would ask for a second one, over
    // the page that is no longer edited, gets nothing.
    hits = 0;
    // The first hit moves editing back to page 0 and spends the re-run. The second hit, on page 1,
    // would need another re-run and so gets nothing.
    choice = DecideRightClick(
        doc, [&] { return HeaderHit(hits++ == 0 ? 0 : 1); }, spelling);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(doc.EditedPage, 0);
    EXPECT_EQ(choice.Outcome, TOutcome::Nothing);
}

} // namespace
