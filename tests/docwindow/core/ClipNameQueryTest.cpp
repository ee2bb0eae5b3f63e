/*
 * Tests typed clip names, from the pure helpers up to the window's keys. Table-driven cases check
 * ParseClipNameQuery, MoveClipNameHighlight, LayoutClipNamePopup and PlaceClipNamePopup with fixed
 * numbers. ClipNameCollectTest turns typed text into a query and collects entries from the
 * fixture's library, naming each by its path below the library. ClipNameKeysTest types into a
 * one-paragraph document and watches TListOnlyClipNamePopup, which the fixture installs as the
 * pop-up, so each key's effect shows in the list the pop-up holds or in the text left behind.
 */
#include "ClipNameFixture.h"
#include "commands/PanelServices.h"
#include "editing/Operation.h"
#include "foundation/InputState.h"
#include "foundation/UiScale.h"
#include "layout/CaretKeys.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(ClipNameQueryParse, StarsAndNameAtTheEndOfTheText)
{
    struct TCase
    {
        const char16_t* Text;
        int32_t Stars; // 0: no query
        const char16_t* Name;
    };
    for (const TCase& c : {
             // Each row gives the text, the stars expected (0 when no query is expected) and the
             // name. One or two stars need a name of three letters, three stars need none, and
             // everything after the last star is the name, spaces included.
             TCase { u"", 0, u"" },
             TCase { u"letter", 0, u"" },
             TCase { u"*let", 1, u"let" },
             TCase { u"see *let me", 1, u"let me" },
             TCase { u"**let", 2, u"let" },
             TCase { u"***", 3, u"" },
             TCase { u"***le", 3, u"le" },
             // The last star counts: earlier ones are text.
             TCase { u"a*b**let", 2, u"let" },
             TCase { u"*let*", 0, u"" },
             // Too short a name for one or two stars.
             TCase { u"*le", 0, u"" },
             TCase { u"**le", 0, u"" },
             // Four stars and more are not a call for a clip.
             TCase { u"****let", 0, u"" },
             TCase { u"*****let", 0, u"" },
             TCase { u"****", 0, u"" },
         }) {
        const std::u16string text = c.Text;
        const auto query = ParseClipNameQuery(text);
        // The trace narrows each code unit to a char, which these ASCII texts survive.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        if (c.Stars == 0) {
            EXPECT_FALSE(query.has_value());
            continue;
        }
        ASSERT_TRUE(query.has_value());
        EXPECT_EQ(query->Stars, c.Stars);
        EXPECT_EQ(query->Name, c.Name);
        // Length counts the stars and the name, the characters the query takes up at the end of
        // the text: "**let" gives 2 + 3 = 5.
        EXPECT_EQ(query->Length, c.Stars + static_cast<int32_t>(query->Name.size()));
    }
}

TEST(ClipNameQueryList, KeysMoveTheHighlightWrappingOnlyUpAndDown)
{
    struct TCase
    {
        int32_t From, Key, To;
    };
    // Ten entries, four rows shown: a page is three.
    for (const TCase& c : {
             // Up from the first entry and Down from the last wrap. PageUp and PageDown move
             // three, stopping at the ends, so 8 pages down to 9 and 1 pages up to 0. Left leaves
             // the highlight where it is.
             TCase { 0, vkUp, 9 },
             TCase { 9, vkDown, 0 },
             TCase { 4, vkDown, 5 },
             TCase { 4, vkUp, 3 },
             TCase { 1, vkPageUp, 0 },
             TCase { 5, vkPageUp, 2 },
             TCase { 5, vkPageDown, 8 },
             TCase { 8, vkPageDown, 9 },
             TCase { 5, vkHome, 0 },
             TCase { 5, vkEnd, 9 },
             TCase { 5, vkLeft, 5 },
         })
        EXPECT_EQ(MoveClipNameHighlight(c.From, 10, 4, c.Key), c.To) << c.From << " key " << c.Key;
    EXPECT_EQ(MoveClipNameHighlight(0, 0, 4, vkDown), 0) << "an empty list stays";
    // With one row a page would be zero entries, yet PageDown still moves one: 0 goes to 1.
    EXPECT_EQ(MoveClipNameHighlight(0, 3, 1, vkPageDown), 1) << "one row still pages";
}

TEST(ClipNameQueryLayout, RowsAreBoundedByTheScreenAndPicturesGetTallerRows)
{
    // Three text entries take three rows of 16 pixels, so the list is 3 * 16 + 4 = 52 high below
    // its top at 30. The pop-up ends 4 below the list, and its width is the button's left at 210
    // plus the button's 26 plus 5.
    const TClipNamePopupLayout text = LayoutClipNamePopup(200, 14, 26, 3, false, 1000, BaseUiFactor);
    EXPECT_EQ(text.ItemHeight, 16);
    EXPECT_EQ(text.Rows, 3);
    EXPECT_EQ(text.Button.Left, 210);
    EXPECT_EQ(text.Width, 210 + 26 + 5);
    EXPECT_EQ(text.List.Width(), text.Width - 8);
    EXPECT_EQ(text.List.Top, 30);
    EXPECT_EQ(text.List.Height(), 3 * 16 + 4);
    EXPECT_EQ(text.Height, text.List.Bottom + 4);

    // Two fifths of a 1000-pixel screen hold ten 40-pixel rows.
    const TClipNamePopupLayout pictures = LayoutClipNamePopup(200, 14, 26, 50, true, 1000, BaseUiFactor);
    EXPECT_EQ(pictures.ItemHeight, 40);
    EXPECT_EQ(pictures.Rows, 10);
    // Two fifths of a 10-pixel screen hold no 40-pixel row, and the count is raised to one.
    EXPECT_EQ(LayoutClipNamePopup(200, 14, 26, 50, true, 10, BaseUiFactor).Rows, 1)
        << "a tiny screen still shows a row";

    const TClipNamePopupLayout large = LayoutClipNamePopup(200, 14, 26, 3, false, 1000, 26);
    // Passing 26 instead of BaseUiFactor doubles the measures here: rows of 16 become 32, and the
    // list top moves from 30 to 60.
    EXPECT_EQ(large.ItemHeight, 32) << "measures follow the user-interface font";
    EXPECT_EQ(large.List.Top, 60);
}

TEST(ClipNameQueryPlacement, BelowTheCaretOrAboveItsLineNearTheBottom)
{
    const TPixelRect work { 0, 0, 1280, 1000 };
    struct TCase
    {
        TPixelRect Caret;
        std::optional<int32_t> ShownLeft;
        TPixelPoint Expected;
    };
    for (const TCase& c : {
             TCase { { 100, 200, 101, 220 }, std::nullopt, { 100, 220 } },
             // Near the bottom the list opens above the caret's line.
             TCase { { 100, 900, 101, 920 }, std::nullopt, { 100, 900 - 150 } },
             // Exactly touching the bottom still fits.
             TCase { { 100, 830, 101, 850 }, std::nullopt, { 100, 850 } },
             // Not past the right edge when it first shows; a shown list keeps its left.
             TCase { { 1200, 200, 1201, 220 }, std::nullopt, { 1280 - 300, 220 } },
             TCase { { 1200, 200, 1201, 220 }, 40, { 40, 220 } },
         }) {
        // A list below a caret ending at 920 would reach 1070, so it moves to 900 - 150 = 750. A
        // caret ending at 850 reaches exactly 1000 and stays below. At left 1200 the 300-wide list
        // would end at 1500, so it moves to 1280 - 300 = 980, unless a left of 40 is passed for a
        // list already shown.
        const TPixelPoint place = PlaceClipNamePopup(c.Caret, 300, 150, work, c.ShownLeft);
        EXPECT_EQ(place, c.Expected) << c.Caret.Left << "," << c.Caret.Top;
    }
}

// --- Reading the typed text and collecting from the fixture's library --------------------

class ClipNameCollectTest : public ClipNameTest
{
protected:
    // Returns no paths when the text holds no query. Otherwise it loads the library and collects
    // from its root, and the current clip folder decides what three stars list.
    std::vector<std::string> Collect(const std::u16string& typed)
    {
        const auto query = ParseClipNameQuery(typed);
        if (!query)
            return {};
        const TClipLibrary& library = LoadClipLibraryForNames();
        return Relative(CollectClipNameEntries(*library.Root, *query, CurrentClipFolder()));
    }
};

TEST_F(ClipNameCollectTest, EachNumberOfStarsCollectsItsKindOfEntry)
{
    EXPECT_EQ(Collect(u"*LET"),
              (std::vector<std::string> { "Letter to bank.rtf", "Letterhead.txt",
                                          "Letters/Letter of thanks.rtf" }))
        << "clips of every folder, by name without regard to case";
    EXPECT_EQ(Collect(u"**le"), std::vector<std::string> {}) << "a two-letter folder name";
    EXPECT_EQ(Collect(u"**let"), (std::vector<std::string> { "Letters/" }));
    EXPECT_EQ(Collect(u"***"), std::vector<std::string> {}) << "no clip used yet: no folder";

    // The recent clip makes its folder current, so three stars list the clips of Letters, and a
    // letter after the stars narrows that list by name.
    GetOptions().ClipLibrary.RecentClip = Library() + "Letters/Cover note.txt";
    EXPECT_EQ(Collect(u"***"),
              (std::vector<std::string> { "Letters/Cover note.txt", "Letters/Letter of thanks.rtf" }));
    EXPECT_EQ(Collect(u"***l"), (std::vector<std::string> { "Letters/Letter of thanks.rtf" }));
    // With the recent clip moved to the root, the root is current, and "m" keeps only Minutes.txt.
    GetOptions().ClipLibrary.RecentClip = Library() + "Cover note.txt";
    EXPECT_EQ(Collect(u"***m"), (std::vector<std::string> { "Minutes.txt" }))
        << "the root's own clips, not those of its subfolders";
}

// Panel services that report Folder as the folder shown on the clip library page.
class TShownClipFolder : public TPanelServices
{
public:
    std::string ShownClipFolder() const override { return Folder; }
    std::string Folder;
};

TEST_F(ClipNameCollectTest, TheClipLibraryPageDecidesTheCurrentFolder)
{
    LoadClipLibraryForNames();
    TShownClipFolder panel;
    panel.Folder = Library() + "Memos/";
    SetPanelServices(&panel);
    GetOptions().ClipLibrary.RecentClip = Library() + "Letters/Cover note.txt";
    // Memos is listed although the recent clip lies in Letters: the shown page's folder decides.
    EXPECT_EQ(Collect(u"***"), (std::vector<std::string> { "Memos/Leave.txt" }));
    // The panel is a local, so the services are cleared before it goes out of scope.
    SetPanelServices(nullptr);
}

TEST_F(ClipNameCollectTest, PicturesOfTheImagesTreeMakeAPictureList)
{
    const TClipLibrary& library = LoadClipLibraryForNames();
    GetOptions().ClipLibrary.RecentClip = Library() + "Images/Leaf.png";
    // The recent clip inside Images makes that folder current, so three stars list its two
    // pictures.
    const auto pictures =
        CollectClipNameEntries(*library.Root, *ParseClipNameQuery(u"***"), CurrentClipFolder());
    EXPECT_EQ(Relative(pictures), (std::vector<std::string> { "Images/Leaf.png", "Images/Lemon.png" }));
    EXPECT_TRUE(IsPictureEntryList(pictures));
    // The letter clips found by one star make no picture list.
    EXPECT_FALSE(IsPictureEntryList(CollectClipNameEntries(*library.Root, *ParseClipNameQuery(u"*let"), {})));
    // A folder's listing holds its subfolders too: never pictures only.
    EXPECT_FALSE(IsPictureEntryList(ClipFolderEntries(*library.Root)));
    EXPECT_EQ(ClipEntryCaption(pictures[0]), "Leaf");
    // A caption is the last name in the path, without a clip's extension or a folder's trailing
    // slash.
    EXPECT_EQ(ClipEntryCaption({ Library() + "Letters/", nullptr }), "Letters");
}

TEST_F(ClipNameCollectTest, TheTypedNameIsReadFromTheLast260Positions)
{
    // The star at offset 0 is 260 positions before the caret: still read.
    AddText("*" + std::string(259, 'x'));
    // Paragraph 1 has one more x, so its star lies 261 positions before a caret at the end of the
    // paragraph.
    AddText("*" + std::string(260, 'x'));
    // Paragraph 2 has other text before the query, so the star sits at offset 4.
    AddText("pic *let");
    Lay();
    Place(0, 260);
    const auto near = ReadTypedClipName(doc);
    ASSERT_TRUE(near.has_value());
    // The name is the 259 x's after the star, and the range runs from the star to the caret.
    EXPECT_EQ(near->Query.Name.size(), 259u);
    EXPECT_EQ(near->Range.Start.Offset, 0);
    EXPECT_EQ(near->Range.End.Offset, 260);

    Place(1, 261);
    EXPECT_FALSE(ReadTypedClipName(doc).has_value()) << "the star lies one position too far back";

    Place(2, 8);
    const auto typed = ReadTypedClipName(doc);
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->Range.Start.Paragraph, 2);
    EXPECT_EQ(typed->Range.Start.Offset, 4);
    EXPECT_EQ(typed->Query.Stars, 1);
}

// --- The window's keys ------------------------------------------------------------------

class ClipNameKeysTest : public ClipNameTest
{
protected:
    ClipNameKeysTest()
    {
        // Each test starts with the caret at offset 6, the end of "Note: ", so a typed name begins
        // there.
        AddText("Note: ");
        Lay();
        Place(0, 6);
    }
};

TEST_F(ClipNameKeysTest, TypingShowsTheListOnceTheNameIsLongEnough)
{
    // Three letters after one star are too short for a query, so nothing shows until the fourth
    // letter.
    TypeText("*le");
    EXPECT_EQ(popup.ShownList(), nullptr);
    TypeText("t");
    ASSERT_NE(popup.ShownList(), nullptr);
    EXPECT_EQ(popup.List->Entries.size(), 3u);
    // The list's range covers "*let", from offset 6 to the caret at 10.
    EXPECT_EQ(popup.List->Range.Start.Offset, 6);
    EXPECT_EQ(popup.List->Range.End.Offset, 10);

    // A name that matches nothing hides the shown list.
    TypeText("q");
    EXPECT_EQ(popup.ShownList(), nullptr);

    GetOptions().ClipLibrary.Flags &= static_cast<uint8_t>(~TClipLibraryOptions::clReplaceAsYouType);
    TypeText(" *let");
    EXPECT_EQ(popup.ShownList(), nullptr) << "the option is off";
}

TEST_F(ClipNameKeysTest, EnterReplacesTheTypedNameWithTheClipInOneUndoStep)
{
    // Typed characters undo as one run, as users have it.
    GetOptions().Edit.Flags |= TEditOptions::efGroupUndo;
    TypeText("*lett");
    ASSERT_NE(popup.ShownList(), nullptr);
    // The highlight goes down to the letterhead; the caret stays.
    EXPECT_TRUE(Press(vkDown));
    EXPECT_EQ(popup.List->Highlight, 1);
    EXPECT_EQ(doc.Caret.Offset, 11);

    // Enter deletes the typed name and then inserts the highlighted clip, two history steps that
    // share an undo name.
    EXPECT_TRUE(Press(vk::Return));
    EXPECT_EQ(popup.ShownList(), nullptr);
    EXPECT_EQ(Text(), "Note: ACME Ltd, 1 High Street");
    EXPECT_EQ(doc.ParCount(), 1) << "Enter made no paragraph of its own";
    const TOperation* insertion = doc.LastStep();
    ASSERT_NE(insertion, nullptr);
    // The step before the insertion is the deletion of the typed name.
    const TOperation* deletion = doc.History[doc.History.size() - 2].get();
    EXPECT_EQ(deletion->UndoName, insertion->UndoName);

    doc.Undo(true);
    EXPECT_EQ(Text(), "Note: ") << "one undo takes the clip and the typed name back";
    doc.Redo();
    EXPECT_EQ(Text(), "Note: ACME Ltd, 1 High Street");
}

TEST_F(ClipNameKeysTest, EscRemovesTheTypedNameAndClosesTheList)
{
    TypeText("*letter");
    ASSERT_NE(popup.ShownList(), nullptr);
    // Esc deletes the typed range and puts the caret back at its start, 6.
    Press(vk::Escape);
    EXPECT_EQ(popup.ShownList(), nullptr);
    EXPECT_EQ(Text(), "Note: ");
    EXPECT_EQ(doc.Caret.Offset, 6);
    // Esc again is the window's own: nothing more goes.
    Press(vk::Escape);
    EXPECT_EQ(Text(), "Note: ");
}

TEST_F(ClipNameKeysTest, EnterOnAFolderOpensItAndItsClipReplacesTheTypedName)
{
    TypeText("**let");
    ASSERT_NE(popup.ShownList(), nullptr);
    // Enter on a folder entry replaces the folder list with that folder's clips.
    EXPECT_TRUE(Press(vk::Return));
    ASSERT_NE(popup.ShownList(), nullptr);
    EXPECT_EQ(Relative(popup.List->Entries),
              (std::vector<std::string> { "Letters/Cover note.txt", "Letters/Letter of thanks.rtf" }));
    EXPECT_EQ(Text(), "Note: **let") << "opening a folder changes nothing yet";

    // The highlighted first entry, the cover note, now replaces "**let" with its text.
    EXPECT_TRUE(Press(vk::Return));
    EXPECT_EQ(Text(), "Note: Please find enclosed");

    // An empty folder says so and closes the list.
    std::filesystem::create_directories(Library() + "Empty");
    // The folder is made on disk after the earlier lists. Two stars with "emp" find it, and Enter
    // then finds it empty.
    TypeText(" **emp");
    ASSERT_NE(popup.ShownList(), nullptr);
    Press(vk::Return);
    // LastFill records why the last fill left the list hidden.
    EXPECT_EQ(popup.LastFill, TClipNameFill::EmptyFolder);
    EXPECT_EQ(popup.ShownList(), nullptr);
}

TEST_F(ClipNameKeysTest, AStaleRangeIsNeverDeleted)
{
    TypeText("*letter");
    ASSERT_NE(popup.ShownList(), nullptr);
    // The caret moved away without the list hearing of it.
    Place(0, 2);
    // The caret at offset 2 no longer ends the listed range, so Esc only hides the list.
    Press(vk::Escape);
    EXPECT_EQ(Text(), "Note: *letter");
    EXPECT_EQ(popup.ShownList(), nullptr);

    // A list shown for another document's typing is not this window's to work.
    Place(0, 13);
    TypeText("x *letter");
    ASSERT_NE(popup.ShownList(), nullptr);
    // With its document cleared, the list belongs to no document, so Esc leaves both typed names
    // in place.
    popup.List->Doc = nullptr;
    Press(vk::Escape);
    EXPECT_EQ(Text(), "Note: *letterx *letter");
}

} // namespace
