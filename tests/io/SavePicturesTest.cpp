/*
 * Tests for saving a document's pictures to files: building numbered file names from a pattern,
 * saving every selected picture after one dialog, copying or converting a single picture,
 * reporting a file that cannot be written, and unloading a converted picture again. Each
 * dialog-driven test opens an RTF body with picture groups, selects all its pictures, sets the
 * fixture's scripted dialog answers and calls SavePictures. The chosen name, numbering and dialog
 * filter then persist in the shared options, where later saves pick them up. Messages go to
 * TRecordedMessages, which tests check to be empty or to hold one error.
 */
#include "documents/SavePictures.h"

#include "PictureClipSupport.h"
#include "imaging/BmpFile.h"
#include "imaging/Metafile.h"
#include "imaging/MetafilePlayer.h"
#include "model/CompoundFragment.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "platform/Bitmap.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Adds to the picture fixture a way to select the whole main text and collect the pictures in it,
// so each test can check the picture count before saving.
class SavePicturesTest : public PictureClipFixture
{
protected:
    // The document's pictures, all of them selected.
    std::vector<TDocObject*> SelectAllPictures(TDoc& doc)
    {
        // The selection runs from the start to the end of the main text, so every picture in the
        // body falls inside it.
        const TTextRange main = doc.GetMainTextRange();
        doc.SetSelection(main.Start.Paragraph, main.Start.Offset, main.End.Paragraph,
                         main.End.Offset, 0);
        std::vector<TDocObject*> objects;
        TPooledFragment set(NewFragment());
        // Only pictures are collected, because the coPictures filter is passed; the pooled
        // fragment is just working space for the call.
        doc.CollectSelectionObjects(objects, *set, TDoc::coPictures);
        return objects;
    }
};

// Cases traced: "Picture%s.%s" with 7 and 3 digits gives "007" then the extension; 12345 with 3
// digits keeps all five digits; %d and %n are never filled; a pattern with no placeholders, or
// only one %s, keeps it as it is and gets the number and ".png" appended.
TEST(FormatPictureName, FillsTheLastTwoPlaceholdersAndKeepsEveryOtherPercentSign)
{
    struct TCase
    {
        const char* Pattern;
        int32_t Index;
        int32_t Digits;
        const char* Name;
    };
    for (const TCase& c : {
             TCase { "Picture%s.%s", 7, 3, "Picture007.png" },
             TCase { "Picture%s.%s", 12345, 3, "Picture12345.png" },
             TCase { "/p/50%d off %n%s.%s", 8, 2, "/p/50%d off %n08.png" },
             TCase { "/p/%s/shot%s.%s", 9, 1, "/p/%s/shot9.png" },
             TCase { "plain", 1, 2, "plain01.png" },
             TCase { "one%s", 3, 1, "one%s3.png" },
         }) {
        EXPECT_EQ(FormatPictureName(c.Pattern, c.Index, c.Digits, "png"), c.Name) << c.Pattern;
    }
}

// The chosen name shot07.png sets the start to 7 and the width to 2. The next pictures take 08,
// skip 09 because that file exists, then 10 and 11. The stored index becomes 12, the next unused
// number, and one dialog covers all four pictures.
TEST_F(SavePicturesTest, TheFirstNameEndingInDigitsNumbersTheOthersOnFromIt)
{
    TDoc doc;
    const std::string png = PictureGroup("pngblip", PngBytes());
    ASSERT_TRUE(OpenRtfBody(doc, "a" + png + "b" + png + "c" + png + "d" + png + "\\par"));
    ASSERT_EQ(SelectAllPictures(doc).size(), 4u);
    fs::create_directories(File("shots"));
    // A file that is already there is left alone and its number skipped.
    std::ofstream(File("shots/shot09.png")) << "earlier";
    dialogs.ChosenType = pftPng;
    dialogs.PictureAnswers = { File("shots/shot07.png") };

    doc.SavePictures();

    ASSERT_EQ(dialogs.PictureShown.size(), 1u);
    EXPECT_EQ(dialogs.PictureShown[0].Title, "Save Picture As");
    for (const char* name : { "shot07.png", "shot08.png", "shot10.png", "shot11.png" })
        EXPECT_EQ(ReadBytes(File(std::string("shots/") + name)), PngBytes()) << name;
    // Seven bytes is the length of "earlier", so the file that was already there was not
    // overwritten.
    EXPECT_EQ(ReadBytes(File("shots/shot09.png")).size(), 7u);
    EXPECT_EQ(GetOptions().Internal.SavePictureIndex, 12);
    EXPECT_EQ(GetOptions().Internal.SavePictureDigits, 2);
    // The stored filter is one more than the chosen picture type.
    EXPECT_EQ(GetOptionsHolder().Windows.SavePictureDialogFilter, pftPng + 1);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

// The digit 1 before the extension is what gets numbered. Every percent sign in the folder and in
// the rest of the name is written out as it stands, so the second picture ends in %s2.png.
TEST_F(SavePicturesTest, APercentSignInTheChosenNameIsKeptLiterally)
{
    TDoc doc;
    const std::string png = PictureGroup("pngblip", PngBytes());
    ASSERT_TRUE(OpenRtfBody(doc, "a" + png + "b" + png + "\\par"));
    ASSERT_EQ(SelectAllPictures(doc).size(), 2u);
    fs::create_directories(File("100%s"));
    dialogs.ChosenType = pftPng;
    dialogs.PictureAnswers = { File("100%s/%n%d-%s1.png") };

    doc.SavePictures();

    EXPECT_TRUE(fs::exists(File("100%s/%n%d-%s1.png")));
    EXPECT_TRUE(fs::exists(File("100%s/%n%d-%s2.png")));
}

// No picture answer is scripted here, so the dialog is cancelled: the index stays as it was and
// nothing lands in the Pictures folder under home.
TEST_F(SavePicturesTest, CancellingTheDialogWritesNothing)
{
    TDoc doc;
    const std::string png = PictureGroup("pngblip", PngBytes());
    ASSERT_TRUE(OpenRtfBody(doc, "a" + png + "b" + png + "\\par"));
    ASSERT_EQ(SelectAllPictures(doc).size(), 2u);
    const TInternalOptions before = GetOptions().Internal;

    doc.SavePictures();

    EXPECT_EQ(dialogs.PictureShown.size(), 1u);
    EXPECT_EQ(GetOptions().Internal.SavePictureIndex, before.SavePictureIndex);
    EXPECT_TRUE(fs::is_empty(folders.Home() + "/Pictures"));
}

// A picture already in the target format is a copy of its stored file; any other is
// converted into a file its reader takes, of the picture's size.
TEST_F(SavePicturesTest, CopiesPicturesInTheTargetFormatAndConvertsTheOthers)
{
    // Each picture is taken from its own document, since SavePictureToFile needs the document that
    // holds it.
    TDoc pngDoc;
    ASSERT_TRUE(OpenRtfBody(pngDoc, "a" + PictureGroup("pngblip", PngBytes()) + "\\par"));
    TDocObject& png = *SelectAllPictures(pngDoc).at(0);
    TDoc jpegDoc;
    ASSERT_TRUE(OpenRtfBody(jpegDoc, "a" + PictureGroup("jpegblip", JpegBytes()) + "\\par"));
    TDocObject& jpeg = *SelectAllPictures(jpegDoc).at(0);

    // PNG saved as PNG and JPEG as JPEG: byte copies.
    ASSERT_TRUE(SavePictureToFile(pngDoc, png, File("copy.png"), pftPng));
    // A PNG saved as PNG must equal the image's stored file bytes, with no re-encoding.
    EXPECT_EQ(ReadBytes(File("copy.png")), png.Image->ReadFileBytes());
    ASSERT_TRUE(SavePictureToFile(jpegDoc, jpeg, File("copy.jpg"), pftJpeg));
    EXPECT_EQ(ReadBytes(File("copy.jpg")), JpegBytes());

    // Converted: the signature of each format, and the pixels back from bitmaps.
    struct TCase
    {
        int32_t Type;
        std::string Signature;
    };
    // Each converted file is checked only by its leading signature bytes.
    for (const TCase& c :
         { TCase { pftBitmap, "BM" }, TCase { pftJpeg, "\xFF\xD8" }, TCase { pftGif, "GIF8" },
           TCase { pftTiff, "II" }, TCase { pftWindowsMetafile, "\xD7\xCD\xC6\x9A" },
           TCase { pftEnhancedMetafile, std::string("\x01\0\0\0", 4) } }) {
        const std::string name = File(std::string("converted.") + PictureFileExtension(c.Type));
        ASSERT_TRUE(SavePictureToFile(pngDoc, png, name, c.Type)) << name;
        const std::vector<uint8_t> bytes = ReadBytes(name);
        ASSERT_GE(bytes.size(), c.Signature.size()) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + c.Signature.size()), c.Signature)
            << name;
    }
    TFileStream bmpFile(File("converted.bmp"), TFileStream::TMode::Read);
    TBitmap bmp;
    LoadBmpFromStream(bmpFile, bmp);
    // The source PNG is two pixels wide, red then blue, so the bitmap read back must show those
    // colours in that order.
    ASSERT_EQ(bmp.Width(), 2);
    // Two colours need no more than one bit a pixel.
    EXPECT_EQ(bmp.BitsPerPixel(), 1);
    EXPECT_EQ(bmp.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(bmp.Pixel(1, 0), 0x0000FFu);

    // The enhanced metafile holds the picture: played back it shows the same pixels.
    TFileStream emfFile(File("converted.emf"), TFileStream::TMode::Read);
    TMetafile emf;
    emf.LoadFromStream(emfFile);
    ASSERT_TRUE(emf.IsEnhanced());
    TBitmap played;
    // Playing the metafile into a 2 by 2 bitmap must give the same two colours as the source.
    MetafileToBitmap(emf, played, 2, 2);
    ASSERT_EQ(played.Width(), 2);
    EXPECT_EQ(played.Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(played.Pixel(1, 0), 0x0000FFu);
    EXPECT_TRUE(TRecordedMessages::Texts().empty());

    // That metafile as a document's picture: saved as EMF a copy, as WMF converted.
    TDoc emfDoc;
    // The EMF written above is loaded as a document picture, so the copy and the conversion start
    // from a real metafile.
    ASSERT_TRUE(OpenRtfBody(
        emfDoc, "a" + PictureGroup("emfblip", ReadBytes(File("converted.emf"))) + "\\par"));
    TDocObject& metafile = *SelectAllPictures(emfDoc).at(0);
    ASSERT_TRUE(SavePictureToFile(emfDoc, metafile, File("again.emf"), pftEnhancedMetafile));
    EXPECT_EQ(ReadBytes(File("again.emf")), metafile.Image->ReadFileBytes());
    ASSERT_TRUE(SavePictureToFile(emfDoc, metafile, File("again.wmf"), pftWindowsMetafile));
    TFileStream wmfFile(File("again.wmf"), TFileStream::TMode::Read);
    TMetafile wmf;
    wmf.LoadFromStream(wmfFile);
    EXPECT_FALSE(wmf.IsEnhanced());
}

TEST_F(SavePicturesTest, AFileThatCannotBeWrittenIsReported)
{
    TDoc doc;
    ASSERT_TRUE(OpenRtfBody(doc, "a" + PictureGroup("pngblip", PngBytes()) + "\\par"));
    TDocObject& png = *SelectAllPictures(doc).at(0);

    // The folder "missing" is never created, so the write fails and exactly one error message
    // naming the file is recorded.
    EXPECT_FALSE(SavePictureToFile(doc, png, File("missing/x.png"), pftPng));
    ASSERT_EQ(TRecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(TRecordedMessages::Texts()[0],
              "Error writing file \"" + File("missing/x.png") + "\".");
}

// The index is preset to 41 so the test can show that a name without digits ignores it. The second
// picture becomes holiday002.png, three digits counting from 2, and the index ends at 3. A single
// picture saved under a name without digits puts the template back to the default.
TEST_F(SavePicturesTest, ANameWithoutDigitsStartsANewNumberingOrResetsTheTemplate)
{
    const std::string png = PictureGroup("pngblip", PngBytes());
    fs::create_directories(File("trip"));
    dialogs.ChosenType = pftPng;
    GetOptions().Internal.SavePictureIndex = 41;

    // Several pictures: the others follow the chosen name, counting from 2.
    TDoc several;
    ASSERT_TRUE(OpenRtfBody(several, "a" + png + "b" + png + "\\par"));
    ASSERT_EQ(SelectAllPictures(several).size(), 2u);
    dialogs.PictureAnswers = { File("trip/holiday.png") };
    several.SavePictures();
    EXPECT_TRUE(fs::exists(File("trip/holiday.png")));
    EXPECT_TRUE(fs::exists(File("trip/holiday002.png")));
    EXPECT_EQ(GetOptions().Internal.SavePictureIndex, 3);

    // One picture: the template goes back to the default, in the last file's folder.
    TDoc one;
    ASSERT_TRUE(OpenRtfBody(one, "a" + png + "\\par"));
    ASSERT_EQ(SelectAllPictures(one).size(), 1u);
    dialogs.PictureAnswers = { File("trip/beach.png") };
    one.SavePictures();
    EXPECT_EQ(GetOptions().Internal.SavePictureTemplate, "Picture%s.%s");
    // With no answer the third dialog is cancelled, but its proposal shows the state left behind:
    // the folder of the last file and Picture004.png.
    dialogs.PictureAnswers = {};
    one.SavePictures();
    ASSERT_EQ(dialogs.PictureShown.size(), 3u);
    EXPECT_EQ(dialogs.PictureShown[2].Folder, File("trip") + "/");
    EXPECT_EQ(dialogs.PictureShown[2].Proposed, "Picture004.png");
}

TEST_F(SavePicturesTest, AConvertedPictureIsUnloadedAgainOverTheMemoryBudget)
{
    TDoc doc;
    ASSERT_TRUE(OpenRtfBody(doc, "a" + PictureGroup("pngblip", PngBytes()) + "\\par"));
    TDocObject& png = *SelectAllPictures(doc).at(0);
    TDocDispatcher& dispatcher = GetDocDispatcher();
    const int64_t savedLimit = dispatcher.PictureMemoryLimit;
    // A limit of zero puts any loaded picture over the budget, so converting to BMP must leave the
    // image unloaded.
    dispatcher.PictureMemoryLimit = 0;

    ASSERT_TRUE(SavePictureToFile(doc, png, File("x.bmp"), pftBitmap));
    EXPECT_TRUE(png.Image->Unloaded());
    dispatcher.PictureMemoryLimit = savedLimit;
}

} // namespace
