/*
 * These tests cover how the DOC writer writes the style sheet and the list tables. A fixture
 * document's styles and lists are written into a table-stream buffer; the bytes are then either
 * taken apart directly or read back with the program's DOC reader probe. WriteSheet runs
 * AssignIstds and WriteStylesheet, keeping the istd assignments in Indexes and Identifiers, and
 * ReadSheet must come after it because it points the probe's FIB at the extent WriteSheet stored.
 * For lists, Census attaches a TSaveState to Indexes, and WriteAndReadLists then indexes picture
 * bullets, writes the three list tables and reads them back. Every written block sits behind Lead
 * filler bytes, so start offsets are checked against a nonzero position.
 */
#include "io/WordWriterStyles.h"

#include "WordDocReaderProbe.h"
#include "foundation/ByteOrder.h"
#include "foundation/Memory.h"
#include "io/OpenState.h"
#include "io/SaveState.h"
#include "io/SaveStyles.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using TBytes = std::vector<uint8_t>;

constexpr uint16_t EmptyEntry = 0;
// The based-on value meaning no base, as written for Normal.
constexpr uint16_t NoStyle = 0x0FFF;
// The bit OR'd into a built-in style's identifier; for example, the second heading's identifier is
// 2 | 0x4000.
constexpr uint16_t BuiltInFlag = 0x4000;
// Property codes looked for in written lists: bold in character lists, and the tab-stop change in
// paragraph lists.
constexpr uint16_t SprmCFBold = 0x0835;
constexpr uint16_t SprmPChgTabs = 0xC615;

// GetLE16 reads a little-endian word without checking the vector's size.
uint16_t WordAt(const TBytes& bytes, size_t at)
{
    return GetLE16(bytes.data() + at);
}

// One entry of a written style sheet, taken apart as the file format lays it out.
struct TEntry
{
    // The entry's first word.
    uint16_t Identifier { 0 };
    // The low 4 bits of the second word; the tests expect 1 for a paragraph style and 2 for a
    // character style.
    uint16_t Kind { 0 };
    // The high 12 bits of the second word, the istd of the base.
    uint16_t BasedOn { 0 };
    // The low 4 bits of the third word: the number of property blocks, 2 for a paragraph style and
    // 1 for a character style in these tests.
    uint16_t Blocks { 0 };
    // The high 12 bits of the third word, the istd of the next style.
    uint16_t Next { 0 };
    std::u16string Name;
    // The paragraph block loses its leading istd word, which Entries checks separately.
    TBytes ParList; // without the istd
    TBytes CharList;
};

// The entries of a sheet by istd; nullopt for an empty one.
std::vector<std::optional<TEntry>> Entries(const TBytes& sheet)
{
    std::vector<std::optional<TEntry>> entries;
    // The entry count is at offset 2, inside the header.
    const uint16_t count = WordAt(sheet, 2);
    // The header's length word at offset 0 counts the bytes after itself. For example, 20 puts the
    // first entry at 22.
    size_t pos = 2 + size_t { WordAt(sheet, 0) };
    for (uint16_t istd = 0; istd < count; ++istd) {
        // Each entry must begin on an even offset.
        EXPECT_EQ(pos % 2, 0u) << "entry " << istd << " starts at an odd offset";
        // Each entry is a 2-byte size followed by that many bytes. Size 0 marks an empty slot,
        // which becomes nullopt.
        const size_t size = WordAt(sheet, pos);
        const size_t start = pos + 2;
        // `pos` moves past the entry before parsing, so empty slots still advance and each parse
        // stays inside its own entry.
        pos = start + size;
        if (size == 0) {
            entries.emplace_back();
            continue;
        }
        TEntry entry;
        entry.Identifier = WordAt(sheet, start);
        entry.Kind = WordAt(sheet, start + 2) & 0x0F;
        entry.BasedOn = WordAt(sheet, start + 2) >> 4;
        entry.Blocks = WordAt(sheet, start + 4) & 0x0F;
        entry.Next = WordAt(sheet, start + 4) >> 4;
        // The word at +6 must equal the entry's size, so the property blocks reach to the entry's
        // end.
        EXPECT_EQ(WordAt(sheet, start + 6), size) << "the property blocks' end";
        // The name starts at +10 as a length word followed by that many UTF-16 units.
        size_t at = start + 10;
        const size_t length = WordAt(sheet, at);
        for (size_t i = 0; i < length; ++i)
            entry.Name += static_cast<char16_t>(WordAt(sheet, at + 2 + 2 * i));
        // Skips the length word, the characters and a 2-byte terminator.
        at += 2 + 2 * length + 2;
        // Each block is padded to an even offset (for example, 35 becomes 36) and is then a 2-byte
        // size followed by its bytes.
        const auto block = [&] {
            at += at % 2;
            const size_t blockSize = WordAt(sheet, at);
            TBytes bytes(sheet.begin() + static_cast<std::ptrdiff_t>(at + 2),
                         sheet.begin() + static_cast<std::ptrdiff_t>(at + 2 + blockSize));
            at += 2 + blockSize;
            return bytes;
        };
        // Only a paragraph style has a paragraph block, and it comes first; the character block
        // always follows.
        if (entry.Kind == 1) {
            const TBytes papx = block();
            EXPECT_EQ(WordAt(papx, 0), istd) << "a paragraph style's list names the style";
            entry.ParList.assign(papx.begin() + 2, papx.end());
        }
        entry.CharList = block();
        // After padding, the blocks must still end inside the entry.
        EXPECT_LE(at + at % 2, pos) << "entry " << istd << " holds its blocks";
        entries.push_back(std::move(entry));
    }
    // The last entry must end exactly at the end of the sheet.
    EXPECT_EQ(pos, sheet.size());
    return entries;
}

// Matches the code at every byte offset rather than walking property by property.
bool HoldsSprm(const TBytes& list, uint16_t code)
{
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (WordAt(list, i) == code)
            return true;
    }
    return false;
}

// Registers a table of left-aligned stops with no leader at the given positions. It returns the
// tab manager's index, which is the value a TabTable attribute holds.
int32_t TabTable(const std::vector<int32_t>& positions)
{
    TTabTable table;
    for (const int32_t position : positions)
        table.Add(PackTabStop(position, taLeft, tlNone), TTabStopLimit::Lifted);
    return GetTabManager().FindOrAddTable(table);
}

// A negative index gives an empty list, so a style without tabs compares equal to another style
// without tabs.
std::vector<int32_t> TabPositions(int32_t tabTable)
{
    std::vector<int32_t> positions;
    if (const TTabTable* table = tabTable >= 0 ? GetTabManager().Table(tabTable) : nullptr) {
        for (const uint32_t packed : table->Stops())
            positions.push_back(UnpackTabStop(packed).Position);
    }
    return positions;
}

// The writer writes a document's styles and lists; the program's own DOC reader reads them
// back into the reader's document.
class WordWriterStyles : public ::testing::Test, protected TWordReaderUnderTest
{
protected:
    WordWriterStyles()
    {
        // The save writes to memory, so no file is created.
        Output.Target = TDocSavingOptions::stMemory;
        Output.Output = &OutputMemory;
        Source.Styles = std::make_unique<TStyleList>(&Source);
        // Index 0 is Normal: built-in type 0 with no base.
        AddStyle("", -1, 0);
    }

    // A built-in type of 0 or more overrides `name` with the built-in name. Returns the style's
    // index in Source.
    int32_t AddStyle(const std::string& name, int32_t basedOn, int32_t builtInType = -1)
    {
        auto style = std::make_unique<TStyle>(Source.Styles.get());
        style->Name = builtInType >= 0 ? std::string(BuiltInStyleName(builtInType)) : name;
        style->BuiltInType = builtInType;
        style->BasedOn = basedOn;
        return Source.Styles->Add(std::move(style));
    }
    TStyle& SourceStyle(int32_t index) { return (*Source.Styles)[index]; }

    // The style sheet of Source, behind a few bytes of other tables.
    TBytes WriteSheet()
    {
        // The filler bytes make the sheet's Fc equal to Lead. Only the sheet's own bytes are
        // returned.
        SaveStyles = std::make_unique<TSaveStyles>(*Source.Styles);
        Identifiers = AssignIstds(*SaveStyles, Source, Indexes);
        Table.assign(Lead, 0xAA);
        Sheet = WriteStylesheet(Identifiers, Indexes, Table);
        EXPECT_EQ(Sheet.Fc, Lead);
        EXPECT_EQ(Sheet.Fc + Sheet.Lcb, Table.size());
        return TBytes(Table.begin() + Lead, Table.end());
    }
    void ReadSheet()
    {
        // Reads the table stream at the extent the last WriteSheet recorded, so WriteSheet has to
        // run first.
        Probe.UseTableStream(Table, true);
        Probe.Fib().Stshf = { Sheet.Fc, Sheet.Lcb };
        Probe.ReadStyles();
    }

    // Takes one number per list, in ListTable order. The tests give 0 to a list not in use and 1,
    // 2 to the used lists. The fixture owns the state, so the pointer stored in Indexes stays
    // valid.
    TSaveState& Census(std::vector<int32_t> numbers)
    {
        SaveState = std::make_unique<TSaveState>(Source, Output);
        SaveState->ListNumbers = std::move(numbers);
        Indexes.Census = SaveState.get();
        return *SaveState;
    }
    // Returns the list as ListTable stores it, looked up by the id Add assigned.
    TAutoList& AddList(bool singleLevel)
    {
        auto list = std::make_unique<TAutoList>();
        list->SingleLevel = singleLevel ? 1 : 0;
        const int32_t id = Source.ListTable.Add(std::move(list));
        return *Source.ListById(id);
    }
    // The fixture owns the objects, so the bullet pointers stay valid for the whole test.
    TDocObject* Picture()
    {
        Pictures.push_back(std::make_unique<TDocObject>(&Source));
        return Pictures.back().get();
    }
    // Bullets are indexed first because WriteLists takes them, then the list-table extents are
    // handed to the probe's FIB before reading.
    TWordListTables WriteAndReadLists(const TSaveState& census)
    {
        Bullets = IndexPictureBullets(census);
        Table.assign(Lead, 0xAA);
        const TWordListTables lists = WriteLists(census, Bullets, Indexes, Table);
        Probe.UseTableStream(Table, true);
        Probe.Fib().PlfLst = { lists.PlfLst.Fc, lists.PlfLst.Lcb };
        Probe.Fib().PlfLfo = { lists.PlfLfo.Fc, lists.PlfLfo.Lcb };
        Probe.ReadLists();
        return lists;
    }

    static constexpr uint32_t Lead = 6;
    TDoc Source;
    TMemory OutputMemory;
    TDocSavingOptions Output;
    std::unique_ptr<TSaveStyles> SaveStyles;
    std::unique_ptr<TSaveState> SaveState;
    TWordPropertyIndexes Indexes;
    TWordStyleIdentifiers Identifiers;
    TWordPictureBullets Bullets;
    std::vector<std::unique_ptr<TDocObject>> Pictures;
    TBytes Table;
    TWordTableExtent Sheet;
};

// --- Style sheet ------------------------------------------------------------------------

TEST_F(WordWriterStyles, NormalAndTwoHeadingsFillFifteenEntriesWithTheReferenceStyles)
{
    // Heading 1 and Heading 2, both based on Normal.
    AddStyle("", 0, 1);
    AddStyle("", 0, 2);
    const TBytes sheet = WriteSheet();

    // The first word, 20, is the header's length after itself; the second, 15, is the entry count.
    // The 22 bytes are compared as a whole.
    const TBytes header = {
        20, 0, 15, 0, 10, 0, 1, 0, 105, 0, 15, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0
    };
    ASSERT_GE(sheet.size(), header.size());
    EXPECT_EQ(TBytes(sheet.begin(), sheet.begin() + 22), header);
    const auto entries = Entries(sheet);
    ASSERT_EQ(entries.size(), 15u);
    for (uint16_t istd = 0; istd < 15; ++istd) {
        // Istds 0 to 2 hold Normal and the headings, and 10 to 12 hold the three character styles
        // the save adds. Every other slot below 15 stays empty.
        const bool written = istd <= 2 || (istd >= 10 && istd <= 12);
        EXPECT_EQ(entries[istd].has_value(), written) << "istd " << istd;
    }
    EXPECT_EQ(entries[0]->Identifier, 0 | BuiltInFlag);
    EXPECT_EQ(entries[0]->BasedOn, NoStyle);
    EXPECT_EQ(entries[2]->Identifier, 2 | BuiltInFlag);
    EXPECT_EQ(entries[2]->BasedOn, 0);
    EXPECT_EQ(entries[2]->Blocks, 2);
    EXPECT_EQ(entries[10]->Name, u"Default Paragraph Font");
    EXPECT_EQ(entries[10]->Kind, 2);
    EXPECT_EQ(entries[10]->Blocks, 1);
    EXPECT_EQ(entries[10]->BasedOn, NoStyle);
    EXPECT_EQ(entries[10]->Next, 10);
    EXPECT_EQ(entries[11]->Identifier, 38 | BuiltInFlag);
    EXPECT_EQ(entries[11]->BasedOn, 10);
    EXPECT_EQ(entries[12]->Identifier, 42 | BuiltInFlag);
    // The save records where its note-reference styles went, for the rest of the writer to use.
    EXPECT_EQ(Indexes.FootnoteReferenceIstd, 11);
    EXPECT_EQ(Indexes.EndnoteReferenceIstd, 12);
    // The save's own styles never reach the document.
    EXPECT_EQ(Source.Styles->Count(), 3);

    ReadSheet();
    // The reader keeps only the document's styles; the save's three character styles arrive in
    // State.ReadingStyles.
    ASSERT_EQ(Doc.Styles->Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*Doc.Styles)[i].BuiltInType, i);
        // SourceNumber is the istd a style was read from, which equals its index here.
        EXPECT_EQ((*Doc.Styles)[i].SourceNumber, i);
    }
    EXPECT_EQ((*Doc.Styles)[2].BasedOn, 0);
    ASSERT_TRUE(State.ReadingStyles);
    ASSERT_EQ(State.ReadingStyles->Count(), 3);
    const char* names[] = { "Default Paragraph Font", "Footnote Reference", "Endnote Reference" };
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(FindBuiltInStyleType((*State.ReadingStyles)[i].Name),
                  FindBuiltInStyleType(names[i]));
}

TEST_F(WordWriterStyles, ReferenceStylesCarryTheDocumentsReferenceFormats)
{
    Source.FootnoteRefFormat = UnsetCharFormat();
    Source.FootnoteRefFormat[TCharAttr::VertPosition] = 1;
    Source.EndnoteRefFormat = UnsetCharFormat();
    Source.EndnoteRefFormat[TCharAttr::Bold] = 1;
    WriteSheet();
    ReadSheet();
    const TStyleList& chars = *State.ReadingStyles;
    ASSERT_EQ(chars.Count(), 3);
    // Reading style 1 is the footnote reference and style 2 the endnote reference, carrying the
    // formats set above.
    EXPECT_EQ(chars[1].CharDiffs[TCharAttr::VertPosition], 1);
    EXPECT_EQ(chars[2].CharDiffs[TCharAttr::Bold], 1);
    // Default Paragraph Font takes neither format.
    EXPECT_EQ(chars[0].CharDiffs[TCharAttr::Bold], NotSet);
}

TEST_F(WordWriterStyles, StylesReadBackWithTheirFormatsAndStoreOnlyWhatDiffers)
{
    TStyle& normal = SourceStyle(0);
    normal.CharDiffs[TCharAttr::Size] = 24;
    normal.ParDiffs[TParAttr::SpaceAfter] = 120;
    const int32_t body = AddStyle("Body", 0);
    SourceStyle(body).CharDiffs[TCharAttr::Bold] = 1;
    SourceStyle(body).ParDiffs[TParAttr::LeftIndent] = 720;
    SourceStyle(body).ParDiffs[TParAttr::Alignment] = 1;
    SourceStyle(body).ParDiffs[TParAttr::TabTable] = TabTable({ 1440, 2880 });
    const int32_t quote = AddStyle("Quote", body);
    SourceStyle(quote).CharDiffs[TCharAttr::Bold] = 1; // as its base: not stored again
    SourceStyle(quote).CharDiffs[TCharAttr::Italic] = 1;
    SourceStyle(quote).ParDiffs[TParAttr::TabTable] = TabTable({ 2000 });
    SourceStyle(body).NextStyle = quote;

    const auto entries = Entries(WriteSheet());
    // 15 reserved slots, then the user styles Body at 15 and Quote at 16.
    ASSERT_EQ(entries.size(), 17u);
    ASSERT_TRUE(entries[15] && entries[16]);
    EXPECT_EQ(entries[15]->Identifier, WordUserStyleIdentifier);
    EXPECT_EQ(entries[15]->Name, u"Body");
    EXPECT_EQ(entries[15]->Next, 16);
    EXPECT_EQ(entries[16]->Next, 16); // no next style: itself
    EXPECT_EQ(entries[16]->BasedOn, 15);
    EXPECT_TRUE(HoldsSprm(entries[15]->CharList, SprmCFBold));
    // Quote's bold equals its base's, so it is left out of Quote's list.
    EXPECT_FALSE(HoldsSprm(entries[16]->CharList, SprmCFBold));

    ReadSheet();
    ASSERT_EQ(Doc.Styles->Count(), 3);
    // Compares the formats after the base chain is resolved, so leaving out repeated values must
    // not change any style's result.
    for (int32_t i = 0; i < 3; ++i) {
        TCharFormat writtenChars;
        TParFormat writtenPars;
        ResolveStyleFormat(SourceStyle(i), &writtenChars, &writtenPars, 0);
        TCharFormat readChars;
        TParFormat readPars;
        ResolveStyleFormat((*Doc.Styles)[i], &readChars, &readPars, 0);
        for (const TCharAttr attr : { TCharAttr::Size, TCharAttr::Bold, TCharAttr::Italic })
            EXPECT_EQ(readChars[attr], writtenChars[attr])
                << "style " << i << " attribute " << static_cast<int>(attr);
        for (const TParAttr attr :
             { TParAttr::LeftIndent, TParAttr::Alignment, TParAttr::SpaceAfter })
            EXPECT_EQ(readPars[attr], writtenPars[attr])
                << "style " << i << " attribute " << static_cast<int>(attr);
        // Quote's own table replaces Body's, so its resolved stops must read back as 2000 only.
        EXPECT_EQ(TabPositions(readPars[TParAttr::TabTable]),
                  TabPositions(writtenPars[TParAttr::TabTable]))
            << "style " << i;
    }
    EXPECT_EQ((*Doc.Styles)[1].Name, "Body");
    // Indexes in the read document follow the written order: Body 1, Quote 2.
    EXPECT_EQ((*Doc.Styles)[1].NextStyle, 2);
    EXPECT_EQ((*Doc.Styles)[2].BasedOn, 1);
}

TEST_F(WordWriterStyles, ASecondStyleOfABuiltInTypeIsWrittenAsTheUsersOwn)
{
    // Two styles with the same built-in type; only the first can take that type's fixed istd.
    const int32_t first = AddStyle("", 0, 1);
    const int32_t second = AddStyle("", 0, 1);
    SourceStyle(second).Name = "Heading 1 copy";
    // The document's own note-reference style leaves the fixed istd to the save's.
    const int32_t reference = AddStyle("", -1, 38);
    SourceStyle(reference).Kind = skCharacter;
    const auto entries = Entries(WriteSheet());

    EXPECT_EQ(Indexes.IstdOf(first), 1);
    // The duplicate and the reference take the next free user istds, 15 and 16, and are written as
    // user styles.
    EXPECT_EQ(Indexes.IstdOf(second), 15);
    EXPECT_EQ(Indexes.IstdOf(reference), 16);
    EXPECT_EQ(Indexes.FootnoteReferenceIstd, 11);
    ASSERT_EQ(entries.size(), 17u);
    ASSERT_TRUE(entries[1] && entries[15] && entries[16]);
    EXPECT_EQ(entries[1]->Identifier, 1 | BuiltInFlag);
    EXPECT_EQ(entries[15]->Identifier, WordUserStyleIdentifier);
    EXPECT_EQ(entries[15]->Name, u"Heading 1 copy");
    EXPECT_EQ(entries[16]->Identifier, WordUserStyleIdentifier);
    EXPECT_EQ(entries[16]->Kind, 2);
    EXPECT_EQ(entries[11]->Identifier, 38 | BuiltInFlag);

    ReadSheet();
    ASSERT_EQ(Doc.Styles->Count(), 3);
    EXPECT_EQ((*Doc.Styles)[1].BuiltInType, 1);
    // The duplicate comes back as a user style, keeping its own name.
    EXPECT_EQ((*Doc.Styles)[2].BuiltInType, -1);
    EXPECT_EQ((*Doc.Styles)[2].Name, "Heading 1 copy");
}

TEST_F(WordWriterStyles, StylesBeyondWhatIstdsCanNumberAreLeftOut)
{
    // Normal and the counter's istds 15 to 4094: the 4080 styles after Normal fit.
    constexpr int32_t Fitting = 4080;
    int32_t last = 0;
    // Adds 4082 styles after Normal, at indexes 1 to 4082. Index 4080 gets istd 4094 (15 + 4079);
    // 4081 and 4082 get none.
    for (int32_t i = 0; i < Fitting + 2; ++i)
        last = AddStyle("Style " + std::to_string(i), 0);
    // A style based on one that is left out is written as a root style.
    SourceStyle(1).BasedOn = last;
    const TBytes sheet = WriteSheet();

    // The count covers istds 0 to 4094.
    EXPECT_EQ(WordAt(sheet, 2), 0x0FFF);
    EXPECT_EQ(Indexes.IstdOf(Fitting), 4094);
    // A left-out style maps to istd 0 and is marked unwritten.
    EXPECT_EQ(Indexes.IstdOf(last), 0);
    EXPECT_EQ(Identifiers[static_cast<size_t>(last)], WordUnwrittenStyle);
    const auto entries = Entries(sheet);
    ASSERT_EQ(entries.size(), 0x0FFFu);
    ASSERT_TRUE(entries[15] && entries[16]);
    EXPECT_EQ(entries[15]->BasedOn, NoStyle);
    EXPECT_EQ(entries[16]->BasedOn, 0);
    ReadSheet();
    ASSERT_EQ(Doc.Styles->Count(), 1 + Fitting);
    EXPECT_EQ((*Doc.Styles)[0].BuiltInType, 0);
    // Document index 4080 is the loop's i = 4079, because the loop's indexes start at 1.
    EXPECT_EQ((*Doc.Styles)[Fitting].Name, "Style " + std::to_string(Fitting - 1));
}

// --- Lists ------------------------------------------------------------------------------

TEST_F(WordWriterStyles, PictureBulletsAreNumberedInListAndLevelOrder)
{
    TAutoList& first = AddList(false);
    TAutoList& unused = AddList(false);
    TAutoList& single = AddList(true);
    TDocObject* a = Picture();
    TDocObject* b = Picture();
    TDocObject* c = Picture();
    first.Levels[0].PictureBullet = a;
    first.Levels[4].PictureBullet = b;
    unused.Levels[0].PictureBullet = Picture();
    single.Levels[0].PictureBullet = c;
    // Index 1 goes past a single-level list's only level, so this bullet is not indexed.
    single.Levels[1].PictureBullet = Picture(); // a single-level list has no level 1
    // The second list is marked not in use, so its bullet is skipped.
    const TWordPictureBullets bullets = IndexPictureBullets(Census({ 1, 0, 2 }));

    // Numbered by list, then by level: a (first, level 0), b (first, level 4), c (single, level
    // 0).
    EXPECT_EQ(bullets.Pictures, (std::vector<const TDocObject*> { a, b, c }));
    EXPECT_EQ(bullets.IndexOf(first.Id, 0), 0);
    EXPECT_EQ(bullets.IndexOf(first.Id, 4), 1);
    EXPECT_EQ(bullets.IndexOf(single.Id, 0), 2);
    // -1 means the level has no indexed bullet.
    EXPECT_EQ(bullets.IndexOf(first.Id, 1), -1);
    EXPECT_EQ(bullets.IndexOf(unused.Id, 0), -1);
    EXPECT_EQ(bullets.IndexOf(single.Id, 1), -1);
}

TEST_F(WordWriterStyles, ListsReadBackWithTheirLevelsAndPictureBullets)
{
    TAutoList& numbered = AddList(false);
    TListLevel& level = numbered.Levels[1];
    level.StartNumber = 3;
    level.NumberingType = 4;
    level.NumberAlignment = 2;
    level.Legal = 1;
    level.Continue = 1;
    level.Follow = lfSpace;
    // The s suffix keeps the embedded null characters; without it the string would end at the
    // first \0.
    level.LevelText = u"\0.\1)"s;
    level.ParFormat[TParAttr::LeftIndent] = 720;
    level.ParFormat[TParAttr::FirstIndent] = -360;
    level.ParFormat[TParAttr::TabTable] = TabTable({ 720, 1080 });
    level.CharFormat[TCharAttr::Bold] = 1;
    numbered.Levels[3].PictureBullet = Picture();
    AddList(false); // not in use
    TAutoList& bullet = AddList(true);
    bullet.Levels[0].NumberingType = 23;
    bullet.Levels[0].LevelText = u"\x2022";
    bullet.Levels[0].PictureBullet = Picture();
    // Only the first and third lists are in use.
    const TWordListTables tables = WriteAndReadLists(Census({ 1, 0, 2 }));

    // The three tables are contiguous after the filler and end at the end of the table.
    EXPECT_EQ(tables.PlfLst.Fc, Lead);
    EXPECT_EQ(tables.PlfLfo.Fc, tables.PlfLst.Fc + tables.PlfLst.Lcb);
    EXPECT_EQ(tables.SttbListNames.Fc, tables.PlfLfo.Fc + tables.PlfLfo.Lcb);
    EXPECT_EQ(tables.SttbListNames.Fc + tables.SttbListNames.Lcb, Table.size());
    // The unused list is not written.
    ASSERT_EQ(State.ListsRead.size(), 2u);
    const TAutoList& readNumbered = *State.ListsRead[0];
    EXPECT_EQ(readNumbered.ListId, 0x10000);
    EXPECT_EQ(readNumbered.SingleLevel, 0);
    const TListLevel& read = readNumbered.Levels[1];
    EXPECT_EQ(read.StartNumber, 3);
    EXPECT_EQ(read.NumberingType, 4);
    EXPECT_EQ(read.NumberAlignment, 2);
    EXPECT_EQ(read.Legal, 1);
    EXPECT_EQ(read.Continue, 1);
    EXPECT_EQ(read.Follow, lfSpace);
    EXPECT_EQ(read.LevelText, u"\0.\1)"s);
    EXPECT_EQ(read.ParFormat[TParAttr::LeftIndent], 720);
    EXPECT_EQ(read.ParFormat[TParAttr::FirstIndent], -360);
    EXPECT_EQ(TabPositions(read.ParFormat[TParAttr::TabTable]),
              (std::vector<int32_t> { 720, 1080 }));
    EXPECT_EQ(read.CharFormat[TCharAttr::Bold], 1);
    // A level without a bullet reads -1; the others read the numbers IndexPictureBullets gave
    // them.
    EXPECT_EQ(read.PendingPictureBullet, -1);
    EXPECT_EQ(readNumbered.Levels[3].PendingPictureBullet, 0);
    const TAutoList& readBullet = *State.ListsRead[1];
    EXPECT_EQ(readBullet.ListId, 0x10001);
    EXPECT_EQ(readBullet.SingleLevel, 1);
    EXPECT_EQ(readBullet.Levels[0].NumberingType, 23);
    EXPECT_EQ(readBullet.Levels[0].LevelText, u"\x2022");
    EXPECT_EQ(readBullet.Levels[0].PendingPictureBullet, 1);
    EXPECT_EQ(Doc.ListTable.LastId(), 2);
}

TEST_F(WordWriterStyles, ListTablesHaveTheirFixedLayouts)
{
    TAutoList& list = AddList(true);
    list.Levels[0].StartNumber = 2;
    list.Levels[0].LevelText = u"\0.\2-"s;
    list.Levels[0].ParFormat[TParAttr::TabTable] = TabTable({ 360, 720 });
    list.Levels[0].PictureBullet = Picture();
    const TWordListTables tables = WriteAndReadLists(Census({ 1 }));

    const auto at = [&](uint32_t fc) { return Table.begin() + static_cast<std::ptrdiff_t>(fc); };
    // The 30-byte list header: 10 bytes, nine words each holding 0x0FFF (NoStyle's value), then a
    // final word: 10 + 18 + 2 = 30.
    TBytes description = { 1, 0, 0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0 };
    for (int i = 0; i < 9; ++i)
        description.insert(description.end(), { 0xFF, 0x0F });
    description.insert(description.end(), { 1, 0 });
    EXPECT_EQ(TBytes(at(tables.PlfLst.Fc), at(tables.PlfLst.Fc + 30)), description);

    // The first level follows the header and opens with 28 fixed bytes; byte 24 is its
    // character-list size and byte 25 its paragraph-list size.
    const size_t levelAt = tables.PlfLst.Fc + 30;
    const TBytes fixed(at(static_cast<uint32_t>(levelAt)), at(static_cast<uint32_t>(levelAt + 28)));
    // The first word holds the start number, 2.
    const TBytes expectedStart = { 2, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(TBytes(fixed.begin(), fixed.begin() + 16), expectedStart);
    const size_t charSize = fixed[24];
    const size_t parSize = fixed[25];
    // The tab stops as one complete change: a length byte that counts what follows it, no
    // deletions, two stops.
    const TBytes expectedTabs = { 0x15, 0xC6, 8, 0, 2, 0x68, 0x01, 0xD0, 0x02, 0, 0 };
    const TBytes par(at(static_cast<uint32_t>(levelAt + 28)),
                     at(static_cast<uint32_t>(levelAt + 28 + parSize)));
    EXPECT_EQ(par, expectedTabs);
    // The character list ends with the picture bullet's number and flag.
    const TBytes chars(at(static_cast<uint32_t>(levelAt + 28 + parSize)),
                       at(static_cast<uint32_t>(levelAt + 28 + parSize + charSize)));
    // The paragraph list comes first, then the character list.
    ASSERT_GE(chars.size(), 10u);
    EXPECT_EQ(TBytes(chars.end() - 10, chars.end()),
              (TBytes { 0x87, 0x68, 0, 0, 0, 0, 0x88, 0x48, 1, 0 }));

    // The override table for the single list in use.
    const TBytes overrides = { 1, 0, 0, 0, 0, 0, 1, 0, 0,    0,    0,    0,
                               0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
    EXPECT_EQ(TBytes(at(tables.PlfLfo.Fc), at(tables.PlfLfo.Fc + tables.PlfLfo.Lcb)), overrides);
    const TBytes names = { 0xFF, 0xFF, 1, 0, 0, 0, 0, 0 };
    // The names table runs to the end of the table.
    EXPECT_EQ(TBytes(at(tables.SttbListNames.Fc), Table.end()), names);
}

TEST_F(WordWriterStyles, ALevelKeepsTheTabStopsItsLengthByteHasRoomFor)
{
    TAutoList& list = AddList(true);
    // 100 stops at 100, 200, ... 10000, far more than a level's one-byte list size allows.
    std::vector<int32_t> positions;
    for (int32_t i = 1; i <= 100; ++i)
        positions.push_back(i * 100);
    TListLevel& level = list.Levels[0];
    level.ParFormat[TParAttr::TabTable] = TabTable(positions);
    level.ParFormat[TParAttr::LeftIndent] = 720;
    level.ParFormat[TParAttr::RightIndent] = 360;
    level.LevelText = u"\0."s;
    const TWordListTables tables = WriteAndReadLists(Census({ 1 }));

    const size_t levelAt = tables.PlfLst.Fc + 30;
    // The size byte, at offset 25, caps the paragraph list at 255 bytes.
    const size_t parSize = Table[levelAt + 25];
    // The two indents take 16 bytes, the change's code, length byte and counts 5: the list
    // fills its length byte with as many whole stops as fit.
    const size_t tabAt = levelAt + 28 + 16;
    const size_t written = Table[tabAt + 4];
    EXPECT_EQ(WordAt(Table, tabAt), SprmPChgTabs);
    // Whole 3-byte stops fit in 255 - 16 - 5 = 234 bytes: 78 stops.
    EXPECT_EQ(written, (255u - 16 - 5) / 3);
    // The change's length byte counts both count bytes and the stops: 2 + 3 * 78 = 236.
    EXPECT_EQ(size_t { Table[tabAt + 2] }, 2 + 3 * written);
    // 16 + 5 + 234 = 255, exactly the byte's maximum.
    EXPECT_EQ(parSize, 16 + 5 + 3 * written);

    ASSERT_EQ(State.ListsRead.size(), 1u);
    const TListLevel& read = State.ListsRead[0]->Levels[0];
    // A level text that reads back intact shows the sizes written for the lists match their
    // contents.
    EXPECT_EQ(read.LevelText, u"\0."s) << "the lengths of the level's lists hold";
    EXPECT_EQ(read.ParFormat[TParAttr::LeftIndent], 720);
    EXPECT_EQ(read.ParFormat[TParAttr::RightIndent], 360);
    // The first stops stay, the last ones go.
    const std::vector<int32_t> kept = TabPositions(read.ParFormat[TParAttr::TabTable]);
    ASSERT_FALSE(kept.empty());
    // The kept stops must be a prefix of the originals: 100 up to 7800.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), positions.begin()));
}

TEST_F(WordWriterStyles, NoListInUseWritesNoListTables)
{
    AddList(false);
    Table.assign(Lead, 0);
    // The census marks the only list as not in use, and no bullets are passed.
    const TWordListTables tables = WriteLists(Census({ 0 }), {}, Indexes, Table);
    // Nothing is appended, and every extent has length 0.
    EXPECT_EQ(Table.size(), Lead);
    EXPECT_EQ(tables.PlfLst.Lcb, 0u);
    EXPECT_EQ(tables.PlfLfo.Lcb, 0u);
    EXPECT_EQ(tables.SttbListNames.Lcb, 0u);
}

} // namespace
