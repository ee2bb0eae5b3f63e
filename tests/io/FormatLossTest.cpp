/*
 * Tests the check that lists which document features a save format cannot hold, and the
 * confirmation prompt built on it. Documents are read from small RTF bodies; ListFormatLoss
 * returns a text of bullet lines plus an Any flag, and TDoc::ConfirmFormatLoss turns that into a
 * recorded message whose scripted answer decides what happens next. ConfirmFormatLoss returns true
 * when another format must be chosen and false when saving may go on. The fixture captures every
 * message shown and presets the answer to Yes, so a test that wants No must set it before asking.
 */
#include "io/FormatLoss.h"

#include "DocumentIoSupport.h"
#include "foundation/MessageDialog.h"
#include "foundation/Stream.h"
#include "imaging/PngImage.h"
#include "io/SaveDocument.h"
#include "model/Doc.h"
#include "model/DocumentFormat.h"
#include "model/OpenDocument.h"
#include "model/Par.h"
#include "support/PictureFiles.h"
#include "support/RecordedMessages.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds the hex text of the PNG file of a 1 x 1 bitmap whose only pixel is 0, for embedding in a
// \pict group; each byte becomes two lowercase digits, high nibble first.
std::string PngHex()
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : PngFileBytes(MakeTestBitmap(1, 1, [](int32_t, int32_t) { return 0u; }))) {
        // b >> 4 picks the high nibble and b & 15 the low one, so a byte 0xA7 gives "a" then "7".
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Wraps the body in a minimal RTF header with a one-entry font table and the closing brace; the
// result says whether reading succeeded.
bool OpenRtf(TDoc& doc, const std::string& body)
{
    return OpenFromMemory(doc,
                          "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}" + body + "}");
}

// Each end of the range is a paragraph index plus an offset within that paragraph.
TTextRange Range(int32_t startPar, int32_t startOffset, int32_t endPar, int32_t endOffset)
{
    TTextRange range;
    range.Start.Paragraph = startPar;
    range.Start.Offset = startOffset;
    range.End.Paragraph = endPar;
    range.End.Offset = endOffset;
    return range;
}

class FormatLossTest : public ::testing::Test
{
protected:
    // Every test starts with Yes as the scripted answer to any question the document asks.
    FormatLossTest() { TRecordedMessages::Answer() = mrYes; }

private:
    TRecordedMessages m_messages;
};

constexpr const char* FontLine = "\r\n* Font formatting.";
constexpr const char* ParagraphLine = "\r\n* Paragraph formatting.";
constexpr const char* UnicodeLine = "\r\n* UNICODE characters that cannot be converted to ANSI.";
constexpr const char* PictureLine = "\r\n* Pictures.";

} // namespace

TEST_F(FormatLossTest, PlainTextListsWhatItCannotHold)
{
    // Each case gives an RTF body and the exact loss text plain text must report, empty when
    // nothing is lost; language and widow control are not counted, and when several kinds are lost
    // the lines come in the order paragraph, font, Unicode, picture.
    const struct
    {
        const char* Name;
        std::string Body;
        std::string Lost;
    } cases[] = {
        { "plain paragraphs", "one\\par two", "" },
        { "a bold word", "one {\\b two}\\par three", FontLine },
        { "a centred paragraph", "one\\par\\qc two", ParagraphLine },
        { "only the language differs", "one {\\lang1031 two}", "" },
        { "only widow control differs", "one\\par\\widctlpar two", "" },
        // Devanagari letters have no ANSI code page to go into (Cyrillic ones would).
        { "many Unicode characters, one line", "a\\u2325?b\\u2326?\\par\\u2327?", UnicodeLine },
        { "a picture", "a{\\pict\\pngblip " + PngHex() + "}b", PictureLine },
        { "all of it", "\\qc a{\\b\\u2325?}\\par\\pard{\\pict\\pngblip " + PngHex() + "}",
          std::string(ParagraphLine) + FontLine + UnicodeLine + PictureLine },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDoc doc;
        ASSERT_TRUE(OpenRtf(doc, c.Body));
        // A null range means the whole document is checked.
        const TFormatLoss loss = ListFormatLoss(doc, nullptr, fmtPlainText);
        EXPECT_EQ(loss.Text, c.Lost);
        EXPECT_EQ(loss.Any, !c.Lost.empty());
        // The rich formats hold everything in every case, so none of them may report any loss.
        for (const int32_t rich : { fmtRtf, fmtWordBinary, fmtOfficeOpenXml, fmtEncrypted })
            EXPECT_FALSE(ListFormatLoss(doc, nullptr, rich).Any) << rich;
    }
}

TEST_F(FormatLossTest, RangeCountsItsWholeParagraphs)
{
    TDoc doc;
    ASSERT_TRUE(OpenRtf(doc, "plain\\par one {\\b two}"));
    // Offsets 1 to 3 of paragraph 0 lie in the unformatted first paragraph, so nothing is lost.
    const TTextRange plain = Range(0, 1, 0, 3);
    EXPECT_FALSE(ListFormatLoss(doc, &plain, fmtPlainText).Any);
    // Only "one" is selected, but its paragraph holds the bold word.
    const TTextRange one = Range(1, 0, 1, 3);
    EXPECT_EQ(ListFormatLoss(doc, &one, fmtPlainText).Text, FontLine);
}

TEST_F(FormatLossTest, NeverSavedFormatsAreRefused)
{
    // Each of these formats is refused outright: ConfirmFormatLoss returns true, asking for
    // another format, after exactly one information message naming the format.
    for (const int32_t format : { fmtOpenDocument, fmtWindowsWrite }) {
        // Clears the record so each pass counts only its own message.
        TRecordedMessages::Clear();
        TDoc doc;
        ASSERT_TRUE(OpenRtf(doc, "text"));
        EXPECT_TRUE(doc.ConfirmFormatLoss(nullptr, format));
        ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
        EXPECT_EQ(TRecordedMessages::Types()[0], mtInformation);
        EXPECT_EQ(TRecordedMessages::Texts()[0],
                  FormatMessageText(
                      "This version of Pelorind does not support saving documents "
                      "in the \"%s\" format. Please choose another format.",
                      { format == fmtOpenDocument ? "OpenDocument ODF" : "Windows Write" }));
    }
}

TEST_F(FormatLossTest, WholeDocumentIsAskedOnceASelectionEveryTime)
{
    TDoc doc;
    ASSERT_TRUE(OpenRtf(doc, "one {\\b two}"));
    // The file name is quoted at the start of the warning text.
    doc.FileName = "/docs/letter.rtf";

    // The answer Yes lets the save go on, so false comes back after one warning that lists only
    // the lost font formatting.
    EXPECT_FALSE(doc.ConfirmFormatLoss(nullptr, fmtPlainText));
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Types()[0], mtWarning);
    EXPECT_EQ(TRecordedMessages::Texts()[0],
              "\"/docs/letter.rtf\" contains formatting which will be lost as a result of "
              "converting to format \"Plain Text\".\rThe following formatting will be lost:\r"
              "\r\n* Font formatting.\r\rPress \"Yes\" to save in format \"Plain Text\".\r"
              "Press \"No\" to select another format.");
    // The Yes is remembered on the document, so the second whole-document check asks nothing and
    // the count stays at 1.
    EXPECT_TRUE(doc.Flag(dfFormatLossConfirmed));
    EXPECT_FALSE(doc.ConfirmFormatLoss(nullptr, fmtPlainText));
    EXPECT_EQ(TRecordedMessages::Texts().size(), 1u);

    TDoc other;
    ASSERT_TRUE(OpenRtf(other, "one {\\b two}"));
    // A selection is passed as a range even when it covers the whole main text, so both calls ask
    // again, making 3 messages, and the flag is never set.
    const TTextRange selection = other.GetMainTextRange();
    EXPECT_FALSE(other.ConfirmFormatLoss(&selection, fmtPlainText));
    EXPECT_FALSE(other.ConfirmFormatLoss(&selection, fmtPlainText));
    EXPECT_EQ(TRecordedMessages::Texts().size(), 3u);
    EXPECT_FALSE(other.Flag(dfFormatLossConfirmed));
}

TEST_F(FormatLossTest, AnswerNoChoosesAnotherFormatAndAsksAgainNextTime)
{
    // No means another format must be chosen: true comes back, the flag stays clear, and the next
    // call asks a second time.
    TRecordedMessages::Answer() = mrNo;
    TDoc doc;
    ASSERT_TRUE(OpenRtf(doc, "one {\\b two}"));
    EXPECT_TRUE(doc.ConfirmFormatLoss(nullptr, fmtPlainText));
    EXPECT_FALSE(doc.Flag(dfFormatLossConfirmed));
    EXPECT_TRUE(doc.ConfirmFormatLoss(nullptr, fmtPlainText));
    EXPECT_EQ(TRecordedMessages::Texts().size(), 2u);

    // Nothing to lose: no question at all.
    TDoc plain;
    ASSERT_TRUE(OpenRtf(plain, "one two"));
    // Nothing is lost in plain text or RTF, so false comes back without a message and the count
    // stays at 2.
    EXPECT_FALSE(plain.ConfirmFormatLoss(nullptr, fmtPlainText));
    EXPECT_FALSE(plain.ConfirmFormatLoss(nullptr, fmtRtf));
    EXPECT_EQ(TRecordedMessages::Texts().size(), 2u);
}
