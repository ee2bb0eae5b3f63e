/*
 * Exercises the file-open preview panel and its two enlarged-preview windows as live Qt widgets. A
 * fixture builds a shown panel bound to its own mode byte and writes documents and pictures into a
 * temporary directory. Each test checks the panel through its query methods: validity, load count,
 * frame caption, shown picture size and scroll position. Free functions that fit and centre
 * pictures are checked against tables of sizes. Grabs of each mode are saved as images for
 * inspection, and messages are recorded so a test can require that none was shown.
 */
#include "dialogs/FilePreviewPanel.h"

#include "controls/ScrollBar95.h"
#include "dialogs/DocPreviewForm.h"
#include "dialogs/ImagePreviewForm.h"
#include "documents/PreviewFixture.h"
#include "model/Doc.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

void WriteFile(const std::string& path, const std::string& text)
{
    // Binary, truncating mode replaces an existing file whole, so rewriting with other text
    // changes the file's size, which the reload test depends on.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string SimpleRtf(const std::string& text)
{
    // A minimal RTF document with one font table entry; longer text gives a longer file.
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + text + "\\par}";
}

// Grabs of the panel go here, to be looked at.
void SaveGrab(QWidget& widget, const std::string& name)
{
    // grab renders the widget into a pixmap; the save result is not checked, so a failed write
    // does not fail a test.
    widget.grab().save(QString::fromStdString("/tmp/pelorind-preview-" + name + ".png"));
}

// A shown panel of the open dialog's size with a mode option of its own.
class FilePreviewPanelTest : public ::testing::Test
{
protected:
    FilePreviewPanelTest()
    {
        // Mode is declared before Panel, so it is already initialised when its address is handed
        // over; processEvents lets the show and resize settle before a test queries layout.
        Panel.SetModeOption(&Mode);
        Panel.resize(220, 300);
        Panel.show();
        QApplication::processEvents();
    }

    std::string File(const std::string& name) const { return m_dir.File(name); }
    // The fixture is written only once per test, so later calls return the same unchanged file and
    // do not count as a rewrite; its text refers to a picture path in the same directory.
    std::string Fixture()
    {
        const std::string path = File("report.rtf");
        if (!fs::exists(path))
            WriteFile(path, PreviewFixtureRtf(File("scratch.png")));
        return path;
    }
    std::string Picture(int width, int height)
    {
        // The name carries the size, so pictures of different sizes never overwrite one another.
        const std::string path =
            File("p" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        image.save(QString::fromStdString(path));
        return path;
    }

    // The panel writes the chosen mode back into this byte on ChangeMode, as the mode test checks.
    uint8_t Mode { TFilePreviewPanel::pmReadable };
    TFilePreviewPanel Panel;
    TempDir m_dir;
    // Messages are recorded for the test's length; tests read the shared list through the static
    // Texts.
    TRecordedMessages m_messages;
};

} // namespace

TEST(PictureFitting, ReducesByTheLargerRatioToAtLeastTwoPixels)
{
    struct TCase
    {
        QSize Picture;
        QSize Box;
        QSize Expected;
    };
    // Each case is reduced by the larger of the two ratios: 4000x3000 in 200x150 is 20 both ways,
    // giving 200x150; 1x1000 divides by about 6.7 on height, so its width would be under one pixel
    // and is raised to 2; 400x150 only divides by 2 on width, giving 200x75.
    const TCase cases[] = {
        { { 4000, 3000 }, { 200, 150 }, { 200, 150 } },
        { { 1, 1000 }, { 200, 150 }, { 2, 150 } },
        { { 1000, 1 }, { 200, 150 }, { 200, 2 } },
        { { 150, 100 }, { 200, 150 }, { 150, 100 } }, // fits: unchanged
        { { 400, 150 }, { 200, 150 }, { 200, 75 } },  // only too wide
    };
    // The streamed picture size names the failing case.
    for (const TCase& fit : cases)
        EXPECT_EQ(FitPictureSize(fit.Picture, fit.Box), fit.Expected)
            << fit.Picture.width() << "x" << fit.Picture.height();
}

TEST(PictureFitting, DrawPictureCenteredShowsNoneWithoutAPicture)
{
    QImage target(80, 40, QImage::Format_RGB32);
    QPainter painter(&target);
    DrawPictureCentered(painter, QImage(), target.rect(), Qt::white);
    painter.end();
    // Pixels darker than mid-grey are counted; any count above zero shows the placeholder text was
    // drawn over the white background.
    int dark = 0;
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            dark += qGray(target.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 0) << "the text \"(None)\" is drawn";

    // A tall picture is drawn 2 pixels wide, centred.
    QImage tall(1, 1000, QImage::Format_RGB32);
    tall.fill(Qt::black);
    QImage box(200, 150, QImage::Format_RGB32);
    QPainter boxPainter(&box);
    // The 1x1000 picture fits to 2x150, and centring in a 200-wide box puts its left edge at (200
    // - 2) / 2 = 99.
    DrawPictureCentered(boxPainter, tall, box.rect(), Qt::white);
    boxPainter.end();
    // Columns 99 and 100 are the picture, while 97 and 102 lie outside it and keep the white
    // background.
    EXPECT_EQ(qGray(box.pixel(99, 75)), 0);
    EXPECT_EQ(qGray(box.pixel(100, 75)), 0);
    EXPECT_EQ(qGray(box.pixel(97, 75)), 255);
    EXPECT_EQ(qGray(box.pixel(102, 75)), 255);
}

TEST_F(FilePreviewPanelTest, SameFileIsKeptRewrittenOrDeletedFileIsLoadedAgain)
{
    const std::string path = File("a.rtf");
    WriteFile(path, SimpleRtf("First"));
    Panel.ShowFile(path);
    ASSERT_TRUE(Panel.IsValid());
    // The first show loads once; a second show of the same unchanged name and size must not load
    // again.
    EXPECT_EQ(Panel.LoadCount(), 1);
    Panel.ShowFile(path);
    EXPECT_EQ(Panel.LoadCount(), 1) << "the same unchanged file is not loaded again";

    // Rewritten in place: same name, other size.
    WriteFile(path, SimpleRtf("Second, longer"));
    Panel.ShowFile(path);
    EXPECT_EQ(Panel.LoadCount(), 2);
    EXPECT_TRUE(Panel.IsValid());

    // A vanished file clears the preview: no valid document, the "(None)" caption and no Preview
    // button.
    fs::remove(path);
    Panel.ShowFile(path);
    EXPECT_FALSE(Panel.IsValid());
    EXPECT_EQ(Panel.FrameCaption(), "(None)");
    EXPECT_FALSE(Panel.PreviewButtonShown());

    // Forgetting the name loads a file afresh.
    WriteFile(path, SimpleRtf("Third"));
    Panel.ShowFile(path);
    const int32_t loads = Panel.LoadCount();
    // ForgetLastName drops the remembered name, so the same unchanged file is loaded again.
    Panel.ForgetLastName();
    Panel.ShowFile(path);
    EXPECT_EQ(Panel.LoadCount(), loads + 1);
    // None of these cases may raise a message box.
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(FilePreviewPanelTest, ModeChangeReloadsAndNoPreviewShowsNone)
{
    const std::string path = Fixture();
    Panel.ShowFile(path);
    ASSERT_TRUE(Panel.IsValid());
    const int32_t loads = Panel.LoadCount();

    // ChangeMode both writes the new value into the bound option and refreshes the panel.
    Panel.ChangeMode(TFilePreviewPanel::pmNone);
    EXPECT_EQ(Mode, TFilePreviewPanel::pmNone) << "the option follows the list";
    EXPECT_EQ(Panel.FrameCaption(), "(None)");
    Panel.ChangeMode(TFilePreviewPanel::pmReadable);
    // Going back from None to readable reloads the file.
    EXPECT_EQ(Panel.LoadCount(), loads + 1);
    EXPECT_TRUE(Panel.IsValid());
    EXPECT_TRUE(Panel.PreviewButtonShown());

    Panel.ChangeMode(TFilePreviewPanel::pmProperties);
    EXPECT_EQ(Panel.LoadCount(), loads + 2);
    EXPECT_FALSE(Panel.PreviewButtonShown()) << "no enlarged preview of the properties";

    // The template chooser points the panel at its own option: the same file is shown
    // again in that option's mode, not as the sheet made for the other one.
    uint8_t templateMode = TFilePreviewPanel::pmPageLayout;
    Panel.SetModeOption(&templateMode);
    Panel.ShowFile(path);
    // Rebinding the option pointer alone is enough to force a reload of the same name.
    EXPECT_EQ(Panel.LoadCount(), loads + 3);
    ASSERT_TRUE(Panel.PreviewDoc());
    EXPECT_EQ(Panel.PreviewDoc()->ViewMode, 0) << "pages, not the properties sheet";
    EXPECT_EQ(Mode, TFilePreviewPanel::pmProperties) << "the other option is left alone";
}

TEST_F(FilePreviewPanelTest, UnshowableNamesShowNone)
{
    // Not RTF content, a directory with an RTF name, a missing file, a wildcard pattern and an
    // empty name are all expected to show nothing.
    WriteFile(File("junk.rtf"), std::string("\0\x01\xff\xfe garbage", 12));
    fs::create_directory(File("folder.rtf"));
    const std::string names[] = { File("missing.rtf"), File("*.rtf"), File("junk.rtf"),
                                  File("folder.rtf"), "" };
    for (const std::string& name : names) {
        // A valid preview is loaded before each bad name, so each failure has to replace a shown
        // document rather than leave an empty panel empty.
        Panel.ShowFile(Fixture());
        ASSERT_TRUE(Panel.IsValid());
        Panel.ShowFile(name);
        EXPECT_FALSE(Panel.IsValid()) << name;
        EXPECT_EQ(Panel.FrameCaption(), "(None)") << name;
    }
    // Failures here are silent: no message is recorded.
    EXPECT_TRUE(TRecordedMessages::Texts().empty());
}

TEST_F(FilePreviewPanelTest, PictureModeIgnoresTheStoredModeAndFitsThePicture)
{
    // A stored mode of None would show nothing for documents, and picture mode must ignore it.
    Mode = TFilePreviewPanel::pmNone;
    Panel.SetPictureMode(true);
    // The sum is 220, the fixture's width; the picture must then fit within 200 by 300.
    Panel.resize(200 + 2 * 6 + 2 * 2 + 4, 300);
    const std::string big = Picture(4000, 3000);
    Panel.ShowFile(big);
    ASSERT_TRUE(Panel.IsValid());
    // The info text starts with the picture's own pixel size in parentheses.
    EXPECT_TRUE(Panel.InfoText().startsWith(" (4000x3000), ")) << Panel.InfoText().toStdString();
    const QSize shown = Panel.ShownPictureSize();
    EXPECT_TRUE(shown.width() <= 200 && shown.height() <= 300);
    // The 4:3 ratio survives the reduction, for example 200x150 gives 200 * 3 == 150 * 4.
    EXPECT_EQ(shown.width() * 3, shown.height() * 4) << "proportions kept";

    Panel.ShowFile(Picture(20, 10));
    EXPECT_EQ(Panel.ShownPictureSize(), QSize(20, 10)) << "a small picture is not enlarged";

    // A file that begins like a PNG but cannot be read as a picture must leave the panel empty.
    WriteFile(File("broken.png"), "\x89PNG\r\n\x1a\n broken");
    Panel.ShowFile(File("broken.png"));
    EXPECT_FALSE(Panel.IsValid());
    EXPECT_EQ(Panel.FrameCaption(), "(None)");
}

// The panel as a user sees it in each mode, saved for looking at; each must show the
// document, not an empty frame.
TEST_F(FilePreviewPanelTest, EveryModePaintsTheDocument)
{
    const std::string path = Fixture();
    const struct
    {
        uint8_t Mode;
        const char* Name;
    } modes[] = { { TFilePreviewPanel::pmReadable, "readable" },
                  { TFilePreviewPanel::pmPageLayout, "pagelayout" },
                  { TFilePreviewPanel::pmProperties, "properties" } };
    for (const auto& mode : modes) {
        // The mode is changed before the file is shown, so each pass paints a document loaded in
        // that mode.
        Panel.ChangeMode(mode.Mode);
        Panel.ShowFile(path);
        ASSERT_TRUE(Panel.IsValid()) << mode.Name;
        QImage image(200, 250, QImage::Format_RGB32);
        {
            QPainter painter(&image);
            Panel.PaintPreview(painter, image.size());
        }
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
        // More than 50 pixels darker than grey 100 counts as painted text rather than a bare
        // frame.
        EXPECT_GT(dark, 50) << mode.Name << ": text is painted";
        // processEvents lets the panel repaint before the grab.
        QApplication::processEvents();
        SaveGrab(Panel, mode.Name);
    }

    // The wheel over the panel scrolls the readable text down to the picture.
    Panel.ChangeMode(TFilePreviewPanel::pmReadable);
    // The readable view starts at the top.
    EXPECT_EQ(Panel.ScrollPosition(), 0);
    for (int notch = 0; notch < 6; ++notch) {
        // An angle delta of (0, -120) is one downward wheel notch; six are sent straight to the
        // panel.
        QWheelEvent wheel(QPointF(50, 100), Panel.mapToGlobal(QPointF(50, 100)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&Panel, &wheel);
    }
    EXPECT_GT(Panel.ScrollPosition(), 0);
    QApplication::processEvents();
    SaveGrab(Panel, "readable-scrolled");

    // A second panel without any mode option, to show a picture in picture mode.
    TFilePreviewPanel pictures;
    pictures.SetPictureMode(true);
    pictures.resize(220, 300);
    pictures.show();
    pictures.ShowFile(Picture(640, 480));
    QApplication::processEvents();
    SaveGrab(pictures, "picture");
}

TEST_F(FilePreviewPanelTest, DocPreviewFormScrollsWithKeysAndClosesOnEsc)
{
    const std::string path = Fixture();
    auto doc = OpenPreviewDocument(path, 7, FullPreviewOpenFlags);
    ASSERT_TRUE(doc);
    // Lays the opened document out before the form is built on it, so the form's scroll range
    // reflects the page size.
    LayOutPreview(*doc, 0, 100, 400, 300);
    TDocPreviewForm form(*doc);
    form.resize(400, 300);
    form.show();
    QApplication::processEvents();
    // A maximum above the 300-pixel view height means the page can be scrolled.
    EXPECT_GT(form.VertBar().Max(), 300) << "the page is taller than the view";
    // End moves to the maximum, Home back to 0, and Down by one small change.
    QTest::keyClick(&form, Qt::Key_End);
    EXPECT_EQ(form.VertBar().Position(), form.VertBar().Max());
    QTest::keyClick(&form, Qt::Key_Home);
    EXPECT_EQ(form.VertBar().Position(), 0);
    QTest::keyClick(&form, Qt::Key_Down);
    EXPECT_EQ(form.VertBar().Position(), form.VertBar().SmallChange());
    SaveGrab(form, "full");
    QTest::keyClick(&form, Qt::Key_Escape);
    // Escape closes the form.
    EXPECT_FALSE(form.isVisible());
}

TEST(ImagePreview, SizeableWindowKeepsProportionsAndReportsTheZoom)
{
    struct TCase
    {
        QSize Picture;
        QSize Available;
        QSize Expected;
    };
    // The client size is the zoomed picture plus 3 pixels of border per side: 400x200 fits at 100%
    // giving 406x206; 2000x1000 is halved to 1000x500 giving 1006x506; 50x40 would give 56x46, but
    // the width is raised to 120.
    const TCase cases[] = {
        { { 400, 200 }, { 1000, 700 }, { 406, 206 } },    // fits: 100 % plus the border
        { { 2000, 1000 }, { 1000, 700 }, { 1006, 506 } }, // halved
        { { 50, 40 }, { 1000, 700 }, { 120, 46 } },       // at least 120 wide
    };
    for (const TCase& size : cases)
        EXPECT_EQ(PicturePreviewClientSize(size.Picture, size.Available), size.Expected);

    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    TImagePreviewForm form(picture, "", true);
    form.show();
    QApplication::processEvents();
    EXPECT_FALSE(form.StartsMaximized());
    EXPECT_EQ(form.windowTitle(), "Preview (zoom: 100%)");
    // A 206-wide client less the 6-pixel border leaves 200, half of the 400-pixel picture, so the
    // title reports 50%.
    form.resize(206, 206);
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Preview (zoom: 50%)");
}

// The Preview button's window: the enlarged document, or the picture with its zoom; none
// for the properties sheet.
TEST_F(FilePreviewPanelTest, FullPreviewOpensTheWindowOfTheKind)
{
    struct TCase
    {
        bool Pictures;
        uint8_t Mode;
        const char* Expected; // the class of the modal window, empty for none
    };
    const TCase cases[] = {
        { false, TFilePreviewPanel::pmReadable, "TDocPreviewForm" },
        { false, TFilePreviewPanel::pmProperties, "" },
        { true, TFilePreviewPanel::pmNone, "TImagePreviewForm" },
    };
    for (const TCase& preview : cases) {
        // Each case gets its own panel and mode byte, both living through one pass of the loop.
        TFilePreviewPanel panel;
        uint8_t mode = preview.Mode;
        panel.SetModeOption(&mode);
        panel.SetPictureMode(preview.Pictures);
        panel.resize(220, 300);
        panel.show();
        panel.ShowFile(preview.Pictures ? Picture(300, 200) : Fixture());
        ASSERT_TRUE(panel.IsValid());
        std::string shown;
        QString caption;
        // ShowFullPreview runs a modal window with its own event loop, so this zero timer fires
        // inside that loop to record and close it.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            shown = modal->metaObject()->className();
            caption = modal->windowTitle();
            modal->close();
        });
        panel.ShowFullPreview();
        // When no modal window opens, as for the properties sheet, the timer fires here instead,
        // finds none and leaves shown empty.
        QApplication::processEvents();
        EXPECT_EQ(shown, preview.Expected);
        if (preview.Pictures) {
            EXPECT_TRUE(caption.startsWith("Preview (zoom: ")) << caption.toStdString();
        }
    }
}
