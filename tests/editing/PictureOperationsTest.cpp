/*
 * Tests picture operations of the document: fitting a picture into the room the page leaves,
 * inserting a picture file, changing object formats, and reducing the colours of pictures, each
 * with its undo. PlacePicture writes a bitmap as a new PNG, loads it as a document picture, puts
 * it between "a" and "b" of the first paragraph and selects it, so requests run by Perform act on
 * that picture. The tests check recorded steps through History, LastStep and undo names, and the
 * progress text and maximum through mainForm.
 */
#include "EditingTestSupport.h"
#include "documents/DocDispatcher.h"
#include "editing/OperationRequests.h"
#include "imaging/PngImage.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/DocumentFormat.h"
#include "model/Pictures.h"
#include "model/Section.h"
#include "model/UndoNames.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

class PictureOperationsTest : public EditingTest
{
protected:
    // A picture of the document from a PNG of the bitmap, standing between "a" and "b"
    // of the first paragraph, selected.
    TDocPicture& PlacePicture(const TBitmap& bitmap)
    {
        // The counter gives each call a fresh file name, so a test can place several pictures
        // without overwriting a file already loaded.
        const std::string path = dir.File("picture" + std::to_string(++m_files) + ".png");
        WriteTestPng(path, bitmap);
        TDocPicture* picture = doc.LoadPictureFile(path, pfUnknown, plQuiet);
        EXPECT_NE(picture, nullptr);
        TParagraphBuilder(*doc.Par(0)).Text("a").Tag(tkPicture, picture->Id).Text("b").End();
        Settle();
        // Offsets 1 to 2 cover just the picture tag, so requests that act on selected pictures
        // find this one.
        Select(0, 1, 0, 2);
        return *picture;
    }

    static TBitmap Photo()
    {
        // Red grows with x by 8 and green with y by 10 over 32 by 24 pixels, so the photo holds
        // far more than two colours.
        return MakeTestBitmap(32, 24, [](int32_t x, int32_t y) {
            return static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 10) << 8 | 0x40;
        });
    }

    TempDir dir;

private:
    int32_t m_files { 0 };
};

// The scale is the room divided by the size, in percent, for whichever side is tighter, and is
// capped at 100. For example, 5760 wide into 2880 gives 50; 1440 into 2880 would give 200 and
// stays 100. A picture with no size keeps 100.
TEST_F(PictureOperationsTest, PictureNeverGrowsWhenFittedIntoARoom)
{
    const struct
    {
        int32_t Width, Height, RoomWidth, RoomHeight, Scale;
    } cases[] = {
        { 5760, 1440, 2880, 14400, 50 }, // 4 inches into 2
        { 1440, 5760, 14400, 2880, 50 }, // the height decides
        { 1440, 1440, 2880, 2880, 100 }, // smaller: kept
        { 0, 0, 2880, 2880, 100 },       // no size at all
    };
    for (const auto& c : cases) {
        TDocObject picture(&doc);
        picture.Format.Width = c.Width;
        picture.Format.Height = c.Height;
        // Both scales are expected to be the same value, so the picture keeps its proportions.
        FitPictureToRoom(doc, picture, c.RoomWidth, c.RoomHeight);
        EXPECT_EQ(picture.Format.HorzScale, c.Scale) << c.Width << "x" << c.Height;
        EXPECT_EQ(picture.Format.VertScale, c.Scale);
    }
}

// The room at the caret is the page width and height minus the left and right, and the top and
// bottom margins.
TEST_F(PictureOperationsTest, RoomAtCaretIsThePageLessItsMargins)
{
    Paragraphs({ "text" });
    const TPageParams page = doc.GetPageParams();
    int32_t width = 0;
    int32_t height = 0;
    doc.GetRoomAtCaret(width, height);
    EXPECT_EQ(width, page[TPageParams::ppWidth] - page[TPageParams::ppLeftMargin] -
                         page[TPageParams::ppRightMargin]);
    EXPECT_EQ(height, page[TPageParams::ppHeight] - page[TPageParams::ppTopMargin] -
                          page[TPageParams::ppBottomMargin]);
}

// A 20 by 10 PNG inserted at the caret is recorded under the undo name of a paste, and its format
// width is expected to be 300. After undo and redo, the same object stands at the same position
// again. A file that does not exist leaves the streams unchanged.
TEST_F(PictureOperationsTest, PictureFileIsInsertedAtTheCaretAsAPaste)
{
    Paragraphs({ "ab" });
    PlaceCaret(0, 1);
    const std::string path = dir.File("red.png");
    WriteTestPng(path, MakeTestBitmap(20, 10, [](int32_t, int32_t) { return 0xFF0000u; }));
    doc.InsertPictureFile(path, DetectFormat);
    EXPECT_EQ(Text(), "a\nb");
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unPaste);
    TTextPosition at = At(0, 1);
    TDocObject* picture = doc.GetObjectAt(at);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Format.Width, 300);

    doc.Undo(true);
    EXPECT_EQ(Text(), "ab");
    doc.Redo();
    EXPECT_EQ(doc.GetObjectAt(at), picture);

    // A file that is no picture inserts nothing.
    const std::string before = Streams();
    doc.InsertPictureFile(dir.File("missing.png"), DetectFormat);
    EXPECT_EQ(Streams(), before);
}

TEST_F(PictureOperationsTest, FormatOfSelectedPictureIsChangedAndUndone)
{
    TDocPicture& picture = PlacePicture(Photo());
    const TDocObjFormatParams original = picture.Format;
    TDocObjFormatParams changed = original;
    changed.HorzScale = 40;
    // Turning off the aspect lock lets the horizontal scale of 40 differ from the vertical one.
    changed.SetProp(spLockAspectRatio, 0);
    std::vector<TDocObjFormatParams> formats { changed };
    doc.Perform(TFormatObjectsRequest { .Formats = formats });
    EXPECT_EQ(picture.Format, changed);
    ASSERT_NE(doc.LastStep(), nullptr);
    EXPECT_EQ(doc.LastStep()->UndoName, unFormatPicture);
    // Formatting keeps the selection where it was, starting at the picture's offset 1.
    EXPECT_EQ(doc.Selection->Item(0).Start.Offset, 1); // the selection stays

    doc.Undo(true);
    EXPECT_EQ(picture.Format, original);
    doc.Redo();
    EXPECT_EQ(picture.Format, changed);

    // The same format again changes nothing and records no step.
    const size_t steps = doc.History.size();
    doc.Perform(TFormatObjectsRequest { .Formats = formats });
    EXPECT_EQ(doc.History.size(), steps);
}

// A horizontal rule object is formatted with a fill colour of 0xFF0000, and its image's first
// pixel then reads 0x0000FF, so the two values are laid out differently. Undo brings back the
// white pixel.
TEST_F(PictureOperationsTest, RuleTakesItsNewColourAsPictureAndBackOnUndo)
{
    auto object = std::make_unique<TDocObject>(&doc);
    object->Format.SetProp(spHorizRule, 1);
    TDocObject& rule = *doc.AddObject(std::move(object));
    rule.MakeHorizontalRuleImage();
    TParagraphBuilder(*doc.Par(0)).Tag(tkPicture, rule.Id).End();
    Settle();
    Select(0, 0, 0, 1);
    TDocObjFormatParams blue = rule.Format;
    blue.SetProp(spFillColor, 0xFF0000);
    std::vector<TDocObjFormatParams> formats { blue };
    std::vector<TDocObject*> objects { &rule };
    doc.Perform(TFormatObjectsRequest { .Formats = formats, .Objects = &objects });
    const auto colour = [&] {
        // The image is marked as loaded before the pixel is read; when it has no PNG, 0xDEAD is
        // returned so the comparison fails.
        rule.Image->SetUnloaded(false);
        return rule.Image->Png ? rule.Image->Png->Pixel(0, 0) : 0xDEADu;
    };
    EXPECT_EQ(colour(), 0x0000FFu);
    doc.Undo(true);
    EXPECT_EQ(colour(), 0xFFFFFFu);
}

// A colour depth of 0 turns a many-coloured photo into a two-colour PNG held in a new image
// object. The progress maximum is expected to be 24, Photo()'s height. Undo puts the original
// image object back and redo puts the new one back.
TEST_F(PictureOperationsTest, ColourPictureIsReducedToTwoColoursAndUndone)
{
    TDocPicture& picture = PlacePicture(Photo());
    TDocObjectImage* original = picture.Image.get();
    ASSERT_GT(original->CountColors(), 2);
    uint8_t depth = 0;
    doc.Perform(TProcessImagesRequest { .ColorDepth = depth });

    ASSERT_NE(picture.Image.get(), original);
    EXPECT_EQ(picture.Image->Kind, pkPng);
    EXPECT_EQ(picture.Image->ColorCount, 2);
    EXPECT_EQ(mainForm.ProgressText, "Processing image ...");
    EXPECT_EQ(mainForm.ProgressMaximum, 24);
    // What the new file holds, read afresh.
    picture.Image->SetUnloaded(true);
    picture.Image->ColorCount = 0;
    EXPECT_LE(picture.Image->CountColors(), 2);
    ASSERT_TRUE(picture.Image->Png);
    EXPECT_EQ(picture.Image->Png->PixelFormat(), TPixelFormat::pf1bit);
    EXPECT_EQ(doc.LastStep()->UndoName, unFormatPicture);

    doc.Undo(true);
    EXPECT_EQ(picture.Image.get(), original);
    EXPECT_GT(picture.Image->CountColors(), 2);
    doc.Redo();
    EXPECT_NE(picture.Image.get(), original);
}

// A black and white checkerboard already has only two colours, so depth 0 keeps the same image
// object and records no step.
TEST_F(PictureOperationsTest, PictureWithinTheColourDepthIsLeftAlone)
{
    TDocPicture& picture = PlacePicture(MakeTestBitmap(
        16, 16, [](int32_t x, int32_t y) { return (x + y) % 2 ? 0xFFFFFFu : 0x000000u; }));
    TDocObjectImage* original = picture.Image.get();
    const size_t steps = doc.History.size();
    uint8_t depth = 0;
    doc.Perform(TProcessImagesRequest { .ColorDepth = depth });
    EXPECT_EQ(picture.Image.get(), original);
    EXPECT_EQ(doc.History.size(), steps);
}

// Two pictures loaded from the same file and both selected are each processed: the progress text
// counts them as "2 of 2", and depth 7 leaves each image with a colour count of 256.
TEST_F(PictureOperationsTest, SeveralPicturesAreCountedInTheProgressText)
{
    const std::string path = dir.File("photo.png");
    WriteTestPng(path, Photo());
    TDocPicture* first = doc.LoadPictureFile(path, pfPng, plQuiet);
    TDocPicture* second = doc.LoadPictureFile(path, pfPng, plQuiet);
    ASSERT_TRUE(first && second);
    TParagraphBuilder(*doc.Par(0))
        .Tag(tkPicture, first->Id)
        .Text("x")
        .Tag(tkPicture, second->Id)
        .End();
    Settle();
    Select(0, 0, 0, 3);
    uint8_t depth = 7;
    doc.Perform(TProcessImagesRequest { .ColorDepth = depth });
    EXPECT_EQ(mainForm.ProgressText, "Processing image 2 of 2 ...");
    EXPECT_EQ(first->Image->ColorCount, 256);
    EXPECT_EQ(second->Image->ColorCount, 256);
}

} // namespace
