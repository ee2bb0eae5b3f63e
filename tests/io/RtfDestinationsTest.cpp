/*
 * Reads small RTF inputs through the reader's test wrapper and checks what each destination group
 * leaves behind: font and color tables in the reader, styles and lists in the document, properties
 * from the info group, and flags and character styles in the reading state. TReadRtf adds a lookup
 * of styles by name and a walk over the document's list table. LastTagValue and FontEntry pull
 * single values out of a paragraph's tag stream and the reader's font list. The last test feeds
 * out-of-range numbers and cut-off tables to check that values are clamped or dropped and reading
 * still ends with a document.
 */
#include "io/RtfDestinations.h"

#include "RtfTestSupport.h"
#include "foundation/DateTime.h"
#include "io/OpenState.h"
#include "io/RtfReader.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/FontManager.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "model/StyleList.h"
#include "model/TabManager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The reader alone over the RTF; its tables and the reading state stay to be inspected.
class TReadRtf : public TRtfTestRead
{
public:
    using TRtfTestRead::TRtfTestRead;

    const TStyle* Style(const char* name) const
    {
        // IndexOfName gives a negative index when no style has the name, which becomes nullptr
        // here so tests can assert absence.
        const int32_t index = Doc.Styles->IndexOfName(name);
        return index >= 0 ? &(*Doc.Styles)[index] : nullptr;
    }

    std::vector<const TAutoList*> DocumentLists() const
    {
        std::vector<const TAutoList*> lists;
        // Ids are probed from 1 up to the table's last id and gaps are skipped, so the result is
        // in id order, which the list tests index into.
        for (int32_t id = 1; id <= Doc.ListTable.LastId(); ++id) {
            if (const TAutoList* list = Doc.ListTable.Find(id))
                lists.push_back(list);
        }
        return lists;
    }
};

// The last value the paragraph's stream sets for a character attribute; -1 when none.
int32_t LastTagValue(const TPar& par, int kind)
{
    int32_t value = -1;
    // Later tags overwrite earlier ones, so a font set twice in one paragraph reports the second
    // value.
    for (const TStreamItem& item : TStreamItems(par)) {
        if (!item.IsTag())
            continue;
        const TParTag& tag = item.Tag;
        if (tag.Kind == kind)
            value = tag.Value;
    }
    return value;
}

const TDocFontInfo* FontEntry(const TRtfReader& reader, int32_t number)
{
    // Returns the first entry with the number; the reader's list is checked to be sorted by
    // number, so this is also the lowest.
    for (const TDocFontInfo& entry : reader.Fonts) {
        if (entry.Number == number)
            return &entry;
    }
    return nullptr;
}

} // namespace

TEST(RtfDestinations, FontTableEntriesCharsetsAndNames)
{
    // The entries differ on purpose: a panose group inside an entry, a line break between entries,
    // a name split by a nested group, an entry with no name, and two entries written without
    // braces.
    TReadRtf read("{\\rtf1{\\fonttbl"
                  "{\\f3\\fswiss\\fcharset161{\\*\\panose 020b0604}Arial;}"
                  "{\\f0\\froman\\fcharset0 Times New Roman;}\r\n"
                  "{\\f2\\fnil\\fcharset77 Hel{vet}ica ;}"
                  "{\\f5\\fcharset0 ;}"
                  "\\f7\\fcharset204 Courier New;\\f8 Tahoma;"
                  "}x}");
    const TRtfReader& reader = *read.Reader;

    // The nameless entry is dropped; the reader's stand-in entry stays last.
    ASSERT_EQ(reader.Fonts.size(), 6u);
    // Non-decreasing numbers: f3 written first still lands after f0 and f2.
    for (size_t i = 1; i < reader.Fonts.size(); ++i)
        EXPECT_LE(reader.Fonts[i - 1].Number, reader.Fonts[i].Number);
    // The \f5 entry has only a space before its semicolon, so it has no name and is left out.
    EXPECT_EQ(FontEntry(reader, 5), nullptr);

    const struct
    {
        int32_t number;
        const char* name;
        int32_t charset;
    } expected[] = {
        { 0, "Times New Roman", 0 },
        { 2, "Helvetica", 0 }, // a Mac entry reads as ANSI; nested
                               // text is part of the name
        { 3, "Arial", 161 },
        { 7, "Courier New", 204 },
        { 8, "Tahoma", 0 },
    };
    TFontManager& fonts = GetFontManager();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const TDocFontInfo* entry = FontEntry(reader, e.number);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Name, e.name);
        EXPECT_EQ(entry->Charset, e.charset);
        // The charset must also reach the registered font, not only the reader's entry.
        const TRegFont* registered = fonts.RegFont(entry->Font);
        ASSERT_NE(registered, nullptr);
        EXPECT_EQ(registered->Charset, e.charset);
    }

    // The file's first entry becomes the current font, in its ANSI variant.
    const int32_t current = LastTagValue(*read.Doc.Par(0), static_cast<int>(TCharAttr::Font));
    ASSERT_GE(current, 0);
    // Comparing font ids rather than values allows the current font to be another charset variant
    // of the same face as \f3.
    EXPECT_EQ(fonts.FontIdOf(current), fonts.FontIdOf(FontEntry(reader, 3)->Font));
    EXPECT_EQ(fonts.RegFont(current)->Charset, 0);
}

TEST(RtfDestinations, GreekTextReadsThroughItsFontsCodePage)
{
    TReadRtf read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Arial;}}"
                  "{\\info{\\title\\f1 \\'e1\\'e2}}\\f1 \\'e3}");
    // The title's \'e1 and \'e2 bytes are decoded through the code page of charset 161 because \f1
    // is set inside the title group.
    EXPECT_EQ(read.Doc.Title, u"\u03B1\u03B2");
    // The text byte stays a byte; its font is the Greek variant.
    const TPar& par = *read.Doc.Par(0);
    // Body text keeps the raw byte in the paragraph's codes; the Greek meaning comes only from the
    // font tag.
    EXPECT_NE(read.Codes().find('\xe3'), std::string::npos);
    const int32_t font = LastTagValue(par, static_cast<int>(TCharAttr::Font));
    EXPECT_EQ(GetFontManager().RegFont(font)->Charset, 161);
}

TEST(RtfDestinations, ColorTableWithAutomaticEntry)
{
    TReadRtf read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;"
                  "\\blue300;\\ctint128;}x}");
    // Colors pack red in the low byte and blue in the high one: red 255 gives 0x0000FF, and green
    // 128 with blue 255 gives 0x8000 + 0xFF0000 = 0xFF8000. The empty first entry is ColorAuto,
    // \blue300 is clamped to 255, and an entry with only \ctint128 is 0.
    const std::vector<int32_t> expected { ColorAuto, 0x0000FF, 0xFF8000, 0xFF0000, 0 };
    EXPECT_EQ(read.Reader->Colors, expected);
}

TEST(RtfDestinations, StylesheetStylesBasedOnNextAndCharacterStyles)
{
    // Ten entries go in, six styles come out: the character style, the second "Body", the \ds
    // style and the entry without a number are kept out of the document's list.
    TReadRtf read("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet"
                  "{\\ql\\fs22\\snext0 Normal;}"
                  "{\\s1\\b\\fs32\\sbasedon0\\snext2 heading 1;}"
                  "{\\s2\\i\\sbasedon1\\snext0 Body;}"
                  "{\\*\\cs10\\additive\\b\\ul Strong;}"
                  "{\\s3\\fs18 Body;}"
                  "{\\s4\\ds Section Style;}"
                  "{\\s5\\sbasedon5 Selfish;}"
                  "{\\s6\\tqr\\tx2880\\tx720\\snext6 ;}"
                  "{\\s7{\\*\\keycode \\shift\\ctrl n}{\\*\\unknown junk}Keyed;}"
                  "{\\fs30 No Number;}"
                  "}\\pard\\s2 text\\par}");
    const TStyleList& styles = *read.Doc.Styles;
    // The six are Normal, heading 1, the first Body, Selfish, the unnamed s6 and Keyed.
    ASSERT_EQ(styles.Count(), 6);

    const TStyle& normal = styles[0];
    EXPECT_EQ(normal.Name, "Normal");
    EXPECT_EQ(normal.CharDiffs[TCharAttr::Size], 22);
    EXPECT_EQ(normal.BasedOn, -1);

    const int32_t heading = styles.IndexOfName("heading 1");
    const int32_t body = styles.IndexOfName("Body");
    ASSERT_GT(heading, 0);
    ASSERT_GT(body, 0);
    EXPECT_EQ(styles[heading].BasedOn, 0);
    EXPECT_EQ(styles[heading].NextStyle, body);
    EXPECT_EQ(styles[heading].CharDiffs[TCharAttr::Bold], 1);
    EXPECT_EQ(styles[heading].CharDiffs[TCharAttr::Size], 32);
    // The first of two styles of one name wins.
    EXPECT_EQ(styles[body].BasedOn, heading);
    EXPECT_EQ(styles[body].NextStyle, 0);
    EXPECT_EQ(styles[body].CharDiffs[TCharAttr::Italic], 1);
    // A paragraph style records its own index as its Style paragraph attribute.
    EXPECT_EQ(styles[body].ParDiffs[TParAttr::Style], body);

    ASSERT_NE(read.Style("Selfish"), nullptr);
    // \sbasedon naming the style itself is dropped, leaving no base.
    EXPECT_EQ(read.Style("Selfish")->BasedOn, -1);

    // The s6 entry has an empty name and is given the name "Style 1".
    const TStyle* unnamed = read.Style("Style 1");
    ASSERT_NE(unnamed, nullptr);
    // \snext6 on style 6 points the style at itself.
    EXPECT_EQ(unnamed->NextStyle, styles.IndexOf(*unnamed));
    const TTabTable* tabs = GetTabManager().Table(unnamed->ParDiffs[TParAttr::TabTable]);
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->Count(), 2);
    // Tab stops are sorted by position; \tqr applies only to the \tx that follows it, so 2880 is
    // right-aligned and 720 stays left.
    EXPECT_EQ(UnpackTabStop((*tabs)[0]).Position, 720);
    EXPECT_EQ(UnpackTabStop((*tabs)[0]).Alignment, taLeft);
    EXPECT_EQ(UnpackTabStop((*tabs)[1]).Position, 2880);
    EXPECT_EQ(UnpackTabStop((*tabs)[1]).Alignment, taRight);

    ASSERT_NE(read.Style("Keyed"), nullptr);
    // The \shift and \ctrl words each set a low bit, and the key letter, upper-cased, goes in the
    // second byte.
    EXPECT_EQ(read.Style("Keyed")->HotKey, (1 | 4) | ('N' << 8));

    EXPECT_EQ(read.Style("Strong"), nullptr);
    EXPECT_EQ(read.Style("Section Style"), nullptr);
    EXPECT_EQ(read.Style("No Number"), nullptr);
    // Character styles are collected in the reading state instead of the document's paragraph
    // styles.
    ASSERT_TRUE(read.State->ReadingStyles);
    const TStyleList& characterStyles = *read.State->ReadingStyles;
    ASSERT_EQ(characterStyles.Count(), 1);
    EXPECT_EQ(characterStyles[0].Name, "Strong");
    EXPECT_EQ(characterStyles[0].SourceNumber, 10);
    EXPECT_EQ(characterStyles[0].CharDiffs[TCharAttr::Underline], 1);

    // Nothing of the stylesheet reached the text; the text found its style.
    EXPECT_EQ(read.Codes().substr(0, 5), std::string("text\x02"));
    // The \s2 in the body resolves to the index of the style read as s2.
    EXPECT_EQ(read.Doc.Par(0)->Format[TParAttr::Style], body);
    // No \stloverrides group appears, so the flag stays off.
    EXPECT_FALSE(read.State->StyleDifferences);
}

TEST(RtfDestinations, StyleOverridesReplaceTheFullFormat)
{
    // The override group holds only \i, so bold and size from the style's own words are discarded
    // rather than merged.
    TReadRtf read("{\\rtf1{\\stylesheet{\\s1\\b\\fs40{\\*\\stloverrides\\i}Diff;}}x}");
    const TStyle* style = read.Style("Diff");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->CharDiffs[TCharAttr::Bold], NotSet);
    EXPECT_EQ(style->CharDiffs[TCharAttr::Size], NotSet);
    EXPECT_EQ(style->CharDiffs[TCharAttr::Italic], 1);
    EXPECT_TRUE(read.State->StyleDifferences);
}

TEST(RtfDestinations, StyleNamesAfterAGroupAreTrimmedAndKnownByTheirBuiltInType)
{
    // Names after an override group start with a space and may end with one; both are trimmed
    // before the name is matched.
    TReadRtf read("{\\rtf1{\\stylesheet{Normal;}"
                  "{\\s1{\\*\\stloverrides\\fs24} envelope address;}"
                  "{\\s2{\\*\\stloverrides\\fs20} envelope return ;}"
                  "{\\s3\\b heading 2;}{\\s4 Letterhead;}}x}");
    const TStyleList& styles = *read.Doc.Styles;
    // The trimmed name "envelope address" is recognized as built-in type 36, and "envelope return"
    // as 37.
    const int32_t address = styles.IndexOfType(36);
    ASSERT_GE(address, 0);
    EXPECT_EQ(styles[address].Name, "envelope address");
    EXPECT_EQ(styles[address].CharDiffs[TCharAttr::Size], 24);
    const int32_t returnStyle = styles.IndexOfType(37);
    ASSERT_GE(returnStyle, 0);
    EXPECT_EQ(styles[returnStyle].Name, "envelope return");
    ASSERT_NE(read.Style("heading 2"), nullptr);
    EXPECT_EQ(read.Style("heading 2")->BuiltInType, 2);
    ASSERT_NE(read.Style("Letterhead"), nullptr);
    // A name that matches no built-in style keeps type -1.
    EXPECT_EQ(read.Style("Letterhead")->BuiltInType, -1);
}

namespace {

// A nine-level list (id 100) whose level k starts at k + 1, has numbering type k and the
// text "<k>." after its length prefix; a tenth level that must not land anywhere; and a
// single-level bullet list (id 200).
std::string ListTableRtf()
{
    std::string rtf = "{\\*\\listtable{\\list\\listtemplateid7";
    for (int k = 0; k < ListLevelCount; ++k) {
        // \levelfollow cycles through 0, 1, 2; the left indent grows by 720 per level, so level 8
        // gets 6480.
        rtf += "{\\listlevel\\levelnfc" + std::to_string(k) + "\\leveljc0\\levelfollow" +
               std::to_string(k % 3) + "\\levelstartat" + std::to_string(k + 1) +
               "{\\leveltext\\leveltemplateid9\\'02\\'0" + std::to_string(k) +
               ".;}{\\levelnumbers\\'01;}\\fi-360\\li" + std::to_string(720 * (k + 1)) +
               "\\jclisttab\\tx720\\s5 }";
    }
    // This tenth level must be ignored because a list holds only ListLevelCount levels.
    rtf += "{\\listlevel\\levelnfc4\\levelstartat99{\\leveltext\\'01x;}}";
    rtf += "{\\listname ;}\\listid100}";
    rtf += "{\\list\\listsimple1{\\listlevel\\levelnfc23\\levellegal\\levelnorestart"
           "{\\leveltext\\'01\\u8226 ?;}\\b}\\listid200}}";
    return rtf;
}

} // namespace

TEST(RtfDestinations, ListTableNineLevelsAndOverrides)
{
    // Five overrides: two plain ones for list 100, one with a changed start on its second level,
    // one naming a list that does not exist, and one for the bullet list.
    TReadRtf read("{\\rtf1" + ListTableRtf() +
                  "{\\*\\listoverridetable"
                  "{\\listoverride\\listid100\\listoverridecount0\\ls1}"
                  "{\\listoverride\\listid100\\listoverridecount0\\ls2}"
                  "{\\listoverride\\listid100\\listoverridecount2{\\lfolevel}"
                  "{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls3}"
                  "{\\listoverride\\listid999\\ls4}"
                  "{\\listoverride\\listid200\\ls5}}"
                  "\\pard\\ls2\\ilvl3 item\\par}");
    const TOpenState& state = *read.State;

    // The two lists are checked at indexes 1 and 2 in the order they were read.
    ASSERT_EQ(state.ListsRead.size(), 3u);
    const TAutoList& nine = *state.ListsRead[1];
    EXPECT_EQ(nine.ListId, 100);
    EXPECT_EQ(nine.SingleLevel, 0);
    for (int k = 0; k < ListLevelCount; ++k) {
        SCOPED_TRACE(k);
        const TListLevel& level = nine.Levels[static_cast<size_t>(k)];
        EXPECT_EQ(level.StartNumber, k + 1);
        EXPECT_EQ(level.NumberingType, k);
        EXPECT_EQ(level.Follow, k % 3);
        // The \'02 length prefix is dropped; the \'0k byte stays as code k, followed by the dot.
        EXPECT_EQ(level.LevelText, (std::u16string { static_cast<char16_t>(k), u'.' }));
        EXPECT_EQ(level.ParFormat[TParAttr::FirstIndent], -360);
        EXPECT_EQ(level.ParFormat[TParAttr::LeftIndent], 720 * (k + 1));
        // A style word is not a level's business.
        EXPECT_EQ(level.ParFormat[TParAttr::Style], NotSet);
    }

    const TAutoList& bullet = *state.ListsRead[2];
    EXPECT_EQ(bullet.ListId, 200);
    EXPECT_EQ(bullet.SingleLevel, 1);
    EXPECT_EQ(bullet.Levels[0].NumberingType, 23);
    EXPECT_EQ(bullet.Levels[0].LevelText, u"\u2022");
    EXPECT_EQ(bullet.Levels[0].Legal, 1);
    // \levelnorestart is read into Continue, and \levellegal into Legal.
    EXPECT_EQ(bullet.Levels[0].Continue, 1);
    EXPECT_EQ(bullet.Levels[0].CharFormat[TCharAttr::Bold], 1);
    EXPECT_TRUE(state.ListTable);

    // ls1 and ls2 share one copy; ls3 has a start value and gets its own; ls4 names no
    // list; ls5 copies the bullet list.
    const std::vector<const TAutoList*> lists = read.DocumentLists();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0]->ListId, 100);
    // Overrides that change nothing share one copy, which records both \ls numbers.
    EXPECT_EQ(lists[0]->SourceNumbers, (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(lists[0]->Levels[1].StartNumber, 2);
    EXPECT_EQ(lists[1]->ListId, 100);
    EXPECT_EQ(lists[1]->SourceNumbers, (std::vector<int32_t> { 3 }));
    EXPECT_EQ(lists[1]->Levels[0].StartNumber, 1);
    // The first \lfolevel is empty and keeps level 0 at 1; the second sets level 1's start to 5
    // and keeps its numbering type.
    EXPECT_EQ(lists[1]->Levels[1].StartNumber, 5);
    EXPECT_EQ(lists[1]->Levels[1].NumberingType, 1);
    EXPECT_EQ(lists[2]->ListId, 200);
    EXPECT_EQ(lists[2]->SingleLevel, 1);

    // The text refers to the shared copy; nothing of the tables reached it.
    const TPar& par = *read.Doc.Par(0);
    EXPECT_EQ(par.Format[TParAttr::List], lists[0]->Id);
    EXPECT_EQ(par.Format[TParAttr::ListLevel], 3);
    // The levels' \tx720 does not give the paragraph a tab table; it stays at -1.
    EXPECT_EQ(par.Format[TParAttr::TabTable], -1);
    EXPECT_EQ(read.Codes().substr(0, 5), std::string("item\x02"));
}

TEST(RtfDestinations, OldStyleParagraphNumbering)
{
    // \pnlvl3 is stored as list level 2; \pnf1 picks the Symbol font, which is Fonts[1] once the
    // fonts are sorted.
    TReadRtf read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                  "\\pard\\fi-360\\li720{\\*\\pn\\pnlvl3\\pnstart4\\pnf1{\\pntxtb (}{\\pntxta )}}"
                  "one\\par\\pard{\\*\\pn\\pnlvlblt\\pnf1}two\\par}");
    const std::vector<const TAutoList*> lists = read.DocumentLists();
    // The second paragraph's numbering has no text before or after: no list.
    ASSERT_EQ(lists.size(), 1u);
    const TAutoList& list = *lists[0];
    EXPECT_EQ(list.SingleLevel, 1);
    const TListLevel& level = list.Levels[0];
    // The text before and after the number, "(" and ")", makes up the level text here.
    EXPECT_EQ(level.LevelText, u"()");
    EXPECT_EQ(level.StartNumber, 4);
    EXPECT_EQ(level.ParFormat[TParAttr::FirstIndent], -360);
    EXPECT_EQ(level.ParFormat[TParAttr::LeftIndent], 720);
    // Fonts[1] is \f1 because the reader sorts its entries by number.
    EXPECT_EQ(level.CharFormat[TCharAttr::Font], read.Reader->Fonts[1].Font);

    EXPECT_EQ(read.Doc.Par(0)->Format[TParAttr::List], list.Id);
    EXPECT_EQ(read.Doc.Par(0)->Format[TParAttr::ListLevel], 2);
    ASSERT_GE(read.Doc.ParCount(), 2);
    // A bullet \pn group with no text gives no list, so the paragraph's List stays 0.
    EXPECT_EQ(read.Doc.Par(1)->Format[TParAttr::List], 0);
}

// Files with a list table repeat each label as old-style numbering for readers without
// lists: the paragraph stays in the list it names, whichever of the two comes first.
TEST(RtfDestinations, OldStyleNumberingGivesWayToTheListTable)
{
    const std::string head =
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\listtable{\\list\\listsimple{\\listlevel\\levelnfc0"
        "{\\leveltext \\'02\\'00.;}{\\levelnumbers \\'01;}\\fi-360\\li720}\\listid9}}"
        "{\\*\\listoverridetable{\\listoverride\\listid9\\listoverridecount0\\ls1}}";
    const std::string numbering = "{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}";
    // The same paragraph with \ls1 before the \pn group, and then after it; both orders must keep
    // list 9.
    for (const std::string& paragraph :
         { "\\pard\\ls1" + numbering + " one\\par}", "\\pard" + numbering + "\\ls1 one\\par}" }) {
        SCOPED_TRACE(paragraph);
        TReadRtf read(head + paragraph);
        const std::vector<const TAutoList*> lists = read.DocumentLists();
        ASSERT_EQ(lists.size(), 1u);
        // Only the list-table list exists, so the \pn group made no list of its own.
        EXPECT_EQ(read.Doc.Par(0)->Format[TParAttr::List], lists[0]->Id);
        EXPECT_EQ(lists[0]->ListId, 9);
    }
}

// Characters that words give a destination's text stay in that text; neither they nor
// the marks of the document's text reach the paragraph around the group.
TEST(RtfDestinations, WordsInADestinationsTextStayThere)
{
    // Inside the title, \emdash and the quote words give characters, while \tab and \par add
    // nothing.
    TReadRtf read("{\\rtf1{\\info{\\title A\\emdash B\\ldblquote C\\rdblquote\\tab\\par}}"
                  "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlblt{\\pntxtb\\bullet}}one\\par}");
    EXPECT_EQ(read.Doc.Title, u"A\u2014B\u201CC\u201D");
    // None of the title's characters, nor the \bullet of the \pn group, reach the paragraph's
    // codes.
    EXPECT_EQ(read.Codes().substr(0, 4), std::string("one\x02"));
    const std::vector<const TAutoList*> lists = read.DocumentLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->Levels[0].LevelText, u"\u2022");
}

TEST(RtfDestinations, InfoGroupPropertiesAndTimes)
{
    TReadRtf read("{\\rtf1{\\info{\\title Annual \\'e9t\\'e9}{\\author Ann\\u233?e}"
                  "{\\operator Bob}{\\subject S}{\\keywords k1 k2}{\\doccomm Note}"
                  "{\\creatim\\yr2021\\mo3\\dy4\\hr5\\min6\\sec7}"
                  "{\\revtim\\yr2021\\mo13\\dy1}"
                  "{\\printim\\yr2020\\mo2\\dy29\\hr23\\min59}"
                  "{\\*\\company Nobody}"
                  "{\\*\\autosavedorigfmt DOCX}{\\*\\autosavedorigname /home/u/a.docx}}x}");
    const TDoc& doc = read.Doc;
    EXPECT_EQ(doc.Title, u"Annual \u00E9t\u00E9");
    EXPECT_EQ(doc.Author, u"Ann\u00E9e");
    EXPECT_EQ(doc.LastAuthor, u"Bob");
    EXPECT_EQ(doc.Subject, u"S");
    EXPECT_EQ(doc.Keywords, u"k1 k2");
    EXPECT_EQ(doc.Comments, u"Note");
    EXPECT_DOUBLE_EQ(doc.CreationTime, EncodeDateTime({ 2021, 3, 4, 5, 6, 7, 0 }));
    // Hour and minute are set, seconds are left out and read as 0.
    EXPECT_DOUBLE_EQ(doc.PrintTime, EncodeDateTime({ 2020, 2, 29, 23, 59, 0, 0 }));
    // A month 13 is no date: the time of reading stands in.
    EXPECT_GT(doc.ModificationTime, EncodeDateTime({ 2024, 1, 1, 0, 0, 0, 0 }));
    // The \autosavedorigfmt word with DOCX sets SourceFormat to 2.
    EXPECT_EQ(read.State->SourceFormat, 2);
    // The \autosavedorigname text becomes the document's file name unchanged.
    EXPECT_EQ(doc.FileName, "/home/u/a.docx");
    EXPECT_EQ(read.Codes().substr(0, 1), "x");
}

TEST(RtfDestinations, NestedAndSkippedDestinations)
{
    const struct
    {
        const char* rtf;
        const char* text;
    } cases[] = {
        { "{\\rtf1 A{\\*\\unknowndest {\\b B}}C}", "AC" },
        { "{\\rtf1 A{\\*\\generator Writer 1.0;}B}", "AB" },
        { "{\\rtf1 A{\\*\\listtext 1.\\tab}{\\pntext 2.}B}", "AB" },
        { "{\\rtf1 A{\\info{\\title T{\\b itle}}{\\*\\nested{\\*\\deeper x}}}B}", "AB" },
        { "{\\rtf1 A{\\fonttbl{\\f0 Arial;}{\\*\\falt X;}}{\\colortbl;{\\red1;}}B}", "AB" },
        // An unknown word opening an ordinary group keeps its text.
        { "{\\rtf1 A{\\unknownword B}C}", "ABC" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        TReadRtf read(c.rtf);
        const std::string codes = read.Codes();
        // Only the codes before the first \x02 are compared.
        EXPECT_EQ(codes.substr(0, codes.find('\x02')), c.text);
    }
    TReadRtf titled("{\\rtf1{\\info{\\title T{\\b itle}}}x}");
    // A formatting group inside the title still adds its text to the title.
    EXPECT_EQ(titled.Doc.Title, u"Title");
}

TEST(RtfDestinations, HostileCountsAndValuesStayInRange)
{
    // Out-of-range values from the file: level values fall back, starts are clamped, bad
    // character sets read as ANSI, style numbers outside the range name nothing.
    TReadRtf read("{\\rtf1{\\fonttbl{\\f1\\fcharset-5 A;}{\\f2\\fcharset999 B;}}"
                  "{\\stylesheet{\\s-3 Negative;}{\\s99999999 Huge;}{\\s1\\sbasedon-7 Fine;}}"
                  "{\\*\\listtable{\\list{\\listlevel\\levelnfc999\\leveljc7\\levelfollow-1"
                  "\\levelstartat2000000000{\\leveltext;}}\\listid1}}"
                  "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount9"
                  "{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}"
                  "{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel\\listoverridestartat"
                  "\\levelstartat-40}\\ls1}}x}");
    // Both a negative charset and one far too large read as 0.
    EXPECT_EQ(FontEntry(*read.Reader, 1)->Charset, 0);
    EXPECT_EQ(FontEntry(*read.Reader, 2)->Charset, 0);
    EXPECT_EQ(read.Style("Negative"), nullptr);
    EXPECT_EQ(read.Style("Huge"), nullptr);
    ASSERT_NE(read.Style("Fine"), nullptr);
    // A negative \sbasedon names no style, leaving BasedOn at -1.
    EXPECT_EQ(read.Style("Fine")->BasedOn, -1);

    const TListLevel& level = read.State->ListsRead[1]->Levels[0];
    EXPECT_EQ(level.NumberingType, 0);
    EXPECT_EQ(level.NumberAlignment, 0);
    EXPECT_EQ(level.Follow, 0);
    // A start of two billion is clamped to 32767, and an empty \leveltext group gives empty text.
    EXPECT_EQ(level.StartNumber, 32767);
    EXPECT_TRUE(level.LevelText.empty());
    const std::vector<const TAutoList*> lists = read.DocumentLists();
    ASSERT_EQ(lists.size(), 1u);
    // Eleven override levels: the counter stops at the last level.
    EXPECT_EQ(lists[0]->Levels[8].StartNumber, 0);

    // Truncated tables end with the data and do not crash.
    for (const char* cut : { "{\\rtf1{\\fonttbl{\\f0 Ari", "{\\rtf1{\\stylesheet{\\s1{\\*\\keycode",
                             "{\\rtf1{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'0",
                             "{\\rtf1{\\colortbl;\\red", "{\\rtf1{\\info{\\creatim\\yr" }) {
        SCOPED_TRACE(cut);
        TReadRtf truncated(cut);
        // Each cut-off input still ends with at least one paragraph in the document.
        EXPECT_GE(truncated.Doc.ParCount(), 1);
    }
}
