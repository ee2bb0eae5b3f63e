// Another program's window that text can be dragged onto, as a second process sees the drag:
//   drop-target OUT-FILE
// shows a window titled "Drop Target" at 700,100 (350 x 400), accepts a drag that offers
// RTF with the action the source proposes, and writes the RTF of the drop to the file.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QWidget>

#include <cstdio>

namespace {

constexpr const char* RtfType = "text/rtf";
constexpr int Left = 700;
constexpr int Top = 100;
constexpr int Width = 350;
constexpr int Height = 400;

class TDropTarget : public QWidget
{
public:
    explicit TDropTarget(QString outFile) : m_outFile(std::move(outFile))
    {
        setWindowTitle("Drop Target");
        setAcceptDrops(true);
        setGeometry(Left, Top, Width, Height);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasFormat(RtfType))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (event->mimeData()->hasFormat(RtfType))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        const QByteArray rtf = event->mimeData()->data(RtfType);
        QFile out(m_outFile);
        if (!out.open(QIODevice::WriteOnly))
            return;
        out.write(rtf);
        out.close();
        std::printf("drop-target: %lld bytes of RTF\n", static_cast<long long>(rtf.size()));
        std::fflush(stdout);
        event->acceptProposedAction();
    }

private:
    QString m_outFile;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    TDropTarget target(QString::fromLocal8Bit(argv[1]));
    target.show();
    return app.exec();
}
