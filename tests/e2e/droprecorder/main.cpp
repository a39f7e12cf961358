// A second program for the X tests: a window that takes drops and prints
// each dropped URI as "dropped <uri>", and gives the file named on its
// command line (copy only) to a left drag that starts on it.
// Usage: kr_droprecorder <file> <x> <y>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void Say(const QByteArray &line)
{
    std::fprintf(stdout, "%s\n", line.constData());
    // Stdout is fully buffered when it goes to a pipe, so without the flush a reader waiting for a
    // line would not see it until the buffer filled or the program ended.
    std::fflush(stdout);
}

class CDropRecorder : public QWidget
{
public:
    explicit CDropRecorder(const QString &file) : m_file(file)
    {
        setAcceptDrops(true);
        setWindowTitle(QStringLiteral("KR Drop Recorder"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(0xC0, 0xE0, 0xC0));
        setPalette(p);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // While this window's own drag runs, m_dragging is set and the drop is refused here and in
        // dragMoveEvent, so it cannot drop its file on itself.
        if (event->mimeData()->hasUrls() && !m_dragging)
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (event->mimeData()->hasUrls() && !m_dragging) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
        }
    }
    void dropEvent(QDropEvent *event) override
    {
        for (const QUrl &url : event->mimeData()->urls())
            Say("dropped " + url.toEncoded());
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressed = event->button() == Qt::LeftButton;
        m_pressPos = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Horizontal and vertical distance are added up: 5 right and 3 down makes 8 and starts the
        // drag, 4 and 3 makes 7 and does not.
        if (!m_pressed || (event->position().toPoint() - m_pressPos).manhattanLength() < 8)
            return;
        m_pressed = false;
        m_dragging = true;
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(m_file)});
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        // exec() runs its own event loop until the drop or a cancel, so the handlers above are
        // called meanwhile and m_dragging has to be set before it. A completed copy prints "drag
        // ended 1", a refused one "drag ended 0".
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        m_dragging = false;
        Say("drag ended " + QByteArray::number(int(done)));
    }

private:
    QString m_file;
    QPoint m_pressPos;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    CDropRecorder window(args[1]);
    window.setGeometry(args[2].toInt(), args[3].toInt(), 220, 200);
    window.show();
    // Fires once app.exec() runs the event loop, so "ready" comes after show().
    QTimer::singleShot(0, &window, [] { Say("ready"); });
    return app.exec();
}
