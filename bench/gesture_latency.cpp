// From the right button's release to the bound command running, through the
// gesture engine's queued notice and the binding store, on a plain widget
// with the preview band drawn for every arrow. Prints the median and the
// worst of many gestures.
#include "commands/CGestureSettings.h"
#include "commands/CKeyCommandManager.h"
#include "commands/CMouseGesture.h"
#include "commands/ICommandDispatcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Two connections join one gesture engine to one binding store: each change redraws the band with
// the label bound so far, and the finished gesture runs through the store, which dispatches to
// this struct. DispatchCommand writes the clock time, from which main subtracts the time read just
// before the release was sent. The clock must be running before the first round, and the stamp is
// set back to -1 before each release because the wait ends on a value of 0 or more.
struct CStamp : ICommandDispatcher
{
    QElapsedTimer clock;
    qint64 at = -1;
    int DispatchCommand(const QString &) override
    {
        at = clock.nsecsElapsed();
        return 1;
    }
};

void Send(QWidget *target, QEvent::Type type, const QPoint &p, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(p), QPointF(target->mapToGlobal(p)),
        QPointF(target->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 and so one round, which keeps the list of times from
    // being empty when it is indexed below.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    QWidget target;
    target.resize(1000, 700);
    target.show();
    CStamp stamp;
    CKeyCommandManager store;
    store.SetDispatcher(&stamp);
    store.AddKeyCommand(store.FindOrAddKeyArray(QStringLiteral("←↑")), QStringLiteral("x"))
        ->Commands()
        = QStringList{QStringLiteral("View:Back")};
    CMouseGesture &engine = CMouseGesture::Instance();
    QObject::connect(&engine, &CMouseGesture::GestureChanged,
        [&](const QString &gesture) { engine.DrawBand(store.BindingLabel(gesture)); });
    QObject::connect(&engine, &CMouseGesture::GestureFinished,
        [&](const QString &gesture) { store.RunKeyString(gesture); });
    CGestureSettings settings;
    settings.m_trackDraw = 1;
    std::vector<double> ms;
    stamp.clock.start();
    for (int i = 0; i < rounds; ++i) {
        engine.Start(&target, settings, target.mapToGlobal(QPoint(600, 400)));
        // Twelve moves of 10 px go left from 600 to 480, then twelve go up from 400 to 280, which
        // draws the bound ←↑.
        for (int x = 590; x >= 480; x -= 10)
            Send(&target, QEvent::MouseMove, QPoint(x, 400), Qt::NoButton, Qt::RightButton);
        for (int y = 390; y >= 280; y -= 10)
            Send(&target, QEvent::MouseMove, QPoint(480, y), Qt::NoButton, Qt::RightButton);
        // Work left over from the moves is done here, before the clock is read, so it does not
        // count as release time.
        QCoreApplication::processEvents();
        stamp.at = -1;
        const qint64 released = stamp.clock.nsecsElapsed();
        Send(&target, QEvent::MouseButtonRelease, QPoint(480, 280), Qt::RightButton, Qt::NoButton);
        // The finish notice is queued, so the command can only run once the event loop turns.
        while (stamp.at < 0)
            QCoreApplication::processEvents();
        ms.push_back(double(stamp.at - released) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With 2000 rounds the sorted indexes are 1000 for the median and 1980 for p99.
    std::printf("gestures %d  release to command: median %.3f ms  p99 %.3f ms  worst %.3f ms\n",
        rounds, ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
    return 0;
}
