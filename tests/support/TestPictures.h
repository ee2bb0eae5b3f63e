#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <QtGlobal>

// Pictures of windows and drawings for a person to look at. They are written only when the
// environment variable PELORIND_TEST_PICTURES names a folder, each group into a subfolder of
// its own there: an ordinary run, parallel ones included, writes nothing and shares no file.

inline constexpr const char* TestPicturesVariable = "PELORIND_TEST_PICTURES";

// The folder for one group's pictures, made when missing; empty when no pictures are wanted
// or the folder cannot be made.
inline QString TestPictureFolder(const char* folder)
{
    const QString root = qEnvironmentVariable(TestPicturesVariable);
    if (root.isEmpty())
        return {};
    const QString path = QDir(root).filePath(QString::fromUtf8(folder));
    if (!QDir().mkpath(path)) {
        qWarning("Cannot make the test picture folder %s", qPrintable(path));
        return {};
    }
    return path;
}

inline void SaveTestPicture(const QImage& picture, const char* folder, const QString& name)
{
    const QString path = TestPictureFolder(folder);
    if (path.isEmpty())
        return;
    const QString file = QDir(path).filePath(name);
    if (!picture.save(file))
        qWarning("Cannot save the test picture %s", qPrintable(file));
}

inline void SaveTestPicture(const QPixmap& picture, const char* folder, const QString& name)
{
    if (!qEnvironmentVariableIsEmpty(TestPicturesVariable))
        SaveTestPicture(picture.toImage(), folder, name);
}

// The widget as it is drawn now; grabbed only when the picture is wanted.
inline void SaveTestPicture(QWidget& widget, const char* folder, const QString& name)
{
    if (!qEnvironmentVariableIsEmpty(TestPicturesVariable))
        SaveTestPicture(widget.grab(), folder, name);
}

// A window with a pop-up of its own drawn where the pop-up stands on the screen: a grab of
// the window alone leaves out the pop-up's separate top-level window.
inline QImage WindowWithPopup(QWidget& window, QWidget& popup)
{
    QImage picture = window.grab().toImage();
    QPainter painter(&picture);
    painter.drawPixmap(popup.pos() - window.mapToGlobal(QPoint(0, 0)), popup.grab());
    painter.end();
    return picture;
}
