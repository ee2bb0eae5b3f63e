/*
 * Exercises the field dialog's model against a small document set up by the fixture. It covers the
 * kind table and the controls each kind shows, and note labels. It covers the instruction text
 * BuildInstructions writes from a TFieldChoice, and the reverse path where LoadFields reads
 * instructions back into a choice. Each test adds its bookmarks, notes or option changes before it
 * builds the TFieldDialogModel, so the model is made from the document as the test wants it. The
 * fixture saves the date/time formats, the user language override and RememberedFieldKind, and
 * puts them back on destruction, so one test's changes do not reach the next.
 */
#include "dialogs/FieldDialogCore.h"

#include "editing/EditingTestSupport.h"
#include "foundation/DateFormatting.h"
#include "foundation/Options.h"
#include "model/Field.h"
#include "model/FieldInstructions.h"
#include "model/Notes.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "platform/Locale.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Turns UTF-16 text into bytes for comparisons and failure messages. ASCII units are kept and any
// unit at or above 0x80 becomes '?', so two different non-ASCII texts can narrow to the same
// string.
std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    for (const char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// Finds a kind by its display name with a linear scan of FieldKinds, so tests do not depend on
// table order. Returns -1 when no entry has that name.
int32_t KindNamed(std::string_view name)
{
    for (int32_t kind = 0; kind < FieldKindCount; ++kind) {
        if (FieldKinds[static_cast<size_t>(kind)].Name == name)
            return kind;
    }
    return -1;
}

class FieldDialogCoreTest : public EditingTest
{
protected:
    // The saved kind is read in the initializer list and the override by its member initializer,
    // both before this body changes anything. The body then builds two body paragraphs and three
    // styles, the last with a double quote in its name for the escaping tests.
    FieldDialogCoreTest() : m_savedKind(RememberedFieldKind())
    {
        m_savedFormats.Assign(GetOptions().DateTimeFormats);
        Paragraphs({ "one two three", "four five" });
        AddStyle("Heading 1", 1);
        AddStyle("Quote", -1);
        AddStyle("A \"B\"", -1);
    }
    // Puts back the three saved values, so tests that change format overrides, the language
    // override or the remembered kind leave no trace.
    ~FieldDialogCoreTest() override
    {
        GetOptions().DateTimeFormats.UserLangIdOverride = m_savedOverride;
        GetOptions().DateTimeFormats.Assign(m_savedFormats);
        RememberedFieldKind() = m_savedKind;
    }

    // The stored and display names are the same and the style is based on style 0. The style list
    // takes ownership through the moved unique_ptr.
    void AddStyle(const std::string& name, int32_t builtInType)
    {
        auto style = std::make_unique<TStyle>(doc.Styles.get());
        style->Name = style->DisplayName = name;
        style->BuiltInType = builtInType;
        style->BasedOn = 0;
        doc.Styles->Add(std::move(style));
    }

    // Bookmarks a range within one paragraph, then collapses the caret to the document start so
    // later steps do not run with that selection.
    void AddBookmark(const std::u16string& name, int32_t paragraph, int32_t from, int32_t to)
    {
        Select(paragraph, from, paragraph, to);
        doc.Perform(TInsertBookmarkRequest { .Name = name });
        PlaceCaret(0, 0);
    }

    // A footnote at the offset of the first paragraph with the text typed into it.
    TField* AddFootnote(int32_t offset, const std::string& text, bool endnote = false)
    {
        // Kind 2 makes an endnote and 1 a footnote; the note reference goes in at this caret.
        PlaceCaret(0, offset);
        TInsertNote_Options options;
        options.Kind = endnote ? 2 : 1;
        doc.Perform(TInsertNoteRequest { .Options = options });
        Type(text);
        // The field list is refreshed so the new note reference field is there to be searched.
        doc.UpdateFieldList();
        TField* last = nullptr;
        // Keeps the last note-reference field that starts at this offset of paragraph 0. Returns
        // nullptr when there is none, which callers check with ASSERT_NE.
        for (TField* field : doc.FieldList) {
            if (field->Kind == fkNoteReference && field->Range.Start.Paragraph == 0 &&
                field->Range.Start.Offset == offset)
                last = field;
        }
        PlaceCaret(0, 0);
        return last;
    }

    // The model is built from the document as it stands and the fixture's current time.
    TFieldDialogModel Model() { return TFieldDialogModel(doc, Now()); }

    // Returns the position of a name in the model's own style list, or -1. Tests look positions up
    // rather than assume the order in which AddStyle added the styles.
    int32_t StylePosition(const TFieldDialogModel& model, std::u16string_view name)
    {
        const auto& names = model.StyleNames();
        const auto found = std::ranges::find(names, name);
        return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
    }

private:
    // These three values are captured at construction and restored by the destructor.
    TDateTimeFormatInfo m_savedFormats;
    int32_t m_savedOverride { GetOptions().DateTimeFormats.UserLangIdOverride };
    int32_t m_savedKind;
};

} // namespace

// Checks the table size, that every description ends in exactly one period, and the exact set of
// controls for a sample of kinds.
TEST(FieldKinds, TableAndTheControlsEachKindShows)
{
    ASSERT_EQ(FieldKinds.size(), 25u);
    for (int32_t kind = 0; kind < FieldKindCount; ++kind) {
        EXPECT_TRUE(FieldKindDescription(kind).ends_with(".")) << kind;
        EXPECT_FALSE(FieldKindDescription(kind).ends_with("..")) << kind;
    }
    struct Case
    {
        std::string_view Name;
        TFieldKindControls Expected;
    };
    const std::vector<Case> cases {
        { "Document Title", { .Case = true } },
        { "Page Count", { .Case = true, .Number = true } },
        { "Creation Date", { .Case = true, .Date = true } },
        { "Current Time", { .Case = true, .Time = true } },
        { "Page Reference", { .Number = true, .Bookmark = true, .PageRefBoxes = true } },
        { "Style Reference (numbering only)", { .Case = true, .Style = true, .SearchFrom = true } },
        { "Note Reference", { .NotePanel = true } },
    };
    for (const Case& c : cases) {
        const TFieldKindControls got = FieldKindControls(KindNamed(c.Name));
        // Flattens the nine flags into one vector, so a single comparison covers every control and
        // a mismatch prints them all.
        const auto flags = [](const TFieldKindControls& k) {
            return std::vector<bool> { k.Case,     k.Number,       k.Date,
                                       k.Time,     k.Style,        k.SearchFrom,
                                       k.Bookmark, k.PageRefBoxes, k.NotePanel };
        };
        EXPECT_EQ(flags(got), flags(c.Expected)) << c.Name;
    }
    // Page Count shows number controls but does not offer default numbering; the page-number kinds
    // do.
    EXPECT_TRUE(OffersDefaultNumbering(KindNamed("Current Page Number")));
    EXPECT_TRUE(OffersDefaultNumbering(KindNamed("Page Reference")));
    EXPECT_FALSE(OffersDefaultNumbering(KindNamed("Page Count")));
}

// NoteLabel trims the text and cuts anything over 24 UTF-16 units to at most 24, then adds "...".
// A non-empty mark is put in brackets in front, and a nonzero page is added as " (page N)".
TEST(NoteLabels, CutOnWholeCharactersWithMarkAndPage)
{
    struct Case
    {
        std::u16string Text;
        std::u16string Mark;
        int32_t Page;
        std::u16string Expected;
    };
    // 23 letters and a character beyond the 16-bit range: its surrogate pair would be
    // split by a cut at 24 units.
    const std::u16string pair = u"\U0001F600";
    const std::u16string letters23(23, u'a');
    // Case four: 25 units are cut to 24, with "..." and then the page suffix. Case five: the 24th
    // unit is the pair's first half, so the cut falls back to 23. Case six: 'b' is the 24th unit,
    // so the whole pair is dropped.
    const std::vector<Case> cases {
        { u"  short note  ", u"", 0, u"short note" },
        { u"short", u"*", 3, u"[*]short (page 3)" },
        { std::u16string(24, u'x'), u"", 0, std::u16string(24, u'x') },
        { std::u16string(25, u'x'), u"", 2, std::u16string(24, u'x') + u"... (page 2)" },
        { letters23 + pair + u"tail", u"", 0, letters23 + u"..." },
        { letters23 + u"b" + pair, u"", 0, letters23 + u"b..." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteLabel(c.Text, c.Mark, c.Page), c.Expected) << Narrow(c.Text);
}

// Built instructions leave out the field keyword; the other tests put it in front before parsing.
TEST_F(FieldDialogCoreTest, InstructionsOfNewFields)
{
    const TFieldDialogModel model = Model();
    struct Case
    {
        std::string_view Kind;
        TFieldChoice Choice;
        std::u16string Expected;
    };
    // The quoted style is looked up by position, so the case does not hard-code the model's list
    // order.
    const int32_t quoted = StylePosition(model, u"A \"B\"");
    ASSERT_GE(quoted, 0);
    // As the cases show, case item 1 writes Upper and item 4 Caps. Number item 0 writes Arabic, 2
    // ALPHABETIC and 3 roman. Default numbering writes no number switch, and MERGEFORMAT always
    // comes last.
    const std::vector<Case> cases {
        // The case switch comes before the number switch.
        { "Page Count",
          { .CaseItem = 1, .NumberItem = 3 },
          u"\\* Upper \\* roman \\* MERGEFORMAT" },
        { "Current Page Number", { .NumberItem = DefaultNumberingItem }, u"\\* MERGEFORMAT" },
        { "Word Count",
          { .CaseItem = 4, .NumberItem = 0 },
          u"\\* Caps \\* Arabic \\* MERGEFORMAT" },
        { "Document Filename (including path)", {}, u"\\p \\* MERGEFORMAT" },
        { "Document File Size (in kilobytes)",
          { .NumberItem = 2 },
          u"\\k \\* ALPHABETIC \\* MERGEFORMAT" },
        // Quotes and backslashes in a style name are escaped inside its quotes.
        { "Style Reference (numbering only)",
          { .Style = quoted, .FromBottom = true },
          u"\\n \"A \\\"B\\\"\" \\l \\* MERGEFORMAT" },
        { "Note Reference",
          { .NoteFormatted = true, .NoteHyperlink = true },
          u"\"\" \\f \\h \\* MERGEFORMAT" },
    };
    for (const Case& c : cases) {
        TFieldChoice choice = c.Choice;
        choice.Kind = KindNamed(c.Kind);
        // The second argument gives one existing instruction per field being edited (one empty one
        // here, for a new field), and the result has one entry per element. The third argument is
        // the note bookmark name; it is empty here, so Note Reference writes "".
        const std::vector<std::u16string> built = model.BuildInstructions(choice, { u"" }, u"");
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(Narrow(built[0]), Narrow(c.Expected)) << c.Kind;
    }
}

TEST_F(FieldDialogCoreTest, BookmarkNamesAreEscapedAndPageReferenceSwitchesFollow)
{
    // The backslash in the name has to come out doubled inside the quotes.
    AddBookmark(u"odd\\name", 0, 0, 3);
    const TFieldDialogModel model = Model();
    ASSERT_EQ(model.BookmarkNames().size(), 1u);
    TFieldChoice choice { .Kind = KindNamed("Page Reference"),
                          .NumberItem = 3,
                          .Bookmark = 0,
                          .Hyperlink = true,
                          .RelativePosition = true };
    // The written order is the bookmark, then \h, \p, the number switch and MERGEFORMAT.
    const std::vector<std::u16string> built = model.BuildInstructions(choice, { u"" }, u"");
    EXPECT_EQ(Narrow(built[0]), "\"odd\\\\name\" \\h \\p \\* roman \\* MERGEFORMAT");
    // What the builder wrote reads back as the same bookmark.
    EXPECT_EQ(ParsePageRefInstruction(u"PAGEREF " + built[0]).Bookmark, "odd\\name");
}

TEST_F(FieldDialogCoreTest, DatePictureIsExpandedAndEscaped)
{
    // The document's language is the user's: it offers the system's formats.
    GetOptions().DateTimeFormats.UserLangIdOverride = doc.GetTypingLanguage();
    // LangInfo returns the language's table by reference, so the override written next changes the
    // shared options that Model() reads.
    TLangDateTimeFormatInfo& formats =
        GetOptions().DateTimeFormats.LangInfo(doc.GetTypingLanguage());
    // A format of the user's own with a double quote and a backslash in it.
    formats.Overrides[2] = u"d 'of' \"MMMM\\\"";
    const TFieldDialogModel model = Model();
    const auto& dates = model.DateFormats();
    // Maps a format index to its row in the model's date list, or -1. It searches by
    // TDateTimeFormatItem::Index, so the test does not assume a row equals its index.
    const auto position = [&dates](int32_t index) {
        const auto found = std::ranges::find(dates, index, &TDateTimeFormatItem::Index);
        return found == dates.end() ? -1 : static_cast<int32_t>(found - dates.begin());
    };
    const int32_t kind = KindNamed("Current Date");
    ASSERT_GE(position(2), 0);
    TFieldChoice own { .Kind = kind, .DateFormat = position(2) };
    // Inside the quotes each double quote becomes \" and each backslash \\. So the picture d 'of'
    // "MMMM\" is written as "d 'of' \"MMMM\\\"".
    EXPECT_EQ(Narrow(model.BuildInstructions(own, { u"" }, u"")[0]),
              "\\@ \"d 'of' \\\"MMMM\\\\\\\"\" \\* MERGEFORMAT");

    // The system's short date is written as the user's pattern, not as its abbreviation.
    {
        const int32_t shortDate = position(0);
        ASSERT_EQ(shortDate, 0);
        TFieldChoice system { .Kind = kind, .DateFormat = shortDate };
        const std::u16string built = model.BuildInstructions(system, { u"" }, u"")[0];
        // FieldDatePicture takes the \@ picture back out of the full instruction, keyword
        // included.
        const std::u16string picture = FieldDatePicture(u"DATE " + built);
        EXPECT_EQ(picture.find(u"ddddd"), std::u16string::npos);
        EXPECT_EQ(picture,
                  ExpandDateTimeFormat(u"ddddd", GetLocaleDateTimeFormats(GetUserDefaultLangId())));
        // ... and the loader finds the format again from the expanded picture.
        TFieldChoice loaded = model.InitialChoice();
        // LoadFields takes a code and full instructions that keep their keyword.
        model.LoadFields(loaded, 31, { u"DATE " + built });
        EXPECT_EQ(loaded.DateFormat, shortDate);
    }
}

TEST_F(FieldDialogCoreTest, LoadingChoosesTheKindAndItsFormats)
{
    const TFieldDialogModel model = Model();
    struct Case
    {
        int32_t Code;
        std::u16string Instruction;
        std::string_view Kind;
        int32_t CaseItem;
        int32_t NumberItem;
    };
    // Switches pick the kind among variants that share a keyword: \p means with path and \k means
    // kilobytes. Lower loads as case 2 and FirstCap as 3; lowercase alphabetic loads as number 1
    // and ALPHABETIC as 2. PAGE with no number switch loads as default numbering, while an
    // explicit Arabic loads as item 0.
    const std::vector<Case> cases {
        { 29, u"FILENAME \\p \\* MERGEFORMAT", "Document Filename (including path)", 0, 0 },
        { 29, u"FILENAME \\* Lower", "Document Filename", 2, 0 },
        { 69, u"FILESIZE \\k \\* roman", "Document File Size (in kilobytes)", 0, 3 },
        { 69, u"FILESIZE", "Document File Size (in bytes)", 0, 0 },
        { 26, u"NUMPAGES \\* FirstCap \\* ALPHABETIC", "Page Count", 3, 2 },
        { 33, u"PAGE", "Current Page Number", 0, DefaultNumberingItem },
        { 33, u"PAGE \\* Arabic", "Current Page Number", 0, 0 },
        { 33, u"PAGE \\* alphabetic \\* MERGEFORMAT", "Current Page Number", 0, 1 },
        // A bookmark whose name holds a switch word is no switch.
        { 37, u"PAGEREF \"Upper roman\" \\h", "Page Reference", 0, DefaultNumberingItem },
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh InitialChoice, so items from one load cannot carry into
        // the next.
        TFieldChoice choice = model.InitialChoice();
        model.LoadFields(choice, c.Code, { c.Instruction });
        EXPECT_EQ(choice.Kind, KindNamed(c.Kind)) << Narrow(c.Instruction);
        EXPECT_EQ(choice.CaseItem, c.CaseItem) << Narrow(c.Instruction);
        EXPECT_EQ(choice.NumberItem, c.NumberItem) << Narrow(c.Instruction);
    }
}

TEST_F(FieldDialogCoreTest, StyleReferencesKeepTheirOwnStyles)
{
    const TFieldDialogModel model = Model();
    // Three fields that name three different styles, one of them escaped.
    const std::vector<std::u16string> three { u"STYLEREF \"Quote\"", u"STYLEREF \"Heading 1\" \\l",
                                              u"STYLEREF \"A \\\"B\\\"\"" };
    TFieldChoice choice = model.InitialChoice();
    model.LoadFields(choice, 10, three);
    EXPECT_EQ(choice.Kind, KindNamed("Style Reference (without numbering)"));
    // The styles differ, so no single style is selected.
    EXPECT_EQ(choice.Style, -1);
    choice.CaseItem = 1;
    // Passing the three existing instructions lets each output keep its own style name. The \l on
    // the second field is not carried into its output.
    const std::vector<std::u16string> built = model.BuildInstructions(choice, three, u"");
    ASSERT_EQ(built.size(), 3u);
    EXPECT_EQ(Narrow(built[0]), "\"Quote\" \\* Upper \\* MERGEFORMAT");
    EXPECT_EQ(Narrow(built[1]), "\"Heading 1\" \\* Upper \\* MERGEFORMAT");
    EXPECT_EQ(Narrow(built[2]), "\"A \\\"B\\\"\" \\* Upper \\* MERGEFORMAT");
    // The name written reads back as the style.
    for (size_t i = 0; i < built.size(); ++i)
        EXPECT_GE(ParseStyleRefInstruction(*doc.Styles, u"STYLEREF " + built[i]).StyleIndex, 0)
            << i;

    // The same style everywhere is chosen; "\n" is read from the last one compared.
    TFieldChoice same = model.InitialChoice();
    // Unquoted style names are read as well.
    model.LoadFields(same, 10, { u"STYLEREF Quote", u"STYLEREF Quote \\n", u"STYLEREF Quote \\n" });
    EXPECT_EQ(same.Kind, KindNamed("Style Reference (numbering only)"));
    EXPECT_EQ(same.Style, StylePosition(model, u"Quote"));
}

TEST_F(FieldDialogCoreTest, NewFieldStartsOnHeadingOneAndTheRememberedKind)
{
    AddBookmark(u"zeta", 0, 0, 3);
    AddBookmark(u"alpha", 1, 0, 4);
    // The remembered kind is set before the model is built, and InitialChoice takes it from there.
    RememberedFieldKind() = KindNamed("Page Reference");
    const TFieldDialogModel model = Model();
    const TFieldChoice choice = model.InitialChoice();
    EXPECT_EQ(choice.Kind, KindNamed("Page Reference"));
    EXPECT_EQ(choice.NumberItem, DefaultNumberingItem);
    EXPECT_EQ(choice.Style, StylePosition(model, u"Heading 1"));
    ASSERT_EQ(model.BookmarkNames().size(), 2u);
    // "alpha" is chosen first even though it was added after "zeta".
    EXPECT_EQ(model.BookmarkNames()[static_cast<size_t>(choice.Bookmark)], u"alpha");

    // A picked number format survives a change of kind; "Use Default Numbering" does not
    // stay on a kind that lacks it.
    TFieldChoice picked = choice;
    // Page Count has no default numbering, so the item falls back to 0.
    model.SelectKind(picked, KindNamed("Page Count"));
    EXPECT_EQ(picked.NumberItem, 0);
    picked.NumberItem = 3;
    // With NumberPicked set, the picked item is kept instead of being reset on the next kind
    // change.
    picked.NumberPicked = true;
    model.SelectKind(picked, KindNamed("Current Page Number"));
    EXPECT_EQ(picked.NumberItem, 3);
}

TEST_F(FieldDialogCoreTest, OkNeedsABookmarkOrANote)
{
    const TFieldDialogModel empty = Model();
    // The second argument is the number of fields. With one field and nothing to point at, neither
    // reference kind can confirm.
    EXPECT_FALSE(empty.CanConfirm({ .Kind = KindNamed("Page Reference") }, 1));
    EXPECT_FALSE(empty.CanConfirm({ .Kind = KindNamed("Note Reference") }, 1));
    // Several note references keep their own notes.
    EXPECT_TRUE(empty.CanConfirm({ .Kind = KindNamed("Note Reference") }, 2));
    EXPECT_TRUE(empty.CanConfirm({ .Kind = KindNamed("Page Count") }, 1));

    AddBookmark(u"mark", 0, 0, 3);
    ASSERT_NE(AddFootnote(3, "A note"), nullptr);
    const TFieldDialogModel full = Model();
    EXPECT_TRUE(full.CanConfirm({ .Kind = KindNamed("Page Reference"), .Bookmark = 0 }, 1));
    EXPECT_TRUE(full.CanConfirm({ .Kind = KindNamed("Note Reference"), .Footnote = 0 }, 1));
    // The only note added is a footnote, so with Endnote set the same index finds nothing.
    EXPECT_FALSE(full.CanConfirm(
        { .Kind = KindNamed("Note Reference"), .Endnote = true, .Footnote = 0 }, 1));
}

TEST_F(FieldDialogCoreTest, NotesAreListedWithTheirTexts)
{
    ASSERT_NE(AddFootnote(3, "  First footnote text that runs on  "), nullptr);
    ASSERT_NE(AddFootnote(8, "Second"), nullptr);
    ASSERT_NE(AddFootnote(12, "An endnote", true), nullptr);
    // The model is built after the view switch. In this state the labels carry no mark or page.
    doc.SwitchViewMode(1);
    const TFieldDialogModel model = Model();
    ASSERT_EQ(model.Footnotes().size(), 2u);
    ASSERT_EQ(model.Endnotes().size(), 1u);
    // Trimmed, the first text is 32 units long, so it is cut after "that", the 24th unit.
    EXPECT_EQ(Narrow(model.Footnotes()[0].Label), "First footnote text that...");
    EXPECT_EQ(Narrow(model.Footnotes()[1].Label), "Second");
    EXPECT_EQ(Narrow(model.Endnotes()[0].Label), "An endnote");
}

TEST_F(FieldDialogCoreTest, NoteReferenceBookmarkIsMadeOnceWithTheNextFreeName)
{
    // _Ref1 is already taken, so the next free name is _Ref2.
    AddBookmark(u"_Ref1", 1, 0, 2);
    TField* note = AddFootnote(3, "Note");
    ASSERT_NE(note, nullptr);
    PlaceCaret(1, 2);
    // Creates the bookmark on the note's reference mark and returns its name.
    const std::u16string name = NoteReferenceBookmark(doc, *note);
    EXPECT_EQ(name, u"_Ref2");
    // The caret stays where it was.
    EXPECT_EQ(doc.Caret.Paragraph, 1);
    EXPECT_EQ(doc.Caret.Offset, 2);
    EXPECT_FALSE(doc.HasSelection());
    // The bookmark lies on the reference mark: asked again, it is the answer.
    EXPECT_EQ(NoteReferenceBookmark(doc, *note), u"_Ref2");
    // A bare field with only an instruction is enough for FindNoteRefTarget to resolve the name to
    // the note.
    TField probe;
    probe.Instruction = u"NOTEREF _Ref2";
    EXPECT_EQ(FindNoteRefTarget(probe, doc), note);

    // An instruction naming it loads as that note with its switches.
    const TFieldDialogModel model = Model();
    TFieldChoice choice = model.InitialChoice();
    // \h sets NoteHyperlink, and the missing \f leaves NoteFormatted false. The only footnote is
    // index 0.
    model.LoadFields(choice, 72, { u"NOTEREF \"_Ref2\" \\h \\* MERGEFORMAT" });
    EXPECT_EQ(choice.Kind, KindNamed("Note Reference"));
    EXPECT_FALSE(choice.Endnote);
    EXPECT_EQ(choice.Footnote, 0);
    EXPECT_FALSE(choice.NoteFormatted);
    EXPECT_TRUE(choice.NoteHyperlink);
    // Passing the bookmark name as the third argument writes it quoted, followed by the loaded
    // switches.
    EXPECT_EQ(Narrow(model.BuildInstructions(choice, { u"" }, u"_Ref2")[0]),
              "\"_Ref2\" \\h \\* MERGEFORMAT");
}
