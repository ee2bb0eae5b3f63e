/*
 * Checks how the RTF writer turns section properties, headers and footers, break kinds, note
 * settings, columns, pictures and embedded objects into RTF text. Most tests build a
 * TWriterFixture over a document, call one part-writing function with a section or object id, and
 * inspect the text left in the writer's Out buffer. Many then read that text back through the RTF
 * reader and compare the rebuilt model with the source. The fixture fills the saving options
 * first, then builds the save state from them, and then builds the writer from the save state. The
 * last test goes through the document's own save routine, once with compact saving and once
 * without, and opens the result again.
 */
#include "DocumentIoSupport.h"
#include "RtfTestSupport.h"
#include "documents/DocDispatcher.h"
#include "foundation/Options.h"
#include "foundation/Stream.h"
#include "imaging/JpegImage.h"
#include "imaging/Metafile.h"
#include "imaging/MetafilePlayer.h"
#include "imaging/PngImage.h"
#include "io/RtfWriter.h"
#include "io/RtfWriterParts.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/Field.h"
#include "model/Section.h"
#include "platform/Bitmap.h"
#include "support/PictureFiles.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using P = TPageParams;

// Wraps a body in the smallest RTF frame the reader accepts: no font or colour table, just the
// header words and the closing brace.
std::string Rtf(const std::string& body)
{
    return "{\\rtf1\\ansi " + body + "}";
}

// A writer over the document's whole text, its output kept in the writer.
struct TWriterFixture
{
    // Every part-writer call in these tests goes through this writer, so its Out string holds only
    // what that one call produced, until a test clears it.
    explicit TWriterFixture(TDoc& doc, bool toMemory = true)
    {
        // The target decides how some parts are written: the JPEG test passes false here to see
        // the file target leave out the copy of the JPEG data.
        options.Target = toMemory ? TDocSavingOptions::stMemory : TDocSavingOptions::stFile;
        options.Range = doc.GetWholeRange();
        options.Output = &memory;
        // The save state is built only after the options carry their range and output, and the
        // writer is built after the save state it is given.
        save = std::make_unique<TSaveState>(doc, options);
        writer = std::make_unique<TRtfWriter>(doc, *save);
    }

    // Declared before the save state and writer, so it is destroyed after them and still exists
    // while they do, since Options.Output points at it.
    TMemory memory;
    TDocSavingOptions options;
    std::unique_ptr<TSaveState> save;
    std::unique_ptr<TRtfWriter> writer;
};

// Opens RTF through the open routine, so that headers and footers have their story.
void Open(TDoc& doc, const std::string& rtf)
{
    // ASSERT_TRUE in a void helper only leaves this helper on failure; the calling test goes on
    // running with whatever the document then holds.
    ASSERT_TRUE(OpenFromMemory(doc, rtf));
}

// Ids run from 1 to LastId and gaps where Find gives null are skipped, so objects come back in id
// order; the tests rely on this to expect the picture before the OLE object.
std::vector<TDocObject*> Objects(const TDoc& doc)
{
    std::vector<TDocObject*> objects;
    for (int32_t id = 1; id <= doc.ObjectTable.LastId(); ++id)
        if (TDocObject* object = doc.ObjectTable.Find(id))
            objects.push_back(object);
    return objects;
}

TBitmap TwoColourBitmap()
{
    TBitmap bitmap;
    // A 4 by 3 bitmap whose columns 0 and 1 get one colour and columns 2 and 3 the other, so
    // pixels at x 0 and x 3 tell the two halves apart after any conversion.
    bitmap.SetSize(4, 3, TPixelFormat::pf24bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            bitmap.SetPixel(x, y, x < 2 ? 0xFF0000u : 0x0000FFu);
    return bitmap;
}

// A document holding one PNG picture of 1440 x 720 twips.
TDocObject& AddPngPicture(TDoc& doc, std::unique_ptr<TDocObject> object)
{
    const std::vector<uint8_t> bytes = PngFileBytes(TwoColourBitmap());
    // The kind is set before the data, so SetData receives bytes whose format is already declared
    // as PNG.
    object->Image->Kind = pkPng;
    EXPECT_TRUE(object->Image->SetData(std::string(), bytes.data(), int32_t(bytes.size())));
    // Width and height are in twips: 1440 twips is one inch, or 2540 hundredths of a millimetre,
    // which is why the picture tests expect \picw2540 and \pich1270 beside the goal sizes.
    object->Format.Width = 1440;
    object->Format.Height = 720;
    // The document takes ownership; the returned reference points at the object now held by the
    // document.
    return *doc.AddObject(std::move(object));
}

// The first section carries document-wide paper and margin words, a default header, an empty
// even-page header and a footer. After \sect the second section states its own turned page size,
// landscape, a title page, roman page numbers restarting at 5, two columns and an odd-page break.
const char* const TwoSections =
    "\\paperw12240\\paperh15840\\margl1000 {\\header\\pard First head\\par}"
    "{\\headerl\\pard\\par}{\\footer\\pard First foot\\par}One\\par"
    "\\sect\\sectd\\pgwsxn15840\\pghsxn12240\\lndscpsxn\\titlepg\\pgnucrm\\pgnrestart"
    "\\pgnstarts5\\cols2\\colsx500\\linebetcol\\sbkodd"
    "{\\header\\pard\\par}{\\headerf\\pard Title head\\par}Two\\par";

TEST(RtfWriterSectionsTest, FirstSectionWritesDocumentWordsLaterOnesDifferences)
{
    // TRtfTestRead is enough here because only section properties are written, not the header and
    // footer stories.
    TRtfTestRead read(Rtf(TwoSections));
    TDoc& doc = read.Doc;
    ASSERT_EQ(doc.Sections.size(), 2u);
    TWriterFixture f(doc);
    // Writes only the first section's properties, then clears Out so that the second call's text
    // can be checked on its own.
    WriteRtfSectionProperties(*f.writer, doc.Sections[0]->Id);
    const std::string first = f.writer->Out;
    f.writer->Out.clear();
    WriteRtfSectionProperties(*f.writer, doc.Sections[1]->Id);
    const std::string second = f.writer->Out;

    // The first section is expected to carry \margr1800, \pgndec and \pgncont even though the
    // source does not state them, so defaults are written out in full for it.
    for (const char* word : { "\\paperw12240", "\\paperh15840", "\\margl1000", "\\margr1800",
                              "\\pgndec", "\\pgncont", "\\sectfullsaved" })
        EXPECT_TRUE(Has(first, word)) << word << " in " << first;
    // The first section's page words go out in their document form, so not even one section-form
    // (sxn) word may appear.
    EXPECT_FALSE(Has(first, "sxn")) << first;

    for (const char* word :
         { "\\pgwsxn15840", "\\pghsxn12240", "\\lndscpsxn", "\\titlepg", "\\pgnucrm",
           "\\pgnrestart\\pgnstarts5", "\\cols2\\colsx500", "\\linebetcol", "\\sectfullsaved" })
        EXPECT_TRUE(Has(second, word)) << word << " in " << second;
    // Equal margins are not repeated, and the document words belong to the first.
    for (const char* word : { "\\marglsxn", "\\margtsxn", "\\paperw", "\\cols1" })
        EXPECT_FALSE(Has(second, word)) << word << " in " << second;
}

TEST(RtfWriterSectionsTest, HeadersAndFootersOfEachSection)
{
    TDoc doc;
    // Uses the open routine rather than the test reader, so that the header and footer stories
    // exist for the writer to emit.
    Open(doc, Rtf(TwoSections));
    ASSERT_EQ(doc.Sections.size(), 2u);
    TWriterFixture f(doc);
    WriteRtfHeadersFooters(*f.writer, doc.Sections[0]->Id);
    const std::string first = f.writer->Out;
    f.writer->Out.clear();
    WriteRtfHeadersFooters(*f.writer, doc.Sections[1]->Id);
    const std::string second = f.writer->Out;

    // An empty even-page header in the first section is dropped, and the default one
    // then stands for every page.
    EXPECT_TRUE(Has(first, "{\\header\\pard\\plain")) << first;
    EXPECT_TRUE(Has(first, "First head")) << first;
    EXPECT_TRUE(Has(first, "{\\footer\\pard\\plain")) << first;
    EXPECT_FALSE(Has(first, "\\headerl")) << first;
    EXPECT_FALSE(Has(first, "\\headerr")) << first;
    // In a later section an empty header is kept as an empty group: it overrides the
    // header the section would otherwise take over.
    EXPECT_TRUE(Has(second, "{\\header\\pard\\plain")) << second;
    EXPECT_TRUE(Has(second, "{\\headerf\\pard\\plain")) << second;
    EXPECT_TRUE(Has(second, "Title head")) << second;

    // A range that ends inside the first section writes no header or footer of it.
    TWriterFixture cut(doc);
    // The range is changed on the save state after the fixture was built, because that is where
    // the writer functions read it.
    cut.save->Options.Range.End = { 0, 1, 0, 0 }; // inside "One"
    WriteRtfHeadersFooters(*cut.writer, doc.Sections[0]->Id);
    EXPECT_EQ(cut.writer->Out, "");
    WriteRtfSectionProperties(*cut.writer, doc.Sections[0]->Id);
    // With the section only partly inside the range, the section is not marked as fully saved
    // either.
    EXPECT_FALSE(Has(cut.writer->Out, "\\sectfullsaved")) << cut.writer->Out;
}

TEST(RtfWriterSectionsTest, EvenPageHeaderSplitsTheDefaultOne)
{
    TDoc doc;
    // Facing pages with distinct left and right headers and an empty left footer.
    Open(doc, Rtf("\\facingp{\\headerl\\pard Left\\par}{\\headerr\\pard Right\\par}"
                  "{\\footerl\\pard\\par}Body\\par"));
    TWriterFixture f(doc);
    WriteRtfSectionProperties(*f.writer, doc.Sections[0]->Id);
    const std::string out = f.writer->Out;
    EXPECT_TRUE(Has(out, "\\facingp")) << out;
    const size_t right = out.find("{\\headerr");
    const size_t left = out.find("{\\headerl");
    ASSERT_NE(right, std::string::npos) << out;
    ASSERT_NE(left, std::string::npos) << out;
    // The right-page header is expected before the left-page one, whatever order the source gave
    // them.
    EXPECT_LT(right, left);
    EXPECT_FALSE(Has(out, "\\footerl")) << out; // empty in the first section
}

TEST(RtfWriterSectionsTest, SectionBreakKinds)
{
    struct TCase
    {
        uint8_t Kind;
        const char* Out;
    };
    // A next-page break is the default kind, so it is expected to write nothing at all.
    for (const TCase& c : { TCase { sbContinuous, "\\sbknone" }, TCase { sbNextPage, "" },
                            TCase { sbEvenPage, "\\sbkeven" }, TCase { sbOddPage, "\\sbkodd" } }) {
        TRtfTestRead read(Rtf("x"));
        read.Doc.Sections[0]->Format.BreakKind = c.Kind;
        TWriterFixture f(read.Doc);
        WriteRtfSectionBreakKind(*f.writer, read.Doc.Sections[0]->Id);
        EXPECT_EQ(f.writer->Out, c.Out) << int(c.Kind);
    }
}

TEST(RtfWriterSectionsTest, NoteSettingsRoundTrip)
{
    TRtfTestRead read(Rtf("x"));
    TSection& section = *read.Doc.Sections[0];
    // Going by the field order the endnote checks below use, the footnote's 3, 4 and 2 are its
    // number format, start number and restart rule. They are expected to come out as \sftnnauc,
    // \sftnstart4 and \sftnrstpg.
    section.FootnoteSettings = { npBeneathText, 3, 4, 2 };
    section.EndnoteSettings = { npEndOfDocument, 9, 7, 1 };
    TWriterFixture f(read.Doc);
    WriteRtfSectionProperties(*f.writer, section.Id);
    const std::string out = f.writer->Out;
    for (const char* word : { "\\sftntj", "\\sftnstart4", "\\sftnrstpg", "\\sftnnauc",
                              "\\saftnstart7", "\\saftnrestart", "\\saftnnchi" })
        EXPECT_TRUE(Has(out, word)) << word << " in " << out;

    // A trailing character after the properties gives the reader text for the section to hold.
    TRtfTestRead back(Rtf(out + " y"));
    EXPECT_EQ(back.Doc.Sections[0]->FootnoteSettings, section.FootnoteSettings);
    // Only number format, start number and restart are compared for endnotes; their placement is
    // not checked on the way back.
    EXPECT_EQ(back.Doc.Sections[0]->EndnoteSettings.NumberFormat, 9);
    EXPECT_EQ(back.Doc.Sections[0]->EndnoteSettings.StartNumber, 7);
    EXPECT_EQ(back.Doc.Sections[0]->EndnoteSettings.Restart, 1);
}

TEST(RtfWriterSectionsTest, EndnoteCollectionSurvivesARoundTrip)
{
    for (const bool collects : { false, true }) {
        TRtfTestRead read(Rtf("x"));
        int32_t& flags = read.Doc.Sections[0]->PageParams[P::ppFlags];
        // Collecting endnotes means clearing pfNoEndnotesHere, and not collecting means setting
        // it; the other flag bits are left as they were read.
        flags = collects ? flags & ~P::pfNoEndnotesHere : flags | P::pfNoEndnotesHere;
        TWriterFixture f(read.Doc);
        WriteRtfSectionProperties(*f.writer, read.Doc.Sections[0]->Id);
        TRtfTestRead back(Rtf(f.writer->Out + " y"));
        EXPECT_EQ(back.Doc.Sections[0]->PageParams.Flag(P::pfNoEndnotesHere), !collects)
            << f.writer->Out;
    }
}

TEST(RtfWriterSectionsTest, UnequalColumnsListEachWidth)
{
    TRtfTestRead read(Rtf("x"));
    TSectionFormat& format = read.Doc.Sections[0]->Format;
    format.ColumnCount = 2;
    format.EqualWidths = 0;
    // The second value of each column entry is its width and the third the space after it. 3000 +
    // 400 + 5240 = 8640, which is the default 12240-twip page less two 1800-twip margins.
    format.Columns[0] = { 0, 3000, 400, 0, 0 };
    format.Columns[1] = { 0, 5240, 0, 0, 0 }; // the two fill the text width
    TWriterFixture f(read.Doc);
    WriteRtfSectionProperties(*f.writer, read.Doc.Sections[0]->Id);
    // The second column's zero space writes no \colsr. The trailing backslash makes sure \colw5240
    // is followed by another word and not by more digits.
    EXPECT_TRUE(Has(f.writer->Out, "\\cols2\\colno1\\colw3000\\colsr400\\colno2\\colw5240\\"))
        << f.writer->Out;
}

// --- Pictures and objects

TEST(RtfWriterSectionsTest, NativePngPictureRoundTrip)
{
    TDoc doc;
    TDocObject& picture = AddPngPicture(doc, std::make_unique<TDocPicture>(&doc));
    TWriterFixture f(doc);
    // Native output keeps the PNG as \pngblip; without this flag the writer turns it into a
    // \wmetafile8, as the next test shows.
    f.writer->NativePictures = true;
    WriteRtfPicture(*f.writer, picture.Id);
    const std::string out = f.writer->Out;
    EXPECT_TRUE(Has(out, "{\\pict\\pngblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 "))
        << out.substr(0, 80);

    // Text on both sides places the picture inside a paragraph, as it would sit in a real
    // document.
    TRtfTestRead back(Rtf("a" + out + "b"));
    const auto objects = Objects(back.Doc);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Image->Kind, pkPng);
    EXPECT_EQ(objects[0]->Image->ReadFileBytes(), picture.Image->ReadFileBytes());
    EXPECT_EQ(objects[0]->Format.Width, 1440);
    EXPECT_EQ(objects[0]->Format.Height, 720);
}

TEST(RtfWriterSectionsTest, PngPictureAsOwnMetafileKeepsItsPixels)
{
    TDoc doc;
    TDocObject& picture = AddPngPicture(doc, std::make_unique<TDocPicture>(&doc));
    // Only the horizontal scale is changed, so only \picscalex is expected; the vertical scale
    // stays at its default and writes no word.
    picture.Format.HorzScale = 50;
    TWriterFixture f(doc);
    WriteRtfPicture(*f.writer, picture.Id);
    const std::string out = f.writer->Out;
    EXPECT_TRUE(Has(out, "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720"
                         "\\picscalex50 "))
        << out.substr(0, 100);
    EXPECT_FALSE(Has(out, "picscaley"));
    // RTF holds the records without a placeable header: they start with the plain
    // header (type 1, 9 words).
    EXPECT_TRUE(Has(out, "\\picscalex50 010009000003")) << out.substr(0, 120);

    TRtfTestRead back(Rtf(out));
    const auto objects = Objects(back.Doc);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->Image->Kind, pkMetafile);
    EXPECT_EQ(objects[0]->Format.HorzScale, 50);
    const std::vector<uint8_t> bytes = objects[0]->Image->ReadFileBytes();
    TMemoryStream stream(bytes);
    TMetafile metafile;
    metafile.LoadFromStream(stream);
    EXPECT_FALSE(metafile.IsEnhanced());
    TBitmap rendered;
    // Draws the read-back metafile at the bitmap's own 4 by 3 size, so the pixel checks on row 1
    // can compare the two coloured halves directly.
    MetafileToBitmap(metafile, rendered, 4, 3);
    ASSERT_FALSE(rendered.Empty());
    EXPECT_EQ(rendered.Pixel(0, 1), 0xFF0000u);
    EXPECT_EQ(rendered.Pixel(3, 1), 0x0000FFu);
}

TEST(RtfWriterSectionsTest, PictureLoadedForWritingIsReleasedOverBudget)
{
    TDoc doc;
    TDocObject& picture = AddPngPicture(doc, std::make_unique<TDocPicture>(&doc));
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const int64_t limit = dispatcher.PictureMemoryLimit;
    for (const bool overBudget : { true, false }) {
        // A limit of 0 puts any loaded picture over budget. The image unloaded before each write
        // must therefore be unloaded again afterwards when over budget, and stay loaded otherwise.
        dispatcher.PictureMemoryLimit = overBudget ? 0 : INT64_MAX;
        picture.Image->SetUnloaded(true);
        TWriterFixture f(doc);
        WriteRtfPicture(*f.writer, picture.Id);
        EXPECT_EQ(picture.Image->Unloaded(), overBudget);
    }
    // Unloads the image and restores the shared dispatcher's limit, so later tests start from the
    // usual state.
    picture.Image->SetUnloaded(true);
    dispatcher.PictureMemoryLimit = limit;
}

TEST(RtfWriterSectionsTest, JpegToMemoryCarriesItsOwnData)
{
    TDoc doc;
    TBitmap bitmap = TwoColourBitmap();
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    const std::vector<uint8_t> bytes = stream.TakeBytes();
    auto owned = std::make_unique<TDocPicture>(&doc);
    owned->Image->Kind = pkJpeg;
    ASSERT_TRUE(owned->Image->SetData(std::string(), bytes.data(), int32_t(bytes.size())));
    owned->Format.Width = 60;
    owned->Format.Height = 45;
    TDocObject& picture = *doc.AddObject(std::move(owned));

    for (const bool memory : { true, false }) {
        TWriterFixture f(doc, memory);
        WriteRtfPicture(*f.writer, picture.Id);
        // Only the memory target adds a {\*\jpegdata} group holding the JPEG bytes. Read back, it
        // gives a JPEG with the same bytes, while the file target reads back as a metafile.
        EXPECT_EQ(Has(f.writer->Out, "{\\*\\jpegdata "), memory);
        TRtfTestRead back(Rtf(f.writer->Out));
        const auto objects = Objects(back.Doc);
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects[0]->Image->Kind, memory ? pkJpeg : pkMetafile);
        if (memory) {
            EXPECT_EQ(objects[0]->Image->ReadFileBytes(), bytes);
        }
    }
}

TEST(RtfWriterSectionsTest, HorizontalRuleHeight)
{
    struct TCase
    {
        int32_t RuleHeight; // 0: not set
        const char* Goal;
    };
    // An unset height and a height of 1 both give a goal of 30. Heights of 2 and 31680 are kept,
    // while 31681 falls back to 30. The 500-twip format height is never the goal.
    for (const TCase& c :
         { TCase { 0, "\\pichgoal30" }, TCase { 1, "\\pichgoal30" }, TCase { 2, "\\pichgoal2" },
           TCase { 31680, "\\pichgoal31680" }, TCase { 31681, "\\pichgoal30" } }) {
        TDoc doc;
        auto owned = std::make_unique<TDocPicture>(&doc);
        owned->Format.SetProp(spHorizRule, 1);
        if (c.RuleHeight != 0)
            owned->Format.SetProp(spHeightHR, c.RuleHeight);
        owned->Format.Width = 1440;
        owned->Format.Height = 500;
        owned->MakeHorizontalRuleImage();
        TDocObject& rule = *doc.AddObject(std::move(owned));
        TWriterFixture f(doc);
        WriteRtfPicture(*f.writer, rule.Id);
        const std::string& out = f.writer->Out;
        EXPECT_TRUE(Has(out, std::string(c.Goal) + " "))
            << c.RuleHeight << ": " << out.substr(0, 200);
        // The picture group opens straight with a picture-property group whose last shape property
        // is fHorizRule, followed by the metafile word.
        EXPECT_EQ(out.rfind("{\\pict{\\*\\picprop{\\sp", 0), 0u) << out.substr(0, 200);
        EXPECT_TRUE(Has(out, "{\\sp{\\sn fHorizRule}{\\sv 1}}}\\wmetafile8")) << out.substr(0, 200);
    }
}

TEST(RtfWriterSectionsTest, ScaledToFitWritesTheFittedScale)
{
    TDoc doc;
    TDocObject& picture = AddPngPicture(doc, std::make_unique<TDocPicture>(&doc));
    // While the picture is scaled to fit, UniformScale is written for both axes together with
    // \zoomtofitpage, and HorzScale is not used.
    picture.Format.Scaled = 1;
    picture.Format.UniformScale = 40;
    picture.Format.HorzScale = 70; // ignored while fitted
    TWriterFixture f(doc);
    f.writer->NativePictures = true;
    WriteRtfPicture(*f.writer, picture.Id);
    EXPECT_TRUE(Has(f.writer->Out, "\\picscalex40\\picscaley40\\zoomtofitpage "))
        << f.writer->Out.substr(0, 120);
}

TEST(RtfWriterSectionsTest, OleObjectRoundTrip)
{
    TDoc doc;
    auto owned = std::make_unique<TDocOLEObject>(&doc);
    // The native data goes out as lowercase hex, two digits per byte, in \objdata. The OLE
    // object's result picture is the PNG added through AddPngPicture.
    owned->NativeData = { 0x01, 0x02, 0xFF, 0x00 };
    TDocObject& object = AddPngPicture(doc, std::move(owned));
    TWriterFixture f(doc);
    f.writer->NativePictures = true;
    WriteRtfObject(*f.writer, object.Id);
    const std::string out = f.writer->Out;
    EXPECT_EQ(out.rfind("{\\object\\objemb{\\*\\objdata 0102ff00}{\\result{\\pict\\pngblip", 0), 0u)
        << out.substr(0, 100);
    // The output closes the picture, result and object groups in that order.
    EXPECT_EQ(out.substr(out.size() - 3), "}}}");

    TRtfTestRead back(Rtf("a" + out + "b"));
    const auto objects = Objects(back.Doc);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(objects[0]->IsOleObject());
    EXPECT_EQ(static_cast<const TDocOLEObject*>(objects[0])->NativeData,
              (std::vector<uint8_t> { 1, 2, 0xFF, 0 }));
    EXPECT_EQ(objects[0]->Format.Width, 1440);
    EXPECT_EQ(objects[0]->Image->ReadFileBytes(), object.Image->ReadFileBytes());
}

// --- Through the save routine

// The text of a header or footer container, paragraph marks left out.
std::string StoryText(TDoc& doc, const TField* container)
{
    // A missing container yields a marker text, so a failed comparison shows which story was not
    // found rather than an empty string.
    if (container == nullptr)
        return "<none>";
    std::string text;
    // Walks every paragraph from the container's first to its last, both included. Codes below 32
    // (such as paragraph marks) are skipped, and the others are cast to char.
    for (int32_t p = container->Range.Start.Paragraph; p <= container->Range.End.Paragraph; ++p) {
        const TPar& par = *doc.Par(p);
        for (int32_t i = 0; i < par.Length(); ++i)
            if (par.CodeAt(i) >= 32)
                text += static_cast<char>(par.CodeAt(i));
    }
    return text;
}

TEST(RtfWriterSectionsTest, SavedDocumentOpensWithSectionsHeadersPicturesAndObjects)
{
    // Hex-encodes the PNG bytes high nibble first in lowercase, for example a byte 0x1f gives
    // "1f", as \pict data expects.
    const std::string png = [] {
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (const uint8_t b : PngFileBytes(TwoColourBitmap())) {
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        return hex;
    }();
    TDoc doc;
    // Adds a PNG picture and an embedded object, whose result is the same PNG, to the second
    // section of the two-section text.
    Open(doc, Rtf(std::string(TwoSections) + "Pic{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " +
                  png + "}{\\object\\objemb{\\*\\objdata 0a0b}{\\result{\\pict\\pngblip " + png +
                  "}}}end\\par"));
    ASSERT_EQ(doc.Sections.size(), 2u);

    // Compact saving writes pictures in their own format, else as metafiles.
    uint16_t& flags = GetOptions().LoadSave.Flags;
    // Put back even when an assertion ends the test early.
    const std::unique_ptr<uint16_t, void (*)(uint16_t*)> restore(
        new uint16_t(flags), [](uint16_t* old) {
            GetOptions().LoadSave.Flags = *old;
            delete old;
        });
    // Each pass saves the same document to memory and opens it again; only the compact flag
    // differs between the passes.
    for (const bool compact : { false, true }) {
        flags = compact ? flags | TLoadSaveOptions::lsCompactSave
                        : flags & ~TLoadSaveOptions::lsCompactSave;
        TMemory memory;
        ASSERT_TRUE(doc.SaveToFile(memory, nullptr, 0));
        const std::string rtf(reinterpret_cast<const char*>(memory.Data()), size_t(memory.Size()));
        TDoc back;
        Open(back, rtf);
        back.UpdateFieldList();
        ASSERT_EQ(back.Sections.size(), 2u) << rtf.substr(0, 2000);
        const TSection& first = *back.Sections[0];
        const TSection& second = *back.Sections[1];
        EXPECT_EQ(first.PageParams[P::ppLeftMargin], 1000);
        EXPECT_EQ(second.PageParams[P::ppWidth], 15840);
        EXPECT_EQ(second.PageParams[P::ppHeight], 12240);
        EXPECT_EQ(second.PageNumberFormat, pnUpperRoman);
        EXPECT_EQ(second.PageNumberStart, 5);
        EXPECT_EQ(second.Format.ColumnCount, 2);
        // The \sbkodd given after \sect is expected on the first section, so the model keeps the
        // break kind on the section that the break ends.
        EXPECT_EQ(first.Format.BreakKind, sbOddPage);
        EXPECT_EQ(StoryText(back, first.HeadersFooters[hfHeader]), "First head");
        EXPECT_EQ(StoryText(back, first.HeadersFooters[hfFooter]), "First foot");
        EXPECT_EQ(StoryText(back, second.HeadersFooters[hfFirstHeader]), "Title head");

        const auto objects = Objects(back);
        // The object's result picture does not count as an object of its own, so only the picture
        // and the OLE object are found, in that id order.
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0]->Image->Kind, compact ? pkPng : pkMetafile);
        EXPECT_EQ(objects[0]->Format.Width, 1440);
        ASSERT_TRUE(objects[1]->IsOleObject());
        EXPECT_EQ(static_cast<const TDocOLEObject*>(objects[1])->NativeData,
                  (std::vector<uint8_t> { 0x0a, 0x0b }));
    }
}

} // namespace
