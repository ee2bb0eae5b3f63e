/*
 * Tests DrawListPreview, which draws a list's levels as labels followed by bars into a box and
 * reports the width and height it needed, whether anything was cut and how far it scrolled,
 * together with the helpers that choose level formats and fit picture bullets. The fixture opens
 * an RTF document holding a nine-level outline list and a single-level list, picks the two apart
 * by SingleLevel, paints into a service bitmap on white, and reads the result back by exact
 * colour. Silver bars mark the other levels and black bars the current level; a red picture bullet
 * shows where and how large a picture was drawn.
 */
#include "layout/ListPreview.h"

#include "foundation/Stream.h"
#include "imaging/PngImage.h"
#include "model/AutoList.h"
#include "model/Doc.h"
#include "model/DocObject.h"
#include "model/DocObjectImage.h"
#include "model/ListFormatDialog.h"
#include "model/OpenDocument.h"
#include "model/Pictures.h"
#include "platform/DeviceContext.h"
#include "platform/ServiceBitmap.h"
#include "support/ScopedPagePalette.h"
#include "support/TempDir.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t TextBlack = 0x000000;
constexpr uint32_t BarSilver = 0xC0C0C0;
constexpr uint32_t BarBlack = 0x000000;
constexpr uint32_t PictureRed = 0xFF0000;
// A run of 20 same-coloured pixels counts as a bar, longer than any character's stroke.
constexpr int32_t MinBarLength = 20;

// A nine-level numbered list "1.", "a.", "i.", ... each level 360 twips further in, and a
// paragraph on level 1 in 14 points bold.
constexpr const char* OutlineRtf =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}{\stylesheet{\s0 Normal;}{\s1\b\fs40 Heading 1;}})"
    R"({\*\listtable{\list\listtemplateid1)"
    R"({\listlevel\levelnfc0\levelfollow0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fs24\fi-360\li360})"
    R"({\listlevel\levelnfc4\levelfollow0\levelstartat1{\leveltext\'02\'01.;}{\levelnumbers\'01;}\fs24\fi-360\li720})"
    R"({\listlevel\levelnfc2\levelfollow0\levelstartat1{\leveltext\'02\'02.;}{\levelnumbers\'01;}\fs24\fi-360\li1080})"
    R"({\listlevel\levelnfc0\levelfollow0\levelstartat1{\leveltext\'02\'03.;}{\levelnumbers\'01;}\fs24\fi-360\li1440})"
    R"({\listlevel\levelnfc4\levelfollow0\levelstartat1{\leveltext\'02\'04.;}{\levelnumbers\'01;}\fs24\fi-360\li1800})"
    R"({\listlevel\levelnfc2\levelfollow0\levelstartat1{\leveltext\'02\'05.;}{\levelnumbers\'01;}\fs24\fi-360\li2160})"
    R"({\listlevel\levelnfc0\levelfollow0\levelstartat1{\leveltext\'02\'06.;}{\levelnumbers\'01;}\fs24\fi-360\li2520})"
    R"({\listlevel\levelnfc4\levelfollow0\levelstartat1{\leveltext\'02\'07.;}{\levelnumbers\'01;}\fs24\fi-360\li2880})"
    R"({\listlevel\levelnfc2\levelfollow0\levelstartat1{\leveltext\'02\'08.;}{\levelnumbers\'01;}\fs24\fi-360\li3240})"
    R"(\listid1})"
    R"({\list\listtemplateid2\listsimple1{\listlevel\levelnfc23\levelfollow0\levelstartat1{\leveltext\'01H;}{\levelnumbers;}\f0\fi-360\li720}\listid2}})"
    R"({\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}})"
    R"(\pard\ls1\ilvl1\b\fs28 second level\par\pard\plain plain\par})";

class ListPreviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenDocumentFromMemory(
            m_doc, { reinterpret_cast<const uint8_t*>(OutlineRtf), std::strlen(OutlineRtf) }));
        // Ids run from 1 to LastId; Find returns null for an id with no list.
        for (int32_t id = 1; id <= m_doc.ListTable.LastId(); ++id) {
            if (TAutoList* list = m_doc.ListTable.Find(id))
                (list->SingleLevel ? m_bullets : m_outline) = list;
        }
        ASSERT_NE(m_outline, nullptr);
        ASSERT_NE(m_bullets, nullptr);
    }

    // Reallocates the bitmap on every call, so earlier pixels are gone, and flushes the context
    // before the pixels are read.
    TListPreviewMetrics Paint(TPreviewedList list, int32_t width, int32_t height,
                              int32_t currentLevel = ListPreviewNoLevel,
                              int32_t levelCount = ListPreviewAllLevels, int32_t flags = 0)
    {
        m_bitmap.Allocate(width, height);
        TDeviceContext dc(m_bitmap, m_doc.BaseResolution);
        TListPreviewMetrics metrics;
        DrawListPreview(list, currentLevel, m_doc, dc, { 0, 0, width, height }, levelCount, flags,
                        m_options, &metrics, White);
        dc.Flush();
        return metrics;
    }

    uint32_t At(int32_t x, int32_t y) const { return m_bitmap.Pixel(x, y) & 0xFFFFFF; }

    // Where a bar of the colour starts in the row (a run of pixels longer than any
    // character's stroke), -1 for none.
    int32_t BarStart(int32_t y, uint32_t color) const
    {
        int32_t run = 0;
        for (int32_t x = 0; x < m_bitmap.Width(); ++x) {
            // The run resets on any other colour; matching pixels 5 to 24 make the run reach 20 at
            // x = 24, which returns 5.
            run = At(x, y) == color ? run + 1 : 0;
            if (run == MinBarLength)
                return x - MinBarLength + 1;
        }
        return -1;
    }

    // The first row from the top that holds a bar of the colour, -1 for none.
    int32_t FirstBarRow(uint32_t color) const
    {
        for (int32_t y = 0; y < m_bitmap.Height(); ++y)
            if (BarStart(y, color) >= 0)
                return y;
        return -1;
    }

    // The box of the pixels of the colour.
    TPixelRect ColorBox(uint32_t color) const
    {
        // The box starts inverted, left at the width and right at 0, so with no matching pixel it
        // stays empty.
        TPixelRect box { m_bitmap.Width(), m_bitmap.Height(), 0, 0 };
        for (int32_t y = 0; y < m_bitmap.Height(); ++y)
            for (int32_t x = 0; x < m_bitmap.Width(); ++x)
                if (At(x, y) == color)
                    box = { std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                            std::max(box.Bottom, y + 1) };
        return box;
    }

    // The box of the pixels that are not the background.
    TPixelRect Inked() const
    {
        TPixelRect box { m_bitmap.Width(), m_bitmap.Height(), 0, 0 };
        for (int32_t y = 0; y < m_bitmap.Height(); ++y)
            for (int32_t x = 0; x < m_bitmap.Width(); ++x)
                if (At(x, y) != static_cast<uint32_t>(White))
                    box = { std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                            std::max(box.Bottom, y + 1) };
        return box;
    }

    // Auto text is painted black while the fixture exists.
    TScopedPagePalette m_palette { { psAutoText, TextBlack } };
    TDoc m_doc { TDocVisibility::Hidden };
    TAutoList* m_outline { nullptr };
    TAutoList* m_bullets { nullptr };
    TGenerateListPreviewOptions m_options;
    TServiceBitmap m_bitmap;
};

TEST_F(ListPreviewTest, NoListAndMixedListsAreNamed)
{
    // A null list draws "(No list)"; the outline list with the flag set draws the mixed-lists
    // text.
    const TListPreviewMetrics none = Paint({ nullptr, false }, 120, 60);
    const int32_t noListWidth = Inked().Width();
    Paint({ m_outline, true }, 120, 60);
    const int32_t mixedWidth = Inked().Width();
    // "(No list)" is the wider text; both are centred and nothing is cut off.
    EXPECT_GT(noListWidth, mixedWidth);
    EXPECT_GT(mixedWidth, 0);
    EXPECT_FALSE(none.Truncated);
    // When the text fits, the needed width is just the box width.
    EXPECT_EQ(none.NeededWidth, 120);
}

TEST_F(ListPreviewTest, OutlineInASmallBoxShowsTheLevelsAroundTheCurrentOne)
{
    // 12-point labels make a line of about 18 pixels: (170 - 14) / 36 = 4 levels fit, so
    // with level 7 current the rows are levels 5 to 8.
    const TListPreviewMetrics metrics = Paint({ m_outline, false }, 200, 170, 6);
    EXPECT_TRUE(metrics.Truncated);
    ASSERT_GT(metrics.ScrollOffset, 0);
    // The scroll offset covers four rows, one per level scrolled past, each 2 * half pixels high.
    const int32_t half = metrics.ScrollOffset / (2 * 4);
    EXPECT_EQ(metrics.ScrollOffset, 2 * half * 4);
    // Nine rows plus 14 pixels; with half = 18 that is 9 * 36 + 14 = 338.
    EXPECT_EQ(metrics.NeededHeight, 9 * 2 * half + 14);
    // The current level's bars are black: the third row shown.
    const int32_t blackBar = FirstBarRow(BarBlack);
    // Two rows down, plus 7, plus (half - 3) / 2; with half = 18 that is 72 + 7 + 7 = 86.
    EXPECT_EQ(blackBar, 2 * half * 2 + 7 + (half - 3) / 2);

    // Without a current level the first levels are shown.
    EXPECT_EQ(Paint({ m_outline, false }, 200, 170).ScrollOffset, 0);
    EXPECT_EQ(FirstBarRow(BarBlack), -1);
    // Room for all nine: nothing is cut off.
    EXPECT_FALSE(Paint({ m_outline, false }, 400, 500, 6).Truncated);
}

TEST_F(ListPreviewTest, SingleLevelListRepeatsItsLevelWithAllStyleNamesOnTheFirstRow)
{
    // Each sample style is paired with a level number.
    m_options.SampleStyles = { { "Normal", 0 }, { "Heading 1", 4 } };
    const TListPreviewMetrics metrics = Paint({ m_bullets, false }, 300, 120);
    EXPECT_FALSE(metrics.Truncated);
    const int32_t firstBar = FirstBarRow(BarSilver);
    ASSERT_GE(firstBar, 0);
    // Both names stand on the first row's bar, none on the others: its bar starts later.
    const int32_t namedStart = BarStart(firstBar, BarSilver);
    m_options.SampleStyles.clear();
    Paint({ m_bullets, false }, 300, 120);
    // With the names the first row's bar starts more than 40 pixels later.
    EXPECT_GT(namedStart, BarStart(firstBar, BarSilver) + 40);
}

TEST_F(ListPreviewTest, LabelsAreDrawnAtMostEighteenPoints)
{
    TListLevel& level = m_bullets->Levels[0];
    // 144 half-points and 36 half-points draw the same ink, so labels stop growing at 18 points;
    // 24 half-points draw smaller.
    level.CharFormat[TCharAttr::Size] = 144;
    Paint({ m_bullets, false }, 200, 200, 0, 1, lpfBulletBox);
    const TPixelRect huge = Inked();
    level.CharFormat[TCharAttr::Size] = 36;
    Paint({ m_bullets, false }, 200, 200, 0, 1, lpfBulletBox);
    EXPECT_EQ(Inked(), huge);
    level.CharFormat[TCharAttr::Size] = 24;
    Paint({ m_bullets, false }, 200, 200, 0, 1, lpfBulletBox);
    EXPECT_LT(Inked().Height(), huge.Height());
}

TEST_F(ListPreviewTest, BulletGalleryShowsOneRow)
{
    // One level asked for: the label's line and its continuation, nothing below.
    Paint({ m_bullets, false }, 70, 50, ListPreviewNoLevel, 1);
    int32_t barRows = 0;
    // Counts bar starts: rows with a bar whose previous row has none; exactly two, the label's
    // line and its continuation.
    for (int32_t y = 1; y < 50; ++y)
        barRows += BarStart(y, BarSilver) >= 0 && BarStart(y - 1, BarSilver) < 0 ? 1 : 0;
    EXPECT_EQ(barRows, 2);
}

TEST_F(ListPreviewTest, FollowNothingStartsTheBarSevenPixelsCloser)
{
    Paint({ m_bullets, false }, 150, 50, 0, 1);
    const int32_t row = FirstBarRow(BarSilver);
    const int32_t afterTab = BarStart(row, BarSilver);
    m_bullets->Levels[0].Follow = lfNothing;
    Paint({ m_bullets, false }, 150, 50, 0, 1);
    // With nothing after the label, the bar moves exactly 7 pixels to the left.
    EXPECT_EQ(BarStart(row, BarSilver), afterTab - 7);
}

TEST_F(ListPreviewTest, LevelFormatsComeFromTheListsParagraphsAndStyles)
{
    m_options.PreviewList = m_outline;
    // The level is taken from the list's paragraph on it: 14 points bold is 28 half-points.
    const TCharFormat second = GetLevelSampleFormat(m_doc, *m_outline, 1, m_options);
    EXPECT_EQ(second[TCharAttr::Size], 28);
    EXPECT_EQ(second[TCharAttr::Bold], 1);
    // A level without paragraphs keeps the default format.
    EXPECT_EQ(GetLevelSampleFormat(m_doc, *m_outline, 4, m_options), DefaultCharFormat());
    // A style associated with a level speaks for it.
    m_options.SampleStyles = { { "Heading 1", 4 } };
    // The style's size, 40 half-points, replaces the default.
    EXPECT_EQ(GetLevelSampleFormat(m_doc, *m_outline, 4, m_options)[TCharAttr::Size], 40);
}

TEST_F(ListPreviewTest, BulletsStayPlainAndUnsetSizesTakeTheDefault)
{
    // A sample with only bold and italic set: a bullet level drops both, a numbered level keeps
    // bold.
    TCharFormat sample = UnsetCharFormat();
    sample[TCharAttr::Bold] = 1;
    sample[TCharAttr::Italic] = 1;
    const TCharFormat bullet = GetLevelDisplayFormat(*m_bullets, 0, sample);
    const TCharFormat number = GetLevelDisplayFormat(*m_outline, 0, sample);
    EXPECT_EQ(bullet[TCharAttr::Bold], 0);
    EXPECT_EQ(bullet[TCharAttr::Italic], 0);
    EXPECT_EQ(number[TCharAttr::Bold], 1);
    // Neither the bullet level nor the sample sets a size: the default's, never the
    // unset marker.
    EXPECT_EQ(bullet[TCharAttr::Size], DefaultCharFormat()[TCharAttr::Size]);
    EXPECT_NE(bullet[TCharAttr::Font], NotSet);
}

TEST_F(ListPreviewTest, PictureBulletsFitTheLineAndTheBox)
{
    struct TCase
    {
        int32_t Width;  // twips
        int32_t Height; // twips
        int32_t HalfPoints;
        bool BulletBox;
        std::optional<TPictureBulletSize> Fitted;
    };
    // 800 x 400 pixels are 12000 x 6000 twips; 12 points give a 16-pixel font.
    const TCase cases[] = {
        { 12000, 6000, 24, false, TPictureBulletSize { 26, 13 } },
        { 12000, 6000, 144, false, TPictureBulletSize { 60, 30 } },
        { 12000, 6000, 144, true, TPictureBulletSize { 36, 18 } },
        { 15, 6000, 24, false, TPictureBulletSize { 2, 13 } },
        { 12000, 0, 24, false, std::nullopt },
        { 0, 6000, 24, false, std::nullopt },
    };
    for (const TCase& test : cases) {
        TDocObject picture(&m_doc);
        picture.Format.Width = test.Width;
        picture.Format.Height = test.Height;
        const auto fitted =
            FitPictureBullet(m_doc, picture, test.HalfPoints, test.BulletBox, { 0, 0, 40, 40 });
        SCOPED_TRACE(std::to_string(test.Width) + "x" + std::to_string(test.Height));
        ASSERT_EQ(fitted.has_value(), test.Fitted.has_value());
        if (fitted) {
            EXPECT_EQ(fitted->Width, test.Fitted->Width);
            EXPECT_EQ(fitted->Height, test.Fitted->Height);
        }
    }
}

TEST_F(ListPreviewTest, PictureBulletIsDrawnAtItsFittedSizeAndUnloadedAgain)
{
    // Writes an all-red 800 by 400 PNG to a temporary folder and loads it as a picture.
    TempDir folder;
    TPNGImage red;
    ASSERT_TRUE(red.SetSize(800, 400, TPixelFormat::pf24bit));
    for (int32_t y = 0; y < 400; ++y)
        for (int32_t x = 0; x < 800; ++x)
            red.SetPixel(x, y, 0xFF0000);
    const std::string path = folder.File("red.png");
    {
        TFileStream file(path, TFileStream::TMode::Create);
        red.SaveToStream(file);
    }
    TDocPicture* picture = m_doc.LoadPictureFile(path, pfUnknown, plQuiet);
    ASSERT_NE(picture, nullptr);
    // The image starts unloaded; painting must leave it unloaded again afterwards.
    picture->Image->SetUnloaded(true);
    TListLevel& level = m_bullets->Levels[0];
    level.PictureBullet = picture;
    level.CharFormat[TCharAttr::Size] = 144;
    Paint({ m_bullets, false }, 200, 120, 0, 1);
    const TPixelRect drawn = ColorBox(PictureRed);
    // The drawn size matches FitPictureBullet's 60 by 30 at 144 half-points.
    EXPECT_EQ(drawn.Width(), 60);
    EXPECT_EQ(drawn.Height(), 30);
    EXPECT_TRUE(picture->Image->Unloaded());

    // A picture without height draws nothing in its place; the bar starts at the label.
    picture->Format.Height = 0;
    Paint({ m_bullets, false }, 200, 120, 0, 1);
    EXPECT_TRUE(ColorBox(PictureRed).IsEmpty());
}

TEST_F(ListPreviewTest, DegenerateBoxesNeitherCrashNorLie)
{
    // An empty box, a single pixel, and boxes three pixels high or wide.
    const TPixelRect boxes[] = {
        { 0, 0, 0, 0 }, { 0, 0, 1, 1 }, { 0, 0, 300, 3 }, { 0, 0, 3, 300 }
    };
    for (const TPixelRect& box : boxes) {
        const TListPreviewMetrics metrics =
            Paint({ m_outline, false }, box.Width(), box.Height(), 3);
        // The reported needs are never smaller than the box, and every non-empty box here is too
        // small.
        EXPECT_GE(metrics.NeededWidth, box.Width());
        EXPECT_GE(metrics.NeededHeight, box.Height());
        if (!box.IsEmpty()) {
            EXPECT_TRUE(metrics.Truncated);
        }
    }
}

TEST_F(ListPreviewTest, DefaultMarkTakesTheKindsColour)
{
    Paint({ m_outline, false }, 120, 200, ListPreviewNoLevel, ListPreviewAllLevels, lpfDefaultMark);
    // Outline lists are marked in blue, top right.
    bool blue = false;
    // Searches the top-right 20 by 16 pixels for the mark.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 100; x < 120; ++x)
            blue = blue || At(x, y) == 0x0000FF;
    EXPECT_TRUE(blue);
}

} // namespace
