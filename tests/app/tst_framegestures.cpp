/*
 * Sends made-up right-button drags to a widget inside a real main frame and checks which view
 * command runs and what the status pane shows. A test first stores an arrow string with its
 * command in the frame's key command store, then drags. The gesture engine, reached through one
 * shared instance, turns the movement into arrows, and the command shows up later in the fake
 * factory's log.
 */
#include "app/CFrameCommands.h"
#include "app/CFrameGestures.h"
#include "app/CMainFrame.h"
#include "commands/CKeyCommandManager.h"
#include "commands/CMouseGesture.h"
#include "support/CFakeViewFactory.h"
#include "support/CMessageRecorder.h"
#include "support/CTabFolders.h"
#include "support/CTestProgramFolder.h"

#include <QLabel>
#include <QtTest>

class TestFrameGestures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void statusText_data();
    void statusText();
    void gestureRunsItsBinding();
    void finishedGestureRunsItsOwnString();
    void offAnswersZero();

private:
    void Bind(const QString &key, const QString &name, const QString &command);
    void Drag(QWidget *target, QList<QPoint> path);

    // The frame is built on a bare pointer to the factory. Members are destroyed in reverse order,
    // so m_frame, declared after m_factory, goes first.
    std::unique_ptr<CTestProgramFolder> m_program;
    std::unique_ptr<CMessageRecorder> m_messages;
    std::unique_ptr<CFakeViewFactory> m_factory;
    std::unique_ptr<CMainFrame> m_frame;
    CTabFolders m_dirs;
};

void TestFrameGestures::init()
{
    m_program = std::make_unique<CTestProgramFolder>();
    m_messages = std::make_unique<CMessageRecorder>();
    m_factory = std::make_unique<CFakeViewFactory>();
    m_frame = std::make_unique<CMainFrame>(m_factory.get());
    QVERIFY(m_frame->Create());
    m_factory->Log().answer = [](const QString &) { return 1; };
    QCOMPARE(m_frame->OpenFolder(m_dirs.Item(QStringLiteral("a")), QString(), true, true), 1);
}

void TestFrameGestures::cleanup()
{
    // Work still queued runs while the frame and the factory exist; after that the frame must go
    // before the factory.
    QCoreApplication::processEvents();
    m_frame.reset();
    m_factory.reset();
    m_messages.reset();
    m_program.reset();
}

void TestFrameGestures::Bind(const QString &key, const QString &name, const QString &command)
{
    CKeyCommandManager &store = m_frame->Commands().KeyCommands();
    store.AddKeyCommand(store.FindOrAddKeyArray(key), name)->Commands() = QStringList{command};
}

// The first point starts the gesture and the others become moves; the release repeats the last
// point, or the start if there is no other. The path needs at least one point, as takeFirst()
// requires a filled list. A failed QVERIFY leaves only this helper, not the calling test.
void TestFrameGestures::Drag(QWidget *target, QList<QPoint> path)
{
    const QPoint start = path.takeFirst();
    QVERIFY(CMouseGesture::Instance().Start(
        target, m_frame->Gestures().Settings(), target->mapToGlobal(start)));
    for (const QPoint &p : path) {
        // In a move no button changes, so the held right button appears only in the button state;
        // the release below has it the other way round.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(target->mapToGlobal(p)),
            QPointF(target->mapToGlobal(p)), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    const QPoint end = path.isEmpty() ? start : path.last();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(end), QPointF(target->mapToGlobal(end)),
        QPointF(target->mapToGlobal(end)), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void TestFrameGestures::statusText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("no binding") << ""
                                << "←↑";
    QTest::newRow("one binding") << "戻る"
                                 << "←↑ (戻る)";
    QTest::newRow("several") << "..."
                             << "←↑ (...)";
}

void TestFrameGestures::statusText()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QCOMPARE(CFrameGestures::StatusText(QStringLiteral("←↑"), label), text);
}

void TestFrameGestures::gestureRunsItsBinding()
{
    Bind(QStringLiteral("←"), QStringLiteral("戻る"), QStringLiteral("View:Back"));
    QWidget target(m_frame.get());
    target.resize(400, 400);
    QStringList shown;
    QObject scope; // the engine outlives this test
    connect(&CMouseGesture::Instance(), &CMouseGesture::GestureChanged, &scope,
        [&] { shown.append(m_frame->StatusPane(0)->text()); });
    // Two moves of 50 pixels in the same direction make one arrow and one change signal, so shown
    // ends with a single entry.
    Drag(&target, {{300, 200}, {250, 200}, {200, 200}});
    QTRY_COMPARE(m_factory->Log().Of(QStringLiteral("command")), QStringList{"v1 View:Back"});
    QCOMPARE(shown, QStringList{"← (戻る)"});
    QCOMPARE(m_frame->StatusPane(0)->text(), QString());
}

void TestFrameGestures::finishedGestureRunsItsOwnString()
{
    Bind(QStringLiteral("←"), QStringLiteral("戻る"), QStringLiteral("View:Back"));
    Bind(QStringLiteral("→"), QStringLiteral("進む"), QStringLiteral("View:Forward"));
    QWidget target(m_frame.get());
    target.resize(400, 400);
    // No events are processed between the two drags, so the end of the first must carry its own
    // arrows; read late from the engine, they would be those of the second.
    Drag(&target, {{300, 200}, {200, 200}});
    // The next gesture starts before the first one's end is handled.
    Drag(&target, {{100, 200}, {200, 200}});
    QTRY_COMPARE(m_factory->Log().Of(QStringLiteral("command")),
        (QStringList{"v1 View:Back", "v1 View:Forward"}));
}

void TestFrameGestures::offAnswersZero()
{
    QWidget target(m_frame.get());
    // The switch is read from the live settings at each Start(), with no reload between the two
    // calls.
    m_frame->Gestures().Settings().m_useMouseGesture = 0;
    QCOMPARE(m_frame->Gestures().Start(&target), 0);
    m_frame->Gestures().Settings().m_useMouseGesture = 1;
    QCOMPARE(m_frame->Gestures().Start(&target), 1);
}

QTEST_MAIN(TestFrameGestures)
#include "tst_framegestures.moc"
