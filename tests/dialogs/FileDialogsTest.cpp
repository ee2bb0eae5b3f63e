/*
 * Tests the document file dialogs and the folder history editor by running the real modal dialogs
 * and scripting the user's part. DialogScript polls every 5 ms for the active modal widget and
 * runs its steps in order; a step declines until a dialog of its kind is visible and is retried on
 * the next tick. OnFileDialog and OnHistoryEditor build such steps and queue their actions, so a
 * nested modal dialog opened by one action can be answered by a later step. The fixture saves the
 * dispatcher's three folder histories and the DocsToKeep option, starts each test with the
 * histories empty and unlocked and DocsToKeep at 9, and restores everything afterwards. The tests
 * then check returned names, filter indexes and what the histories hold.
 */
#include "dialogs/DocumentFileDialogs.h"
#include "dialogs/FilePreviewPanel.h"
#include "dialogs/FolderHistoryDialog.h"
#include "dialogs/OpenFileDialog.h"
#include "dialogs/PictureSaveFileDialog.h"
#include "dialogs/SaveFileDialog.h"
#include "documents/DocDispatcher.h"
#include "documents/DocFormats.h"
#include "foundation/FileList.h"
#include "foundation/Options.h"
#include "support/LinkTestDoubles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Acts on the modal dialogs of a test in turn: each step waits until a dialog of its kind
// is up and ready for the user, so that one script can answer several runs and the
// dialogs one opens from another.
class DialogScript
{
public:
    using Step = std::function<bool(QWidget* modal)>;

    // Polling starts at construction and ends when the script is destroyed, so a script's scope
    // bounds the dialogs it answers.
    explicit DialogScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Once every step has run, later modal dialogs are ignored; several scripts can
            // therefore be alive in one test.
            if (m_next >= m_steps.size())
                return;
            QWidget* modal = QApplication::activeModalWidget();
            // No modal dialog yet: wait for the next tick.
            if (!modal)
                return;
            // A question Qt's dialog asks would wait for ever.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Rejecting the box lets the dialog go on, so the test fails instead of hanging.
                ADD_FAILURE() << "unexpected message: " << box->text().toStdString();
                box->reject();
                return;
            }
            // The step is counted before it runs. A step that declines by returning false is
            // uncounted and retried on the next tick, so the steps never run out of order.
            const size_t step = m_next++;
            if (!m_steps[step](modal))
                --m_next;
        });
        m_timer.start();
    }

    // True only when every step has acted on a dialog; the tests check it to catch a dialog that
    // never appeared.
    bool Finished() const { return m_next == m_steps.size(); }

private:
    std::vector<Step> m_steps;
    size_t m_next { 0 };
    QTimer m_timer;
};

// Steps may open nested modal dialogs, and a timer does not fire again while its own
// handler runs: the script's next steps need it to.
template <typename TDialog>
void ActOutsideTheTimer(TDialog* dialog, const std::function<void(TDialog&)>& act)
{
    // The queued call runs from the event loop after the timer handler has returned. A modal loop
    // that the action opens then does not block the timer that the next steps rely on.
    QMetaObject::invokeMethod(
        dialog, [dialog, act] { act(*dialog); }, Qt::QueuedConnection);
}

// A step for the file dialogs: a run is ready once its file list is shown again.
DialogScript::Step OnFileDialog(std::function<void(TExOpenDialog&)> act)
{
    return [act = std::move(act)](QWidget* modal) {
        auto* dialog = qobject_cast<TExOpenDialog*>(modal);
        // A run counts as ready only when both the outer dialog and its embedded QFileDialog are
        // visible; before that, the step declines.
        if (!dialog || !dialog->isVisible() || !dialog->FileDialog()->isVisible())
            return false;
        ActOutsideTheTimer(dialog, act);
        return true;
    };
}

DialogScript::Step OnHistoryEditor(std::function<void(TEdtFldrHistoryLstFrm&)> act)
{
    return [act = std::move(act)](QWidget* modal) {
        auto* form = qobject_cast<TEdtFldrHistoryLstFrm*>(modal);
        // The editor is ready as soon as it is visible.
        if (!form || !form->isVisible())
            return false;
        ActOutsideTheTimer(form, act);
        return true;
    };
}

void TypeName(TExOpenDialog& dialog, const std::string& name)
{
    dialog.FileNameEdit()->setText(QString::fromStdString(name));
}

void Confirm(TExOpenDialog& dialog)
{
    // Invokes the embedded dialog's accept through the meta-object, as its accept button would.
    QMetaObject::invokeMethod(dialog.FileDialog(), "accept");
}

void ChooseFilter(TExOpenDialog& dialog, int32_t index)
{
    QFileDialog* files = dialog.FileDialog();
    // The index is 1-based, like the filter indexes the dialogs return: 8 selects
    // nameFilters().at(7).
    const QString filter = files->nameFilters().at(index - 1);
    files->selectNameFilter(filter);
    // The signal is emitted explicitly so that the dialog's handling of a user's filter choice
    // runs.
    emit files->filterSelected(filter);
}

QStringList ComboItems(const QComboBox& combo)
{
    QStringList items;
    for (int index = 0; index < combo.count(); ++index)
        items.append(combo.itemText(index));
    return items;
}

std::string Slashed(const fs::path& folder)
{
    // The histories store folders with a trailing "/", so expected values are built the same way.
    return folder.string() + "/";
}

// The dispatcher's folder histories and the list length belong to the whole process:
// each test starts them empty and puts them back.
class FileDialogsTest : public ::testing::Test
{
protected:
    // The current histories are copied before the body clears them.
    FileDialogsTest()
        : m_open(GetDocDispatcher().OpenDocFolders), m_save(GetDocDispatcher().SaveDocAsFolders),
          m_pictures(GetDocDispatcher().InsertPictureFolders),
          m_docsToKeep(GetOptions().General.DocsToKeep)
    {
        // A fixed length keeps the tests independent of the options a user has set.
        GetOptions().General.DocsToKeep = 9;
        for (TFileList* list : Histories()) {
            list->Paths.clear();
            list->Locked = false;
        }
    }
    ~FileDialogsTest() override
    {
        // The saved copies must be in the same order as Histories returns the lists.
        const TFileList* saved[] = { &m_open, &m_save, &m_pictures };
        const std::vector<TFileList*> lists = Histories();
        for (size_t i = 0; i < lists.size(); ++i) {
            lists[i]->Paths = saved[i]->Paths;
            lists[i]->Locked = saved[i]->Locked;
        }
        GetOptions().General.DocsToKeep = m_docsToKeep;
    }

    static std::vector<TFileList*> Histories()
    {
        TDocDispatcher& dispatcher = GetDocDispatcher();
        return { &dispatcher.OpenDocFolders, &dispatcher.SaveDocAsFolders,
                 &dispatcher.InsertPictureFolders };
    }
    std::string Write(const std::string& relative)
    {
        // Parent folders are created so nested names such as "docs/a.rtf" can be written directly.
        const fs::path path = dir.Path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "{\\rtf1 x}";
        return path.string();
    }

    TempDir dir;
    TDocumentFileDialogs dialogs { nullptr };

private:
    TFileList m_open;
    TFileList m_save;
    TFileList m_pictures;
    int32_t m_docsToKeep;
};

TEST_F(FileDialogsTest, OpenShowsTheFiltersAndGivesTheFileTheFilterAndTheReadOnlyBox)
{
    const std::string file = Write("docs/a.rtf");
    QStringList shownFilters;
    bool boxShown = false;
    // The preview reads a file as opening it with the filter would: filters of one
    // format expect it, the others detect it.
    std::vector<int32_t> previewFormats;
    DialogScript script({ OnFileDialog([&](TExOpenDialog& dialog) {
        shownFilters = dialog.FileDialog()->nameFilters();
        boxShown = dialog.ReadOnlyCheck()->isVisible();
        dialog.ReadOnlyCheck()->setChecked(true);
        // The filters are chosen in turn, and the last one, 8, is the one returned as filterIndex.
        for (const int32_t filter : { 2, 9, 8 }) {
            ChooseFilter(dialog, filter);
            previewFormats.push_back(dialog.PreviewPanel()->PreviewFormat());
        }
        TypeName(dialog, file);
        dialog.grab().save(QStringLiteral("/tmp/open-document-dialog.png"));
        Confirm(dialog);
    }) });
    int32_t filterIndex = 0;
    bool readOnly = false;
    const std::vector<std::string> files = dialogs.ShowOpenDialog(filterIndex, readOnly);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(files, std::vector<std::string> { file });
    EXPECT_EQ(filterIndex, 8);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(shownFilters, FileDialogNameFilters(OpenDocumentFilter()));
    EXPECT_EQ(previewFormats, (std::vector<int32_t> { 1, 7, 7 }));
    // Opening a file adds its folder, slash-terminated, to the open history.
    EXPECT_EQ(GetDocDispatcher().OpenDocFolders.Paths,
              std::vector<std::string> { Slashed(dir.Path() / "docs") });

    // The same dialog under another title offers no read-only box.
    DialogScript titled({ OnFileDialog([&](TExOpenDialog& dialog) {
        boxShown = dialog.ReadOnlyCheck()->isVisible();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert File"));
        dialog.reject();
    }) });
    // Cancelling returns no files. Afterwards the shared open dialog has its "Open Document" title
    // back.
    EXPECT_TRUE(dialogs.ShowOpenDialogTitled("Insert File").empty());
    EXPECT_TRUE(titled.Finished());
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(dialogs.OpenDocDlg().Title, "Open Document");
}

TEST_F(FileDialogsTest, ConfirmedSavesAddTheirFolderUnlessTheHistoryIsLocked)
{
    const std::string older = Slashed(dir.Path() / "older");
    for (const bool locked : { false, true }) {
        SCOPED_TRACE(locked ? "locked" : "open");
        TFileList& history = GetDocDispatcher().SaveDocAsFolders;
        history.Paths = { older };
        history.Locked = locked;
        const std::string target = (dir.Path() / "notes").string();
        DialogScript script({ OnFileDialog([&](TExOpenDialog& dialog) {
            TypeName(dialog, target);
            Confirm(dialog);
        }) });
        int32_t filterIndex = 1;
        // The typed name has no extension, so the save dialog appends ".rtf" for filter 1.
        const std::optional<std::string> name =
            dialogs.ShowSaveDialog("Save As", Write("first.rtf"), filterIndex);
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, target + ".rtf");
        // Unlocked, the new folder goes in front of the older one; locked, the history is left
        // exactly as it was.
        const std::vector<std::string> expected =
            locked ? std::vector<std::string> { older }
                   : std::vector<std::string> { Slashed(dir.Path()), older };
        EXPECT_EQ(history.Paths, expected);
    }
    // A cancelled dialog adds nothing.
    GetDocDispatcher().SaveDocAsFolders.Locked = false;
    GetDocDispatcher().SaveDocAsFolders.Paths.clear();
    DialogScript cancel({ OnFileDialog([](TExOpenDialog& dialog) { dialog.reject(); }) });
    // The zip dialog is cancelled, which returns no name and adds nothing to the history.
    EXPECT_FALSE(dialogs.ShowSaveZipDialog(Write("pack.zip")).has_value());
    EXPECT_TRUE(GetDocDispatcher().SaveDocAsFolders.Paths.empty());
}

TEST_F(FileDialogsTest, AnotherFileTypeGivesTheTypedNameItsExtension)
{
    QStringList names;
    const auto pickType = [&](int32_t index) {
        return OnFileDialog([&names, index](TExOpenDialog& dialog) {
            ChooseFilter(dialog, index);
            names.append(dialog.FileNameEdit()->text());
            dialog.reject();
        });
    };
    // Text files, and the fifth picture type (GIF).
    DialogScript script({ pickType(FormatToSaveFilterIndex(6)), pickType(5) });
    int32_t filterIndex = 1;
    dialogs.ShowSaveDialog("Save As", Write("first.rtf"), filterIndex);
    int32_t type = 0;
    dialogs.ShowSavePictureDialog("Save Picture As", Slashed(dir.Path()), "Picture001.bmp", type);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(names, (QStringList { "first.txt", "Picture001.gif" }));
    EXPECT_EQ(filterIndex, 1); // a cancelled dialog leaves it
}

TEST_F(FileDialogsTest, TheFolderComboOffersTheHistoryAndItsCommands)
{
    fs::create_directories(dir.Path() / "kept");
    const std::string kept = Slashed(dir.Path() / "kept");
    const std::string gone = Slashed(dir.Path() / "gone");
    TFileList& history = GetDocDispatcher().OpenDocFolders;
    QStringList emptyItems;
    QStringList fullItems;
    QStringList afterObsolete;
    QStringList afterRemoveAll;
    bool editorOpened = false;
    DialogScript script({
        OnFileDialog([&](TExOpenDialog& dialog) {
            emptyItems = ComboItems(*dialog.FolderCombo());
            // Choosing the only item opens the editor.
            emit dialog.FolderCombo()->activated(0);
            // The history is changed while the dialog is open; the items are read again only after
            // the resize.
            history.Paths = { kept, gone };
            history.Locked = true; // the commands still act on a locked history
            dialog.resize(dialog.width() + 1, dialog.height());
            fullItems = ComboItems(*dialog.FolderCombo());
            // With six items, count() - 3 is "Remove Obsolete", which drops "gone/" because only
            // "kept/" exists on disk.
            emit dialog.FolderCombo()->activated(dialog.FolderCombo()->count() - 3);
            afterObsolete = ComboItems(*dialog.FolderCombo());
            // count() - 2 is now "Remove All", which empties the history even though it is locked.
            emit dialog.FolderCombo()->activated(dialog.FolderCombo()->count() - 2);
            afterRemoveAll = ComboItems(*dialog.FolderCombo());
            dialog.reject();
        }),
        OnHistoryEditor([&](TEdtFldrHistoryLstFrm& form) {
            editorOpened = true;
            form.reject();
        }),
    });
    EXPECT_TRUE(dialogs.ShowOpenProjectDialog() == std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(editorOpened);
    EXPECT_EQ(emptyItems, QStringList { "Edit History List..." });
    // Two folders, a separator, then the three commands.
    ASSERT_EQ(fullItems.size(), 6);
    EXPECT_TRUE(fullItems.at(0).endsWith(QStringLiteral("kept/")));
    EXPECT_TRUE(fullItems.at(1).endsWith(QStringLiteral("gone/")));
    EXPECT_TRUE(fullItems.at(2).startsWith(QStringLiteral("---")));
    EXPECT_EQ(fullItems.mid(3),
              (QStringList { "Remove Obsolete", "Remove All", "Edit History List..." }));
    ASSERT_EQ(afterObsolete.size(), 5);
    EXPECT_TRUE(afterObsolete.at(0).endsWith(QStringLiteral("kept/")));
    EXPECT_EQ(afterRemoveAll, QStringList { "Edit History List..." });
    EXPECT_TRUE(history.Paths.empty());
}

TEST_F(FileDialogsTest, ChoosingAHistoryFolderMovesThereAndKeepsTheTypedName)
{
    fs::create_directories(dir.Path() / "target");
    const std::string target = Slashed(dir.Path() / "target");
    GetDocDispatcher().SaveDocAsFolders.Paths = { target };
    QString shownFolder;
    QString nameAfter;
    int selected = -1;
    DialogScript script({ OnFileDialog([&](TExOpenDialog& dialog) {
        // No history item is selected when the dialog opens.
        EXPECT_EQ(dialog.FolderCombo()->currentIndex(), -1);
        TypeName(dialog, "report.htm");
        // Activating item 0 moves the dialog to that folder, keeps the typed name, and leaves the
        // item selected.
        emit dialog.FolderCombo()->activated(0);
        shownFolder = dialog.FileDialog()->directory().absolutePath();
        nameAfter = dialog.FileNameEdit()->text();
        selected = dialog.FolderCombo()->currentIndex();
        dialog.grab().save(QStringLiteral("/tmp/file-dialog-history.png"));
        Confirm(dialog);
    }) });
    const std::optional<std::string> name = dialogs.ShowSaveWebPageDialog(Write("start/page.htm"));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(shownFolder.toStdString() + "/", target);
    EXPECT_EQ(nameAfter, QStringLiteral("report.htm"));
    EXPECT_EQ(selected, 0);
    // The result joins the chosen history folder with the name that was kept.
    EXPECT_EQ(name, target + "report.htm");
}

TEST_F(FileDialogsTest, PicturesOpenSeveralAtOnceFromTheFolderGiven)
{
    const std::string first = Write("shots/a.png");
    const std::string second = Write("shots/b.png");
    // A remembered name in another folder is neither used as the start folder nor proposed as the
    // name.
    dialogs.OpenPicDlg().FileName = Write("old/remembered.png");
    QString startFolder;
    QString presetName;
    QStringList shownFilters;
    DialogScript script({ OnFileDialog([&](TExOpenDialog& dialog) {
        startFolder = dialog.FileDialog()->directory().absolutePath();
        presetName = dialog.FileNameEdit()->text();
        shownFilters = dialog.FileDialog()->nameFilters();
        // Two quoted names select both files, and they come back in the order typed: b then a.
        TypeName(dialog, "\"b.png\" \"a.png\"");
        Confirm(dialog);
    }) });
    const std::vector<std::string> files =
        dialogs.ShowPictureOpenDialog(Slashed(dir.Path() / "shots"));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(startFolder.toStdString(), (dir.Path() / "shots").string());
    EXPECT_EQ(presetName, QString());
    EXPECT_EQ(shownFilters.size(), 12);
    EXPECT_EQ(shownFilters.constLast(), QStringLiteral("All Files (*)"));
    EXPECT_EQ(files, (std::vector<std::string> { second, first }));
    // The folder of the chosen pictures goes into the picture history once.
    EXPECT_EQ(GetDocDispatcher().InsertPictureFolders.Paths,
              std::vector<std::string> { Slashed(dir.Path() / "shots") });
}

TEST_F(FileDialogsTest, ThePreviewIsWiderOnMonitorsFrom1024Pixels)
{
    // Below a 1024-pixel monitor the preview gets 106 units; from 1024 up, it gets 186.
    EXPECT_EQ(TExOpenDialog::PreviewWidthUnits(1023), 106);
    EXPECT_EQ(TExOpenDialog::PreviewWidthUnits(1024), 186);

    struct Case
    {
        int32_t monitorWidth;
        bool showPreview;
    };
    std::vector<int> widths;
    std::vector<bool> shown;
    for (const Case& c : { Case { 1023, true }, Case { 1024, true }, Case { 1024, false } }) {
        TExOpenDialog dialog;
        // The monitor width is supplied by the test, so both sizes can be laid out on any screen.
        dialog.MonitorWidth = [&c] { return c.monitorWidth; };
        dialog.ShowPreview = c.showPreview;
        DialogScript script({ OnFileDialog([&](TExOpenDialog& running) {
            widths.push_back(running.PreviewPanel()->width());
            shown.push_back(running.PreviewPanel()->isVisible());
            running.reject();
        }) });
        dialog.Execute();
    }
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_LT(widths[0], widths[1]);
    // With ShowPreview false the panel is hidden; only the first two widths are compared.
    EXPECT_EQ(shown, (std::vector<bool> { true, true, false }));
}

TEST_F(FileDialogsTest, OnlyThePictureSaveDialogKeepsItsStartingFolder)
{
    const std::string folder = Slashed(dir.Path());
    DialogScript script({ OnFileDialog([](TExOpenDialog& dialog) { dialog.reject(); }),
                          OnFileDialog([](TExOpenDialog& dialog) { dialog.reject(); }) });
    int32_t type = 0;
    // The picture save dialog keeps the InitialDir it was given, while the save-as dialog's
    // InitialDir is empty after its run.
    dialogs.ShowSavePictureDialog("Save Picture As", folder, "Picture001.bmp", type);
    int32_t filterIndex = 1;
    dialogs.SaveAsDlg().InitialDir = folder;
    dialogs.ShowSaveDialog("Save As", "", filterIndex);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(dialogs.SavePictDlg().InitialDir, folder);
    EXPECT_EQ(dialogs.SaveAsDlg().InitialDir, "");
}

TEST_F(FileDialogsTest, TheTemplateChooserWantsAFileInTheTemplatesFolder)
{
    // The doubles collect the messages shown during the test, which are read back below.
    TLinkTestDoubles doubles;
    std::string& templates = GetDocDispatcher().TemplatesFolder;
    const std::string savedTemplates = templates;
    // The templates folder is pointed into the temporary folder and put back after the second
    // chooser.
    templates = Slashed(dir.Path() / "Templates");
    const std::string outside = Write("outside.rtf");
    const std::string inside = Write("Templates/Letters/Invoice.rtf");
    Write("Templates/Plain.rtf");
    QString startFolder;
    QString title;
    QString presetName;
    QString startFolderOfMissing;
    QString presetOfMissing = QStringLiteral("untouched");
    DialogScript script({
        OnFileDialog([&](TExOpenDialog& dialog) {
            startFolder = dialog.FileDialog()->directory().absolutePath();
            presetName = dialog.FileNameEdit()->text();
            title = dialog.windowTitle();
            // A file outside the templates folder brings up one message, and the chooser opens
            // again for the second step.
            TypeName(dialog, outside);
            Confirm(dialog);
        }),
        OnFileDialog([&](TExOpenDialog& dialog) {
            TypeName(dialog, inside);
            Confirm(dialog);
        }),
    });
    // An existing template is proposed as the preset name, with the templates folder as the start
    // folder.
    std::string name = "Plain.rtf";
    const bool chosen = dialogs.ChooseTemplateFile(name, "Choose Template");

    // A template that is gone is not proposed; Cancel then leaves no name.
    DialogScript cancel({ OnFileDialog([&](TExOpenDialog& dialog) {
        startFolderOfMissing = dialog.FileDialog()->directory().absolutePath();
        presetOfMissing = dialog.FileNameEdit()->text();
        dialog.reject();
    }) });
    std::string missing = "Gone.rtf";
    // A missing template is not proposed; cancelling returns false and empties the name.
    EXPECT_FALSE(dialogs.ChooseTemplateFile(missing, "Choose Template"));
    templates = savedTemplates;
    EXPECT_EQ(missing, "");
    EXPECT_EQ(startFolderOfMissing.toStdString(), (dir.Path() / "Templates").string());
    EXPECT_EQ(presetOfMissing, QString());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(chosen);
    // A template in a subfolder comes back relative to the templates folder.
    EXPECT_EQ(name, "Letters/Invoice.rtf");
    EXPECT_EQ(startFolder.toStdString(), (dir.Path() / "Templates").string());
    EXPECT_EQ(presetName, QStringLiteral("Plain.rtf"));
    EXPECT_EQ(title, QStringLiteral("Choose Template"));
    ASSERT_EQ(TLinkTestDoubles::Messages().size(), 1u);
    EXPECT_NE(TLinkTestDoubles::Messages().front().find(
                  "Document templates should be stored under this folder"),
              std::string::npos);
    // The chooser uses the shared open dialog and then restores its title and file name.
    EXPECT_EQ(dialogs.OpenDocDlg().Title, "Open Document");
    EXPECT_EQ(dialogs.OpenDocDlg().FileName, "");
}

TEST_F(FileDialogsTest, TheHistoryEditorSortsAddsRemovesAndLocks)
{
    TFileList history(TFileListKind::Folders);
    // The list is shown sorted without regard to case: "/home/anna/" comes before "/home/Zed/",
    // even though 'Z' precedes 'a' in ASCII.
    history.Paths = { "/srv/b/", "/home/Zed/", "/home/anna/" };
    TEdtFldrHistoryLstFrm form(history);
    std::vector<std::string> browsed = { "/home/bert", "/srv/b/" };
    // Each browse returns the next queued folder, with no dialog shown.
    form.BrowseForFolder = [&browsed](const std::string&) -> std::optional<std::string> {
        const std::string next = browsed.front();
        browsed.erase(browsed.begin());
        return next;
    };
    const auto items = [&form] {
        std::vector<std::string> texts;
        for (int row = 0; row < form.LstBx()->count(); ++row)
            texts.push_back(form.LstBx()->item(row)->text().toStdString());
        return texts;
    };
    EXPECT_EQ(items(), (std::vector<std::string> { "/home/anna/", "/home/Zed/", "/srv/b/" }));
    EXPECT_EQ(form.LstBx()->currentRow(), 0);
    EXPECT_FALSE(form.LockChkBx()->isChecked());

    form.AddBtn()->click(); // gets its trailing "/" and its sorted place
    EXPECT_EQ(items(),
              (std::vector<std::string> { "/home/anna/", "/home/bert/", "/home/Zed/", "/srv/b/" }));
    EXPECT_EQ(form.LstBx()->currentRow(), 1);
    form.AddBtn()->click(); // already listed: only selected
    EXPECT_EQ(form.LstBx()->count(), 4);
    EXPECT_EQ(form.LstBx()->currentRow(), 3);

    form.DelBtn()->click(); // the last item: the new last one is selected
    EXPECT_EQ(form.LstBx()->currentRow(), 2);
    // Three more deletions empty the list and disable Delete.
    for (int left = 3; left > 0; --left)
        form.DelBtn()->click();
    EXPECT_EQ(form.LstBx()->count(), 0);
    EXPECT_FALSE(form.DelBtn()->isEnabled());

    // OK takes the list in its sorted order and the lock; Cancel changes nothing.
    history.Paths = { "/srv/b/", "/home/Zed/", "/home/anna/" };
    // Cancel runs first and leaves the list unsorted and unlocked; OK then sorts it and locks it.
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        DialogScript script({ OnHistoryEditor([ok](TEdtFldrHistoryLstFrm& editor) {
            editor.LockChkBx()->setChecked(true);
            if (ok)
                editor.accept();
            else
                editor.reject();
        }) });
        // EditFolderHistory reports whether the editor was confirmed.
        EXPECT_EQ(EditFolderHistory(history), ok);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(history.Locked, ok);
        const std::vector<std::string> expected =
            ok ? std::vector<std::string> { "/home/anna/", "/home/Zed/", "/srv/b/" }
               : std::vector<std::string> { "/srv/b/", "/home/Zed/", "/home/anna/" };
        EXPECT_EQ(history.Paths, expected);
    }
}

} // namespace
