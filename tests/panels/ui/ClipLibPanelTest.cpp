#include "panels/ClipLibPanel.h"

#include "commandbars/CommandBarButton.h"
#include "commands/CommandManager.h"
#include "documents/ClipLibFolder.h"
#include "documents/ClipLibPreviewCache.h"
#include "foundation/Options.h"
#include "foundation/UiScale.h"
#include "platform/ClipboardFormats.h"
#include "support/ClipPageServices.h"
#include "support/TempDir.h"
#include "support/TestData.h"
#include "support/TestPictures.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* PictureGroup = "clip-library-panel";
constexpr int32_t FixtureThumbnailSize = 40;

// The commands the panel runs, recorded instead of run.
class TRecordingCommands : public TCommandManager
{
public:
    void ExecuteCommand(int32_t commandId) override { Ran.push_back(commandId); }
    std::vector<int32_t> Ran;
};

// A copy of the fixture clip tree (letters, pictures, symbols and an empty folder) as the
// library, and a panel of a side panel's size showing it; the options come back afterwards.
class ClipLibPanelTest : public testing::Test
{
protected:
    ClipLibPanelTest()
    {
        const fs::path library = m_folder.Path() / "Clip Library";
        fs::copy(fs::path(TestDataFolder()) / "clips-panel", library,
                 fs::copy_options::recursive);
        m_library.Root = std::make_unique<TClipLibFolder>();
        m_library.Root->Scan(library.string());
        GetOptions().ClipLibrary.Flags =
            TClipLibraryOptions::clThumbnails | TClipLibraryOptions::clPreview;
        GetOptions().ClipLibrary.RecentClip.clear();
        GetOptions().Edit.Flags |= TEditOptions::efDragAndDrop;
        SetCommandManager(&m_commands);
        m_panel = std::make_unique<TClipLibPanel>(nullptr, m_library, m_cache);
        m_panel->resize(220, 560);
        m_panel->FillFolderTree();
        m_panel->Active = true;
        m_panel->show();
        Arrange();
    }
    ~ClipLibPanelTest() override
    {
        m_panel.reset();
        SetCommandManager(nullptr);
        GetOptions().ClipLibrary = m_savedClipOptions;
        GetOptions().Edit = m_savedEditOptions;
    }

    void Arrange() { m_panel->ArrangeControls(m_panel->width(), m_panel->height()); }

    TClipLibFolder& Folder(const std::string& name)
    {
        for (const auto& sub : m_library.Root->Subfolders)
            if (sub->Name == name)
                return *sub;
        throw std::runtime_error("no fixture folder " + name);
    }

    // Selects the folder as a click on its node does, and lets a waiting preview draw.
    void Select(const std::string& name)
    {
        ASSERT_TRUE(m_panel->SelectFolder(&Folder(name)));
        QCoreApplication::processEvents();
    }

    QListWidget& List() { return *m_panel->ClipList; }
    QPoint ItemCentre(int row) { return List().visualItemRect(List().item(row)).center(); }
    std::string RecentClip() const { return GetOptions().ClipLibrary.RecentClip; }

    void SendMouse(QEvent::Type type, QPoint point, Qt::MouseButton button,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* viewport = List().viewport();
        QMouseEvent event(type, point, viewport->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(viewport, &event);
    }

    TempDir m_folder;
    TClipLibrary m_library;
    TInlinePreviewCache m_cache { FixtureThumbnailSize };
    TRecordingCommands m_commands;
    std::unique_ptr<TClipLibPanel> m_panel;
    const TClipLibraryOptions m_savedClipOptions = GetOptions().ClipLibrary;
    const TEditOptions m_savedEditOptions = GetOptions().Edit;
};

// Catches the drag a list starts. Should the desktop run the drag in a loop of its own, the
// drag is called off at once, as Escape does; the offscreen desktop ends it by itself.
class TDragWatch : public QObject
{
public:
    explicit TDragWatch(QObject& source) : m_source(source) { source.installEventFilter(this); }
    ~TDragWatch() override { m_source.removeEventFilter(this); }

    QPointer<QObject> DragObject;
    QDrag* Drag() const { return qobject_cast<QDrag*>(DragObject.data()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_source && event->type() == QEvent::ChildAdded) {
            // Not yet a drag while it is being made: looked at once it is.
            DragObject = static_cast<QChildEvent*>(event)->child();
            QTimer::singleShot(0, [] { QDrag::cancel(); });
        }
        return false;
    }

private:
    QObject& m_source;
};

} // namespace

TEST_F(ClipLibPanelTest, TreeShowsEveryFolderInTheLibrarysOrder)
{
    QTreeWidget& tree = *m_panel->FolderTree;
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    std::vector<QString> names;
    for (int i = 0; i < root->childCount(); ++i)
        names.push_back(root->child(i)->text(0));
    EXPECT_EQ(names, (std::vector<QString> { "Empty", "Letters", "Tables", "Images", "Symbols" }));
    // Each node finds its folder, and each folder its node.
    ASSERT_TRUE(m_panel->SelectFolder(&Folder("Images")));
    EXPECT_EQ(tree.currentItem(), root->child(3));
    EXPECT_EQ(m_panel->SelectedFolder(), &Folder("Images"));
}

TEST_F(ClipLibPanelTest, ARescanThatReplacesEveryFolderLeavesTheShownTreeWorking)
{
    Select("Images");
    ASSERT_TRUE(List().isEnabled());
    // A new subfolder changes the structure: a rescan frees every folder the tree was
    // filled from, as the library's own rescan does.
    fs::create_directories(Folder("Images").Path + "Icons");
    fs::remove_all(Folder("Empty").Path);
    const std::string rootPath = m_library.Root->Path;
    m_library.Root = std::make_unique<TClipLibFolder>();
    m_library.Root->Scan(rootPath);

    EXPECT_EQ(m_panel->SelectedFolder(), &Folder("Images"));
    // Hovering, drawing and a change of colours read the folders of the nodes.
    SendMouse(QEvent::MouseMove, ItemCentre(0), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(List().toolTip().isEmpty());
    EXPECT_FALSE(List().grab().isNull());
    m_panel->LoadFolderImages();
    EXPECT_FALSE(m_panel->FolderTree->grab().isNull());

    // The node of a folder gone selects nothing; a folder the tree does not show yet has
    // no node until the tree is filled again.
    QTreeWidgetItem* root = m_panel->FolderTree->topLevelItem(0);
    ASSERT_EQ(root->child(0)->text(0), "Empty");
    m_panel->FolderTree->setCurrentItem(root->child(0));
    EXPECT_EQ(m_panel->SelectedFolder(), nullptr);
    EXPECT_FALSE(m_panel->HasClips());
    const TClipLibFolder* icons = FindClipFolder(m_library.Root.get(), Folder("Images").Path + "Icons/");
    ASSERT_NE(icons, nullptr);
    EXPECT_FALSE(m_panel->SelectFolder(icons));
    m_panel->FillFolderTree();
    EXPECT_TRUE(m_panel->SelectFolder(icons));
    EXPECT_EQ(m_panel->SelectedFolder(), icons);
}

TEST_F(ClipLibPanelTest, FolderChangeFillsTheListAndSelectsTheFirstClip)
{
    Select("Letters");
    ASSERT_EQ(List().count(), 3);
    EXPECT_TRUE(List().isEnabled());
    EXPECT_EQ(m_panel->SelectedFolderPath, Folder("Letters").Path);
    EXPECT_EQ(List().currentRow(), 0);
    EXPECT_EQ(RecentClip(), Folder("Letters").Path + Folder("Letters").Files[0].Name);
    EXPECT_FALSE(m_panel->ThumbnailMode);
    EXPECT_FALSE(m_panel->ThumbnailsBox->isVisibleTo(m_panel.get()));
    EXPECT_EQ(List().visualItemRect(List().item(0)).height(), ScaleToUiFont(17));
    EXPECT_TRUE(m_panel->Layout().PreviewShown);
    EXPECT_TRUE(m_panel->PreviewButton->isVisibleTo(m_panel.get()));
    SaveTestPicture(*m_panel, PictureGroup, "list-mode-with-preview.png");

    // Moving the selection with a key makes the next clip the recent one.
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Down);
    EXPECT_EQ(RecentClip(), Folder("Letters").Path + Folder("Letters").Files[1].Name);
    EXPECT_TRUE(m_commands.Ran.empty());
}

TEST_F(ClipLibPanelTest, EmptyFolderShowsTheDisabledItemAndNoPreview)
{
    Select("Letters");
    Select("Empty");
    ASSERT_EQ(List().count(), 1);
    EXPECT_EQ(List().item(0)->text(), "(No clips in this folder)");
    EXPECT_FALSE(List().isEnabled());
    EXPECT_TRUE(RecentClip().empty());
    EXPECT_FALSE(m_panel->PreviewButton->isVisibleTo(m_panel.get()));
    EXPECT_FALSE(m_panel->PreviewPanel->isVisibleTo(m_panel.get()));
    EXPECT_FALSE(m_panel->ThumbnailsBox->isVisibleTo(m_panel.get()));
    SaveTestPicture(*m_panel, PictureGroup, "empty-folder.png");

    // The same number of items again replaces the "no clips" item.
    std::ofstream(Folder("Empty").Path + "Only.rtf") << "{\\rtf1 only\\par}";
    m_library.Root->Scan(m_library.Root->Path);
    m_panel->FillFolderTree();
    m_panel->SelectedFolderPath.clear();
    Select("Empty");
    ASSERT_EQ(List().count(), 1);
    EXPECT_TRUE(List().isEnabled());
    EXPECT_EQ(m_panel->SelectedClipFileName(), "Only.rtf");
}

TEST_F(ClipLibPanelTest, ThumbnailsInPictureAndSymbolFolders)
{
    Select("Images");
    EXPECT_TRUE(m_panel->ThumbnailMode);
    EXPECT_TRUE(m_panel->ThumbnailsBox->isVisibleTo(m_panel.get()));
    EXPECT_EQ(List().visualItemRect(List().item(0)).height(), ScaleToUiFont(42));
    EXPECT_TRUE(m_panel->Layout().PreviewShown);
    EXPECT_GT(m_panel->Layout().ListColumns, 1);
    // A column is a share of the width; the clips fill it downwards first.
    EXPECT_EQ(List().visualItemRect(List().item(0)).width(),
              List().viewport()->width() / m_panel->Layout().ListColumns);
    EXPECT_EQ(List().visualItemRect(List().item(1)).left(), 0);
    SaveTestPicture(*m_panel, PictureGroup, "thumbnails-images.png");

    Select("Symbols");
    EXPECT_TRUE(m_panel->ThumbnailMode);
    EXPECT_EQ(List().visualItemRect(List().item(0)).height(), ScaleToUiFont(34));
    EXPECT_FALSE(m_panel->Layout().PreviewShown);
    EXPECT_FALSE(m_panel->PreviewPanel->isVisibleTo(m_panel.get()));
    SaveTestPicture(*m_panel, PictureGroup, "thumbnails-symbols.png");

    // Without thumbnails the symbols are a list, and the preview comes back.
    m_panel->ThumbnailsBox->click();
    EXPECT_FALSE(m_panel->ThumbnailMode);
    EXPECT_FALSE(GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clThumbnails);
    EXPECT_EQ(List().visualItemRect(List().item(0)).height(), ScaleToUiFont(17));
    EXPECT_TRUE(m_panel->PreviewPanel->isVisibleTo(m_panel.get()));
}

TEST_F(ClipLibPanelTest, ManyClipsScrollDownwardsOnly)
{
    for (int i = 0; i < 40; ++i)
        std::ofstream(Folder("Letters").Path + "Note " + std::to_string(i) + ".rtf")
            << "{\\rtf1 x}";
    m_library.Root->Scan(m_library.Root->Path);
    m_panel->FillFolderTree();
    Select("Letters");
    QCoreApplication::processEvents();
    ASSERT_EQ(List().count(), 43);
    EXPECT_TRUE(List().verticalScrollBar()->isVisible());
    EXPECT_FALSE(List().horizontalScrollBar()->isVisible());
    EXPECT_EQ(List().visualItemRect(List().item(0)).width(), List().viewport()->width());
    SaveTestPicture(*m_panel, PictureGroup, "list-mode-scrolling.png");
}

TEST_F(ClipLibPanelTest, ShortPanelHasNoPreviewArea)
{
    m_panel->resize(220, 260);
    Arrange();
    Select("Letters");
    EXPECT_FALSE(m_panel->PreviewPanel->isVisibleTo(m_panel.get()));
    // The list keeps the room the preview would have taken.
    EXPECT_EQ(List().height(), m_panel->Layout().List.Height());
    EXPECT_EQ(List().geometry().bottom() + 1, m_panel->Layout().List.Bottom);
}

TEST_F(ClipLibPanelTest, PreviewIsDrawnOnlyWhileItsAreaShows)
{
    Select("Letters");
    const std::string first = RecentClip();
    EXPECT_EQ(m_panel->PreviewedClip, first);
    // Too short for the preview: the area hides, its scroll box keeps its last size.
    m_panel->resize(220, 260);
    Arrange();
    ASSERT_FALSE(m_panel->PreviewPanel->isVisibleTo(m_panel.get()));
    List().setCurrentRow(1);
    ASSERT_NE(RecentClip(), first);
    m_panel->UpdatePreview();
    EXPECT_EQ(m_panel->PreviewedClip, first);
    EXPECT_FALSE(m_panel->PreviewRedrawPending());

    // Room again: the area shows the clip selected meanwhile.
    m_panel->resize(220, 560);
    Arrange();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_panel->PreviewedClip, RecentClip());
}

TEST_F(ClipLibPanelTest, LongNameGetsTheWholeNameAsItsHint)
{
    m_panel->resize(170, 560);
    Arrange();
    Select("Letters");
    const std::string longName = Folder("Letters").Files[0].Name;
    ASSERT_EQ(longName.rfind("A remarkably long", 0), 0u);
    SendMouse(QEvent::MouseMove, ItemCentre(0), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(
        List().toolTip().contains(QString::fromStdString(longName.substr(0, longName.size() - 4))));
    EXPECT_FALSE(List().toolTip().contains(".rtf"));
    // A name that fits has no hint.
    SendMouse(QEvent::MouseMove, ItemCentre(1), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(List().toolTip().isEmpty());
    SaveTestPicture(*m_panel, PictureGroup, "list-mode-narrow.png");
}

TEST_F(ClipLibPanelTest, PictureThumbnailHintGivesTheSize)
{
    Select("Images");
    const int banner = 0; // "Banner.png" sorts first
    QCoreApplication::processEvents();
    SaveTestPicture(List(), PictureGroup, "thumbnail-list.png"); // draws, so the cache knows it
    SendMouse(QEvent::MouseMove, ItemCentre(banner), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(List().toolTip().contains("Banner.png")) << List().toolTip().toStdString();
    EXPECT_TRUE(List().toolTip().contains("Size: 400x100 pixels"))
        << List().toolTip().toStdString();
}

TEST_F(ClipLibPanelTest, DoubleClickInsertsAndDeleteKeyDeletesTheClip)
{
    Select("Letters");
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, ItemCentre(1));
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, ItemCentre(1));
    EXPECT_EQ(m_commands.Ran, (std::vector<int32_t> { 5200 }));
    EXPECT_EQ(RecentClip(), Folder("Letters").Path + "Greeting.rtf");

    m_commands.Ran.clear();
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Delete);
    EXPECT_EQ(m_commands.Ran, (std::vector<int32_t> { 5205 }));

    // The right button selects the clip under it.
    SendMouse(QEvent::MouseButtonPress, ItemCentre(2), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(RecentClip(), Folder("Letters").Path + "Signature.rtf");
}

TEST_F(ClipLibPanelTest, DragOffersOnlyTheClipFormat)
{
    Select("Letters");
    TDragWatch watch(List());
    const QPoint down = ItemCentre(1);
    SendMouse(QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, down + QPoint(3, -2), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(watch.Drag()) << "no drag started";
    const TClipboardFormatInfo* clipFormat = FindClipboardFormat(ClipLibClipFormat);
    ASSERT_NE(clipFormat, nullptr);
    EXPECT_EQ(watch.Drag()->mimeData()->formats(),
              QStringList { QString::fromUtf8(clipFormat->WriteAs.front().data(),
                                              clipFormat->WriteAs.front().size()) });
    EXPECT_EQ(watch.Drag()->supportedActions(), Qt::CopyAction);
    // The drop inserts the recent clip: the one the drag began on.
    EXPECT_EQ(RecentClip(), Folder("Letters").Path + "Greeting.rtf");

    // Given up, the drag does not start again while the button stays down; a new press
    // starts the next one.
    watch.DragObject.clear();
    SendMouse(QEvent::MouseMove, down + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(watch.Drag());
    SendMouse(QEvent::MouseButtonRelease, down, Qt::LeftButton, Qt::NoButton);
    SendMouse(QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, down + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(watch.Drag());
    SendMouse(QEvent::MouseButtonRelease, down, Qt::LeftButton, Qt::NoButton);
}

TEST_F(ClipLibPanelTest, NoDragFarFromThePressOrWithTheOptionOff)
{
    Select("Letters");
    TDragWatch watch(List());
    const QPoint down = ItemCentre(0);
    SendMouse(QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, down + QPoint(0, 6), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, down, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(watch.Drag());
    SendMouse(QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, down + QPoint(1, 1), Qt::NoButton, Qt::LeftButton,
              Qt::ControlModifier);
    SendMouse(QEvent::MouseButtonRelease, down, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(watch.Drag());

    GetOptions().Edit.Flags &= ~TEditOptions::efDragAndDrop;
    SendMouse(QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton);
    SendMouse(QEvent::MouseMove, down + QPoint(1, 1), Qt::NoButton, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, down, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(watch.Drag());
}

TEST_F(ClipLibPanelTest, PreviewShowsTheSelectedClip)
{
    Select("Letters");
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, ItemCentre(1));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_panel->PreviewRedrawPending());
    EXPECT_TRUE(m_panel->HasPreview);
    EXPECT_EQ(m_panel->PreviewedClip, RecentClip());
    SaveTestPicture(*m_panel, PictureGroup, "preview-document.png");

    // A table is drawn as wide as the box allows.
    Select("Tables");
    EXPECT_TRUE(m_panel->HasPreview);
    EXPECT_EQ(m_panel->PreviewImage->Picture().width(),
              m_panel->PreviewScrollBox->maximumViewportSize().width() - 4 -
                  m_panel->PreviewScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    SaveTestPicture(*m_panel, PictureGroup, "preview-table.png");

    Select("Images");
    EXPECT_TRUE(m_panel->HasPreview);
    EXPECT_EQ(m_panel->PreviewedClip, Folder("Images").Path + "Banner.png");
    SaveTestPicture(*m_panel, PictureGroup, "preview-picture.png");

    // A clip that went away shows "(None)".
    fs::remove(Folder("Images").Path + "Square.png");
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, ItemCentre(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_panel->PreviewedClip, Folder("Images").Path + "Square.png");
    EXPECT_FALSE(m_panel->HasPreview);

    // Without the preview image only the check box row stays.
    m_panel->ShowPreviewBox->click();
    EXPECT_FALSE(GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clPreview);
    EXPECT_FALSE(m_panel->PreviewScrollBox->isVisibleTo(m_panel.get()));
    EXPECT_EQ(m_panel->PreviewPanel->height(), ScaleToUiFont(21));
    SaveTestPicture(*m_panel, PictureGroup, "preview-off.png");
}

TEST_F(ClipLibPanelTest, PreviewButtonEnlargesTheSelectedClipEvenWithThePreviewOff)
{
    Select("Images");
    m_panel->ShowPreviewBox->click();
    ASSERT_FALSE(GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clPreview);
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, ItemCentre(2));
    QCoreApplication::processEvents();
    QString shown;
    QTimer::singleShot(0, [&] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            shown = window->metaObject()->className();
            SaveTestPicture(*window, PictureGroup, "enlarged-picture.png");
            window->close();
        }
    });
    QTest::mouseClick(m_panel->PreviewButton, Qt::LeftButton);
    EXPECT_EQ(shown, "TImagePreviewForm");
    // The clip selected last, not the one the hidden preview showed before.
    EXPECT_EQ(m_panel->PreviewedClip, Folder("Images").Path + "Tall.png");
    EXPECT_TRUE(m_panel->HasPreview);
    // The option stays as the user left it.
    EXPECT_FALSE(GetOptions().ClipLibrary.Flags & TClipLibraryOptions::clPreview);
}

TEST_F(ClipLibPanelTest, PageServicesAnswerForAShownPanel)
{
    TClipPageServices services(*m_panel);
    services.ShowClipFolder(Folder("Images").Path);
    EXPECT_EQ(m_panel->SelectedFolder(), &Folder("Images"));
    EXPECT_TRUE(services.ClipFolderHasClips());
    EXPECT_EQ(services.ClipFolderFileNames(),
              (std::vector<std::string> { "Banner.png", "Square.png", "Tall.png" }));
    EXPECT_EQ(services.SelectedClipFileName(), "Banner.png");

    services.ShowClipFolder(Folder("Empty").Path);
    EXPECT_FALSE(services.ClipFolderHasClips());
    EXPECT_EQ(services.SelectedClipFileName(), "");
    // An unknown folder changes nothing.
    services.ShowClipFolder(m_library.Root->Path + "Nowhere/");
    EXPECT_EQ(m_panel->SelectedFolder(), &Folder("Empty"));

    services.ShowClipFolder(Folder("Letters").Path);
    m_panel->hide();
    EXPECT_FALSE(services.ClipFolderHasClips());
}
