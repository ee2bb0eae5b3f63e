/*
 * Drives the Save As Web Page form directly and checks three things: how it shows the page texts
 * and stored options, how its controls write back into the global SaveAsWeb options and redraw the
 * preview, and how Save and Preview hold back while the background picture file cannot be opened.
 * The fixture resets SaveAsWeb to defaults, seeds the keywords and the separate-folder flag, and
 * fills a TWebPageTexts for a file in a temporary folder. On teardown it restores every global
 * option from a copy. The file and picture choosers and the browser preview are assignable hooks
 * that the tests replace, so no real dialog or browser opens.
 */
#include "dialogs/SaveAsWebDialog.h"

#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "foundation/Options.h"
#include "model/Doc.h"
#include "support/LinkTestDoubles.h"
#include "support/TempDir.h"

#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class SaveAsWebFormTest : public ::testing::Test
{
protected:
    SaveAsWebFormTest()
    {
        // The options are set before any form is built because the form reads them when
        // constructed. The stored keywords match page.Keywords, so the two sources agree.
        TSaveAsWebOptions& options = GetOptions().SaveAsWeb;
        options = TSaveAsWebOptions {};
        options.Keywords = "stored words";
        options.SeparateFolder = 1;
        page.FileName = dir.File("Report.htm");
        page.Title = u"Report title";
        page.Keywords = u"stored words";
        page.Author = u"Ann Author";
    }
    // Copies back the whole options snapshot, so changes a test makes through the form do not leak
    // into later tests.
    ~SaveAsWebFormTest() override { GetOptions() = m_saved; }

    // A picture file the form can load.
    std::string Picture() const
    {
        // Writes a 4x4 solid green image into the temp folder, so a sampled preview pixel can be
        // checked against green.
        const std::string path = dir.File("paper.png");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(QString::fromStdString(path));
        return path;
    }

    TempDir dir;
    TLinkTestDoubles doubles;
    TDoc doc;
    TWebPageTexts page;

private:
    // Member initializers run before the constructor body, so this copy is taken before the body
    // overwrites SaveAsWeb.
    TOptions m_saved { GetOptions() };
};

} // namespace

TEST_F(SaveAsWebFormTest, ShowsThePageAndTheOptions)
{
    TSaveAsWebForm form(doc, page);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Save As Web Page"));
    EXPECT_TRUE(form.HTMLFileNameEdt()->isReadOnly());
    EXPECT_EQ(form.HTMLFileNameEdt()->text().toStdString(), page.FileName);
    EXPECT_EQ(form.TitleEdt()->text(), QStringLiteral("Report title"));
    EXPECT_EQ(form.AuthorEdt()->text(), QStringLiteral("Ann Author"));
    EXPECT_TRUE(form.SepFldrChkBx()->isChecked());
    EXPECT_EQ(form.PictEdit()->text(), QStringLiteral("(None)"));
    EXPECT_FALSE(form.ClearPictBtn()->isEnabled());
    // Default options carry no background colour, which the combo box shows as the automatic
    // entry.
    EXPECT_EQ(form.BkColorCmbBx()->ColorPal()->SelectedColor, AutomaticColorValue);
    form.show();
    QApplication::processEvents();
    // Renders the shown form to a picture file for visual inspection. Nothing checks the result.
    form.grab().save(QStringLiteral("/tmp/save-as-web-dialog.png"));
}

TEST_F(SaveAsWebFormTest, ControlsChangeTheOptionsAndThePreview)
{
    TSaveAsWebForm form(doc, page);
    TSaveAsWebOptions& options = GetOptions().SaveAsWeb;
    form.SepFldrChkBx()->setChecked(false);
    EXPECT_EQ(options.SeparateFolder, 0);

    TColorPal& pal = *form.BkColorCmbBx()->ColorPal();
    pal.SelectedColor = 0x0000FF; // red as 0x00BBGGRR
    // Setting SelectedColor alone notifies nobody, so the changed signal is emitted by hand to run
    // the form's handler.
    emit form.BkColorCmbBx()->changed();
    EXPECT_EQ(options.BackgroundColor, 0x0000FF);
    // The test expects the background colour at pixel (3, 92) of a 150x96 preview.
    const QImage plain = form.RenderPreview(QSize(150, 96));
    EXPECT_EQ(plain.pixelColor(3, 92), QColor(Qt::red));
    pal.SelectedColor = AutomaticColorValue;
    emit form.BkColorCmbBx()->changed();
    // Picking the automatic entry again stores the NoBackground sentinel rather than
    // AutomaticColorValue.
    EXPECT_EQ(options.BackgroundColor, TSaveAsWebOptions::NoBackground);

    const std::string picture = Picture();
    std::string startedAt = "unset";
    // The hook offers two paths, and the checks below show that only the first is kept.
    form.ChoosePicture = [&](const std::string& folder) {
        startedAt = folder;
        return std::vector<std::string> { picture, dir.File("second.png") };
    };
    form.BrowseBtn()->click();
    EXPECT_EQ(startedAt, ""); // no picture yet: the pictures folder
    EXPECT_EQ(options.BackgroundImage, picture);
    EXPECT_EQ(form.PictEdit()->text().toStdString(), picture);
    EXPECT_TRUE(form.ClearPictBtn()->isEnabled());
    // With a picture set, the same preview pixel takes the picture's green instead of a colour.
    EXPECT_EQ(form.RenderPreview(QSize(150, 96)).pixelColor(3, 92), QColor(Qt::green));

    form.ClearPictBtn()->click();
    EXPECT_TRUE(options.BackgroundImage.empty());
    EXPECT_EQ(form.PictEdit()->text(), QStringLiteral("(None)"));
    EXPECT_FALSE(form.ClearPictBtn()->isEnabled());
}

TEST_F(SaveAsWebFormTest, SaveAndPreviewStoreTheFormButNotWithAMissingPicture)
{
    TSaveAsWebForm form(doc, page);
    std::vector<TWebPageTexts> previews;
    form.PreviewInBrowser = [&previews](TDoc&, const TWebPageTexts& texts) {
        previews.push_back(texts);
    };
    form.ChoosePageFile = [this](const std::string& proposed) -> std::optional<std::string> {
        EXPECT_EQ(proposed, page.FileName);
        return dir.File("Other.htm");
    };
    form.FileNameBtn()->click();
    form.KeywordsEdt()->setText(QStringLiteral("new words"));
    form.TitleEdt()->setText(QStringLiteral("New title"));

    // Set after the form was built, so it shows that Save checks the picture file when clicked.
    GetOptions().SaveAsWeb.BackgroundImage = dir.File("gone.png");
    form.show();
    form.SaveBtn()->click();
    // A zero modal result means the form stayed open. The error reaches the test doubles instead
    // of a real message box.
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(doubles.Messages(),
              std::vector<std::string> { "Cannot open file \"" + dir.File("gone.png") + "\"." });
    form.PreviewBtn()->click();
    // Preview runs the same picture check, so the hook is never reached while the file is missing.
    EXPECT_TRUE(previews.empty());

    GetOptions().SaveAsWeb.BackgroundImage.clear();
    form.PreviewBtn()->click();
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].FileName, dir.File("Other.htm"));
    EXPECT_EQ(previews[0].Title, u"New title");
    // Save commits the edited keywords to the global options and keeps the chosen file name in the
    // form's page texts.
    form.SaveBtn()->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(GetOptions().SaveAsWeb.Keywords, "new words");
    EXPECT_EQ(form.Page().FileName, dir.File("Other.htm"));
}
