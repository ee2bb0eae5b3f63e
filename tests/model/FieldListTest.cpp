/*
 * Tests how the document builds its field list from start and end markers in paragraph text, and
 * the lists derived from it: bookmark names, locked fragments, index entries and the fields under
 * the selection. The fixture makes fields through Make, which remembers each one under a capital
 * letter. Write puts marked text into a paragraph, and Name, Names and Describe read results back
 * as letter strings. Write marks the list dirty, so List and the lookups the tests call rebuild it
 * from the markers before they answer.
 */
#include "RangeText.h"
#include "model/Doc.h"
#include "model/EditingHelpers.h"
#include "model/Field.h"
#include "model/Par.h"
#include "support/ParagraphBuilder.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Paragraphs are written as marked text: "<A" is the start marker of field A, ">A" its
// end marker, "<?" and ">?" markers with an id that names nothing; everything else is
// text. Field names are capital letters.
class FieldListTest : public testing::Test
{
protected:
    // A later Make with the same letter overwrites the map entry, so F and Name then refer to the
    // newest field. The damaged-stream cases rely on this to start each case with fresh A and B.
    TField* Make(char name, uint8_t kind, uint8_t typeCode = 0, std::u16string instruction = u"")
    {
        TField* made = NewField(doc, kind, typeCode, std::move(instruction));
        m_fields[name] = made;
        return made;
    }

    // Writes paragraph i of the story, adding paragraphs to the story as needed.
    void Write(int32_t i, std::string_view marked, int32_t story = siMainText)
    {
        // Paragraphs are appended at the story's end, at StoryFirst plus its count, so stories
        // after it keep their order. Writing paragraph 1 of an empty story first creates paragraph
        // 0 as a blank default paragraph.
        while (doc.StoryCounts[static_cast<size_t>(story)] <= i) {
            TPar* par = NewParagraph(&doc);
            par->Format = DefaultParFormat();
            doc.Paragraphs.insert(doc.Paragraphs.begin() + doc.StoryFirst(story) +
                                      doc.StoryCounts[static_cast<size_t>(story)],
                                  par);
            ++doc.StoryCounts[static_cast<size_t>(story)];
        }
        TParagraphBuilder builder(*doc.Par(doc.StoryFirst(story) + i));
        for (size_t at = 0; at < marked.size(); ++at) {
            const char c = marked[at];
            // A marker needs a letter after it; a lone '<' or '>' at the end of the string is
            // written as text.
            if ((c == '<' || c == '>') && at + 1 < marked.size()) {
                const char name = marked[++at];
                // at() throws for a letter no Make has named, which fails the test instead of
                // writing a stray id.
                const int32_t id = name == '?' ? 999 : m_fields.at(name)->Id;
                builder.Tag(c == '<' ? tkFieldStart : tkFieldEnd, id);
            } else {
                builder.Text(std::string(1, c));
            }
        }
        builder.End();
        doc.SetFlag(dfFieldListDirty, true); // as every edit of markers does
    }

    char Name(const TField* field) const
    {
        for (const auto& [name, made] : m_fields) {
            if (made == field)
                return name;
        }
        // '-' also stands for null, which is how Describe shows a field with no enclosing field.
        return '-';
    }

    // "A0:1-0:4(D,D)": range, enclosing field at the start and at the end.
    std::string Describe(const TField* field) const
    {
        return std::string(1, Name(field)) + RangeText(field->Range) + "(" +
               Name(field->EnclosingAtStart) + "," + Name(field->EnclosingAtEnd) + ")";
    }

    std::string List()
    {
        doc.UpdateFieldList();
        return Names(doc.FieldList);
    }

    std::string Names(const std::vector<TField*>& fields) const
    {
        std::string names;
        for (const TField* field : fields)
            names += Name(field);
        return names;
    }

    TField* F(char name) { return m_fields.at(name); }

    TDoc doc;

private:
    std::map<char, TField*> m_fields;
};

} // namespace

TEST_F(FieldListTest, ListFollowsTheMarkersThroughEdits)
{
    for (char name : { 'A', 'B', 'C', 'D' })
        Make(name, fkField, 33);
    // Offsets count text only, not markers: in paragraph 0, x is 0, b 1, c 2, d 3 and e 4. So A
    // runs from before b to before e, 0:1-0:4, inside D at both ends. D ends after f, at 1:1,
    // before C starts.
    Write(0, "<Dx<Ab<Bc>Bd>Ae");
    Write(1, "f>D<Cg>Ch");
    // The list is in order of start position, so D, starting at 0:0, comes before A.
    EXPECT_EQ(List(), "DABC");
    const char* expected[] = { "D0:0-1:1(-,-)", "A0:1-0:4(D,D)", "B0:2-0:3(A,A)", "C1:1-1:2(-,-)" };
    for (const char* description : expected)
        EXPECT_EQ(Describe(F(description[0])), description);

    // B moves in front of A and leaves it; C goes.
    Write(0, "<Dxy<Bz>B<Ab>A");
    Write(1, "f>Dgh");
    EXPECT_EQ(List(), "DBA");
    EXPECT_EQ(Describe(F('B')), "B0:2-0:3(D,D)");
    EXPECT_EQ(Describe(F('A')), "A0:3-0:4(D,D)");
    EXPECT_EQ(Describe(F('D')), "D0:0-1:1(-,-)");
}

TEST_F(FieldListTest, PartialRefreshRenewsRangesOnly)
{
    Make('A', fkField, 33);
    Make('B', fkBookmark, 0, u"mark");
    Write(0, "a<Ab>A");
    Write(1, "<Bc>B");
    EXPECT_EQ(List(), "AB");

    // Text typed in paragraph 1 only; the list and names are not rebuilt.
    Write(1, "cc<Bc>B");
    // Marking only paragraph 1 dirty makes the refresh rescan just that paragraph. B's range moves
    // two places right, while the order and names found earlier stay.
    doc.FieldListDirtyFirst = 1;
    doc.FieldListDirtyLast = 1;
    EXPECT_EQ(List(), "AB");
    EXPECT_EQ(RangeText(F('B')->Range), "1:2-1:3");
    EXPECT_EQ(doc.FieldListDirtyFirst, TDoc::FieldListAllParagraphs) << "next time a full one";
}

TEST_F(FieldListTest, DamagedStreamsKeepTheListSound)
{
    struct TCase
    {
        const char* Marked;
        const char* List;
        std::vector<const char*> Fields;
    };
    // In order, the cases cover an end with no start, which is dropped; markers whose id names no
    // field, which are dropped; an end that comes first, leaving the field empty at its start
    // marker; a start with no end; and a second start/end pair for a field already placed, which
    // keeps the first range.
    const TCase cases[] = {
        { "a>Ab<Bc>B", "B", { "B0:2-0:3(-,-)" } },
        { "a<?b<Bc>Bd>?", "B", { "B0:2-0:3(-,-)" } },
        // An end before its start makes the field empty, and encloses nothing after it.
        { "a>Ab<Ac<Bd>Be", "AB", { "A0:2-0:2(-,-)", "B0:3-0:4(-,-)" } },
        { "a<Ab<Bc>B", "AB", { "A0:1-0:1(-,-)", "B0:2-0:3(A,A)" } },
        { "<Aa>A<Ab>A", "A", { "A0:0-0:1(-,-)" } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Marked);
        Make('A', fkField, 33);
        Make('B', fkField, 33);
        Write(0, c.Marked);
        EXPECT_EQ(List(), c.List);
        for (const char* description : c.Fields)
            EXPECT_EQ(Describe(F(description[0])), description);
        std::vector<TField*> around;
        // A range reaching past the paragraph's last offset must return the same fields as the
        // list, with damaged markers included.
        doc.GetFieldsInRange(ParseRange("0:0-0:9"), around);
        EXPECT_EQ(Names(around), c.List);
    }
}

TEST_F(FieldListTest, BookmarkNamesAreListedAndFoundWithoutRegardToCase)
{
    Make('M', fkBookmark, 0, u"Mark");
    Make('N', fkBookmark, 0, u"alpha");
    // A hidden bookmark is in the field list but not among the bookmark names, and the hyperlink
    // is not a bookmark at all.
    Make('H', fkBookmark, 0, u"hidden")->Flags = TField::ffHiddenBookmark;
    Make('L', fkField, ftHyperlink, u"HYPERLINK \"x\"");
    Write(0, "<M<N<Hab>H>N>M<Lc>L");
    EXPECT_EQ(List(), "MNHL");
    EXPECT_EQ(Names({ doc.BookmarkNames[0].Field, doc.BookmarkNames[1].Field }), "MN");
    ASSERT_EQ(doc.SortedBookmarkNames.size(), 2u);
    // Sorting ignores case, so "alpha" comes before "Mark".
    EXPECT_EQ(doc.SortedBookmarkNames[0].Name, "alpha");
    EXPECT_EQ(doc.SortedBookmarkNames[1].Name, "Mark");
    EXPECT_EQ(doc.FindBookmark(u"MARK"), F('M'));
    EXPECT_EQ(doc.FindBookmark(u"Alpha"), F('N'));
    EXPECT_EQ(doc.FindBookmark(u"hidden"), nullptr);
    // Lookup matches whole names only; a prefix finds nothing.
    EXPECT_EQ(doc.FindBookmark(u"mar"), nullptr);

    // A bookmark renamed and one gone: the sorted names follow.
    F('M')->Instruction = u"zeta";
    Write(0, "<M<Hab>H>M");
    // No List call comes between the rewrite and this lookup, so FindBookmark is expected to
    // rebuild the dirty list and names itself.
    EXPECT_EQ(doc.FindBookmark(u"Zeta"), F('M'));
    EXPECT_EQ(doc.FindBookmark(u"alpha"), nullptr);
    EXPECT_EQ(doc.BookmarkNames.size(), 1u);
    EXPECT_EQ(doc.SortedBookmarkNames.size(), 1u);
}

TEST_F(FieldListTest, RemovedFieldLeavesEveryListAtOnce)
{
    Make('M', fkBookmark, 0, u"mark");
    Make('K', fkLockedFragment);
    Make('X', fkField, ftIndexEntry, u"XE \"b\"");
    Write(0, "<Ma<Kb<Xc>X>K>M");
    // LockedFields is checked without a List call, so UpdateIndexEntryList is expected to bring
    // the field list up to date as well.
    doc.UpdateIndexEntryList();
    EXPECT_EQ(Names(doc.LockedFields), "K");
    EXPECT_EQ(Names(doc.IndexEntries), "X");
    // Nothing may point at a field an undo step could free before the next refresh.
    for (char name : { 'M', 'K', 'X' })
        doc.RemoveFromFieldList(F(name));
    EXPECT_TRUE(doc.FieldList.empty());
    EXPECT_TRUE(doc.BookmarkNames.empty());
    EXPECT_TRUE(doc.SortedBookmarkNames.empty());
    EXPECT_TRUE(doc.LockedFields.empty());
    EXPECT_TRUE(doc.IndexEntries.empty());
    // Removal marks the list dirty, so the next refresh rebuilds it from the markers.
    EXPECT_TRUE(doc.Flag(dfFieldListDirty));
}

TEST_F(FieldListTest, LockedFragmentsAndIndexEntries)
{
    Make('K', fkLockedFragment);
    Make('J', fkLockedFragment);
    Make('X', fkField, ftIndexEntry, u"XE \"pear\"");
    Make('Y', fkField, ftIndexEntry, u"XE \"apple\"");
    Make('Z', fkField, ftIndexEntry, u"XE \"pear\"");
    // Offsets run a0 b1 c2 d3 e4 f5 g6. K covers b and c, 0:1-0:3, and J covers f, 0:5-0:6; these
    // are the ranges LockedFragments must hold.
    Write(0, "<Xa>X<Kbc>K<Yd>Ye<Jf>J<Zg>Z");
    doc.UpdateFieldList();
    EXPECT_EQ(Names(doc.LockedFields), "KJ");
    std::string ranges;
    for (int32_t i = 0; i < doc.LockedFragments->Count(); ++i)
        ranges += RangeText(doc.LockedFragments->Item(i)) + " ";
    EXPECT_EQ(ranges, "0:1-0:3 0:5-0:6 ");

    doc.UpdateIndexEntryList();
    EXPECT_EQ(Names(doc.IndexEntries), "XYZ");
    doc.IndexEntriesByText = true;
    // Changing the sort order alone does not rebuild the list; clearing the valid flag makes
    // UpdateIndexEntryList sort again.
    doc.SetFlag(dfIndexEntriesValid, false);
    // By text, apple (Y) sorts first, and X and Z, which both read pear, keep their text order.
    doc.UpdateIndexEntryList();
    EXPECT_EQ(Names(doc.IndexEntries), "YXZ") << "equal texts by position";

    Write(0, "abc");
    doc.UpdateIndexEntryList();
    EXPECT_TRUE(doc.LockedFields.empty());
    // With no locked fields left, the fragment set shrinks to a caret-only fragment instead of
    // keeping the old ranges.
    EXPECT_TRUE(IsCaretOnly(*doc.LockedFragments));
    EXPECT_TRUE(doc.IndexEntries.empty());
}

TEST_F(FieldListTest, InnermostFieldAtMarkerBoundaries)
{
    Make('O', fkField, ftHyperlink);
    Make('I', fkField, 33);
    Make('E', fkField, 31); // empty, standing where I ends
    Make('B', fkBookmark);
    Write(0, "a<Ob<Bc<Id>I<E>E>Be>Of");
    // Positions: a0 b1 c2 d3 e4 f5; O 1-5, B 2-4, I 3-4, E 4-4.
    struct TCase
    {
        int32_t Offset;
        bool EndInclusive;
        const char* Found;
    };
    // Without end-inclusion a field holds its start but not its end. At offset 4, I, B and the
    // empty E all end there, so O is found; offset 5 lies past O. With end-inclusion, the empty E
    // at 4 is the innermost match, and O is found at its end, 5.
    const TCase cases[] = {
        { 0, false, "-" }, { 1, false, "O" }, { 3, false, "I" }, { 4, false, "O" },
        { 5, false, "-" }, { 4, true, "E" },  { 5, true, "O" },  { 0, true, "-" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Offset << (c.EndInclusive ? " with ends" : ""));
        // Each push is popped after its case, so the next case starts without end-inclusion.
        if (c.EndInclusive)
            doc.PushFlagOn(dfFieldEndInclusive);
        TTextRange range;
        const TField* found = doc.FindFieldAt(Pos(0, c.Offset), &range, 255, 255);
        EXPECT_EQ(std::string(1, Name(found)), c.Found);
        if (found) {
            // The range out-parameter receives the found field's own range.
            EXPECT_EQ(RangeText(range), RangeText(found->Range));
        }
        if (c.EndInclusive)
            doc.PopFlag();
    }
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 3), nullptr, 255, fkBookmark), F('B'));
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 3), nullptr, ftHyperlink, 255), F('O'));
    TFieldTypeSet excluded;
    excluded.set(33);
    // With I's type code in the excluded set, the search at offset 3 yields O.
    EXPECT_EQ(doc.FindFieldAt(Pos(0, 3), nullptr, 255, 255, &excluded), F('O'));
}

TEST_F(FieldListTest, FieldsInRangeIncludeOuterFieldsPastAShortOne)
{
    // S ends before the range while O, which started before S, still runs through it.
    Make('O', fkField, 33);
    Make('S', fkField, 33);
    Make('T', fkField, 33);
    Make('L', fkField, 33);
    // Offsets run a0 b1 c2 d3 e4 f5 g6, giving O 0:0-0:6, S 0:1-0:2, T 0:4-0:5 and L 0:6-0:7.
    Write(0, "<Oa<Sb>Scd<Te>Tf>O<Lg>L");
    std::vector<TField*> fields;
    // The point 0:3 lies only in O; a search that stopped at S, which ends first, would miss O.
    doc.GetFieldsInRange(ParseRange("0:3-0:3"), fields);
    EXPECT_EQ(Names(fields), "O");
    // S ends at 2 and T starts at 4, so both touch 0:2-0:4 and are returned along with O.
    doc.GetFieldsInRange(ParseRange("0:2-0:4"), fields);
    EXPECT_EQ(Names(fields), "OST") << "touching counts here; callers test overlap";

    TCompoundFragment set;
    SetRanges(set, "0:4-0:5 0:5-0:7");
    std::vector<TField*> collected;
    // O overlaps 0:4-0:5, T lies inside it, and L overlaps 0:5-0:7. T only touches the second
    // range, so it is listed once.
    doc.CollectFieldsInFragment(set, 255, collected, -1);
    EXPECT_EQ(Names(collected), "OTL") << "each once; touching is not overlapping";
    collected.clear();
    SetRanges(set, "0:2-0:2");
    doc.CollectFieldsInFragment(set, 255, collected, -1);
    EXPECT_EQ(Names(collected), "") << "an empty range overlaps nothing";
}

TEST_F(FieldListTest, SelectionFieldsAndNotesInTextOrder)
{
    Make('F', fkNoteText)->Endnote = 0;
    Make('E', fkNoteText)->Endnote = 1;
    Make('R', fkNoteReference)->NoteContainer = F('E');
    Make('S', fkNoteReference)->NoteContainer = F('F');
    F('E')->ReferenceMark = F('R');
    F('F')->ReferenceMark = F('S');
    Make('L', fkField, ftHyperlink);
    Make('P', fkField, 33);
    Make('T', fkField, 13);
    // Offsets run a0 through h7. T spans 0:0-0:8 around everything, R sits at 0:1, S at 0:3, L at
    // 0:5-0:6 and P at 0:7-0:8. R marks endnote E, and S marks footnote F.
    Write(0, "<Ta<Rb>Rc<Sd>Se<Lf>Lg<Ph>P>T");
    Write(0, "<Ffoot>F", siFootnotes);
    Write(0, "<Eend>E", siEndnotes);

    doc.Selection->SetRange(0, 0, 0, 8);
    // The argument gives the type code gathered into SelectedFieldsOfType, here P's.
    doc.CollectSelectionFields(33);
    EXPECT_EQ(Names(doc.SelectedNotes), "EF") << "by the place of their reference marks";
    EXPECT_EQ(Names(doc.SelectedFootnotes), "F");
    EXPECT_EQ(Names(doc.SelectedEndnotes), "E");
    EXPECT_EQ(Names(doc.SelectedHyperlinks), "L");
    EXPECT_EQ(Names(doc.SelectedTocFields), "T");
    EXPECT_EQ(Names(doc.SelectedFieldsOfType), "P");

    // A caret right behind the hyperlink still finds it.
    doc.Selection->SetRange(0, 6, 0, 6);
    // The caret and the selection are set to the same point, L's end at offset 6.
    MakePosition(0, 6, doc.Caret);
    // Clearing the valid flag makes CollectSelectionFields gather again instead of reusing the
    // earlier lists.
    doc.SetFlag(dfSelectionFieldsValid, false);
    doc.CollectSelectionFields(255);
    EXPECT_TRUE(doc.Flag(dfSelectionFieldsValid));
    EXPECT_EQ(Names(doc.SelectedHyperlinks), "L");
    EXPECT_EQ(Names(doc.SelectedNotes), "");
    EXPECT_EQ(Names(doc.SelectedTocFields), "T");
}

TEST_F(FieldListTest, HeaderFooterFieldTypes)
{
    Make('P', fkField, 33);
    Make('D', fkField, 31);
    Write(0, "<Pa>P");
    EXPECT_FALSE(doc.HeaderFooterHasFieldTypes(LayoutDependentFieldTypes())) << "no headers";
    Write(0, "x<D1>D", siHeadersFooters);
    // A header field of D's type does not count; P's type, in the second header paragraph, does.
    EXPECT_FALSE(doc.HeaderFooterHasFieldTypes(LayoutDependentFieldTypes()));
    Write(1, "<Pa>P", siHeadersFooters);
    Write(0, "a");
    EXPECT_TRUE(doc.HeaderFooterHasFieldTypes(LayoutDependentFieldTypes()));
}
