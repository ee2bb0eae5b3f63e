/*
 * Exercises the batch conversion dialog, TBatConvForm, and ShowBatchConversionDialog. The dialog
 * shows a TBatchConversionChoices, hands back the user's edits, refuses Ok until the choices match
 * documents, and then lists those files. The fixture's source folder holds one RTF document, with
 * TXT as the destination format. Folder browsing goes through the replaceable BrowseForFolder, and
 * modal runs are driven by a zero-delay QTimer shot queued before the call.
 */
#include "dialogs/BatchConversionDialog.h"

#include "controls/DlgButtons.h"
#include "support/LinkTestDoubles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class BatConvFormTest : public ::testing::Test
{
protected:
    BatConvFormTest()
    {
        // The only document in the source folder is a minimal RTF, so only the RTF type finds
        // files.
        std::ofstream(dir.File("a.rtf")) << "{\\rtf1 a\\par}";
        choices.SourceFolder = dir.Path().string() + "/";
        choices.DestinationFolder = dir.File("out");
        choices.DestinationIndex = BatchDestinationIndex("TXT");
        choices.Initialised = true;
    }

    TempDir dir;
    TLinkTestDoubles doubles;
    TBatchConversionChoices choices;
};

} // namespace

TEST_F(BatConvFormTest, ShowsTheChoicesAndGivesBackWhatTheUserLeft)
{
    // Types counts from 0 while TypeChkBx counts from 1, so Types[5] shows on box 6.
    choices.Types[5] = true; // TXT
    choices.IncludeSubfolders = true;
    TBatConvForm form(choices);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Batch Conversion"));
    EXPECT_TRUE(form.TypeChkBx(6)->isChecked());
    EXPECT_FALSE(form.TypeChkBx(1)->isChecked());
    EXPECT_EQ(form.TypeChkBx(3)->text(), QStringLiteral("DOCX"));
    EXPECT_TRUE(form.SubFoldChkBx()->isChecked());
    const auto formats = static_cast<int>(BatchDestinationFormats().size());
    EXPECT_EQ(form.DestFmtCmbBx()->count(), formats);
    EXPECT_EQ(form.DestFmtCmbBx()->currentText(), QStringLiteral("TXT"));
    EXPECT_EQ(form.DestFmtCmbBx()->itemText(formats - 1), QStringLiteral("EPUB"));

    form.TypeChkBx(1)->setChecked(true);
    form.SubFoldChkBx()->setChecked(false);
    form.DestFmtCmbBx()->setCurrentIndex(0);
    // The surrounding spaces are trimmed when the choices are read back.
    form.SrcPathEdt()->setText(QStringLiteral("  /somewhere/else/  "));
    const TBatchConversionChoices left = form.Choices();
    EXPECT_TRUE(left.Types[0]);
    EXPECT_TRUE(left.Types[5]);
    EXPECT_FALSE(left.IncludeSubfolders);
    EXPECT_EQ(left.DestinationIndex, 0);
    EXPECT_EQ(left.SourceFolder, "/somewhere/else/");

    form.show();
    // Events are processed so the shown form is laid out before the grab.
    QApplication::processEvents();
    form.grab().save(QStringLiteral("/tmp/batch-conversion-dialog.png"));
}

TEST_F(BatConvFormTest, OkStaysUntilTheChoicesNameFiles)
{
    TBatConvForm form(choices);
    TDlgButton& ok = *form.DlgButtons().RowButtons()[bkOk];
    // With no type chosen, Ok shows a message and stays open (ModalResult 0).
    ok.click();
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(doubles.Messages(),
              std::vector<std::string> { "Please choose at least one document type to convert." });

    doubles.Messages().clear();
    // A chosen type that matches no file also keeps the form open, with a single message.
    form.TypeChkBx(2)->setChecked(true); // DOC: there are none
    ok.click();
    EXPECT_EQ(form.ModalResult(), 0);
    EXPECT_EQ(doubles.Messages().size(), 1u);

    doubles.Messages().clear();
    // Box 1 matches a.rtf, so Ok closes and Files lists its full path.
    form.TypeChkBx(1)->setChecked(true);
    ok.click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_TRUE(doubles.Messages().empty());
    EXPECT_EQ(form.Files(), std::vector<std::string> { dir.File("a.rtf") });
}

TEST_F(BatConvFormTest, BrowseStartsAtTheFieldAndFillsIt)
{
    TBatConvForm form(choices);
    std::vector<std::pair<std::string, std::string>> asked;
    // The stub records each caption and start folder. It returns a folder the first time and
    // nullopt the second.
    form.BrowseForFolder = [&asked](const std::string& caption,
                                    const std::string& start) -> std::optional<std::string> {
        asked.emplace_back(caption, start);
        return asked.size() == 1 ? std::optional<std::string>("/chosen/source") : std::nullopt;
    };
    form.SrcBrowseBtn()->click();
    form.DestBrowseBtn()->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(std::string("Choose a folder with documents to convert:"),
                                       choices.SourceFolder));
    EXPECT_EQ(asked[1],
              std::make_pair(std::string("Choose a folder to save converted documents to:"),
                             choices.DestinationFolder));
    EXPECT_EQ(form.SrcPathEdt()->text(), QStringLiteral("/chosen/source"));
    // A cancelled browse leaves the destination field unchanged.
    EXPECT_EQ(form.DestPathEdt()->text(), QString::fromStdString(choices.DestinationFolder));
}

TEST_F(BatConvFormTest, CancelStillKeepsTheChoicesForNextTime)
{
    // Box 4 maps to Types[3].
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TBatConvForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->TypeChkBx(4)->setChecked(true);
        form->DlgButtons().RowButtons()[bkCancel]->click();
    });
    std::vector<std::string> files;
    // Cancel returns false and lists no files, yet the edited choices are still written back.
    EXPECT_FALSE(ShowBatchConversionDialog(choices, files));
    EXPECT_TRUE(choices.Types[3]);
    EXPECT_TRUE(files.empty());
}
