#include "dialogs/ClipLibOptionsDialog.h"

#include "controls/DlgButtons.h"
#include "documents/ClipLibrary.h"
#include "foundation/CodePages.h"
#include "foundation/Options.h"
#include "foundation/ProgramFolders.h"
#include "foundation/ScopeGuard.h"
#include "model/MainFormServices.h"
#include "support/IsolatedUserFolders.h"
#include "support/LinkTestDoubles.h"
#include "support/ScopedEnvironment.h"
#include "support/TestPictures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A home folder whose path is as short as a user's, which the test's own temporary folders
// are not; removed with everything in it at the end.
class ShortHome
{
public:
    ShortHome()
    {
        std::string pattern = "/tmp/pl-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ShortHome(const ShortHome&) = delete;
    ShortHome& operator=(const ShortHome&) = delete;
    ~ShortHome()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }

    // Empty when no folder could be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

class CountingMainForm : public TMainFormServices
{
public:
    void RequestUpdate() override { ++Updates; }
    int Updates { 0 };
};

class ClipLibOptionsDialogTest : public ::testing::Test
{
protected:
    ClipLibOptionsDialogTest() { ClearProgramFolderCache(); }
    ~ClipLibOptionsDialogTest() override
    {
        GetOptions().ClipLibrary.Flags = m_savedFlags;
        ClearProgramFolderCache();
    }

    static std::string FolderText()
    {
        const std::string folder = GetClipLibraryFolder();
        return folder.substr(0, folder.size() - 1);
    }

    static void SaveShot(TOrganizeClipLibForm& form, const QString& name)
    {
        SaveTestPicture(form, "clipdlg", name);
    }

    IsolatedUserFolders folders;
    TLinkTestDoubles doubles;

private:
    uint8_t m_savedFlags { GetOptions().ClipLibrary.Flags };
};

TEST_F(ClipLibOptionsDialogTest, TheBoxSwitchesOnlyItsOwnFlagAtOnceAndClosingKeepsIt)
{
    constexpr uint8_t Bit = TClipLibraryOptions::clReplaceAsYouType;
    const struct
    {
        uint8_t Flags;
        bool CloseWithEsc;
    } cases[] = {
        { 3, false },      // the default: off
        { 3 | Bit, true }, // on, with the other bits
        { 0, true },       // nothing else set
        { 0xFF, false },   // every bit, including ones no one names
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Flags));
        GetOptions().ClipLibrary.Flags = c.Flags;
        TOrganizeClipLibForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        const bool wasOn = (c.Flags & Bit) != 0;
        EXPECT_EQ(form.RplcChkBx()->isChecked(), wasOn);

        // On the box itself: the check box spans the dialog, its text does not.
        QCheckBox* box = form.RplcChkBx();
        const QPoint onBox(box->height() / 2, box->height() / 2);
        QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
        EXPECT_EQ(GetOptions().ClipLibrary.Flags, c.Flags ^ Bit) << "not at once";
        QTest::mouseClick(box, Qt::LeftButton, {}, onBox);
        EXPECT_EQ(GetOptions().ClipLibrary.Flags, c.Flags);
        QTest::mouseClick(box, Qt::LeftButton, {}, onBox);

        // Closing is no Cancel that takes the change back, whichever way it is closed.
        if (c.CloseWithEsc)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            QTest::mouseClick(form.CloseBtn(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(GetOptions().ClipLibrary.Flags, c.Flags ^ Bit);
    }
}

TEST_F(ClipLibOptionsDialogTest, TheOnlyButtonIsCloseAndItComesLast)
{
    TOrganizeClipLibForm form;
    ASSERT_NE(form.CloseBtn(), nullptr);
    EXPECT_EQ(form.CloseBtn()->text(), QStringLiteral("Close"));
    EXPECT_EQ(form.DlgButtons().Buttons().size(), 1u);
    EXPECT_TRUE(form.CloseBtn()->isDefault());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Clip Library Options"));
    EXPECT_EQ(form.HelpTopic(), 37200);
    // Tabbing from the check box reaches Close, not a control above it.
    EXPECT_EQ(form.RplcChkBx()->nextInFocusChain(), form.CloseBtn());
}

TEST_F(ClipLibOptionsDialogTest, ViewCreatesTheMissingFolderWithItsParentsAndOpensIt)
{
    const std::string library = GetClipLibraryFolder();
    // The product folder above the library goes too: both must come back.
    const fs::path product = fs::path(library).parent_path().parent_path();
    fs::remove_all(product);
    ASSERT_FALSE(fs::exists(product));

    TOrganizeClipLibForm form;
    QTest::mouseClick(form.ViewFldrBtn(), Qt::LeftButton);
    EXPECT_TRUE(fs::is_directory(library));
    EXPECT_EQ(doubles.Opener.Opened,
              std::vector<std::u16string> { u"file " + Utf8ToWide(library) });
    EXPECT_TRUE(TLinkTestDoubles::Messages().empty());

    // A folder that exists, with a clip in it, is opened as it is.
    std::ofstream(library + "kept.rtf") << "{\\rtf1 }";
    QTest::mouseClick(form.ViewFldrBtn(), Qt::LeftButton);
    EXPECT_EQ(doubles.Opener.Opened.size(), 2u);
    EXPECT_TRUE(fs::exists(library + "kept.rtf"));
}

TEST_F(ClipLibOptionsDialogTest, ViewSaysWhenTheFolderCannotBeCreatedAndOpensNothing)
{
    // A file holds the library's name, so no folder can be made there.
    const std::string library = GetClipLibraryFolder();
    fs::create_directories(fs::path(library).parent_path().parent_path());
    std::ofstream(FolderText()) << "not a folder";

    TOrganizeClipLibForm form;
    QTest::mouseClick(form.ViewFldrBtn(), Qt::LeftButton);
    EXPECT_EQ(TLinkTestDoubles::Messages(),
              std::vector<std::string> { "Cannot create folder \"" + FolderText() + "\"." });
    EXPECT_TRUE(doubles.Opener.Opened.empty());
    EXPECT_TRUE(fs::is_regular_file(FolderText()));
}

TEST_F(ClipLibOptionsDialogTest, TheFolderIsReadOnlyAndItsHintAppearsOnlyWhenItIsClipped)
{
    const ShortHome shortHome;
    ASSERT_FALSE(shortHome.Path().empty());
    const struct
    {
        const char* Name;
        std::string Home;
        bool ClippedAtFirst;
    } cases[] = {
        { "normal", shortHome.Path() + "/anna", false },
        { "long",
          shortHome.Path() + "/anna/a rather long folder name for someone's projects/of the "
                             "year 2026/with clips shared by the whole team",
          true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::create_directories(c.Home);
        TScopedEnvironment homeVariable("HOME", c.Home.c_str());
        ClearProgramFolderCache();
        const TScopeGuard forgetHome([] { ClearProgramFolderCache(); });

        TOrganizeClipLibForm form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QLineEdit* edit = form.FldrEdt();
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->text().toStdString(), FolderText());
        EXPECT_EQ(edit->toolTip().isEmpty(), !c.ClippedAtFirst);
        SaveShot(form, QStringLiteral("clip-library-options-%1.png").arg(QLatin1String(c.Name)));

        // Typing changes nothing.
        edit->setFocus();
        QTest::keyClicks(edit, "xyz");
        EXPECT_EQ(edit->text().toStdString(), FolderText());

        // The hint follows the edit's width: gone once the whole path fits, back when the
        // dialog narrows again.
        const int textWidth = edit->fontMetrics().horizontalAdvance(edit->text());
        form.resize(form.width() + textWidth, form.height());
        EXPECT_TRUE(edit->toolTip().isEmpty());
        form.resize(form.minimumSizeHint().width(), form.height());
        ASSERT_LT(edit->width(), textWidth);
        EXPECT_EQ(edit->toolTip(), edit->text());
    }
}

TEST_F(ClipLibOptionsDialogTest, ShowingTheOptionsRunsTheDialogThenMarksTheLibraryChanged)
{
    CountingMainForm mainForm;
    SetMainForm(&mainForm);
    const TScopeGuard restore([] {
        SetMainForm(nullptr);
        SetClipLibOptionsRunner(nullptr);
    });

    // No dialog registered, as in programs without windows: nothing shows, the mark is set.
    ShowClipLibOptions();
    EXPECT_EQ(mainForm.Updates, 1);

    SetClipLibOptionsRunner(RunClipLibOptionsDialog);
    int updatesWhileShown = -1;
    QTimer::singleShot(0, [&mainForm, &updatesWhileShown] {
        auto* form = qobject_cast<TOrganizeClipLibForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        updatesWhileShown = mainForm.Updates;
        form->CloseBtn()->click();
    });
    ShowClipLibOptions();
    EXPECT_EQ(updatesWhileShown, 1) << "the dialog did not show, or the mark came first";
    EXPECT_EQ(mainForm.Updates, 2);
}

} // namespace
