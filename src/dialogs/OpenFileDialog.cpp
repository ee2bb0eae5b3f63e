/*
 * Embeds a non-native QFileDialog as a child widget on the left of a horizontal layout, with the
 * preview panel on the right, and appends a folders row (label, history combo, read-only box) to
 * the file dialog's own grid. Run copies the public fields into the file dialog, runs the outer
 * dialog with exec, and copies the chosen files back on acceptance. The inner dialog's finished
 * signal is what ends that exec. Selection changes reach the preview through a single-shot timer.
 * Folder changes restore a file name saved before a history jump and reselect the matching history
 * entry.
 */
#include "dialogs/OpenFileDialog.h"

#include "controls/WorkArea.h"
#include "dialogs/DocumentFileDialogs.h"
#include "dialogs/FilePreviewPanel.h"
#include "dialogs/FolderHistoryDialog.h"
#include "foundation/DisplayText.h"
#include "foundation/FileList.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/ProgramPaths.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Preview widths in dialog units; Run turns them into pixels as units times the average character
// width divided by 4, so 186 units at an 8-pixel average character width give 372 pixels.
constexpr int32_t NarrowPreviewUnits = 106;
constexpr int32_t WidePreviewUnits = 186;
constexpr int32_t WidePreviewMonitorWidth = 1024;
constexpr int32_t SelectionNoticeDelayMs = 200;
constexpr int MinListWidth = 600;
constexpr int MinListHeight = 440;
constexpr int32_t DroppedFolderItems = 16;
// The longest file name box text kept across a jump to a history folder.
constexpr qsizetype MaxSavedFileName = 260;
// A separator wider than any combo still ends.
constexpr int32_t MaxSeparatorLength = 1000;

const QString EditHistoryItem = QStringLiteral("Edit History List...");
const QString RemoveAllItem = QStringLiteral("Remove All");
const QString RemoveObsoleteItem = QStringLiteral("Remove Obsolete");

// Without a screen for the main form the fallback is exactly the wide threshold, so the wide
// preview is chosen.
int32_t DefaultMonitorWidth()
{
    const QScreen* screen = MainFormScreen();
    return screen ? screen->geometry().width() : WidePreviewMonitorWidth;
}

} // namespace

TExOpenDialog::TExOpenDialog(QWidget* owner) : TFormEx(owner)
{
    // MonitorWidth is a replaceable std::function; this is only the default it starts with.
    MonitorWidth = DefaultMonitorWidth;
    setSizeGripEnabled(true);

    m_previewPanel = new TFilePreviewPanel(this);
    m_folderLabel = new QLabel(QStringLiteral("&Folders:"), this);
    m_folderCombo = new QComboBox(this);
    m_folderCombo->setMaxVisibleItems(DroppedFolderItems);
    m_folderCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_folderCombo->setMinimumContentsLength(20);
    // The filter lets eventFilter refill the combo whenever the combo is resized.
    m_folderCombo->installEventFilter(this);
    m_folderLabel->setBuddy(m_folderCombo);
    m_readOnlyCheck = new QCheckBox(QStringLiteral("Open as\nread-only"), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 0);
    layout->setSpacing(0);
    layout->addWidget(m_previewPanel);

    m_selectionTimer = new QTimer(this);
    m_selectionTimer->setSingleShot(true);
    m_selectionTimer->setInterval(SelectionNoticeDelayMs);
    connect(m_selectionTimer, &QTimer::timeout, this, &TExOpenDialog::DoSelectionChange);
    connect(m_folderCombo, &QComboBox::activated, this, &TExOpenDialog::FolderComboClick);
    // The first file dialog is made here; since m_fileDialogUsed is still false, the first Run
    // uses this one.
    MakeFileDialog();
}

// Every run gets a new standard dialog, as a new dialog window would be: one that has
// accepted once no longer takes a typed path the next time.
void TExOpenDialog::MakeFileDialog()
{
    // The folder row widgets belong to the old dialog's layout, so they are moved back to this
    // object first; otherwise deleting the dialog would delete them with it.
    if (m_fileDialog) {
        for (QWidget* rowWidget : { static_cast<QWidget*>(m_folderLabel),
                                    static_cast<QWidget*>(m_folderCombo),
                                    static_cast<QWidget*>(m_readOnlyCheck) })
            rowWidget->setParent(this);
        delete m_fileDialog;
    }
    m_fileDialog = new QFileDialog(this);
    // The options row can only be added to the non-native dialog's layout, and Qt::Widget makes it
    // a child pane instead of a separate window.
    m_fileDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_fileDialog->setWindowFlags(Qt::Widget);

    // The folder row lines up with the file name box: its label under the box's label,
    // the combo under the box, the read-only box under the buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(m_fileDialog->layout())) {
        // Using rowCount as the row index puts the folder row below every existing row of the
        // grid.
        const int row = grid->rowCount();
        grid->addWidget(m_folderLabel, row, 0);
        grid->addWidget(m_folderCombo, row, 1);
        grid->addWidget(m_readOnlyCheck, row, 2);
    } else {
        auto* folderRow = new QHBoxLayout;
        folderRow->addWidget(m_folderLabel);
        folderRow->addWidget(m_folderCombo, 1);
        folderRow->addWidget(m_readOnlyCheck);
        m_fileDialog->layout()->addItem(folderRow);
    }
    // Reparenting hides widgets, so the label and combo are shown again here; the read-only box's
    // visibility is left to DoShow.
    m_folderLabel->show();
    m_folderCombo->show();
    // Index 0 puts the file dialog left of the preview, and stretch 1 gives it all extra width
    // since the preview has a fixed width.
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_fileDialog, 1);

    connect(m_fileDialog, &QFileDialog::currentChanged, this, [this](const QString& path) {
        // Each change restarts the timer, so only a selection held for 200 ms reaches the preview;
        // folders clear the selected file.
        m_selectedFile = QFileInfo(path).isDir() ? std::string() : path.toStdString();
        m_selectionTimer->start();
    });
    connect(m_fileDialog, &QFileDialog::directoryEntered, this, &TExOpenDialog::DoFolderChange);
    connect(m_fileDialog, &QFileDialog::filterSelected, this, &TExOpenDialog::DoTypeChange);
    // Ending the embedded dialog ends the outer exec with the same outcome.
    connect(m_fileDialog, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            accept();
        else
            reject();
    });
}

TExOpenDialog::~TExOpenDialog() = default;

// For example, 800 gives 106 units, while 1024 or more gives 186.
int32_t TExOpenDialog::PreviewWidthUnits(int32_t monitorWidth)
{
    return monitorWidth < WidePreviewMonitorWidth ? NarrowPreviewUnits : WidePreviewUnits;
}

bool TExOpenDialog::Execute()
{
    const bool confirmed = Run(TAcceptMode::Open, ShowPreview);
    InitialDir.clear();
    m_previewPanel->ForgetLastName();
    return confirmed;
}

int32_t TExOpenDialog::CurrentFilterIndex() const
{
    // A filter not found in the list counts as the first; otherwise the 0-based position plus one,
    // so the third filter gives 3.
    const qsizetype index = m_filters.indexOf(m_fileDialog->selectedNameFilter());
    return index < 0 ? 1 : static_cast<int32_t>(index) + 1;
}

QLineEdit* TExOpenDialog::FileNameEdit() const
{
    // Found by Qt's internal object name; null when absent, which every caller checks.
    return m_fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

bool TExOpenDialog::Run(TAcceptMode mode, bool withPreview)
{
    // Fallback order: InitialDir as given, then FileName's folder, then the process's current
    // folder.
    if (InitialDir.empty())
        InitialDir = ExtractFilePath(FileName);
    if (InitialDir.empty())
        InitialDir = GetCurrentFolder();
    // From the second run on, a new file dialog replaces the used one.
    if (m_fileDialogUsed)
        MakeFileDialog();
    m_fileDialogUsed = true;
    m_initialized = false;
    m_fileNameSaved = false;
    m_savedFileName.clear();
    m_selectedFile.clear();

    setWindowTitle(QString::fromStdString(Title));
    m_filters = FileDialogNameFilters(Filter);
    const bool save = mode == TAcceptMode::Save;
    m_fileDialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    m_fileDialog->setFileMode(save          ? QFileDialog::AnyFile
                              : MultiSelect ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
    m_fileDialog->setNameFilters(m_filters);
    if (!m_filters.isEmpty())
        m_fileDialog->selectNameFilter(
            m_filters.at(std::clamp<qsizetype>(FilterIndex - 1, 0, m_filters.size() - 1)));
    // A name typed without an extension takes the chosen filter's; the default one only
    // where the filter names none.
    QString suffix;
    if (save) {
        suffix = FirstMaskExtension(m_fileDialog->selectedNameFilter());
        if (suffix.isEmpty())
            suffix = QString::fromStdString(DefaultExt);
    }
    // Open runs set an empty suffix, so a save run's suffix does not carry over.
    m_fileDialog->setDefaultSuffix(suffix);
    m_fileDialog->setDirectory(QString::fromStdString(InitialDir));
    m_fileDialog->selectFile(QString::fromStdString(ExtractFileName(FileName)));
    // Qt keeps the last run's text for an empty name.
    if (QLineEdit* edit = FileNameEdit(); edit && FileName.empty())
        edit->clear();
    m_fileDialog->setVisible(true);

    m_previewPanel->setVisible(withPreview);
    // An empty MonitorWidth passes 0 and so picks the narrow preview.
    const int32_t units = PreviewWidthUnits(MonitorWidth ? MonitorWidth() : 0);
    const int previewWidth = units * fontMetrics().averageCharWidth() / 4;
    m_previewPanel->setFixedWidth(previewWidth);
    // The first run gets room for a useful list; later runs keep the size the user gave.
    if (!testAttribute(Qt::WA_Resized)) {
        resize(MinListWidth + (withPreview ? previewWidth : 0),
               std::max(m_fileDialog->sizeHint().height(), MinListHeight));
    }

    const int result = exec();
    m_selectionTimer->stop();
    // True afterwards only if the caller offered the box and the user checked it.
    OpenReadOnly = OpenReadOnly && m_readOnlyCheck->isChecked();
    if (result != QDialog::Accepted)
        return false;
    const QStringList chosen = m_fileDialog->selectedFiles();
    // An accepted dialog with no selected files still counts as not confirmed and leaves Files
    // untouched.
    if (chosen.isEmpty())
        return false;
    Files.clear();
    for (const QString& file : chosen)
        Files.push_back(file.toStdString());
    FileName = Files.front();
    FilterIndex = CurrentFilterIndex();
    // Each chosen file's folder is added, so a multiple selection adds its folder once per file.
    if (FolderHistory) {
        for (const std::string& file : Files)
            FolderHistory->Add(ExtractFilePath(file));
    }
    return true;
}

void TExOpenDialog::showEvent(QShowEvent* event)
{
    TFormEx::showEvent(event);
    DoShow();
}

void TExOpenDialog::resizeEvent(QResizeEvent* event)
{
    TFormEx::resizeEvent(event);
    // Resizes before the first show are skipped; showEvent handles that case.
    if (isVisible())
        DoShow();
}

bool TExOpenDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The shortened folders depend on the combo's width.
    if (watched == m_folderCombo && event->type() == QEvent::Resize)
        FillFolderCombo();
    return TFormEx::eventFilter(watched, event);
}

void TExOpenDialog::DoShow()
{
    // m_initialized is reset in each Run, so the box starts unchecked once per run and not on
    // every resize.
    if (!m_initialized) {
        m_readOnlyCheck->setChecked(false);
        m_readOnlyCheck->setVisible(OpenReadOnly);
        m_initialized = true;
    }
    FillFolderCombo();
}

void TExOpenDialog::FillFolderCombo()
{
    // Blocks the combo's signals while it is rebuilt and reselected.
    const QSignalBlocker quiet(m_folderCombo);
    m_folderCombo->clear();
    if (FolderHistory && !FolderHistory->Paths.empty()) {
        const QFontMetrics metrics = m_folderCombo->fontMetrics();
        const TTextMeasurer measure = [&metrics](std::string_view text) {
            return metrics.horizontalAdvance(
                QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        };
        const int32_t comboWidth = m_folderCombo->width();
        // The room for a path is the combo width less the scroll bar extent and a fixed margin.
        const int32_t room = comboWidth - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 13;
        for (const std::string& folder : FolderHistory->Paths) {
            // The text shown may be shortened; the item data keeps the full path.
            m_folderCombo->addItem(QString::fromStdString(FitPathToWidth(folder, measure, room)),
                                   QString::fromStdString(folder));
        }
        QString separator = QStringLiteral("-");
        while (metrics.horizontalAdvance(separator) < comboWidth &&
               separator.size() < MaxSeparatorLength)
            separator.append(QLatin1Char('-'));
        m_folderCombo->addItem(separator);
        m_folderCombo->addItem(RemoveObsoleteItem);
        m_folderCombo->addItem(RemoveAllItem);
    }
    // The edit item is always added last, even with no history, so it is always at count - 1.
    m_folderCombo->addItem(EditHistoryItem);
    SelectCurrentFolder();
}

void TExOpenDialog::SelectCurrentFolder()
{
    const std::string current = CurrentFolder();
    // Only the first entries, one per history path, are folders; both sides carry a trailing
    // backslash before comparing.
    const int folders = FolderHistory ? static_cast<int>(FolderHistory->Paths.size()) : 0;
    for (int index = 0; index < folders && index < m_folderCombo->count(); ++index) {
        if (SamePath(WithTrailingBackslash(FolderHistory->Paths[static_cast<size_t>(index)]),
                     current)) {
            m_folderCombo->setCurrentIndex(index);
            return;
        }
    }
    m_folderCombo->setCurrentIndex(-1);
}

std::string TExOpenDialog::CurrentFolder() const
{
    return WithTrailingBackslash(m_fileDialog->directory().absolutePath().toStdString());
}

void TExOpenDialog::FolderComboClick(int index)
{
    // With N history paths the items are N paths, a separator, Remove Obsolete, Remove All and
    // Edit; with N = 3, count is 7 and indexes 6, 5, 4 and 3 are Edit, Remove All, Remove Obsolete
    // and the separator.
    const int count = m_folderCombo->count();
    if (index < 0 || index >= count)
        return;
    if (index == count - 1) {
        if (FolderHistory)
            EditFolderHistory(*FolderHistory, this);
        FillFolderCombo();
        return;
    }
    // Without a history only the edit item exists, and it was handled above.
    if (!FolderHistory)
        return;
    if (index == count - 2) {
        FolderHistory->Paths.clear();
        FillFolderCombo();
        return;
    }
    if (index == count - 3) {
        FolderHistory->RemoveMissing();
        FillFolderCombo();
        return;
    }
    // The separator, or any index past the paths, is no folder, so the selection is cleared.
    if (index == count - 4 || index >= static_cast<int>(FolderHistory->Paths.size())) {
        m_folderCombo->setCurrentIndex(-1);
        return;
    }
    // Moving to the folder must not lose the name the user has typed.
    if (!m_fileNameSaved) {
        if (const QLineEdit* edit = FileNameEdit())
            m_savedFileName = edit->text().left(MaxSavedFileName).toStdString();
        m_fileNameSaved = true;
    }
    // Copied, since FolderHistory's paths could change before use.
    const std::string folder = FolderHistory->Paths[static_cast<size_t>(index)];
    m_fileDialog->setDirectory(QString::fromStdString(folder));
    DoFolderChange();
}

void TExOpenDialog::DoSelectionChange()
{
    if (!m_selectedFile.empty())
        m_previewPanel->ShowFile(m_selectedFile);
}

void TExOpenDialog::DoFolderChange()
{
    // Puts back the text FolderComboClick saved, once, then forgets it.
    if (m_fileNameSaved) {
        if (QLineEdit* edit = FileNameEdit())
            edit->setText(QString::fromStdString(m_savedFileName));
        m_fileNameSaved = false;
    }
    SelectCurrentFolder();
    // The selection stayed behind in the folder left.
    m_selectedFile.clear();
    // The preview is refreshed with the cleared selection.
    m_previewPanel->ShowFile(m_selectedFile);
}

void TExOpenDialog::DoTypeChange()
{
    // The callback is optional and runs before the preview is refreshed.
    if (OnTypeChange)
        OnTypeChange();
    // The preview forgets its last name before it is shown the current selection again, as Execute
    // does after each run.
    m_previewPanel->ForgetLastName();
    m_previewPanel->ShowFile(m_selectedFile);
}
