/*
 * Tests how the DOCX writer turns picture objects into media parts, inline drawings and VML
 * shapes. TPictureWriter opens a one-paragraph document, begins a package and adds one paragraph
 * holding one run. A test adds objects to that document and writes them into the run with
 * WriteDocxDrawing or WriteDocxVmlPicture. Finish then ends the body block and zips the package
 * into bytes for TWrittenDocx or for the reader. Helpers list the content types' Default
 * extensions and resolve image relationships by id, and a locale guard checks that point sizes
 * keep a full stop. Several tests read the package back to confirm that bytes, scales and rule
 * properties survive.
 */
#include "DocumentIoSupport.h"
#include "DocxTestPackage.h"
#include "DocxWriterSupport.h"
#include "foundation/ScopeGuard.h"
#include "foundation/Stream.h"
#include "imaging/JpegImage.h"
#include "imaging/MetafilePlayer.h"
#include "io/DocxWriter.h"
#include "io/SaveState.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentHost.h"
#include "support/PictureFiles.h"

#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The PNG file signature that the start of each PNG media part is compared against.
const std::vector<uint8_t> PngSignature = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };

TBitmap StripedBitmap()
{
    // 4 x 2 pixels: the two left columns in one colour, the two right columns in the other.
    return MakeTestBitmap(4, 2, [](int32_t x, int32_t) { return x < 2 ? 0xFF0000u : 0x0000FFu; });
}

std::vector<uint8_t> JpegFileBytes(const TBitmap& bitmap)
{
    // Encodes the bitmap as JPEG through an in-memory stream and returns the encoded file bytes.
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return stream.TakeBytes();
}

// A picture of the kind holding the bytes, 2880 x 1440 twips at its natural size.
TDocObject& AddPicture(TDoc& doc, TPictureKind kind, const std::vector<uint8_t>& bytes)
{
    auto object = std::make_unique<TDocPicture>(&doc);
    object->Image->Kind = kind;
    // The data is set with an empty name. A failure is reported, but the object is still added.
    EXPECT_TRUE(object->Image->SetData(std::string(), bytes.data(), int32_t(bytes.size())));
    object->Format.Width = 2880;
    object->Format.Height = 1440;
    return *doc.AddObject(std::move(object));
}

TDocObject& AddPngPicture(TDoc& doc)
{
    return AddPicture(doc, pkPng, PngFileBytes(StripedBitmap()));
}

TDocObject& AddMetafilePicture(TDoc& doc)
{
    return AddPicture(doc, pkMetafile, BitmapToMetafile(StripedBitmap()).Bytes());
}

TDocObject& AddRule(TDoc& doc)
{
    auto object = std::make_unique<TDocPicture>(&doc);
    // A rule gets no image bytes: spHorizRule is set first, then MakeHorizontalRuleImage builds
    // its image.
    object->Format.SetProp(spHorizRule, 1);
    object->MakeHorizontalRuleImage();
    return *doc.AddObject(std::move(object));
}

// A document of one paragraph, as the open routine makes it.
TDoc& Opened(TDoc& doc)
{
    EXPECT_TRUE(OpenFromMemory(doc, "{\\rtf1\\ansi Text\\par}"));
    return doc;
}

// A writer that has begun its package, with one run in the body to write objects into;
// Finish gives the package written out.
class TPictureWriter
{
public:
    // Doc and Options are declared before Save, so both exist when Save is built from Opened(Doc),
    // and Writer is built after Save. BeginPackage runs first, and the namespaces go on the
    // document part before the body gets its paragraph.
    TPictureWriter() : Save(Opened(Doc), Options), Writer(Save)
    {
        Writer.BeginPackage();
        TDocxWriter::AddPartNamespaces(Writer.Document());
        m_paragraph = &Writer.Body().AddChildW("p");
        Run = &m_paragraph->AddChildW("r");
    }

    std::vector<uint8_t> Finish()
    {
        // Closes the open body block before zipping. The callback appends each chunk and returns
        // true so zipping continues.
        Writer.EndBodyBlock();
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(Writer.ZipInto([&bytes](const uint8_t* data, size_t count) {
            bytes.insert(bytes.end(), data, data + count);
            return true;
        }));
        return bytes;
    }

    TDoc Doc;
    TDocSavingOptions Options;
    TSaveState Save;
    TDocxWriter Writer;
    TXML* Run { nullptr };

private:
    TXML* m_paragraph { nullptr };
};

const TXML& WrittenRun(TWrittenDocx& written)
{
    return written.Body().FindChild("w:p").FindChild("w:r");
}

const TXML& PicOf(const TXML& inlineFrame)
{
    // Walks from the inline frame down through the graphic and its data to pic:pic.
    return inlineFrame.FindChild("a:graphic").FindChild("a:graphicData").FindChild("pic:pic");
}

std::vector<std::string> Defaults(TWrittenDocx& written)
{
    // Lists the Default extensions in the order the content types part holds them, so a test can
    // see that each extension appears once.
    std::vector<std::string> extensions;
    for (const TXML& entry : written.Part("[Content_Types].xml").Children()) {
        if (entry.Name() == "Default")
            extensions.emplace_back(entry.Attr("Extension"));
    }
    return extensions;
}

// The target of the part's relationship with that id; empty when there is none.
std::string RelationshipTarget(TWrittenDocx& written, const std::string& relsPath,
                               std::string_view id)
{
    for (const TXML& relationship : written.Part(relsPath).Children()) {
        // Finding the id also asserts that the relationship is of the image type.
        if (relationship.Attr("Id") == id) {
            EXPECT_EQ(relationship.Attr("Type"), DocxOfficeRelationship("image"));
            return std::string(relationship.Attr("Target"));
        }
    }
    return {};
}

std::vector<uint8_t> AsBytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

// Sets the German locale's decimal comma for C++ streams, and for the C library too where
// that locale is installed, until destroyed.
class TDecimalCommaLocale
{
public:
    // std::locale::global returns the previous global locale, which is kept in m_global for the
    // destructor.
    TDecimalCommaLocale()
        : m_global(std::locale::global(std::locale(std::locale::classic(), new TComma)))
    {
        // The current LC_NUMERIC name is saved, and "C" stays if the query fails. If none of the
        // three German names is installed, the C library keeps its numeric locale and only the C++
        // side changes.
        if (const char* current = std::setlocale(LC_NUMERIC, nullptr))
            m_numeric = current;
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE" }) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr)
                break;
        }
    }
    ~TDecimalCommaLocale()
    {
        // Restores the C numeric locale and then the previous C++ global locale.
        std::setlocale(LC_NUMERIC, m_numeric.c_str());
        std::locale::global(m_global);
    }
    TDecimalCommaLocale(const TDecimalCommaLocale&) = delete;
    TDecimalCommaLocale& operator=(const TDecimalCommaLocale&) = delete;

private:
    struct TComma : std::numpunct<char>
    {
        // The only override: a comma as the decimal point for char streams.
        char do_decimal_point() const override { return ','; }
    };
    std::locale m_global;
    std::string m_numeric { "C" };
};

} // namespace

// --- Media parts --------------------------------------------------------------------------

TEST(DocxWriterPictures, EachKindBecomesAMediaPartOfItsBytesWithItsDefaultOnce)
{
    TPictureWriter w;
    const std::vector<uint8_t> jpegBytes = JpegFileBytes(StripedBitmap());
    TDocObject& png = AddPngPicture(w.Doc);
    TDocObject& jpeg = AddPicture(w.Doc, pkJpeg, jpegBytes);
    TDocObject& metafile = AddMetafilePicture(w.Doc);
    // The order is metafile, png, jpeg, then the same png again, so media numbers and drawing ids
    // follow call order.
    for (TDocObject* object : { &metafile, &png, &jpeg, &png })
        WriteDocxDrawing(w.Writer, *object, *w.Run);
    TWrittenDocx written(w.Finish());
    written.ExpectWellFormed();

    // A metafile is rendered to PNG; each extension's Default is added once.
    EXPECT_EQ(Defaults(written), (std::vector<std::string> { "rels", "xml", "png", "jpeg" }));
    // image1 is the metafile's rendering and matches the PngBytes the image now holds. image2 and
    // image3 are the stored file bytes unchanged.
    const std::string rendered = written.Member("word/media/image1.png");
    EXPECT_EQ(AsBytes(rendered.substr(0, PngSignature.size())), PngSignature);
    EXPECT_EQ(AsBytes(rendered), metafile.Image->PngBytes);
    EXPECT_EQ(AsBytes(written.Member("word/media/image2.png")), png.Image->ReadFileBytes());
    EXPECT_EQ(AsBytes(written.Member("word/media/image3.jpeg")), jpegBytes);
    // The same picture twice is two media parts and two drawings, each with its own id.
    EXPECT_EQ(AsBytes(written.Member("word/media/image4.png")), png.Image->ReadFileBytes());

    std::vector<std::string> targets;
    std::vector<std::string> drawingIds;
    // Each run child must be a drawing. Its docPr id and its blip's relationship target are
    // collected in order.
    for (const TXML& drawing : WrittenRun(written).Children()) {
        ASSERT_EQ(drawing.Name(), "w:drawing");
        const TXML& frame = drawing.FindChild("wp:inline");
        drawingIds.emplace_back(frame.FindChild("wp:docPr").Attr("id"));
        const std::string_view id =
            PicOf(frame).FindChild("pic:blipFill").FindChild("a:blip").Attr("r:embed");
        targets.push_back(RelationshipTarget(written, "word/_rels/document.xml.rels", id));
    }
    EXPECT_EQ(targets, (std::vector<std::string> { "media/image1.png", "media/image2.png",
                                                   "media/image3.jpeg", "media/image4.png" }));
    EXPECT_EQ(drawingIds, (std::vector<std::string> { "1", "2", "3", "4" }));
}

TEST(DocxWriterPictures, ARenderedMetafileIsUnloadedAgainOnlyOverTheMemoryBudget)
{
    TDocumentHost& host = GetDocumentHost();
    // The guard puts the host's picture memory limit back when the test ends.
    const TScopeGuard restoreLimit(
        [&host, limit = host.PictureMemoryLimit] { host.PictureMemoryLimit = limit; });
    for (const bool overBudget : { true, false }) {
        SCOPED_TRACE(overBudget ? "over" : "within");
        TPictureWriter w;
        TDocObject& metafile = AddMetafilePicture(w.Doc);
        // A limit of 0 puts any rendering over budget, and INT64_MAX puts none over it.
        host.PictureMemoryLimit = overBudget ? 0 : INT64_MAX;
        // Writing the media file must give a nonempty result. Afterwards the image is unloaded
        // only in the over-budget pass.
        EXPECT_FALSE(WriteDocxMediaFile(w.Writer, metafile).empty());
        EXPECT_EQ(metafile.Image->Unloaded(), overBudget);
        // The image is unloaded by hand in both passes before Finish.
        metafile.Image->SetUnloaded(true);
        // The rendering is written even when it goes from memory at once.
        TWrittenDocx written(w.Finish());
        EXPECT_EQ(AsBytes(written.Member("word/media/image1.png").substr(0, PngSignature.size())),
                  PngSignature);
    }
}

TEST(DocxWriterPictures, APictureWithoutBytesWritesNeitherMediaPartNorDrawing)
{
    TPictureWriter w;
    // A picture with a size but no image data.
    auto owned = std::make_unique<TDocPicture>(&w.Doc);
    owned->Format.Width = 1440;
    owned->Format.Height = 720;
    TDocObject& empty = *w.Doc.AddObject(std::move(owned));
    WriteDocxDrawing(w.Writer, empty, *w.Run);
    // Neither counter moves and the run stays empty. Defaults then lists only rels and xml, so no
    // media extension is registered.
    EXPECT_EQ(w.Writer.PictureCounter, 0);
    EXPECT_EQ(w.Writer.DrawingCounter, 0);
    EXPECT_EQ(w.Run->ChildCount(), 0u);
    TWrittenDocx written(w.Finish());
    EXPECT_EQ(Defaults(written), (std::vector<std::string> { "rels", "xml" }));
}

// --- Inline pictures ------------------------------------------------------------------------

TEST(DocxWriterPictures, AnInlinePictureFollowsTheSchemaOrder)
{
    TPictureWriter w;
    WriteDocxDrawing(w.Writer, AddPngPicture(w.Doc), *w.Run);
    TWrittenDocx written(w.Finish());
    written.ExpectWellFormed();

    const TXML& frame = WrittenRun(written).FindChild("w:drawing").FindChild("wp:inline");
    EXPECT_EQ(DocxChildNames(frame),
              (std::vector<std::string> { "wp:extent", "wp:docPr", "a:graphic" }));
    // The first drawing is named "Picture 1".
    EXPECT_EQ(frame.FindChild("wp:docPr").Attr("name"), "Picture 1");
    const TXML& pic = PicOf(frame);
    EXPECT_EQ(DocxChildNames(pic),
              (std::vector<std::string> { "pic:nvPicPr", "pic:blipFill", "pic:spPr" }));
    EXPECT_EQ(DocxChildNames(pic.FindChild("pic:nvPicPr")),
              (std::vector<std::string> { "pic:cNvPr", "pic:cNvPicPr" }));
    EXPECT_EQ(DocxChildNames(pic.FindChild("pic:blipFill")),
              (std::vector<std::string> { "a:blip", "a:srcRect", "a:stretch" }));
    EXPECT_EQ(DocxChildNames(pic.FindChild("pic:spPr")),
              (std::vector<std::string> { "a:xfrm", "a:prstGeom", "a:noFill" }));
    EXPECT_EQ(DocxChildNames(pic.FindChild("pic:spPr").FindChild("a:xfrm")),
              (std::vector<std::string> { "a:off", "a:ext" }));
}

TEST(DocxWriterPictures, TheExtentIsTheDisplayedSizeAndTheFlagsTravel)
{
    struct TCase
    {
        const char* Name;
        int32_t HorzScale;
        int32_t VertScale;
        uint8_t Scaled;
        int32_t UniformScale;
        int32_t LockAspect; // 0 or the default
        const char* Cx;
        const char* Cy;
        const char* NoChangeAspect;
    };
    for (const TCase& c : {
             // At 1440 twips and 914400 EMU per inch, one twip is 635 EMU. "half": 2880 and 1440
             // twips at 50% give 1440 and 720 twips, so 914400 and 457200. "each axis": 2880 at
             // 100% gives 1828800, and 1440 at 25% gives 360 twips, so 228600. "fitted": the
             // uniform 40% replaces 70/80, giving 1152 and 576 twips, so 731520 and 365760.
             // "fitted, no scale": uniform 0 keeps 50/100, and both sides come to 1440 twips.
             TCase { "half", 50, 50, 0, 100, 1, "914400", "457200", "1" },
             TCase { "each axis", 100, 25, 0, 100, 0, "1828800", "228600", "0" },
             TCase { "fitted", 70, 80, 1, 40, 1, "731520", "365760", "1" },
             // Fitted without a scale of its own yet: the axes keep theirs.
             TCase { "fitted, no scale", 50, 100, 1, 0, 1, "914400", "914400", "1" },
         }) {
        SCOPED_TRACE(c.Name);
        TPictureWriter w;
        TDocObject& picture = AddPngPicture(w.Doc);
        picture.Format.HorzScale = c.HorzScale;
        picture.Format.VertScale = c.VertScale;
        picture.Format.Scaled = c.Scaled;
        picture.Format.UniformScale = c.UniformScale;
        picture.Format.SetProp(spLockAspectRatio, c.LockAspect);
        WriteDocxDrawing(w.Writer, picture, *w.Run);
        TWrittenDocx written(w.Finish());
        written.ExpectWellFormed();

        const TXML& frame = WrittenRun(written).FindChild("w:drawing").FindChild("wp:inline");
        const TXML& pic = PicOf(frame);
        // The inline frame's extent and the shape transform's a:ext must carry the same size.
        for (const TXML* extent :
             { &frame.FindChild("wp:extent"),
               &pic.FindChild("pic:spPr").FindChild("a:xfrm").FindChild("a:ext") }) {
            EXPECT_EQ(extent->Attr("cx"), c.Cx);
            EXPECT_EQ(extent->Attr("cy"), c.Cy);
        }
        // Aspect lock left at its default gives "1", and the property set to 0 gives "0".
        EXPECT_EQ(pic.FindChild("pic:nvPicPr")
                      .FindChild("pic:cNvPicPr")
                      .FindChild("a:picLocks")
                      .Attr("noChangeAspect"),
                  c.NoChangeAspect);
        // Zoomed to fit: the program's own mark stands last in the frame.
        const std::vector<std::string> names = DocxChildNames(frame);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.back() == "qvx:zoomToFitPage", c.Scaled != 0);
    }
}

TEST(DocxWriterPictures, APictureReadBackKeepsItsBytesScalesAndFit)
{
    TPictureWriter w;
    // The reader takes the natural size from the pixels, 15 twips each.
    const std::vector<uint8_t> bytes40x20 =
        PngFileBytes(MakeTestBitmap(40, 20, [](int32_t x, int32_t y) { return x * y * 100u; }));
    // Both pictures' stored 600 x 300 twips equal 40 x 15 and 20 x 15, so the reader's size from
    // the pixels agrees with what was written.
    TDocObject& picture = AddPicture(w.Doc, pkPng, bytes40x20);
    picture.Format.Width = 600;
    picture.Format.Height = 300;
    picture.Format.HorzScale = 50;
    picture.Format.VertScale = 25;
    TDocObject& fitted = AddPicture(w.Doc, pkPng, bytes40x20);
    fitted.Format.Width = 600;
    fitted.Format.Height = 300;
    fitted.Format.Scaled = 1;
    fitted.Format.UniformScale = 100;
    WriteDocxDrawing(w.Writer, picture, *w.Run);
    WriteDocxDrawing(w.Writer, fitted, *w.Run);
    const std::vector<uint8_t> bytes = w.Finish();

    TDoc back;
    ASSERT_TRUE(OpenDocx(back, std::string(bytes.begin(), bytes.end())));
    std::vector<TDocObject*> objects;
    // Object ids may have gaps, so every id up to LastId is tried and only existing objects are
    // kept. The first found must be the scaled picture and the second the fitted one.
    for (int32_t id = 1; id <= back.ObjectTable.LastId(); ++id) {
        if (TDocObject* object = back.ObjectById(id))
            objects.push_back(object);
    }
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->Image->ReadFileBytes(), picture.Image->ReadFileBytes());
    EXPECT_EQ(objects[0]->Format.Width, 600);
    EXPECT_EQ(objects[0]->Format.HorzScale, 50);
    EXPECT_EQ(objects[0]->Format.VertScale, 25);
    EXPECT_EQ(objects[0]->Format.Scaled, 0);
    EXPECT_EQ(objects[1]->Format.Scaled, 1);
}

// --- Picture bullets --------------------------------------------------------------------------

TEST(DocxWriterPictures, APictureBulletIsAVmlShapeRelatedFromTheCurrentPart)
{
    // Runs once with the aspect lock at its default and once with it cleared.
    for (const bool locked : { true, false }) {
        SCOPED_TRACE(locked ? "locked" : "free");
        TPictureWriter w;
        // The numbering part is made current, so the image relationship is expected in
        // numbering.xml.rels rather than the document's relationships.
        TXML& numbering = w.Writer.AddPart("word/numbering.xml", "w:numbering");
        TDocxWriter::AddPartNamespaces(numbering);
        w.Writer.CurrentPart = &numbering;
        TDocObject& bullet = AddPngPicture(w.Doc);
        bullet.Format.Width = 240;
        bullet.Format.Height = 230;
        bullet.Format.HorzScale = 50;
        if (!locked)
            bullet.Format.SetProp(spLockAspectRatio, 0);
        TXML& picBullet = numbering.AddChildW("numPicBullet");
        picBullet.AddWAttr("numPicBulletId", "0");
        WriteDocxVmlPicture(w.Writer, bullet, picBullet);
        // The document part is made current again before finishing.
        w.Writer.CurrentPart = &w.Writer.Document();
        TWrittenDocx written(w.Finish());
        written.ExpectWellFormed();

        const TXML& shape = written.Part("word/numbering.xml")
                                .FindChild("w:numPicBullet")
                                .FindChild("w:pict")
                                .FindChild("v:shape");
        // 240 twips at HorzScale 50 is 120 twips, or 6pt at 20 twips per point. The height of 230
        // twips at the default scale is 11.5pt.
        EXPECT_EQ(shape.Attr("style"), "width:6pt;height:11.5pt");
        const TXML& imageData = shape.FindChild("v:imagedata");
        EXPECT_EQ(
            RelationshipTarget(written, "word/_rels/numbering.xml.rels", imageData.Attr("r:id")),
            "media/image1.png");
        // o:title must be present even though it is empty.
        EXPECT_TRUE(imageData.HasAttr("o:title"));
        EXPECT_EQ(imageData.Attr("o:title"), "");
        const TXML& lock = shape.FindChild("o:lock");
        // o:lock, with v:ext="edit" and aspectratio="t", appears only when the aspect ratio is
        // locked.
        EXPECT_EQ(lock.IsEmpty(), !locked);
        if (locked) {
            EXPECT_EQ(lock.Attr("v:ext"), "edit");
            EXPECT_EQ(lock.Attr("aspectratio"), "t");
        }
    }
}

// --- Horizontal rules -----------------------------------------------------------------------

TEST(DocxWriterPictures, ARuleIsAVmlRectangleOfItsStoredSizesWithoutMedia)
{
    struct TCase
    {
        int32_t Width; // 0: not stored
        int32_t Height;
        int32_t PerMille; // -1: not stored
        int32_t Align;
        int32_t Fill;      // -1: not stored
        const char* Style; // nullptr: no attribute
        const char* Percent;
        const char* Alignment;
        const char* FillColor;
    };
    for (const TCase& c : {
             // At 20 twips per point, 1441 gives 72.05pt, 25 gives 1.25pt, 30 gives 1.5pt and 7
             // gives 0.35pt. A size that is not stored is left out of style, and style is omitted
             // when neither size is stored. o:hrpct appears only when the share is stored.
             // Alignment 0, 1 and 2 give left, center and right, and 7 gives left. Fills are
             // written as # plus the stored bytes reversed (0x0000FF gives #FF0000), with only the
             // low three bytes used (0xFF000000 gives #000000). An unset fill is #FFFFFF.
             TCase { 0, 30, -1, 0, -1, "height:1.5pt", nullptr, "left", "#FFFFFF" },
             TCase { 1441, 25, 500, 1, 0x0000FF, "width:72.05pt;height:1.25pt", "500", "center",
                     "#FF0000" },
             TCase { 7, 0, 0, 2, 0x123456, "width:0.35pt", "0", "right", "#563412" },
             TCase { 0, 0, 1000, 7, static_cast<int32_t>(0xFF000000), nullptr, "1000", "left",
                     "#000000" },
         }) {
        SCOPED_TRACE(std::to_string(c.Width) + " x " + std::to_string(c.Height));
        TPictureWriter w;
        TDocObject& rule = AddRule(w.Doc);
        if (c.Width != 0)
            rule.Format.SetProp(spWidthHR, c.Width);
        if (c.Height != 0)
            rule.Format.SetProp(spHeightHR, c.Height);
        if (c.PerMille >= 0)
            rule.Format.SetProp(spPctHR, c.PerMille);
        rule.Format.SetProp(spAlignHR, c.Align);
        if (c.Fill != -1)
            rule.Format.SetProp(spFillColor, c.Fill);
        WriteDocxDrawing(w.Writer, rule, *w.Run);
        // A rule is written as VML, so neither the picture nor the drawing counter moves, and no
        // media Default is added.
        EXPECT_EQ(w.Writer.PictureCounter, 0);
        EXPECT_EQ(w.Writer.DrawingCounter, 0);
        TWrittenDocx written(w.Finish());
        written.ExpectWellFormed();
        EXPECT_EQ(Defaults(written), (std::vector<std::string> { "rels", "xml" }));

        const TXML& rect = WrittenRun(written).FindChild("w:pict").FindChild("v:rect");
        ASSERT_FALSE(rect.IsEmpty());
        const auto attrOrNone = [&rect](std::string_view name) {
            return rect.HasAttr(name) ? std::string(rect.Attr(name)) : std::string("(none)");
        };
        EXPECT_EQ(attrOrNone("style"), c.Style != nullptr ? c.Style : "(none)");
        EXPECT_EQ(attrOrNone("o:hrpct"), c.Percent != nullptr ? c.Percent : "(none)");
        EXPECT_EQ(rect.Attr("o:hralign"), c.Alignment);
        // The three flags are always "t" and the outline is never stroked.
        for (const char* flag : { "o:hrstd", "o:hrnoshade", "o:hr" })
            EXPECT_EQ(rect.Attr(flag), "t") << flag;
        EXPECT_EQ(rect.Attr("fillcolor"), c.FillColor);
        EXPECT_EQ(rect.Attr("stroked"), "f");
    }
}

TEST(DocxWriterPictures, PointsHaveAFullStopUnderADecimalCommaLocale)
{
    // The guard lives for the whole test, so both the rule and the bullet are written under the
    // comma locale.
    const TDecimalCommaLocale comma;
    TPictureWriter w;
    TDocObject& rule = AddRule(w.Doc);
    rule.Format.SetProp(spWidthHR, 1441);
    rule.Format.SetProp(spHeightHR, 7);
    WriteDocxDrawing(w.Writer, rule, *w.Run);
    TDocObject& bullet = AddPngPicture(w.Doc);
    bullet.Format.Width = 25;
    bullet.Format.Height = 3;
    WriteDocxVmlPicture(w.Writer, bullet, *w.Run);
    TWrittenDocx written(w.Finish());

    std::vector<std::string> styles;
    // Collects the style of every shape under each run child, in writing order: the rule's
    // rectangle first, then the bullet's shape.
    for (const TXML& pict : WrittenRun(written).Children()) {
        for (const TXML& shape : pict.Children())
            styles.emplace_back(shape.Attr("style"));
    }
    // 1441 and 7 twips give 72.05pt and 0.35pt; 25 and 3 twips give 1.25pt and 0.15pt. Each is
    // written with a full stop despite the comma locale.
    EXPECT_EQ(styles, (std::vector<std::string> { "width:72.05pt;height:0.35pt",
                                                  "width:1.25pt;height:0.15pt" }));
}

TEST(DocxWriterPictures, ARuleReadBackKeepsItsSizesShareAlignmentAndColour)
{
    TPictureWriter w;
    TDocObject& rule = AddRule(w.Doc);
    rule.Format.SetProp(spWidthHR, 1441);
    rule.Format.SetProp(spHeightHR, 25);
    rule.Format.SetProp(spPctHR, 500);
    rule.Format.SetProp(spAlignHR, 2);
    rule.Format.SetProp(spFillColor, 0x123456);
    WriteDocxDrawing(w.Writer, rule, *w.Run);
    const std::vector<uint8_t> bytes = w.Finish();

    TDoc back;
    ASSERT_TRUE(OpenDocx(back, std::string(bytes.begin(), bytes.end())));
    // The rule is the package's only object, so it is read back with id 1. All five stored
    // properties must come back equal.
    const TDocObject* read = back.ObjectById(1);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsHorizontalRule());
    for (const int32_t property : { spWidthHR, spHeightHR, spPctHR, spAlignHR, spFillColor })
        EXPECT_EQ(read->Format.GetProp(property), rule.Format.GetProp(property)) << property;
}
