// Fonts, styles and lists of DOC files: the font table, the style sheet and the list
// tables, each built here byte by byte as the file format lays them out.

#include "WordDocBuilder.h"
#include "WordDocReaderProbe.h"
#include "foundation/ByteOrder.h"
#include "io/OpenState.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "model/StyleManager.h"
#include "model/TabManager.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using TBytes = std::vector<uint8_t>;

// Builds Word 97 and Word 6 font tables, style sheets and list tables in memory, byte by byte, and
// feeds them to the DOC reader through a probe to check what it makes of them. Small writers
// append little-endian words, UTF-16 or 8-bit text and padding to a byte vector. Record builders
// turn the test structs into records, and block builders put counts in front of them. The
// WordStyles fixture stores the table bytes, points one FIB block's offset and length pair at them
// and runs that block's read; tests then inspect the document, the open state and the font
// manager. Several tests inflate counts or cut sizes to check that reading stops or skips without
// throwing, and the last test goes through the reader's entry with a whole built document in both
// formats.
void PutWide(TBytes& out, std::u16string_view text)
{
    for (const char16_t c : text)
        PutLE16(out, c);
}

void PutNarrow(TBytes& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Word97Std's 12-byte fixed part plus UTF-16 name and NUL word is always even, but Word6Std's 10
// bytes plus an 8-bit name are odd for odd name lengths ("Quote,q" gives 17), so one zero byte
// aligns the property blocks that follow.
void PadToEven(TBytes& out)
{
    if (out.size() % 2 != 0)
        out.push_back(0);
}

void Append(TBytes& out, const TBytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// --- Font tables ------------------------------------------------------------------------

// A Word 97 font record: the names UTF-16 after 40 bytes of fixed fields.
TBytes Word97Font(std::u16string_view names, uint8_t alternative, uint8_t charset = 0)
{
    // Fixed fields start zeroed; byte 4 gets the charset and byte 5 the alternative name's offset
    // in characters into names, as the tests pass it (22 for the 21-character missing face and its
    // NUL).
    TBytes record(40, 0);
    record[4] = charset;
    record[5] = alternative;
    PutWide(record, names);
    // Set last so it counts the names: the first byte holds the record length minus itself, so
    // "Arial\0" adds 12 bytes to 40 and gives 51.
    record[0] = static_cast<uint8_t>(record.size() - 1);
    return record;
}

TBytes Word97FontTable(uint32_t count, const std::vector<TBytes>& records)
{
    TBytes table;
    // The 32-bit count is written as given, not derived from records, so a test can claim more
    // records than follow.
    PutLE32(table, count);
    for (const TBytes& record : records)
        Append(table, record);
    return table;
}

// A Word 6 font record: 8-bit names after 6 bytes of fixed fields.
TBytes Word6Font(std::string_view names, uint8_t alternative)
{
    // Six fixed bytes with the alternative's character offset at byte 5: 18 skips "Pelorind Six
    // Face" and its NUL to land on "Arial".
    TBytes record(6, 0);
    record[5] = alternative;
    PutNarrow(record, names);
    // Again length minus one; the table's leading 16-bit size word is left to the caller.
    record[0] = static_cast<uint8_t>(record.size() - 1);
    return record;
}

// --- Style sheets -----------------------------------------------------------------------

constexpr uint16_t NoStyle = 0x0FFF;
// Identifier of a user-defined style; NoStyle in a based-on or next field means none. The kind
// values go in the low four bits of the second word.
constexpr uint16_t UserStyle = 4094;
constexpr uint16_t ParagraphKind = 1;
constexpr uint16_t CharacterKind = 2;

struct TStd
{
    // Defaults describe a user paragraph style based on nothing with no next style; only the name
    // must be supplied.
    uint16_t Identifier { UserStyle };
    uint16_t Kind { ParagraphKind };
    uint16_t BasedOn { NoStyle };
    uint16_t Next { NoStyle };
    std::u16string Name;
};

// Property blocks that set nothing: a paragraph style's holds just its style number.
void PutBlocks(TBytes& out, const TStd& std)
{
    // Both kinds get their blocks on an even offset, as PadToEven explains.
    PadToEven(out);
    if (std.Kind == ParagraphKind) {
        // A 2-byte paragraph block holding style number 0, whatever the style's own number; the
        // final zero word is an empty character block, written for both kinds.
        PutLE16(out, 2);
        PutLE16(out, 0);
    }
    PutLE16(out, 0);
}

TBytes Word97Std(const TStd& std)
{
    TBytes out;
    PutLE16(out, std.Identifier);
    // Kind in the low four bits, based-on above them: kind 1 based on 0 gives 0x0001, based on
    // NoStyle gives 0xFFF1. The next style likewise sits above four zero bits.
    PutLE16(out, static_cast<uint32_t>(std.Kind | std.BasedOn << 4));
    PutLE16(out, static_cast<uint32_t>(std.Next << 4));
    // Two zero words end a ten-byte fixed part, the size Word97StyleSheet announces, so the name
    // length lands at bytes 10 and 11, the bytes the hostile test overwrites.
    PutLE16(out, 0);
    PutLE16(out, 0);
    // The length counts characters, not bytes; the name is followed by a NUL word.
    PutLE16(out, static_cast<uint32_t>(std.Name.size()));
    PutWide(out, std.Name);
    PutLE16(out, 0);
    PutBlocks(out, std);
    return out;
}

TBytes Word6Std(const TStd& std, std::string_view name)
{
    TBytes out;
    // An eight-byte fixed part, the size the Word 6 style test announces, with no name-length word
    // inside it.
    PutLE16(out, std.Identifier);
    PutLE16(out, static_cast<uint32_t>(std.Kind | std.BasedOn << 4));
    PutLE16(out, static_cast<uint32_t>(std.Next << 4));
    PutLE16(out, 0);
    // The name length is one byte here, followed by the 8-bit name and a NUL byte.
    out.push_back(static_cast<uint8_t>(name.size()));
    PutNarrow(out, name);
    out.push_back(0);
    PutBlocks(out, std);
    return out;
}

// A style sheet: its header (count, fixed-part size) and the descriptions, each after its
// size; an empty description is an empty slot.
TBytes StyleSheet(uint16_t count, uint16_t baseSize, const std::vector<TBytes>& stds)
{
    TBytes sheet;
    // Header size 18, then count and fixed-part size; the resize zero-fills the rest of the
    // header, 20 bytes with its size word.
    PutLE16(sheet, 18);
    PutLE16(sheet, count);
    PutLE16(sheet, baseSize);
    sheet.resize(2 + 18, 0);
    // Each description follows its 16-bit byte length; an empty vector writes only a zero length,
    // the empty slot that still takes a style number.
    for (const TBytes& std : stds) {
        PutLE16(sheet, static_cast<uint32_t>(std.size()));
        Append(sheet, std);
    }
    return sheet;
}

TBytes Word97StyleSheet(const std::vector<std::optional<TStd>>& stds)
{
    std::vector<TBytes> records;
    for (const auto& std : stds)
        records.push_back(std ? Word97Std(*std) : TBytes());
    // The count includes empty slots; 10 is Word97Std's fixed-part size.
    return StyleSheet(static_cast<uint16_t>(records.size()), 10, records);
}

// --- List tables ------------------------------------------------------------------------

struct TLvl
{
    // Defaults give start 1 and a text of one character holding the level number 0, then a dot.
    int32_t Start { 1 };
    uint8_t NumberType { 0 };
    uint8_t Flags { 0 };
    uint8_t Follow { 0 };
    std::u16string Text { u"\0."s };
};

TBytes Level(const TLvl& level)
{
    TBytes out;
    // Layout: signed start at 0, number type at 4, flags at 5, zeros to the follow byte at 15,
    // eight more zeros, two zero block sizes and two zero bytes: 28 fixed bytes, then the text
    // length.
    PutLE32(out, static_cast<uint32_t>(level.Start));
    out.push_back(level.NumberType);
    out.push_back(level.Flags);
    out.resize(out.size() + 9, 0);
    out.push_back(level.Follow);
    out.resize(out.size() + 8, 0);
    out.push_back(0); // character block size
    out.push_back(0); // paragraph block size
    out.resize(out.size() + 2, 0);
    // Length in characters, then UTF-16 text; lengths over 255 are written as they are, so the
    // 300-character test can expect 255 back.
    PutLE16(out, static_cast<uint32_t>(level.Text.size()));
    PutWide(out, level.Text);
    return out;
}

struct TLst
{
    // Id links overrides to the list; SingleLevel sets the description's flag byte but does not
    // limit how many levels are written.
    int32_t Id { 0 };
    bool SingleLevel { false };
    std::vector<TLvl> Levels;
};

// The list descriptions, then the levels of all of them.
TBytes ListBlock(const std::vector<TLst>& lists, std::optional<uint16_t> count = std::nullopt)
{
    TBytes out;
    // The 16-bit count may be given to claim more lists than are written.
    PutLE16(out, count.value_or(static_cast<uint16_t>(lists.size())));
    for (const TLst& list : lists) {
        // Each description is 28 bytes: id, a zero word, nine style slots of NoStyle, the
        // single-level byte and a zero byte.
        PutLE32(out, static_cast<uint32_t>(list.Id));
        PutLE32(out, 0);
        for (int i = 0; i < 9; ++i)
            PutLE16(out, NoStyle);
        out.push_back(list.SingleLevel ? 1 : 0);
        out.push_back(0);
    }
    // All level records follow all descriptions, in list order; every entry in Levels is written,
    // so a single-level list must be given one level.
    for (const TLst& list : lists) {
        for (const TLvl& level : list.Levels)
            Append(out, Level(level));
    }
    return out;
}

std::vector<TLvl> NineLevels()
{
    // Level i's text is the character i then a dot, so levels can be told apart: level 8 reads
    // back as \x0008.
    std::vector<TLvl> levels(9);
    for (int i = 0; i < 9; ++i)
        levels[static_cast<size_t>(i)].Text = std::u16string(1, static_cast<char16_t>(i)) + u".";
    return levels;
}

struct TLevelOverride
{
    // Level goes in the low bits of the flags byte; Start, when set, restarts numbering;
    // Formatting, when set, supplies a whole replacement level record.
    uint8_t Level { 0 };
    std::optional<int32_t> Start;
    std::optional<TLvl> Formatting;
};

struct TLfo
{
    // ListId names the TLst.Id the override applies to, or, as in one test, none.
    int32_t ListId { 0 };
    std::vector<TLevelOverride> Levels;
};

// The override descriptions, then their data: a fill word before each description's
// level overrides, as Word writes it.
TBytes OverrideBlock(const std::vector<TLfo>& overrides,
                     std::optional<uint32_t> count = std::nullopt)
{
    TBytes out;
    // 32-bit count, which can be given like ListBlock's.
    PutLE32(out, count.value_or(static_cast<uint32_t>(overrides.size())));
    for (const TLfo& lfo : overrides) {
        // 16 bytes per description: list id, two zero words, the number of level overrides and
        // three zero bytes.
        PutLE32(out, static_cast<uint32_t>(lfo.ListId));
        PutLE32(out, 0);
        PutLE32(out, 0);
        out.push_back(static_cast<uint8_t>(lfo.Levels.size()));
        out.resize(out.size() + 3, 0);
    }
    for (const TLfo& lfo : overrides) {
        // Written before each description's data, even one with no level overrides.
        PutLE32(out, 0xFFFFFFFF);
        for (const TLevelOverride& level : lfo.Levels) {
            // An absent start writes 0; the flags byte ORs the level with 0x10 for a start and
            // 0x20 for formatting, so level 12 with both gives 0x3C.
            PutLE32(out, static_cast<uint32_t>(level.Start.value_or(0)));
            out.push_back(static_cast<uint8_t>(level.Level | (level.Start ? 0x10 : 0) |
                                               (level.Formatting ? 0x20 : 0)));
            out.resize(out.size() + 3, 0);
            // The replacement level record follows right after its override's 8 bytes.
            if (level.Formatting)
                Append(out, Level(*level.Formatting));
        }
    }
    return out;
}

// Each helper replaces the table stream, points one FIB block at all of it from offset 0 and runs
// that block's read; a test may run several reads in turn on the same fixture.
class WordStyles : public ::testing::Test, protected TWordReaderUnderTest
{
protected:
    // The reader reads from this one stream, with the FIB's blocks set by the test.
    void UseTable(TBytes table, bool word97 = true)
    {
        m_table = std::move(table);
        Probe.UseTableStream(m_table, word97);
    }
    void ReadStyleSheet(TBytes sheet, bool word97 = true)
    {
        // Taken before the move leaves sheet empty.
        const auto size = static_cast<int64_t>(sheet.size());
        UseTable(std::move(sheet), word97);
        Probe.Fib().Stshf = { 0, size };
        Probe.ReadStyles();
    }
    void ReadListTables(const TBytes& lists, const TBytes& overrides)
    {
        TBytes table = lists;
        Append(table, overrides);
        UseTable(std::move(table));
        // One stream holds both blocks: lists from offset 0, overrides straight after them.
        Probe.Fib().PlfLst = { 0, static_cast<int64_t>(lists.size()) };
        Probe.Fib().PlfLfo = { static_cast<int64_t>(lists.size()),
                               static_cast<int64_t>(overrides.size()) };
        Probe.ReadLists();
    }
    void ReadFontTable(TBytes table, bool word97 = true)
    {
        const auto size = static_cast<int64_t>(table.size());
        UseTable(std::move(table), word97);
        Probe.Fib().SttbfFfn = { 0, size };
        Probe.ReadFonts();
    }
    std::string FontName(int32_t index) const
    {
        // Maps the file's font index to the document's font, then looks that up; an unregistered
        // font gives an empty name.
        const TRegFont* font = GetFontManager().RegFont(Probe.FontOfIndex(index));
        return font != nullptr ? font->Name : std::string();
    }
    std::vector<const TAutoList*> DocumentLists() const
    {
        std::vector<const TAutoList*> lists;
        // List ids run from 1 to LastId; ids without a list are skipped.
        for (int32_t id = 1; id <= Doc.ListTable.LastId(); ++id) {
            if (const TAutoList* list = Doc.ListById(id))
                lists.push_back(list);
        }
        return lists;
    }

    // Holds the current table bytes for the lifetime of the fixture.
    TBytes m_table;
};

// --- Fonts ------------------------------------------------------------------------------

TEST_F(WordStyles, AFaceTheSystemLacksIsReadAsItsAlternative)
{
    // Preconditions on the host's fonts: the made-up face must be missing and Arial present, or
    // the checks below prove nothing.
    ASSERT_LT(GetFontManager().IndexOfFont("Pelorind Missing Face"), 0);
    ASSERT_GE(GetFontManager().IndexOfFont("Arial"), 0);
    const std::u16string missing = u"Pelorind Missing Face";
    ReadFontTable(Word97FontTable(3, { // a face nobody has, naming one that is registered
                                       Word97Font(missing + u'\0' + u"Arial" + u'\0',
                                                  static_cast<uint8_t>(missing.size() + 1)),
                                       // a registered face keeps its name whatever it names
                                       Word97Font(u"Arial\0Pelorind Other Face\0"sv, 6),
                                       // an alternative beyond the name is no alternative
                                       Word97Font(u"Pelorind Word Face\0"sv, 200) }));
    ASSERT_EQ(Probe.FontCount(), 3u);
    EXPECT_EQ(FontName(0), "Arial");
    EXPECT_EQ(FontName(1), "Arial");
    EXPECT_EQ(FontName(2), "Pelorind Word Face");
    // The second record's alternative name is not registered as a font.
    EXPECT_LT(GetFontManager().IndexOfFont("Pelorind Other Face"), 0);
}

TEST_F(WordStyles, IndexesBeyondTheFontListTakeTheDocumentFont)
{
    // One font: index 0 is valid, while past the end, negative and far-out indexes all fall back
    // to the document's default font.
    ReadFontTable(Word97FontTable(1, { Word97Font(u"Arial\0", 0) }));
    EXPECT_TRUE(Probe.IsFontIndex(0));
    for (const int32_t index : { 1, -1, 40000 }) {
        EXPECT_FALSE(Probe.IsFontIndex(index)) << index;
        EXPECT_EQ(Probe.FontOfIndex(index), Doc.DefaultCharFormat[TCharAttr::Font]) << index;
    }
}

TEST_F(WordStyles, AFontRecordThatDoesNotFitEndsTheTable)
{
    TBytes last = Word97Font(u"Pelorind Cut Face\0", 0);
    last[0] = 250; // claims more than the table holds
    // A count of 100 claims many more records; reading stops at the oversized one and keeps the
    // first.
    ReadFontTable(Word97FontTable(100, { Word97Font(u"Arial\0", 0), last }));
    EXPECT_EQ(Probe.FontCount(), 1u);
    EXPECT_EQ(FontName(0), "Arial");
}

TEST_F(WordStyles, Word6FontNamesAreEightBit)
{
    TBytes table;
    PutLE16(table, 0); // the table's size, not needed
    Append(table, Word6Font("Pelorind Six Face\0Arial\0"sv, 18));
    Append(table, Word6Font("Arial\0"sv, 0));
    // false selects the Word 6 layout: 8-bit names after a 16-bit size word.
    ReadFontTable(table, false);
    ASSERT_EQ(Probe.FontCount(), 2u);
    EXPECT_EQ(FontName(0), "Arial");
    EXPECT_EQ(FontName(1), "Arial");
}

// --- Styles -----------------------------------------------------------------------------

TEST_F(WordStyles, ParagraphAndCharacterStylesGoToTheirLists)
{
    // Seven slots with slot 3 empty; paragraph styles go to Doc.Styles and character styles to
    // State.ReadingStyles, each numbered from 0 in read order.
    ReadStyleSheet(Word97StyleSheet({
        TStd { 0, ParagraphKind, NoStyle, 0, u"Normal" },
        // a built-in style keeps the program's name whatever the file calls it
        TStd { 1, ParagraphKind, 0, 2, u"Titel 1,h1" },
        // aliases after the comma are dropped
        TStd { UserStyle, ParagraphKind, 0, 2, u"Body Copy,bc,body" },
        std::nullopt, // an empty slot keeps the numbers after it
        TStd { 65, CharacterKind, NoStyle, 4, u"Default Paragraph Font" },
        TStd { UserStyle, CharacterKind, 4, 5, u"Strong Run" },
        TStd { UserStyle, ParagraphKind, NoStyle, 6, u"Root Of Mine" },
    }));
    EXPECT_FALSE(State.StyleDifferences);

    const TStyleList& styles = *Doc.Styles;
    struct TExpected
    {
        int32_t Number;
        int32_t BuiltInType;
        std::string Name;
        int32_t BasedOn;
        int32_t Next;
        int32_t Size;
    };
    // Based-on and next fields are remapped from source numbers to list positions: Root Of Mine's
    // next is source 6, position 3. Sizes are half points, so 20 is 10 points; styles based on
    // another set none of their own.
    const TExpected expected[] = {
        { 0, 0, std::string(BuiltInStyleName(0)), -1, 0, 20 },
        { 1, 1, std::string(BuiltInStyleName(1)), 0, 2, NotSet },
        { 2, -1, "Body Copy", 0, 2, NotSet },
        // a root style that sets no size gets 10 points
        { 6, -1, "Root Of Mine", -1, 3, 20 },
    };
    ASSERT_EQ(styles.Count(), 4);
    for (int32_t i = 0; i < styles.Count(); ++i) {
        const TStyle& style = styles[i];
        const TExpected& want = expected[i];
        EXPECT_EQ(style.SourceNumber, want.Number) << i;
        EXPECT_EQ(style.BuiltInType, want.BuiltInType) << i;
        EXPECT_EQ(style.Name, want.Name) << i;
        EXPECT_EQ(style.BasedOn, want.BasedOn) << i;
        EXPECT_EQ(style.NextStyle, want.Next) << i;
        EXPECT_EQ(style.CharDiffs[TCharAttr::Size], want.Size) << i;
        // Each paragraph style's style attribute is its own list position.
        EXPECT_EQ(style.ParDiffs[TParAttr::Style], i) << i;
        EXPECT_EQ(style.Kind, skParagraph) << i;
    }
    EXPECT_EQ(styles[1].Name, "Heading 1");

    // Character styles are left in the open state rather than the document.
    ASSERT_TRUE(State.ReadingStyles);
    const TStyleList& characters = *State.ReadingStyles;
    ASSERT_EQ(characters.Count(), 2);
    EXPECT_EQ(characters[0].Name, BuiltInStyleName(65));
    EXPECT_EQ(characters[0].SourceNumber, 4);
    EXPECT_EQ(characters[0].BasedOn, -1);
    EXPECT_EQ(characters[1].Name, "Strong Run");
    EXPECT_EQ(characters[1].SourceNumber, 5);
    // Strong Run is based on source 4, which is position 0 in the character list.
    EXPECT_EQ(characters[1].BasedOn, 0);
    EXPECT_EQ(characters[1].Kind, skCharacter);
}

TEST_F(WordStyles, Word6StyleNamesAreEightBit)
{
    // Names come from Word6Std's separate 8-bit argument, so these structs leave them empty.
    TStd normal { 0, ParagraphKind, NoStyle, 0, {} };
    TStd quote { UserStyle, ParagraphKind, 0, 1, {} };
    TStd run { UserStyle, CharacterKind, NoStyle, 2, {} };
    // The fixed-part size 8 matches Word6Std's layout.
    ReadStyleSheet(StyleSheet(3, 8,
                              { Word6Std(normal, "Normal"), Word6Std(quote, "Quote,q"),
                                Word6Std(run, "Run Style") }),
                   false);
    const TStyleList& styles = *Doc.Styles;
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles[0].Name, "Normal");
    EXPECT_EQ(styles[1].Name, "Quote");
    EXPECT_EQ(styles[1].BasedOn, 0);
    // Next style source 1 is position 1 in the paragraph list.
    EXPECT_EQ(styles[1].NextStyle, 1);
    ASSERT_EQ(State.ReadingStyles->Count(), 1);
    EXPECT_EQ((*State.ReadingStyles)[0].Name, "Run Style");
}

TEST_F(WordStyles, HostileStyleSheetsEndOrSkipButNeverFail)
{
    const TBytes normal = Word97Std({ 0, ParagraphKind, NoStyle, 0, u"Normal" });
    const TBytes after = Word97Std({ UserStyle, ParagraphKind, 0, 2, u"After" });
    TBytes longName = Word97Std({ UserStyle, ParagraphKind, 0, 1, u"Long" });
    longName[10] = 0xF4; // a name of 500 characters in a few bytes
    longName[11] = 0x01;
    TBytes shortBlock = Word97Std({ UserStyle, ParagraphKind, 0, 3, u"Cut Blocks" });
    shortBlock.resize(shortBlock.size() - 1); // the character block ends past the record

    // With no style read the document gets a copy of the program's first style.
    const std::string builtIn = GetStyleManager().BuiltInStyles()[0].Name;
    struct TCase
    {
        const char* What;
        TBytes Sheet;
        std::vector<std::string> Names;
        std::vector<int32_t> Numbers;
    };
    // Count 9 but three descriptions, and the last 20 bytes are cut, so the third's size word
    // claims 40 bytes where 20 are left.
    TBytes cut = StyleSheet(9, 10, { normal, after, TBytes(40, 7) });
    cut.resize(cut.size() - 20); // the third description does not fit
    TBytes tiny;
    // A header size of 4 covers only count and fixed-part size; the remaining 4 bytes are two
    // zero-length slots before the block ends.
    PutLE16(tiny, 4);
    PutLE16(tiny, 1000); // 1000 descriptions in ten bytes
    PutLE16(tiny, 10);
    tiny.resize(10, 0);
    // A skipped description still uses up its number, so After keeps source 2; where nothing is
    // read, the list holds the built-in style with source number -1.
    const TCase cases[] = {
        { "count past the block", tiny, { builtIn }, { -1 } },
        { "name past its size",
          StyleSheet(3, 10, { normal, longName, after }),
          { "Normal", "After" },
          { 0, 2 } },
        { "fixed part past its size",
          StyleSheet(3, 10, { normal, TBytes(6, 0), after }),
          { "Normal", "After" },
          { 0, 2 } },
        { "fixed part larger than every record",
          StyleSheet(2, 200, { normal, after }),
          { builtIn },
          { -1 } },
        { "description past the block", cut, { "Normal", "After" }, { 0, 1 } },
        { "blocks past the record",
          StyleSheet(2, 10, { normal, shortBlock }),
          { "Normal", "Cut Blocks" },
          { 0, 1 } },
    };
    for (const TCase& test : cases) {
        // Every case reads into the same fixture, and the list checked is the one the last read
        // left.
        ASSERT_NO_THROW(ReadStyleSheet(test.Sheet)) << test.What;
        const TStyleList& styles = *Doc.Styles;
        ASSERT_EQ(styles.Count(), static_cast<int32_t>(test.Names.size())) << test.What;
        for (int32_t i = 0; i < styles.Count(); ++i) {
            EXPECT_EQ(styles[i].Name, test.Names[static_cast<size_t>(i)]) << test.What;
            EXPECT_EQ(styles[i].SourceNumber, test.Numbers[static_cast<size_t>(i)]) << test.What;
        }
    }
}

TEST_F(WordStyles, WithoutAStyleSheetTheDocumentStillHasAStyle)
{
    // A fresh empty list, then an empty table with no style sheet block set by this test.
    Doc.Styles = std::make_unique<TStyleList>(&Doc);
    UseTable({});
    Probe.ReadStyles();
    ASSERT_EQ(Doc.Styles->Count(), 1);
    EXPECT_EQ((*Doc.Styles)[0].Name, GetStyleManager().BuiltInStyles()[0].Name);
    // The copied style belongs to the document's own list.
    EXPECT_EQ((*Doc.Styles)[0].Owner, Doc.Styles.get());
}

// --- Lists ------------------------------------------------------------------------------

TEST_F(WordStyles, ListLevelsTakeTheirRecords)
{
    std::vector<TLvl> levels = NineLevels();
    // Flags 0x02|0x04|0x08 are expected back as alignment 2 with Legal and Continue set; follow 1
    // reads as a space.
    levels[0] = { 3, 4, 0x02 | 0x04 | 0x08, 1, u"(\0)"s };
    levels[1] = { -5, 23, 0x03, 7, u"\xF0B7" }; // a symbol-font bullet
    // 300 characters, more than the 255 kept.
    levels[2].Text = std::u16string(300, u'x');
    const TLst single { 200, true, { TLvl {} } };
    ReadListTables(ListBlock({ { 100, false, levels }, single }),
                   OverrideBlock({ { 100, {} }, { 200, {} } }));

    // One entry per list description, in file order.
    ASSERT_EQ(State.ListsRead.size(), 2u);
    const TAutoList& list = *State.ListsRead[0];
    EXPECT_EQ(list.ListId, 100);
    EXPECT_EQ(list.SingleLevel, 0);
    const TListLevel& first = list.Levels[0];
    EXPECT_EQ(first.StartNumber, 3);
    EXPECT_EQ(first.NumberingType, 4);
    EXPECT_EQ(first.NumberAlignment, 2);
    EXPECT_EQ(first.Legal, 1);
    EXPECT_EQ(first.Continue, 1);
    EXPECT_EQ(first.Follow, lfSpace);
    EXPECT_EQ(first.LevelText, u"(\0)"s);
    const TListLevel& second = list.Levels[1];
    EXPECT_EQ(second.StartNumber, 0);     // no negative start numbers
    EXPECT_EQ(second.NumberAlignment, 2); // 3 is no alignment
    EXPECT_EQ(second.Follow, lfNothing);  // nor is 7 a follow character
    // The bullet 0xF0B7 is expected back as 0x00B7.
    EXPECT_EQ(second.LevelText, u"\x00B7");
    // The 300-character text is cut to 255.
    EXPECT_EQ(list.Levels[2].LevelText.size(), 255u);
    EXPECT_EQ(list.Levels[8].LevelText, u"\x0008."s);
    // A single-level list reads one level record: the next list's levels follow it.
    EXPECT_EQ(State.ListsRead[1]->ListId, 200);
    EXPECT_EQ(State.ListsRead[1]->SingleLevel, 1);
    EXPECT_TRUE(State.ListTable);
}

TEST_F(WordStyles, OverridesWithoutStartNumbersShareOneDocumentList)
{
    // Five overrides, which become source numbers 0 to 4; override 3 names a missing list and ends
    // up in no list.
    ReadListTables(ListBlock({ { 100, false, NineLevels() } }),
                   OverrideBlock({
                       { 100, {} },
                       { 100, {} },
                       { 100, { { 0, 5, std::nullopt } } }, // restarts at 5
                       { 999, {} },                         // names no list
                       { 100, { { 3, std::nullopt, std::nullopt } } },
                   }));

    const std::vector<const TAutoList*> lists = DocumentLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->ListId, 100);
    // Overrides 0 and 1 restart nothing and share one list, which keeps the template's start of 1.
    EXPECT_EQ(lists[0]->SourceNumbers, (std::vector<int32_t> { 0, 1 }));
    EXPECT_EQ(lists[0]->Levels[0].StartNumber, 1);
    // A start number gives the override a list of its own, so that its paragraphs
    // restart; later overrides that restart nothing continue the last list of the id.
    EXPECT_EQ(lists[1]->ListId, 100);
    EXPECT_EQ(lists[1]->SourceNumbers, (std::vector<int32_t> { 2, 4 }));
    EXPECT_EQ(lists[1]->Levels[0].StartNumber, 5);
    // Levels the override leaves alone are copied from list 100's template.
    EXPECT_EQ(lists[1]->Levels[1].LevelText, lists[0]->Levels[1].LevelText);
}

TEST_F(WordStyles, AFormattingOverrideWithAStartGetsItsOwnList)
{
    TLvl bullet;
    bullet.Start = 4;
    bullet.NumberType = 23;
    bullet.Text = u"o";
    // One override on level 12 with a start of 4 and a full replacement level.
    ReadListTables(ListBlock({ { 100, false, NineLevels() } }),
                   OverrideBlock({ { 100, { { 12, 4, bullet } } } }));
    const std::vector<const TAutoList*> lists = DocumentLists();
    ASSERT_EQ(lists.size(), 1u);
    const TAutoList& list = *lists[0];
    EXPECT_EQ(list.SourceNumbers, (std::vector<int32_t> { 0 }));
    // The test expects the replacement on level 8, the last of nine, with the other levels
    // untouched.
    EXPECT_EQ(list.Levels[8].NumberingType, 23);
    EXPECT_EQ(list.Levels[8].StartNumber, 4);
    EXPECT_EQ(list.Levels[8].LevelText, u"o");
    EXPECT_EQ(list.Levels[7].LevelText, u"\x0007."s);
}

TEST_F(WordStyles, Word97WithoutListsSetsTheListTableFlagWord6LeavesItClear)
{
    // An empty Word 97 table, with no list blocks set.
    UseTable({});
    Probe.ReadLists();
    EXPECT_TRUE(State.ListTable);
    EXPECT_TRUE(DocumentLists().empty());
    EXPECT_TRUE(State.ListsRead.empty());

    // Cleared first, since the flag set by the Word 97 read stays in this fixture's state.
    State.ListTable = false;
    UseTable({}, false);
    Probe.ReadLists();
    EXPECT_FALSE(State.ListTable);
}

TEST_F(WordStyles, HostileListTablesEndButNeverFail)
{
    // More overrides than the block holds: the two that are there still count.
    ASSERT_NO_THROW(ReadListTables(ListBlock({ { 100, false, NineLevels() } }),
                                   OverrideBlock({ { 100, {} }, { 100, {} } }, 1000)));
    // The count of 1000 overrides stops the read early, but both written overrides land in one
    // list.
    std::vector<const TAutoList*> lists = DocumentLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->SourceNumbers, (std::vector<int32_t> { 0, 1 }));
}

TEST_F(WordStyles, AListWhoseLevelsPassTheBlockKeepsWhatWasRead)
{
    // Nine levels announced, three there.
    std::vector<TLvl> three = NineLevels();
    // ListBlock writes only three level records, while the non-single description implies nine.
    three.resize(3);
    ASSERT_NO_THROW(
        ReadListTables(ListBlock({ { 100, false, three } }), OverrideBlock({ { 100, {} } })));
    ASSERT_EQ(State.ListsRead.size(), 1u);
    EXPECT_EQ(State.ListsRead[0]->Levels[2].LevelText, u"\x0002."s);
    // Levels after the block's end stay empty.
    EXPECT_TRUE(State.ListsRead[0]->Levels[3].LevelText.empty());
    EXPECT_EQ(DocumentLists().size(), 1u);
}

TEST_F(WordStyles, MoreListsThanTheBlockHoldsEndTheTemplates)
{
    // With a count of 1000, the bytes after list 100's description are read as further
    // descriptions, not as its levels.
    ASSERT_NO_THROW(ReadListTables(ListBlock({ { 100, false, NineLevels() } }, 1000),
                                   OverrideBlock({ { 100, {} } })));
    ASSERT_EQ(State.ListsRead.size(), 1u);
    EXPECT_EQ(State.ListsRead[0]->ListId, 100);
    // Its levels would follow the thousandth description: none was read.
    EXPECT_TRUE(State.ListsRead[0]->Levels[0].LevelText.empty());
}

TEST_F(WordStyles, AnOverrideWhoseLevelsPassTheBlockEndsTheOverrides)
{
    TBytes overrides = OverrideBlock({ { 100, {} }, { 100, { { 0, 2, std::nullopt } } } });
    // Removes the last 4 bytes, the level override's flags byte and padding; the whole second
    // override is dropped, so only source 0 is in a list.
    overrides.resize(overrides.size() - 4); // the level override is cut
    ASSERT_NO_THROW(ReadListTables(ListBlock({ { 100, false, NineLevels() } }), overrides));
    const std::vector<const TAutoList*> lists = DocumentLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->SourceNumbers, (std::vector<int32_t> { 0 }));
}

// --- Through the reader's entry --------------------------------------------------------

TEST(WordStylesRead, StylesFontsAndListsOfBothGenerations)
{
    using TFormat = TWordDocBuilder::TFormat;
    // The same document in both formats through ReadWordStreams; only Word 97 gets list blocks, so
    // only it ends up with a list.
    for (const auto format : { TFormat::Word97, TFormat::Word6 }) {
        const bool word97 = format == TFormat::Word97;
        TWordDocBuilder builder(format);
        // A minimal sheet plus a built-in heading, a user paragraph style and a user character
        // style, named with aliases that the reader drops.
        builder.AddPiece("Text\r")
            .UseMinimalStyleSheet()
            .AddStyle({ u"Titel 1,h1", 1, 1, 0, 0 })
            .AddStyle({ u"Body,b", 0x0FFE, 1, 0, 2 })
            .AddStyle({ u"Run", 0x0FFE, 2, 0x0FFF, 3 });
        TBytes fonts;
        if (word97) {
            fonts = Word97FontTable(1, { Word97Font(u"Arial\0"sv, 0) });
            builder.SetBlock(fpPlfLst, ListBlock({ { 100, false, NineLevels() } }));
            builder.SetBlock(fpPlfLfo, OverrideBlock({ { 100, {} } }));
        } else {
            // Word 6 font tables start with a 16-bit size word, here 0.
            PutLE16(fonts, 0);
            Append(fonts, Word6Font("Arial\0"sv, 0));
        }
        builder.SetBlock(fpSttbfFfn, fonts);

        TDoc doc;
        TDocOpeningOptions options;
        TOpenState state(doc, options);
        // With no fixture here, the open state gets a tab table, a list for character styles
        // (checked below) and the document's last paragraph by hand.
        state.ReadingTabs = std::make_unique<TTabTable>();
        state.ReadingStyles = std::make_unique<TStyleList>(&doc);
        state.CurrentParagraph = doc.Paragraphs.back();
        TWordStreams streams = builder.Build();
        ASSERT_TRUE(ReadWordStreams(state, streams)) << word97;

        const TStyleList& styles = *doc.Styles;
        // Normal from the minimal sheet, then the two paragraph styles; Run goes to the character
        // list.
        ASSERT_EQ(styles.Count(), 3) << word97;
        EXPECT_EQ(styles[0].Name, "Normal");
        EXPECT_EQ(styles[1].Name, "Heading 1");
        EXPECT_EQ(styles[2].Name, "Body");
        EXPECT_EQ(styles[2].BasedOn, 0);
        EXPECT_EQ(styles[2].NextStyle, 2);
        ASSERT_EQ(state.ReadingStyles->Count(), 1) << word97;
        EXPECT_EQ((*state.ReadingStyles)[0].Name, "Run");
        EXPECT_EQ(state.ListTable, word97);
        // Word 97's one override yields list id 1; Word 6 has no list blocks and so no ids.
        EXPECT_EQ(doc.ListTable.LastId(), word97 ? 1 : 0);
    }
}

} // namespace
