/*
 * Tests the conversion of pipe-separated filter strings into Qt name filters, and the save dialogs
 * that use them. Tests answer the real modal dialog through zero-delay timers, which fire inside
 * the dialog's own event loop. AnswerFileDialog finds Qt's file dialog, records its filters in
 * g_shownFilters, picks a filter and a name, and accepts. Each test then checks the returned path,
 * the extension added from the chosen filter and the filter or picture type written back.
 */
#include "dialogs/DocumentFileDialogs.h"

#include "documents/DocFormats.h"
#include "documents/SavePictures.h"
#include "io/SaveDocument.h"
#include "model/DocumentFormat.h"
#include "support/TempDir.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(DocumentFileDialogs, FiltersKeepTheirNamesAndSeparateTheirMasks)
{
    // Names and masks alternate. A name that already holds its masks is kept; otherwise the masks
    // are joined with spaces and appended in parentheses, and a mask of *.* becomes *.
    EXPECT_EQ(FileDialogNameFilters("Rich Text Format (*.rtf)|*.rtf|All Document Types|"
                                    "*.rtf;*.txt|All Files (*.*)|*.*"),
              (QStringList { "Rich Text Format (*.rtf)", "All Document Types (*.rtf *.txt)",
                             "All Files (*)" }));
    EXPECT_TRUE(FileDialogNameFilters("").isEmpty());
    // A name with no masks after it yields no filter at all.
    EXPECT_TRUE(FileDialogNameFilters("A name without masks").isEmpty());
    EXPECT_EQ(FileDialogNameFilters(OpenDocumentFilter()).size(), 9);
}

// The file dialog of the modal dialog: the program's dialogs hold Qt's inside them.
QFileDialog* ModalFileDialog()
{
    // Returns null when no modal widget is open; otherwise the modal widget itself or a file
    // dialog found among its children.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        return dialog;
    return modal ? modal->findChild<QFileDialog*>() : nullptr;
}

// The filters the last answered file dialog offered.
QStringList g_shownFilters;

// Answers the next modal file dialog: the chosen filter and the typed name, then OK.
void AnswerFileDialog(const QString& filter, const QString& name)
{
    // A zero-delay timer runs once the event loop spins, which happens inside the modal dialog, so
    // this must be called before the dialog is shown. The ASSERT only leaves the lambda.
    QTimer::singleShot(0, [filter, name] {
        auto* dialog = ModalFileDialog();
        ASSERT_NE(dialog, nullptr);
        g_shownFilters = dialog->nameFilters();
        dialog->selectNameFilter(filter);
        // Emitted by hand so that code listening for the user's filter choice reacts as it would
        // to a real pick.
        emit dialog->filterSelected(filter);
        dialog->selectFile(name);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST(DocumentFileDialogs, SaveGivesTheNameWithTheFilterExtensionAndTheFilterChosen)
{
    TempDir folder;
    TDocumentFileDialogs dialogs(nullptr);
    // The last save filter is picked and the name typed without an extension; the dialog adds the
    // filter's extension, giving notes.txt.
    const QString textFilter = FileDialogNameFilters(SaveDocumentFilter()).constLast();
    AnswerFileDialog(textFilter, QString::fromStdString(folder.File("notes")));
    // Starts at another index so the check below proves the dialog writes the chosen filter back.
    int32_t filterIndex = 1;
    const std::optional<std::string> name =
        dialogs.ShowSaveDialog("Save Document As", folder.File("first.rtf"), filterIndex);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, folder.File("notes.txt"));
    EXPECT_EQ(filterIndex, FormatToSaveFilterIndex(6));
    // Only the formats the program can write are offered.
    EXPECT_EQ(g_shownFilters, FileDialogNameFilters(SaveDocumentFilter()));
    for (int32_t format = 0; format <= 6; ++format) {
        const QString mask =
            QStringLiteral("*.") +
            QString::fromLatin1(DocumentFormatExtension(static_cast<uint8_t>(format)));
        const bool shown = std::ranges::any_of(
            g_shownFilters, [&mask](const QString& filter) { return filter.contains(mask + ")"); });
        EXPECT_EQ(shown, CanWriteFormat(format)) << format;
    }
}

TEST(DocumentFileDialogs, SavePictureOffersTheSevenTypesAndGivesTheChosenOne)
{
    TempDir folder;
    TDocumentFileDialogs dialogs(nullptr);
    const QStringList filters = FileDialogNameFilters(SavePictureFilter());
    ASSERT_EQ(filters.size(), PictureFileTypeCount);
    QStringList shownFilters;
    QString shownFolder;
    // Queued before the answer, so it reads the dialog's filters and folder before it is accepted.
    QTimer::singleShot(0, [&] {
        auto* dialog = ModalFileDialog();
        ASSERT_NE(dialog, nullptr);
        shownFilters = dialog->nameFilters();
        shownFolder = dialog->directory().absolutePath();
        dialog->grab().save(QStringLiteral("/tmp/save-picture-dialog.png"));
    });
    AnswerFileDialog(filters.at(pftGif), QString::fromStdString(folder.File("shot07")));
    int32_t type = pftPng;
    const std::optional<std::string> name = dialogs.ShowSavePictureDialog(
        "Save Picture As", folder.Path().string() + "/", "Picture001.png", type);
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, folder.File("shot07.gif"));
    EXPECT_EQ(type, pftGif);
    EXPECT_EQ(shownFilters, filters);
    EXPECT_EQ(shownFolder.toStdString(), folder.Path().string());
}

} // namespace
