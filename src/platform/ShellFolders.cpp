/*
 * Maps the program's special-folder numbers onto Qt's standard locations and returns each folder's
 * writable path, creating the folder first; it also moves files to the desktop's trash.
 */
#include "platform/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

QStandardPaths::StandardLocation LocationOf(TShellFolder folder)
{
    switch (folder) {
    case TShellFolder::AppData:
        return QStandardPaths::GenericConfigLocation;
    case TShellFolder::CommonAppData:
        return QStandardPaths::GenericDataLocation;
    case TShellFolder::MyPictures:
        return QStandardPaths::PicturesLocation;
    case TShellFolder::Personal:
        break;
    }
    // Personal, and any value outside the enum, falls through to the documents folder.
    return QStandardPaths::DocumentsLocation;
}

} // namespace

std::string GetShellFolderPath(TShellFolder folder)
{
    const QString path = QStandardPaths::writableLocation(LocationOf(folder));
    // mkpath also succeeds when the folder already exists, so only a failed creation empties the
    // answer.
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    // encodeName gives the path's bytes in the file system's local encoding.
    return QFile::encodeName(QDir::cleanPath(path)).toStdString();
}

bool MoveToRecycleBin(const std::string& path)
{
    if (path.empty())
        return false;
    return QFile::moveToTrash(QFile::decodeName(path.c_str()));
}
