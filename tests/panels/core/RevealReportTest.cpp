/*
 * Tests for BuildRevealReport, which writes a formatting report for the caret, a selection or the
 * whole document as a markup string with control bytes, and fills a TRevealCommonFormat record.
 * The fixture turns on direct-only reporting with every category bit set, and restores the saved
 * internal options when each test ends. Open builds an RTF document from a fixed font table and
 * stylesheet and places the caret at its start. The Report helpers then move the caret or
 * selection and call BuildRevealReport with the panel colour. Tests search the markup for expected
 * pieces and also check the record left in common.
 */
#include "panels/RevealReport.h"

#include "SearchTestSupport.h"
#include "foundation/HyperBoxLayout.h"
#include "foundation/Options.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "support/DocumentSelection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Normal; "heading 1" and "Quote" stand alone; "Quote Child" is based on "Quote".
constexpr const char* StyleSheet = "{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}{\\s2 Quote;}"
                                   "{\\s3\\sbasedon2 Quote Child;}}";
// A font no system has, for the unavailable-font note.
constexpr const char* MissingFont = "Qwzx Missing Face";

// Passed as the panel colour in every request. PanelMark and ShadeMark are colour values written
// as decimal text between two byte-15 codes, the form the tests look for in the markup.
constexpr uint32_t Panel = 0xF0F0F0;
// Each channel of the panel colour at 97 per cent.
const std::string ShadeMark = "\017" + std::to_string(0xE8E8E8) + "\017";
const std::string PanelMark = "\017" + std::to_string(Panel) + "\017";

// The markup with its control bytes written as <n>, so that a failure reads.
std::string Visible(std::string_view markup)
{
    // Every byte below 32, and byte 160, is replaced by its number in angle brackets. For example
    // "\001a\240" becomes "<1>a<160>".
    std::string text;
    for (const char c : markup) {
        // Casting to uint8_t keeps byte 160 at 160 where char is signed; otherwise it would
        // compare as a negative value and be missed.
        const auto byte = static_cast<uint8_t>(c);
        if (byte < 32 || byte == 160)
            text += "<" + std::to_string(byte) + ">";
        else
            text += c;
    }
    return text;
}

// Holds the document under test and the common record from its last report; both live for one
// test.
class RevealReportTest : public testing::Test
{
protected:
    // The whole Internal block is saved before SetDirect changes it. The destructor writes it
    // back, so SetDirect(false), the ifRevealForDoc flag and a narrowed RevealCategories never
    // carry over into the next test.
    RevealReportTest() : m_savedInternal(GetOptions().Internal) { SetDirect(true); }
    ~RevealReportTest() override { GetOptions().Internal = m_savedInternal; }

    static void SetDirect(bool direct)
    {
        // Only the ifRevealDirect bit is set or cleared; the other flag bits keep their values.
        uint32_t& flags = GetOptions().Internal.Flags;
        flags = direct ? flags | TInternalOptions::ifRevealDirect
                       : flags & ~TInternalOptions::ifRevealDirect;
        // 255 sets all eight category bits, so every category is reported in full unless a test
        // narrows this afterwards.
        GetOptions().Internal.RevealCategories = 255;
    }

    // A document of the paragraphs (RTF each, without "\\par").
    void Open(const std::vector<std::string>& paragraphs, const std::string& fonts = {})
    {
        // Font 0 is Times New Roman and font 1 is the missing font; a test's extra font entries
        // come after them, inside the table.
        std::string body = "{\\fonttbl{\\f0 Times New Roman;}{\\f1 " + std::string(MissingFont) +
                           ";}" + fonts + "}" + StyleSheet;
        // Each paragraph starts with \pard\plain so no formatting carries over between paragraphs.
        // The last one ends with a space rather than \par, so {"a","b"} gives "\pard\plain a\par
        // \pard\plain b " and no trailing empty paragraph.
        for (size_t i = 0; i < paragraphs.size(); ++i)
            body +=
                "\\pard\\plain " + paragraphs[i] + (i + 1 == paragraphs.size() ? " " : "\\par ");
        const std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0" + body + "}";
        // A new document replaces the old one on each call, so one test can Open twice.
        doc = std::make_unique<TDoc>();
        ASSERT_TRUE(OpenFromMemory(*doc, rtf));
        // Puts the caret at paragraph 0, offset 0, so that every report starts from a known
        // position.
        PlaceCaret(*doc, 0, 0);
    }

    // common is a fixture member that BuildRevealReport fills; tests read it after this returns,
    // and later calls reuse it.
    std::string Report(TRevealSubject subject, bool wholeDocument = false)
    {
        TRevealRequest request;
        request.Subject = subject;
        request.WholeDocument = wholeDocument;
        request.PanelColour = Panel;
        std::string text;
        BuildRevealReport(*doc, request, common, text);
        return text;
    }

    std::string ReportOfDocument()
    {
        // This flag stays set until the destructor restores the options. The format index is
        // cleared before every document report, and tests that edit styles after Open get their
        // report through this helper.
        GetOptions().Internal.Flags |= TInternalOptions::ifRevealForDoc;
        doc->ClearFormatIndex();
        return Report(rsDocument, true);
    }

    // Takes start and end positions as paragraph/offset pairs.
    std::string ReportOfSelection(int32_t p1, int32_t o1, int32_t p2, int32_t o2)
    {
        SelectText(*doc, p1, o1, p2, o2);
        return Report(rsSelection);
    }

    std::string ReportAtCaret(int32_t paragraph, int32_t offset)
    {
        PlaceCaret(*doc, paragraph, offset);
        return Report(rsCaret);
    }

    std::unique_ptr<TDoc> doc;
    TRevealCommonFormat common;

private:
    TInternalOptions m_savedInternal;
};

// On failure, both checks print the markup through Visible so that the control bytes can be read.
#define EXPECT_HAS(text, part) EXPECT_NE((text).find(part), std::string::npos) << Visible(text)
#define EXPECT_LACKS(text, part) EXPECT_EQ((text).find(part), std::string::npos) << Visible(text)

TEST_F(RevealReportTest, PlainNormalTextAtTheCaretHasNoDirectFormattingInGrey)
{
    Open({ "plain words" });
    const std::string text = ReportAtCaret(0, 3);

    EXPECT_EQ(
        text.rfind("\r\001\00250\003\t\001Report only direct formatting (i.e. the formatting "
                   "that doesn't match the formatting of the corresponding paragraph "
                   "styles)\r\r\020\r\001\0020\003\006\001\v\005\0020\003Font formatting:\v\005\r",
                   0),
        0u)
        << Visible(text);
    EXPECT_HAS(text, "\016\rNo direct font formatting. The font formatting of the text at current "
                     "cursor position completely corresponds to the font formatting of the "
                     "associated paragraph style(s).\016\017\017");
    EXPECT_HAS(text,
               "\016\rNo direct paragraph formatting. The paragraph formatting of the text at "
               "current cursor position completely corresponds to the paragraph formatting "
               "of the associated paragraph style(s).\016\017\017");
    EXPECT_HAS(text, "\rThe text at the current cursor position is formatted with the "
                     "\v\001\00260:0\003Normal\001\v style.");
    // The report ends with two carriage returns.
    EXPECT_EQ(text.substr(text.size() - 2), "\r\r");
}

TEST_F(RevealReportTest, DirectFormattingAtTheCaretIsOneSentence)
{
    Open({ "aa {\\b bold} cc" });
    // "aa bold cc" has 'b' at offset 3, so offset 5 falls inside the bold word.
    const std::string text = ReportAtCaret(0, 5);

    EXPECT_HAS(text,
               "\rThere is the following direct formatting at current cursor position:\r\rbold.");
    EXPECT_LACKS(text, "No direct font formatting");
    EXPECT_EQ(common.Char[TCharAttr::Bold], 1);
}

TEST_F(RevealReportTest, HalvesOfDifferentSizesFormOneGroupOnAlternatingBackgrounds)
{
    // With direct-only reporting off, all formatting is reported, not only what differs from the
    // style.
    SetDirect(false);
    Open({ "{\\fs20 small}{\\fs28\\i large}" });
    // Offsets 0 to 10 cover "small" (5 characters) and "large" (5 characters), the whole
    // paragraph.
    const std::string text = ReportOfSelection(0, 0, 0, 10);

    // The common part first (the note after the font depends on the fonts installed), then
    // what varies: the sizes (attribute 1), then italic (attribute 3) in the next group.
    EXPECT_HAS(text, "\rThe selection is formatted with \001\0024900\003font: Times\240New\240Roman"
                     "\001");
    EXPECT_HAS(text, ".\rThe selection includes:\r\r\001\002200:");
    const size_t small = text.find("font size: 10\240pt");
    const size_t large = text.find("font size: 14\240pt");
    const size_t group = text.find("\r" + ShadeMark + "\r");
    const size_t italic = text.find("not italic");
    ASSERT_NE(small, std::string::npos) << Visible(text);
    EXPECT_LT(small, large);
    EXPECT_LT(large, group);
    EXPECT_LT(group, italic);
    // The two size lines are one group: nothing but a blank line between them.
    EXPECT_EQ(text.find("\017", small), group + 1) << Visible(text);
    // The blank line and link that follow the small line are the same link that opens the large
    // line.
    EXPECT_EQ(text.find("\r\r\001\002200:", small) + 2, text.rfind("\001\002200:", large))
        << Visible(text);
    EXPECT_HAS(text, "\r\001\002200:");
    EXPECT_HAS(text, "\004font/font size: 10\240pt/\004\v1\v fragment\001 formatted with "
                     "\001\0025000:");
    // The shared font and size lines never repeat the whole-scope values.
    EXPECT_LACKS(text, "font/font:");
    // The sizes differ across the selection, so Size is NotSet in the record. Neither half is
    // bold, so Bold is 0.
    EXPECT_EQ(common.Char[TCharAttr::Size], NotSet);
    EXPECT_EQ(common.Char[TCharAttr::Bold], 0);
}

TEST_F(RevealReportTest, DirectFormattingOfTheDocumentIsListedPerStyleWithItsActions)
{
    Open({ "aa {\\b bb} cc", "\\s2 quoted {\\b more}" });
    const std::string text = ReportOfDocument();

    // Normal comes before Quote; each style has its header and its own line.
    const size_t normal = text.find("The \v\001\00262:0\003Normal\001\v \001\00210500:");
    const size_t quote = text.find("The \v\001\00262:2\003Quote\001\v \001\00210500:");
    ASSERT_NE(normal, std::string::npos) << Visible(text);
    ASSERT_NE(quote, std::string::npos) << Visible(text);
    EXPECT_LT(normal, quote);
    EXPECT_HAS(text, ShadeMark + "\r\rThe \v\001\00262:0\003Normal\001\v ");
    EXPECT_HAS(text, "\003paragraphs\001 include fragments with direct formatting:\r" + PanelMark +
                         "\r\023");
    EXPECT_HAS(text, "\004font/bold/Normal\004\v1\v fragment\001 formatted with \001\0025000:");
    EXPECT_HAS(text, "\003bold\001\240\001\0026000:");
    EXPECT_HAS(text, "\004\004\02119\021\001\240\001\0026200:");
    EXPECT_HAS(text, "\004\004\02122\021\001\023");
    EXPECT_HAS(text, "\004font/bold/Quote\004");
    // The link arguments name the fragments the page acts on.
    const size_t at = text.find("\001\00210500:", normal);
    // at + 8 skips the eight bytes of "\001\00210500:" (1 + 1 + 5 + 1), leaving the fragment
    // number.
    const int32_t fragment = HyperBoxNumber(std::string_view(text).substr(at + 8));
    // The page keeps a copy of the record for its actions.
    const TRevealCommonFormat kept = common;
    // Fragment lookup works on a copy of the record too.
    ASSERT_NE(kept.Fragment(fragment), nullptr);
    EXPECT_EQ(kept.Fragment(fragment)->Item(0).Start.Paragraph, 0);
    // Numbers out of range, whether negative or too large, give nullptr.
    EXPECT_EQ(common.Fragment(-1), nullptr);
    EXPECT_EQ(common.Fragment(100000), nullptr);
}

TEST_F(RevealReportTest, FormattingOfAllTheStylesParagraphsIsStyleWide)
{
    // Italic covers both paragraphs, so it is reported for the whole style. Bold covers only part
    // of one paragraph, so it is listed as a partial fragment.
    Open({ "\\i first", "\\i second {\\b bold}" });
    const std::string text = ReportOfDocument();

    EXPECT_HAS(text, "\003paragraphs\001 are \f224\fentirely formatted\f\f with the following "
                     "direct formatting:\r" +
                         PanelMark + "\023\r\r\001\0025100:");
    EXPECT_HAS(text, "\003italic\001\240\001\0026000:");
    EXPECT_HAS(text,
               "\r\rThe \vNormal\v paragraphs are also partially formatted with the following "
               "direct formatting:\r\023\r\001\002200:");
    EXPECT_HAS(text, "\004font/bold/Normal\004");
    EXPECT_LACKS(text, "font/italic/Normal");
}

TEST_F(RevealReportTest, FragmentsOfSeveralRangesExpandByTheKeyKeptInTheDocument)
{
    // Three bold ranges in one paragraph share the one key "font/bold/Normal".
    Open({ "{\\b one} x {\\b two} y {\\b three}" });
    const std::string key = "font/bold/Normal";
    std::string text = ReportOfDocument();
    EXPECT_HAS(text, "\v3\v fragments\001 formatted with ");
    EXPECT_HAS(text, "\240\001\0027000:0\003\004" + key + "\004\02123\021\001");
    EXPECT_LACKS(text, "#\v1\v");

    // Adding the key to the document's expanded set makes the next report list each range. The
    // loop runs twice to show the expansion is the same when the report is rebuilt.
    doc->Panels.RevealExpandedKeys.insert(key);
    for (int refresh = 0; refresh < 2; ++refresh) {
        text = ReportOfDocument();
        EXPECT_HAS(text, "\240\001\0027001:0\003\004" + key + "\004\02124\021\001:\r");
        for (const char* number : { "1", "2", "3" }) {
            const std::string line = "\r      \001\0028000:";
            const size_t at = text.find(std::string("\003#\v") + number + "\v\001");
            ASSERT_NE(at, std::string::npos) << Visible(text);
            // Each "#n" label must begin within 5 bytes after the start of its range link.
            EXPECT_EQ(text.rfind(line, at) + line.size() + 5 > at, true) << Visible(text);
        }
        EXPECT_HAS(text, "\v3\v\001\240\001\0029000:");
        EXPECT_HAS(text, "\02120\021\001\240\001\00210000:");
    }
    // Each range link names that one range.
    const size_t third = text.find("\003#\v3\v\001");
    // open + 6 skips "\0028000:" (1 + 4 + 1 bytes) to reach the number.
    const size_t open = text.rfind("\0028000:", third);
    const TCompoundFragment* range =
        common.Fragment(HyperBoxNumber(std::string_view(text).substr(open + 6)));
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->Count(), 1);
    // In "one x two y three", "three" starts at offset 12 (one 0–2, " x " 3–5, two 6–8, " y "
    // 9–11).
    EXPECT_EQ(range->Item(0).Start.Offset, 12);
}

TEST_F(RevealReportTest, ParagraphEntriesUseTheParagraphLinks)
{
    Open({ "\\qc centred", "left" });
    std::string text = ReportOfDocument();
    EXPECT_HAS(text, "\004par/centered alignment/Normal\004\v1\v fragment\001 formatted with "
                     "\001\0026350:");
    EXPECT_HAS(text, "\003centered alignment\001\240\001\0026100:");
    EXPECT_HAS(text, "\02119\021\001\240\001\0026220:");

    // With direct-only reporting off, the 6100 link is no longer present, while the 6350 link
    // still is.
    SetDirect(false);
    text = ReportOfDocument();
    // Alignment and spacing shown whatever the default; the style never.
    EXPECT_HAS(text, "\rThe document includes:\r");
    EXPECT_HAS(text, "\001\0026350:");
    EXPECT_LACKS(text, "\0026100:");
    // Offset 2 lies inside "left", a paragraph with no direct alignment.
    text = ReportAtCaret(1, 2);
    EXPECT_HAS(text,
               "\rThe text at current cursor position is formatted with \001\0026250\003single "
               "line spacing, left alignment\001.");
}

TEST_F(RevealReportTest, UnusedStylesLeaveOutTheBasesOfUsedOnes)
{
    // Only style 3 is used. Style 2 is its base, so it is left out; Heading 1 and Normal are
    // listed.
    Open({ "\\s3 child text" });
    std::string text = ReportOfDocument();
    EXPECT_HAS(text, "\r\r   \001\0026\003\006\001\v\005\0026\003Unused styles:\v\005\r\024");
    // Quote is the base of the used Quote Child; Normal is never offered for deletion.
    EXPECT_LACKS(text, "\00261:2\003");
    EXPECT_HAS(text, "\r\v\001\00261:1\003Heading 1\001\v\240\001\00265:1\003\004\004\02121\021\001"
                     "\r\v\001\00261:0\003Normal\001\v\r\r");
    EXPECT_HAS(text, "\r\r\001\00266\003Delete all unused styles\001\024");
    // The record keeps the unused styles in the order they are listed: Heading 1 first, then
    // Normal with index 0.
    ASSERT_EQ(common.UnusedStyles.size(), 2u);
    EXPECT_EQ(common.UnusedStyles[0].Name, "Heading 1");
    EXPECT_EQ(common.UnusedStyles[1].Index, 0);
}

TEST_F(RevealReportTest, NormalAloneInTheUnusedListOffersNoDeletion)
{
    Open({ "\\s1 Title", "\\s2 quoted" });
    // Quote Child is deleted so that only Normal is left over.
    doc->Styles->Delete(3);
    const std::string text = ReportOfDocument();
    EXPECT_HAS(text, "\r\024\r\v\001\00261:0\003Normal\001\v\024");
    EXPECT_LACKS(text, "Delete all unused styles");
    EXPECT_LACKS(text, "\00265:");
}

TEST_F(RevealReportTest, CollapsedCategoriesShowOnlyTheirHeaders)
{
    Open({ "text" });
    // Clearing only the rcStyles bit leaves every other category expanded.
    GetOptions().Internal.RevealCategories = 0xFF & ~(1 << rcStyles);
    const std::string text = ReportAtCaret(0, 1);
    EXPECT_HAS(text, "\001\0022\003\007\001\v\005\0022\003Styles\v\005\r\r\020\r");
    EXPECT_LACKS(text, "Unused styles");

    std::string header;
    // Passing false gives the collapsed form of a category header on its own.
    AppendRevealCategoryHeader(header, rcFields, false);
    EXPECT_EQ(header, "\001\0025\003\007\001\v\005\0025\003Fields\v\005");
}

TEST_F(RevealReportTest, NamesFromTheDocumentCannotInjectLinks)
{
    Open({ "\\s2 quoted", "\\s2 more" });
    // Styles named to open a live "Delete all unused styles" link, one used, one unused.
    for (int32_t s : { 2, 3 }) {
        (*doc->Styles)[s].Name = "\001\00266\003x\001";
        (*doc->Styles)[s].DisplayName = (*doc->Styles)[s].Name;
    }
    const std::string text = ReportOfDocument();

    THyperBoxLayout layout;
    // BuildLinks parses the markup into links, so a name that opened a link would appear here as
    // an extra one.
    layout.BuildLinks(text);
    int32_t deleteAll = 0;
    for (const THyperBoxHLink& link : layout.Links) {
        if (link.LinkId == rlDeleteUnusedStyles)
            ++deleteAll;
    }
    EXPECT_EQ(deleteAll, 1) << Visible(text);
    // In the output the control bytes are gone from the name and "66x" is left, as the record also
    // shows.
    EXPECT_HAS(text, "\003\v66x\v\001 style");
    EXPECT_HAS(text, "\001\00261:3\00366x\001");
    EXPECT_HAS(text, "\001\00266\003Delete all unused styles\001");
    EXPECT_EQ(common.UnusedStyles.front().Name, "66x");
}

TEST_F(RevealReportTest, AMissingFontGetsTheRedNote)
{
    Open({ "\\f1 far away" });
    std::string text = ReportAtCaret(0, 2);
    EXPECT_HAS(text, "\r\rfont: Qwzx\240Missing\240Face \f224\f(unavailable on this system)\f\f.");

    // Only the font attribute is taken from the report; bold is set as well, and the note is still
    // produced.
    TCharFormat format = UnsetCharFormat();
    format[TCharAttr::Font] = common.Char[TCharAttr::Font];
    format[TCharAttr::Bold] = 1;
    EXPECT_EQ(FontUnavailableNote(format),
              " \f224\f(the \"Qwzx Missing Face\" font is unavailable on this system)\f\f");
    // With no font set, there is no note.
    format[TCharAttr::Font] = NotSet;
    EXPECT_EQ(FontUnavailableNote(format), "");
}

TEST_F(RevealReportTest, LanguagesAreOneSentenceOrOneLinePerLanguage)
{
    Open({ "\\lang1033 english words" });
    // With a single language the document is reported in one sentence.
    std::string text = ReportOfDocument();
    // The glyph shows when a spell checker serves the language, as one may on this system.
    EXPECT_HAS(text, "\rThe document is marked as belonging to the \001\00211000\003" +
                         SpellcheckerGlyph(1033) + "English (United States)\001 language.");

    Open({ "\\lang1033 english {\\lang1036 mots} words" });
    // Two languages give one line each; English comes first and covers two fragments, "english"
    // and "words".
    text = ReportOfDocument();
    EXPECT_HAS(text, "\rThe document includes:\r\r\001\002200:");
    EXPECT_HAS(text, "\004lang/English\240(United\240States)\004\v2\v fragments\001 associated "
                     "with the \001\00212000:");
    EXPECT_HAS(text, "\003French\240(France)\001 language");
    const size_t english = text.find("lang/English");
    const size_t french = text.find("lang/French");
    EXPECT_LT(english, french);
}

TEST_F(RevealReportTest, TheLanguageOfTheStyleIsReportedInDirectMode)
{
    // The style gives the text its language: direct formatting leaves it out of the index.
    Open({ "\\s2\\lang1036 mots" });
    (*doc->Styles)[2].CharDiffs[TCharAttr::Language] = 1036;
    const std::string text = ReportOfDocument();
    EXPECT_HAS(text, "\rThe document is marked as belonging to the \001\00211000\003" +
                         SpellcheckerGlyph(1036) + "French (France)\001 language.");
}

TEST_F(RevealReportTest, ObjectsAndFieldsAreCountedByKind)
{
    // The text holds two tabs, one nonbreaking space, two PAGE fields, one hyperlink field and one
    // footnote reference.
    Open({ "a\\tab b\\tab c\\~d {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} "
           "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt x}}"
           "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} "
           "e{\\super\\chftn{\\footnote\\pard\\plain\\chftn "
           "note}}" });
    std::string text = ReportOfDocument();
    EXPECT_HAS(text, "\r   \001\0021004\003tab characters: \v2\v\001");
    EXPECT_HAS(text, "\r   \001\0021005\003nonbreaking spaces: \v1\v\001");
    EXPECT_HAS(text, "\r   \001\0021016\003footnote references: \v1\v\001");
    EXPECT_HAS(text, "\r   \001\0023088\003hyperlinks: \v1\v\001");
    EXPECT_HAS(text,
               "\r\r   \001\0025\003\006\001\v\005\0025\003Fields:\v\005\r\024\r\001\0023033\003");
    // The two PAGE fields are counted together as 2.
    EXPECT_HAS(text, ": \v2\v\001\024");
    // Entry 4 names a fragment with two ranges, and -1 in entry 0 means no fragment was recorded
    // there.
    EXPECT_NE(common.ObjectFragments[4], -1);
    EXPECT_EQ(common.Fragment(common.ObjectFragments[4])->Count(), 2);
    EXPECT_EQ(common.ObjectFragments[0], -1);

    Open({ "nothing special" });
    // A plain paragraph gives the "no objects" sentence instead of any counts.
    text = ReportAtCaret(0, 3);
    EXPECT_HAS(text, "\016\rThe text at current cursor position contains no objects or special "
                     "characters.\016");
}

TEST_F(RevealReportTest, MixedFieldsIgnoreStyleLanguageListAndTable)
{
    TCharFormat chars = DefaultCharFormat();
    // The default format has no mixed fields. CharStyle and Language set to NotSet still count as
    // not mixed; Italic set to NotSet does count.
    EXPECT_FALSE(HasMixedCharField(chars));
    chars[TCharAttr::CharStyle] = NotSet;
    chars[TCharAttr::Language] = NotSet;
    EXPECT_FALSE(HasMixedCharField(chars));
    chars[TCharAttr::Italic] = NotSet;
    EXPECT_TRUE(HasMixedCharField(chars));

    TParFormat pars = DefaultParFormat();
    for (TParAttr attr : { TParAttr::List, TParAttr::ListLevel, TParAttr::InTable })
        pars[attr] = NotSet;
    EXPECT_FALSE(HasMixedParField(pars));
    pars[TParAttr::Style] = NotSet;
    EXPECT_TRUE(HasMixedParField(pars));
}

} // namespace
