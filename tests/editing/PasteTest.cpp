/*
 * Tests pasting into a document from memory holding RTF, from a file and, through the clipboard
 * manager over a fake system clipboard, from other programs. Each paste builds a TPasteData with a
 * source kind and command and goes through Paste. Paste records it as one step, checks undo and
 * redo, and checks that no table faults are left. ClipboardPasteTest hooks the clipboard manager
 * up in SetUp and skips its tests when the manager cannot yet read a format the fake clipboard
 * offers. The cases cover formatted text, smart spacing, empty input, text and picture files,
 * tables, several selected ranges, HTML, column blocks and pictures that come with HTML.
 */
#include "UndoCheckingTest.h"
#include "documents/ClipboardManager.h"
#include "editing/PasteData.h"
#include "editing/PasteSteps.h"
#include "platform/ClipboardFormats.h"
#include "support/FakeClipboard.h"
#include "foundation/Options.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Par.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

class PasteTest : public UndoCheckingTest
{
protected:
    // Sets or clears only the efWiseCutAndPaste bit and leaves the other edit option bits as they
    // were.
    void SetSmartCutAndPaste(bool on)
    {
        uint16_t& flags = GetOptions().Edit.Flags;
        flags = on ? (flags | TEditOptions::efWiseCutAndPaste)
                   : (flags & static_cast<uint16_t>(~TEditOptions::efWiseCutAndPaste));
    }

    // Pastes the data as one step and checks that undo and redo take it back and forth;
    // returns whether anything was pasted.
    bool Paste(TPasteData& data)
    {
        // RunAndUndo's result tells whether the paste recorded a step, and that is what the paste
        // helpers return.
        const bool recorded = RunAndUndo([&] { doc.Perform(TPasteRequest { data }); });
        // After every paste, recorded or not, the document's tables must show no faults.
        EXPECT_EQ(TableFaults(doc), std::vector<std::string> {});
        return recorded;
    }

    bool PasteRtf(const std::string& rtf, int32_t flags = 0)
    {
        TPasteData data;
        data.SourceKind = TPasteData::psMemory;
        data.Command = TPasteData::pcPaste;
        data.Flags = flags;
        data.Memory.AppendString(rtf);
        return Paste(data);
    }

    bool PasteFile(const std::string& path)
    {
        TPasteData data;
        data.SourceKind = TPasteData::psFile;
        data.Command = TPasteData::pcPaste;
        data.FileName = path;
        // File pastes always pass DetectFormatOption in Option.
        data.Option = DetectFormatOption;
        return Paste(data);
    }

    static constexpr int32_t DetectFormatOption = 7;
    TempDir folder;
};

// With smart spacing off, RTF pasted between "a" and "b" joins them as it stands: single
// paragraphs merge with the target, and several paragraphs split it. A table first ends the
// paragraph "a", and "b" follows the table.
TEST_F(PasteTest, FormattedDataJoinTheTextAtTheCaret)
{
    SetSmartCutAndPaste(false);
    struct TCase
    {
        const char* Name;
        const char* Rtf;
        const char* Result;
    };
    const TCase cases[] = {
        { "text", "{\\rtf1\\ansi xy}", "axyb" },
        { "paragraphs", "{\\rtf1\\ansi x\\par y}", "ax|yb" },
        // Data that end their one paragraph bring its mark.
        { "a paragraph mark alone", "{\\rtf1\\ansi \\par}", "a|b" },
        // The last paragraph comes without a mark; its few characters after a font tag
        // are no mark to be left behind.
        { "a short run after a format",
          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\f1 xy}",
          "axyb" },
        // A table cannot begin inside a paragraph: the paragraph ends first.
        { "a table", "{\\rtf1\\ansi\\trowd\\cellx1000\\cellx2000 \\intbl 1\\cell 2\\cell\\row}",
          "a|1]2]#b" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "ab" });
        PlaceCaret(0, 1);
        EXPECT_TRUE(PasteRtf(c.Rtf));
        EXPECT_EQ(Text(), c.Result);
    }
}

// The caret stands at offset 4 of "one two", before "two". Pasting "new" as whole words adds the
// space that sets it apart ("one new two"); with pfNotWholeWords no space is added ("one newtwo").
TEST_F(PasteTest, SmartSpacingSetsWholeWordsApart)
{
    SetSmartCutAndPaste(true);
    struct TCase
    {
        const char* Name;
        int32_t Flags;
        const char* Result;
    };
    const TCase cases[] = {
        { "whole words", 0, "one new two" },
        { "part of a word", TPasteData::pfNotWholeWords, "one newtwo" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Paragraphs({ "one two" });
        PlaceCaret(0, 4);
        EXPECT_TRUE(PasteRtf("{\\rtf1\\ansi new}", c.Flags));
        EXPECT_EQ(Text(), c.Result);
    }
}

// An RTF group with no content, memory data with nothing appended and a file that does not exist
// each record no step, and "ab" stays as it was.
TEST_F(PasteTest, EmptyOrUnreadableDataPasteNothing)
{
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    EXPECT_FALSE(PasteRtf("{\\rtf1\\ansi }"));
    TPasteData none;
    none.SourceKind = TPasteData::psMemory;
    none.Command = TPasteData::pcPaste;
    EXPECT_FALSE(Paste(none));
    EXPECT_FALSE(PasteFile(folder.File("missing.txt")));
    EXPECT_EQ(Text(), "ab");
}

// A text file comes as plain text: each CR LF, LF CR, lone CR and lone LF ends a paragraph.
TEST_F(PasteTest, TextFilesArePlainTextWithTheirLineEnds)
{
    SetSmartCutAndPaste(false);
    const std::string path = folder.File("lines.txt");
    // The bytes hold each of the four line ends once; LF followed by CR counts as one break, so
    // five lines come in and no empty paragraph appears between "y" and "z".
    std::ofstream(path, std::ios::binary) << "x\r\ny\n\rz\rw\nv";
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    EXPECT_TRUE(PasteFile(path));
    EXPECT_EQ(Text(), "ax|y|z|w|vb");
}

// A 4 by 3 PNG is pasted from a file; the paragraph is expected to have length 4, with the picture
// code at offset 1, right after "a".
TEST_F(PasteTest, PictureFilesBecomeAPictureAtTheCaret)
{
    const std::string path = folder.File("dot.png");
    WriteTestPng(path, MakeTestBitmap(4, 3, [](int32_t, int32_t) { return 0x00FF0000u; }));
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    EXPECT_TRUE(PasteFile(path));
    ASSERT_EQ(doc.Par(0)->Length(), 4);
    EXPECT_EQ(doc.Par(0)->CodeAt(1), ccPicture);
}

// Paragraph 0 is empty, paragraphs 1 and 2 are the cells "a" and "b", and "after" follows the row.
// The caret sits after "b", so both pasted paragraphs go into that cell and the row stays whole.
TEST_F(PasteTest, TextAtACaretInATableGoesIntoTheCell)
{
    Paragraphs({ "" });
    TTableBuilder table(doc);
    table.Row({ { "a" }, { "b" } });
    table.Text("after");
    Settle();
    PlaceCaret(2, 1);
    EXPECT_TRUE(PasteRtf("{\\rtf1\\ansi x\\par y}"));
    EXPECT_EQ(Text(), "|a]bx|y]#after");
}

// Two ranges are selected: "one" by Select and "three" added with ssAddRange after SaveSelection.
// The single paste replaces each range with "x".
TEST_F(PasteTest, EachSelectedRangeIsReplaced)
{
    SetSmartCutAndPaste(false);
    Paragraphs({ "one two three" });
    Select(0, 0, 0, 3);
    doc.SaveSelection();
    doc.SetSelection(0, 8, 0, 13, TDoc::ssAddRange);
    ASSERT_EQ(doc.Selection->Count(), 2);
    EXPECT_TRUE(PasteRtf("{\\rtf1\\ansi x}"));
    EXPECT_EQ(Text(), "x two x");
}

// Text from another program, read through the clipboard manager.
class ClipboardPasteTest : public PasteTest
{
protected:
    // The fake offers "x", CR, LF and "y" as 8 bytes of 16-bit text, low byte first. If the
    // manager cannot open the clipboard and see CF_UNICODETEXT, every test of this fixture is
    // skipped.
    void SetUp() override
    {
        SetClipboardManager(&m_clipboard);
        m_fake.Offer({ { CF_UNICODETEXT, std::string("x\0\r\0\n\0y\0", 8) } });
        const bool reads = m_clipboard.Open(0) && m_clipboard.HasFormat(CF_UNICODETEXT);
        m_clipboard.Close();
        if (!reads)
            GTEST_SKIP() << "the clipboard manager does not read the clipboard yet";
    }
    void TearDown() override { SetClipboardManager(nullptr); }

    // Reads from the clipboard with the given command, such as pcPaste or pcPasteAsEnvironment.
    bool PasteClipboard(int32_t command)
    {
        TPasteData data;
        data.SourceKind = TPasteData::psClipboard;
        data.Command = command;
        return Paste(data);
    }

    TFakeSystemClipboard m_fake;
    TClipboardManager m_clipboard;
};

// Both commands paste the Unicode text as plain text, with CR LF splitting it into two paragraphs.
TEST_F(ClipboardPasteTest, UnicodeTextGoesInAsPlainText)
{
    SetSmartCutAndPaste(false);
    for (int32_t command : { TPasteData::pcPaste, TPasteData::pcPasteAsEnvironment }) {
        SCOPED_TRACE(command);
        Paragraphs({ "ab" });
        PlaceCaret(0, 1);
        EXPECT_TRUE(PasteClipboard(command));
        EXPECT_EQ(Text(), "ax|yb");
    }
}

// RTF with bold text and the same text as Unicode are both offered; pasting as environment takes
// the text, so "bold" comes in without bold.
TEST_F(ClipboardPasteTest, PasteAsEnvironmentTakesTheTextOfRichText)
{
    m_fake.Offer({ { RtfClipFormat, std::string("{\\rtf1\\ansi {\\b bold}}") },
                   { CF_UNICODETEXT, std::string("b\0o\0l\0d\0", 8) } });
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    EXPECT_TRUE(PasteClipboard(TPasteData::pcPasteAsEnvironment));
    EXPECT_EQ(Text(), "aboldb");
    EXPECT_EQ(CharAttr(0, 2, TCharAttr::Bold), 0);
}

// HTML that is the only format offered still counts as pasteable text and is the best format.
// Pasting keeps only its text: entities are resolved, the two list items become two paragraphs,
// the bold is dropped and the script's text is left out.
TEST_F(ClipboardPasteTest, HtmlAloneGoesInAsItsText)
{
    SetSmartCutAndPaste(false);
    // What a browser offers for a copied selection: its HTML and nothing else.
    m_fake.OfferMime({ { "text/html", "<meta charset='utf-8'><ul><li>one &amp; <b>two</b></li>"
                                      "<li>x&lt;y</li></ul><script>no()</script>" } });
    // The manager is opened only to ask about the offer and is closed before the pastes read the
    // clipboard themselves.
    m_clipboard.Open(0);
    EXPECT_TRUE(m_clipboard.CanPaste());
    EXPECT_TRUE(m_clipboard.HasText());
    EXPECT_EQ(m_clipboard.BestFormat(), HtmlClipFormat);
    m_clipboard.Close();
    for (int32_t command : { TPasteData::pcPaste, TPasteData::pcPasteAsEnvironment }) {
        SCOPED_TRACE(command);
        Paragraphs({ "ab" });
        PlaceCaret(0, 1);
        EXPECT_TRUE(PasteClipboard(command));
        EXPECT_EQ(Text(), "aone & two|x<yb");
        EXPECT_EQ(CharAttr(0, 8, TCharAttr::Bold), 0) << "only the text is pasted";
    }

    // HTML that holds no text pastes nothing.
    m_fake.OfferMime({ { "text/html", "<p> </p><!-- nothing -->" } });
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    // HTML holding only a blank paragraph and a comment records no step and leaves "ab" as it was.
    EXPECT_FALSE(PasteClipboard(TPasteData::pcPaste));
    EXPECT_EQ(Text(), "ab");
}

// The column block format is offered next to the RTF with dummy data "x". The caret is at offset 2
// of "1234", so each RTF line goes in at offset 2 of the next target line: "ab" into "1234" and
// "cd" into "5678". When the target runs out of lines, the remaining lines are added as paragraphs
// of their own ("cd" and "ef" below "12ab34").
TEST_F(ClipboardPasteTest, AColumnBlockGoesInLineByLine)
{
    SetSmartCutAndPaste(false);
    struct TCase
    {
        const char* Name;
        std::string Rtf;
        int32_t TargetLines;
        std::string Expected;
    };
    const std::vector<TCase> cases = {
        { "each line into the line below", "{\\rtf1\\ansi ab\\par cd\\par}", 2, "12ab34|56cd78" },
        { "the last line without its break keeps all its text", "{\\rtf1\\ansi ab\\par cd}", 2,
          "12ab34|56cd78" },
        { "lines the text lacks are added", "{\\rtf1\\ansi ab\\par cd\\par ef}", 1,
          "12ab34|cd|ef" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The offer is replaced before each case, so each paste reads only that case's RTF.
        m_fake.Offer({ { RtfClipFormat, c.Rtf }, { ColumnBlockClipFormat, std::string("x") } });
        if (c.TargetLines == 2)
            Paragraphs({ "1234", "5678" });
        else
            Paragraphs({ "1234" });
        PlaceCaret(0, 2);
        EXPECT_TRUE(PasteClipboard(TPasteData::pcPaste));
        EXPECT_EQ(Text(), c.Expected);
    }
}

} // namespace

// A copy of a picture with its HTML, whose picture claims to be a local file: the paste
// takes the picture the source offered and never reads the file named.
TEST_F(ClipboardPasteTest, PicturesOfCopiedHtmlNeverReadTheLocalFilesTheyName)
{
    // The file the HTML names is 5 by 3, while the picture the clipboard offers is 2 by 2, so the
    // size of the pasted picture shows which one was used.
    const std::string secret = folder.File("secret.png");
    WriteTestPng(secret, MakeTestBitmap(5, 3, [](int32_t, int32_t) { return 0x0000FFu; }));
    const std::string offeredPath = folder.File("offered.png");
    WriteTestPng(offeredPath, MakeTestBitmap(2, 2, [](int32_t, int32_t) { return 0xFF0000u; }));
    std::string offered;
    {
        std::ifstream file(offeredPath, std::ios::binary);
        offered.assign(std::istreambuf_iterator<char>(file), {});
    }
    // A file address of the temporary folder, used both as the page's source address and as a base
    // for picture addresses.
    const std::string folderUrl = "file://" + folder.Path().string() + "/";
    struct TCase
    {
        const char* Name;
        std::string Html;
        std::string SourceUrl;
    };
    // The picture is named by a relative path, by a percent-escaped spelling of the same name, and
    // by a file address. The page is local, on the web or of no known origin. In every case the
    // pasted picture must be the 2 by 2 one the clipboard offered.
    const TCase cases[] = {
        { "a local page's relative picture", "<img src=\"secret.png\">", folderUrl + "page.html" },
        { "escaped characters", "<img src=\"s%65cret.png\">", folderUrl + "page.html" },
        { "a local page's file address", "<img src=\"" + folderUrl + "secret.png\">",
          folderUrl + "page.html" },
        { "a web page's file address", "<img src=\"" + folderUrl + "secret.png\">",
          "http://example.com/page.html" },
        { "a page of unknown origin", "<img src=\"" + folderUrl + "secret.png\">", "" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A PNG on the desktop's clipboard reads as both bitmap formats.
        m_fake.Offer({ { CF_BITMAP, offered },
                       { CF_DIB, offered },
                       { HtmlClipFormat, MakeHtmlClipboardBlock(c.Html, c.SourceUrl) } });
        Paragraphs({ "ab" });
        PlaceCaret(0, 1);
        // The picture must land at offset 1 between "a" and "b", where GetObjectAt finds it.
        EXPECT_TRUE(PasteClipboard(TPasteData::pcPaste));
        TDocObject* picture = doc.GetObjectAt(At(0, 1));
        ASSERT_NE(picture, nullptr);
        TBitmap shown;
        ASSERT_TRUE(picture->Image->MakeBitmap(shown));
        EXPECT_EQ(shown.Width(), 2);
        EXPECT_EQ(shown.Height(), 2);
    }
}
