#include "dialogs/DocumentFileDialogs.h"

#include "documents/DocFormats.h"
#include "io/SavePictures.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace {

// The 1-based filter index of the filter among the filters, else 1.
int32_t FilterIndexOf(const QStringList& filters, const QString& filter)
{
    const qsizetype index = filters.indexOf(filter);
    return index < 0 ? 1 : static_cast<int32_t>(index) + 1;
}

QString FilterAt(const QStringList& filters, int32_t index)
{
    if (filters.isEmpty())
        return {};
    return filters.at(std::clamp<qsizetype>(index - 1, 0, filters.size() - 1));
}

// The extension the filter's first mask gives a name typed without one: "rtf" of "*.rtf".
QString DefaultSuffixOf(const QString& filter)
{
    static const QRegularExpression firstMask(QStringLiteral("\\(\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = firstMask.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A save dialog with the filters, starting with the filter (1-based) in the folder (when
// given) with the proposed name; the chosen name, none when cancelled, and the chosen filter
// in filterIndex. A name typed without an extension takes the chosen filter's.
std::optional<std::string> RunSaveDialog(QWidget* parent, const std::string& title,
                                         const QStringList& filters,
                                         const std::string& initialFolder,
                                         const std::string& proposedName, int32_t& filterIndex)
{
    QFileDialog dialog(parent, QString::fromStdString(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(FilterAt(filters, filterIndex));
    dialog.setDefaultSuffix(DefaultSuffixOf(dialog.selectedNameFilter()));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog](const QString& filter) { dialog.setDefaultSuffix(DefaultSuffixOf(filter)); });
    if (!initialFolder.empty())
        dialog.setDirectory(QString::fromStdString(initialFolder));
    if (!proposedName.empty())
        dialog.selectFile(QString::fromStdString(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    filterIndex = FilterIndexOf(filters, dialog.selectedNameFilter());
    return dialog.selectedFiles().constFirst().toStdString();
}

} // namespace

QStringList FileDialogNameFilters(std::string_view filter)
{
    const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size()))
                                  .split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // The name may show its masks already: "Rich Text Format (*.rtf)".
        QString name = parts.at(i);
        if (const qsizetype open = name.lastIndexOf(QLatin1String(" ("));
            open > 0 && name.endsWith(QLatin1Char(')')))
            name.truncate(open);
        QStringList masks = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& mask : masks) {
            if (mask == QLatin1String("*.*"))
                mask = QStringLiteral("*");
        }
        filters.append(name + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    return filters;
}

std::optional<std::string> TDocumentFileDialogs::ShowSaveDialog(const std::string& title,
                                                                 const std::string& proposedName,
                                                                 int32_t& filterIndex)
{
    return RunSaveDialog(m_parent, title, FileDialogNameFilters(SaveDocumentFilter()), {},
                         proposedName, filterIndex);
}

std::optional<std::string>
TDocumentFileDialogs::ShowSavePictureDialog(const std::string& title,
                                            const std::string& initialFolder,
                                            const std::string& proposedName, int32_t& typeIndex)
{
    int32_t filterIndex = typeIndex + 1;
    std::optional<std::string> name =
        RunSaveDialog(m_parent, title, FileDialogNameFilters(SavePictureFilter()), initialFolder,
                      proposedName, filterIndex);
    if (name)
        typeIndex = filterIndex - 1;
    return name;
}

std::vector<std::string> TDocumentFileDialogs::ShowOpenDialog(int32_t& filterIndex,
                                                              bool& readOnly)
{
    const QStringList filters = FileDialogNameFilters(OpenDocumentFilter());
    QFileDialog dialog(m_parent, QStringLiteral("Open"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(FilterAt(filters, filterIndex));
    readOnly = false;
    if (dialog.exec() != QDialog::Accepted)
        return {};
    filterIndex = FilterIndexOf(filters, dialog.selectedNameFilter());
    std::vector<std::string> files;
    for (const QString& file : dialog.selectedFiles())
        files.push_back(file.toStdString());
    return files;
}
