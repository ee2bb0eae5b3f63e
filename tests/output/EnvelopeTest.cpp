/*
 * Tests how envelopes enter a document. AddEnvelopesToDoc appends a section per address with
 * envelope page settings, plus return and delivery paragraphs in the two envelope styles, all
 * undone by a single undo. The template tests cover OpenEnvelopeTemplate and
 * StoreEnvelopeTemplate, which keep the envelope styles as an RTF setting string. Each test starts
 * from a one-paragraph letter with default envelope options.
 */
#include "editing/EditingTestSupport.h"
#include "foundation/MulDiv.h"
#include "foundation/Options.h"
#include "layout/Line.h"
#include "model/Section.h"
#include "model/Style.h"
#include "model/StyleList.h"
#include "output/EnvelopeSections.h"
#include "output/EnvelopeTemplate.h"

#include <string>
#include <vector>

namespace {

// A document of one paragraph of text in the page view, with the envelope settings at their
// defaults for each test.
class EnvelopeTest : public EditingTest
{
protected:
    EnvelopeTest() : m_savedOptions(GetOptions().Internal.Envelopes)
    {
        GetOptions().Internal.Envelopes = TEnvelopeOptions {};
        Paragraphs({ "Dear reader" });
    }
    ~EnvelopeTest() override { GetOptions().Internal.Envelopes = m_savedOptions; }

    // Passes fresh straight through to AddEnvelopesToDoc, then paginates so line heights and page
    // counts can be read.
    void Add(const std::vector<std::u16string>& addresses, const std::u16string& returnAddress,
             uint8_t fresh = 0)
    {
        AddEnvelopesToDoc(doc, addresses, returnAddress, fresh);
        doc.PaginateAll();
    }

    // The first main-text paragraph whose style has the type, -1 when none.
    int32_t FirstParagraphOfType(int32_t type)
    {
        // Scans the main text in order, so with several envelopes the paragraph found belongs to
        // the first one.
        for (int32_t p = 0; p <= doc.StoryLast(siMainText); ++p) {
            const TStyle* style = doc.Styles->Find(doc.Par(p)->Format[TParAttr::Style]);
            if (style && style->BuiltInType == type)
                return p;
        }
        return -1;
    }

    std::u16string Text(int32_t paragraph) { return doc.GetParagraphTextW(paragraph); }

private:
    TEnvelopeOptions m_savedOptions;
};

// The envelope is 9360 by 5220 twips, 6.5 by 3.625 inches, with landscape in the low byte of the
// orientation, zero margins, one column and every header and footer container present. The
// letter's page plus the envelope make two pages, and only one of them counts as an envelope page.
TEST_F(EnvelopeTest, OneEnvelopeMakesALandscapeMarginlessSectionAtTheEnd)
{
    Add({ u"Jane Roe\r\n1 Main St" }, u"");
    ASSERT_EQ(doc.Sections.size(), 2u);
    const TSection& envelope = *doc.SectionOfParagraph(doc.StoryLast(siMainText));
    EXPECT_EQ(envelope.PageParams[TPageParams::ppWidth], 9360);
    EXPECT_EQ(envelope.PageParams[TPageParams::ppHeight], 5220);
    EXPECT_EQ(envelope.PageParams[TPageParams::ppOrientation] & 0xFF, 1);
    EXPECT_EQ(envelope.PageParams[TPageParams::ppLeftMargin], 0);
    EXPECT_EQ(envelope.PageParams[TPageParams::ppTopMargin], 0);
    EXPECT_EQ(envelope.Format.ColumnCount, 1);
    for (const TField* container : envelope.HeadersFooters)
        EXPECT_NE(container, nullptr);
    EXPECT_EQ(Text(0), u"Dear reader") << "the letter keeps its own section";
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(CountEnvelopePages(doc), 1);
}

// With fresh set to 1, the new document's empty section is reused instead of a section being
// added. CountEnvelopePages gives 0 when the document holds nothing but the envelope.
TEST_F(EnvelopeTest, ADocumentThatIsOnlyAnEnvelopeCountsNoEnvelopePages)
{
    TDoc hidden(TDocVisibility::Hidden);
    hidden.InitNew();
    AddEnvelopesToDoc(hidden, { u"Jane Roe" }, u"", 1);
    hidden.PaginateAll();
    EXPECT_EQ(hidden.Sections.size(), 1u) << "a fresh document's empty section takes it";
    EXPECT_EQ(hidden.PageCount(), 1);
    EXPECT_EQ(CountEnvelopePages(hidden), 0);
}

// Both sections come from one undo step: a single Undo removes them and leaves only the letter's
// paragraph.
TEST_F(EnvelopeTest, TwoEnvelopesAreTwoSectionsThatOneUndoRemoves)
{
    const size_t sectionsBefore = doc.Sections.size();
    Add({ u"Jane Roe", u"John Doe" }, u"Sender\r\nStreet");
    EXPECT_EQ(doc.Sections.size(), sectionsBefore + 2);
    EXPECT_EQ(CountEnvelopePages(doc), 2);

    doc.Undo(true);
    doc.PaginateAll();
    EXPECT_EQ(doc.Sections.size(), sectionsBefore);
    EXPECT_EQ(doc.StoryLast(siMainText), 0);
    EXPECT_EQ(Text(0), u"Dear reader");
    EXPECT_EQ(CountEnvelopePages(doc), 0);
}

TEST_F(EnvelopeTest, TheDeliveryAddressStartsBelowTheReturnBlock)
{
    Add({ u"Jane Roe\r\n1 Main St" }, u"Sender\r\nStreet");
    const int32_t returnFirst = FirstParagraphOfType(EnvelopeReturnStyleType);
    const int32_t delivery = FirstParagraphOfType(EnvelopeAddressStyleType);
    ASSERT_GE(returnFirst, 0);
    ASSERT_EQ(delivery, returnFirst + 2) << "two return lines, then the delivery address";

    const TPar& returnPar = *doc.Par(returnFirst);
    // 522 is 5220 × 1000 / 10000, so positions scale by the envelope's size: 936 and 3744 are 1000
    // and 4000 ten-thousandths of 9360.
    EXPECT_EQ(returnPar.Format[TParAttr::SpaceBefore], 522); // 1000 of 5220
    EXPECT_EQ(returnPar.Format[TParAttr::LeftIndent], 936);  // 1000 of 9360
    EXPECT_EQ(doc.Par(returnFirst + 1)->Format[TParAttr::SpaceBefore], 0);
    // The second line has no space before in its height: it is the plain 10-point line.
    const TPar& secondReturnPar = *doc.Par(returnFirst + 1);
    ASSERT_FALSE(secondReturnPar.Lines.empty());
    const int32_t lineHeight = doc.LayoutPixelsToTwips(secondReturnPar.Lines.front()->Height);
    EXPECT_GT(lineHeight, 0);
    const TPar& deliveryPar = *doc.Par(delivery);
    ASSERT_GE(deliveryPar.Lines.size(), 1u);
    const int32_t lastDeliveryLine =
        doc.LayoutPixelsToTwips(doc.Par(delivery + 1)->Lines.front()->Height);
    EXPECT_GT(lastDeliveryLine, lineHeight) << "the return block is measured in its 10-point font";
    // The space before the delivery address is its top, 2610 twips here, minus where the return
    // block ends: its space before plus two return lines.
    EXPECT_EQ(deliveryPar.Format[TParAttr::SpaceBefore], 2610 - (522 + lineHeight * 2));
    EXPECT_EQ(deliveryPar.Format[TParAttr::LeftIndent], 3744); // 4000 of 9360
    EXPECT_EQ(doc.Par(delivery + 1)->Format[TParAttr::LeftIndent], 3744);
}

// With ReturnTop 2000 and DeliveryTop 4000, eight return lines end below the delivery top, so the
// space before is clamped to zero instead of going negative.
TEST_F(EnvelopeTest, APositionBelowTheReturnBlockNeverGivesNegativeSpace)
{
    GetOptions().Internal.Envelopes.ReturnTop = 2000;
    GetOptions().Internal.Envelopes.DeliveryTop = 4000;
    Add({ u"Jane Roe" }, u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8");
    const int32_t delivery = FirstParagraphOfType(EnvelopeAddressStyleType);
    ASSERT_GE(delivery, 0);
    EXPECT_EQ(doc.Par(delivery)->Format[TParAttr::SpaceBefore], 0);
}

// Trailing breaks are cut from both addresses, so Sender is one paragraph and Jane Roe is the last
// main-text paragraph.
TEST_F(EnvelopeTest, TrailingBreaksAreTrimmed)
{
    Add({ u"Jane Roe\r\n\r\n\r\n" }, u"Sender\r\n\r\n\r\n");
    const int32_t returnFirst = FirstParagraphOfType(EnvelopeReturnStyleType);
    const int32_t delivery = FirstParagraphOfType(EnvelopeAddressStyleType);
    ASSERT_GE(returnFirst, 0);
    EXPECT_EQ(Text(returnFirst), u"Sender");
    EXPECT_EQ(delivery, returnFirst + 1) << "the return address keeps exactly one break";
    EXPECT_EQ(Text(delivery), u"Jane Roe");
    EXPECT_EQ(delivery, doc.StoryLast(siMainText)) << "the delivery address keeps none";
}

// Cyrillic, Greek and accented Latin text must come back intact paragraph by paragraph, so no
// single code page can be used to hold it.
TEST_F(EnvelopeTest, AddressesKeepCharactersOutsideAnyOneCodePage)
{
    const std::u16string address = u"Иван Петров\r\nΑθήνα 12";
    Add({ address }, u"Zoë Ångström");
    const int32_t delivery = FirstParagraphOfType(EnvelopeAddressStyleType);
    ASSERT_GE(delivery, 0);
    EXPECT_EQ(Text(delivery), u"Иван Петров");
    EXPECT_EQ(Text(delivery + 1), u"Αθήνα 12");
    EXPECT_EQ(Text(FirstParagraphOfType(EnvelopeReturnStyleType)), u"Zoë Ångström");
}

// OpenEnvelopeTemplate may rewrite the setting it is given. An empty, non-RTF or incomplete
// setting, such as one with only the address style, is replaced by the 155-byte built-in template,
// and the opened document has the return style every time.
TEST_F(EnvelopeTest, TheStyleTemplateFallsBackToTheBuiltInOne)
{
    const std::string builtIn(reinterpret_cast<const char*>(GetEnvelopeTemplateResource().data()),
                              GetEnvelopeTemplateResource().size());
    ASSERT_EQ(builtIn.size(), 155u);
    const std::string onlyAddress =
        R"({\rtf1\ansi{\fonttbl{\f0 Courier New;}}{\stylesheet{Normal;})"
        R"({\s1{\*\stloverrides\f0\fs30} envelope address;}}\par})";
    for (const std::string& stored : { std::string(), std::string("not rtf"), onlyAddress }) {
        std::string setting = stored;
        const std::unique_ptr<TDoc> opened = OpenEnvelopeTemplate(setting);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(setting, builtIn) << "stored: " << stored;
        EXPECT_GE(opened->Styles->IndexOfType(EnvelopeReturnStyleType), 0);
    }

    std::string complete = builtIn;
    // Changing the first fs24 alters only the address style's size, which is read back as 36
    // below, while the template keeps both styles and is left as stored.
    complete.replace(complete.find("fs24"), 4, "fs36");
    std::string setting = complete;
    const std::unique_ptr<TDoc> own = OpenEnvelopeTemplate(setting);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(setting, complete) << "a template with both styles is kept";
    TCharFormat format;
    const int32_t address = own->Styles->IndexOfType(EnvelopeAddressStyleType);
    ResolveStyleFormat((*own->Styles)[address], &format, nullptr, 0);
    EXPECT_EQ(format[TCharAttr::Size], 36);
}

// The stored template must contain no line feed. Opening it leaves it unchanged because it has
// both styles, and the edited return size of 16 survives the round trip.
TEST_F(EnvelopeTest, AnEditedTemplateIsStoredOnOneLineAndReadBack)
{
    std::string setting;
    std::unique_ptr<TDoc> edited = OpenEnvelopeTemplate(setting);
    ASSERT_NE(edited, nullptr);
    const int32_t returnStyle = edited->Styles->IndexOfType(EnvelopeReturnStyleType);
    ASSERT_GE(returnStyle, 0);
    (*edited->Styles)[returnStyle].CharDiffs[TCharAttr::Size] = 16;

    std::string stored = StoreEnvelopeTemplate(*edited);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    const std::string written = stored;
    const std::unique_ptr<TDoc> reread = OpenEnvelopeTemplate(stored);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(stored, written) << "the stored template has both styles and is kept";
    TCharFormat format;
    ResolveStyleFormat((*reread->Styles)[reread->Styles->IndexOfType(EnvelopeReturnStyleType)],
                       &format, nullptr, 0);
    EXPECT_EQ(format[TCharAttr::Size], 16);
}

// Each paragraph's size is resolved through its own style, so the delivery address gets 24 and the
// return address 20 from the default template.
TEST_F(EnvelopeTest, TheAddressTakesTheTemplatesFont)
{
    Add({ u"Jane Roe" }, u"Sender");
    const int32_t delivery = FirstParagraphOfType(EnvelopeAddressStyleType);
    const int32_t returnFirst = FirstParagraphOfType(EnvelopeReturnStyleType);
    ASSERT_GE(delivery, 0);
    TCharFormat deliveryFormat;
    ResolveStyleFormat((*doc.Styles)[doc.Par(delivery)->Format[TParAttr::Style]], &deliveryFormat,
                       nullptr, 0);
    TCharFormat returnFormat;
    ResolveStyleFormat((*doc.Styles)[doc.Par(returnFirst)->Format[TParAttr::Style]], &returnFormat,
                       nullptr, 0);
    EXPECT_EQ(deliveryFormat[TCharAttr::Size], 24);
    EXPECT_EQ(returnFormat[TCharAttr::Size], 20);
}

} // namespace
