// What another program put on the clipboard, as a second process sees it:
//   clipboard-reader MIME-TYPE OUT-FILE
// waits up to ten seconds for the clipboard to offer the type and writes its bytes to the
// file; exit code 1 when it never does.
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QThread>

namespace {

constexpr qint64 WaitMs = 10000;
constexpr unsigned long PollMs = 100;

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString type = QString::fromLocal8Bit(argv[1]);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < WaitMs) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data && data->hasFormat(type)) {
            QFile out(QString::fromLocal8Bit(argv[2]));
            if (!out.open(QIODevice::WriteOnly))
                return 2;
            out.write(data->data(type));
            return 0;
        }
        QCoreApplication::processEvents();
        QThread::msleep(PollMs);
    }
    return 1;
}
